/*
 * Thins a stream of percentages before it reaches a C callback. Byte counts enter through the
 * static onBytes, which turns them into a percentage and hands it to report on the throttle passed
 * as self; report compares it with the last delivered value and time.
 */
#include "outside/KorvelCommon/Ct/ProgressThrottle.h"

namespace KorvelCommon::Ct {

ProgressThrottle::ProgressThrottle(ImapProgressCallback callback, std::string contextId, int minDelta,
                                   int minIntervalMillis)
    : m_Callback(callback), m_ContextId(std::move(contextId)), m_MinDelta(minDelta),
      m_MinInterval(minIntervalMillis)
{
}

void ProgressThrottle::report(int percent)
{
    if (m_Callback == nullptr || percent - m_LastPercent < m_MinDelta)
        return;
    const auto now = std::chrono::steady_clock::now();
    // The interval spaces the calls; the first call waits only for the step.
    if (m_Reported && now - m_LastTime < m_MinInterval)
        return;
    m_Reported = true;
    // Dropped values leave this state alone, so small steps add up: with a minimum step of 5 and
    // the interval over, after 10 the values 12 and 14 are dropped and 15 passes.
    m_LastPercent = percent;
    m_LastTime = now;
    m_Callback(m_ContextId.c_str(), percent);
}

void ProgressThrottle::onBytes(std::size_t current, std::size_t maximum, void* self)
{
    if (maximum == 0 || self == nullptr)
        return;
    static_cast<ProgressThrottle*>(self)->report(static_cast<int>(current * 100 / maximum));
}

} // namespace KorvelCommon::Ct
