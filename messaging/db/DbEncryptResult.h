#pragma once

#include "common/StoreFile.h"

#include <string>

namespace KorvelMessaging::Db {

// What opening the store found with respect to the configured key. 1 to 5 are success.
using DbEncryptResult = Korvel::Shared::StoreEncryptionState;

bool isDbEncryptSuccess(DbEncryptResult result);
std::string DbEncryptResultToString(DbEncryptResult result);

} // namespace KorvelMessaging::Db
