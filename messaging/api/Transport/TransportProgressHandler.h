#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Poco {
class Timer;
}

namespace KorvelMessaging {
namespace Transport {

// Progress callback of an upload or download: (progressData, percent).
using ProgressCallback = std::function<void(const char*, int)>;

// Bytes that have passed through a transfer so far; written by the transferring thread, read by
// the progress timer's thread.
class ByteCounter {
public:
    void add(std::int64_t n) { m_Count.fetch_add(n, std::memory_order_relaxed); }
    std::int64_t count() const { return m_Count.load(std::memory_order_relaxed); }

private:
    std::atomic<std::int64_t> m_Count{0};
};

// Turns the byte count of a running transfer into percentages for the caller's callback, at each
// tick of a periodic timer. The ticks never report 0 or 100: those come from the transfer itself.
class TransportProgressHandler {
public:
    TransportProgressHandler(std::shared_ptr<ByteCounter> counter, std::int64_t total, int minProgressDelta,
                             ProgressCallback callback, std::string progressData);
    virtual ~TransportProgressHandler();

    void onTimer(Poco::Timer& timer);

    // Read by the transferring thread only after the timer has stopped.
    std::int64_t getProcessedLength() const { return processedLength; }

private:
    std::shared_ptr<ByteCounter> counter;
    std::int64_t total;
    std::int64_t processedLength = 0;
    int previousPercent = 0;
    int minProgressDelta;
    ProgressCallback callback;
    std::string progressData;
};

} // namespace Transport
} // namespace KorvelMessaging
