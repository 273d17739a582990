#pragma once

#include <string>
#include <vector>

namespace Korvel::Shared {

// Encryption of attachment files with the store's passphrase. An encrypted file is the plain
// name + ".enc": 16 salt characters, then the content in AES-256-CBC (PKCS#7 padding); key and IV
// are derived from passphrase and salt (EVP_BytesToKey, MD5, 2000 iterations, the 16 salt
// characters folded into 8 bytes). Stateless; never deletes a file.
class CryptoUtils {
public:
    // The plaintext of directory/fileName + ".enc"; empty when that file does not exist.
    // Throws std::logic_error "Exception:<text>" when the file cannot be read or decrypted.
    static std::vector<unsigned char> DecryptFile(const std::string& directory, const std::string& fileName,
                                                  const std::string& passphrase);

    // Writes content to directory/fileName + ".enc", replacing it. Throws as DecryptFile.
    static bool EncryptContentToFile(const std::string& content, const std::string& directory,
                                     const std::string& fileName, const std::string& passphrase);

    // Writes the encrypted copy of directory/fileName next to it (+ ".enc"), or to
    // saveDirectory/saveFileName + ".enc" when both are given. False when the source is missing.
    // Throws as DecryptFile.
    static bool EncryptFileSave(const std::string& directory, const std::string& fileName,
                                const std::string& passphrase, const std::string& saveDirectory,
                                const std::string& saveFileName);

    static std::string GetEncryptedFileExtension();

    // Length of the salt at the head of every encrypted file.
    static constexpr std::size_t SaltLength = 16;
};

} // namespace Korvel::Shared
