#include "messaging/api/Utils/Logger.h"
#include "outside/KorvelCommon/Ct/MailCoreUtilities.h"
#include "tests/messaging/internal/LogRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <stdexcept>
#include <chrono>
#include <thread>

using KorvelMessaging::Enums::LogLevel;
using KorvelMessaging::Utils::Logger;
using MessagingTest::LogRecorder;

namespace {

const std::string Client = "KrMessagingClient::";
const std::string Tag = "[v2.0.7-3-g646b1f7] ";

// Every test leaves the process-wide logger as it found it: no listener, level Info.
class LoggerTest : public ::testing::Test {
protected:
    Logger& logger = Logger::getInstance();
    LogRecorder recorder;

    // Under ctest every test runs in a process of its own; run by hand they share the logger, so each
    // starts by draining what earlier tests left queued or kept.
    void SetUp() override
    {
        LogRecorder drain;
        logger.registerLoggingEvents(&drain, Client);
        flushTo(drain);
        logger.setLogLevel(LogLevel::Fatal);
        logger.unregisterLoggingEvents(&drain, Client);
        logger.setLogLevel(LogLevel::Info);
    }
    void TearDown() override
    {
        logger.unregisterLoggingEvents(&recorder, Client);
        logger.setLogLevel(LogLevel::Info);
    }

    // Lines are delivered in queue order, so once a Fatal marker arrives every earlier line has. The
    // wait is long: under the thread sanitizer on a busy machine a flooded queue drains slowly.
    void flush() { flushTo(recorder); }
    void flushTo(LogRecorder& listener)
    {
        const std::string marker = "flush #" + std::to_string(++flushes);
        logger.fatal(marker);
        ASSERT_TRUE(listener.waitFor(marker, std::chrono::seconds(60)));
    }
    int flushes = 0;
};

std::vector<std::string> withoutMarkers(std::vector<std::string> texts)
{
    std::vector<std::string> result;
    for (auto& text : texts)
        if (text.rfind("flush #", 0) != 0)
            result.push_back(text);
    return result;
}

} // namespace

TEST_F(LoggerTest, ReplaysDeferredLinesInOrderWithTheirOwnTimesOnTheLoggingThread)
{
    logger.setLogLevel(LogLevel::Debug);
    const uint64_t before = static_cast<uint64_t>(std::time(nullptr));
    Logger::logOrDefer(LogLevel::Info, "KrMessagingClient::ctor: first");
    Logger::logOrDefer(LogLevel::Debug, "DbManager::init: second");
    Logger::logOrDefer(LogLevel::Warn, "TransportManager::init: third", true);
    // Let the clock move on, so a replay that stamped lines anew would show.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    const uint64_t registered = static_cast<uint64_t>(std::time(nullptr));

    logger.registerLoggingEvents(&recorder, Client);
    ASSERT_TRUE(recorder.waitFor(Tag + Client + "registerLoggingEvents:"));

    const auto lines = recorder.lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].text, "KrMessagingClient::ctor: first");
    EXPECT_EQ(lines[0].level, LogLevel::Info);
    EXPECT_EQ(lines[1].text, "DbManager::init: second");
    EXPECT_EQ(lines[1].level, LogLevel::Debug);
    EXPECT_EQ(lines[2].text, Tag + "TransportManager::init: third");
    EXPECT_EQ(lines[3].text, Tag + "KrMessagingClient::registerLoggingEvents:");
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_GE(lines[i].timeSecs, before);
        EXPECT_LT(lines[i].timeSecs, registered) << lines[i].text;
    }
    EXPECT_GE(lines[3].timeSecs, registered);
    for (const auto& line : lines) {
        EXPECT_EQ(line.sender, "Messaging");
        EXPECT_EQ(line.threadName, "LoggingAgent");
    }
}

