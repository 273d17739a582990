// The client's notify operations, through which the library's own threads raise events: what each
// builds, what state it keeps, and that every event reaches the host on a thread of its own.

#include "messaging/api/KrMessagingClient.h"
#include "messaging/api/Utils/Logger.h"
#include "messaging/api/Utils/Translate.h"

#include "tests/support/LogRecorder.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

namespace {

using namespace std::chrono_literals;
using KorvelMessaging::KrMessagingClient;
using namespace KorvelMessaging::Enums;

// Records the three message-management callbacks with the thread each came on.
class MessageManagementRecorder : public KorvelMessaging::Events::IMessageManagement {
public:
    // Each handler turns its event into one string, so a test can compare everything received as
    // plain text. The id follows the colon, and a message without an id gives just "message:".
    void handleMessageEvent(const void*, KorvelMessaging::Events::MessageManagementMessageEventArgs& args) override
    {
        add("message:" + args.getMessage().getId());
    }
    void handleConversationEvent(const void*,
                                 KorvelMessaging::Events::MessageManagementConversationEventArgs& args) override
    {
        add("conversation:" + args.getConversation().getId());
    }
    // Type and percentage are both recorded whatever the type, so a percentage that slipped into
    // an Update event would show as "attachment:Update:50" instead of "attachment:Update:0".
    void handleAttachmentEvent(const void*, KorvelMessaging::Events::MessageManagementAttachmentEventArgs& args) override
    {
        add("attachment:" + KorvelMessaging::Utils::Translate::MessageManagementTypeToString(args.getType()) + ":" +
            std::to_string(args.getProgressPercent()));
    }

    // Returns true as soon as at least `count` calls are recorded and false after 60 seconds. The
    // predicate is checked under the lock before sleeping, so calls that arrived before the wait
    // began are counted too.
    bool waitFor(std::size_t count)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, 60s, [&] { return calls.size() >= count; });
    }
    // Hands out a copy taken under the lock, because callbacks may still be adding. A multiset
    // ignores the order in which the threads arrive but still counts duplicates, so an event
    // delivered twice makes a comparison fail.
    std::multiset<std::string> received()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return calls;
    }
    std::set<std::thread::id> threads()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return threadIds;
    }

private:
    // Runs on whichever thread delivers the event. The call and its thread id are stored under one
    // lock, so a waiter released by the count also finds the matching id.
    void add(const std::string& call)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            calls.insert(call);
            threadIds.insert(std::this_thread::get_id());
            // Notified under the lock: a waiter that sees the change may destroy this at once.
            changed.notify_all();
        }
    }

    // Guards `calls` and `threadIds`, and is the mutex that `changed` waits with; both containers
    // are touched only while it is held.
    std::mutex mutex;
    std::condition_variable changed;
    std::multiset<std::string> calls;
    std::set<std::thread::id> threadIds;
};

// Gives each test a client on a store directory of its own. The directory is a fixture member, so
// it outlives the client that TearDown deletes. deleteInstance throws when there is no client, so
// a test that deletes it must create another before it ends.
class ClientNotifications : public ::testing::Test {
protected:
    void SetUp() override
    {
        client = KrMessagingClient::getInstance({{ConfigKey::DbDirectory, dbDir.str()}});
        ASSERT_EQ(client->getClientState(), ClientState::Ok);
    }
    void TearDown() override { KrMessagingClient::deleteInstance(); }

    TestSupport::TempDir dbDir{"tessel-krm-notify"};
    KrMessagingClient* client = nullptr;
};

