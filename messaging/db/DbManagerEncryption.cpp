/*
 * Applies the storage rule for attachment files to the files named in the database, and resets the
 * stored data or just its authentication part. forEachAttachFileImpl reads the file columns and
 * passes the usable entries to a callback, on which both the encrypting and the restricting pass
 * are built. The two resets take mMutex, run their statements in one transaction, roll back on a
 * Poco exception and report success as a bool. The Impl methods and removeAttachFiles do not lock.
 */
#include "messaging/db/DbManager.h"

#include "common/AttachmentFiles.h"
#include "common/CryptoUtils.h"
#include "common/FilePaths.h"
#include "messaging/db/DbLog.h"
#include "messaging/db/DbStatements.h"
#include "messaging/db/DbSupport.h"

#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/Path.h>


using namespace Poco::Data::Keywords;
using Korvel::Shared::CryptoUtils;
using Korvel::Shared::joinPath;
using KorvelMessaging::Db::DbLog::Level;
using KorvelMessaging::Db::DbSupport::initLog;
using KorvelMessaging::Db::DbSupport::rollbackQuietly;

namespace KorvelMessaging::Db {

// Reads the whole result first and then calls visit, so the callback does not run in the middle of
// a query. A failed read is logged and visits nothing. An exception thrown by visit is not caught
// here and ends the walk.
void DbManager::forEachAttachFileImpl(Poco::Data::Session& session,
                                      const std::function<void(const char* kind, const std::string& path,
                                                               const std::string& filename)>& visit)
{
    // The four file columns only: the check runs at every start, over every row.
    std::vector<std::string> paths, filenames, thumbnailPaths, thumbnailFilenames;
    try {
        // One query fills the four vectors, so they have equal length and share the row index.
        session << Sql::A15, into(paths), into(filenames), into(thumbnailPaths), into(thumbnailFilenames), now;
    } catch (const Poco::Exception& e) {
        initLog(Level::Error, "DbManager::init: Exception caught reading attachments: " + e.displayText());
        return;
    }
    // A row without its directory names no file of ours (it would be looked for in "/" or the
    // working directory): it is left alone.
    for (std::size_t row = 0; row < paths.size(); ++row) {
        // File and thumbnail are tested separately: a row that names just a thumbnail still has it
        // visited.
        if (!filenames[row].empty() && !paths[row].empty())
            visit("attachment", paths[row], filenames[row]);
        if (!thumbnailFilenames[row].empty() && !thumbnailPaths[row].empty())
            visit("thumbnail", thumbnailPaths[row], thumbnailFilenames[row]);
    }
}

// With a key every attachment file lives only as its ".enc" copy; without one they stay in the clear,
// owner-only. The rule is the one both stores follow (AttachmentFiles).
void DbManager::encryptAttachFilesImpl(Poco::Data::Session& session)
{
    // mCryptoKey is passed on without asking hasCryptoKey(), so choosing between this pass and
    // restrictAttachFilesImpl is up to the caller.
    forEachAttachFileImpl(session, [this](const char* kind, const std::string& path, const std::string& filename) {
        Korvel::Shared::AttachmentFiles::encryptPlainFile(kind, path, filename, mCryptoKey);
    });
}

void DbManager::restrictAttachFilesImpl(Poco::Data::Session& session)
{
    forEachAttachFileImpl(session, [](const char*, const std::string& path, const std::string& filename) {
        Korvel::Shared::AttachmentFiles::restrictPlainFile(path, filename);
    });
}

// Works on rows read earlier, since resetDb has already deleted them from the database by then.
void DbManager::removeAttachFiles(const std::vector<Data::KrAttach>& attachments)
{
    // With a key the name on disk has the extension added, so "a.pdf" in a row means "a.pdf.enc"
    // in its directory. Without one the row's name is used as it is.
    const std::string suffix = hasCryptoKey() ? CryptoUtils::GetEncryptedFileExtension() : "";
    auto removeIfPresent = [&suffix](const std::string& directory, const std::string& name) {
        if (name.empty() || directory.empty())
            return;
        Poco::File file(joinPath(directory, name) + suffix);
        // Poco's remove() throws for a missing file, which would end the loop and leave the files
        // of later rows in place.
        if (file.exists())
            file.remove();
    };
    for (const Data::KrAttach& row : attachments) {
        removeIfPresent(row.getPath(), row.getFilename());
        removeIfPresent(row.getThumbnailPath(), row.getThumbnailFilename());
    }
}

// The order matters: read the file names, delete the rows in a transaction, commit, then remove
// the files. If a statement fails, the rollback restores the rows and their files are still there.
bool DbManager::resetDb(bool deleteAttachFiles)
{
    DbLog::info(std::string("DbManager::resetDb: deleteAttachFiles = ") + DbLog::flag(deleteAttachFiles));
    std::lock_guard<std::mutex> lock(mMutex);
    Poco::Data::Session session = getDbSession();
    bool ret = false;
    try {
        std::vector<Data::KrAttach> attachments;
        // Has to come before the deletes, because afterwards no row tells where the files are.
        if (deleteAttachFiles)
            attachments = readAllAttachImpl(session);
        session.begin();
        std::string all = Sql::AllRows;
        session << Sql::A5All, use(all), now;
        session << Sql::C5All, use(all), now;
        session << Sql::M9All, use(all), now;
        session << Sql::A33, now;
        session << Sql::M43, now;
        int key = Sql::ConfigKey;
        std::string maxLastUid = "0", empty, msa = "MSA";
        Poco::Int64 zero = 0, none = -1;
        // Placeholders are filled by position, with the key of the configuration row last. One
        // variable can serve several of them, since use() just reads it.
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

// Runs a single statement on the configuration row, so messages, conversations and attachments
// stay, unlike in resetDb.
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
        // The nine-part chain is order-sensitive: most values are strings or -1, so a swapped pair
        // would compile and land in the wrong column.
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
