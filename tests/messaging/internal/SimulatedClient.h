#pragma once

// A simulated messaging client on a fresh attachment directory, with a logging listener and a
// message-management listener that record what reaches them.

#include "messaging/test/KrMessagingClientTest.h"
#include "messaging/test/KrMessagingClientTestHelper.h"
#include "messaging/api/Utils/Logger.h"
#include "tests/messaging/internal/LogRecorder.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace MessagingTest {

using KorvelMessaging::KrMessagingClientTest;
using namespace std::chrono_literals;

// What the host's message-management listener received, as "<kind> <type> <id>" texts.
class ManagementRecorder : public KorvelMessaging::Events::IMessageManagement {
public:
    void handleMessageEvent(const void*, KorvelMessaging::Events::MessageManagementMessageEventArgs& args) override
    {
        add("message " + type(args.getType()) + " " + args.getMessage().getId());
    }
    void handleConversationEvent(const void*,
                                 KorvelMessaging::Events::MessageManagementConversationEventArgs& args) override
    {
        add("conversation " + type(args.getType()) + " " + args.getConversation().getId());
    }
    void handleAttachmentEvent(const void*, KorvelMessaging::Events::MessageManagementAttachmentEventArgs& args) override
    {
        std::string text = "attachment " + type(args.getType()) + " " + args.getAttachment().getId();
        if (args.getType() == KorvelMessaging::Enums::MessageManagementType::Progress)
            text += " " + std::to_string(args.getProgressPercent());
        add(text);
    }

    // Waits (at most a minute) until `count` events have arrived.
    bool waitForCount(size_t count, std::chrono::milliseconds timeout = 60s)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, timeout, [&] { return events.size() >= count; });
    }
    std::vector<std::string> received() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return events;
    }
    size_t count() const { return received().size(); }

private:
    static std::string type(KorvelMessaging::Enums::MessageManagementType value)
    {
        static const char* const names[] = {"Add", "Update", "Delete", "Progress"};
        return names[static_cast<int>(value)];
    }
    void add(const std::string& text)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            events.push_back(text);
            // Notified under the lock: a waiter that sees the change may destroy this at once.
            changed.notify_all();
        }
    }
    mutable std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> events;
};

// The client, made with the attachment directory (unless told otherwise) and logging at Debug.
class SimulatedClient {
public:
    explicit SimulatedClient(KrMessagingClientTest::ConfigMap map = {}, bool withDirectory = true)
    {
        if (withDirectory)
            map.emplace(KorvelMessaging::Enums::ConfigKey::AttachmentDirectory, dir.str());
        client = KrMessagingClientTest::getInstance(map);
        client->setLoggingLevel(KorvelMessaging::Enums::LogLevel::Debug);
        client->registerLoggingEvents(&log);
        client->registerMessageManagementEvents(&management);
    }
    ~SimulatedClient()
    {
        if (client)
            destroy();
        waitForDeliveries();
        KorvelMessaging::Utils::Logger::getInstance().stop(&log);
    }
    SimulatedClient(const SimulatedClient&) = delete;
    SimulatedClient& operator=(const SimulatedClient&) = delete;

    void destroy()
    {
        KrMessagingClientTest::deleteInstance();
        client = nullptr;
    }
    void writeTestDb(const std::string& body)
    {
        TestSupport::writeTextFile(dir / "testdb.xml", "<?xml version=\"1.0\"?>\n<testdb>\n" + body + "</testdb>\n");
    }
    // Loads the test database written before; fails the test on an exception.
    void load()
    {
        ASSERT_NO_THROW(client->loadTestDb());
    }
    // Brings the store link up, as its Connected event does: the receive sections start.
    void connect(KorvelMessaging::Enums::MessagingConnectionType type = KorvelMessaging::Enums::MessagingConnectionType::MSA)
    {
        client->scheduleMessagingConnection(type, KorvelMessaging::Enums::MessagingConnectionInterface::IMAP,
                                            KorvelMessaging::Enums::MessagingConnectionState::Connected, 0);
    }
    // Waits until every scheduled event has been handled by its trigger.
    bool waitUntilIdle(std::chrono::milliseconds timeout = 60s)
    {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (client->getHelper().pendingTimerCount() > 0) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }
    // The base delivers each event on a detached thread; one still running when the test program
    // ends would use what the exit is destroying. Waits until every delivery begun has logged its
    // end, and a moment more for the thread to return.
    void waitForDeliveries()
    {
        const auto end = std::chrono::steady_clock::now() + 60s;
        while (std::chrono::steady_clock::now() < end &&
               log.textsContaining(": done notify").size() < log.textsContaining(": about to notify").size())
            std::this_thread::sleep_for(5ms);
        std::this_thread::sleep_for(20ms);
    }
    // The texts of the lines logged so far that hold `part`, once the line `last` has arrived.
    std::vector<std::string> linesUpTo(const std::string& last, const std::string& part)
    {
        EXPECT_TRUE(log.waitForContaining(last)) << last;
        return log.textsContaining(part);
    }

    TestSupport::TempDir dir{"tessel-simulated"};
    LogRecorder log;
    ManagementRecorder management;
    KrMessagingClientTest* client = nullptr;
    // How many raised events a test has looked at already.
    size_t raisedSeen = 0;
};

} // namespace MessagingTest
