#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace Ulm {
namespace Contacts {

// Reads the rows of a CSV contact file: comma-separated fields, fields in double quotes may hold
// commas, doubled quotes and line breaks; lines end in LF, CRLF or CR; a UTF-8 byte order mark is
// dropped; text that is not valid UTF-8 is read as Latin-1. One linear pass, no recursion.
class CsvContactReader {
public:
    // Files above this size are refused.
    static constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;
    // Rows above this count are refused.
    static constexpr int kMaxRows = 500000;

    // Splits text into rows of fields; false (with an error text) when the input breaks a limit.
    static bool parse(const QByteArray& bytes, QList<QStringList>& rows, QString& error);
    // The text of the bytes: UTF-8 without its byte order mark, else Latin-1.
    static QString decode(const QByteArray& bytes);
    // The header line of the template file (the columns the import understands).
    static QStringList templateColumns();
};

} // namespace Contacts
} // namespace Ulm
