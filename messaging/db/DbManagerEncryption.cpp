#include "messaging/db/DbManager.h"

#include "common/CryptoUtils.h"
#include "common/FilePaths.h"
#include "messaging/db/DbLog.h"
#include "messaging/db/DbStatements.h"
#include "messaging/db/DbSupport.h"

#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/FileStream.h>
#include <Poco/Path.h>

#include <iterator>

using namespace Poco::Data::Keywords;
using Korvel::Shared::CryptoUtils;
using Korvel::Shared::joinPath;
using KorvelMessaging::Db::DbLog::Level;
using KorvelMessaging::Db::DbSupport::initLog;
using KorvelMessaging::Db::DbSupport::rollbackQuietly;

namespace KorvelMessaging::Db {

void DbManager::forEachAttachFileImpl(Poco::Data::Session& session,
                                      const std::function<void(const char* kind, const std::string& path,
                                                               const std::string& filename)>& visit)
{
    std::vector<Data::KrAttach> rows;
    try {
        rows = readAllAttachImpl(session);
    } catch (const Poco::Exception& e) {
        initLog(Level::Error, "DbManager::init: Exception caught reading attachments: " + e.displayText());
        return;
    }
    for (const Data::KrAttach& row : rows) {
        if (!row.getFilename().empty())
            visit("attachment", row.getPath(), row.getFilename());
        if (!row.getThumbnailFilename().empty())
            visit("thumbnail", row.getThumbnailPath(), row.getThumbnailFilename());
    }
}

// With a key every attachment file lives only as its ".enc" copy. A plain file still on disk is
// one whose conversion has not finished (the store was just encrypted, or an earlier start was
// interrupted or failed on it): encrypt it, and delete it only once the copy reads back the same.
// A file that fails is logged and left as it is; the others go on.
void DbManager::encryptAttachFilesImpl(Poco::Data::Session& session)
{
    forEachAttachFileImpl(session, [this](const char* kind, const std::string& path, const std::string& filename) {
        encryptAttachFile(kind, path, filename);
    });
}

// Without a key the attachment files are kept in the clear: at least only their owner may read them.
void DbManager::restrictAttachFilesImpl(Poco::Data::Session& session)
{
    forEachAttachFileImpl(session, [](const char*, const std::string& path, const std::string& filename) {
        const std::string file = joinPath(path, filename);
        if (!Korvel::Shared::restrictToOwner(file, false))
            initLog(Level::Warn, "DbManager::init: cannot make the attachment owner-only: " + file);
    });
}

void DbManager::encryptAttachFile(const char* kind, const std::string& path, const std::string& filename)
{
    const std::string kindText = kind;
    std::string plain;
    try {
        plain = joinPath(path, filename);
        if (!Poco::File(plain).exists())
            return;
        const bool alreadyCopied = Poco::File(plain + CryptoUtils::GetEncryptedFileExtension()).exists()
            && encryptedCopyMatches(path, filename);
        if (!alreadyCopied) {
            const bool encryptedFile = CryptoUtils::EncryptFileSave(path, filename, mCryptoKey, "", "");
            initLog(Level::Info, "DbManager::init: " + kindText + ": path = " + path + ", filename = " + filename
                                     + ", encryptedFile = " + DbLog::flag(encryptedFile));
            if (!encryptedFile)
                return;
            if (!encryptedCopyMatches(path, filename)) {
                initLog(Level::Error, "DbManager::init: encrypted " + kindText + " does not read back, keeping ["
                                          + plain + "]");
                return;
            }
        }
        deletePlainAttachFile(kindText, plain);
    } catch (const std::exception& e) {
        const auto* poco = dynamic_cast<const Poco::Exception*>(&e);
        initLog(Level::Error, "DbManager::init: Exception while encrypting " + kindText + " [" + plain
                                  + "]: " + (poco ? poco->displayText() : std::string(e.what())));
    }
}

// The plain file goes once its encrypted copy is in place; a failure to delete it is logged and the
// conversion goes on with the next file.
void DbManager::deletePlainAttachFile(const std::string& kind, const std::string& plain)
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
        initLog(Level::Error, "DbManager::init: Exception while deleting unencrypted " + kind + " [" + plain
                                  + "]: " + e.displayText());
    }
}

