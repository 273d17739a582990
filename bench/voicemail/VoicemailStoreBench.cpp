// The encrypted voicemail store. "The pool keeps at least 1 and at most 10 SQLite connections":
// reads from several threads each take a pooled session. "The conversion copies the whole store
// once with the database engine's export function, not row by row": encrypting a plain store of
// many rows at start-up should cost about one copy of the file.
#include "voicemail/db/DbManager.h"
#include "voicemail/db/DbStatements.h"
#include "tests/support/TempDir.h"

#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>

// sqlite3.h declares this function only when SQLITE_HAS_CODEC is defined, so the prototype is
// written out here. The C linkage must stay, or the linker would look for a C++ name that
// SQLCipher does not export.
extern "C" int sqlite3_key(sqlite3* db, const void* key, int keyLength);

namespace {

using KorvelVisualVoicemail::Data::KrVoicemailInternal;
using KorvelVisualVoicemail::Db::DbManager;
using namespace KorvelVisualVoicemail::Enums;

// The main store, the raw writer and the conversion benchmark share this one key, so no difference
// between their figures comes from the key.
const std::string Key = "bench-store-key";
constexpr std::uint32_t Rows = 1000;

// Builds the row from the uid alone, so the same n gives the same row in the store and in the raw
// writer. For n = 6 the id is "vm-6", both times are 1700000006 and the row is unseen, because 6
// divides by 3; n = 7 gives a seen row.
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

// The range is half open: fill(1, Rows + 1) writes uids 1 to 1000. VoicemailByUid relies on that
// run having no gap.
void fill(std::uint32_t from, std::uint32_t to)
{
    for (std::uint32_t n = from; n < to; ++n)
        DbManager::getInstance()->addVoicemailMessage(voicemail(n));
}

// The store the reads run on: Rows voicemails, encrypted; opened again when a benchmark has opened
// another one.
TestSupport::TempDir mainDir{"tessel-bench-vvm"};
// Tells whether the single DbManager instance is on the main store at present. Whoever opens
// another store through DbManager has to set it back to false, as EncryptPlainStoreAtOpen does, or
// the next openMain would return with the wrong store open.
std::atomic<bool> mainOpen{false};

// To be called from one thread at a time: the flag is set before the store is open, so a second
// caller would return at once and could reach a store that is not ready.
void openMain()
{
    // The directory lives as long as the program, so a later opening finds the rows of the first
    // one. Filling again would add uids 1 to 1000 a second time.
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
    // Starts far above the uids of the main rows. It can start from the same number on each run
    // because the rows are deleted again at the end.
    std::uint32_t next = 1000000;
    for (auto _ : state) {
        if (!DbManager::getInstance()->addVoicemailMessage(voicemail(++next)))
            state.SkipWithError("insert failed");
    }
    // This runs after the timed loop, so the deletions are not measured. The benchmark library may
    // call the function several times while it looks for an iteration count, and each call needs
    // these uids free. Three iterations insert 1000001 to 1000003, and exactly these are deleted,
    // since next is raised before it is used.
    for (std::uint32_t n = 1000001; n <= next; ++n)
        DbManager::getInstance()->deleteVoicemailMessage(n);
}

// The writes a synchronisation makes for every new voicemail, through the store: the attachment
// row made before the fetch, then the voicemail and the finished attachment row in one transaction.
void AddVoicemailAsTheSynchronisation(benchmark::State& state)
{
    openMain();
    static std::uint32_t next = 2000000; // uids go on from one run of the benchmark to the next
    for (auto _ : state) {
        const KrVoicemailInternal row = voicemail(++next);
        KorvelVisualVoicemail::Data::KrAttachmentInternal attachment;
        attachment.setId("att-" + std::to_string(next));
        attachment.setUid(next);
        attachment.setContentId("VM_");
        // At this point the row has only its id, its uid and the content id "VM_". The path, file
        // name, type and size follow in the second write.
        bool ok = DbManager::getInstance()->addAttachment(attachment);
        attachment.setPath("/tmp/attachments");
        attachment.setFilename(attachment.getId() + ".amr");
        attachment.setContentType("audio/amr");
        attachment.setSize(40000);
        // The link goes both ways: the attachment takes the voicemail's id as its content id here,
        // and the voicemail takes the attachment's id below. Both have to be set before the joint
        // write.
        attachment.setContentId(row.getId());
        KrVoicemailInternal linked = row;
        linked.setAttachmentId(attachment.getId());
        ok = ok && DbManager::getInstance()->addVoicemailMessageWithAttachment(linked, attachment);
        if (!ok)
            state.SkipWithError("insert failed");
    }
    state.SetItemsProcessed(state.iterations());
}

// The same rows written straight through SQLCipher's C API on a store of the same schema, key,
// journal (write-ahead log) and synchronous setting, with statements prepared once.
class RawVoicemailStore {
public:
    explicit RawVoicemailStore(const std::string& path)
    {
        check(sqlite3_open(path.c_str(), &mDb), "open");
        check(sqlite3_key(mDb, Key.data(), static_cast<int>(Key.size())), "key");
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=NORMAL");
        namespace Sql = KorvelVisualVoicemail::Db::Sql;
        // Tables come before their indexes, and all of them before the prepares below, because
        // SQLite resolves table and column names when it prepares a statement.
        for (const char* sql : {Sql::CreateKrVoicemail, Sql::CreateKrAttachment, Sql::CreateVoicemailUidIndex,
                                Sql::CreateVoicemailOriginalUidIndex, Sql::CreateAttachmentUidIndex,
                                Sql::CreateVoicemailUniqueUidIndex, Sql::CreateAttachmentUniqueUidIndex})
            exec(sql);
        prepare(&mInsertAttachment, Sql::InsertAttachment);
        prepare(&mInsertVoicemail, Sql::InsertVoicemail);
        prepare(&mUpdateAttachment, Sql::UpdateAttachment);
        prepare(&mBegin, "BEGIN");
        prepare(&mCommit, "COMMIT");
    }
    ~RawVoicemailStore()
    {
        // Statements are finalized before the close, since sqlite3_close refuses with SQLITE_BUSY
        // while any remain. Finalizing a null pointer does nothing.
        for (sqlite3_stmt* s : {mInsertAttachment, mInsertVoicemail, mUpdateAttachment, mBegin, mCommit})
            sqlite3_finalize(s);
        sqlite3_close(mDb);
    }
    // Makes two commits per voicemail, as the store's benchmark makes two calls: the first
    // attachment insert stands outside BEGIN and commits by itself, then the voicemail and the
    // attachment update share one transaction. Each n must be new to this database because of the
    // unique uid indexes.
    void add(std::uint32_t n)
    {
        const KrVoicemailInternal v = voicemail(n);
        const std::string id = "att-" + std::to_string(n);
        const std::string uid = std::to_string(n);
        // SQLite rejects a bind on a statement that has been stepped and not reset, so the reset
        // comes before the first bind. It keeps the old bindings, and each parameter is therefore
        // bound anew.
        sqlite3_reset(mInsertAttachment);
        // SQLite numbers parameters from 1, so i starts at 0 and is raised before each bind. The
        // order of the binds has to follow the order of the parameters in the SQL text, and i
        // returns to 0 for each statement.
        int i = 0;
        text(mInsertAttachment, ++i, id);
        text(mInsertAttachment, ++i, "");
        text(mInsertAttachment, ++i, "");
        text(mInsertAttachment, ++i, "");
        sqlite3_bind_int64(mInsertAttachment, ++i, 0);
        text(mInsertAttachment, ++i, "VM_");
        text(mInsertAttachment, ++i, uid);
        step(mInsertAttachment, "insert attachment");
        step(mBegin, "begin");
        sqlite3_reset(mInsertVoicemail);
        i = 0;
        text(mInsertVoicemail, ++i, v.getId());
        text(mInsertVoicemail, ++i, v.getFromEndpoint());
        text(mInsertVoicemail, ++i, v.getToEndpoint());
        sqlite3_bind_int64(mInsertVoicemail, ++i, static_cast<sqlite3_int64>(v.getInitialTimeSecs()));
        sqlite3_bind_int64(mInsertVoicemail, ++i, static_cast<sqlite3_int64>(v.getUpdateTimeSecs()));
        sqlite3_bind_int64(mInsertVoicemail, ++i, v.getDurationSecs());
        sqlite3_bind_int64(mInsertVoicemail, ++i, static_cast<int>(v.getPriority()));
        sqlite3_bind_int64(mInsertVoicemail, ++i, static_cast<int>(v.getSensitivity()));
        sqlite3_bind_int64(mInsertVoicemail, ++i, v.isUnseenFlag() ? 1 : 0);
        text(mInsertVoicemail, ++i, id);
        sqlite3_bind_int64(mInsertVoicemail, ++i, static_cast<int>(v.getTranscriptionState()));
        sqlite3_bind_int64(mInsertVoicemail, ++i, static_cast<int>(v.getTranscriptionResult()));
        text(mInsertVoicemail, ++i, v.getTranscriptionText());
        text(mInsertVoicemail, ++i, uid);
        text(mInsertVoicemail, ++i, "0");
        step(mInsertVoicemail, "insert voicemail");
        sqlite3_reset(mUpdateAttachment);
        i = 0;
        text(mUpdateAttachment, ++i, "/tmp/attachments");
        text(mUpdateAttachment, ++i, id + ".amr");
        text(mUpdateAttachment, ++i, "audio/amr");
        sqlite3_bind_int64(mUpdateAttachment, ++i, 40000);
        text(mUpdateAttachment, ++i, v.getId());
        text(mUpdateAttachment, ++i, uid);
        text(mUpdateAttachment, ++i, id);
        step(mUpdateAttachment, "update attachment");
        step(mCommit, "commit");
    }

private:
    void check(int rc, const char* what)
    {
        if (rc != SQLITE_OK)
            throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(mDb));
    }
    void exec(const char* sql) { check(sqlite3_exec(mDb, sql, nullptr, nullptr, nullptr), sql); }
    void prepare(sqlite3_stmt** statement, const char* sql)
    {
        check(sqlite3_prepare_v2(mDb, sql, -1, statement, nullptr), sql);
    }
    // Runs a statement that gives no rows, so SQLITE_DONE is the one good result. The reset
    // afterwards ends the execution and leaves the statement ready for the next voicemail;
    // bindings survive both resets.
    void step(sqlite3_stmt* statement, const char* what)
    {
        sqlite3_reset(statement);
        if (sqlite3_step(statement) != SQLITE_DONE)
            throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(mDb));
        sqlite3_reset(statement);
    }
    static void text(sqlite3_stmt* statement, int index, const std::string& value)
    {
        // SQLITE_TRANSIENT makes SQLite take its own copy during the call. Callers pass
        // temporaries such as id + ".amr", which are gone before the statement is stepped, so a
        // plain pointer would dangle.
        sqlite3_bind_text(statement, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    }
    sqlite3* mDb = nullptr;
    sqlite3_stmt* mInsertAttachment = nullptr;
    sqlite3_stmt* mInsertVoicemail = nullptr;
    sqlite3_stmt* mUpdateAttachment = nullptr;
    sqlite3_stmt* mBegin = nullptr;
    sqlite3_stmt* mCommit = nullptr;
};

