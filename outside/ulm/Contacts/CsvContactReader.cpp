/*
 * Turns the raw bytes of a CSV file into rows of text fields. parse checks the size, lets decode
 * make text of the bytes, then walks that text once, tracking whether it stands inside quotes and
 * whether the current field has begun. On failure the rows are empty and the error is set.
 */
#include "outside/ulm/Contacts/CsvContactReader.h"

#include <QTextCodec>

namespace Ulm {
namespace Contacts {

QString CsvContactReader::decode(const QByteArray& bytes)
{
    QByteArray data = bytes;
    // Removed by hand so that the Latin-1 reading below does not show the mark as three stray
    // characters.
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    QTextCodec* utf8 = QTextCodec::codecForName("UTF-8");
    QTextCodec::ConverterState state;
    const QString text = utf8->toUnicode(data.constData(), data.size(), &state);
    // remainingChars catches a sequence cut off at the end. A single bad byte, such as a lone
    // 0xE9, switches the whole text to Latin-1, which accepts any byte.
    if (state.invalidChars == 0 && state.remainingChars == 0)
        return text;
    return QString::fromLatin1(data);
}

bool CsvContactReader::parse(const QByteArray& bytes, QList<QStringList>& rows, QString& error)
{
    rows.clear();
    if (bytes.size() > kMaxFileSize) {
        error = QStringLiteral("The file is too large.");
        return false;
    }
    const QString text = decode(bytes);
    QStringList row;
    QString field;
    bool quoted = false;
    bool fieldStarted = false;
    const auto endField = [&]() {
        row << field;
        field.clear();
        fieldStarted = false;
    };
    const auto endRow = [&]() -> bool {
        endField();
        // A line without any text is no row.
        const bool blank = row.size() == 1 && row.first().trimmed().isEmpty();
        if (!blank) {
            // Blank lines do not count towards the limit. A line holding just a comma has two
            // empty fields, so it is kept and counted.
            if (rows.size() >= kMaxRows)
                return false;
            rows << row;
        }
        row.clear();
        return true;
    };
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // Inside quotes a doubled quote stands for one: "a""b" gives a"b.
                if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        // A quote opens a quoted field only at its very start; in ab"c it is ordinary text.
        if (c == QLatin1Char('"') && !fieldStarted) {
            quoted = true;
            fieldStarted = true;
        } else if (c == QLatin1Char(',')) {
            endField();
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            if (!endRow()) {
                error = QStringLiteral("The file holds too many rows.");
                rows.clear();
                return false;
            }
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    // Stores a last line that has no line break. An unclosed quote is no error: the rest of the
    // text, commas and breaks included, becomes its field.
    if (!field.isEmpty() || !row.isEmpty() || quoted) {
        if (!endRow()) {
            error = QStringLiteral("The file holds too many rows.");
            rows.clear();
            return false;
        }
    }
    return true;
}

QStringList CsvContactReader::templateColumns()
{
    return {QStringLiteral("First Name"),   QStringLiteral("Last Name"),    QStringLiteral("Display Name"),
            QStringLiteral("Company"),      QStringLiteral("Job Title"),    QStringLiteral("Work Phone"),
            QStringLiteral("Mobile Phone"), QStringLiteral("Home Phone"),   QStringLiteral("Email")};
}

} // namespace Contacts
} // namespace Ulm
