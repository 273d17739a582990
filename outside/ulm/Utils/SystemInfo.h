#pragma once

#include <QString>

namespace Ulm {
namespace Utils {

// System data and the elevated second start. Linux has no elevated second start of a desktop
// program: by default the process is not elevated, the user is no administrator, and a start
// attempt is reported as unavailable and fails. The answers can be set by a test, or, for a whole
// process, through the environment: TESSEL_SIM_ELEVATED=1, TESSEL_SIM_USER_ADMIN=1 and
// TESSEL_SIM_ELEVATED_START=ok|fail.
class SystemInfo {
public:
    static void logSystemData();
    static QString getOSVersion();
    static bool isMacOs();
    // Always false here: the Windows 10 look does not apply on Linux.
    static bool isOSWindowsTen();
    // Always false here: no Windows 7, and no 32-bit process on a 64-bit Windows.
    static bool isOSWindowsSeven() { return false; }
    static bool isWow64() { return false; }

    static bool isRunningElevatedMode();
    static bool isUserAdmin();
    static bool startElevatedMode(const QString& program, const QString& arguments);

    // Control surface.
    static void setRunningElevatedMode(bool elevated);
    static void setUserAdmin(bool admin);
    static void setElevatedStartResult(bool succeeds);
    // Makes isMacOs() answer as given (a test of the texts that differ on macOS); reset() ends it.
    static void setMacOs(bool macOs);
    static int elevatedStartCount();
    static QString lastElevatedStartProgram();
    static QString lastElevatedStartArguments();
    static void reset();
};

} // namespace Utils
} // namespace Ulm
