/*
 * Forwards each call with its arguments unchanged to the shared class of the same name, keeping no
 * state of its own.
 */
#include "voicemail/api/CryptoUtils.h"

#include "common/CryptoUtils.h"

namespace KorvelVisualVoicemail::Utils {

using Shared = Korvel::Shared::CryptoUtils;

std::string CryptoUtils::GetEncryptedFileExtension()
{
    return Shared::GetEncryptedFileExtension();
}

bool CryptoUtils::EncryptFileSave(const std::string& directory, const std::string& fileName, const std::string& key,
                                  const std::string& saveDirectory, const std::string& saveFileName)
{
    // Nothing is caught here, so an exception from the shared code reaches the caller, while false
    // comes back as an ordinary result.
    return Shared::EncryptFileSave(directory, fileName, key, saveDirectory, saveFileName);
}

bool CryptoUtils::EncryptContentToFile(const std::string& content, const std::string& directory,
                                       const std::string& fileName, const std::string& key)
{
    return Shared::EncryptContentToFile(content, directory, fileName, key);
}

// Takes the same plain name that was given for encryption: "a.wav" reads "a.wav.enc".
std::vector<unsigned char> CryptoUtils::DecryptFile(const std::string& directory, const std::string& fileName,
                                                    const std::string& key)
{
    return Shared::DecryptFile(directory, fileName, key);
}

} // namespace KorvelVisualVoicemail::Utils
