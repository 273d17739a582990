/*
 * Turns vCard bytes into a VcardData in stages. VcardReader::read checks the size, decodes UTF-8,
 * joins folded lines into logical ones and then walks them from BEGIN:VCARD to END:VCARD. Each
 * line goes through parseLine, which separates name, parameters and raw value, and then apply,
 * which picks the field by name. Values stay escaped until apply, because structured ones must be
 * split before their escapes are resolved. No state outlives a call: everything is passed along in
 * Line and the caller's card.
 */
#include "outside/ulm/Contacts/VcardReader.h"

namespace Ulm {
namespace Contacts {

namespace {

// One content line: its name (group dropped, upper case), its TYPE values (upper case; bare
// 2.1 parameters count as types), its encoding and its raw value.
struct Line {
    QString name;
    QStringList types;
    QString encoding;
    QString value;
};

// For example, item1.tel;type="cell,home":+1 555 gives name TEL, types CELL and HOME, and value
// "+1 555". False means the line has no usable name, and read then skips just that line.
bool parseLine(const QString& text, Line* line)
{
    // The value starts at the first colon outside a quoted parameter value.
    int colon = -1;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (c == QLatin1Char(':') && !quoted) {
            colon = i;
            break;
        }
    }
    // Covers both a line without a colon (-1) and one with nothing before it (0).
    if (colon <= 0)
        return false;
    const QStringList head = text.left(colon).split(QLatin1Char(';'));
    QString name = head.first().trimmed().toUpper();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name = name.mid(dot + 1);
    if (name.isEmpty())
        return false;
    line->name = name;
    line->types.clear();
    line->encoding.clear();
    for (int i = 1; i < head.size(); ++i) {
        const QString parameter = head.at(i).trimmed().toUpper();
        // A parameter without an equals sign leaves key empty, which is how bare forms such as
        // TEL;CELL or PHOTO;BASE64 are recognised below. Parameters with other keys are ignored.
        const int equals = parameter.indexOf(QLatin1Char('='));
        const QString key = equals < 0 ? QString() : parameter.left(equals);
        QString values = equals < 0 ? parameter : parameter.mid(equals + 1);
        values.remove(QLatin1Char('"'));
        if (key == QLatin1String("ENCODING"))
            line->encoding = values;
        else if (key.isEmpty() && (values == QLatin1String("BASE64") || values == QLatin1String("B")))
            line->encoding = values;
        else if (key.isEmpty() || key == QLatin1String("TYPE"))
            line->types << values.split(QLatin1Char(','), Qt::SkipEmptyParts);
    }
    line->value = text.mid(colon + 1);
    return true;
}

// A text value with its escapes resolved (\n, \, \; \\).
QString unescape(const QString& value)
{
    QString text;
    text.reserve(value.size());
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A backslash at the very end has nothing to escape and is kept as text.
        if (c != QLatin1Char('\\') || i + 1 >= value.size()) {
            text += c;
            continue;
        }
        const QChar next = value.at(++i);
        text += next == QLatin1Char('n') || next == QLatin1Char('N') ? QChar(QLatin1Char('\n')) : next;
    }
    return text.trimmed();
}

// The components of a structured value (N, ADR), split at unescaped semicolons.
QStringList components(const QString& value)
{
    QStringList parts;
    QString part;
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // The pair is copied whole, so an escaped semicolon does not split and unescape still sees
        // its backslash: "a\;b;c" becomes "a;b" and "c".
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            part += c;
            part += value.at(++i);
        } else if (c == QLatin1Char(';')) {
            parts << unescape(part);
            part.clear();
        } else {
            part += c;
        }
    }
    // The last component has no semicolon after it; an empty value therefore yields one empty
    // component, never an empty list.
    parts << unescape(part);
    return parts;
}

// Order matters: FAX wins over CELL, so a number typed CELL and FAX gets 99. CELL with HOME gives
// 95, and a number with no known type gives 90.
int phoneKey(const QStringList& types)
{
    const bool home = types.contains(QLatin1String("HOME"));
    if (types.contains(QLatin1String("FAX")))
        return home ? 105 : 99;
    if (types.contains(QLatin1String("CELL")))
        return home ? 95 : 92;
    return home ? 93 : 90;
}

// Once the list is full, further entries are dropped silently; the earlier ones stay and the card
// still reads.
template <typename T>
void addBounded(QList<T>& list, const T& item)
{
    if (list.size() < VcardReader::kMaximumEntries)
        list << item;
}

