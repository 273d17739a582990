#include "messaging/db/DbEncryptResult.h"

#include "messaging/api/Utils/MessagingUtils.h"

namespace KorvelMessaging::Db {

bool isDbEncryptSuccess(DbEncryptResult result)
{
    return Korvel::Shared::isStoreUsable(result);
}

std::string DbEncryptResultToString(DbEncryptResult result)
{
    return MessagingUtils::DbEncryptResultToString(static_cast<int>(result));
}

} // namespace KorvelMessaging::Db
