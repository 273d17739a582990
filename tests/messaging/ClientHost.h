#pragma once

// The host's side of the messaging client for tests: listeners that record what reaches them (on
// the library's threads) and a client made through the factory against a scripted back end.
//
// The library keeps process-wide state (the logger lives for ever, the store manager is one per
// process): each test runs in a process of its own (ctest starts one per test). Each client made
// trusts the CA of its own configuration.

#include "messaging/api/Events/IProvisioning.h"
#include "messaging/api/Events/ILogging.h"
#include "messaging/api/IKrMessagingClient.h"
#include "messaging/api/KrMessagingClientFactory.h"
#include "messaging/api/Library.h"

#include "tests/support/HttpsServer.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/TempDir.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace MessagingTest {

using namespace std::chrono_literals;
using KorvelMessaging::Enums::ProvisioningCode;
using KorvelMessaging::Enums::ProvisioningState;

// Waits on a condition over recorded items with a bounded time-out.
template <class Item>
class Recorder {
public:
    void add(Item item)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            items.push_back(std::move(item));
            // Notified under the lock: a waiter that sees the change may destroy this at once.
            changed.notify_all();
        }
    }
    std::vector<Item> all() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return items;
    }
    bool waitFor(const std::function<bool(const std::vector<Item>&)>& done,
                 std::chrono::milliseconds timeout = 60s) const
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, timeout, [&] { return done(items); });
    }

private:
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::vector<Item> items;
};

// The host's logging listener.
using LogRecorder = TestSupport::LogRecorder<KorvelMessaging::Library>;

struct ProvisioningEvent {
    ProvisioningState state;
    ProvisioningCode code;
    std::string errorText;
    std::string errorDescription;
    std::thread::id thread;
};

class ProvisioningRecorder : public KorvelMessaging::Events::IProvisioning, public Recorder<ProvisioningEvent> {
public:
    void handleProvisioningEvent(const void*, KorvelMessaging::Events::ProvisioningEventArgs& args) override;
    // Waits for an event of this state and returns it; fails the test when none comes.
    ProvisioningEvent waitForState(ProvisioningState state, std::chrono::milliseconds timeout = 60s) const;
    // Waits until `count` events of this state have come (the recorder keeps the events of every
    // client the host made, so a later start's event is not the first of its state).
    bool waitForCount(ProvisioningState state, size_t count, std::chrono::milliseconds timeout = 60s) const;
    bool has(ProvisioningState state) const;

    // Called inside the callback, on the delivery thread (for slow or throwing listeners).
    std::function<void(const ProvisioningEvent&)> onEvent;
};

// A scripted provisioning back end: the HTTPS server with the back end's form requests.
class QroBackEnd {
public:
    static constexpr const char* PinPath = "/services/generatePIN";
    static constexpr const char* LoginPath = "/services/v4/loginPINToken";
    static constexpr const char* ProvisionPath = "/services/v6/qroProvisioning";
    static constexpr const char* UserQueryPath = "/services/v4/qro_user_query";
    static constexpr const char* DevicesPath = "/services/v4/linkedDevices";

    explicit QroBackEnd(TestSupport::HttpsServer::ServedCertificate served =
                            TestSupport::HttpsServer::ServedCertificate::Localhost);

    TestSupport::HttpsServer& server() { return https; }
    void answer(const std::string& path, TestSupport::HttpsResponse response) { https.on("POST", path, response); }
    void answer(const std::string& path, TestSupport::HttpsServer::Handler handler)
    {
        https.on("POST", path, std::move(handler));
    }
    // A JSON answer with the given status.
    static TestSupport::HttpsResponse json(int status, const std::string& body);
    // The good answers of a whole provisioning: PIN sent, token `token`, device provisioned.
    void answerAllOk(const std::string& token);
    std::vector<TestSupport::HttpsRequest> requestsTo(const std::string& path) const;

private:
    TestSupport::HttpsServer https;
};

// The host: a real client made through the factory, with its own store and attachment folders,
// whose back end is `backEnd` (its URL is handed over through the library's setting).
class Host {
public:
    using ConfigMap = KorvelMessaging::KrMessagingClientFactory::ConfigMap;

    explicit Host(QroBackEnd* backEnd);
    ~Host();

    // Creates the client; without a CertAuthLocation of its own the map gets the back end's CA file.
    KorvelMessaging::IKrMessagingClient* create(ConfigMap extra = {}, bool withCa = true);
    void destroy();
    KorvelMessaging::IKrMessagingClient* client() const { return realClient; }

    ConfigMap baseMap() const;

    // requestPin and getLoginToken through to Provisioned.
    void provision(const std::string& mdn, const std::string& pin);

    KorvelMessaging::KrMessagingClientFactory factory;
    LogRecorder log;
    ProvisioningRecorder provisioning;
    TestSupport::TempDir dbDir{"tessel-krm-db"};
    TestSupport::TempDir attachDir{"tessel-krm-attach"};

private:
    QroBackEnd* backEnd;
    KorvelMessaging::IKrMessagingClient* realClient = nullptr;
};

// The text of the std::logic_error (std::invalid_argument included) that `call` throws.
inline std::string messageOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::logic_error& e) {
        return e.what();
    }
    return "<no exception>";
}

// A valid MDN and its country-code form.
inline const std::string Mdn = "5551234567";
inline const std::string MdnPlusOne = "+15551234567";

} // namespace MessagingTest
