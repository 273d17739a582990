// A host that ends its process through exit() while its provisioning listener is still blocked in
// an event delivery. The listener is released only after exit() has run every destructor of the
// libraries' static data; it then reads the event's text and the enumeration texts, as a host that
// logs its events would, and prints them:
//
//   texts after exit: <args text> | <every provisioning state's text, comma-separated>
//
// Usage: messaging_exit_host <folder for the store and attachments>

#include "messaging/api/Events/IProvisioning.h"
#include "messaging/api/IKrMessagingClient.h"
#include "messaging/api/KrMessagingClientFactory.h"
#include "messaging/api/Utils/Translate.h"
#include "tests/messaging/ClientHost.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

extern "C" int __cxa_atexit(void (*function)(void*), void* argument, void* module);

namespace {

using namespace std::chrono_literals;
using KorvelMessaging::Enums::ConfigKey;
using KorvelMessaging::Enums::ProvisioningState;

// Plain atomics: they have nothing to destroy, so they stay usable after exit()'s destructors.
std::atomic<bool> exiting{false};
std::atomic<bool> inListener{false};
std::atomic<bool> released{false};
std::atomic<bool> listenerDone{false};

void say(const std::string& text)
{
    const std::string line = text + "\n";
    (void)!::write(STDOUT_FILENO, line.data(), line.size());
}

template <class Predicate>
bool waitUntil(Predicate done, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Runs after every other exit handler, the libraries' static destructors included: registered
// before any library is initialised (below), exit handlers run in the reverse order, and a handler
// that belongs to no module is not run early with the program's own destructors.
void releaseListenerLast(void*)
{
    if (!exiting.load())
        return;
    released.store(true);
    if (!waitUntil([] { return listenerDone.load(); }, 60s))
        say("listener did not finish");
    // The delivery thread logs once more after the listener returns.
    std::this_thread::sleep_for(200ms);
    say("exit handler done");
}

void registerBeforeLibraries(int, char**, char**)
{
    __cxa_atexit(releaseListenerLast, nullptr, nullptr);
}

// The executable's pre-initialisation functions run before the initialisers of its libraries.
__attribute__((section(".preinit_array"), used)) void (*const preinit)(int, char**, char**) = registerBeforeLibraries;

class BlockingListener : public KorvelMessaging::Events::IProvisioning {
public:
    void handleProvisioningEvent(const void*, KorvelMessaging::Events::ProvisioningEventArgs& args) override
    {
        if (inListener.exchange(true))
            return; // only the first event blocks
        waitUntil([] { return released.load(); }, 60s);
        std::string states;
        for (int state = 0; state <= static_cast<int>(ProvisioningState::UnprovisionError); ++state)
            states += (state ? "," : "") + KorvelMessaging::Utils::Translate::ProvisioningStateToString(
                                               static_cast<ProvisioningState>(state));
        say("texts after exit: " + args.toString() + " | " + states);
        listenerDone.store(true);
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: messaging_exit_host <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::filesystem::create_directories(folder + "/db");
    std::filesystem::create_directories(folder + "/attach");
    auto backEnd = std::make_unique<MessagingTest::QroBackEnd>();
    backEnd->answerAllOk("exit-host-token");
    ::setenv("KORVEL_QRO_BASE_URL", backEnd->server().baseUrl().c_str(), 1);

    static KorvelMessaging::KrMessagingClientFactory factory;
    // Both outlive main, as in a host that ends without tearing down.
    auto* listener = new BlockingListener;
    KorvelMessaging::IKrMessagingClient* client = factory.createKrMessagingClient(
        KorvelMessaging::Enums::ClientType::Real, {{ConfigKey::DbDirectory, folder + "/db"},
                                                   {ConfigKey::AttachmentDirectory, folder + "/attach"},
                                                   {ConfigKey::CryptoKey, "exit-host-key"},
                                                   {ConfigKey::CertAuthLocation, backEnd->server().caFile()},
                                                   {ConfigKey::LogLevel, "Debug"}});
    client->registerProvisioningEvents(listener);
    client->requestPin("5551234567", "Desk phone");
    // The first event blocks in the listener (and with it the later deliveries to it); the back end's
    // answer is awaited, so that only deliveries are under way when the process ends.
    if (!waitUntil([client] { return client->getProvisioningInfo().getProvisioningState() ==
                                     ProvisioningState::StateSentPin; },
                   60s)) {
        say("the back end's answer did not arrive");
        return 1;
    }
    std::this_thread::sleep_for(200ms);
    backEnd.reset();
    exiting.store(true);
    std::exit(0);
}