TEST_F(ClientNotifications, MessageManagementEventsReachTheirOwnCallbacksEachOnItsOwnThread)
{
    // The recorder is a local of the test while the client lives until TearDown, so it has to be
    // unregistered before the body ends; otherwise the client would be left holding a dangling
    // pointer.
    MessageManagementRecorder recorder;
    client->registerMessageManagementEvents(&recorder);
    KorvelMessaging::Data::KrMessage message;
    KorvelMessaging::Data::KrConversation conversation("C_1_abc", {"+15551234567"});
    KorvelMessaging::Data::KrAttachment attachment;

    client->notifyMessageManagementMessageEvent(message, MessageManagementType::Add);
    client->notifyMessageManagementConversationEvent(conversation, MessageManagementType::Update);
    // Passes 50 with an Update on purpose: the callback must report 0 for it, while the same 50
    // sent with Progress on the next line must arrive unchanged.
    client->notifyMessageManagementAttachmentEvent(attachment, MessageManagementType::Update, 50);
    client->notifyMessageManagementAttachmentEvent(attachment, MessageManagementType::Progress, 50);
    // Four notifications were made, one of each kind and a second for the attachment. The wait is
    // an ASSERT because the comparisons below mean nothing until all four have arrived.
    ASSERT_TRUE(recorder.waitFor(4));

    // The progress travels only with a Progress event.
    EXPECT_EQ(recorder.received(), (std::multiset<std::string>{"message:", "conversation:C_1_abc",
                                                               "attachment:Update:0", "attachment:Progress:50"}));
    // (Ids of finished threads may be reused, so only the raising thread is ruled out.)
    EXPECT_EQ(recorder.threads().count(std::this_thread::get_id()), 0u);
    client->unregisterMessageManagementEvents(&recorder);
}

TEST_F(ClientNotifications, ConnectionStatesGateTheResetButSyncStatesAreNotKept)
{
    // Only type and state vary between calls; interface, texts and code stay fixed, so any change
    // in the reset's answer comes from those two.
    auto notify = [&](MessagingConnectionType type, MessagingConnectionState state) {
        client->notifyMessagingConnectionEvent(type, MessagingConnectionInterface::IMAP, state, "", "", 0,
                                               MessagingConnectionCode::Ok);
    };
    // Calls the reset and waits for it inside the try, so a refusal counts whether it is thrown by
    // the call or comes through the future. An accepted reset really runs, which happens
    // repeatedly in the loops below.
    auto resetRefused = [&] {
        try {
            client->submitResetAsync().get();
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), "Invalid MessagingConnection State");
            return true;
        }
        return false;
    };
    // Each type is tried alone. The idle list ends with NotActive, so MSA is already idle when the
    // NIM round starts and cannot be the reason for a refusal there.
    for (MessagingConnectionType type : {MessagingConnectionType::MSA, MessagingConnectionType::NIM}) {
        for (MessagingConnectionState busy :
             {MessagingConnectionState::Connecting, MessagingConnectionState::Connected,
              MessagingConnectionState::ConnectError}) {
            notify(type, busy);
            EXPECT_TRUE(resetRefused());
            // A sync state leaves the remembered state as it was.
            notify(type, MessagingConnectionState::Synched);
            EXPECT_TRUE(resetRefused());
        }
        for (MessagingConnectionState idle :
             {MessagingConnectionState::Disconnected, MessagingConnectionState::Disconnecting,
              MessagingConnectionState::DisconnectError, MessagingConnectionState::NotActive}) {
            notify(type, idle);
            EXPECT_FALSE(resetRefused());
            // The counterpart of the Synched check above: a sync state after an idle one must not
            // count as busy, so the reset stays allowed.
            notify(type, MessagingConnectionState::Synching);
            EXPECT_FALSE(resetRefused());
        }
    }
}

TEST_F(ClientNotifications, LibraryThreadsNeverBringBackADeletedClient)
{
    // Without a configuration getInstance only looks up: it returns the existing client, and null
    // after the deletion. A call with a configuration creates one, as the last line of this test
    // does.
    EXPECT_EQ(KrMessagingClient::getInstance(), client);
    KrMessagingClient::deleteInstance();
    EXPECT_EQ(KrMessagingClient::getInstance(), nullptr);
    EXPECT_THROW(KrMessagingClient::deleteInstance(), std::logic_error);
    // TearDown deletes the client and would throw if there were none, so the test puts one back.
    client = KrMessagingClient::getInstance({{ConfigKey::DbDirectory, dbDir.str()}});
}

} // namespace

