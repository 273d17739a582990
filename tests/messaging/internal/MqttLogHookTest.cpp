#include "messaging/api/Utils/Logger.h"
#include "messaging/api/Utils/MqttLogHook.h"
#include "tests/messaging/internal/LogRecorder.h"
#include "tests/support/Mosquitto.h"
#include "tests/support/PahoClient.h"

#include <MQTTAsync.h>
#include <gtest/gtest.h>


using KorvelMessaging::Enums::LogLevel;
using KorvelMessaging::Utils::Logger;
using KorvelMessaging::Utils::MqttLogHook;
using MessagingTest::LogRecorder;

namespace {

const std::string Client = "KrMessagingClient::";

std::string line(int level, const std::string& text)
{
    return MqttLogHook::formatLine(level, text.data(), text.size());
}

// Connects a real Paho client over TLS; the empty text when connected.
std::string connectOnce(const TestSupport::Mosquitto& broker)
{
    TestSupport::PahoClient client(broker.url());
    return client.connect(broker.user(), broker.password(), broker.caFile());
}

} // namespace

TEST(MqttLogHookTest, CutsAndMarksTexts)
{
    const std::string long5000(5000, 'x');
    struct Case {
        int level;
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {4, long5000, "{{{{{{{: " + long5000.substr(0, 4096) + "..."},
        {0, "connect", "{{{{{{{: connect"},
        {1, "sent", "}}}}}}}: sent"},
        {2, "sent", "}}}}}}}: sent"},
        {5, "fatal", "}}}}}}}: fatal"},
        {1, "}}}}}}} already marked", "}}}}}}} already marked"},
        {4, "{{{{{{{: already marked", "{{{{{{{: already marked"},
        {4, "}}}}}}} the other mark", "{{{{{{{: }}}}}}} the other mark"},
        {3, "error", "error"},
        {6, "protocol", "protocol"},
        {0, std::string(4096, 'y'), "{{{{{{{: " + std::string(4096, 'y')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(line(c.level, c.text), c.expected) << "level " << c.level << ", text " << c.text.substr(0, 30);
}

TEST(MqttLogHookTest, MapsPahoTraceLevelsKeepingTheirClass)
{
    const std::pair<int, int> mapping[] = {
        {MQTTASYNC_TRACE_MAXIMUM, 0}, {MQTTASYNC_TRACE_MEDIUM, 1}, {MQTTASYNC_TRACE_MINIMUM, 2},
        {MQTTASYNC_TRACE_PROTOCOL, 6}, {MQTTASYNC_TRACE_ERROR, 3}, {MQTTASYNC_TRACE_SEVERE, 4},
        {MQTTASYNC_TRACE_FATAL, 5}, {0, -1}, {8, -1},
    };
    for (auto [trace, level] : mapping) {
        EXPECT_EQ(MqttLogHook::levelFromTrace(trace), level) << "trace level " << trace;
        if (level >= 0) {
            EXPECT_EQ(MqttLogHook::isVerboseClass(level), trace <= MQTTASYNC_TRACE_PROTOCOL);
        }
    }
}

TEST(MqttLogHookTest, LogsVerboseClassOnlyAtVerboseAndErrorClassUnlessFatal)
{
    Logger& logger = Logger::getInstance();
    LogRecorder recorder;
    logger.registerLoggingEvents(&recorder, Client);
    struct Case {
        LogLevel loggerLevel;
        int hookLevel;
        bool logged;
    };
    const Case cases[] = {
        {LogLevel::Verbose, 0, true}, {LogLevel::Debug, 0, false}, {LogLevel::Debug, 6, false},
        {LogLevel::Debug, 4, true},   {LogLevel::Error, 3, true},  {LogLevel::Fatal, 4, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        logger.setLogLevel(c.loggerLevel);
        const std::string text = "hook line " + std::to_string(++n);
        MqttLogHook::onLog(c.hookLevel, text.c_str(), text.size());
        MqttLogHook::onLog(c.hookLevel, "", 0);
        logger.fatal("after " + text);
        ASSERT_TRUE(recorder.waitFor("after " + text));
        const auto lines = recorder.lines();
        const auto& last = lines[lines.size() - 2];
        const bool logged = last.text.find(text) != std::string::npos;
        EXPECT_EQ(logged, c.logged) << text;
        if (logged) {
            EXPECT_EQ(last.level, MqttLogHook::isVerboseClass(c.hookLevel) ? LogLevel::Verbose : LogLevel::Error);
        }
    }
    logger.setLogLevel(LogLevel::Info);
    logger.unregisterLoggingEvents(&recorder, Client);
}

// The MQTT library's own trace of a real TLS connection reaches the host while the logger is at
// Verbose, and nothing of it at Info.
TEST(MqttLogHookTest, TracesARealConnectionToTheBroker)
{
    TestSupport::Mosquitto broker;
    Logger& logger = Logger::getInstance();
    LogRecorder recorder;
    logger.registerLoggingEvents(&recorder, Client);

    ASSERT_EQ(connectOnce(broker), "") << broker.log();
    logger.fatal("quiet connect done");
    ASSERT_TRUE(recorder.waitFor("quiet connect done"));
    for (const auto& line : recorder.lines())
        EXPECT_NE(line.level, LogLevel::Verbose) << line.text;

    logger.setLogLevel(LogLevel::Verbose);
    ASSERT_EQ(connectOnce(broker), "") << broker.log();
    logger.setLogLevel(LogLevel::Info);
    logger.fatal("traced connect done");
    ASSERT_TRUE(recorder.waitFor("traced connect done"));

    size_t traced = 0;
    bool sawConnect = false;
    for (const auto& line : recorder.lines()) {
        if (line.level != LogLevel::Verbose)
            continue;
        ++traced;
        EXPECT_EQ(line.threadName, "LoggingAgent");
        EXPECT_LE(line.text.size(), 9 + MqttLogHook::MaxTextLength + 3);
        if (line.text.find("CONNECT") != std::string::npos)
            sawConnect = true;
    }
    EXPECT_GT(traced, 0u);
    EXPECT_TRUE(sawConnect);
    logger.unregisterLoggingEvents(&recorder, Client);
}
