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
#include <cstdint>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>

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
        std::uint32_t m[16] = {};
        for (int i = 0; i < 4; ++i)
            m[i] = load(block + 4 * i);
        m[4] = 0x80;          // the padding bit after 16 bytes
        m[14] = 16 * 8;       // the message length in bits
        std::uint32_t a = 0x67452301, b = 0xefcdab89, c = 0x98badcfe, d = 0x10325476;
        for (int i = 0; i < 64; ++i) {
            std::uint32_t f = 0;
            int g = 0;
            if (i < 16) {
                f = (b & c) | (~b & d);
                g = i;
            } else if (i < 32) {
                f = (d & b) | (~d & c);
                g = (5 * i + 1) % 16;
            } else if (i < 48) {
                f = b ^ c ^ d;
                g = (3 * i + 5) % 16;
            } else {
                f = c ^ (b | ~d);
                g = (7 * i) % 16;
            }
            const std::uint32_t sum = a + f + K[i] + m[g];
            a = d;
            d = c;
            c = b;
            b = b + ((sum << S[i]) | (sum >> (32 - S[i])));
        }
        store(block, 0x67452301 + a);
        store(block + 4, 0xefcdab89 + b);
        store(block + 8, 0x98badcfe + c);
        store(block + 12, 0x10325476 + d);
        OPENSSL_cleanse(m, sizeof m);
    }

private:
    static std::uint32_t load(const unsigned char* p)
    {
        return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
    }
    static void store(unsigned char* p, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            p[i] = static_cast<unsigned char>(v >> (8 * i));
    }
    static constexpr int S[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                  5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                  4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                  6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
    static constexpr std::uint32_t K[64] = {
        0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
        0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
        0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
        0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
        0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
        0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
        0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
        0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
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
    StoreLog::log(Level::Error, "CryptoUtils::" + operation + ": Exception caught: " + text);
    throw std::logic_error("Exception:" + text);
}

// Writes the salt and the encrypted bytes of source to target (replacing it).
void encryptStream(std::istream& source, const std::string& target, const std::string& passphrase)
{
    const std::string salt = generateSalt();
    auto cipher = makeCipher(passphrase, salt);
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
            StoreLog::log(Level::Error, "CryptoUtils::DecryptFile: File not found: " + path);
            return {};
        }
        StoreLog::log(Level::Debug, "CryptoUtils::DecryptFile: " + path);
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
        StoreLog::log(Level::Error, "CryptoUtils::EncryptContentToFile: no directory or file name, nothing written");
        return false;
    }
    const std::string path = joinPath(directory, fileName);
    StoreLog::log(Level::Debug, "CryptoUtils::EncryptContentToFile: " + path);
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
            StoreLog::log(Level::Error, "CryptoUtils::EncryptFileSave: File not found: " + source);
            return false;
        }
        const std::string target = (saveDirectory.empty() || saveFileName.empty())
            ? source + GetEncryptedFileExtension()
            : joinPath(saveDirectory, saveFileName) + GetEncryptedFileExtension();
        StoreLog::log(Level::Debug, "CryptoUtils::EncryptFileSave: " + source + ", save to " + target);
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

} // namespace Korvel::Shared
