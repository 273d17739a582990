/*
 * Captures up to 64 frames of the current thread and logs a count line, then one line per frame.
 */
#include "outside/hx2/Backtrace.h"

#include "outside/hx2/Logger.h"

#include <execinfo.h>

#include <cstdlib>

void do_backtrace()
{
    constexpr int kMaxFrames = 64;
    void* frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    char** symbols = backtrace_symbols(frames, count);
    Hx::Logger::write("Backtrace", QStringLiteral("Stack of %1 frames").arg(count));
    for (int i = 0; i < count; ++i) {
        // backtrace_symbols returns null when it cannot allocate; the raw address is then logged
        // in hexadecimal.
        const QString frame = symbols ? QString::fromLocal8Bit(symbols[i])
                                      : QStringLiteral("0x%1").arg(reinterpret_cast<quintptr>(frames[i]), 0, 16);
        Hx::Logger::write("Backtrace", QStringLiteral("#%1 %2").arg(i).arg(frame));
    }
    // One block holds the array and its strings, so a single free is enough.
    std::free(symbols);
}
