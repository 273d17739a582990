#include "messaging/db/DbEncryptResult.h"

#include "messaging/api/Utils/MessagingUtils.h"

namespace KorvelMessaging::Db {

bool isDbEncryptSuccess(DbEncryptResult result)
{
    return result >= DbEncryptResult::OkNow && result <= DbEncryptResult::Ok;
}

std::string DbEncryptResultToString(DbEncryptResult result)
{
    return MessagingUtils::DbEncryptResultToString(static_cast<int>(result));
}

} // namespace KorvelMessaging::Db