namespace {

using LogRecorder = TestSupport::LogRecorder<KorvelMessaging::Library>;

// Lines of the deletion of a client that was provisioned (or not) with the IMAP store in `msa`.
std::vector<std::string> deletionLines(bool provisioned, MessagingConnectionState msa)
{
    // The order of the locals matters: the recorder is handed to the logger by address and taken
    // out again by stop() before it goes out of scope, and the directory is declared first so that
    // it outlasts both.
    TestSupport::TempDir dbDir("tessel-krm-delete");
    LogRecorder log;
    auto& logger = KorvelMessaging::Utils::Logger::getInstance();
    KrMessagingClient* client = KrMessagingClient::getInstance({{ConfigKey::DbDirectory, dbDir.str()}});
    // Recording starts after the client has been created, which keeps the lines of its creation
    // out of the result.
    logger.start(&log);
    if (provisioned)
        client->notifyProvisioningEvent(ProvisioningState::Provisioned, ProvisioningCode::Ok, "", "");
    client->notifyMessagingConnectionEvent(MessagingConnectionType::MSA, MessagingConnectionInterface::IMAP, msa, "",
                                           "", 0, MessagingConnectionCode::Ok);
    KrMessagingClient::deleteInstance();
    // A marker logged after the deletion. Waiting for it shows that the recorder has caught up
    // with the lines logged before it, so the texts can be read without cutting the sequence
    // short.
    logger.infoWithVersion("end of deletion");
    log.waitForContaining("end of deletion");
    logger.stop(&log);
    std::vector<std::string> lines;
    // Keeps lines that name a manager or that contain "KrMessagingClient::d", which matches both
    // deleteInstance and dtor. Everything up to the first "] " is cut off, so the expected texts
    // need no log prefix; a line without "] " is kept whole.
    for (const std::string& text : log.texts())
        if (text.find("Manager::") != std::string::npos || text.find("KrMessagingClient::d") != std::string::npos)
            lines.push_back(text.substr(text.find("] ") == std::string::npos ? 0 : text.find("] ") + 2));
    return lines;
}

TEST(ClientDeletion, StopsTheConnectionsOfAProvisionedClientThenDeletesInOrder)
{
    // The ctor lines are part of the expectation: each connection manager is first created when
    // the deletion asks it to stop, since nothing used it before. All three stops come before the
    // client's dtor line, and DbManager goes last.
    EXPECT_EQ(deletionLines(true, MessagingConnectionState::Connected),
              (std::vector<std::string>{
                  "KrMessagingClient::deleteInstance:", "ImapConnectionManager::ctor:",
                  "ImapConnectionManager::stopAllConnections: mConnectionsStarted = 0, spawnThread = 0",
                  "NimConnectionManager::ctor:",
                  "NimConnectionManager::stopAllConnections: mConnectionsStarted = 0, spawnThread = 0",
                  "NimMqttConnectionManager::ctor:",
                  "NimMqttConnectionManager::stopAllConnections: mConnectionsStarted = 0, spawnThread = 0",
                  "KrMessagingClient::dtor:", "ImapConnectionManager::deleteInstance:",
                  "ImapConnectionManager::dtor:", "NimConnectionManager::deleteInstance:", "NimConnectionManager::dtor:",
                  "NimMqttConnectionManager::deleteInstance:", "NimMqttConnectionManager::dtor:",
                  "DbManager::deleteInstance:", "DbManager::dtor:"}));
}

TEST(ClientDeletion, LeavesTheImapStoreAloneWhenItIsNotActive)
{
    // NotActive removes only the IMAP stop. The second check makes sure the cloud side is still
    // stopped, so the test cannot pass on an empty list of lines.
    const auto lines = deletionLines(true, MessagingConnectionState::NotActive);
    for (const auto& line : lines)
        EXPECT_EQ(line.find("ImapConnectionManager::stopAllConnections"), std::string::npos) << line;
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "NimConnectionManager::stopAllConnections: mConnectionsStarted = 0, spawnThread = 0"),
              lines.end());
}

TEST(ClientDeletion, StopsNothingForAClientNeverProvisioned)
{
    // Without provisioning no connection manager is asked to stop, so none gets created and none
    // has to be deleted. DbManager is the only manager in the list because the client opened its
    // store.
    EXPECT_EQ(deletionLines(false, MessagingConnectionState::Disconnected),
              (std::vector<std::string>{"KrMessagingClient::deleteInstance:", "KrMessagingClient::dtor:",
                                        "DbManager::deleteInstance:", "DbManager::dtor:"}));
}

} // namespace
