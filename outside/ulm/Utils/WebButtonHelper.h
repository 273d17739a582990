#pragma once

#include <QSharedPointer>
#include <QString>

namespace Ulm {
namespace Configuration {
class Config;
}
namespace Contacts {
class Contacts;
}
namespace Utils {

// Completes the address behind a web button for the signed-in user. The stand-in puts the
// language in for "%LANGUAGE%" and the own contact's id for "%USERID%".
class WebButtonHelper {
public:
    static void resolveUrl(const QSharedPointer<Contacts::Contacts>& contacts, Configuration::Config* config,
                           QString& url, const QString& language, const QString& extra);
};

} // namespace Utils
} // namespace Ulm
