#pragma once

#include "voicemail/api/Enums.h"
#include "voicemail/api/InternalEnums.h"
#include "voicemail/api/KorvelVisualVoicemailExport.h"
#include "voicemail/api/KrAttachmentInternal.h"
#include "voicemail/api/KrGreetingInternal.h"
#include "voicemail/api/KrVoicemailInternal.h"
#include "voicemail/api/StatusConfig.h"
#include "voicemail/db/DbChange.h"
#include "voicemail/db/DbSessionPool.h"

#include <Poco/Data/Session.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Korvel::Shared {
class FileKeyReserve;
class StoreFile;
}

namespace KorvelVisualVoicemail::Db {

// The local store of the visual-voicemail library: "vvm.db" in the host's database directory
// (SQLCipher when the host gives a key) with the account settings and the voicemail, greeting and
// attachment rows, plus the attachment files. One mutex serialises every public operation; the
// private …Impl functions run under it and never lock.
class KORVEL_VVM_INTERNAL_API DbManager {
public:
    static DbManager* getInstance();
    // Shuts the session pool down; the object stays and a later init brings the store back.
    static void deleteInstance();

    virtual ~DbManager();
    DbManager(const DbManager&) = delete;
    DbManager& operator=(const DbManager&) = delete;

    // Opening and clearing.
    bool init(const std::string& dbDirectory, Enums::ClientType clientType, Enums::EnvironmentType environmentType,
              const std::string& cryptoKey);
    bool clearDb(bool deleteAttachFiles);
    bool hasCryptoKey() const;
    // At the client's start, with its attachment folder: removes the attachment rows that hold no
    // audio and that no record names (with their files), then the files of the folder that have the
    // form of the library's attachment files but whose id no row holds. No other file is touched.
    void removeOrphanAttachments(const std::string& attachmentDirectory);
    // The state the encryption check of the last init found.
    Enums::DbEncryptionState getDbEncryptionState() const;

    // Account settings.
    Data::StatusConfig getStatusConfig();
    bool updateStatusConfig(const Data::StatusConfig& statusConfig);

    // Attachment rows and files.
    bool addAttachment(const Data::KrAttachmentInternal& attachment);
    bool updateAttachment(const std::string& attachmentId, const std::string& path, const std::string& filename,
                          const std::string& contentType, std::uint32_t size, const std::string& contentId,
                          std::uint32_t uid);
    bool deleteAttachment(const std::string& attachmentId);
    Data::KrAttachmentInternal getAttachment(const std::string& attachmentId);
    Data::KrAttachmentInternal getAttachmentForGreeting(std::uint32_t uid);
    Data::KrAttachmentInternal getAttachmentForVoicemail(std::uint32_t uid);
    // File content, through the store key when there is one; no lock.
    std::string readAttachmentFile(const std::string& directory, const std::string& filename) const;
    bool writeAttachmentFile(const std::string& content, const std::string& directory,
                             const std::string& filename) const;
    // Keys for the next `count` encrypted attachment files, derived ahead on a thread of their own
    // while the reserve lives (see Korvel::Shared::FileKeyReserve); null when files are not
    // encrypted.
    std::unique_ptr<Korvel::Shared::FileKeyReserve> reserveFileKeys(std::size_t count) const;
    // Places a host's file into the attachment store under the target name (encrypted, + ".enc",
    // when there is a key); false when the source does not exist or could not be copied. No lock.
    bool copyAttachFile(const std::string& sourceDirectory, const std::string& sourceFilename,
                        const std::string& targetDirectory, const std::string& targetFilename) const;

