#pragma once

#include "messaging/api/Data/KrAttach.h"
#include "messaging/api/Data/KrConv.h"
#include "messaging/api/Data/KrMail.h"
#include "messaging/api/Enums.h"
#include "messaging/db/DbEncryptResult.h"
#include "messaging/db/DbSessionPool.h"
#include "messaging/db/MailUpdateResult.h"
#include "messaging/imap/ImapConfig.h"
#include "messaging/qro/QroConfig.h"

#include "common/StoreFile.h"

#include <Poco/Data/Session.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace KorvelMessaging::Db {

// The one owner of the message database "krm.db" (SQLCipher when a key is configured). Every
// public data operation holds the one mutex from its first statement to its result; operations
// named …Impl expect the caller to hold it.
class DbManager {
public:
    static DbManager* getInstance();
    static void deleteInstance();

    virtual ~DbManager();
    DbManager(const DbManager&) = delete;
    DbManager& operator=(const DbManager&) = delete;

    // Opens (creating, upgrading, encrypting as needed) the store in directory with key (empty:
    // no encryption). False when the file cannot be used with this key.
    bool init(const std::string& directory, const std::string& key);

    bool hasCryptoKey() const;
    // What the encryption check of the last init found.
    DbEncryptResult getDbEncryptResult() const;

    // Empties the store (account row back to its initial values); with deleteAttachFiles also
    // removes the files of the attachment rows.
    bool resetDb(bool deleteAttachFiles);
    // Forgets the cloud-store subscriber and storage choice; keeps MDN, login token, last event
    // time and the base URIs.
    bool resetDbAuth();

    Qro::QroConfig getQroConfig();
    bool updateQroConfigMdnLoginToken(const std::string& mdn, const std::string& loginToken);
    bool updateQroConfigStorage(const std::string& msgStorageType, int64_t msgStorageNimTimeMillis,
                                const std::string& msgStorageNimSyncBaseUri);
    bool updateQroConfigId(const std::string& msgStorageNimId, const std::string& msgStorageNimDeviceId,
                           const std::string& msgStorageNimDevicePassword,
                           int64_t msgStorageNimDevicePasswordExpiresTimeMillis);
    bool updateQroConfigConfig(const std::string& msgStorageNimApiBaseUri, const std::string& msgStorageNimMqttBaseUri,
                               int64_t msgStorageNimLastConfigTimeMillis);
    bool updateQroConfigEvent(int64_t msgStorageNimLastEventTimeMillis);
    Imap::ImapConfig getImapConfig();
    bool updateImapConfig(const Imap::ImapConfig& imapConfig);

    // --- conversations ---------------------------------------------------------------------------
    // Conversations updated within [startSecs, endSecs], by update time; limit > 0 caps the count.
    std::vector<Data::KrConv> getConv(uint64_t startSecs, uint64_t endSecs, bool ascending, int32_t limit);
    // Single-row lookups: a record that is not valid when no row (or more than one) matches.
    Data::KrConv getConvByCid(const std::string& cid);
    Data::KrConv getConvByGroupId(const std::string& groupId);
    Data::KrConv getConvByParticipants(const std::string& participants);
    // Read (unread false) or unread messages of the conversation.
    uint32_t getCountConv(const std::string& cid, bool unread);

