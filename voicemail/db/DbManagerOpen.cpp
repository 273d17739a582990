// Opening the voicemail store (encryption check, conversion, tables, default rows, attachment
// clean-up) and emptying it.
#include "voicemail/db/DbManager.h"

#include "voicemail/api/CryptoUtils.h"
#include "common/AttachmentFiles.h"
#include "common/FilePaths.h"
#include "common/StoreFile.h"
#include "voicemail/api/VisualVoicemailUtils.h"
#include "voicemail/db/DbStatements.h"
#include "voicemail/db/DbSupport.h"

#include <Poco/Exception.h>
#include <Poco/File.h>

#include <ctime>
#include <filesystem>
#include <regex>
#include <set>

using namespace Poco::Data::Keywords;
using KorvelVisualVoicemail::Utils::CryptoUtils;
using Korvel::Shared::joinPath;
namespace AttachmentFiles = Korvel::Shared::AttachmentFiles;
using KorvelVisualVoicemail::Data::KrAttachmentInternal;
using KorvelVisualVoicemail::Data::KrGreetingInternal;
using KorvelVisualVoicemail::Db::DbSupport::flag;
using KorvelVisualVoicemail::Db::DbSupport::initLog;
using KorvelVisualVoicemail::Db::DbSupport::rollbackQuietly;
using Level = KorvelVisualVoicemail::Enums::LogLevel;

namespace KorvelVisualVoicemail::Db {

namespace {

// Runs one table statement of init; a failure is logged and init goes on.
template <typename Body>
void initStep(const char* table, Body body)
{
    // Only Poco exceptions are caught; others leave init. When a body holds several statements,
    // those after the failing one are skipped.
    try {
        body();
    } catch (const Poco::Exception& e) {
        initLog(Level::Error,
                std::string("DbManager::init: Exception caught initializing ") + table + " table: " + e.displayText());
    }
}

} // namespace

// Converts between two enums by number, and init casts the result back for isStoreUsable. Both
// enums must keep the same values for the same states.
Enums::DbEncryptionState DbManager::verifyEncryptDb(const std::string& cryptoKey)
{
    return static_cast<Enums::DbEncryptionState>(storeFile().verifyEncryptDb(cryptoKey));
}

// Opens the store at the given directory and may be called again to reopen. It returns false when
// the encryption state makes the store unusable. Some failures leave it as exceptions, such as
// something other than a file at the store's path or a failed count of the phone-number greetings.
bool DbManager::init(const std::string& dbDirectory, Enums::ClientType clientType,
                     Enums::EnvironmentType environmentType, const std::string& cryptoKey)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    mDbDirectory = dbDirectory;
    mClientType = clientType;
    mEnvironmentType = environmentType;
    mCryptoKey = cryptoKey;
    // Passwords held in memory belong to the store that was open before, so they do not carry over
    // to the new one.
    mImapPasswordInMemory.clear();
    mSmtpPasswordInMemory.clear();
    // A pool from an earlier init is closed before the path and key it was opened with are
    // replaced by those of the new store.
    if (mPool)
        mPool->shutdown();
    // Something else in the store's place can never be opened: said at once, not after the data
    // layer's retries.
    {
        Poco::File storePath(getDbPath());
        // A path where nothing exists yet is fine: that is the first start.
        if (storePath.exists() && !storePath.isFile())
            throw Poco::FileException("the voicemail store is not a file", getDbPath());
    }
    initPool(cryptoKey);

    mDbEncryptionState = verifyEncryptDb(cryptoKey);
    const std::string stateText =
        "DbManager::init: dbEncryptionState = " + VisualVoicemailUtils::DbEncryptionStateToString(mDbEncryptionState);
    // Leaves before permissions, tables or attachments are touched, so a store that cannot be used
    // with this key is not altered by the steps below.
    if (!Korvel::Shared::isStoreUsable(static_cast<Korvel::Shared::StoreEncryptionState>(mDbEncryptionState))) {
        initLog(Level::Error, stateText);
        return false;
    }
    initLog(Level::Info, stateText);
    storeFile().restrictToOwner();

    Poco::Data::Session session = getDbSession();
    initLog(Level::Debug, std::string("DbManager::init: db session: connected = ") + flag(session.isConnected()));
    createTablesImpl(session);
    // Has to come after the tables exist and before the unique indexes: a unique index cannot be
    // created while two rows share a uid, and initStep would only log that, leaving the table
    // without the index.
    mergeCopiesImpl(session);
    initStep("KrVoicemail", [&] { session << Sql::CreateVoicemailUniqueUidIndex, now; });
    initStep("KrGreeting", [&] { session << Sql::CreateGreetingUniqueUidIndex, now; });
    initStep("KrAttachment", [&] { session << Sql::CreateAttachmentUniqueUidIndex, now; });

