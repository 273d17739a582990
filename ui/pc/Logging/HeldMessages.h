#pragma once

#include <QtGlobal>

namespace Logging {

// Holds the log lines of the start's first steps, which run before logging is decided (the move
// of an old data folder among them), and hands them on once it is: release() passes each line,
// with its category, function and line, to the message handler installed by then, so they reach
// the log file like any later line (or are dropped with everything else when logging is off).
// One at a time, on the thread that starts the program; lines of other threads are held too.
class HeldMessages {
public:
    HeldMessages();
    ~HeldMessages();
    HeldMessages(const HeldMessages&) = delete;
    HeldMessages& operator=(const HeldMessages&) = delete;

    void release();

    // Lines past this many are counted, not kept.
    static constexpr int kMaxLines = 1000;
};

} // namespace Logging
