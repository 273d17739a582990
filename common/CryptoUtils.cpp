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

// Key and IV of a file: EVP_BytesToKey with MD5 and Iterations rounds over the passphrase and the
// salt folded into 8 bytes (byte i is salt[i] xor salt[i + 8], for any salt length the way the
// cipher key of the crypto library folds it), computed with one digest and one context.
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
        for (int round = 1; round < Iterations; ++round) {
            check(EVP_DigestInit_ex2(context.get(), digest, nullptr));
            check(EVP_DigestUpdate(context.get(), block, blockLength));
            check(EVP_DigestFinal_ex(context.get(), block, &blockLength));
        }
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

} // namespace Korvel::Shared
