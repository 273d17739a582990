#pragma once

#include "tests/support/LogRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Korvel::Shared::Logging {
template <class Library>
class Logger;
} // namespace Korvel::Shared::Logging

namespace TestSupport {

template <class Logger>
class LogCapture;

// Every line a library logs from the given level up while the object lives, received as the
// host's logging listener. Logger is the library's own logger type (e.g.
// KorvelVisualVoicemail::Utils::Logger): include the library's header for it, so the test reaches
// the library's instance. Lines kept from before (for a listener that was not there) are dropped
// first, and lines still queued for an earlier listener are taken off; the level from before is
// restored at the end.
template <class Library>
class LogCapture<Korvel::Shared::Logging::Logger<Library>> {
public:
    using Logger = Korvel::Shared::Logging::Logger<Library>;
    using LogLevel = typename Library::LogLevel;

    explicit LogCapture(LogLevel level)
        : m_Level(logger().getLogLevel())
    {
        logger().replayPending(); // with no listener yet: drops what earlier steps kept
        logger().setLogLevel(level);
        logger().start(&recorder);
        // Lines an earlier listener left in the queue when it stopped (its own unregistration line,
        // say) come first to the next one: they are no lines of this capture's.
        (void)texts();
        recorder.clear();
    }
    ~LogCapture()
    {
        logger().stop(&recorder);
        logger().setLogLevel(m_Level);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    static Logger& logger() { return Logger::getInstance(); }

    // Every text received so far, once every line written before the call has arrived (lines are
    // delivered in order, so a Fatal marker written now arrives after them).
    std::vector<std::string> texts()
    {
        const std::string marker = MarkerPrefix + std::to_string(++m_Marks);
        logger().fatal(marker);
        EXPECT_TRUE(recorder.waitFor(marker));
        std::vector<std::string> result;
        for (const std::string& text : recorder.texts())
            if (text.rfind(MarkerPrefix, 0) != 0)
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

    // A line holding `part` has arrived (waits for everything logged so far).
    bool contains(const std::string& part)
    {
        const std::vector<std::string> all = texts();
        return std::any_of(all.begin(), all.end(),
                           [&](const std::string& text) { return text.find(part) != std::string::npos; });
    }

    LogRecorder<Library> recorder;

private:
    static constexpr const char* MarkerPrefix = "capture mark #";

    LogLevel m_Level;
    int m_Marks = 0;
    std::size_t m_Taken = 0;
};

} // namespace TestSupport