    // --- messages ------------------------------------------------------------------------------
    // Lookups give a record with an empty MessageId when nothing is found.
    Data::KrMail getMailById(const std::string& messageId);
    Data::KrMail getMailByMid(const std::string& mid);
    bool existsMail(const std::string& messageId);
    std::vector<Data::KrMail> getMailForParticipants(const std::string& participants,
                                                     Enums::TimestampType timestampType, Enums::OrderByType order,
                                                     int32_t limit);
    std::vector<Data::KrMail> getMailForConv(const std::string& cid, Enums::TimestampType timestampType,
                                             Enums::OrderByType order, int32_t limit);
    std::vector<Data::KrMail> getMailForConvByTime(const std::string& cid, uint64_t startSecs, uint64_t endSecs,
                                                   Enums::TimestampType timestampType, Enums::OrderByType order,
                                                   int32_t limit);
    // Lowest and highest UID of the participants' messages; 0 and 0 without any. Takes the lock
    // itself: never call it while holding it.
    std::pair<uint32_t, uint32_t> getUidRange(const std::string& participants);
    int32_t getCountMail(bool unread);
    // The outgoing messages still in the sending state, oldest first (sends an earlier run left).
    std::vector<Data::KrMail> getMailInSendingState();
    // The push broker took the cloud-store message with this Message-ID (recorded, and asked).
    bool setMailPublished(const std::string& messageId);
    bool isMailPublished(const std::string& messageId);
    // Deletes the message named by exactly one of the three ids, keeps its conversation current and
    // deletes its attachment rows (the files stay for the caller).
    MailUpdateResult deleteMail(const std::string& messageId, const std::string& xMessageId, const std::string& mid);
    bool markMailDeletedByMid(const std::string& mid, bool deletePending);
    bool updateMail(const std::string& mid, const std::string& messageId);
    bool updateMail(const std::string& messageId, uint32_t uid, uint32_t primaryXmcr, uint32_t secondaryXmcr);
    bool updateMailMessageId(const std::string& currentMessageId, const std::string& newMessageId);
    // Adds the message, or applies an incoming copy of a stored one (states only move forward), and
    // keeps its conversation current.
    MailUpdateResult addUpdateMail(Data::KrMail mail, const std::string& groupId);
    // Reads the message with this MessageId, lets change edit a copy and applies the copy as
    // addUpdateMail does, all in one transaction under the lock, so that no other writer's change
    // of the row falls between the read and the write. change returns false to leave the row;
    // nothing is written (and no flag set) when there is no such message. change must not call
    // the store.
    MailUpdateResult mergeMail(const std::string& messageId, const std::function<bool(Data::KrMail&)>& change);

    // --- attachments ---------------------------------------------------------------------------
    MailUpdateResult addUpdateAttach(Data::KrAttach attach);
    Data::KrAttach getAttachById(const std::string& aid);
    Data::KrAttach getAttachByDownloadUrl(const std::string& downloadUrl);
    std::vector<Data::KrAttach> getAttachByUid(uint32_t uid);
    // The UIDs of messages whose attachments were announced but never downloaded (rows without a
    // file), so that a download cut short by the process's end is asked for again.
    std::vector<uint32_t> getUidsOfUnfetchedAttach();
    // The download URLs of the cloud-store attachments that have no file yet, each once, but for
    // the ones whose download was refused for good.
    std::vector<std::string> getDownloadUrlsOfUnfetchedAttach();
    // Records with the attachments of this URL that the server refused their download for good
    // (refusal: "404", "410" or "too large"); false when the store failed.
    bool setAttachDownloadRefused(const std::string& downloadUrl, const std::string& refusal);
    // The recorded refusal of this attachment's download; empty when there is none.
    std::string getAttachDownloadRefusal(const std::string& aid);
    // Attachments a message's list names but no attachment row holds (a run ended between storing
    // the message and its placeholder row): uid, the message's Mid and the attachment id of each.
    struct MissingAttachRow {
        uint32_t uid;
        std::string mid;
        std::string aid;
    };
    std::vector<MissingAttachRow> getAttachIdsWithoutRow();
    // Gives the message's only attachment row its IMAP UID.
    bool updateAttach(const std::string& messageId, uint32_t uid);

    // Attachment files, encrypted (name + ".enc") while the store holds a key, else plain and
    // readable by their owner only. No lock.
    bool writeAttachFile(const std::vector<uint8_t>& content, const std::string& directory,
                         const std::string& fileName);
    std::vector<uint8_t> readAttachFile(const std::string& directory, const std::string& fileName);
    bool copyAttachFile(const std::string& sourceDirectory, const std::string& sourceFileName,
                        const std::string& destinationDirectory, const std::string& destinationFileName);

