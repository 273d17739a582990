// The encrypted voicemail store. "The pool keeps at least 1 and at most 10 SQLite connections":
// reads from several threads each take a pooled session. "The conversion copies the whole store
// once with the database engine's export function, not row by row": encrypting a plain store of
// many rows at start-up should cost about one copy of the file.
#include "voicemail/db/DbManager.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>

namespace {

using KorvelVisualVoicemail::Data::KrVoicemailInternal;
using KorvelVisualVoicemail::Db::DbManager;
using namespace KorvelVisualVoicemail::Enums;

const std::string Key = "bench-store-key";
constexpr std::uint32_t Rows = 1000;

KrVoicemailInternal voicemail(std::uint32_t n)
{
    KrVoicemailInternal row("vm-" + std::to_string(n));
    row.setFromEndpoint("5551230000");
    row.setToEndpoint("5559870000");
    row.setInitialTimeSecs(1700000000 + n);
    row.setUpdateTimeSecs(1700000000 + n);
    row.setDurationSecs(12);
    row.setUnseenFlag(n % 3 == 0);
    row.setUid(n);
    return row;
}

void fill(std::uint32_t from, std::uint32_t to)
{
    for (std::uint32_t n = from; n < to; ++n)
        DbManager::getInstance()->addVoicemailMessage(voicemail(n));
}

// The store the reads run on: Rows voicemails, encrypted; opened again when a benchmark has opened
// another one.
TestSupport::TempDir mainDir{"tessel-bench-vvm"};
std::atomic<bool> mainOpen{false};

void openMain()
{
    static std::once_flag filled;
    if (mainOpen.exchange(true))
        return;
    DbManager::deleteInstance();
    DbManager::getInstance()->init(mainDir.str(), ClientType::Real, EnvironmentType::Production, Key);
    std::call_once(filled, [] { fill(1, Rows + 1); });
}

void AddVoicemail(benchmark::State& state)
{
    openMain();
    std::uint32_t next = 1000000;
    for (auto _ : state) {
        if (!DbManager::getInstance()->addVoicemailMessage(voicemail(++next)))
            state.SkipWithError("insert failed");
    }
    for (std::uint32_t n = 1000001; n <= next; ++n)
        DbManager::getInstance()->deleteVoicemailMessage(n);
}

void VoicemailByUid(benchmark::State& state)
{
    if (state.thread_index() == 0)
        openMain();
    std::uint32_t uid = 1 + static_cast<std::uint32_t>(state.thread_index()) * 97;
    for (auto _ : state) {
        uid = uid % Rows + 1;
        if (DbManager::getInstance()->getVoicemailMessage(uid).getUid() != uid)
            state.SkipWithError("row not found");
    }
}

void VoicemailsInWindow(benchmark::State& state)
{
    openMain();
    for (auto _ : state) {
        auto rows = DbManager::getInstance()->getVoicemails(0, UINT64_MAX / 2, TimestampType::Initial,
                                                            OrderByType::Descending);
        if (rows.size() != Rows)
            state.SkipWithError("wrong row count");
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

void UnseenCount(benchmark::State& state)
{
    openMain();
    for (auto _ : state)
        benchmark::DoNotOptimize(DbManager::getInstance()->getUnseenVoicemailMessageCount());
}

// Opening a plain store of state.range(0) voicemails with a key encrypts it (state OkNow).
void EncryptPlainStoreAtOpen(benchmark::State& state)
{
    const auto rows = static_cast<std::uint32_t>(state.range(0));
    TestSupport::TempDir plain{"tessel-bench-vvm-plain"};
    DbManager::deleteInstance();
    mainOpen = false;
    DbManager::getInstance()->init(plain.str(), ClientType::Real, EnvironmentType::Production, "");
    fill(1, rows + 1);
    DbManager::deleteInstance();
    for (auto _ : state) {
        state.PauseTiming();
        TestSupport::TempDir copy{"tessel-bench-vvm-copy"};
        std::filesystem::copy(plain.path(), copy.path(), std::filesystem::copy_options::recursive);
        state.ResumeTiming();
        DbManager::getInstance()->init(copy.str(), ClientType::Real, EnvironmentType::Production, Key);
        state.PauseTiming();
        const bool converted = DbManager::getInstance()->getDbEncryptionState() == DbEncryptionState::OkNow
            && DbManager::getInstance()->getAllVoicemailMessages().size() == rows;
        DbManager::deleteInstance();
        state.ResumeTiming();
        if (!converted) {
            state.SkipWithError("store not converted");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

} // namespace

BENCHMARK(AddVoicemail)->Unit(benchmark::kMicrosecond);
BENCHMARK(VoicemailByUid)->Threads(1)->Threads(4)->Threads(8)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(VoicemailsInWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(UnseenCount)->Unit(benchmark::kMicrosecond);
BENCHMARK(EncryptPlainStoreAtOpen)->Arg(100)->Arg(Rows)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
