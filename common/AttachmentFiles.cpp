#include "common/AttachmentFiles.h"

#include "common/CryptoUtils.h"
#include "common/FilePaths.h"
#include "common/StoreLog.h"

#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/FileStream.h>

#include <iterator>
#include <stdexcept>
#include <vector>

namespace Korvel::Shared::AttachmentFiles {
namespace {

using Level = StoreLog::Level;

void initLog(Level level, const std::string& text)
{
    StoreLog::logOrDefer(level, text);
}

const char* flag(bool value)
{
    return value ? "1" : "0";
}

bool encryptedCopyMatches(const std::string& path, const std::string& filename, const std::string& key)
{
    std::vector<unsigned char> decrypted;
    try {
        decrypted = CryptoUtils::DecryptFile(path, filename, key);
    } catch (const std::logic_error&) {
        return false;
    }
    Poco::FileInputStream input(joinPath(path, filename), std::ios::in | std::ios::binary);
    std::vector<unsigned char> original((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
    return input.good() || input.eof() ? original == decrypted : false;
}

// The plain file goes once its encrypted copy is in place; a failure to delete it is logged.
void deletePlainFile(const std::string& kind, const std::string& plain)
{
    try {
        Poco::File file(plain);
        if (file.exists()) {
            file.remove();
            initLog(Level::Info, "DbManager::init: Deleted unencrypted " + kind + " [" + plain + "]");
        } else {
            initLog(Level::Info, "DbManager::init: Error deleting unencrypted " + kind + " [" + plain + "]");
        }
    } catch (const Poco::Exception& e) {
        initLog(Level::Error,
            "DbManager::init: Exception while deleting unencrypted " + kind + " [" + plain + "]: " + e.displayText());
    }
}

} // namespace

void encryptPlainFile(const std::string& kind, const std::string& path, const std::string& filename,
                      const std::string& key)
{
    std::string plain;
    try {
        plain = joinPath(path, filename);
        if (!Poco::File(plain).exists())
            return;
        const bool alreadyCopied = Poco::File(plain + CryptoUtils::GetEncryptedFileExtension()).exists()
            && encryptedCopyMatches(path, filename, key);
        if (!alreadyCopied) {
            bool encryptedFile = false;
            try {
                encryptedFile = CryptoUtils::EncryptFileSave(path, filename, key, "", "");
            } catch (const std::logic_error&) {
                // Logged by the encryption; the plain file stays.
            }
            initLog(Level::Info, "DbManager::init: " + kind + ": path = " + path + ", filename = " + filename
                                 + ", encryptedFile = " + flag(encryptedFile));
            if (!encryptedFile)
                return;
            if (!encryptedCopyMatches(path, filename, key)) {
                initLog(Level::Error, "DbManager::init: encrypted " + kind + " does not read back, keeping [" + plain + "]");
                return;
            }
        }
        deletePlainFile(kind, plain);
    } catch (const std::exception& e) {
        const auto* poco = dynamic_cast<const Poco::Exception*>(&e);
        initLog(Level::Error, "DbManager::init: Exception while encrypting " + kind + " [" + plain
                              + "]: " + (poco ? poco->displayText() : std::string(e.what())));
    }
}

void restrictPlainFile(const std::string& path, const std::string& filename)
{
    const std::string file = joinPath(path, filename);
    if (!restrictToOwner(file, false))
        initLog(Level::Warn, "DbManager::init: cannot make the attachment owner-only: " + file);
}

} // namespace Korvel::Shared::AttachmentFiles
