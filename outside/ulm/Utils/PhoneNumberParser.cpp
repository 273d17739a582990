#include "outside/ulm/Utils/PhoneNumberParser.h"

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

} // namespace Utils
} // namespace Ulm
