// Adding messages to the encrypted store: addUpdateMail (the message row, its conversation's upkeep,
// one call = one transaction) against the same message and conversation rows written straight
// through SQLCipher's C API with prepared statements, one transaction per message, in the store's
// journal mode (write-ahead log, synchronous=NORMAL). Goal: at least
// 0.7 times the raw rate. Both run in this process on files of the same folder, in alternating rounds;
// the program prints both rates and their ratio, and the CPU time per message of each.
//
//   MailStoreBench [messages per round, default 300] [rounds, default 3] [store | raw: that side alone]
#include "messaging/api/Data/KrMail.h"
#include "messaging/api/Utils/MessagingUtils.h"
#include "messaging/db/DbManager.h"
#include "tests/support/TempDir.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

extern "C" int sqlite3_key(sqlite3* db, const void* key, int keyLength);

namespace {

using KorvelMessaging::MessagingUtils;
using KorvelMessaging::Data::KrMail;
using KorvelMessaging::Db::DbManager;
using Clock = std::chrono::steady_clock;

const std::string Key = "bench-mail-key";
constexpr int Conversations = 10;

// Message n of a run: one of ten conversations, unread, one attachment.
KrMail mailNumber(int run, int n)
{
    const std::string number = std::to_string(5550000000LL + n % Conversations);
    KrMail m("<" + std::to_string(run) + "." + std::to_string(n) + "@bench>");
    m.setParticipants("5551234567;" + number);
    m.setMailFrom(number);
    m.setMailTo("5551234567");
    m.setBody("message " + std::to_string(n) + " of the benchmark, about as long as a text message usually is");
    m.setInitialTimeSecs(1700000000 + n);
    m.setUpdateTimeSecs(1700000000 + n);
    m.setSendState("2");
    m.setDeliveryStatus("2");
    m.setAttachments(MessagingUtils::GenerateAttachmentId(1700000000 + n));
    m.setMessageSource("1");
    return m;
}

void check(int rc, sqlite3* db, const char* what)
{
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE)
        throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

// The raw writer: the store's two tables, prepared statements kept for the whole run.
class RawStore {
public:
    explicit RawStore(const std::string& path)
    {
        check(sqlite3_open(path.c_str(), &mDb), mDb, "open");
        check(sqlite3_key(mDb, Key.data(), static_cast<int>(Key.size())), mDb, "key");
        // The store's own commit settings: write-ahead log, synced at checkpoints.
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=NORMAL");
        exec("CREATE TABLE IF NOT EXISTS KrMail (Mid VARCHAR PRIMARY KEY, MessageId VARCHAR, XMessageId VARCHAR, "
             "DeletePending INTEGER, Body VARCHAR, Participants VARCHAR, MailFrom VARCHAR, MailTo VARCHAR, "
             "Subject VARCHAR, InitialTimeSecs INTEGER, UpdateTimeSecs INTEGER, SendState VARCHAR, DeliveryStatus "
             "VARCHAR, Attachments VARCHAR, Read INTEGER, Uid VARCHAR, PrimaryXmcr INTEGER, SecondaryXmcr INTEGER, "
             "MessageSource VARCHAR)");
        exec("CREATE TABLE IF NOT EXISTS KrConv (Cid VARCHAR PRIMARY KEY, Participants VARCHAR, UpdateTimeSecs "
             "INTEGER, UnreadCount INTEGER, LastMessage VARCHAR, LastSubject VARCHAR, LastAttachment INTEGER, "
             "GroupId VARCHAR)");
        prepare(&mInsertMail, "INSERT INTO KrMail VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        prepare(&mSelectConv, "SELECT Cid, UnreadCount FROM KrConv WHERE Participants = ?");
        prepare(&mInsertConv, "INSERT INTO KrConv VALUES(?, ?, ?, ?, ?, ?, ?, ?)");
        prepare(&mUpdateConv, "UPDATE KrConv SET UpdateTimeSecs = ?, UnreadCount = ?, LastMessage = ?, "
                              "LastSubject = ?, LastAttachment = ? WHERE Cid = ?");
    }
    ~RawStore()
    {
        for (sqlite3_stmt* s : {mInsertMail, mSelectConv, mInsertConv, mUpdateConv})
            sqlite3_finalize(s);
        sqlite3_close(mDb);
    }

    void add(const KrMail& m)
    {
        exec("BEGIN");
        sqlite3_reset(mInsertMail);
        const std::string mid = MessagingUtils::GenerateMessageId(static_cast<int64_t>(m.getInitialTimeSecs()));
        const std::string uid = std::to_string(m.getUid());
        int i = 0;
        text(mInsertMail, ++i, mid);
        text(mInsertMail, ++i, m.getMessageId());
        text(mInsertMail, ++i, m.getXMessageId());
        sqlite3_bind_int64(mInsertMail, ++i, m.getDeletePending());
        text(mInsertMail, ++i, m.getBody());
        text(mInsertMail, ++i, m.getParticipants());
        text(mInsertMail, ++i, m.getMailFrom());
        text(mInsertMail, ++i, m.getMailTo());
        text(mInsertMail, ++i, m.getSubject());
        sqlite3_bind_int64(mInsertMail, ++i, static_cast<sqlite3_int64>(m.getInitialTimeSecs()));
        sqlite3_bind_int64(mInsertMail, ++i, static_cast<sqlite3_int64>(m.getUpdateTimeSecs()));
        const std::string sendState = m.getSendStateText(), source = m.getMessageSourceText();
        text(mInsertMail, ++i, sendState);
        text(mInsertMail, ++i, m.getDeliveryStatus());
        text(mInsertMail, ++i, m.getAttachments());
        sqlite3_bind_int64(mInsertMail, ++i, m.getRead());
        text(mInsertMail, ++i, uid);
        sqlite3_bind_int64(mInsertMail, ++i, m.getPrimaryXmcr());
        sqlite3_bind_int64(mInsertMail, ++i, m.getSecondaryXmcr());
        text(mInsertMail, ++i, source);
        check(sqlite3_step(mInsertMail), mDb, "insert mail");

        text(mSelectConv, 1, m.getParticipants());
        const bool found = sqlite3_step(mSelectConv) == SQLITE_ROW;
        const std::string cid = found ? reinterpret_cast<const char*>(sqlite3_column_text(mSelectConv, 0)) : "";
        const sqlite3_int64 unread = found ? sqlite3_column_int64(mSelectConv, 1) : 0;
        // Reset at once, as the store's statements are: a statement left on its row keeps a read
        // transaction open, and with it every checkpoint of the write-ahead log fails (SQLITE_LOCKED)
        // and the log grows, never synced, until the connection closes.
        sqlite3_reset(mSelectConv);
        if (found) {
            sqlite3_reset(mUpdateConv);
            sqlite3_bind_int64(mUpdateConv, 1, static_cast<sqlite3_int64>(m.getUpdateTimeSecs()));
            sqlite3_bind_int64(mUpdateConv, 2, unread + (m.getRead() ? 0 : 1));
            text(mUpdateConv, 3, m.getBody());
            text(mUpdateConv, 4, m.getSubject());
            sqlite3_bind_int64(mUpdateConv, 5, m.getAttachments().empty() ? 0 : 1);
            text(mUpdateConv, 6, cid);
            check(sqlite3_step(mUpdateConv), mDb, "update conv");
        } else {
            const std::string cid =
                MessagingUtils::GenerateConversationId(static_cast<int64_t>(m.getInitialTimeSecs()));
            sqlite3_reset(mInsertConv);
            text(mInsertConv, 1, cid);
            text(mInsertConv, 2, m.getParticipants());
            sqlite3_bind_int64(mInsertConv, 3, static_cast<sqlite3_int64>(m.getUpdateTimeSecs()));
            sqlite3_bind_int64(mInsertConv, 4, m.getRead() ? 0 : 1);
            text(mInsertConv, 5, m.getBody());
            text(mInsertConv, 6, m.getSubject());
            sqlite3_bind_int64(mInsertConv, 7, m.getAttachments().empty() ? 0 : 1);
            text(mInsertConv, 8, "");
            check(sqlite3_step(mInsertConv), mDb, "insert conv");
        }
        exec("COMMIT");
    }

private:
    void exec(const char* sql) { check(sqlite3_exec(mDb, sql, nullptr, nullptr, nullptr), mDb, sql); }
    void prepare(sqlite3_stmt** statement, const char* sql)
    {
        check(sqlite3_prepare_v2(mDb, sql, -1, statement, nullptr), mDb, sql);
    }
    static void text(sqlite3_stmt* statement, int index, const std::string& value)
    {
        sqlite3_bind_text(statement, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    }

    sqlite3* mDb = nullptr;
    sqlite3_stmt* mInsertMail = nullptr;
    sqlite3_stmt* mSelectConv = nullptr;
    sqlite3_stmt* mInsertConv = nullptr;
    sqlite3_stmt* mUpdateConv = nullptr;
};

struct Rate {
    double perSecond;        // messages per second of wall time
    double cpuMicroseconds;  // the calling thread's CPU time per message
};

double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

template <class Add>
Rate rate(int count, Add add)
{
    const auto start = Clock::now();
    const double cpuStart = threadCpuSeconds();
    for (int n = 0; n < count; ++n)
        add(n);
    const double cpu = threadCpuSeconds() - cpuStart;
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return {count / seconds, cpu * 1e6 / count};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const int perRound = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    // One side alone, for a profile or strace of it ("store" or "raw"); the ratio is then meaningless.
    const std::string only = argc > 3 ? argv[3] : "";
    const bool doOurs = only != "raw";
    const bool doRaw = only != "store";
    TestSupport::TempDir dir("tessel-bench-mail");
    if (!DbManager::getInstance()->init(dir.str(), Key)) {
        std::fprintf(stderr, "the store did not open\n");
        return 1;
    }
    RawStore raw((dir / "raw.db").string());

    std::vector<double> store, direct, storeCpu, directCpu;
    for (int round = 0; round < rounds; ++round) {
        const Rate ours = !doOurs ? Rate{1, 1} : rate(perRound, [&](int n) {
            if (!DbManager::getInstance()->addUpdateMail(mailNumber(round, n), "").mailAdded)
                throw std::runtime_error("a message was not added");
        });
        const Rate theirs = !doRaw ? Rate{1, 1} : rate(perRound, [&](int n) { raw.add(mailNumber(round, n)); });
        store.push_back(ours.perSecond);
        direct.push_back(theirs.perSecond);
        storeCpu.push_back(ours.cpuMicroseconds);
        directCpu.push_back(theirs.cpuMicroseconds);
        std::printf("round %d: addUpdateMail %.0f/s (CPU %.0f us each), raw SQLCipher %.0f/s (CPU %.0f us each)\n",
                    round + 1, ours.perSecond, ours.cpuMicroseconds, theirs.perSecond, theirs.cpuMicroseconds);
    }
    const double ours = median(store), theirs = median(direct);
    std::printf("addUpdateMail: %.0f messages/s\nraw SQLCipher C API: %.0f messages/s\nratio: %.2f (goal >= 0.70)\n",
                ours, theirs, ours / theirs);
    // The CPU time per message of the calling thread: what the code costs, without the waits
    // that the machine's other load adds to the wall time.
    std::printf("CPU per message: %.0f us against %.0f us, ratio %.2f\n", median(storeCpu), median(directCpu),
                median(directCpu) / median(storeCpu));
    DbManager::deleteInstance();
    return 0;
}