TEST_F(LoggerTest, AppliesTheLevelFilterWhenReplayingNotWhenDeferring)
{
    logger.setLogLevel(LogLevel::Debug);
    Logger::logOrDefer(LogLevel::Debug, "kept while at Debug");
    Logger::logOrDefer(LogLevel::Warn, "a warning");
    logger.setLogLevel(LogLevel::Warn);

    logger.registerLoggingEvents(&recorder, Client);
    flush();
    // The registration line itself is Info, below Warn.
    EXPECT_EQ(withoutMarkers(recorder.texts()), std::vector<std::string>{"a warning"});
}

TEST_F(LoggerTest, PassesOnlyLinesAtOrAboveTheLevel)
{
    logger.registerLoggingEvents(&recorder, Client);
    flush();

    struct Case {
        LogLevel loggerLevel;
        LogLevel lineLevel;
        bool passes;
    };
    const Case cases[] = {
        {LogLevel::Info, LogLevel::Debug, false},   {LogLevel::Info, LogLevel::Info, true},
        {LogLevel::Info, LogLevel::Warn, true},     {LogLevel::Fatal, LogLevel::Error, false},
        {LogLevel::Fatal, LogLevel::Fatal, true},   {LogLevel::Verbose, LogLevel::Verbose, true},
        {LogLevel::Warn, static_cast<LogLevel>(6), false},
    };
    for (const Case& c : cases) {
        logger.setLogLevel(c.loggerLevel);
        EXPECT_EQ(logger.isLevelEnabled(c.lineLevel), c.passes);
        EXPECT_EQ(Logger::isLevelEnabledStatic(c.lineLevel), c.passes);
        logger.log(c.lineLevel, "line");
        flush();
        const auto texts = withoutMarkers(recorder.texts());
        const bool arrived = !texts.empty() && texts.back() == "line";
        EXPECT_EQ(arrived, c.passes) << "logger at " << static_cast<int>(c.loggerLevel) << ", line at "
                                     << static_cast<int>(c.lineLevel);
        logger.setLogLevel(LogLevel::Info);
        logger.info("reset");
        flush();
    }
}

TEST_F(LoggerTest, SetLoggingLevelLogsAtTheOldLevelAndGetLoggingLevelReadsTheNew)
{
    logger.registerLoggingEvents(&recorder, Client);
    logger.setLoggingLevel(LogLevel::Warn, Client);
    logger.setLoggingLevel(LogLevel::Debug, Client);
    flush();
    const auto texts = withoutMarkers(recorder.texts());
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1], Tag + Client + "setLoggingLevel: loggingLevel = Warn");
    EXPECT_EQ(logger.getLoggingLevel(), LogLevel::Debug);
}

TEST_F(LoggerTest, KeepsTheFirstListenerAndIgnoresAnUnknownOneOnUnregister)
{
    LogRecorder second;
    Logger::logOrDefer(LogLevel::Info, "early");
    logger.registerLoggingEvents(&recorder, Client);
    logger.registerLoggingEvents(&second, Client);
    logger.unregisterLoggingEvents(&second, Client);
    logger.info("still the first");
    flush();

    EXPECT_TRUE(second.lines().empty());
    const auto texts = withoutMarkers(recorder.texts());
    ASSERT_GE(texts.size(), 4u);
    EXPECT_EQ(texts[0], "early");
    EXPECT_EQ(texts[1], Tag + Client + "registerLoggingEvents:");
    EXPECT_EQ(texts.back(), "still the first");
    EXPECT_TRUE(logger.hasListener());
}

TEST_F(LoggerTest, AfterUnregisteringLogDropsAndLogOrDeferKeepsForTheNextListener)
{
    logger.registerLoggingEvents(&recorder, Client);
    flush();
    logger.unregisterLoggingEvents(&recorder, Client);
    EXPECT_FALSE(logger.hasListener());
    logger.warn("dropped");
    Logger::logOrDefer(LogLevel::Warn, "kept");

    LogRecorder next;
    logger.registerLoggingEvents(&next, Client);
    flushTo(next);
    const auto texts = withoutMarkers(next.texts());
    logger.unregisterLoggingEvents(&next, Client);

    // Lines still queued when the first listener left come first; then the kept line.
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[texts.size() - 2], "kept");
    EXPECT_EQ(texts.back(), Tag + Client + "registerLoggingEvents:");
    for (const auto& text : texts)
        EXPECT_NE(text, "dropped");
    for (const auto& text : recorder.texts())
        EXPECT_NE(text, "dropped");
}

