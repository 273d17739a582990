#include "common/CryptoUtils.h"

#include "common/FilePaths.h"
#include "common/SharedRandom.h"
#include "common/StoreLog.h"

#include <Poco/Crypto/Cipher.h>
#include <Poco/Crypto/CipherFactory.h>
#include <Poco/Crypto/CipherKey.h>
#include <Poco/Crypto/CryptoStream.h>
#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/FileStream.h>
#include <Poco/Path.h>
#include <Poco/StreamCopier.h>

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

std::unique_ptr<Poco::Crypto::Cipher> makeCipher(const std::string& passphrase, const std::string& salt)
{
    Poco::Crypto::CipherKey key(CipherName, passphrase, salt, Iterations, "md5");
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
