#include "common/CryptoUtils.h"

#include "common/FilePaths.h"
#include "common/SharedRandom.h"
#include "common/StoreLog.h"

#include <Poco/Crypto/Cipher.h>
#include <Poco/Crypto/CipherFactory.h>
#include <Poco/Crypto/CipherKey.h>
#include <Poco/Crypto/CryptoException.h>
#include <Poco/Crypto/CryptoStream.h>
#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/FileStream.h>
#include <Poco/Path.h>
#include <Poco/StreamCopier.h>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <iterator>
#include <memory>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>

using Korvel::Shared::StoreLog::Level;

namespace Korvel::Shared {

namespace {

constexpr const char* CipherName = "aes-256-cbc";
constexpr int Iterations = 2000;
constexpr std::streamsize BufferSize = 8192;

// A fresh salt of letters and digits from the library's shared random generator.
std::string generateSalt()
{
    return SharedRandom::draw(CryptoUtils::SaltLength, SharedRandom::IdAlphabet);
}

constexpr std::size_t KeyLength = 32;
constexpr std::size_t IvLength = 16;

struct DigestContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
struct DigestFree {
    void operator()(EVP_MD* digest) const { EVP_MD_free(digest); }
};

// MD5, looked up once: OpenSSL's own derivation looks the digest up again in each of its rounds
// (a provider search under a lock), which costs more than the hashing.
const EVP_MD* md5()
{
    static const std::unique_ptr<EVP_MD, DigestFree> digest(EVP_MD_fetch(nullptr, "MD5", nullptr));
    if (!digest)
        throw Poco::Crypto::CryptoException("MD5 is not available");
    return digest.get();
}

void check(int ok)
{
    if (ok != 1)
        throw Poco::Crypto::CryptoException("deriving the file key failed");
}

// MD5 of a 16-byte message (one padded block): the derivation's later rounds each hash the
// digest of the round before, and through EVP every one of them costs a context reset, a provider
// call and a cleanse, several times the compression itself.
class Md5OfDigest {
public:
    // block holds 16 bytes on entry and their MD5 on return.
    static void hash(unsigned char block[16])
    {
        std::uint32_t m[16] = {load(block), load(block + 4), load(block + 8), load(block + 12),
                               0x80u /* the padding bit after 16 bytes */, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                               16u * 8u /* the message length in bits */, 0};
        std::uint32_t a = 0x67452301u, b = 0xefcdab89u, c = 0x98badcfeu, d = 0x10325476u;
        step<F>(a, b, c, d, m[0] + 0xd76aa478u, 7);
        step<F>(d, a, b, c, m[1] + 0xe8c7b756u, 12);
        step<F>(c, d, a, b, m[2] + 0x242070dbu, 17);
        step<F>(b, c, d, a, m[3] + 0xc1bdceeeu, 22);
        step<F>(a, b, c, d, m[4] + 0xf57c0fafu, 7);
        step<F>(d, a, b, c, m[5] + 0x4787c62au, 12);
        step<F>(c, d, a, b, m[6] + 0xa8304613u, 17);
        step<F>(b, c, d, a, m[7] + 0xfd469501u, 22);
        step<F>(a, b, c, d, m[8] + 0x698098d8u, 7);
        step<F>(d, a, b, c, m[9] + 0x8b44f7afu, 12);
        step<F>(c, d, a, b, m[10] + 0xffff5bb1u, 17);
        step<F>(b, c, d, a, m[11] + 0x895cd7beu, 22);
        step<F>(a, b, c, d, m[12] + 0x6b901122u, 7);
        step<F>(d, a, b, c, m[13] + 0xfd987193u, 12);
        step<F>(c, d, a, b, m[14] + 0xa679438eu, 17);
        step<F>(b, c, d, a, m[15] + 0x49b40821u, 22);
        step<G>(a, b, c, d, m[1] + 0xf61e2562u, 5);
        step<G>(d, a, b, c, m[6] + 0xc040b340u, 9);
        step<G>(c, d, a, b, m[11] + 0x265e5a51u, 14);
        step<G>(b, c, d, a, m[0] + 0xe9b6c7aau, 20);
        step<G>(a, b, c, d, m[5] + 0xd62f105du, 5);
        step<G>(d, a, b, c, m[10] + 0x02441453u, 9);
        step<G>(c, d, a, b, m[15] + 0xd8a1e681u, 14);
        step<G>(b, c, d, a, m[4] + 0xe7d3fbc8u, 20);
        step<G>(a, b, c, d, m[9] + 0x21e1cde6u, 5);
        step<G>(d, a, b, c, m[14] + 0xc33707d6u, 9);
        step<G>(c, d, a, b, m[3] + 0xf4d50d87u, 14);
        step<G>(b, c, d, a, m[8] + 0x455a14edu, 20);
        step<G>(a, b, c, d, m[13] + 0xa9e3e905u, 5);
        step<G>(d, a, b, c, m[2] + 0xfcefa3f8u, 9);
        step<G>(c, d, a, b, m[7] + 0x676f02d9u, 14);
        step<G>(b, c, d, a, m[12] + 0x8d2a4c8au, 20);
        step<H>(a, b, c, d, m[5] + 0xfffa3942u, 4);
        step<H>(d, a, b, c, m[8] + 0x8771f681u, 11);
        step<H>(c, d, a, b, m[11] + 0x6d9d6122u, 16);
        step<H>(b, c, d, a, m[14] + 0xfde5380cu, 23);
        step<H>(a, b, c, d, m[1] + 0xa4beea44u, 4);
        step<H>(d, a, b, c, m[4] + 0x4bdecfa9u, 11);
        step<H>(c, d, a, b, m[7] + 0xf6bb4b60u, 16);
        step<H>(b, c, d, a, m[10] + 0xbebfbc70u, 23);
        step<H>(a, b, c, d, m[13] + 0x289b7ec6u, 4);
        step<H>(d, a, b, c, m[0] + 0xeaa127fau, 11);
        step<H>(c, d, a, b, m[3] + 0xd4ef3085u, 16);
        step<H>(b, c, d, a, m[6] + 0x04881d05u, 23);
        step<H>(a, b, c, d, m[9] + 0xd9d4d039u, 4);
        step<H>(d, a, b, c, m[12] + 0xe6db99e5u, 11);
        step<H>(c, d, a, b, m[15] + 0x1fa27cf8u, 16);
        step<H>(b, c, d, a, m[2] + 0xc4ac5665u, 23);
        step<I>(a, b, c, d, m[0] + 0xf4292244u, 6);
        step<I>(d, a, b, c, m[7] + 0x432aff97u, 10);
        step<I>(c, d, a, b, m[14] + 0xab9423a7u, 15);
        step<I>(b, c, d, a, m[5] + 0xfc93a039u, 21);
        step<I>(a, b, c, d, m[12] + 0x655b59c3u, 6);
        step<I>(d, a, b, c, m[3] + 0x8f0ccc92u, 10);
        step<I>(c, d, a, b, m[10] + 0xffeff47du, 15);
        step<I>(b, c, d, a, m[1] + 0x85845dd1u, 21);
        step<I>(a, b, c, d, m[8] + 0x6fa87e4fu, 6);
        step<I>(d, a, b, c, m[15] + 0xfe2ce6e0u, 10);
        step<I>(c, d, a, b, m[6] + 0xa3014314u, 15);
        step<I>(b, c, d, a, m[13] + 0x4e0811a1u, 21);
        step<I>(a, b, c, d, m[4] + 0xf7537e82u, 6);
        step<I>(d, a, b, c, m[11] + 0xbd3af235u, 10);
        step<I>(c, d, a, b, m[2] + 0x2ad7d2bbu, 15);
        step<I>(b, c, d, a, m[9] + 0xeb86d391u, 21);
        store(block, 0x67452301u + a);
        store(block + 4, 0xefcdab89u + b);
        store(block + 8, 0x98badcfeu + c);
        store(block + 12, 0x10325476u + d);
    }

private:
    static std::uint32_t F(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return z ^ (x & (y ^ z)); }
    static std::uint32_t G(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return y ^ (z & (x ^ y)); }
    static std::uint32_t H(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return x ^ y ^ z; }
    static std::uint32_t I(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return y ^ (x | ~z); }
    template <std::uint32_t (*Fn)(std::uint32_t, std::uint32_t, std::uint32_t)>
    static void step(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t addend, int shift)
    {
        const std::uint32_t sum = a + Fn(b, c, d) + addend;
        a = b + ((sum << shift) | (sum >> (32 - shift)));
    }
    static std::uint32_t load(const unsigned char* p)
    {
        return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
    }
    static void store(unsigned char* p, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            p[i] = static_cast<unsigned char>(v >> (8 * i));
    }
};

// Key and IV of a file: EVP_BytesToKey with MD5 and Iterations rounds over the passphrase and the
// salt folded into 8 bytes (byte i is salt[i] xor salt[i + 8], for any salt length the way the
// cipher key of the crypto library folds it). The first hash of each block goes through EVP (the
// passphrase has any length); the rounds after it hash a digest and use the one-block MD5 above.
Poco::Crypto::CipherKey deriveKey(const std::string& passphrase, const std::string& salt)
{
    unsigned char folded[8] = {};
    if (!salt.empty()) {
        for (std::size_t i = 0; i < 8; ++i)
            folded[i] = static_cast<unsigned char>(salt[i % salt.size()]);
        for (std::size_t i = 8; i < salt.size(); ++i)
            folded[i % 8] ^= static_cast<unsigned char>(salt[i]);
    }
    std::unique_ptr<EVP_MD_CTX, DigestContextFree> context(EVP_MD_CTX_new());
    if (!context)
        throw Poco::Crypto::CryptoException("no digest context");
    const EVP_MD* digest = md5();
    unsigned char derived[KeyLength + IvLength];
    unsigned char block[EVP_MAX_MD_SIZE];
    unsigned int blockLength = 0;
    for (std::size_t have = 0; have < sizeof derived;) {
        check(EVP_DigestInit_ex2(context.get(), digest, nullptr));
        if (have > 0)
            check(EVP_DigestUpdate(context.get(), block, blockLength));
        check(EVP_DigestUpdate(context.get(), passphrase.data(), passphrase.size()));
        if (!salt.empty())
            check(EVP_DigestUpdate(context.get(), folded, sizeof folded));
        check(EVP_DigestFinal_ex(context.get(), block, &blockLength));
        if (blockLength != 16)
            throw Poco::Crypto::CryptoException("unexpected MD5 length");
        for (int round = 1; round < Iterations; ++round)
            Md5OfDigest::hash(block);
        const std::size_t take = std::min<std::size_t>(blockLength, sizeof derived - have);
        std::copy(block, block + take, derived + have);
        have += take;
    }
    Poco::Crypto::CipherKey key(CipherName, Poco::Crypto::CipherKey::ByteVec(derived, derived + KeyLength),
                                Poco::Crypto::CipherKey::ByteVec(derived + KeyLength, derived + sizeof derived));
    OPENSSL_cleanse(derived, sizeof derived);
    OPENSSL_cleanse(block, sizeof block);
    return key;
}

std::unique_ptr<Poco::Crypto::Cipher> makeCipher(const std::string& passphrase, const std::string& salt)
{
    const Poco::Crypto::CipherKey key = deriveKey(passphrase, salt);
    return std::unique_ptr<Poco::Crypto::Cipher>(Poco::Crypto::CipherFactory::defaultFactory().createCipher(key));
}

std::string errorText(const std::exception& e)
{
    if (auto poco = dynamic_cast<const Poco::Exception*>(&e))
        return poco->displayText();
    return e.what();
}

[[noreturn]] void rethrowAsLogicError(const std::string& operation, const std::exception& e)
{
    const std::string text = errorText(e);
    StoreLog::logOrDefer(Level::Error, "CryptoUtils::" + operation + ": Exception caught: " + text);
    throw std::logic_error("Exception:" + text);
}

// A salt and the cipher derived from it with a passphrase.
struct FileKey {
    std::string salt;
    std::unique_ptr<Poco::Crypto::Cipher> cipher;
};

FileKey newFileKey(const std::string& passphrase)
{
    FileKey key;
    key.salt = generateSalt();
    key.cipher = makeCipher(passphrase, key.salt);
    return key;
}

} // namespace

struct FileKeyReserve::State {
    std::string passphrase;
    std::size_t ahead = 0;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<FileKey> ready;
    bool stop = false;
    std::thread thread;

