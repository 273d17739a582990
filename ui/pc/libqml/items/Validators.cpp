/*
 * Two validators rewrite the typed text in place before the inherited expression test; the device
 * name is judged from its first and last characters alone.
 */
#include "ui/pc/libqml/items/Validators.h"

namespace QML {

QValidator::State SpaceRemoverRegExpValidator::validate(QString& input, int& pos) const
{
    input.remove(QLatin1Char(' '));
    return QRegExpValidator::validate(input, pos);
}

QValidator::State TabRemoverRegExpValidator::validate(QString& input, int& pos) const
{
    input.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return QRegExpValidator::validate(input, pos);
}

namespace {

// What \s matches in the validators' regular expressions: the ASCII blanks.
bool isBlank(QChar c)
{
    // The range from tab to carriage return also takes in line feed, vertical tab and form feed.
    const ushort u = c.unicode();
    return u == ' ' || (u >= '\t' && u <= '\r');
}

} // namespace

QValidator::State DeviceNameValidator::validate(QString& input, int& pos) const
{
    if (input.isEmpty())
        return Intermediate;
    if (isBlank(input.front())) {
        pos = input.size();
        return Invalid;
    }
    // "My PC " can still become "My PC 2", so it is Intermediate.
    return isBlank(input.back()) ? Intermediate : Acceptable;
}

} // namespace QML
