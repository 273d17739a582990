#pragma once

#include <QStringList>

namespace Startup {

// The options that ask for an elevated second start (they begin an argument, letter case kept),
// and what the application object makes of them.
class ElevationOptions {
public:
    // Looks at the arguments (the program path first) and, when an option is given and the
    // process is not elevated but the user is an administrator, starts the elevated copy with
    // every argument.
    static ElevationOptions check(const QStringList& arguments, const QString& programPath);

    bool initializationAllowed() const { return m_InitializationAllowed; }
    bool elevationRequested() const { return m_ElevationRequested; }
    bool relaunchFailed() const { return m_RelaunchFailed; }
    bool relaunchSucceeded() const { return m_ElevationRequested && !m_RelaunchFailed; }

    static bool isElevationOption(const QString& argument);

private:
    bool m_InitializationAllowed = true;
    bool m_ElevationRequested = false;
    bool m_RelaunchFailed = false;
};

} // namespace Startup
