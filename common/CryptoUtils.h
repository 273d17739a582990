#pragma once

#include <cstddef>
#include <memory>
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

// Keys of encrypted files derived ahead, on a thread of the reserve's own, for a run that is about to
// write many files with one passphrase: the derivation (2000 rounds of MD5 per key) then happens
// while the run waits for its next file. Each file still gets a fresh salt and its own key and IV;
// the encryptions of CryptoUtils take a ready key of a reserve for their passphrase and never wait
// for one (they derive their own when none is ready). At most `ahead` keys wait at a time. The
// thread ends, and the keys not taken are dropped, when the reserve is destroyed.
class FileKeyReserve {
public:
    FileKeyReserve(const std::string& passphrase, std::size_t ahead);
    ~FileKeyReserve();
    FileKeyReserve(const FileKeyReserve&) = delete;
    FileKeyReserve& operator=(const FileKeyReserve&) = delete;

    struct State;

private:
    std::unique_ptr<State> m_State;
};

} // namespace Korvel::Shared
