#pragma once

// The real client on a real store and real files, provisioned, with the connection managers still
// placeholders: a host's listeners that record what reaches them, the store read back by the
// sqlcipher tool, and the manager requests read from the log.

#include "tests/messaging/internal/StoreTestSupport.h"

#include "messaging/api/Data/KrAttachment.h"
#include "messaging/api/Events/IMessageManagement.h"
#include "messaging/api/Events/IMessagingConnection.h"
#include "messaging/api/Events/ISendMessage.h"
#include "messaging/api/KrMessagingClient.h"
#include "messaging/api/Utils/MessagingUtils.h"
#include "messaging/api/Utils/Translate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

namespace ClientTest {

using namespace std::chrono_literals;
using KorvelMessaging::KrMessagingClient;
using KorvelMessaging::MessagingUtils;
using KorvelMessaging::Data::KrAttachment;
using KorvelMessaging::Db::DbManager;
using KorvelMessaging::Utils::Translate;
using namespace KorvelMessaging::Enums;
using namespace StoreTest;
using State = MessagingConnectionState;
using Descriptions = std::vector<std::map<std::string, std::string>>;

inline const std::string Own = "5550001111";
inline const std::string Token = "tok-7c1e55";
inline const std::string Bob = "5552223333";
inline const std::string Carol = "5554445555";
inline const int64_t DayMillis = 86400000;

// What reaches the host's listeners, one text per event: "MSA:IMAP:Connecting", "send:Sending:M_…",
// "conversation:Add:C_…", "message:Add:M_…", "attachment:Add:A_…".
class HostEvents : public KorvelMessaging::Events::IMessagingConnection,
                   public KorvelMessaging::Events::ISendMessage,
                   public KorvelMessaging::Events::IMessageManagement {
public:
    void handleMessagingConnectionEvent(const void*, KorvelMessaging::Events::MessagingConnectionEventArgs& a) override
    {
        add(Translate::MessagingConnectionTypeToString(a.getMessagingConnectionType()) + ":" +
            Translate::MessagingConnectionInterfaceToString(a.getMessagingConnectionInterface()) + ":" +
            Translate::MessagingConnectionStateToString(a.getMessagingConnectionState()));
    }
    void handleSendMessageEvent(const void*, KorvelMessaging::Events::SendMessageEventArgs& a) override
    {
        add("send:" + Translate::SendMessageStateToString(a.getSendMessageState()) + ":" + a.getMessageId());
    }
    void handleMessageEvent(const void*, KorvelMessaging::Events::MessageManagementMessageEventArgs& a) override
    {
        add("message:" + Translate::MessageManagementTypeToString(a.getType()) + ":" + a.getMessage().getId());
    }
    void handleConversationEvent(const void*, KorvelMessaging::Events::MessageManagementConversationEventArgs& a) override
    {
        add("conversation:" + Translate::MessageManagementTypeToString(a.getType()) + ":" +
            a.getConversation().getId());
    }
    void handleAttachmentEvent(const void*, KorvelMessaging::Events::MessageManagementAttachmentEventArgs& a) override
    {
        add("attachment:" + Translate::MessageManagementTypeToString(a.getType()) + ":" + a.getAttachment().getId());
    }

    // Waits for count events, then a moment for any that should not come.
    std::multiset<std::string> await(size_t count)
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait_for(lock, 60s, [&] { return received.size() >= count; });
        changed.wait_for(lock, 100ms, [&] { return received.size() > count; });
        return received;
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(mutex);
        received.clear();
    }

private:
    void add(const std::string& event)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            received.insert(event);
            // Notified under the lock: a waiter that sees the change may destroy this at once.
            changed.notify_all();
        }
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::multiset<std::string> received;
};

// A client on a store seeded with the account (own number, token, storage type), provisioned.
class ClientMessaging : public ::testing::Test {
protected:
    void TearDown() override { stop(); }

