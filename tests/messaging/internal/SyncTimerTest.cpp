// The synching-state timers: one Synching at the start of a busy period, one Synched when nothing
// extended it for its interval, as the host's listener receives them, and no deadlock or stray
// report when starts, resets and clears race the timer's expiry.
#include "tests/messaging/internal/CloudStoreTestSupport.h"

#include "messaging/nim/SyncTimer.h"

#include <atomic>
#include <random>
#include <thread>

namespace {

using namespace CloudStoreTest;
using KorvelMessaging::Sync::ImapSyncTimer;
using KorvelMessaging::Sync::NimMqttSyncTimer;
using KorvelMessaging::Sync::NimSyncTimer;
using KorvelMessaging::Sync::SyncTimer;

// Reported ends of a period, measured from the first start.
constexpr long long Tolerance = 400;

class SyncTimers : public CloudStoreFixture {};

TEST_F(SyncTimers, EachTimerReportsItsOwnConnectionOnceAPeriodAndExtendsOnlyWhenNeeded)
{
    NimSyncTimer nim;
    NimMqttSyncTimer mqtt;
    ImapSyncTimer imap;
    const Clock::time_point start = Clock::now();

    // Two normal starts a second apart: the second extends the period to 3500 ms after it.
    nim.startNormalSynching();
    // A long start then a normal one: the 5500 ms period stays.
    mqtt.startLongSynching();
    mqtt.startNormalSynching();
    // A normal start then a long one 3 s later: re-armed for 5500 ms from the second.
    imap.startNormalSynching();
    std::this_thread::sleep_for(1s);
    nim.startNormalSynching();
    std::this_thread::sleep_for(2s);
    imap.startLongSynching();

    ConnectionEvent nimEnd, mqttEnd, imapEnd;
    ASSERT_TRUE(events.waitFor("NIM:HTTP:Synched", 10s, &nimEnd));
    ASSERT_TRUE(events.waitFor("NIM:MQTT:Synched", 10s, &mqttEnd));
    ASSERT_TRUE(events.waitFor("MSA:IMAP:Synched", 10s, &imapEnd));
    EXPECT_NEAR(millisBetween(start, nimEnd.at), 4500, Tolerance);
    EXPECT_NEAR(millisBetween(start, mqttEnd.at), 5500, Tolerance);
    EXPECT_NEAR(millisBetween(start, imapEnd.at), 8500, Tolerance);

    for (const char* connection : {"NIM:HTTP:", "NIM:MQTT:", "MSA:IMAP:"}) {
        EXPECT_EQ(events.count(std::string(connection) + "Synching"), 1u) << connection;
        EXPECT_EQ(events.count(std::string(connection) + "Synched"), 1u) << connection;
    }
    for (const auto& e : events.all())
        EXPECT_EQ(e.code, "Ok") << e.text;
    EXPECT_EQ(logged("NimMqttSyncTimer::startSynching: keeping current synch timer").size(), 1u);
    EXPECT_EQ(logged("ImapSyncTimer::startSynching: resetting synch timer for = 5500 ms").size(), 1u);
    // Synching and Synched are events only: the client does not keep them as the connection's state.
    EXPECT_EQ(client->getMessagingConnectionState(KorvelMessaging::Enums::MessagingConnectionType::NIM),
              KorvelMessaging::Enums::MessagingConnectionState::Disconnected);
}

TEST_F(SyncTimers, ResetRestartsOnlyABusyPeriodAndClearEndsOneWithoutReport)
{
    NimSyncTimer timer;
    timer.resetSynching();
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(events.all().empty());
    EXPECT_FALSE(timer.isSynching());

    // A reset always restarts the period with 3500 ms, even when more remained.
    const Clock::time_point start = Clock::now();
    timer.startLongSynching();
    std::this_thread::sleep_for(500ms);
    timer.resetSynching();
    ConnectionEvent end;
    ASSERT_TRUE(events.waitFor("NIM:HTTP:Synched", 6s, &end));
    EXPECT_NEAR(millisBetween(start, end.at), 4000, Tolerance);

    // Cleared during a period: no Synched; the next start reports Synching again.
    timer.startNormalSynching();
    ASSERT_TRUE(events.waitFor("NIM:HTTP:Synching", 1s));
    timer.clearSynching();
    std::this_thread::sleep_for(4s);
    EXPECT_EQ(events.count("NIM:HTTP:Synching"), 2u);
    EXPECT_EQ(events.count("NIM:HTTP:Synched"), 1u);
    timer.startNormalSynching();
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(events.count("NIM:HTTP:Synching"), 3u);
}

TEST(SyncTimerIntervals, VariablePeriodIsABytesShareButNeverBelowTheLongOne)
{
    struct Case {
        unsigned n;
        int millis;
    };
    for (const Case& c : {Case{2000000, 8000}, Case{1000, 5500}, Case{0, 5500}, Case{1375000, 5500},
                          Case{1375250, 5501}, Case{4294967295u, 17179869}})
        EXPECT_EQ(SyncTimer::variableMillis(c.n), c.millis) << c.n;
}

// Reports in order, without a client.
class CountingTimer : public SyncTimer {
public:
    ~CountingTimer() override { shutdown(); }
    std::vector<char> reports()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return seen;
    }

protected:
    std::string getName() const override { return "Counting"; }
    void onSynching() override { add('+'); }
    void onSynched() override { add('-'); }

private:
    void add(char c)
    {
        std::lock_guard<std::mutex> lock(mutex);
        seen.push_back(c);
    }
    std::mutex mutex;
    std::vector<char> seen;
};

TEST(SyncTimerRaces, StartsResetsAndClearsRacingTheExpiryNeitherBlockNorReportAStaleEnd)
{
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    CountingTimer timer;
    std::atomic<bool> done{false};
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            std::mt19937 random(seed + t);
            while (!done.load()) {
                switch (random() % 4) {
                case 0:
                    timer.startSynching(static_cast<int>(1 + random() % 3));
                    break;
                case 1:
                    timer.resetSynching();
                    break;
                case 2:
                    timer.clearSynching();
                    break;
                default:
                    std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
                }
            }
        });
    std::this_thread::sleep_for(1500ms);
    done = true;
    for (auto& t : threads)
        t.join();
    // Still working afterwards: a last short period ends with its report (a reset may have left a
    // longer one running, which the clear ends).
    timer.clearSynching();
    timer.startSynching(1);
    std::this_thread::sleep_for(100ms);

    // Every Synched ends the period a Synching opened: a stale timer's end never doubles it.
    const std::vector<char> reports = timer.reports();
    ASSERT_FALSE(reports.empty());
    for (size_t i = 1; i < reports.size(); ++i)
        ASSERT_FALSE(reports[i] == '-' && reports[i - 1] == '-') << "at " << i;
    EXPECT_EQ(reports.front(), '+');
    EXPECT_EQ(reports.back(), '-');
}

} // namespace
