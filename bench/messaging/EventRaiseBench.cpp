// Raising an event to the host. "The raising threads (sync agents, MQTT callbacks, timers, tasks)
// never wait for the host: the launch costs one log line, three copies and a thread start." Each
// event reaches the host's listener on a thread of its own; the raising thread's cost should be the
// launch, whether the listener returns at once or takes long.
#include "bench/DeliveryCount.h"
#include "messaging/api/KrMessagingClient.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

namespace {

using KorvelMessaging::KrMessagingClient;
using namespace KorvelMessaging::Enums;

// A host listener that takes `delay` for every message event.
class SlowHost : public KorvelMessaging::Events::IMessageManagement {
public:
    std::chrono::milliseconds delay{0};

    void handleMessageEvent(const void*, KorvelMessaging::Events::MessageManagementMessageEventArgs&) override
    {
        std::this_thread::sleep_for(delay);
        delivered.add();
    }
    void handleConversationEvent(const void*, KorvelMessaging::Events::MessageManagementConversationEventArgs&) override
    {
    }
    void handleAttachmentEvent(const void*, KorvelMessaging::Events::MessageManagementAttachmentEventArgs&) override {}

    DeliveryCount delivered;
};

// The raise loop against a listener taking state.range(0) ms per event. "delivered" counts the
// events the listener finished while the loop ran.
void RaiseMessageEvent(benchmark::State& state)
{
    TestSupport::TempDir dbDir{"tessel-bench-events"};
    KrMessagingClient* client = KrMessagingClient::getInstance({{ConfigKey::DbDirectory, dbDir.str()}});
    SlowHost host;
    host.delay = std::chrono::milliseconds(state.range(0));
    client->registerMessageManagementEvents(&host);
    const KorvelMessaging::Data::KrMessage message;
    for (auto _ : state)
        client->notifyMessageManagementMessageEvent(message, MessageManagementType::Add);
    const long duringLoop = host.delivered.get();
    host.delivered.waitFor(static_cast<long>(state.iterations()));
    client->unregisterMessageManagementEvents(&host);
    KrMessagingClient::deleteInstance();
    state.counters["delivered"] = static_cast<double>(duringLoop);
}

} // namespace

BENCHMARK(RaiseMessageEvent)->Arg(0)->Unit(benchmark::kMicrosecond);
// Every slow delivery holds a thread until it ends: a fixed count keeps their number bounded.
BENCHMARK(RaiseMessageEvent)->Arg(100)->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
