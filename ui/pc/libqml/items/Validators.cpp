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

} // namespace QML
