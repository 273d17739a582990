/*
 * Finds the elevation options among the arguments and starts the program again with elevated
 * rights when the user may have them and the process does not. check() collects its findings in
 * one object, which the caller reads through the accessors.
 */
#include "ui/pc/Startup/ElevationOptions.h"

#include "outside/ulm/Utils/SystemInfo.h"

namespace Startup {

bool ElevationOptions::isElevationOption(const QString& argument)
{
    static const char* const prefixes[] = {"--enable-outlook-presence", "--enable-s4baddin",
                                           "--enable-s4baddin-with-dialpad"};
    for (const char* prefix : prefixes) {
        if (argument.startsWith(QLatin1String(prefix), Qt::CaseSensitive))
            return true;
    }
    return false;
}

ElevationOptions ElevationOptions::check(const QStringList& arguments, const QString& programPath)
{
    ElevationOptions result;
    bool startNeeded = false;
    for (const QString& argument : arguments) {
        if (!isElevationOption(argument))
            continue;
        // Set by the option alone: a process that is already elevated, or a user who is no
        // administrator, does not get the permission back.
        result.m_InitializationAllowed = false;
        result.m_ElevationRequested = true;
        if (!Ulm::Utils::SystemInfo::isRunningElevatedMode() && Ulm::Utils::SystemInfo::isUserAdmin())
            startNeeded = true;
    }
    // One start after the loop, however many options matched.
    if (startNeeded) {
        result.m_RelaunchFailed =
            !Ulm::Utils::SystemInfo::startElevatedMode(programPath, arguments.join(QLatin1Char(' ')));
    }
    return result;
}

} // namespace Startup