    // Read after the merge, so attachment rows dropped there are neither converted nor cleaned up
    // again.
    const std::vector<KrAttachmentInternal> attachments = getAllAttachmentsImpl(&session);
    // At every start: with a key, what is still plain is converted (the store was just encrypted,
    // or an earlier conversion was interrupted or failed); without one, the files are owner-only.
    for (const KrAttachmentInternal& attachment : attachments) {
        if (attachment.getFilename().empty())
            continue;
        if (hasCryptoKey())
            AttachmentFiles::encryptPlainFile("attachment", attachment.getPath(), attachment.getFilename(), mCryptoKey);
        else
            AttachmentFiles::restrictPlainFile(attachment.getPath(), attachment.getFilename());
    }
    // Follows the conversion because, with a key, the clean-up deletes the encrypted file; a
    // partial attachment that was still plain has been converted by now.
    cleanupPartialAttachmentsImpl(session, attachments);
    return true;
}

// Creates what is missing and adds the default rows; on later starts the counts keep it from
// adding them twice. Each table comes before its indexes and before the rows that go into it.
void DbManager::createTablesImpl(Poco::Data::Session& session)
{
    initStep("StatusConfig", [&] {
        session << Sql::CreateStatusConfig, now;
        // The default row goes in only while the table is empty, so settings stored earlier
        // survive a restart.
        int count = 0;
        session << Sql::CountStatusConfig, into(count), now;
        if (count == 0)
            insertDefaultStatusConfigImpl(session);
    });
    initStep("KrVoicemail", [&] { session << Sql::CreateKrVoicemail, now; });
    initStep("KrGreeting", [&] { session << Sql::CreateKrGreeting, now; });

    // Exactly one phone-number greeting: the default, active from the first start on. A failure of
    // this count is not caught here: init cannot go on without knowing.
    int phoneNumberGreetings = 0;
    session << Sql::CountGreetingsByType, bind(static_cast<int>(Enums::GreetingType::PhoneNumber)),
        into(phoneNumberGreetings), now;
    if (phoneNumberGreetings == 0) {
        // Taken once, so the generated id, the initial time and the update time all rest on the
        // same second.
        const std::uint64_t nowSecs = static_cast<std::uint64_t>(std::time(nullptr));
        KrGreetingInternal greeting(VisualVoicemailUtils::GenerateGreetingId(nowSecs));
        greeting.setActiveFlag(true);
        greeting.setInitialTimeSecs(nowSecs);
        greeting.setUpdateTimeSecs(nowSecs);
        greeting.setType(Enums::GreetingType::PhoneNumber);
        // The bool selects the full add, so a greeting of another type that is active is switched
        // off. With false no greeting is replaced and no attachment is looked up, which matters
        // because KrAttachment is created only below.
        addVoicemailGreetingImpl(greeting, false);
    }
    initStep("KrAttachment", [&] { session << Sql::CreateKrAttachment, now; });
    initStep("MailboxState", [&] { session << Sql::CreateMailboxState, now; });
    initStep("KrVoicemail", [&] {
        session << Sql::CreateVoicemailUidIndex, now;
        session << Sql::CreateVoicemailOriginalUidIndex, now;
    });
    initStep("KrAttachment", [&] { session << Sql::CreateAttachmentUidIndex, now; });
}

