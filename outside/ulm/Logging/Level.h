#pragma once

namespace Ulm {
namespace Logging {

// Severity of a log line; a smaller value is more severe.
enum Level {
    Fatal = 1,
    Critical = 2,
    Error = 2,
    Warning = 4,
    Info = 16,
    Debug = 32,
    Trace = 64,
};

// How the logger runs: normally, or for the carrier's time-limited troubleshooting.
enum LogRunningMode {
    Normal = 0,
    Troubleshooting = 1,
};

} // namespace Logging
} // namespace Ulm
