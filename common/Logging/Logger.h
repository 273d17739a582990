#pragma once

#include "common/Logging/LoggingAgent.h"
#include "outside/KorvelCommon/Ct/MailCoreUtilities.h"

#include <Poco/Exception.h>
#include <Poco/PriorityNotificationQueue.h>
#include <Poco/Thread.h>

#include <atomic>
#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace Korvel::Shared::Logging {

// The logger of one library. It writes nothing itself: every line that passes the level filter goes
// to the host's ILogging listener on the library's thread "LoggingAgent". Lines written through
// logOrDefer before the host has a listener are kept and replayed, in order and with their own times,
// when it registers.
//
// Each library instantiates it with its own Library description:
//   using LogLevel = <the library's LogLevel enumeration: Verbose 0 ... Fatal 5>;
//   static constexpr char ModuleName[];    // sender of every line; key of the mail layer's hooks
//   static constexpr char VersionText[];   // build version text, e.g. "v2.0.7-3-g646b1f7] "
//   static std::string logLevelText(LogLevel);
//   static constexpr bool HasMqttHook;     // when true, also:
//   static void installMqttHook();         //   called once when the logger is created
//   static void mqttLevelChanged(LogLevel);//   called at every level change
// The logger lives in hidden code of each library, so two libraries in one process never share one.
template <class Library>
class Logger {
public:
    using LogLevel = typename Library::LogLevel;
    using Listener = Events::ILogging<Library>;
    using Args = Events::LoggingEventArgs<Library>;

    // Priority of a log line in the agent's queue.
    static constexpr int CommandPriority = 1;

    // Created on first use, never destroyed.
    static Logger& getInstance()
    {
        static Logger* const instance = create();
        return *instance;
    }

    virtual ~Logger();

    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    static std::string versionTag() { return std::string("[") + Library::VersionText; }

    // Queues the line for the listener when one is registered and the level passes; returns at once.
    // While a registering host's kept lines wait for their replay, the line joins them, so that it
    // never arrives before lines written earlier.
    void log(LogLevel level, const std::string& text, uint64_t timeSecs = 0, bool withVersion = false)
    {
        if (!hasListener() || !isLevelEnabled(level))
            return;
        if (timeSecs == 0)
            timeSecs = nowSecs();
        if (mReplaying.load(std::memory_order_acquire)) {
            std::lock_guard<std::mutex> lock(mPendingMutex);
            if (mReplaying.load(std::memory_order_relaxed)) {
                keep(Pending{level, text, timeSecs, withVersion, {}});
                return;
            }
        }
        enqueue(level, text, timeSecs, withVersion);
    }

    void verbose(const std::string& text) { log(LogLevel::Verbose, text); }
    void debug(const std::string& text) { log(LogLevel::Debug, text); }
    void info(const std::string& text) { log(LogLevel::Info, text); }
    void warn(const std::string& text) { log(LogLevel::Warn, text); }
    void error(const std::string& text) { log(LogLevel::Error, text); }
    void fatal(const std::string& text) { log(LogLevel::Fatal, text); }
    void infoWithVersion(const std::string& text) { log(LogLevel::Info, text, 0, true); }

    bool isLevelEnabled(LogLevel level) const
    {
        const int value = static_cast<int>(level);
        return value <= static_cast<int>(LogLevel::Fatal) && value >= static_cast<int>(mLevel.load());
    }

    // False while the logger does not exist yet: lets callers skip building costly texts.
    static bool isLevelEnabledStatic(LogLevel level)
    {
        const Logger* logger = sInstance.load();
        return logger && logger->isLevelEnabled(level);
    }

    LogLevel getLogLevel() const { return mLevel.load(); }

    // At Verbose the mail layer's log hook is registered; at any other level it is removed.
    void setLogLevel(LogLevel level);

    bool hasListener() const { return mAgent.hasListener(); }

    // Registers the listener (a second one while one is registered changes nothing) and starts the
    // logging thread when it is not running.
    void start(Listener* listener)
    {
        std::lock_guard<std::mutex> lock(mThreadMutex);
        mAgent.setStop(false);
        mAgent.addListener(listener);
        if (!mThread) {
            mThread = std::make_unique<Poco::Thread>("LoggingAgent");
            mThread->start(mAgent);
        }
    }