// Earlier builds could store one server message several times. Of the records of one uid the one
// whose audio is stored stays (else the first stored), seen or active when any copy was; the
// others go with their attachment rows. Of several attachment rows of one uid and kind, the one a
// record names stays (else the first stored). All in one transaction; the files go after the commit,
// so a process ended in between leaves only files that no row names.
void DbManager::mergeCopiesImpl(Poco::Data::Session& session)
{
    std::vector<std::pair<std::string, std::string>> files;
    // Log lines are held back until the commit, so a merge that is rolled back is not reported as
    // done.
    std::vector<std::string> merged;
    const auto logMerged = [&](const std::string& table, const std::string& uid, std::size_t removed) {
        merged.push_back("DbManager::init: duplicates merged, table = " + table + ", uid = " + uid +
                         ", removed = " + std::to_string(removed));
    };
    const auto dropAttachment = [&](const std::string& attachmentId) {
        // Path and name must be read before the delete, as the row is the only place that links
        // the attachment id to its file. An id without a row adds no file.
        std::vector<std::string> paths;
        std::vector<std::string> names;
        session << Sql::SelectAttachmentFileById, bind(attachmentId), into(paths), into(names), now;
        for (std::size_t i = 0; i < paths.size(); ++i)
            files.emplace_back(paths[i], names[i]);
        session << Sql::DeleteAttachment, bind(attachmentId), now;
    };
    // wanted: the flag value that any copy hands on to the kept record (seen: UnseenFlag 0; active: 1).
    const auto mergeRecords = [&](const std::string& table, const char* select, const char* deleteSql,
                                  const char* markSql, int wanted) {
        std::vector<Poco::Int64> rowids;
        std::vector<std::string> uids;
        std::vector<int> flags;
        std::vector<std::string> attachmentIds;
        std::vector<int> complete;
        session << select, into(rowids), into(uids), into(flags), into(attachmentIds), into(complete), now;
        // With uids 7, 7, 7, 9, 9 the first round covers 0 to 2 and the second 3 to 4. The run
        // holds at least its own first row, so end moves on each time and the loop finishes.
        for (std::size_t first = 0; first < rowids.size();) {
            std::size_t end = first;
            while (end < rowids.size() && uids[end] == uids[first])
                ++end;
            // The first copy whose complete value is not 0 is kept: values 0, 1, 1 keep the
            // second. If all are 0, the first of the run stays.
            std::size_t kept = first;
            for (std::size_t k = first; k < end; ++k)
                if (complete[k] != 0) {
                    kept = k;
                    break;
                }
            // Example for voicemails, where wanted is 0: with flags 1, 0, 1 and the first record
            // kept, the second was seen, so the first is marked seen before the others are
            // deleted.
            bool handOn = false;
            for (std::size_t k = first; k < end; ++k)
                handOn = handOn || flags[k] == wanted;
            if (handOn && flags[kept] != wanted)
                session << markSql, bind(rowids[kept]), now;
            for (std::size_t k = first; k < end; ++k) {
                if (k == kept)
                    continue;
                session << deleteSql, bind(rowids[k]), now;
                // Copies may name the same attachment as the kept record; that one must stay, or
                // the kept record would lose its audio.
                if (!attachmentIds[k].empty() && attachmentIds[k] != attachmentIds[kept])
                    dropAttachment(attachmentIds[k]);
            }
            logMerged(table, uids[first], end - first - 1);
            first = end;
        }
    };
    try {
        session.begin();
        mergeRecords("KrVoicemail", Sql::SelectVoicemailCopies, Sql::DeleteVoicemailByRowid,
                     Sql::MarkVoicemailSeenByRowid, 0);
        mergeRecords("KrGreeting", Sql::SelectGreetingCopies, Sql::DeleteGreetingByRowid,
                     Sql::MarkGreetingActiveByRowid, 1);
        // The attachment pass comes after the record pass, so records deleted above no longer
        // count as naming an attachment.
        std::vector<Poco::Int64> rowids;
        std::vector<std::string> keys;
        std::vector<std::string> ids;
        std::vector<std::string> paths;
        std::vector<std::string> names;
        std::vector<int> named;
        session << Sql::SelectAttachmentCopies, into(rowids), into(keys), into(ids), into(paths), into(names),
            into(named), now;
        for (std::size_t first = 0; first < rowids.size();) {
            std::size_t end = first;
            while (end < rowids.size() && keys[end] == keys[first])
                ++end;
            // The same choice as for the records, with being named by a record as the criterion
            // instead of completeness.
            std::size_t kept = first;
            for (std::size_t k = first; k < end; ++k)
                if (named[k] != 0) {
                    kept = k;
                    break;
                }
            for (std::size_t k = first; k < end; ++k) {
                if (k == kept)
                    continue;
                session << Sql::DeleteAttachmentByRowid, bind(rowids[k]), now;
                files.emplace_back(paths[k], names[k]);
            }
            // The key starts with the uid and a colon, and only the part before the colon is
            // logged: a key "42:x" gives "42".
            logMerged("KrAttachment", keys[first].substr(0, keys[first].find(':')), end - first - 1);
            first = end;
        }
        session.commit();
    } catch (const Poco::Exception& e) {
        // After a rollback the rows are all still there, so returning here also keeps the
        // collected files from being deleted. Init then goes on with the copies in place.
        rollbackQuietly(session);
        initLog(Level::Error, "DbManager::init: Exception caught merging duplicates: " + e.displayText());
        return;
    }
    for (const std::string& line : merged)
        initLog(Level::Info, line);
    for (const auto& [path, name] : files) {
        if (path.empty() || name.empty())
            continue;
        try {
            // Two rows can name the same file, so a dropped row does not prove that its file is
            // unused. The count runs after the commit and sees only the rows that stayed.
            int naming = 0;
            session << Sql::CountAttachmentsNamingFile, bind(path), bind(name), into(naming), now;
            if (naming != 0)
                continue; // the kept row's file
        } catch (const Poco::Exception& e) {
            initLog(Level::Error, "DbManager::init: Exception caught merging duplicates: " + e.displayText());
            // If the count fails, it is unknown whether the file is still needed, so it is kept.
            continue;
        }
        const bool deleted = VisualVoicemailUtils::DeleteFile(path, name);
        initLog(Level::Info, "DbManager::init: duplicate's attachment file deleted = " + std::string(flag(deleted)) +
                                 ", filename = " + name);
    }
}

