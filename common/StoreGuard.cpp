#include "common/StoreGuard.h"

#include <Poco/Data/Session.h>

using namespace Poco::Data::Keywords;

namespace Korvel::Shared {

std::string requireCipher(Poco::Data::Session& session)
{
    std::string version;
    session << "PRAGMA cipher_version", into(version), now;
    if (version.empty())
        throw StoreNotEncryptedError("SQLCipher is not active: the store would not be encrypted");
    return version;
}

} // namespace Korvel::Shared