void RawSqlCipherAsTheSynchronisation(benchmark::State& state)
{
    TestSupport::TempDir dir{"tessel-bench-vvm-raw"};
    RawVoicemailStore raw((dir / "raw.db").string());
    // Unlike the store's counter this one is not static: each run has a new directory and an empty
    // database, so the same uids are free again.
    std::uint32_t next = 2000000;
    for (auto _ : state) {
        // An exception that left the benchmark function would end the whole program; caught here,
        // it fails this benchmark alone.
        try {
            raw.add(++next);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void VoicemailByUid(benchmark::State& state)
{
    // One thread opens the store for all. The library holds the threads at the start of the timed
    // loop until each has arrived, so none reads before openMain has returned.
    if (state.thread_index() == 0)
        openMain();
    // Spreads the threads over different rows: thread 3 starts from 292 and reads 293 first. The
    // step in the loop keeps the uid within 1 to Rows, as 999 leads to 1000 and 1000 leads back to
    // 1.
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
        // UINT64_MAX / 2 is 9223372036854775807, the largest integer SQLite can hold, so the
        // window takes in every timestamp without overflowing a signed 64-bit value.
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
    // The main store is no longer the open one, so the next openMain has to open it again.
    mainOpen = false;
    DbManager::getInstance()->init(plain.str(), ClientType::Real, EnvironmentType::Production, "");
    fill(1, rows + 1);
    // The instance goes before the directory is copied, so the copies are not taken under a store
    // in use, and the first init in the loop starts from a new instance.
    DbManager::deleteInstance();
    for (auto _ : state) {
        state.PauseTiming();
        // The conversion changes the store it opens, so each iteration needs its own plain copy.
        // Making it is left out of the time.
        TestSupport::TempDir copy{"tessel-bench-vvm-copy"};
        std::filesystem::copy(plain.path(), copy.path(), std::filesystem::copy_options::recursive);
        state.ResumeTiming();
        DbManager::getInstance()->init(copy.str(), ClientType::Real, EnvironmentType::Production, Key);
        state.PauseTiming();
        // Both conditions count: the state tells that this opening did the conversion, and the row
        // count tells that nothing was lost on the way.
        const bool converted = DbManager::getInstance()->getDbEncryptionState() == DbEncryptionState::OkNow
            && DbManager::getInstance()->getAllVoicemailMessages().size() == rows;
        DbManager::deleteInstance();
        // The library stops the timer itself when the loop ends, so it has to be running again
        // before the next iteration or the break.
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
// Taken in turn, three times each: the store's rate over the raw writer's is the goal's ratio.
BENCHMARK(AddVoicemailAsTheSynchronisation)->Unit(benchmark::kMicrosecond)->Iterations(2000);
// The fixed 2000 iterations give both writers the same number of rows per run, so neither gets a
// larger database within a run by being faster.
BENCHMARK(RawSqlCipherAsTheSynchronisation)->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(AddVoicemailAsTheSynchronisation)->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(RawSqlCipherAsTheSynchronisation)->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(AddVoicemailAsTheSynchronisation)->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(RawSqlCipherAsTheSynchronisation)->Unit(benchmark::kMicrosecond)->Iterations(2000);
// With several threads the wall time is what shows waiting for a pooled connection; CPU time would
// leave it out. Eight threads stay below the pool's limit of ten.
BENCHMARK(VoicemailByUid)->Threads(1)->Threads(4)->Threads(8)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(VoicemailsInWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(UnseenCount)->Unit(benchmark::kMicrosecond);
BENCHMARK(EncryptPlainStoreAtOpen)->Arg(100)->Arg(Rows)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
