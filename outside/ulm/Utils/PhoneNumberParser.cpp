#include "outside/ulm/Utils/PhoneNumberParser.h"

namespace Ulm {
namespace Utils {

QString PhoneNumberParser::normalizePhoneNumber(const QString& number)
{
    QString text = number.trimmed();
    if (text.startsWith(QLatin1String("sip:"), Qt::CaseInsensitive) || text.contains(QLatin1Char('@')))
        return text;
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
    const QString text = normalizePhoneNumber(number);
    int digits = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isDigit() && c.unicode() < 0x80)
            ++digits;
        else if (!(c == QLatin1Char('+') && i == 0) && c != QLatin1Char('*') && c != QLatin1Char('#')
                 && c != QLatin1Char(','))
            return false;
    }
    return digits >= 3;
}

QString PhoneNumberParser::getFormattedNumberForHeader(const QString& number)
{
    QString digits;
    for (const QChar c : number) {
        if (c.isDigit())
            digits += c;
        else if (!QStringLiteral(" -./()+").contains(c))
            return number;
    }
    if (digits.size() == 11 && digits.startsWith(QLatin1Char('1')))
        digits.remove(0, 1);
    if (digits.size() != 10)
        return number;
    return digits.left(3) + QLatin1Char('.') + digits.mid(3, 3) + QLatin1Char('.') + digits.mid(6);
}

QString PhoneNumberParser::getFormattedPhoneNumber(const QString& number)
{
    return getFormattedNumberForHeader(number);
}

QString PhoneNumberParser::normalizePhoneNumberAndRemovePrefixes(const QString& number, const QString& countryCode,
                                                                const QString& prefix, bool flag)
{
    Q_UNUSED(flag)
    QString text = normalizePhoneNumber(number);
    if (text.contains(QLatin1Char('@')) || text.startsWith(QLatin1String("sip:"), Qt::CaseInsensitive))
        return text;
    if (!countryCode.isEmpty() && text.startsWith(QLatin1Char('+') + countryCode))
        return text.mid(1 + countryCode.size());
    if (text.startsWith(QLatin1Char('+')))
        return text;
    if (!prefix.isEmpty() && text.size() > prefix.size() + 3 && text.startsWith(prefix))
        text = text.mid(prefix.size());
    if (!countryCode.isEmpty() && text.size() == countryCode.size() + 10 && text.startsWith(countryCode))
        text = text.mid(countryCode.size());
    return text;
}

QString PhoneNumberParser::getCallableAddress(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(QLatin1String("sip:"), Qt::CaseInsensitive) || trimmed.contains(QLatin1Char('@')))
        return trimmed;
    return isValidPhoneNumber(trimmed) ? normalizePhoneNumber(trimmed) : QString();
}

} // namespace Utils
} // namespace Ulm
