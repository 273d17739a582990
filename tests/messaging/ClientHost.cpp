/*
 * Runs a real messaging client against a scripted HTTPS back end and records what the client
 * reports. Host publishes the back end's URL when it is constructed, create merges the
 * configuration and attaches the recorders, and provision then takes the client through PIN and
 * login token. Events arrive on the library's threads and reach the test thread through the
 * recorder's locked list, on which the wait methods block. The back end's answers must be scripted
 * before the client sends the requests they serve.
 */
#include "tests/messaging/ClientHost.h"

#include "messaging/api/Utils/Translate.h"
#include "tests/support/SecretSearch.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace MessagingTest {

using KorvelMessaging::Enums::ClientType;
using KorvelMessaging::Enums::ConfigKey;
using KorvelMessaging::Utils::Translate;

void ProvisioningRecorder::handleProvisioningEvent(const void*, KorvelMessaging::Events::ProvisioningEventArgs& args)
{
    ProvisioningEvent event{args.getProvisioningState(), args.getProvisioningCode(), args.getErrorText(),
                            args.getErrorDescription(), std::this_thread::get_id()};
    // Recorded before the callback runs, so a slow or throwing onEvent cannot hide the event from
    // waiters. A waiter may therefore go on while onEvent is still running.
    add(event);
    if (onEvent)
        onEvent(event);
}

// Returns the earliest recorded event of the state, even one that came before the call. On
// time-out it adds a non-fatal failure and returns an empty event, so the test continues.
ProvisioningEvent ProvisioningRecorder::waitForState(ProvisioningState state, std::chrono::milliseconds timeout) const
{
    auto find = [state](const std::vector<ProvisioningEvent>& events) -> const ProvisioningEvent* {
        for (const auto& e : events)
            if (e.state == state)
                return &e;
        return nullptr;
    };
    waitFor([&](const std::vector<ProvisioningEvent>& events) { return find(events) != nullptr; }, timeout);
    // find returns a pointer into the list it is given, so this copy must stay alive until the
    // event has been returned.
    const auto events = all();
    if (const ProvisioningEvent* e = find(events))
        return *e;
    ADD_FAILURE() << "no provisioning event " << Translate::ProvisioningStateToString(state);
    return {};
}

// Adds one for each match: after SentPin, Provisioned, Provisioned, a count of 2 for Provisioned
// is met. A time-out gives false without failing the test.
bool ProvisioningRecorder::waitForCount(ProvisioningState state, size_t count, std::chrono::milliseconds timeout) const
{
    return waitFor(
        [&](const std::vector<ProvisioningEvent>& events) {
            size_t seen = 0;
            for (const auto& e : events)
                seen += e.state == state;
            return seen >= count;
        },
        timeout);
}

bool ProvisioningRecorder::has(ProvisioningState state) const
{
    for (const auto& e : all())
        if (e.state == state)
            return true;
    return false;
}

QroBackEnd::QroBackEnd(TestSupport::HttpsServer::ServedCertificate served) : https(served) {}

TestSupport::HttpsResponse QroBackEnd::json(int status, const std::string& body)
{
    return {status, {{"Content-Type", "application/json"}}, body};
}

// Scripts four paths; DevicesPath is left to the test that needs it. The token is pasted into the
// JSON unescaped, so it must hold no quotes or backslashes.
void QroBackEnd::answerAllOk(const std::string& token)
{
    TestSupport::SecretSearch::remember(token);
    answer(PinPath, json(200, R"({"status":"OK","statusInfo":"PIN sent"})"));
    answer(LoginPath, json(200, R"({"status":"OK","loginToken":")" + token + R"("})"));
    answer(ProvisionPath, json(200, R"({"status":"OK","statusInfo":""})"));
    answer(UserQueryPath, json(200, R"({"status":"OK","QROUserFlag":"YES","QROUserStatus":""})"));
}

std::vector<TestSupport::HttpsRequest> QroBackEnd::requestsTo(const std::string& path) const
{
    std::vector<TestSupport::HttpsRequest> found;
    for (auto& r : const_cast<TestSupport::HttpsServer&>(https).requests())
        if (r.path == path)
            found.push_back(r);
    return found;
}

Host::Host(QroBackEnd* backEnd) : backEnd(backEnd)
{
    // The variable is process-wide and overwritten each time, so the last Host built with a back
    // end decides the URL. It has to be set before create makes the client.
    if (backEnd)
        ::setenv("KORVEL_QRO_BASE_URL", backEnd->server().baseUrl().c_str(), 1);
}

Host::~Host()
{
    // Runs while the members still exist, so the client is deleted before the factory and the
    // recorders it reports to.
    destroy();
}

Host::ConfigMap Host::baseMap() const
{
    ConfigMap map{{ConfigKey::DbDirectory, dbDir.str()},
                  {ConfigKey::AttachmentDirectory, attachDir.str()},
                  {ConfigKey::CryptoKey, "host-key"},
                  {ConfigKey::LogLevel, "Debug"}};
    if (backEnd)
        map[ConfigKey::CertAuthLocation] = backEnd->server().caFile();
    return map;
}

KorvelMessaging::IKrMessagingClient* Host::create(ConfigMap extra, bool withCa)
{
    // The CA entry is erased before the extras are laid over the map, so a test can pass withCa as
    // false and still supply its own CA. Extras win over defaults: LogLevel "Info" replaces
    // "Debug".
    ConfigMap map = baseMap();
    if (!withCa)
        map.erase(ConfigKey::CertAuthLocation);
    for (auto& entry : extra)
        map[entry.first] = entry.second;
    if (map.count(ConfigKey::CryptoKey))
        TestSupport::SecretSearch::remember(map[ConfigKey::CryptoKey]);
    realClient = factory.createKrMessagingClient(ClientType::Real, map);
    realClient->registerLoggingEvents(&log);
    // Logging is attached whatever the state, so a client that failed to start can still be heard;
    // provisioning events are registered only when the state is Ok.
    if (realClient->getClientState() == KorvelMessaging::Enums::ClientState::Ok)
        realClient->registerProvisioningEvents(&provisioning);
    return realClient;
}

void Host::destroy()
{
    // Lets the destructor follow an explicit destroy without deleting the client twice.
    if (!realClient)
        return;
    realClient->unregisterLoggingEvents(&log);
    factory.deleteKrMessagingClient(ClientType::Real, realClient);
    realClient = nullptr;
}

// Needs a client from create. The login token is requested only after the PIN is reported sent.
// Both waits accept earlier events, so for a second provisioning on the same Host they can return
// at once; waitForCount tells the rounds apart.
void Host::provision(const std::string& mdn, const std::string& pin)
{
    realClient->requestPin(mdn, "Desk phone");
    provisioning.waitForState(ProvisioningState::StateSentPin);
    realClient->getLoginToken(mdn, pin);
    provisioning.waitForState(ProvisioningState::Provisioned);
}

} // namespace MessagingTest
