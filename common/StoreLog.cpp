#include "common/StoreLog.h"

#include <atomic>

namespace Korvel::Shared::StoreLog {

namespace {
std::atomic<Sink> gSink{nullptr};
}

Sink setSink(Sink sink)
{
    return gSink.exchange(sink);
}

void log(Level level, const std::string& text)
{
    if (Sink sink = gSink.load())
        sink(level, text, false);
}

void logOrDefer(Level level, const std::string& text)
{
    if (Sink sink = gSink.load())
        sink(level, text, true);
}

} // namespace Korvel::Shared::StoreLog