    // Unregisters the listener and ends the logging thread, waiting for it, so that a following start
    // never finds two threads taking lines from the one queue. Lines still queued stay for the next
    // listener. A listener that is not the registered one changes nothing.
    void stop(Listener* listener)
    {
        std::lock_guard<std::mutex> lock(mThreadMutex);
        if (!mAgent.removeListener(listener))
            return;
        mAgent.setStop(true);
        mQueue.wakeUpAll();
        if (!mThread)
            return;
        if (Poco::Thread::current() == mThread.get()) {
            // Stopped by the listener from inside a delivery: the thread ends by itself after it.
            mThread.reset();
            return;
        }
        // A wake-up reaches only a thread that is already waiting; repeat it until the thread is gone.
        while (!mThread->tryJoin(20))
            mQueue.wakeUpAll();
        mThread.reset();
    }

    // How many lines are kept for the next registration. A host that unregisters its listener (logging
    // switched off) would otherwise grow the list with every store operation for as long as it runs;
    // past the bound the oldest kept lines give way and are counted.
    static constexpr size_t MaxPendingLines = 10000;

    // Logs now when a listener is registered and nothing is waiting for replay; otherwise keeps the
    // line, unfiltered, for the next registration.
    static void logOrDefer(LogLevel level, const std::string& text, bool withVersion = false)
    {
        Logger& logger = getInstance();
        std::lock_guard<std::mutex> lock(logger.mPendingMutex);
        if (logger.hasListener() && logger.mPending.empty()) {
            if (logger.isLevelEnabled(level))
                logger.enqueue(level, text, nowSecs(), withVersion);
            return;
        }
        logger.keep(Pending{level, text, nowSecs(), withVersion, {}});
    }

    // As logOrDefer, for a line whose text costs more than the values in it: build() (copyable,
    // holding those values, no references to the caller's state) makes the text only when the line
    // is delivered. A line kept while no listener is registered keeps build and makes its text at
    // the replay, with the values of the moment it was written; one that gives way to newer lines
    // or is dropped without a listener is never made.
    template <class Build>
    static void logOrDeferBuilt(LogLevel level, Build build, bool withVersion = false)
    {
        Logger& logger = getInstance();
        std::lock_guard<std::mutex> lock(logger.mPendingMutex);
        if (logger.hasListener() && logger.mPending.empty()) {
            if (logger.isLevelEnabled(level))
                logger.enqueue(level, build(), nowSecs(), withVersion);
            return;
        }
        logger.keep(Pending{level, std::string(), nowSecs(), withVersion,
                            std::function<std::string()>(std::move(build))});
    }

    // Replays the kept lines, oldest first, through log (the current level applies), then empties
    // the list. Lines that gave way to newer ones are announced first.
    void replayPending()
    {
        std::lock_guard<std::mutex> lock(mPendingMutex);
        // Without a listener the kept lines are dropped.
        const bool listening = hasListener();
        if (mDroppedPending > 0) {
            if (listening && isLevelEnabled(LogLevel::Warn))
                enqueue(LogLevel::Warn,
                        "Logger::replayPending: dropped = " + std::to_string(mDroppedPending) +
                            " older lines kept while no listener was registered",
                        nowSecs(), false);
            mDroppedPending = 0;
        }
        for (const Pending& line : mPending)
            if (listening && isLevelEnabled(line.level))
                enqueue(line.level, line.build ? line.build() : line.text, line.timeSecs, line.withVersion);
        mPending.clear();
        mReplaying.store(false, std::memory_order_release);
    }

