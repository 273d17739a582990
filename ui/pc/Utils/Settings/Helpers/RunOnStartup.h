#pragma once

#include <QString>

namespace Utils {
namespace Settings {
namespace Helpers {

// Whether the program starts when the user logs in: the user's autostart entry, else the
// machine's, counts unless the desktop was told to skip it.
bool isRunOnStartupEnabled();
// Windows 7's record of start-up entries it disabled; Linux keeps none, so never.
bool isStartupDisabledByMsConfig(bool localMachine);

// The program the user's entry starts: the running program's own executable.
QString runOnStartupProgram();
// Turns start at login on (any earlier entry of the user, and its disabled mark, replaced by a
// fresh one) or off (the user's entry removed; the machine's is never touched). False when the
// entry could not be written or removed.
bool setRunOnStartup(bool on);

} // namespace Helpers
} // namespace Settings
} // namespace Utils