    void derive()
    {
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(mutex);
                changed.wait(lock, [&] { return stop || ready.size() < ahead; });
                if (stop)
                    return;
            }
            FileKey key;
            try {
                key = newFileKey(passphrase);
            } catch (const std::exception& e) {
                // The encryptions derive their own keys, and report what fails there.
                StoreLog::logOrDefer(Level::Error, std::string("FileKeyReserve: no keys ahead: ") + e.what());
                return;
            }
            std::lock_guard<std::mutex> lock(mutex);
            ready.push_back(std::move(key));
        }
    }
};

namespace {

// The reserves alive, under their lock: a reserve is taken off before its thread ends, and a key is
// taken from a reserve only under this lock, so no taker reaches a reserve that is going away.
// Both are kept to the process's very end: a detached run may end its reserve during the exit.
std::mutex& reservesMutex = *new std::mutex;
std::vector<FileKeyReserve::State*>& reserves()
{
    static auto* all = new std::vector<FileKeyReserve::State*>;
    return *all;
}

// A ready key of a reserve for the passphrase, else one derived now.
FileKey takeFileKey(const std::string& passphrase)
{
    {
        std::lock_guard<std::mutex> lock(reservesMutex);
        for (FileKeyReserve::State* reserve : reserves()) {
            if (reserve->passphrase != passphrase)
                continue;
            std::unique_lock<std::mutex> reserveLock(reserve->mutex);
            if (reserve->ready.empty())
                continue;
            FileKey key = std::move(reserve->ready.front());
            reserve->ready.pop_front();
            reserveLock.unlock();
            reserve->changed.notify_all();
            return key;
        }
    }
    return newFileKey(passphrase);
}

// Writes the salt and the encrypted bytes of source to target (replacing it).
void encryptStream(std::istream& source, const std::string& target, const std::string& passphrase)
{
    FileKey key = takeFileKey(passphrase);
    const std::string& salt = key.salt;
    auto cipher = std::move(key.cipher);
    Poco::FileOutputStream file(target, std::ios::out | std::ios::trunc | std::ios::binary);
    file.exceptions(std::ios::badbit | std::ios::failbit);
    file.write(salt.data(), static_cast<std::streamsize>(salt.size()));
    Poco::Crypto::CryptoOutputStream encrypted(file, cipher->createEncryptor(), BufferSize);
    encrypted.exceptions(std::ios::badbit);
    Poco::StreamCopier::copyStream(source, encrypted, BufferSize);
    if (source.bad())
        throw Poco::ReadFileException("cannot read the source");
    encrypted.close();
    file.close();
}

} // namespace

