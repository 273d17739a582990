/*
 * Fills the placeholders of a web button's address in place, changing the caller's string.
 */
#include "outside/ulm/Utils/WebButtonHelper.h"

#include "outside/ulm/Contacts/Contacts.h"

namespace Ulm {
namespace Utils {

void WebButtonHelper::resolveUrl(const QSharedPointer<Contacts::Contacts>& contacts, Configuration::Config*,
                                 QString& url, const QString& language, const QString&)
{
    url.replace(QLatin1String("%LANGUAGE%"), language);
    // Without contacts or an own contact, "%USERID%" stays in the address.
    if (contacts && contacts->getOwnContact())
        url.replace(QLatin1String("%USERID%"), contacts->getOwnContact()->getId());
}

} // namespace Utils
} // namespace Ulm