// Single fields such as FN or NOTE are overwritten when repeated, so the last one wins, while
// phones, addresses and the like accumulate. Unknown names are ignored.
void apply(const Line& line, VcardData* card)
{
    const QString& name = line.name;
    // Handled ahead of the general length limit, since an encoded picture may well exceed
    // kMaximumValueLength.
    if (name == QLatin1String("PHOTO")) {
        if (line.encoding != QLatin1String("B") && line.encoding != QLatin1String("BASE64"))
            return; // by address: not fetched
        QByteArray text = line.value.toLatin1();
        text.replace(' ', QByteArray());
        // Base64 spends 4 characters on 3 bytes: 524288 / 3 * 4 + 4 is 699052 characters, the
        // added 4 making room for the group lost in the integer division. Checking before decoding
        // avoids allocating an oversized picture.
        if (text.size() > VcardReader::kMaximumPhotoSize / 3 * 4 + 4)
            return; // too large a picture is left out; the card is still read
        card->photo = QByteArray::fromBase64(text);
        return;
    }
    if (line.value.size() > VcardReader::kMaximumValueLength)
        return;
    const bool home = line.types.contains(QLatin1String("HOME"));
    if (name == QLatin1String("FN")) {
        card->formattedName = unescape(line.value);
    } else if (name == QLatin1String("N")) {
        const QStringList parts = components(line.value);
        // value() returns an empty string past the end, so a short "Doe;Jane" is fine and leaves
        // the other parts empty.
        card->familyName = parts.value(0);
        card->givenName = parts.value(1);
        card->middleName = parts.value(2);
        card->prefix = parts.value(3);
        card->suffix = parts.value(4);
    } else if (name == QLatin1String("ORG")) {
        card->organization = components(line.value).value(0);
    } else if (name == QLatin1String("NOTE")) {
        card->note = unescape(line.value);
    } else if (name == QLatin1String("TEL")) {
        const QString number = unescape(line.value);
        if (!number.isEmpty())
            addBounded(card->phones, qMakePair(phoneKey(line.types), number));
    } else if (name == QLatin1String("EMAIL")) {
        const QString address = unescape(line.value);
        if (!address.isEmpty())
            addBounded(card->emails, qMakePair(home ? 100 : 96, address));
    } else if (name == QLatin1String("ADR")) {
        // Empty components are left out so that no stray commas appear: ";;1 Main St;Town;;12345;"
        // becomes "1 Main St, Town, 12345".
        QStringList parts;
        for (const QString& part : components(line.value))
            if (!part.isEmpty())
                parts << part;
        if (!parts.isEmpty())
            addBounded(card->addresses, qMakePair(home ? 102 : 98, parts.join(QStringLiteral(", "))));
    } else if (name == QLatin1String("URL")) {
        const QString url = unescape(line.value);
        if (!url.isEmpty())
            addBounded(home ? card->personalUrls : card->workUrls, url);
    } else if (name == QLatin1String("BDAY")) {
        const QString day = unescape(line.value);
        if (!day.isEmpty())
            addBounded(card->occasions, day);
    }
}

} // namespace

// A null card or content of unacceptable size returns before the card is touched. After that the
// card is reset and filled as lines are read, so a later false can leave it partly filled; use it
// only when the result is true.
bool VcardReader::read(const QByteArray& content, VcardData* card)
{
    if (!card || content.isEmpty() || content.size() > kMaximumSize)
        return false;
    *card = VcardData();
    QString text = QString::fromUtf8(content);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    // Physical lines, unfolded: a line that begins with a blank continues the one before.
    QStringList lines;
    int start = 0;
    // With <=, the text after a final newline still counts as a (blank) line; the loop ends
    // because start then moves to size + 1.
    while (start <= text.size()) {
        int end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        QString physical = text.mid(start, end - start);
        if (physical.endsWith(QLatin1Char('\r')))
            physical.chop(1);
        start = end + 1;
        // Only the first blank is removed, as it marks the fold; the rest belongs to the value. A
        // continuation with no line before it is dropped.
        if (!physical.isEmpty() && (physical.at(0) == QLatin1Char(' ') || physical.at(0) == QLatin1Char('\t'))) {
            if (!lines.isEmpty())
                lines.last() += physical.mid(1);
            continue;
        }
        // Counts logical lines, blank ones included; continuations are not counted. Exceeding the
        // limit rejects the whole file.
        if (lines.size() >= kMaximumLines)
            return false;
        lines << physical;
    }

    int at = 0;
    while (at < lines.size() && lines.at(at).trimmed().isEmpty())
        ++at;
    if (at >= lines.size() || lines.at(at).trimmed().compare(QLatin1String("BEGIN:VCARD"), Qt::CaseInsensitive) != 0)
        return false;
    // Returning at the first END:VCARD leaves any further cards unread.
    for (++at; at < lines.size(); ++at) {
        const QString& physical = lines.at(at);
        if (physical.trimmed().compare(QLatin1String("END:VCARD"), Qt::CaseInsensitive) == 0)
            return true;
        Line line;
        if (parseLine(physical, &line))
            apply(line, card);
    }
    // The lines ran out before END:VCARD, as in a truncated file.
    return false;
}

} // namespace Contacts
} // namespace Ulm
