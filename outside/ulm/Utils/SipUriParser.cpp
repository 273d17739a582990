/*
 * Derives display names and contact lookup keys from SIP URIs; matchableForm() tries isNumber()
 * first, so differently punctuated spellings of one number share a key.
 */
#include "outside/ulm/Utils/SipUriParser.h"

namespace Ulm {
namespace Utils {

namespace {
// A dialled number: digits with the usual separators and an optional leading "+".
bool isNumber(const QString& user, QString& digits)
{
    digits.clear();
    for (int i = 0; i < user.size(); ++i) {
        // "+49 (89) 12-3" gives "4989123". A "+" after the first character, or any letter, ends
        // the scan with digits half filled, so the caller uses digits only on true.
        const QChar c = user.at(i);
        if (c.isDigit())
            digits += c;
        else if (!(c == QLatin1Char('+') && i == 0) && c != QLatin1Char('-') && c != QLatin1Char('.')
                 && c != QLatin1Char('(') && c != QLatin1Char(')') && c != QLatin1Char(' '))
            return false;
    }
    return !digits.isEmpty();
}
} // namespace

QString SipUriParser::displayNameFromUri(const SIP::SipUri& uri) const
{
    const QString name = uri.getDisplayName().trimmed();
    return name.isEmpty() ? uri.getUserName() : name;
}

QString SipUriParser::matchableForm(const SIP::SipUri& uri) const
{
    if (!uri.isValid())
        return QString();
    const QString user = uri.getUserName();
    QString digits;
    if (isNumber(user, digits))
        return digits;
    if (user.isEmpty())
        return uri.getHost().toLower();
    return user + QLatin1Char('@') + uri.getHost().toLower();
}

} // namespace Utils
} // namespace Ulm