    // Voicemail rows.
    bool addVoicemailMessage(const Data::KrVoicemailInternal& voicemail);
    // Adds the voicemail and brings its (already stored) attachment row up to date in one
    // transaction: both or neither.
    bool addVoicemailMessageWithAttachment(const Data::KrVoicemailInternal& voicemail,
                                           const Data::KrAttachmentInternal& attachment);
    Data::KrVoicemailInternal getVoicemailMessage(const std::string& voicemailMessageId);
    Data::KrVoicemailInternal getVoicemailMessage(std::uint32_t uid);
    std::vector<Data::KrVoicemailInternal> getVoicemails(std::uint64_t notBeforeTimestampSecs,
                                                         std::uint64_t notAfterTimestampSecs,
                                                         Enums::TimestampType timestampType,
                                                         Enums::OrderByType orderByType);
    std::vector<Data::KrVoicemailInternal> getAllVoicemailMessages();
    int getUnseenVoicemailMessageCount();
    bool updateVoicemailMessage(const std::string& voicemailMessageId, Enums::TranscriptionState transcriptionState,
                                Enums::TranscriptionResult transcriptionResult, const std::string& transcriptionText,
                                std::uint32_t uid, std::uint32_t originalUid, std::uint64_t updateTimeSecs);
    bool updateVoicemailMessage(const std::string& voicemailMessageId, std::uint64_t initialTimeSecs);
    bool updateVoicemailMessage(const std::string& voicemailMessageId, bool unseenFlag, std::uint64_t updateTimeSecs);
    bool deleteVoicemailMessage(std::uint32_t uid);

    // Greeting rows.
    std::vector<DbChange> addVoicemailGreeting(const Data::KrGreetingInternal& greeting,
                                               bool deleteGreetingsOfSameTypeFlag);
    Data::KrGreetingInternal getVoicemailGreeting(const std::string& voicemailGreetingId);
    Data::KrGreetingInternal getVoicemailGreeting(std::uint32_t uid);
    std::vector<Data::KrGreetingInternal> getVoicemailGreetings(Enums::GreetingType type);
    std::vector<Data::KrGreetingInternal> getAllVoicemailGreetings();
    bool updateGreeting(const std::string& voicemailGreetingId, std::uint64_t initialTimeSecs);
    bool updateGreeting(const std::string& voicemailGreetingId, bool activeFlag, std::uint64_t initialTimeSecs,
                        std::uint64_t updateTimeSecs);
    bool updateGreeting(const std::string& voicemailGreetingId, bool activeFlag, std::uint64_t updateTimeSecs);
    std::vector<DbChange> updateGreetingFull(const std::string& voicemailGreetingId, bool activeFlag,
                                             std::uint64_t updateTimeSecs);
    bool deleteGreeting(std::uint32_t uid);

    // Mailbox state: the UIDVALIDITY the stored uids of a mailbox belong to (0: none known).
    std::uint32_t getUidValidity(Enums::MailboxType mailboxType);
    bool setUidValidity(Enums::MailboxType mailboxType, std::uint32_t uidValidity);

    // A pooled session, or the never-connected fallback when there is no pool; the Batch's session
    // while one is under way. Under the caller's lock.
    Poco::Data::Session getDbSession();

    // Several operations as one transaction, on one connection: while the Batch lives its thread
    // holds the store (other threads' operations wait for its end), and what the operations write
    // is kept only once commit() succeeds. A Batch that ends without commit, or in which an
    // operation met a database error, is rolled back: the store is as it was before it.
    class KORVEL_VVM_INTERNAL_API Batch {
    public:
        explicit Batch(DbManager& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        // Commits; false (everything rolled back) when an operation in it failed or the commit did.
        bool commit();

    private:
        void end(bool keep);
        DbManager& mStore;
        bool mOpen = false;
    };

    static constexpr const char* DbFileName = "vvm.db";

private:
    DbManager();

    Korvel::Shared::StoreFile storeFile() const;
    std::string getDbPath() const;
    bool existsDb(const std::string& suffix) const;
    std::vector<std::string> getTables(const std::string& key) const;
    void initPool(const std::string& cryptoKey);
    void deletePool();

    // Opening, encryption and clearing.
    Enums::DbEncryptionState verifyEncryptDb(const std::string& cryptoKey);
    void createTablesImpl(Poco::Data::Session& session);
    void mergeCopiesImpl(Poco::Data::Session& session);
    void cleanupPartialAttachmentsImpl(Poco::Data::Session& session,
                                       const std::vector<Data::KrAttachmentInternal>& attachments);
    void deleteAttachmentFiles(const std::vector<Data::KrAttachmentInternal>& attachments);
    void insertDefaultStatusConfigImpl(Poco::Data::Session& session);
    // The file of an attachment as it lies on disk: the ".enc" twin with a key, the plain file without.
    std::string storedAttachmentPath(const std::string& path, const std::string& filename) const;

