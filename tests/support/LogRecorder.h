#pragma once

#include "common/Events/ILogging.h"
#include "tests/support/SecretSearch.h"

#include <Poco/Thread.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace TestSupport {

// A host's logging listener for one library (Library is the library's description, e.g.
// KorvelVisualVoicemail::Library): keeps every line it receives and lets a test wait for one.
template <class Library>
class LogRecorder : public Korvel::Shared::Events::ILogging<Library> {
public:
    using Args = Korvel::Shared::Events::LoggingEventArgs<Library>;
    using LogLevel = typename Library::LogLevel;

    struct Line {
        std::string sender;
        std::uint64_t timeSecs;
        LogLevel level;
        std::string text;
        std::string threadName;
    };

    void handleLoggingEvent(const void* sender, Args& args) override
    {
        Poco::Thread* thread = Poco::Thread::current();
        SecretSearch::inspect(args.getText(), std::string("log line of ") + (sender ? static_cast<const char*>(sender) : "a library"));
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mLines.push_back(Line{sender ? static_cast<const char*>(sender) : "", args.getTimeSecs(), args.getLevel(),
                                  args.getText(), thread ? thread->getName() : std::string()});
            // Notified under the lock: a waiter that sees the change may destroy this at once.
            mChanged.notify_all();
        }
        if (onLine)
            onLine(args.getText());
    }

    // Waits (at most a minute unless told: the wait ends as soon as the line comes, and a loaded
    // machine under a sanitizer can take many seconds) until a line with exactly this text has arrived.
    bool waitFor(const std::string& text, std::chrono::milliseconds timeout = std::chrono::seconds(60))
    {
        return waitUntilLine([&](const std::string& line) { return line == text; }, timeout);
    }

    // Waits until a line holding `part` has arrived.
    bool waitForContaining(const std::string& part,
                           std::chrono::milliseconds timeout = std::chrono::seconds(60))
    {
        return waitUntilLine([&](const std::string& line) { return line.find(part) != std::string::npos; },
                             timeout);
    }

    // Waits until n lines holding `part` have arrived.
    bool waitForCountContaining(const std::string& part, size_t n,
                                std::chrono::milliseconds timeout = std::chrono::seconds(60))
    {
        size_t found = 0;
        return n == 0 || waitUntilLine([&](const std::string& line) {
                   return line.find(part) != std::string::npos && ++found >= n;
               }, timeout);
    }

    // The texts of the lines holding `part`, in order of arrival.
    std::vector<std::string> textsContaining(const std::string& part) const
    {
        std::vector<std::string> result;
        for (const Line& line : lines())
            if (line.text.find(part) != std::string::npos)
                result.push_back(line.text);
        return result;
    }

    std::vector<Line> lines() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mLines;
    }

    std::vector<std::string> texts() const
    {
        std::vector<std::string> result;
        for (const Line& line : lines())
            result.push_back(line.text);
        return result;
    }

    // Called on the logging thread after each line is kept.
    std::function<void(const std::string&)> onLine;

    void clear()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mLines.clear();
    }

private:
    // Each wake-up looks only at the lines that came since the last one: a test that floods the
    // logger must not make every delivery wait for a scan of all earlier lines.
    template <class Match>
    bool waitUntilLine(Match match, std::chrono::milliseconds timeout)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        size_t seen = 0;
        return mChanged.wait_for(lock, timeout, [&] {
            if (seen > mLines.size())
                seen = 0; // cleared meanwhile
            for (; seen < mLines.size(); ++seen)
                if (match(mLines[seen].text))
                    return true;
            return false;
        });
    }

    mutable std::mutex mMutex;
    std::condition_variable mChanged;
    std::vector<Line> mLines;
};

} // namespace TestSupport
