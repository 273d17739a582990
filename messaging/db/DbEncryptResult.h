#pragma once

#include <string>

namespace KorvelMessaging::Db {

// What opening the store found with respect to the configured key. 1 to 5 are success.
enum class DbEncryptResult : int {
    Unknown = 0,
    OkNow,           // a plain file met a key and has just been encrypted with it
    OkNone,          // a plain file and no key: stays plain
    OkStartNo,       // no file, no key: a plain file is created
    OkStartYes,      // no file, a key: an encrypted file is created
    Ok,              // an encrypted file that the key opens
    Error,           // a plain file met a key and its conversion failed
    ErrorNoKey,      // an encrypted file and no key
    ErrorInvalidKey, // an encrypted file that the key does not open
};

bool isDbEncryptSuccess(DbEncryptResult result);
std::string DbEncryptResultToString(DbEncryptResult result);

} // namespace KorvelMessaging::Db
