#include "outside/ulm/Utils/PhoneNumberParser.h"

#include <QRegularExpression>

namespace Ulm {
namespace Utils {

QString PhoneNumberParser::normalizePhoneNumber(const QString& number)
{
    QString text = number.trimmed();
    if (text.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive))
        text = text.mid(4);
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (c.isSpace() || c == QLatin1Char('-') || c == QLatin1Char('.') || c == QLatin1Char('/')
            || c == QLatin1Char('(') || c == QLatin1Char(')'))
            continue;
        result.append(c);
    }
    return result;
}

bool PhoneNumberParser::isValidPhoneNumber(const QString& number)
{
    static const QRegularExpression dialable(QStringLiteral("^\\+?[0-9*#]+$"));
    return dialable.match(normalizePhoneNumber(number)).hasMatch();
}

QString PhoneNumberParser::getFormattedNumberForHeader(const QString& number)
{
    return number.trimmed();
}

} // namespace Utils
} // namespace Ulm