TEST_F(LoggerTest, AThrowingListenerStillGetsTheNextLine)
{
    recorder.onLine = [](const std::string& text) {
        if (text == "throw")
            throw std::runtime_error("listener failed");
    };
    logger.registerLoggingEvents(&recorder, Client);
    logger.info("throw");
    logger.info("next");
    flush();
    const auto texts = withoutMarkers(recorder.texts());
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[texts.size() - 2], "throw");
    EXPECT_EQ(texts.back(), "next");
}

TEST_F(LoggerTest, DeliversLinesByteForByte)
{
    const std::string text = std::string("Imap::fetch: body = line one\r\nline two\n\x01\x7f\xff end") + '\0' + "tail";
    logger.registerLoggingEvents(&recorder, Client);
    logger.warn(text);
    flush();
    EXPECT_EQ(withoutMarkers(recorder.texts()).back(), text);
}

TEST_F(LoggerTest, MailLayerHooksLogFromTheirOwnThreads)
{
    logger.registerLoggingEvents(&recorder, Client);
    EXPECT_TRUE(Ct::MailCoreUtilities::HasErrorMethod("Messaging"));
    EXPECT_FALSE(Ct::MailCoreUtilities::HasLogMethod("Messaging"));

    EXPECT_TRUE(Ct::MailCoreUtilities::EmitErrorFromForeignThread("Messaging", "imap: connection refused"));
    logger.setLogLevel(LogLevel::Verbose);
    EXPECT_TRUE(Ct::MailCoreUtilities::HasLogMethod("Messaging"));
    EXPECT_TRUE(Ct::MailCoreUtilities::EmitLogFromForeignThread("Messaging", "imap: a OK LOGIN done"));
    logger.setLogLevel(LogLevel::Debug);
    EXPECT_FALSE(Ct::MailCoreUtilities::HasLogMethod("Messaging"));
    flush();

    const auto lines = recorder.lines();
    auto find = [&](const std::string& text) {
        for (const auto& line : lines)
            if (line.text == text)
                return &line;
        return static_cast<const LogRecorder::Line*>(nullptr);
    };
    const auto* error = find("imap: connection refused");
    const auto* log = find("imap: a OK LOGIN done");
    ASSERT_TRUE(error && log);
    EXPECT_EQ(error->level, LogLevel::Error);
    EXPECT_EQ(log->level, LogLevel::Verbose);
    EXPECT_EQ(log->threadName, "LoggingAgent");
}

// Registering again at once after unregistering must not leave two threads taking lines from the
// one queue: the lines of one writer arrive in the order written, none twice.
TEST_F(LoggerTest, KeepsOneDeliveryThreadAcrossQuickReRegistrations)
{
    // Bounded, so that what the rounds leave queued drains in a moment even on a loaded machine.
    // The writer writes all its lines: on a loaded machine it may start only after the rounds, and
    // a writer stopped with the rounds would then have written nothing to check.
    constexpr int MaxLines = 5000;
    std::thread writer([&] {
        for (int i = 0; i < MaxLines; ++i)
            Logger::logOrDefer(LogLevel::Info, std::to_string(i));
    });
    for (int round = 0; round < 50; ++round) {
        logger.registerLoggingEvents(&recorder, Client);
        logger.unregisterLoggingEvents(&recorder, Client);
    }
    writer.join();
    logger.registerLoggingEvents(&recorder, Client);
    flush();

    long last = -1;
    size_t numbers = 0;
    for (const auto& text : recorder.texts()) {
        if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0])))
            continue;
        const long value = std::stol(text);
        ASSERT_GT(value, last) << "line " << value << " after " << last;
        last = value;
        ++numbers;
    }
    EXPECT_GT(numbers, 0u);
}

