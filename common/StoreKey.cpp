#include "common/StoreKey.h"

// The block function of SHA-1 and its state: OpenSSL 3 still provides them (deprecated, for uses
// like this one), and runs them on the processor's SHA instructions where it has them.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/crypto.h>
#include <openssl/sha.h>

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <system_error>
#include <thread>
#include <vector>

// SQLCipher's keying call; its header declares it only for builds that define SQLITE_HAS_CODEC.
extern "C" int sqlite3_key(sqlite3* db, const void* key, int keyLength);

namespace Korvel::Shared {

namespace {

constexpr std::size_t BlockSize = 64;
constexpr std::size_t DigestSize = 20;

void writeState(const SHA_CTX& state, unsigned char* out)
{
    const unsigned int words[5] = {state.h0, state.h1, state.h2, state.h3, state.h4};
    for (int i = 0; i < 5; ++i) {
        out[4 * i] = static_cast<unsigned char>(words[i] >> 24);
        out[4 * i + 1] = static_cast<unsigned char>(words[i] >> 16);
        out[4 * i + 2] = static_cast<unsigned char>(words[i] >> 8);
        out[4 * i + 3] = static_cast<unsigned char>(words[i]);
    }
}

// Wipes what it holds when it goes.
template <std::size_t N>
struct Secret {
    std::array<unsigned char, N> bytes{};
    ~Secret() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
    unsigned char* data() { return bytes.data(); }
};

// Runs one SQL text on the connection; its single value into value (may be null).
int runOne(sqlite3* handle, const char* sql, std::string* value)
{
    const auto take = [](void* into, int columns, char** values, char**) {
        if (into && columns > 0 && values[0])
            *static_cast<std::string*>(into) = values[0];
        return 0;
    };
    return sqlite3_exec(handle, sql, take, value, nullptr);
}

// SQLCipher's raw key text: x'<64 hex digits>', or with the salt after the key (96 digits).
bool isRawKeyText(const std::string& key)
{
    if ((key.size() != 67 && key.size() != 99) || (key[0] != 'x' && key[0] != 'X') || key[1] != '\''
        || key.back() != '\'')
        return false;
    return std::all_of(key.begin() + 2, key.end() - 1, [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// The salt at the head of the connection's main file, read through the connection's own file.
// False for a file shorter than a salt (new or empty) and for a file in clear.
bool readSalt(sqlite3* handle, std::array<unsigned char, 16>& salt)
{
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(handle, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file
        || !file->pMethods)
        return false;
    sqlite3_int64 size = 0;
    if (file->pMethods->xFileSize(file, &size) != SQLITE_OK || size < static_cast<sqlite3_int64>(BlockSize))
        return false;
    if (file->pMethods->xRead(file, salt.data(), static_cast<int>(salt.size()), 0) != SQLITE_OK)
        return false;
    static const char clearHeader[16] = "SQLite format 3";
    return std::memcmp(salt.data(), clearHeader, sizeof clearHeader) != 0;
}

} // namespace

namespace {

// The HMAC's inner and outer states after their pads, computed once for every block and round.
struct PadStates {
    SHA_CTX inner, outer;

    explicit PadStates(const std::string& passphrase)
    {
        Secret<BlockSize> key;
        if (passphrase.size() > BlockSize)
            SHA1(reinterpret_cast<const unsigned char*>(passphrase.data()), passphrase.size(), key.data());
        else
            std::memcpy(key.data(), passphrase.data(), passphrase.size());
        Secret<BlockSize> pad;
        for (std::size_t i = 0; i < BlockSize; ++i)
            pad.bytes[i] = key.bytes[i] ^ 0x36;
        SHA1_Init(&inner);
        SHA1_Update(&inner, pad.data(), BlockSize);
        for (std::size_t i = 0; i < BlockSize; ++i)
            pad.bytes[i] = key.bytes[i] ^ 0x5c;
        SHA1_Init(&outer);
        SHA1_Update(&outer, pad.data(), BlockSize);
    }
    ~PadStates()
    {
        OPENSSL_cleanse(&inner, sizeof inner);
        OPENSSL_cleanse(&outer, sizeof outer);
    }
};

// Block `index` (from 1) of the derived key: 20 bytes into out.
void deriveBlock(const PadStates& pads, const unsigned char* salt, std::size_t saltLength, unsigned rounds,
                 std::uint32_t index, unsigned char* out)
{
    // A round hashes one digest after a pad's block: the digest, the padding bit and the length of
    // 84 bytes (672 bits) make exactly one more block.
    Secret<BlockSize> block;
    block.bytes[DigestSize] = 0x80;
    block.bytes[62] = 0x02;
    block.bytes[63] = 0xa0;
    Secret<DigestSize> u, sum;
    const unsigned char counter[4] = {static_cast<unsigned char>(index >> 24), static_cast<unsigned char>(index >> 16),
                                      static_cast<unsigned char>(index >> 8), static_cast<unsigned char>(index)};
    SHA_CTX state = pads.inner;
    SHA1_Update(&state, salt, saltLength);
    SHA1_Update(&state, counter, sizeof counter);
    SHA1_Final(u.data(), &state);
    state = pads.outer;
    SHA1_Update(&state, u.data(), DigestSize);
    SHA1_Final(u.data(), &state);
    sum.bytes = u.bytes;
    for (unsigned round = 1; round < rounds; ++round) {
        std::memcpy(block.data(), u.data(), DigestSize);
        state = pads.inner;
        SHA1_Transform(&state, block.data());
        writeState(state, block.data());
        state = pads.outer;
        SHA1_Transform(&state, block.data());
        writeState(state, u.data());
        for (std::size_t i = 0; i < DigestSize; ++i)
            sum.bytes[i] ^= u.bytes[i];
    }
    std::memcpy(out, sum.data(), DigestSize);
    OPENSSL_cleanse(&state, sizeof state);
}

} // namespace

void pbkdf2HmacSha1(const std::string& passphrase, const unsigned char* salt, std::size_t saltLength,
                    unsigned rounds, unsigned char* out, std::size_t outLength)
{
    const PadStates pads(passphrase);
    const std::size_t blocks = (outLength + DigestSize - 1) / DigestSize;
    std::vector<unsigned char> derived(blocks * DigestSize);
    // The blocks do not depend on each other: with many rounds (a store's key: two blocks of
    // 64,000), each one after the first runs on a thread of its own, so the key takes the time of
    // one block. Without a thread the blocks run one after the other.
    std::vector<std::thread> others;
    if (blocks > 1 && rounds >= 1000) {
        for (std::size_t index = 2; index <= blocks; ++index) {
            try {
                others.emplace_back(deriveBlock, std::cref(pads), salt, saltLength, rounds,
                                    static_cast<std::uint32_t>(index), derived.data() + (index - 1) * DigestSize);
            } catch (const std::system_error&) {
                break;
            }
        }
    }
    // Block 1 here, and those no thread took.
    for (std::size_t index = 1; index <= blocks; ++index) {
        if (index == 1 || index > others.size() + 1)
            deriveBlock(pads, salt, saltLength, rounds, static_cast<std::uint32_t>(index),
                        derived.data() + (index - 1) * DigestSize);
    }
    for (std::thread& thread : others)
        thread.join();
    std::memcpy(out, derived.data(), outLength);
    OPENSSL_cleanse(derived.data(), derived.size());
}

StoreKeyMemo::~StoreKeyMemo()
{
    clear();
}

bool StoreKeyMemo::take(const std::array<unsigned char, 16>& salt, unsigned rounds, std::array<unsigned char, 32>& key)
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mHeld || mRounds != rounds || mSalt != salt)
        return false;
    key = mKey;
    return true;
}

void StoreKeyMemo::keep(const std::array<unsigned char, 16>& salt, unsigned rounds, const std::array<unsigned char, 32>& key)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mHeld = true;
    mRounds = rounds;
    mSalt = salt;
    mKey = key;
}

void StoreKeyMemo::clear()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mHeld = false;
    OPENSSL_cleanse(mKey.data(), mKey.size());
}

