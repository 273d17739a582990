#pragma once

#include "voicemail/api/Logger.h"
#include "tests/support/LogRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VoiceTest {

// Registers a recorder with the voicemail library's logger at the Debug level for the life of the
// object, and hands out what arrived.
class VoicemailLogCapture {
public:
    using Logger = KorvelVisualVoicemail::Utils::Logger;
    using LogLevel = KorvelVisualVoicemail::Enums::LogLevel;

    explicit VoicemailLogCapture(LogLevel level = LogLevel::Debug)
    {
        logger().setLogLevel(level);
        logger().start(&recorder);
    }
    ~VoicemailLogCapture()
    {
        logger().stop(&recorder);
        logger().setLogLevel(LogLevel::Info);
    }
    VoicemailLogCapture(const VoicemailLogCapture&) = delete;
    VoicemailLogCapture& operator=(const VoicemailLogCapture&) = delete;

    static Logger& logger() { return Logger::getInstance(); }

    // Every text received so far, once every line written before the call has arrived (lines are
    // delivered in order, so a Fatal marker written now arrives after them).
    std::vector<std::string> texts()
    {
        const std::string marker = "capture mark #" + std::to_string(++m_Marks);
        logger().fatal(marker);
        EXPECT_TRUE(recorder.waitFor(marker));
        std::vector<std::string> result;
        for (const std::string& text : recorder.texts())
            if (text.rfind("capture mark #", 0) != 0)
                result.push_back(text);
        return result;
    }

    // The texts since the last call to take().
    std::vector<std::string> take()
    {
        std::vector<std::string> all = texts();
        std::vector<std::string> fresh(all.begin() + static_cast<std::ptrdiff_t>(m_Taken), all.end());
        m_Taken = all.size();
        return fresh;
    }

    TestSupport::LogRecorder<KorvelVisualVoicemail::Library> recorder;

private:
    int m_Marks = 0;
    std::size_t m_Taken = 0;
};

} // namespace VoiceTest
