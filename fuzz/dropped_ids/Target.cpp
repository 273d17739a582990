// The text of a drag dropped onto a session, which any program can start: read as contact or
// session ids within the reader's bounds.

#include "ui/pc/Utils/DroppedIds.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 64 * 1024)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    const QList<int> ids = Utils::DroppedIds::read(text);
    if (ids.size() > Utils::DroppedIds::kMaxIds)
        std::abort();
    if (!ids.isEmpty() && text.size() > Utils::DroppedIds::kMaxTextLength)
        std::abort();
    // Every id read is the value of one whole part of the text, in the text's order.
    const QStringList parts = text.split(QLatin1Char(','));
    int next = 0;
    for (int id : ids) {
        bool found = false;
        while (next < parts.size() && !found) {
            bool ok = false;
            const int value = parts.at(next).toInt(&ok, 10);
            found = ok && value == id;
            ++next;
        }
        if (!found)
            std::abort();
    }
    return 0;
}