bool DbManager::encryptedCopyMatches(const std::string& path, const std::string& filename)
{
    std::vector<unsigned char> decrypted;
    try {
        decrypted = CryptoUtils::DecryptFile(path, filename, mCryptoKey);
    } catch (const std::logic_error&) {
        return false;
    }
    Poco::FileInputStream input(joinPath(path, filename), std::ios::in | std::ios::binary);
    std::vector<unsigned char> original((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
    return input.good() || input.eof() ? original == decrypted : false;
}

void DbManager::removeAttachFiles(const std::vector<Data::KrAttach>& attachments)
{
    const std::string suffix = hasCryptoKey() ? CryptoUtils::GetEncryptedFileExtension() : "";
    auto removeIfPresent = [&suffix](const std::string& directory, const std::string& name) {
        if (name.empty())
            return;
        Poco::File file(joinPath(directory, name) + suffix);
        if (file.exists())
            file.remove();
    };
    for (const Data::KrAttach& row : attachments) {
        removeIfPresent(row.getPath(), row.getFilename());
        removeIfPresent(row.getThumbnailPath(), row.getThumbnailFilename());
    }
}

bool DbManager::resetDb(bool deleteAttachFiles)
{
    DbLog::info(std::string("DbManager::resetDb: deleteAttachFiles = ") + DbLog::flag(deleteAttachFiles));
    std::lock_guard<std::mutex> lock(mMutex);
    Poco::Data::Session session = getDbSession();
    bool ret = false;
    try {
        std::vector<Data::KrAttach> attachments;
        if (deleteAttachFiles)
            attachments = readAllAttachImpl(session);
        session.begin();
        std::string all = Sql::AllRows;
        session << Sql::A5All, use(all), now;
        session << Sql::C5All, use(all), now;
        session << Sql::M9All, use(all), now;
        int key = Sql::ConfigKey;
        std::string maxLastUid = "0", empty, msa = "MSA";
        Poco::Int64 zero = 0, none = -1;
        session << Sql::I5, use(maxLastUid), use(zero), use(zero), use(key), now;
        session << Sql::Q20, use(empty), use(empty), use(msa), use(none), use(empty), use(empty), use(empty), use(none),
            use(none), use(empty), use(empty), use(empty), use(none), use(key), now;
        session.commit();
        removeAttachFiles(attachments);
        ret = true;
    } catch (const Poco::Exception& e) {
        rollbackQuietly(session);
        DbLog::error("DbManager::resetDb: Exception caught: " + e.displayText());
    }
    DbLog::info(std::string("DbManager::resetDb: ret = ") + DbLog::flag(ret));
    return ret;
}

bool DbManager::resetDbAuth()
{
    DbLog::info("DbManager::resetDbAuth:");
    std::lock_guard<std::mutex> lock(mMutex);
    Poco::Data::Session session = getDbSession();
    bool ret = false;
    try {
        session.begin();
        int key = Sql::ConfigKey;
        std::string empty, msa = "MSA";
        Poco::Int64 none = -1;
        session << Sql::Q21, use(msa), use(none), use(empty), use(empty), use(empty), use(none), use(none), use(key), now;
        session.commit();
        ret = true;
    } catch (const Poco::Exception& e) {
        rollbackQuietly(session);
        DbLog::error("DbManager::resetDbAuth: Exception caught: " + e.displayText());
    }
    DbLog::info(std::string("DbManager::resetDbAuth: ret = ") + DbLog::flag(ret));
    return ret;
}

} // namespace KorvelMessaging::Db
