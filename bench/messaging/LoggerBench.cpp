// What a log line costs its caller. "A line that does not pass, or that finds no listener, costs
// one flag test and one comparison"; "a caller never waits for a delivery": a passing line is
// queued for the logging thread and the caller goes on, however slow the host's listener is.
#include "bench/DeliveryCount.h"
#include "messaging/api/Utils/Logger.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace {

using KorvelMessaging::Enums::LogLevel;
using KorvelMessaging::Utils::Logger;

const std::string Client = "KrMessagingClient::";
const std::string Line = "ImapAgent::sync: folder INBOX, 42 messages, highest uid 1234";

// A host listener that can be held: while closed, the first delivery blocks the logging thread.
class HeldListener : public KorvelMessaging::Events::ILogging {
public:
    void handleLoggingEvent(const void*, KorvelMessaging::Events::LoggingEventArgs&) override
    {
        std::unique_lock<std::mutex> lock(mMutex);
        mOpened.wait(lock, [this] { return mOpen; });
        lock.unlock();
        delivered.add();
    }
    void close()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mOpen = false;
    }
    void open()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mOpen = true;
        mOpened.notify_all();
    }
    DeliveryCount delivered;

private:
    std::mutex mMutex;
    std::condition_variable mOpened;
    bool mOpen = true;
};

HeldListener listener;

void LineBelowLevel(benchmark::State& state)
{
    Logger& logger = Logger::getInstance();
    logger.setLogLevel(LogLevel::Info);
    logger.registerLoggingEvents(&listener, Client);
    for (auto _ : state)
        logger.verbose(Line);
    logger.unregisterLoggingEvents(&listener, Client);
}

void LineWithoutListener(benchmark::State& state)
{
    Logger& logger = Logger::getInstance();
    logger.setLogLevel(LogLevel::Info);
    for (auto _ : state)
        logger.info(Line);
}

// What callers that build long texts test first.
void LevelTestBeforeBuildingText(benchmark::State& state)
{
    Logger::getInstance().setLogLevel(LogLevel::Info);
    for (auto _ : state)
        benchmark::DoNotOptimize(Logger::isLevelEnabledStatic(LogLevel::Debug));
}

// A passing line while the listener is stuck in a delivery: the caller's cost is the queueing only.
// "delivered" counts the lines the listener finished during the loop (0: nobody waited for it).
void LineQueuedWhileListenerIsBusy(benchmark::State& state)
{
    Logger& logger = Logger::getInstance();
    logger.setLogLevel(LogLevel::Info);
    logger.registerLoggingEvents(&listener, Client);
    const long before = listener.delivered.get();
    listener.close();
    logger.info("held");
    for (auto _ : state)
        logger.info(Line);
    const long duringLoop = listener.delivered.get() - before;
    listener.open();
    listener.delivered.waitFor(before + 1 + static_cast<long>(state.iterations()));
    logger.unregisterLoggingEvents(&listener, Client);
    state.counters["delivered"] = static_cast<double>(duringLoop);
}

} // namespace

BENCHMARK(LineBelowLevel);
BENCHMARK(LineWithoutListener);
BENCHMARK(LevelTestBeforeBuildingText);
// Every queued line stays in memory until the listener is free: a fixed count keeps that bounded.
BENCHMARK(LineQueuedWhileListenerIsBusy)->Iterations(200000);
BENCHMARK_MAIN();