// Lines deferred on other threads while the host registers are neither lost nor repeated.
TEST_F(LoggerTest, LosesNoDeferredLineWhileTheHostRegisters)
{
    constexpr int Writers = 4;
    constexpr int PerWriter = 2000;
    std::vector<std::thread> writers;
    for (int w = 0; w < Writers; ++w)
        writers.emplace_back([w] {
            for (int i = 0; i < PerWriter; ++i)
                Logger::logOrDefer(LogLevel::Info, "w" + std::to_string(w) + ":" + std::to_string(i));
        });
    logger.registerLoggingEvents(&recorder, Client);
    for (auto& writer : writers)
        writer.join();
    flush();

    std::vector<int> next(Writers, 0);
    for (const auto& text : recorder.texts()) {
        if (text.size() < 2 || text[0] != 'w')
            continue;
        const int w = text[1] - '0';
        ASSERT_EQ(std::stoi(text.substr(3)), next[w]) << "writer " << w;
        ++next[w];
    }
    for (int w = 0; w < Writers; ++w)
        EXPECT_EQ(next[w], PerWriter);
}

// A line whose text is made on delivery: kept without a listener among the plain kept lines, in
// order, with the values it held when written; with a listener it goes at once when the level
// passes, and its text is never made when the level filters it or when it gave way to newer lines.
TEST_F(LoggerTest, LinesWithTextsMadeOnDeliveryKeepTheirPlaceAndTheirValues)
{
    logger.setLogLevel(LogLevel::Debug);
    std::atomic<int> made{0};
    int value = 1;
    Logger::logOrDefer(LogLevel::Info, "plain before");
    Logger::logOrDeferBuilt(LogLevel::Debug, [value, &made] {
        ++made;
        return "made " + std::to_string(value);
    });
    value = 2;
    Logger::logOrDefer(LogLevel::Info, "plain after");
    EXPECT_EQ(made.load(), 0);

    logger.registerLoggingEvents(&recorder, Client);
    flush();
    EXPECT_EQ(withoutMarkers(recorder.texts()),
              (std::vector<std::string>{"plain before", "made 1", "plain after",
                                        Tag + Client + "registerLoggingEvents:"}));
    EXPECT_EQ(made.load(), 1);

    Logger::logOrDeferBuilt(LogLevel::Debug, [value] { return "made " + std::to_string(value); });
    logger.setLogLevel(LogLevel::Info);
    Logger::logOrDeferBuilt(LogLevel::Debug, [&made] {
        ++made;
        return std::string("filtered");
    });
    flush();
    const auto texts = withoutMarkers(recorder.texts());
    EXPECT_EQ(texts.back(), "made 2");
    EXPECT_EQ(made.load(), 1);

    // Lines that give way while no listener is registered are never made.
    logger.unregisterLoggingEvents(&recorder, Client);
    for (size_t i = 0; i < Logger::MaxPendingLines + 10; ++i)
        Logger::logOrDeferBuilt(LogLevel::Info, [i, &made] {
            ++made;
            return "kept " + std::to_string(i);
        });
    LogRecorder next;
    logger.registerLoggingEvents(&next, Client);
    flushTo(next);
    logger.unregisterLoggingEvents(&next, Client);
    EXPECT_EQ(made.load(), 1 + static_cast<int>(Logger::MaxPendingLines) - 1);
    // The unregistrations' own lines may reach the next listener anywhere among these (their
    // delivery runs beside the replay): they are left out here.
    auto nextTexts = withoutMarkers(next.texts());
    nextTexts.erase(std::remove_if(nextTexts.begin(), nextTexts.end(),
                                   [](const std::string& text) {
                                       return text.find("unregisterLoggingEvents") != std::string::npos;
                                   }),
                    nextTexts.end());
    const auto dropped = std::find(nextTexts.begin(), nextTexts.end(),
                                   "Logger::replayPending: dropped = 11 older lines kept while no listener was registered");
    ASSERT_NE(dropped, nextTexts.end());
    ASSERT_GE(nextTexts.end() - dropped, 3);
    EXPECT_EQ(*(dropped + 1), "kept 11");
    EXPECT_EQ(nextTexts.back(), Tag + Client + "registerLoggingEvents:");
    EXPECT_EQ(nextTexts[nextTexts.size() - 2], "kept " + std::to_string(Logger::MaxPendingLines + 9));
}

