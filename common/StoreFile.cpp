#include "common/StoreFile.h"

#include "common/DbSessionPool.h"
#include "common/FilePaths.h"
#include "common/StoreLog.h"

#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/Path.h>

#include <utility>

using namespace Poco::Data::Keywords;
using Korvel::Shared::StoreLog::Level;

namespace Korvel::Shared {

namespace {

constexpr const char* Connector = "SQLite";
constexpr std::size_t SeparateSessionLoginTimeoutSecs = 60;
constexpr std::size_t ConnectionTimeoutSecs = 5;
constexpr const char* EncryptedSuffix = ".enc";
constexpr const char* CompanionSuffixes[] = {"-wal", "-shm", "-journal"};

void initLog(Level level, const std::string& text)
{
    StoreLog::logOrDefer(level, text);
}

const char* flag(bool value)
{
    return value ? "1" : "0";
}

} // namespace

StoreFile::StoreFile(std::string directory, std::string fileName)
    : mDirectory(std::move(directory))
    , mFileName(std::move(fileName))
{
}

std::string StoreFile::sessionPath() const
{
    return mDirectory.empty() ? mFileName : mDirectory + "//" + mFileName;
}

std::string StoreFile::filePath(const std::string& suffix) const
{
    return Poco::Path(mDirectory).append(Poco::Path(mFileName + suffix)).toString();
}

bool StoreFile::exists(const std::string& suffix) const
{
    try {
        Poco::File file(filePath(suffix));
        return file.exists() && !file.isDirectory();
    } catch (const Poco::Exception& e) {
        initLog(Level::Error, "DbManager::existsDb: Exception while checking if db exists: " + std::string(e.what()));
        return false;
    }
}

void StoreFile::restrictToOwner() const
{
    const std::string path = filePath();
    if (!Korvel::Shared::restrictToOwner(path, true))
        initLog(Level::Warn, "DbManager::init: cannot make the db owner-only: " + path);
    for (const char* suffix : CompanionSuffixes) {
        if (!Korvel::Shared::restrictToOwner(filePath(suffix), false))
            initLog(Level::Warn, "DbManager::init: cannot make the db owner-only: " + filePath(suffix));
    }
}

bool StoreFile::removeCompanions() const
{
    bool removed = true;
    for (const char* suffix : CompanionSuffixes) {
        try {
            Poco::File file(filePath(suffix));
            if (file.exists())
                file.remove();
        } catch (const Poco::Exception& e) {
            initLog(Level::Error, "DbManager::removeCompanions: Exception while removing " + filePath(suffix) + ": "
                                      + e.displayText());
            removed = false;
        }
    }
    return removed;
}

Poco::Data::Session StoreFile::openSeparateSession() const
{
    Poco::Data::Session session(Connector, sessionPath(), SeparateSessionLoginTimeoutSecs);
    session.setConnectionTimeout(ConnectionTimeoutSecs);
    return session;
}

std::vector<std::string> StoreFile::getTables(const std::string& key, bool* readable) const
{
    std::vector<std::string> names;
    // Opening lies outside the guard: a file that cannot be opened at all is the caller's problem.
    Poco::Data::Session session = openSeparateSession();
    DbSessionPool::applyKey(session, key);
    bool read = false;
    try {
        session << "SELECT name FROM sqlite_master WHERE type='table'", into(names), now;
        read = true;
    } catch (const Poco::Exception& e) {
        names.clear();
        if (key.empty())
            initLog(Level::Info, "DbManager::getTables: exception when listing tables with no key, meaning the db is encrypted");
        else
            initLog(Level::Error, "DbManager::getTables: exception when listing tables with key, meaning the key is incorrect: "
                                  + e.displayText());
    }
    session.close();
    if (readable)
        *readable = read;
    return names;
}

StoreEncryptionState StoreFile::verifyEncryptDb(const std::string& key, const KeyedSession& keyedSession,
                                                const std::function<void()>& releaseKeyed) const
{
    const bool keySpecified = !key.empty();
    initLog(Level::Info, std::string("DbManager::verifyEncryptDb: keySpecified = ") + flag(keySpecified));
    bool dbExists = exists();
    initLog(Level::Info, std::string("DbManager::verifyEncryptDb: dbExists = ") + flag(dbExists));

    std::vector<std::string> plainTables;
    bool plainReadable = false;
    if (dbExists) {
        plainTables = getTables("", &plainReadable);
        // Only "file is encrypted or is not a database" means encrypted. A file that reads without
        // a key and lists no table holds nothing (for example zero bytes after a crash during the
        // first start); SQLCipher could not key it, so it goes and the store starts anew.
        if (plainReadable && plainTables.empty()) {
            initLog(Level::Info, "DbManager::verifyEncryptDb: db is empty, treating it as missing");
            try {
                Poco::File(filePath()).remove();
                removeCompanions();
            } catch (const Poco::Exception& e) {
                initLog(Level::Error, "DbManager::verifyEncryptDb: Exception while removing empty db: " + e.displayText());
            }
            dbExists = false;
        }
    }
    if (!dbExists)
        return keySpecified ? StoreEncryptionState::OkStartYes : StoreEncryptionState::OkStartNo;

    const bool isEncrypted = plainTables.empty();
    initLog(Level::Info, std::string("DbManager::verifyEncryptDb: isEncrypted = ") + flag(isEncrypted));
    if (!isEncrypted) {
        if (!keySpecified)
            return StoreEncryptionState::OkNone;
        const bool nowEncrypted = encryptDb(key);
        initLog(Level::Info, std::string("DbManager::verifyEncryptDb: nowEncrypted = ") + flag(nowEncrypted));
        return nowEncrypted ? StoreEncryptionState::OkNow : StoreEncryptionState::Error;
    }
    if (!keySpecified)
        return StoreEncryptionState::ErrorNoKey;
    // A keyed file that reads with the key and lists no table holds nothing either (a first start
    // ended after its first page): it goes and the store starts anew, as above.
    bool keyedReadable = false;
    std::vector<std::string> keyedTables;
    if (keyedSession) {
        // Opened outside the guard, as getTables opens its own.
        Poco::Data::Session session = keyedSession();
        try {
            session << "SELECT name FROM sqlite_master WHERE type='table'", into(keyedTables), now;
            keyedReadable = true;
        } catch (const Poco::Exception& e) {
            keyedTables.clear();
            initLog(Level::Error, "DbManager::getTables: exception when listing tables with key, meaning the key is incorrect: "
                                  + e.displayText());
        }
    } else {
        keyedTables = getTables(key, &keyedReadable);
    }
    if (keyedReadable && keyedTables.empty()) {
        initLog(Level::Info, "DbManager::verifyEncryptDb: encrypted db is empty, treating it as missing");
        if (keyedSession && releaseKeyed)
            releaseKeyed();
        try {
            Poco::File(filePath()).remove();
            removeCompanions();
        } catch (const Poco::Exception& e) {
            initLog(Level::Error, "DbManager::verifyEncryptDb: Exception while removing empty db: " + e.displayText());
        }
        return StoreEncryptionState::OkStartYes;
    }
    const bool dbKeyVerified = !keyedTables.empty();
    initLog(Level::Info, std::string("DbManager::verifyEncryptDb: dbKeyVerified = ") + flag(dbKeyVerified));
    return dbKeyVerified ? StoreEncryptionState::Ok : StoreEncryptionState::ErrorInvalidKey;
}

bool StoreFile::encryptDb(const std::string& key) const
{
    const std::string encPath = filePath(EncryptedSuffix);
    const bool dbEncExists = exists(EncryptedSuffix);
    initLog(Level::Info, std::string("DbManager::encryptDb: dbEncExists = ") + flag(dbEncExists));
    bool removed = true;
    if (dbEncExists) {
        try {
            Poco::File(encPath).remove();
        } catch (const Poco::Exception& e) {
            initLog(Level::Error, std::string("DbManager::encryptDb: Exception while removing old encrypted db: ") + e.what());
            removed = false;
        }
    }
    initLog(Level::Info, std::string("DbManager::encryptDb: dbEncExistsRemoved = ") + flag(removed));
    if (!removed)
        return false;

    bool exported = false;
    {
        Poco::Data::Session session = openSeparateSession();
        DbSessionPool::applyKey(session, "");
        try {
            // File name and key are bound values: SQLCipher evaluates the KEY expression at run time.
            std::string attachName = sessionPath() + EncryptedSuffix;
            std::string attachKey = key;
            session << "ATTACH DATABASE ? AS encrypted KEY ?", use(attachName), use(attachKey), now;
            session << "SELECT sqlcipher_export('encrypted');", now;
            session << "DETACH DATABASE encrypted;", now;
            exported = true;
        } catch (const Poco::Exception& e) {
            initLog(Level::Error, std::string("DbManager::encryptDb: Exception while encrypting db: ") + e.what() + ": "
                                  + e.message());
        }
        // Closed before the copy replaces the file.
        session.close();
    }

    bool moved = false;
    // The plain file's connections are all closed, so its log has been copied back and whatever
    // is left beside it belongs to the plain file: replayed into the encrypted copy it would
    // corrupt it.
    if (exported && !removeCompanions())
        exported = false;
    if (exported) {
        try {
            Poco::File(encPath).renameTo(filePath());
            moved = true;
        } catch (const Poco::Exception& e) {
            initLog(Level::Error, std::string("DbManager::encryptDb: Exception while moving encrypted db: ") + e.what());
        }
    }
    if (!moved) {
        // A partial copy is of no use; the plain file stays as it was.
        try {
            Poco::File partial(encPath);
            if (partial.exists())
                partial.remove();
        } catch (const Poco::Exception&) {
        }
    }
    return moved;
}

} // namespace Korvel::Shared