std::vector<unsigned char> CryptoUtils::DecryptFile(const std::string& directory, const std::string& fileName,
                                                    const std::string& passphrase)
{
    const std::string path = joinPath(directory, fileName) + GetEncryptedFileExtension();
    try {
        if (!Poco::File(path).exists()) {
            StoreLog::logOrDefer(Level::Error, "CryptoUtils::DecryptFile: File not found: " + path);
            return {};
        }
        StoreLog::logOrDefer(Level::Debug, "CryptoUtils::DecryptFile: " + path);
        Poco::FileInputStream file(path, std::ios::in | std::ios::binary);
        std::string salt(SaltLength, '\0');
        file.read(salt.data(), static_cast<std::streamsize>(SaltLength));
        if (file.gcount() != static_cast<std::streamsize>(SaltLength))
            throw Poco::DataFormatException("file shorter than its salt", path);
        auto cipher = makeCipher(passphrase, salt);
        Poco::Crypto::CryptoInputStream decrypted(file, cipher->createDecryptor(), BufferSize);
        decrypted.exceptions(std::ios::badbit);
        std::vector<unsigned char> plain((std::istreambuf_iterator<char>(decrypted)), std::istreambuf_iterator<char>());
        file.close();
        return plain;
    } catch (const std::exception& e) {
        rethrowAsLogicError("DecryptFile", e);
    }
}