    // Settings and attachments.
    bool addAttachmentImpl(const Data::KrAttachmentInternal& attachment);
    bool updateAttachmentImpl(const std::string& attachmentId, const std::string& path, const std::string& filename,
                              const std::string& contentType, std::uint32_t size, const std::string& contentId,
                              std::uint32_t uid);
    bool deleteAttachmentImpl(const std::string& attachmentId, Poco::Data::Session* session = nullptr);
    Data::KrAttachmentInternal getAttachmentImpl(const std::string& selectSql, const std::string& idStr,
                                                 Poco::Data::Session* session = nullptr);
    std::vector<Data::KrAttachmentInternal> getAllAttachmentsImpl(Poco::Data::Session* session = nullptr);

    // Voicemails.
    bool addVoicemailImpl(const Data::KrVoicemailInternal& voicemail);
    Data::KrVoicemailInternal getVoicemailImpl(const std::string& selectSql, const std::string& idStr);
    std::vector<Data::KrVoicemailInternal> getVoicemailsImpl(const std::string& selectSql, std::uint64_t notBefore,
                                                             std::uint64_t notAfter, Enums::OrderByType orderByType);
    int getVoicemailMessageCountImpl(bool unseenFlag);
    bool updateVoicemailImpl(const std::string& voicemailMessageId, Enums::TranscriptionState transcriptionState,
                             Enums::TranscriptionResult transcriptionResult, const std::string& transcriptionText,
                             std::uint32_t uid, std::uint32_t originalUid, std::uint64_t updateTimeSecs);
    bool updateVoicemailImpl(const std::string& voicemailMessageId, std::uint64_t initialTimeSecs);
    bool updateVoicemailImpl(const std::string& voicemailMessageId, bool unseenFlag, std::uint64_t updateTimeSecs);
    bool deleteVoicemailImpl(std::uint32_t uid);

    // Greetings.
    std::vector<DbChange> addVoicemailGreetingImpl(const Data::KrGreetingInternal& greeting,
                                                   bool deleteGreetingsOfSameTypeFlag);
    bool addVoicemailGreetingImpl(const Data::KrGreetingInternal& greeting, Poco::Data::Session* session);
    bool existsGreetingImpl(const std::string& voicemailGreetingId, Poco::Data::Session* session);
    Data::KrGreetingInternal getGreetingImpl(const std::string& selectSql, const std::string& idStr,
                                             Poco::Data::Session* session = nullptr);
    std::vector<Data::KrGreetingInternal> getGreetingsImpl(const std::string& selectSql, int idInt,
                                                           Poco::Data::Session* session = nullptr);
    bool deleteGreetingImpl(const std::string& deleteSql, const std::string& idStr,
                            Poco::Data::Session* session = nullptr);
    bool updateGreetingImpl(const std::string& voicemailGreetingId, std::uint64_t initialTimeSecs);
    bool updateGreetingImpl(const std::string& voicemailGreetingId, bool activeFlag, std::uint64_t initialTimeSecs,
                            std::uint64_t updateTimeSecs);
    bool updateGreetingImpl(const std::string& voicemailGreetingId, bool activeFlag, std::uint64_t updateTimeSecs,
                            Poco::Data::Session* session = nullptr);
    std::vector<DbChange> updateGreetingFullImpl(const std::string& voicemailGreetingId, bool activeFlag,
                                                 std::uint64_t updateTimeSecs);

    // Recursive: a Batch holds it for its whole life, and the operations run in it take it again.
    std::recursive_mutex mMutex;
    // The session of the Batch under way, which every operation of its thread uses; null without one.
    std::unique_ptr<Poco::Data::Session> mBatchSession;
    bool mBatchFailed = false;
    std::unique_ptr<DbSessionPool> mPool;
    std::string mDbDirectory;
    std::string mCryptoKey;
    Enums::ClientType mClientType = Enums::ClientType::Real;
    Enums::EnvironmentType mEnvironmentType = Enums::EnvironmentType::Test;
    Enums::DbEncryptionState mDbEncryptionState = Enums::DbEncryptionState::Unknown;
    // Without a store key the account passwords are never written to disk: they live here until
    // the next settings update replaces them.
    std::string mImapPasswordInMemory;
    std::string mSmtpPasswordInMemory;
};

} // namespace KorvelVisualVoicemail::Db
