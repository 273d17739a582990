#include "messaging/db/DbEncryptResult.h"

namespace KorvelMessaging::Db {

bool isDbEncryptSuccess(DbEncryptResult result)
{
    return result >= DbEncryptResult::OkNow && result <= DbEncryptResult::Ok;
}

std::string DbEncryptResultToString(DbEncryptResult result)
{
    static const char* const texts[] = {"Unknown", "OkNow", "OkNone", "OkStartNo", "OkStartYes",
                                        "Ok", "Error", "ErrorNoKey", "ErrorInvalidKey"};
    const int index = static_cast<int>(result);
    return index >= 0 && index < static_cast<int>(sizeof texts / sizeof *texts) ? texts[index] : "Unknown";
}

} // namespace KorvelMessaging::Db
