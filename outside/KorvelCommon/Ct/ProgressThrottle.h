#pragma once

#include <chrono>
#include <string>

extern "C" typedef void (*ImapProgressCallback)(const char* contextId, int percent);

namespace KorvelCommon::Ct {

// Passes percentages on to a progress callback, no closer together than a minimum step and a
// minimum interval (both must have passed since the last call; the first call needs the step only).
class ProgressThrottle {
public:
    ProgressThrottle(ImapProgressCallback callback, std::string contextId, int minDelta, int minIntervalMillis);

    void report(int percent);
    // libetpan's progress form (bytes done, bytes in all, this throttle).
    static void onBytes(std::size_t current, std::size_t maximum, void* self);

private:
    ImapProgressCallback m_Callback;
    std::string m_ContextId;
    int m_MinDelta;
    std::chrono::milliseconds m_MinInterval;
    int m_LastPercent = 0;
    bool m_Reported = false;
    std::chrono::steady_clock::time_point m_LastTime;
};

} // namespace KorvelCommon::Ct
