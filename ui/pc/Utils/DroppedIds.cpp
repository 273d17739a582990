/*
 * Reads the id list from a drag's text, checking the size limits before any part is parsed.
 */
#include "ui/pc/Utils/DroppedIds.h"

#include <QStringList>

namespace Utils {
namespace DroppedIds {

bool parseId(const QString& part, int* id)
{
    // The longest int, -2147483648, has 11 characters.
    if (part.isEmpty() || part.size() > 11)
        return false;
    for (int i = 0; i < part.size(); ++i) {
        const QChar c = part.at(i);
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && !(i == 0 && c == QLatin1Char('-')))
            return false;
    }
    // The conversion still rejects a lone "-" and values beyond int, such as 2147483648.
    bool ok = false;
    *id = part.toInt(&ok, 10);
    return ok;
}

QList<int> read(const QString& text)
{
    QList<int> ids;
    if (text.isEmpty() || text.size() > kMaxTextLength)
        return ids;
    // Empty parts count towards kMaxIds.
    const QStringList parts = text.split(QLatin1Char(','), Qt::KeepEmptyParts);
    if (parts.size() > kMaxIds)
        return ids;
    for (const QString& part : parts) {
        int id = 0;
        if (parseId(part, &id))
            ids << id;
    }
    return ids;
}

} // namespace DroppedIds
} // namespace Utils