namespace {

// Whether name has the form of an attachment file of this library: an attachment id
// ("VA_<seconds>_<15 letters or digits>"), the suffix of its content type ("_Audio.<subtype>" or
// "_Data.data") and, with a key, ".enc". The id is handed back.
bool attachmentFileName(const std::string& name, bool encrypted, std::string& id)
{
    // Static, so the expression is built once and not for each file in the directory. The first
    // group is the attachment id, the second the suffix.
    static const std::regex form(R"(^(VA_[0-9]{1,20}_[A-Za-z0-9]{15})(_Audio\.[a-z0-9.+-]{1,64}|_Data\.data)$)");
    const std::string enc = CryptoUtils::GetEncryptedFileExtension();
    std::string plain = name;
    if (encrypted) {
        // With a key, only names that end in the extension go on, so plain files are left alone.
        // The size check also turns away a name that is nothing but the extension. Example:
        // "VA_1000_abcDEF123456789_Audio.amr.enc" is cut to end in ".amr" and gives the id
        // "VA_1000_abcDEF123456789".
        if (plain.size() <= enc.size() || plain.compare(plain.size() - enc.size(), enc.size(), enc) != 0)
            return false;
        plain.resize(plain.size() - enc.size());
    }
    std::smatch match;
    // The longest name the form can match has 3 + 20 + 1 + 15 + 7 + 64 = 110 characters, so the
    // limit rejects nothing valid; it keeps very long names away from the regex matcher.
    if (plain.size() > 200 || !std::regex_match(plain, match, form))
        return false;
    id = match[1].str();
    return true;
}

} // namespace

// Cleans in both directions: first the rows of unfinished attachments with their files, then files
// in the directory that no row stands for. Without a directory, or before init has made a pool, it
// does nothing.
void DbManager::removeOrphanAttachments(const std::string& attachmentDirectory)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    if (attachmentDirectory.empty() || !mPool)
        return;
    Poco::Data::Session session = getDbSession();
    std::set<std::string> held;
    try {
        std::vector<std::string> ids;
        std::vector<std::string> paths;
        std::vector<std::string> names;
        session << Sql::SelectUnnamedEmptyAttachments, into(ids), into(paths), into(names), now;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            session << Sql::DeleteAttachment, bind(ids[i]), now;
            initLog(Level::Info, "DbManager::removeOrphanAttachments: unfinished attachment removed, id = " + ids[i]);
            if (!paths[i].empty() && !names[i].empty() && VisualVoicemailUtils::DeleteFile(paths[i], names[i]))
                initLog(Level::Info, "DbManager::removeOrphanAttachments: its file removed, filename = " + names[i]);
        }
        std::vector<std::string> all;
        // Read after the deletions above, so a file whose row has just gone but which could not be
        // deleted gets a second chance in the scan below.
        session << Sql::SelectAttachmentIds, into(all), now;
        held.insert(all.begin(), all.end());
    } catch (const Poco::Exception& e) {
        initLog(Level::Error, "DbManager::removeOrphanAttachments: Exception caught: " + e.displayText());
        // The scan must not run with an incomplete set of ids, or it would delete files whose rows
        // still exist.
        return;
    }
    std::error_code error;
    // With the error code, a directory that is missing or cannot be read ends the clean-up quietly
    // instead of throwing. Subdirectories are not entered.
    std::filesystem::directory_iterator entries(attachmentDirectory, error);
    if (error)
        return;
    for (const auto& entry : entries) {
        std::error_code kind;
        if (!entry.is_regular_file(kind) || kind)
            continue;
        const std::string name = entry.path().filename().string();
        std::string id;
        // A file goes only if its name has the full form and its id has no row. Other files in the
        // directory stay, and the match is by id, so a held id protects its file whatever the
        // suffix.
        if (!attachmentFileName(name, hasCryptoKey(), id) || held.count(id) != 0)
            continue;
        std::error_code removed;
        // Remove reports a failure through its result and the error code, so one file that cannot
        // be deleted does not stop the rest.
        if (std::filesystem::remove(entry.path(), removed))
            initLog(Level::Info, "DbManager::removeOrphanAttachments: file without an attachment row removed, "
                                 "filename = " + name);
    }
}

