#pragma once

#include "voicemail/api/KorvelVisualVoicemailExport.h"

#include <string>
#include <vector>

namespace KorvelVisualVoicemail::Utils {

// Encryption of attachment files with the store key: the encrypted file is the plain name + ".enc".
// The shared code does the work; its lines go to this library's logger.
class KORVEL_VVM_INTERNAL_API CryptoUtils {
public:
    CryptoUtils() = delete;

    // ".enc".
    static std::string GetEncryptedFileExtension();
    // Writes the encrypted copy of directory/fileName next to it, or to saveDirectory/saveFileName
    // when both are given (+ ".enc"). False when the source is missing; a file or cipher failure
    // throws as EncryptContentToFile.
    static bool EncryptFileSave(const std::string& directory, const std::string& fileName, const std::string& key,
                                const std::string& saveDirectory, const std::string& saveFileName);
    // Writes the content encrypted into directory/fileName + ".enc", replacing it. Throws
    // std::logic_error "Exception:<text>" on a file or cipher failure.
    static bool EncryptContentToFile(const std::string& content, const std::string& directory,
                                     const std::string& fileName, const std::string& key);
    // The plain content of directory/fileName + ".enc"; nothing when that file does not exist. A file
    // that cannot be read or decrypted throws as EncryptContentToFile.
    static std::vector<unsigned char> DecryptFile(const std::string& directory, const std::string& fileName,
                                                  const std::string& key);
};

} // namespace KorvelVisualVoicemail::Utils