bool CryptoUtils::EncryptContentToFile(const std::string& content, const std::string& directory,
                                       const std::string& fileName, const std::string& passphrase)
{
    if (directory.empty() || fileName.empty()) {
        // A bare name would be written relative to the working directory.
        StoreLog::logOrDefer(Level::Error, "CryptoUtils::EncryptContentToFile: no directory or file name, nothing written");
        return false;
    }
    const std::string path = joinPath(directory, fileName);
    StoreLog::logOrDefer(Level::Debug, "CryptoUtils::EncryptContentToFile: " + path);
    try {
        std::istringstream source(content);
        encryptStream(source, path + GetEncryptedFileExtension(), passphrase);
        return true;
    } catch (const std::exception& e) {
        rethrowAsLogicError("EncryptContentToFile", e);
    }
}

bool CryptoUtils::EncryptFileSave(const std::string& directory, const std::string& fileName,
                                  const std::string& passphrase, const std::string& saveDirectory,
                                  const std::string& saveFileName)
{
    const std::string source = joinPath(directory, fileName);
    try {
        Poco::File sourceFile(source);
        if (!sourceFile.exists() || !sourceFile.isFile()) {
            StoreLog::logOrDefer(Level::Error, "CryptoUtils::EncryptFileSave: File not found: " + source);
            return false;
        }
        const std::string target = (saveDirectory.empty() || saveFileName.empty())
            ? source + GetEncryptedFileExtension()
            : joinPath(saveDirectory, saveFileName) + GetEncryptedFileExtension();
        StoreLog::logOrDefer(Level::Debug, "CryptoUtils::EncryptFileSave: " + source + ", save to " + target);
        Poco::FileInputStream input(source, std::ios::in | std::ios::binary);
        encryptStream(input, target, passphrase);
        return true;
    } catch (const std::exception& e) {
        rethrowAsLogicError("EncryptFileSave", e);
    }
}

std::string CryptoUtils::GetEncryptedFileExtension()
{
    return ".enc";
}

FileKeyReserve::FileKeyReserve(const std::string& passphrase, std::size_t ahead) : m_State(std::make_unique<State>())
{
    m_State->passphrase = passphrase;
    m_State->ahead = ahead;
    if (passphrase.empty() || ahead == 0)
        return;
    try {
        m_State->thread = std::thread([state = m_State.get()] { state->derive(); });
    } catch (const std::system_error& e) {
        StoreLog::logOrDefer(Level::Error, std::string("FileKeyReserve: no thread: ") + e.what());
        return;
    }
    std::lock_guard<std::mutex> lock(reservesMutex);
    reserves().push_back(m_State.get());
}

FileKeyReserve::~FileKeyReserve()
{
    {
        std::lock_guard<std::mutex> lock(reservesMutex);
        auto& all = reserves();
        all.erase(std::remove(all.begin(), all.end(), m_State.get()), all.end());
    }
    {
        std::lock_guard<std::mutex> lock(m_State->mutex);
        m_State->stop = true;
    }
    m_State->changed.notify_all();
    if (m_State->thread.joinable())
        m_State->thread.join();
}

} // namespace Korvel::Shared