// Attachment rows never tied to a server message (uid 0, for example a greeting upload that did
// not finish) go at every start, with their file.
void DbManager::cleanupPartialAttachmentsImpl(Poco::Data::Session& session,
                                              const std::vector<KrAttachmentInternal>& attachments)
{
    for (const KrAttachmentInternal& attachment : attachments) {
        // Uid 0 marks an attachment that has no server message yet; one with a uid is left alone.
        if (!attachment.hasId() || attachment.getUid() != 0)
            continue;
        initLog(Level::Info, "DbManager::init: cleanup partial attachment = " + attachment.toString());
        const bool deleted = deleteAttachmentImpl(attachment.getId(), &session);
        initLog(Level::Info, std::string("DbManager::init: attachment deleted = ") + flag(deleted));
        if (attachment.getPath().empty() || attachment.getFilename().empty())
            continue;
        // Deletes the ".enc" twin with a key, the plain file without.
        const bool fileDeleted = VisualVoicemailUtils::DeleteFile(attachment.getPath(), attachment.getFilename());
        initLog(Level::Info, std::string("DbManager::init: attachment file deleted = ") + flag(fileDeleted));
    }
}

// Where the file really lies on disk: with a key the encrypted extension is added, so "x.amr"
// becomes "x.amr.enc", while the row goes on holding the plain name.
std::string DbManager::storedAttachmentPath(const std::string& path, const std::string& filename) const
{
    return joinPath(path, filename) + (hasCryptoKey() ? CryptoUtils::GetEncryptedFileExtension() : "");
}

// Empties all tables in one transaction and puts back the default status row. The phone-number
// greeting is not put back here: createTablesImpl adds it at the next init, when its count is 0.
// Returns true only after the commit.
bool DbManager::clearDb(bool deleteAttachFiles)
{
    Log::debug(std::string("DbManager::clearDb: deleteAttachFiles = ") + flag(deleteAttachFiles));
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    bool ret = false;
    Poco::Data::Session session = getDbSession();
    const bool connected = session.isConnected();
    Log::debug(std::string("DbManager::clearDb: db session: connected = ") + flag(connected));
    if (connected) {
        std::vector<KrAttachmentInternal> attachments;
        // The paths exist only in the rows, so they are read before the rows are deleted.
        if (deleteAttachFiles)
            attachments = getAllAttachmentsImpl(&session);
        try {
            session.begin();
            session << Sql::DeleteAllAttachments, now;
            session << Sql::DeleteAllGreetings, now;
            session << Sql::DeleteAllVoicemails, now;
            session << Sql::DeleteAllStatusConfig, now;
            session << Sql::DeleteAllMailboxStates, now;
            // Part of the same transaction, so the status table is not left without its default
            // row if this insert fails; the deletes are rolled back with it.
            insertDefaultStatusConfigImpl(session);
            session.commit();
            ret = true;
        } catch (const Poco::Exception& e) {
            rollbackQuietly(session);
            Log::error("DbManager::clearDb: Exception caught: " + e.displayText());
        }
        // Files go only after a successful commit: after a rollback the rows are still there and
        // need them. The list is also empty when the caller did not ask for the files to go.
        if (ret && !attachments.empty())
            deleteAttachmentFiles(attachments);
    }
    Log::debug(std::string("DbManager::clearDb: ret = ") + flag(ret));
    return ret;
}

// The rows are gone already: a file that cannot be deleted is logged and the others still go.
void DbManager::deleteAttachmentFiles(const std::vector<KrAttachmentInternal>& attachments)
{
    for (const KrAttachmentInternal& attachment : attachments) {
        if (attachment.getFilename().empty())
            continue;
        const std::string path = storedAttachmentPath(attachment.getPath(), attachment.getFilename());
        try {
            Poco::File file(path);
            // A file that is already gone is no error, so nothing is logged for it.
            if (file.exists())
                file.remove();
        } catch (const Poco::Exception& e) {
            Log::error("DbManager::clearDb: Exception while deleting attachment file [" + path + "]: "
                       + e.displayText());
        }
    }
}

} // namespace KorvelVisualVoicemail::Db
