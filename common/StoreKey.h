#pragma once

#include <array>
#include <cstddef>
#include <mutex>
#include <string>

struct sqlite3;

namespace Korvel::Shared {

// PBKDF2 with HMAC-SHA1 (RFC 8018), the derivation SQLCipher 3 makes from a passphrase. The hash's
// block function runs on the HMAC's inner and outer states, computed once: two blocks per round
// instead of OpenSSL's generic KDF, which sets up its HMAC again for every round (about a third of
// the time here).
void pbkdf2HmacSha1(const std::string& passphrase, const unsigned char* salt, std::size_t saltLength,
                    unsigned rounds, unsigned char* out, std::size_t outLength);

// The key of one store file, derived once for the salt at the head of the file and kept for the
// next connections to it. Destroyed or cleared, it wipes the key.
class StoreKeyMemo {
public:
    StoreKeyMemo() = default;
    ~StoreKeyMemo();
    StoreKeyMemo(const StoreKeyMemo&) = delete;
    StoreKeyMemo& operator=(const StoreKeyMemo&) = delete;

    // The kept key when it was derived for this salt and these rounds.
    bool take(const std::array<unsigned char, 16>& salt, unsigned rounds, std::array<unsigned char, 32>& key);
    void keep(const std::array<unsigned char, 16>& salt, unsigned rounds, const std::array<unsigned char, 32>& key);
    void clear();

private:
    std::mutex mMutex;
    bool mHeld = false;
    unsigned mRounds = 0;
    std::array<unsigned char, 16> mSalt{};
    std::array<unsigned char, 32> mKey{};
};

// Keys a new connection (before its first statement) with passphrase, as sqlite3_key(passphrase)
// would. For an existing SQLCipher 3 file, the key is derived here from the salt at the head of
// the file (read through the connection's own file: a second descriptor of the file, once closed,
// would drop the locks of this process's connections to it) and handed to SQLCipher as a raw key,
// which it then uses without deriving. When that key does not open the file, the connection is keyed
// with the passphrase instead, as before. A new or empty file, a file in clear, another SQLCipher
// version and a passphrase already written as a raw key go to SQLCipher unchanged. memo (may be
// null) keeps the derived key for the file's next connections. Returns sqlite3_key's result.
int keyStoreConnection(sqlite3* handle, const std::string& passphrase, StoreKeyMemo* memo);

} // namespace Korvel::Shared
