#include "messaging/db/DbManager.h"

#include "messaging/api/Utils/DecimalText.h"
#include "messaging/db/DbLog.h"
#include "messaging/db/DbStatements.h"
#include "messaging/db/DbSupport.h"

#include <Poco/Exception.h>

using namespace Poco::Data::Keywords;

namespace KorvelMessaging::Db {

using DbSupport::runUpdate;

Qro::QroConfig DbManager::getQroConfig()
{
    std::lock_guard<std::mutex> lock(mMutex);
    Qro::QroConfig config;
    DbLog::debug("DbManager::getQroConfig:");
    Poco::Data::Session session = getDbSession();
    try {
        std::string mdn, loginToken, type, nimId, deviceId, password, apiUri, mqttUri, syncUri;
        Poco::Int64 nimTime = -1, passwordExpires = -1, lastEvent = -1, lastConfig = -1;
        int key = Sql::ConfigKey;
        Poco::Data::Statement select(session);
        select << Sql::Q4, into(mdn), into(loginToken), into(type), into(nimTime), into(nimId), into(deviceId),
            into(password), into(passwordExpires), into(lastEvent), into(apiUri), into(mqttUri), into(syncUri),
            into(lastConfig), use(key), limit(1);
        if (select.execute() > 0) {
            config.setMdn(mdn);
            config.setLoginToken(loginToken);
            config.setMsgStorageType(type);
            config.setMsgStorageNimTimeMillis(nimTime);
            config.setMsgStorageNimId(nimId);
            config.setMsgStorageNimDeviceId(deviceId);
            config.setMsgStorageNimDevicePassword(password);
            config.setMsgStorageNimDevicePasswordExpiresTimeMillis(passwordExpires);
            config.setMsgStorageNimLastEventTimeMillis(lastEvent);
            config.setMsgStorageNimApiBaseUri(apiUri);
            config.setMsgStorageNimMqttBaseUri(mqttUri);
            config.setMsgStorageNimSyncBaseUri(syncUri);
            config.setMsgStorageNimLastConfigTimeMillis(lastConfig);
        }
    } catch (const Poco::Exception& e) {
        DbLog::error("DbManager::getQroConfig: Exception caught: " + e.displayText());
        config = Qro::QroConfig();
    }
    DbLog::debug("DbManager::getQroConfig: ret = " + config.toString());
    return config;
}

bool DbManager::updateQroConfigMdnLoginToken(const std::string& mdn, const std::string& loginToken)
{
    std::lock_guard<std::mutex> lock(mMutex);
    DbLog::debug("DbManager::updateQroConfigMdnLoginToken: mdn = " + mdn
                 + ", loginToken = " + Qro::QroConfig::mask(loginToken));
    Poco::Data::Session session = getDbSession();
    int key = Sql::ConfigKey;
    const bool ret = runUpdate(session, "updateQroConfigMdnLoginToken", Sql::Q5, [&](Poco::Data::Statement& s) {
        s, useRef(mdn), useRef(loginToken), use(key);
    });
    DbLog::debug(std::string("DbManager::updateQroConfigMdnLoginToken: ret = ") + DbLog::flag(ret));
    return ret;
}

bool DbManager::updateQroConfigStorage(const std::string& msgStorageType, int64_t msgStorageNimTimeMillis,
                                       const std::string& msgStorageNimSyncBaseUri)
{
    std::lock_guard<std::mutex> lock(mMutex);
    DbLog::debug("DbManager::updateQroConfigStorage: msgStorageType = " + msgStorageType
                 + ", msgStorageNimTimeMillis = " + std::to_string(msgStorageNimTimeMillis)
                 + ", msgStorageNimSyncBaseUri = " + msgStorageNimSyncBaseUri);
    const bool type = !msgStorageType.empty();
    const bool time = msgStorageNimTimeMillis >= 0;
    const bool uri = !msgStorageNimSyncBaseUri.empty();
    if (!type && !time && !uri) {
        // Nothing to write: the row stays as it is.
        DbLog::debug("DbManager::updateQroConfigStorage: ret = 1");
        return true;
    }
    Poco::Data::Session session = getDbSession();
    int key = Sql::ConfigKey;
    Poco::Int64 timeValue = msgStorageNimTimeMillis;
    const char* statement = type && time && uri ? Sql::Q11
        : type && time                          ? Sql::Q12
        : type && uri                           ? Sql::Q13
        : time && uri                           ? Sql::Q14
        : type                                  ? Sql::Q15
        : time                                  ? Sql::Q16
                                                : Sql::Q17;
    const bool ret = runUpdate(session, "updateQroConfigStorage", statement, [&](Poco::Data::Statement& s) {
        if (type)
            s, useRef(msgStorageType);
        if (time)
            s, use(timeValue);
        if (uri)
            s, useRef(msgStorageNimSyncBaseUri);
        s, use(key);
    });
    DbLog::debug(std::string("DbManager::updateQroConfigStorage: ret = ") + DbLog::flag(ret));
    return ret;
}

bool DbManager::updateQroConfigId(const std::string& msgStorageNimId, const std::string& msgStorageNimDeviceId,
                                  const std::string& msgStorageNimDevicePassword,
                                  int64_t msgStorageNimDevicePasswordExpiresTimeMillis)
{
    std::lock_guard<std::mutex> lock(mMutex);
    DbLog::debug("DbManager::updateQroConfigId: msgStorageNimId = " + msgStorageNimId + ", msgStorageNimDeviceId = "
                 + msgStorageNimDeviceId + ", msgStorageNimDevicePassword = "
                 + Qro::QroConfig::mask(msgStorageNimDevicePassword)
                 + ", msgStorageNimDevicePasswordExpiresTimeMillis = "
                 + std::to_string(msgStorageNimDevicePasswordExpiresTimeMillis));
    Poco::Data::Session session = getDbSession();
    int key = Sql::ConfigKey;
    Poco::Int64 expires = msgStorageNimDevicePasswordExpiresTimeMillis;
    const bool renewal = msgStorageNimId.empty() && msgStorageNimDeviceId.empty();
    const bool ret = runUpdate(session, "updateQroConfigId", renewal ? Sql::Q19 : Sql::Q18,
                               [&](Poco::Data::Statement& s) {
                                   if (!renewal)
                                       s, useRef(msgStorageNimId), useRef(msgStorageNimDeviceId);
                                   s, useRef(msgStorageNimDevicePassword), use(expires), use(key);
                               });
    DbLog::debug(std::string("DbManager::updateQroConfigId: ret = ") + DbLog::flag(ret));
    return ret;
}

bool DbManager::updateQroConfigConfig(const std::string& msgStorageNimApiBaseUri,
                                      const std::string& msgStorageNimMqttBaseUri,
                                      int64_t msgStorageNimLastConfigTimeMillis)
{
    std::lock_guard<std::mutex> lock(mMutex);
    DbLog::debug("DbManager::updateQroConfigConfig: msgStorageNimApiBaseUri = " + msgStorageNimApiBaseUri
                 + ", msgStorageNimMqttBaseUri = " + msgStorageNimMqttBaseUri
                 + ", msgStorageNimLastConfigTimeMillis = " + std::to_string(msgStorageNimLastConfigTimeMillis));
    Poco::Data::Session session = getDbSession();
    int key = Sql::ConfigKey;
    Poco::Int64 time = msgStorageNimLastConfigTimeMillis;
    const bool api = !msgStorageNimApiBaseUri.empty();
    const bool mqtt = !msgStorageNimMqttBaseUri.empty();
    const char* statement = api && mqtt ? Sql::Q6 : api ? Sql::Q7 : mqtt ? Sql::Q8 : Sql::Q9;
    const bool ret = runUpdate(session, "updateQroConfigConfig", statement, [&](Poco::Data::Statement& s) {
        if (api)
            s, useRef(msgStorageNimApiBaseUri);
        if (mqtt)
            s, useRef(msgStorageNimMqttBaseUri);
        s, use(time), use(key);
    });
    DbLog::debug(std::string("DbManager::updateQroConfigConfig: ret = ") + DbLog::flag(ret));
    return ret;
}

bool DbManager::updateQroConfigEvent(int64_t msgStorageNimLastEventTimeMillis)
{
    std::lock_guard<std::mutex> lock(mMutex);
    DbLog::debug("DbManager::updateQroConfigEvent: msgStorageNimLastEventTimeMillis = "
                 + std::to_string(msgStorageNimLastEventTimeMillis));
    Poco::Data::Session session = getDbSession();
    int key = Sql::ConfigKey;
    Poco::Int64 time = msgStorageNimLastEventTimeMillis;
    const bool ret = runUpdate(session, "updateQroConfigEvent", Sql::Q10,
                               [&](Poco::Data::Statement& s) { s, use(time), use(key); });
    DbLog::debug(std::string("DbManager::updateQroConfigEvent: ret = ") + DbLog::flag(ret));
    return ret;
}

Imap::ImapConfig DbManager::getImapConfig()
{
    std::lock_guard<std::mutex> lock(mMutex);
    Imap::ImapConfig config;
    Poco::Data::Session session = getDbSession();
    try {
        std::string maxLastUid;
        Poco::Int64 primary = 0, secondary = 0;
        int key = Sql::ConfigKey;
        Poco::Data::Statement select(session);
        select << Sql::I4, into(maxLastUid), into(primary), into(secondary), use(key), limit(1);
        if (select.execute() > 0) {
            config.setMaxLastUid(Utils::DecimalText::toUInt32(maxLastUid));
            config.setMaxPrimaryXmcr(static_cast<uint32_t>(primary));
            config.setMaxSecondaryXmcr(static_cast<uint32_t>(secondary));
        }
    } catch (const Poco::Exception& e) {
        DbLog::error("DbManager::getImapConfig: Exception caught: " + e.displayText());
        config = Imap::ImapConfig();
    }
    DbLog::debug("DbManager::getImapConfig: qroConfig = " + config.toString());
    return config;
}

bool DbManager::updateImapConfig(const Imap::ImapConfig& imapConfig)
{
    std::lock_guard<std::mutex> lock(mMutex);
    DbLog::debug("DbManager::updateImapConfig: imapConfig = " + imapConfig.toString());
    Poco::Data::Session session = getDbSession();
    int key = Sql::ConfigKey;
    std::string maxLastUid = std::to_string(imapConfig.getMaxLastUid());
    Poco::Int64 primary = imapConfig.getMaxPrimaryXmcr(), secondary = imapConfig.getMaxSecondaryXmcr();
    return runUpdate(session, "updateImapConfig", Sql::I5, [&](Poco::Data::Statement& s) {
        s, use(maxLastUid), use(primary), use(secondary), use(key);
    });
}

} // namespace KorvelMessaging::Db
