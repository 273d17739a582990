// A CSV contact file the user picks: split into rows and fields. Any bytes give rows whose fields
// hold no more text than the input, or a refusal with an error text.

#include "outside/ulm/Contacts/CsvContactReader.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 1 << 20)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    QList<QStringList> rows;
    QString error;
    if (!Ulm::Contacts::CsvContactReader::parse(bytes, rows, error)) {
        if (error.isEmpty() || !rows.isEmpty())
            std::abort();
        return 0;
    }
    const int length = Ulm::Contacts::CsvContactReader::decode(bytes).size();
    int total = 0;
    for (const QStringList& row : rows)
        for (const QString& field : row)
            total += field.size();
    if (total > length)
        std::abort();
    return 0;
}
