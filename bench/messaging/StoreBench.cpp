// The encrypted message store. "Sessions are reused through the pool": taking a pooled session
// should cost far less than opening and keying a new one. "The account-value operations read the
// account row from the database on every call; nothing is cached": each read is one statement on a
// pooled session, and a write is seen by the next read.
#include "bench/HeapCounter.h"

#include "messaging/db/DbManager.h"
#include "messaging/db/DbSessionPool.h"
#include "messaging/api/Utils/Logger.h"
#include "tests/support/TempDir.h"

#include <Poco/Data/SQLite/Connector.h>
#include <Poco/Data/Session.h>

#include <benchmark/benchmark.h>

#include <string>

namespace {

using KorvelMessaging::Db::DbManager;
using KorvelMessaging::Db::DbSessionPool;
using namespace Poco::Data::Keywords;

const std::string Key = "bench-store-key";

// One store for the whole program, opened as the client opens it.
struct Store {
    Store()
    {
        DbManager::getInstance()->init(dir.str(), Key);
        DbManager::getInstance()->updateQroConfigMdnLoginToken("5551234567", "token");
    }
    std::string file() const { return (dir / DbManager::DbFileName).string(); }
    TestSupport::TempDir dir{"tessel-bench-store"};
};

Store& store()
{
    static Store* const instance = new Store;
    return *instance;
}

int countTables(Poco::Data::Session& session)
{
    int count = 0;
    session << "SELECT COUNT(*) FROM sqlite_master", into(count), now;
    return count;
}

// A session from the pool and one statement on it; the session goes back at the end of the block.
void PooledSession(benchmark::State& state)
{
    Poco::Data::SQLite::Connector::registerConnector();
    DbSessionPool pool("SQLite", store().file(), Key);
    for (auto _ : state) {
        Poco::Data::Session session = pool.get();
        benchmark::DoNotOptimize(countTables(session));
    }
}

// What the pool saves: a new connection, keyed, and the same statement (the first statement on a
// keyed connection derives the key).
void NewKeyedSession(benchmark::State& state)
{
    Poco::Data::SQLite::Connector::registerConnector();
    store();
    for (auto _ : state) {
        Poco::Data::Session session("SQLite", store().file());
        DbSessionPool::applyKey(session, Key);
        benchmark::DoNotOptimize(countTables(session));
    }
}

// One account-value read (the whole account row) with the host's logging listener registered.
struct NoListener : KorvelMessaging::Events::ILogging {
    void handleLoggingEvent(const void*, KorvelMessaging::Events::LoggingEventArgs&) override {}
};

void AccountValueRead(benchmark::State& state)
{
    store();
    NoListener listener;
    KorvelMessaging::Utils::Logger::getInstance().registerLoggingEvents(&listener, "Bench::");
    for (auto _ : state)
        benchmark::DoNotOptimize(DbManager::getInstance()->getQroConfig().getMdn());
    KorvelMessaging::Utils::Logger::getInstance().unregisterLoggingEvents(&listener, "Bench::");
}

// A write followed by the read that must see it.
void AccountValueWriteThenRead(benchmark::State& state)
{
    store();
    int64_t time = 0;
    for (auto _ : state) {
        DbManager::getInstance()->updateQroConfigEvent(++time);
        if (DbManager::getInstance()->getQroConfig().getMsgStorageNimLastEventTimeMillis() != time)
            state.SkipWithError("the read did not see the write");
    }
}

// The same read while the host has no logging listener: the store's session log lines are kept
// for a listener that may still come. retained_bytes_per_read is the heap that stays behind.
void AccountValueReadWithoutListener(benchmark::State& state)
{
    store();
    const std::int64_t before = HeapCounter::gCurrent.load();
    for (auto _ : state)
        benchmark::DoNotOptimize(DbManager::getInstance()->getQroConfig().getMdn());
    state.counters["retained_bytes_per_read"] =
        static_cast<double>(HeapCounter::gCurrent.load() - before) / static_cast<double>(state.iterations());
}

} // namespace

BENCHMARK(PooledSession)->Unit(benchmark::kMicrosecond);
BENCHMARK(NewKeyedSession)->Unit(benchmark::kMicrosecond);
BENCHMARK(AccountValueRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(AccountValueRead)->Threads(4)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(AccountValueWriteThenRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(AccountValueReadWithoutListener)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
