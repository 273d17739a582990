/*
 * Keeps the attachment rows of KrAttach and reads, writes and copies the attachment files on disk.
 * The public row methods take mMutex, open a session and hand it to Impl methods, which neither
 * lock nor open one. The mutex is not recursive, so code that already holds it must call the Impl
 * forms. A Poco exception caught around a statement becomes a log line and an empty or false
 * result, which a caller can't tell from "not found". The file methods take no lock and choose
 * between encrypted and plain storage by hasCryptoKey().
 */
#include "messaging/db/DbManager.h"

#include "common/CryptoUtils.h"
#include "common/FilePaths.h"
#include "messaging/api/Utils/MessagingUtils.h"
#include "messaging/db/DbLog.h"
#include "messaging/db/DbRows.h"
#include "messaging/db/DbStatements.h"
#include "messaging/db/DbSupport.h"

#include <Poco/Exception.h>
#include <Poco/File.h>
#include <filesystem>
#include <set>

using namespace Poco::Data::Keywords;
using Korvel::Shared::CryptoUtils;
using Korvel::Shared::joinPath;

namespace KorvelMessaging::Db {

// The caller picks the key column by passing two statements that must filter on the same one:
// Sql::A6 with Sql::A10 for an attachment id, Sql::A7 with Sql::A12 for a download URL. It runs on
// the caller's session and so joins an open transaction, as in deleteMailAttachImpl. An empty key
// gives an empty list without a query.
std::vector<Data::KrAttach> DbManager::getAttachByIdImpl(Session& session, const char* existsStatement,
                                                         const char* selectStatement, const std::string& key)
{
    DbLog::debugLazy([&] { return "DbManager::getAttachByIdImpl: id = " + MessagingUtils::UrlForLog(key); });
    std::vector<Data::KrAttach> list;
    if (key.empty() || !existsAttachImpl(session, existsStatement, key))
        return list;
    try {
        session << selectStatement, useRef(key), into(list), now;
    } catch (const Poco::Exception& e) {
        DbLog::error("DbManager::getAttachByIdImpl: Exception caught: " + e.displayText());
        // Rows read before the exception are dropped, so the caller gets the complete list or none
        // of it.
        list.clear();
    }
    DbLog::debugLazy([&] { return "DbManager::getAttachByIdImpl: size = " + std::to_string(list.size()); });
    return list;
}

bool DbManager::existsAttachImpl(Session& session, const char* existsStatement, const std::string& key)
{
    return DbSupport::existsRow(session, "existsAttachImpl", existsStatement, key);
}

// Lets exceptions through, unlike getAllAttachImpl. resetDb relies on that: if the rows can't be
// read, it stops before it deletes them and loses the names of their files.
std::vector<Data::KrAttach> DbManager::readAllAttachImpl(Session& session)
{
    std::vector<Data::KrAttach> list;
    session << Sql::A11, into(list), now;
    return list;
}

std::vector<Data::KrAttach> DbManager::getAllAttachImpl(Session& session)
{
    DbLog::debug("DbManager::getAllAttachImpl:");
    try {
        return readAllAttachImpl(session);
    } catch (const Poco::Exception& e) {
        DbLog::error("DbManager::getAllAttach: Exception caught: " + e.displayText());
        return {};
    }
}

// The default record stands for no row, a failed read and also more than one row, so test the
// result before using it.
Data::KrAttach DbManager::getAttachById(const std::string& aid)
{
    std::lock_guard<std::mutex> lock(mMutex);
    Session session = getDbSession();
    const auto list = getAttachByIdImpl(session, Sql::A6, Sql::A10, aid);
    return list.size() == 1 ? list.front() : Data::KrAttach();
}

// Several rows may share a URL, and then this gives the default record, the same as for an unknown
// URL.
Data::KrAttach DbManager::getAttachByDownloadUrl(const std::string& downloadUrl)
{
    std::lock_guard<std::mutex> lock(mMutex);
    Session session = getDbSession();
    const auto list = getAttachByIdImpl(session, Sql::A7, Sql::A12, downloadUrl);
    return list.size() == 1 ? list.front() : Data::KrAttach();
}

// The uid is looked up as decimal text, 42 as "42". Uid 0 becomes "0", which is not an empty key
// and is therefore queried like other values.
std::vector<Data::KrAttach> DbManager::getAttachByUid(uint32_t uid)
{
    std::lock_guard<std::mutex> lock(mMutex);
    Session session = getDbSession();
    return getAttachByIdImpl(session, Sql::A9, Sql::A14, std::to_string(uid));
}

// Compares the comma-separated Attachments of the mails with the ids present in KrAttach, in
// memory. A mail with Uid "17" and Attachments "a1,a2", when KrAttach has a1 but not a2, gives one
// entry: 17, its Mid and "a2". An id that two mails list is reported once for each of them.
std::vector<DbManager::MissingAttachRow> DbManager::getAttachIdsWithoutRow()
{
    std::lock_guard<std::mutex> lock(mMutex);
    Session session = getDbSession();
    std::vector<std::string> uids, mids, lists, aids;
    try {
        // coalesce turns NULL into '', so one comparison leaves out both NULL and empty values.
        session << "SELECT Uid, Mid, Attachments FROM KrMail WHERE coalesce(Attachments, '') <> '' "
                   "AND coalesce(Uid, '') <> ''",
            into(uids), into(mids), into(lists), now;
        session << "SELECT Aid FROM KrAttach WHERE coalesce(Aid, '') <> ''", into(aids), now;
    } catch (const Poco::Exception& e) {
        DbLog::error("DbManager::getAttachIdsWithoutRow: Exception caught: " + e.displayText());
        return {};
    }
    // Built once as a set, so that looking up an id below does not scan the whole list of
    // attachments.
    const std::set<std::string> known(aids.begin(), aids.end());
    std::vector<MissingAttachRow> missing;
    // The three vectors are columns of one result: index i is the same mail in each.
    for (size_t i = 0; i < uids.size() && i < mids.size() && i < lists.size(); ++i) {
        const std::string& text = uids[i];
        // std::stoull throws on text without digits and reads "12x" as 12, and the try block above
        // does not cover it. Digits only, at most ten of them, rules out both and can't overflow
        // 64 bits.
        if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const unsigned long long uid = std::stoull(text);
        // Ten digits can still be too large for uint32_t: "4294967296" passes the length check and
        // is dropped here, where the cast below would make it 0.
        if (uid == 0 || uid > 0xFFFFFFFFull)
            continue;
        size_t start = 0;
        // For "a,b" the pieces start at 0 and 2, then start becomes 4, past the size of 3, and the
        // loop ends. With "<=" a trailing comma gives one more, empty piece, which is skipped. A
        // start beyond the size must not reach substr, which would throw.
        while (start <= lists[i].size()) {
            const size_t comma = std::min(lists[i].find(',', start), lists[i].size());
            const std::string aid = lists[i].substr(start, comma - start);
            if (!aid.empty() && !known.count(aid))
                missing.push_back({static_cast<uint32_t>(uid), mids[i], aid});
            start = comma + 1;
        }
    }
    return missing;
}

// An empty Filename marks a row as not fetched yet. Uids pass the same checks as in
// getAttachIdsWithoutRow: 1 to 4294967295, with malformed text skipped instead of failing the
// whole list.
std::vector<uint32_t> DbManager::getUidsOfUnfetchedAttach()
{
    std::lock_guard<std::mutex> lock(mMutex);
    Session session = getDbSession();
    std::vector<std::string> texts;
    try {
        session << "SELECT DISTINCT Uid FROM KrAttach WHERE coalesce(Filename, '') = '' AND coalesce(Uid, '') <> ''",
            into(texts), now;
    } catch (const Poco::Exception& e) {
        DbLog::error("DbManager::getUidsOfUnfetchedAttach: Exception caught: " + e.displayText());
        return {};
    }
    std::vector<uint32_t> uids;
    for (const std::string& text : texts)
        if (!text.empty() && text.size() <= 10 && text.find_first_not_of("0123456789") == std::string::npos) {
            const unsigned long long uid = std::stoull(text);
            if (uid > 0 && uid <= 0xFFFFFFFFull)
                uids.push_back(static_cast<uint32_t>(uid));
        }
    return uids;
}

// The refusal is checked row by row, by Aid. A URL shared by a refused row and one not refused is
// therefore still listed, and DISTINCT lists it once.
std::vector<std::string> DbManager::getDownloadUrlsOfUnfetchedAttach()
{
    std::lock_guard<std::mutex> lock(mMutex);
    Session session = getDbSession();
    std::vector<std::string> urls;
    try {
        // A cloud-store row names its file from the start; the download gives it its directory.
        // A download the server refused for good is not asked for again.
        session << "SELECT DISTINCT DownloadUrl FROM KrAttach WHERE coalesce(Path, '') = '' "
                   "AND coalesce(DownloadUrl, '') <> '' "
                   "AND NOT EXISTS (SELECT 1 FROM KrAttachRefused WHERE KrAttachRefused.Aid = KrAttach.Aid)",
            into(urls), now;
    } catch (const Poco::Exception& e) {
        DbLog::error("DbManager::getDownloadUrlsOfUnfetchedAttach: Exception caught: " + e.displayText());
        return {};
    }
    return urls;
}

// True means that the statement ran without an exception; how many rows it touched is not checked.
bool DbManager::setAttachDownloadRefused(const std::string& downloadUrl, const std::string& refusal)
{
    std::lock_guard<std::mutex> lock(mMutex);
    Session session = getDbSession();
    try {
        // use() refers to a variable instead of copying it and wants it non-const, hence local
        // copies that live until the statement has run. They are bound by position, the refusal
        // before the URL.
        std::string url = downloadUrl, text = refusal;
        session << Sql::A31, use(text), use(url), now;
        return true;
    } catch (const Poco::Exception& e) {
        DbLog::error("DbManager::setAttachDownloadRefused: Exception caught: " + e.displayText());
        return false;
    }
}

// Asks by attachment id, while setAttachDownloadRefused is given the URL. An empty string means no
// refusal on record or a failed read.
std::string DbManager::getAttachDownloadRefusal(const std::string& aid)
{
    std::lock_guard<std::mutex> lock(mMutex);
    Session session = getDbSession();
    std::vector<std::string> refusals;
    try {
        std::string key = aid;
        session << Sql::A32, use(key), into(refusals), now;
    } catch (const Poco::Exception& e) {
        DbLog::error("DbManager::getAttachDownloadRefusal: Exception caught: " + e.displayText());
    }
    return refusals.empty() ? std::string() : refusals.front();
}

// Inserts when no row has the id, otherwise updates the row found. attach is taken by value
// because the update branch overwrites two of its fields before binding, and the changed copy is
// what the result carries back.
MailUpdateResult DbManager::addUpdateAttach(Data::KrAttach attach)
{
    MailUpdateResult result;
    std::lock_guard<std::mutex> lock(mMutex);
    Session session = getDbSession();
    const auto existing = getAttachByIdImpl(session, Sql::A6, Sql::A10, attach.getId());
    try {
        if (existing.empty()) {
            Poco::Data::Statement insert(session);
            insert << Sql::A2;
            Rows::bindAttach(insert, attach);
            insert.execute();
            // The row is stored at this point whether valid or not. Validity decides just whether
            // the result reports it, so an empty result does not prove that nothing was written.
            if (attach.isValid(true)) {
                result.attachments.push_back(attach);
                result.attachAdded = true;
            }
        } else {
            DbLog::debug("DbManager::addUpdateAttach: exists");
            const Data::KrAttach& row = existing.front();
            // The stored id and message id win over the ones passed in: an update can't move an
            // attachment to another message.
            attach.setId(row.getId());
            attach.setMessageId(row.getMessageId());
            Poco::Data::Statement update(session);
            update << Sql::A3;
            Rows::bindAttach(update, attach);
            // Parameters are positional, so the key has to follow the columns that bindAttach
            // added. bind() copies its value, so this works for a temporary too.
            update, bind(row.getId());
            update.execute();
            if (attach.isValid(false)) {
                result.attachments.push_back(attach);
                result.attachUpdated = true;
            }
        }
    } catch (const Poco::Exception& e) {
        DbLog::error("DbManager::addUpdateAttach: Exception caught: " + e.displayText());
    }
    return result;
}

// Sets the uid on the attachment of a message, and does so just when exactly one row has that
// message id. A message with two attachment rows is left unchanged and gives false.
bool DbManager::updateAttach(const std::string& messageId, uint32_t uid)
{
    std::lock_guard<std::mutex> lock(mMutex);
    DbLog::debugLazy([&] { return "DbManager::updateAttach: [" + messageId + "] uid = " + std::to_string(uid); });
    Session session = getDbSession();
    bool updated = false;
    const auto rows = getAttachByIdImpl(session, Sql::A8, Sql::A13, messageId);
    if (rows.size() == 1) {
        try {
            std::string uidText = std::to_string(uid);
            session << Sql::A4, use(uidText), useRef(messageId), now;
            updated = true;
        } catch (const Poco::Exception& e) {
            DbLog::error("DbManager::updateAttach: Exception caught: " + e.displayText());
        }
    }
    DbLog::debugLazy([&] { return std::string("DbManager::updateAttach: updated = ") + DbLog::flag(updated); });
    return updated;
}

// Without a key the file is plain: it is created owner-only before any byte is written.
bool DbManager::writeAttachFile(const std::vector<uint8_t>& content, const std::string& directory,
                                const std::string& fileName)
{
    // Without a directory a file would land in "/" or the working directory.
    if (directory.empty()) {
        DbLog::error("DbManager::writeAttachFile: Attachment Directory Not Set");
        return false;
    }
    // With a key the method ends here, so the plain path below is not touched and no clear copy is
    // written first.
    if (hasCryptoKey())
        return CryptoUtils::EncryptContentToFile(std::string(content.begin(), content.end()), directory, fileName,
                                                 mCryptoKey);
    const std::string path = joinPath(directory, fileName);
    if (!Korvel::Shared::restrictToOwner(path, true))
        DbLog::warn("DbManager::writeAttachFile: cannot make the attachment owner-only: " + path);
    return MessagingUtils::StoreAttachmentContent(content, directory, fileName);
}

// Takes the directory and name that writeAttachFile was given. The branch depends on
// hasCryptoKey() and not on what lies on disk, so a file has to be read under the same key state
// it was written in. An unset directory gives an empty vector, just like an empty file.
std::vector<uint8_t> DbManager::readAttachFile(const std::string& directory, const std::string& fileName)
{
    if (directory.empty()) {
        DbLog::error("DbManager::readAttachFile: Attachment Directory Not Set");
        return {};
    }
    if (hasCryptoKey()) {
        const std::vector<unsigned char> plain = CryptoUtils::DecryptFile(directory, fileName, mCryptoKey);
        return std::vector<uint8_t>(plain.begin(), plain.end());
    }
    return MessagingUtils::ReadFileContent(directory, fileName);
}

// With a key the source is encrypted into the destination, without one it is copied as it is. A
// missing source gives false in the plain branch, while an exception from the copy itself is
// passed on after the cleanup.
bool DbManager::copyAttachFile(const std::string& sourceDirectory, const std::string& sourceFileName,
                               const std::string& destinationDirectory, const std::string& destinationFileName)
{
    if (destinationDirectory.empty()) {
        DbLog::error("DbManager::copyAttachFile: Attachment Directory Not Set");
        return false;
    }
    if (hasCryptoKey())
        return CryptoUtils::EncryptFileSave(sourceDirectory, sourceFileName, mCryptoKey, destinationDirectory,
                                            destinationFileName);
    // Checked before the target is created, so a missing source leaves no empty file behind.
    if (!Poco::File(joinPath(sourceDirectory, sourceFileName)).exists())
        return false;
    // The copy takes the mode of an existing target: make it owner-only first, and again after in
    // case the copy replaced the file.
    const std::string target = joinPath(destinationDirectory, destinationFileName);
    if (!Korvel::Shared::restrictToOwner(target, true))
        DbLog::warn("DbManager::copyAttachFile: cannot make the attachment owner-only: " + target);
    bool copied = false;
    try {
        copied = MessagingUtils::CopyFileToDirectory(sourceDirectory, sourceFileName, destinationDirectory,
                                                     destinationFileName);
    } catch (...) {
        // The target made owner-only above stays empty: a failed copy leaves no file behind.
        std::error_code ignored;
        // The error_code form of remove does not throw on a filesystem error, so the caller sees
        // the exception of the copy and not one from the cleanup.
        std::filesystem::remove(target, ignored);
        throw;
    }
    // The copy can also fail by returning false, which does not pass through the catch block and
    // needs the same cleanup.
    if (!copied) {
        std::error_code ignored;
        std::filesystem::remove(target, ignored);
        return false;
    }
    if (!Korvel::Shared::restrictToOwner(target, false))
        DbLog::warn("DbManager::copyAttachFile: cannot make the attachment owner-only: " + target);
    return copied;
}

} // namespace KorvelMessaging::Db