    // The logging operations of a library's client; prefix is the client's class name and "::".
    void registerLoggingEvents(Listener* listener, const std::string& prefix)
    {
        logOrDefer(LogLevel::Info, prefix + "registerLoggingEvents:", true);
        {
            // From here until the kept lines are queued, lines written directly join them.
            std::lock_guard<std::mutex> lock(mPendingMutex);
            mReplaying.store(true, std::memory_order_release);
        }
        try {
            start(listener);
            replayPending();
        } catch (const Poco::Exception& e) {
            {
                std::lock_guard<std::mutex> lock(mPendingMutex);
                mReplaying.store(false, std::memory_order_release);
            }
            fail(prefix, "registerLoggingEvents", e);
        }
    }

    void unregisterLoggingEvents(Listener* listener, const std::string& prefix)
    {
        infoWithVersion(prefix + "unregisterLoggingEvents:");
        try {
            stop(listener);
        } catch (const Poco::Exception& e) {
            fail(prefix, "unregisterLoggingEvents", e);
        }
    }

    void setLoggingLevel(LogLevel level, const std::string& prefix)
    {
        infoWithVersion(prefix + "setLoggingLevel: loggingLevel = " + Library::logLevelText(level));
        setLogLevel(level);
    }

    LogLevel getLoggingLevel() const { return getLogLevel(); }

private:
    struct Pending {
        LogLevel level;
        std::string text;
        uint64_t timeSecs;
        bool withVersion;
        // Set for a line of logOrDeferBuilt: makes the text in place of text.
        std::function<std::string()> build;
    };

    Logger();

    static Logger* create();

    static uint64_t nowSecs() { return static_cast<uint64_t>(std::time(nullptr)); }

    void enqueue(LogLevel level, const std::string& text, uint64_t timeSecs, bool withVersion)
    {
        Args args(timeSecs, level, withVersion ? versionTag() + text : text);
        mQueue.enqueueNotification(new LoggingCommand<Library>(args), CommandPriority);
    }

    // Keeps a line for the next replay; under mPendingMutex.
    void keep(Pending line)
    {
        if (mPending.size() >= MaxPendingLines) {
            mPending.pop_front();
            ++mDroppedPending;
        }
        mPending.push_back(std::move(line));
    }

    [[noreturn]] void fail(const std::string& prefix, const std::string& operation, const Poco::Exception& e)
    {
        // The exception's what() (its name), as every other registration failure reports it.
        const std::string what = "Exception while " + operation + ": " + e.what();
        error(prefix + operation + ": " + what);
        throw std::logic_error(what);
    }

    static inline std::atomic<Logger*> sInstance{nullptr};

    Poco::PriorityNotificationQueue mQueue;
    LoggingAgent<Library> mAgent{&mQueue};
    std::atomic<LogLevel> mLevel{LogLevel::Info};
    std::mutex mThreadMutex;
    std::unique_ptr<Poco::Thread> mThread;
    std::mutex mPendingMutex;
    std::deque<Pending> mPending;
    // Set while a registration replays the kept lines; read without the lock by log().
    std::atomic<bool> mReplaying{false};
    uint64_t mDroppedPending = 0;
};

// Out of line, so that a program outside the library that names the logger (the library's own
// tests) never makes the logger or its agent (hidden in the library) itself, even where an
// optimising build inlines: the library's instance is used.
template <class Library>
Logger<Library>::Logger() = default;

template <class Library>
Logger<Library>::~Logger() = default;

template <class Library>
void Logger<Library>::setLogLevel(LogLevel level)
{
    mLevel.store(level);
    if (level == LogLevel::Verbose) {
        Ct::MailCoreUtilities::RegisterLogMethod(
            Library::ModuleName, [](const char* text) { getInstance().verbose(text ? text : ""); });
    } else {
        Ct::MailCoreUtilities::UnregisterLogMethod(Library::ModuleName);
    }
    if constexpr (Library::HasMqttHook)
        Library::mqttLevelChanged(level);
}

template <class Library>
Logger<Library>* Logger<Library>::create()
{
    auto* logger = new Logger();
    sInstance.store(logger);
    Ct::MailCoreUtilities::RegisterErrorMethod(
        Library::ModuleName, [](const char* text) { getInstance().error(text ? text : ""); });
    if constexpr (Library::HasMqttHook)
        Library::installMqttHook();
    return logger;
}

} // namespace Korvel::Shared::Logging