    void start(const std::string& storageType, int64_t nimStartMillis = -1, const std::string& key = "",
               bool withAttachmentDirectory = true)
    {
        DbManager* db = DbManager::getInstance();
        ASSERT_TRUE(db->init(dbDir.str(), key));
        db->updateQroConfigMdnLoginToken(Own, Token);
        db->updateQroConfigStorage(storageType, nimStartMillis, "");
        DbManager::deleteInstance();
        KrMessagingClient::ConfigMap config{{ConfigKey::DbDirectory, dbDir.str()}, {ConfigKey::CryptoKey, key}};
        if (withAttachmentDirectory)
            config[ConfigKey::AttachmentDirectory] = attachDir.str();
        client = KrMessagingClient::getInstance(config);
        ASSERT_EQ(client->getClientState(), ClientState::Ok);
        client->notifyProvisioningEvent(ProvisioningState::Provisioned, ProvisioningCode::Ok, "", "");
        this->key = key;
    }
    // Remembered connection states, set before the host listens.
    void remember(State msa, State nim)
    {
        client->notifyMessagingConnectionEvent(MessagingConnectionType::MSA, MessagingConnectionInterface::IMAP, msa,
                                               "", "", 0, MessagingConnectionCode::Ok);
        client->notifyMessagingConnectionEvent(MessagingConnectionType::NIM, MessagingConnectionInterface::MQTT, nim,
                                               "", "", 0, MessagingConnectionCode::Ok);
    }
    void listen()
    {
        client->registerMessagingConnectionEvents(&events);
        client->registerSendMessageEvents(&events);
        client->registerMessageManagementEvents(&events);
    }
    void stop()
    {
        if (!client)
            return;
        client->unregisterMessagingConnectionEvents(&events);
        client->unregisterSendMessageEvents(&events);
        client->unregisterMessageManagementEvents(&events);
        KrMessagingClient::deleteInstance();
        client = nullptr;
    }

    // The requests the managers logged, in order (the connection managers' and the typing manager's).
    std::vector<std::string> managerCalls()
    {
        std::vector<std::string> calls;
        for (const std::string& line : log.lines())
            for (const char* manager : {"ImapConnectionManager::", "NimConnectionManager::", "NimMqttConnectionManager::",
                                        "XtypeManager::sendXtypeCommand:"})
                if (line.rfind(manager, 0) == 0 && line.find("deleteInstance") == std::string::npos &&
                    !ownWork(line))
                    calls.push_back(line);
        return calls;
    }
    // The managers' own work, not a request of the client's.
    static bool ownWork(const std::string& line)
    {
        for (const char* part : {"::ctor:", "::dtor:", ": queueing sync command", ": queueing mqtt command",
                                 " not running, dropped ", ": queueing idle command", "::sendPartialSyncInternal:",
                                 "::sendIncomingMmsInternal:", "::sendXtypeInternal:", "Synching mConnectionsStarted",
                                 ": creating send typing timer", ": canceling/clearing timer",
                                 "::endpointsFailing: "})
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }

    // The store read by the sqlcipher tool, one line per row, columns separated by "|".
    std::string query(const std::string& sql)
    {
        return runTool("sqlcipher '" + (dbDir / "krm.db").string() + "' \"PRAGMA key = '" + key + "';\" '" + sql +
                       "' | grep -v '^ok$'");
    }
    int rowCount(const std::string& table) { return std::stoi(query("SELECT count(*) FROM " + table + ";")); }
    size_t attachmentFiles() const
    {
        return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(attachDir.path()),
                                                 std::filesystem::directory_iterator()));
    }

    // A file of the host's with size bytes of content.
    std::string hostFile(const std::string& name, size_t size, char fill = 'x')
    {
        const std::string path = (hostDir / name).string();
        writeTextFile(path, std::string(size, fill));
        return path;
    }
    static std::map<std::string, std::string> attachment(const std::string& contentType, const std::string& path,
                                                         const std::string& thumbnailType = "",
                                                         const std::string& thumbnailPath = "")
    {
        std::map<std::string, std::string> d{{KrAttachment::KeyContentType, contentType},
                                             {KrAttachment::KeyDataFilePath, path}};
        if (!thumbnailType.empty())
            d[KrAttachment::KeyThumbnailContentType] = thumbnailType;
        if (!thumbnailPath.empty())
            d[KrAttachment::KeyThumbnailDataFilePath] = thumbnailPath;
        return d;
    }

    LogCapture log;
    HostEvents events;
    TestSupport::TempDir dbDir{"tessel-krm-send-db"};
    TestSupport::TempDir attachDir{"tessel-krm-send-attach"};
    TestSupport::TempDir hostDir{"tessel-krm-send-host"};
    KrMessagingClient* client = nullptr;
    std::string key;
};

} // namespace ClientTest
