#pragma once

// A real client on a real store whose back end and cloud store are one scripted HTTPS server on
// loopback: the messaging back end at its root, the cloud store's API under "/nim". The host's
// connection listener records every event with the time it arrived.

#include "tests/messaging/internal/StoreTestSupport.h"
#include "tests/support/HttpsServer.h"

#include "messaging/api/Events/IMessagingConnection.h"
#include "messaging/api/KrMessagingClient.h"
#include "messaging/api/Utils/Translate.h"
#include "messaging/db/DbManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

namespace CloudStoreTest {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

inline const std::string Mdn = "5551234567";
// Three parts: the device id is the middle one.
inline const std::string Token = "tok_dev7_c41f09";
inline const std::string DeviceId = "dev7";
inline const std::string NimPath = "/nim";

struct ConnectionEvent {
    std::string text; // "NIM:HTTP:Synching"
    std::string code;
    Clock::time_point at;
};

class ConnectionEvents : public KorvelMessaging::Events::IMessagingConnection {
public:
    void handleMessagingConnectionEvent(const void*, KorvelMessaging::Events::MessagingConnectionEventArgs& a) override
    {
        using KorvelMessaging::Utils::Translate;
        ConnectionEvent e{Translate::MessagingConnectionTypeToString(a.getMessagingConnectionType()) + ":" +
                              Translate::MessagingConnectionInterfaceToString(a.getMessagingConnectionInterface()) + ":" +
                              Translate::MessagingConnectionStateToString(a.getMessagingConnectionState()),
                          Translate::MessagingConnectionCodeToString(a.getMessagingConnectionCode()), Clock::now()};
        {
            std::lock_guard<std::mutex> lock(mutex);
            events.push_back(e);
            // Notified under the lock: a waiter that sees the change may destroy this at once.
            changed.notify_all();
        }
    }
    std::vector<ConnectionEvent> all()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return events;
    }
    // The first event with this text, waiting up to timeout for it.
    bool waitFor(const std::string& text, std::chrono::milliseconds timeout, ConnectionEvent* found = nullptr)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, timeout, [&] {
            for (const auto& e : events)
                if (e.text == text) {
                    if (found)
                        *found = e;
                    return true;
                }
            return false;
        });
    }
    // Waits until `n` events with this text have arrived.
    bool waitForCount(const std::string& text, size_t n, std::chrono::milliseconds timeout = 60s)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, timeout, [&] {
            size_t seen = 0;
            for (const auto& e : events)
                seen += e.text == text;
            return seen >= n;
        });
    }
    size_t count(const std::string& text)
    {
        std::lock_guard<std::mutex> lock(mutex);
        size_t n = 0;
        for (const auto& e : events)
            n += e.text == text;
        return n;
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<ConnectionEvent> events;
};

// Milliseconds from `from` to `to`.
inline long long millisBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count();
}

class CloudStoreFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("KORVEL_QRO_BASE_URL", server.baseUrl().c_str(), 1);
        ::setenv("KORVEL_NIM_CONFIG_URL", (server.baseUrl() + "/cfg").c_str(), 1);
        client = KorvelMessaging::KrMessagingClient::getInstance(
            {{KorvelMessaging::Enums::ConfigKey::DbDirectory, dbDir.str()},
             {KorvelMessaging::Enums::ConfigKey::CertAuthLocation, server.caFile()},
             {KorvelMessaging::Enums::ConfigKey::CryptoKey, "store-key"}});
        ASSERT_EQ(client->getClientState(), KorvelMessaging::Enums::ClientState::Ok);
        client->registerMessagingConnectionEvents(&events);
        db()->updateQroConfigMdnLoginToken(Mdn, Token);
        db()->updateQroConfigConfig(apiUri(), "ssl://localhost:1", 1);
    }
    void TearDown() override
    {
        if (client) {
            client->unregisterMessagingConnectionEvents(&events);
            KorvelMessaging::KrMessagingClient::deleteInstance();
        }
    }

    static KorvelMessaging::Db::DbManager* db() { return KorvelMessaging::Db::DbManager::getInstance(); }
    KorvelMessaging::Qro::QroConfig account() { return db()->getQroConfig(); }
    std::string apiUri() const { return server.baseUrl() + NimPath; }

    // Requests to the path, in arrival order.
    std::vector<TestSupport::HttpsRequest> requestsTo(const std::string& path) const
    {
        std::vector<TestSupport::HttpsRequest> found;
        for (auto& r : const_cast<TestSupport::HttpsServer&>(server).requests())
            if (r.path == path)
                found.push_back(r);
        return found;
    }
    static TestSupport::HttpsResponse json(int status, const std::string& body)
    {
        return TestSupport::HttpsResponse{status, {{"Content-Type", "application/json"}}, body};
    }
    // Lines logged so far that contain the text.
    std::vector<std::string> logged(const std::string& text)
    {
        std::vector<std::string> found;
        for (const std::string& line : log.lines())
            if (line.find(text) != std::string::npos)
                found.push_back(line);
        return found;
    }

    TestSupport::HttpsServer server;
    TestSupport::TempDir dbDir{"tessel-nim-db"};
    StoreTest::LogCapture log;
    ConnectionEvents events;
    KorvelMessaging::KrMessagingClient* client = nullptr;
};

} // namespace CloudStoreTest
