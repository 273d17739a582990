#pragma once

#include "messaging/api/Events/ILogging.h"

#include <Poco/Thread.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace MessagingTest {

// A host's logging listener that keeps what it receives and lets a test wait for it.
class LogRecorder : public KorvelMessaging::Events::ILogging {
public:
    struct Line {
        std::string sender;
        uint64_t timeSecs;
        KorvelMessaging::Enums::LogLevel level;
        std::string text;
        std::string threadName;
    };

    void handleLoggingEvent(const void* sender, KorvelMessaging::Events::LoggingEventArgs& args) override
    {
        Poco::Thread* thread = Poco::Thread::current();
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mLines.push_back(Line{static_cast<const char*>(sender), args.getTimeSecs(), args.getLevel(),
                                  args.getText(), thread ? thread->getName() : std::string()});
        }
        mChanged.notify_all();
        if (onLine)
            onLine(args.getText());
    }

    // Waits (at most 10 s) until a line with exactly this text has arrived.
    bool waitFor(const std::string& text)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        return mChanged.wait_for(lock, std::chrono::seconds(10), [&] {
            for (const Line& line : mLines)
                if (line.text == text)
                    return true;
            return false;
        });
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

private:
    mutable std::mutex mMutex;
    std::condition_variable mChanged;
    std::vector<Line> mLines;
};

} // namespace MessagingTest