    static constexpr const char* DbFileName = "krm.db";

private:
    DbManager();

    using Session = Poco::Data::Session;

    // The …Impl operations run on the caller's session (and its transaction) under the caller's lock.
    Data::KrConv getConvByCidImpl(Session& session, const std::string& cid);
    Data::KrConv getConvByGroupIdImpl(Session& session, const std::string& groupId);
    Data::KrConv getConvByParticipantsImpl(Session& session, const std::string& participants);
    bool deleteConvByCidImpl(Session& session, const std::string& cid);

    Data::KrMail getMailByIdImpl(Session& session, const char* existsStatement, const char* selectStatement,
                                 const std::string& key, bool logKey = true);
    bool existsMailImpl(Session& session, const char* existsStatement, const std::string& key);
    std::vector<Data::KrMail> getMailForParticipantsImpl(Session& session, const char* statement,
                                                         const std::string& participants, uint64_t startSecs,
                                                         uint64_t endSecs, Enums::OrderByType order, int32_t limit);
    std::vector<Data::KrMail> getMailForConvImpl(Session& session, const std::string& cid, bool window,
                                                 uint64_t startSecs, uint64_t endSecs,
                                                 Enums::TimestampType timestampType, Enums::OrderByType order,
                                                 int32_t limit);
    // The message of the participants with the latest InitialTimeSecs; empty MessageId when none.
    Data::KrMail getNewestMailImpl(Session& session, const std::string& participants);
    bool deleteMailByMessageIdImpl(Session& session, const std::string& messageId);
    bool deleteMailByXMessageIdImpl(Session& session, const std::string& xMessageId);
    bool deleteMailByMidImpl(Session& session, const std::string& mid);
    void deleteMailConvImpl(Session& session, MailUpdateResult& result);
    void deleteMailAttachImpl(Session& session, MailUpdateResult& result);
    void addMailImpl(Session& session, Data::KrMail& mail, const std::string& groupId, MailUpdateResult& result);
    void updateMailImpl(Session& session, const Data::KrMail& mail, MailUpdateResult& result);

    std::vector<Data::KrAttach> getAttachByIdImpl(Session& session, const char* existsStatement,
                                                  const char* selectStatement, const std::string& key);
    bool existsAttachImpl(Session& session, const char* existsStatement, const std::string& key);
    std::vector<Data::KrAttach> getAllAttachImpl(Session& session);
    // Every attachment row; database errors reach the caller.
    std::vector<Data::KrAttach> readAllAttachImpl(Session& session);
    bool deleteAttachByAidImpl(Session& session, const std::string& aid);

    Poco::Data::Session getDbSession();
    Korvel::Shared::StoreFile storeFile() const;

    // Opening the store.
    void createTablesImpl(Poco::Data::Session& session);
    void finishInterruptedUpgradesImpl(Poco::Data::Session& session);
    void upgradeTablesImpl(Poco::Data::Session& session);
    void createIndexesImpl(Poco::Data::Session& session);

    // Encryption.
    void encryptAttachFilesImpl(Poco::Data::Session& session);
    void restrictAttachFilesImpl(Poco::Data::Session& session);
    void forEachAttachFileImpl(Poco::Data::Session& session,
                               const std::function<void(const char* kind, const std::string& path,
                                                        const std::string& filename)>& visit);

    void removeAttachFiles(const std::vector<Data::KrAttach>& attachments);

    // Read by every thread that touches the store; made under sInstanceMutex.
    static std::atomic<DbManager*> sInstance;
    static std::mutex sInstanceMutex;

    std::mutex mMutex;
    std::unique_ptr<DbSessionPool> mPool;
    std::string mDbDirectory;
    std::string mCryptoKey;
    DbEncryptResult mDbEncryptResult = DbEncryptResult::Unknown;
};

} // namespace KorvelMessaging::Db
