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

// A period's end is reported no earlier than its length after the start that armed it, and on a
// loaded machine (sanitizers, parallel tests) up to this much later. Each wrong period a test tells
// apart ends at least this far from the right one.
constexpr long long Late = 1500;

// The report `end` came `period` ms after `armed`, give or take a late delivery.
void expectEndsAfter(Clock::time_point armed, const ConnectionEvent& end, long long period)
{
    EXPECT_GE(millisBetween(armed, end.at), period - 5) << end.text; // a timer's rounding
    EXPECT_LT(millisBetween(armed, end.at), period + Late) << end.text;
}

class SyncTimers : public CloudStoreFixture {};

TEST_F(SyncTimers, EachTimerReportsItsOwnConnectionOnceAPeriodAndExtendsOnlyWhenNeeded)
{
    NimSyncTimer nim;
    NimMqttSyncTimer mqtt;
    ImapSyncTimer imap;

    // Two normal starts a second apart: the second extends the period to 3500 ms after it.
    nim.startNormalSynching();
    // A long start then a normal one: the 5500 ms period stays.
    const Clock::time_point mqttStart = Clock::now();
    mqtt.startLongSynching();
    mqtt.startNormalSynching();
    // A normal start then a long one 3 s later: re-armed for 5500 ms from the second.
    imap.startNormalSynching();
    std::this_thread::sleep_for(1s);
    const Clock::time_point nimSecond = Clock::now();
    nim.startNormalSynching();
    std::this_thread::sleep_for(2s);
    const Clock::time_point imapSecond = Clock::now();
    imap.startLongSynching();

    // Each end is measured from the start that set it, as the sleeps between may run long.
    ConnectionEvent nimEnd, mqttEnd, imapEnd;
    ASSERT_TRUE(events.waitFor("NIM:HTTP:Synched", 60s, &nimEnd));
    ASSERT_TRUE(events.waitFor("NIM:MQTT:Synched", 60s, &mqttEnd));
    ASSERT_TRUE(events.waitFor("MSA:IMAP:Synched", 60s, &imapEnd));
    expectEndsAfter(nimSecond, nimEnd, 3500);
    expectEndsAfter(mqttStart, mqttEnd, 5500);
    expectEndsAfter(imapSecond, imapEnd, 5500);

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

    // A reset always restarts the period with 3500 ms, even when more remained (the long period
    // would have ended 5500 ms after its start).
    timer.startLongSynching();
    const Clock::time_point reset = Clock::now();
    timer.resetSynching();
    ConnectionEvent end;
    ASSERT_TRUE(events.waitFor("NIM:HTTP:Synched", 60s, &end));
    expectEndsAfter(reset, end, 3500);

    // Cleared during a period: no Synched; the next start reports Synching again.
    timer.startNormalSynching();
    ASSERT_TRUE(events.waitForCount("NIM:HTTP:Synching", 2));
    timer.clearSynching();
    std::this_thread::sleep_for(4s);
    EXPECT_EQ(events.count("NIM:HTTP:Synching"), 2u);
    EXPECT_EQ(events.count("NIM:HTTP:Synched"), 1u);
    timer.startNormalSynching();
    EXPECT_TRUE(events.waitForCount("NIM:HTTP:Synching", 3));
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
    const size_t before = timer.reports().size();
    timer.startSynching(1);
    const auto ended = [&] {
        const std::vector<char> now = timer.reports();
        return now.size() >= before + 2 && now.back() == '-';
    };
    for (const auto deadline = Clock::now() + 60s; !ended() && Clock::now() < deadline;)
        std::this_thread::sleep_for(5ms);

    // Every Synched ends the period a Synching opened: a stale timer's end never doubles it.
    const std::vector<char> reports = timer.reports();
    ASSERT_FALSE(reports.empty());
    for (size_t i = 1; i < reports.size(); ++i)
        ASSERT_FALSE(reports[i] == '-' && reports[i - 1] == '-') << "at " << i;
    EXPECT_EQ(reports.front(), '+');
    EXPECT_EQ(reports.back(), '-');
}

} // namespace