// With no listener for a long time (logging switched off), the kept lines stay bounded: the newest
// ones and the registration line come through, and the lines that gave way are announced once.
TEST_F(LoggerTest, KeepsABoundedListWhileNoListenerIsRegistered)
{
    const size_t extra = 25;
    for (size_t i = 0; i < Logger::MaxPendingLines + extra; ++i)
        Logger::logOrDefer(LogLevel::Info, "kept " + std::to_string(i));
    logger.registerLoggingEvents(&recorder, Client);
    flush();

    const auto texts = withoutMarkers(recorder.texts());
    ASSERT_FALSE(texts.empty());
    // The registration line itself is one of the kept lines, so one more older line gave way.
    EXPECT_EQ(texts.front(), "Logger::replayPending: dropped = " + std::to_string(extra + 1) +
                                 " older lines kept while no listener was registered");
    EXPECT_EQ(texts[1], "kept " + std::to_string(extra + 1));
    EXPECT_EQ(texts[texts.size() - 2], "kept " + std::to_string(Logger::MaxPendingLines + extra - 1));
    EXPECT_EQ(texts.back(), Tag + Client + "registerLoggingEvents:");
    EXPECT_EQ(texts.size(), Logger::MaxPendingLines + 1);
}

// Lines another thread writes directly (not kept) while the host registers arrive after every line
// kept before the registration, and in the order written: the replay of the kept lines is never
// overtaken.
TEST_F(LoggerTest, LinesWrittenWhileTheHostRegistersComeAfterTheKeptLinesInOrder)
{
    // Enough kept lines that their replay takes a while.
    constexpr int Kept = 5000;
    for (int i = 0; i < Kept; ++i)
        Logger::logOrDefer(LogLevel::Info, "kept " + std::to_string(i));
    std::atomic<bool> started{false};
    std::atomic<bool> registered{false};
    std::thread writer([&] {
        started = true;
        // On past the registration, so that lines written during it and after it come; paced and
        // bounded so that the lines kept while the replay waits stay within the bound of kept lines
        // (past it the oldest give way, which another test covers), however long the start takes.
        constexpr int MaxDirect = static_cast<int>(Logger::MaxPendingLines) - Kept - 100;
        for (int i = 0; i < MaxDirect && !(registered && i > 1000); ++i) {
            logger.info("direct " + std::to_string(i));
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    });
    while (!started)
        std::this_thread::yield();
    logger.registerLoggingEvents(&recorder, Client);
    registered = true;
    writer.join();
    flush();

    const auto texts = withoutMarkers(recorder.texts());
    long lastDirect = -1;
    int kept = 0;
    size_t directs = 0;
    for (const auto& text : texts) {
        if (text.rfind("direct ", 0) == 0) {
            const long value = std::stol(text.substr(7));
            ASSERT_GT(value, lastDirect);
            lastDirect = value;
            ++directs;
        } else if (text.rfind("kept ", 0) == 0) {
            ASSERT_EQ(lastDirect, -1) << "kept line " << text << " after direct line " << lastDirect;
            ASSERT_EQ(text, "kept " + std::to_string(kept));
            ++kept;
        } else if (text == Tag + Client + "registerLoggingEvents:") {
            ASSERT_EQ(lastDirect, -1) << "the registration line after direct line " << lastDirect;
        }
    }
    EXPECT_EQ(kept, Kept);
    EXPECT_GT(directs, 0u);
}