int keyStoreConnection(sqlite3* handle, const std::string& passphrase, StoreKeyMemo* memo)
{
    const auto keyWithPassphrase = [&] {
        return sqlite3_key(handle, passphrase.data(), static_cast<int>(passphrase.size()));
    };
    if (passphrase.empty() || isRawKeyText(passphrase))
        return keyWithPassphrase();

    // The derivation of SQLCipher 3 (AES-256's 32-byte key from PBKDF2-HMAC-SHA1 over the file's
    // 16-byte salt) with the rounds it uses for a new connection. A plain SQLite answers neither.
    std::string version, roundsText;
    if (runOne(handle, "PRAGMA cipher_version", &version) != SQLITE_OK || version.rfind("3.", 0) != 0
        || runOne(handle, "PRAGMA cipher_default_kdf_iter", &roundsText) != SQLITE_OK)
        return keyWithPassphrase();
    const long rounds = std::strtol(roundsText.c_str(), nullptr, 10);
    std::array<unsigned char, 16> salt{};
    if (rounds < 1 || !readSalt(handle, salt))
        return keyWithPassphrase();

    Secret<32> key;
    const bool kept = memo && memo->take(salt, static_cast<unsigned>(rounds), key.bytes);
    if (!kept)
        pbkdf2HmacSha1(passphrase, salt.data(), salt.size(), static_cast<unsigned>(rounds), key.data(), key.bytes.size());
    static const char digits[] = "0123456789abcdef";
    Secret<67> text;
    text.bytes[0] = 'x';
    text.bytes[1] = '\'';
    for (std::size_t i = 0; i < key.bytes.size(); ++i) {
        text.bytes[2 + 2 * i] = static_cast<unsigned char>(digits[key.bytes[i] >> 4]);
        text.bytes[3 + 2 * i] = static_cast<unsigned char>(digits[key.bytes[i] & 0x0f]);
    }
    text.bytes[66] = '\'';
    int rc = sqlite3_key(handle, text.data(), static_cast<int>(text.bytes.size()));
    if (rc != SQLITE_OK || kept)
        return rc;
    // A key derived here opens the file before it is kept. One that does not (the file was made
    // otherwise, or a wrong passphrase) gives way to the passphrase, as SQLCipher takes it.
    rc = runOne(handle, "SELECT count(*) FROM sqlite_master", nullptr);
    if (rc == SQLITE_NOTADB) {
        if (memo)
            memo->clear();
        return keyWithPassphrase();
    }
    if (rc == SQLITE_OK && memo)
        memo->keep(salt, static_cast<unsigned>(rounds), key.bytes);
    return SQLITE_OK;
}

} // namespace Korvel::Shared
