#pragma once

#include "messaging/db/DbEncryptResult.h"
#include "messaging/db/DbSessionPool.h"
#include "messaging/imap/ImapConfig.h"
#include "messaging/qro/QroConfig.h"

#include "common/StoreFile.h"

#include <Poco/Data/Session.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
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

    static constexpr const char* DbFileName = "krm.db";

private:
    DbManager();

    // The files kept for one attachment row.
    struct AttachFiles {
        std::string path;
        std::string filename;
        std::string thumbnailPath;
        std::string thumbnailFilename;
    };

    Poco::Data::Session getDbSession();
    Korvel::Shared::StoreFile storeFile() const;

    // Opening the store.
    void createTablesImpl(Poco::Data::Session& session);
    void finishInterruptedUpgradesImpl(Poco::Data::Session& session);
    void upgradeTablesImpl(Poco::Data::Session& session);

    // Encryption.
    void encryptAttachFilesImpl(Poco::Data::Session& session);
    void restrictAttachFilesImpl(Poco::Data::Session& session);
    void forEachAttachFileImpl(Poco::Data::Session& session,
                               const std::function<void(const char* kind, const std::string& path,
                                                        const std::string& filename)>& visit);

    std::vector<AttachFiles> getAllAttachFilesImpl(Poco::Data::Session& session);
    void removeAttachFiles(const std::vector<AttachFiles>& attachments);

    static DbManager* sInstance;

    std::mutex mMutex;
    std::unique_ptr<DbSessionPool> mPool;
    std::string mDbDirectory;
    std::string mCryptoKey;
    DbEncryptResult mDbEncryptResult = DbEncryptResult::Unknown;
};

} // namespace KorvelMessaging::Db
