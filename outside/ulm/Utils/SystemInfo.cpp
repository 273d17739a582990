/*
 * Answers whether the process is elevated, the user is an administrator and the platform is macOS,
 * and simulates the elevated start. The setters fill a process-wide State, which the getters
 * consult before the environment or the built-in answer. startElevatedMode() launches nothing: it
 * records the request and returns the configured outcome.
 */
#include "outside/ulm/Utils/SystemInfo.h"

#include "outside/ulm/LoggingCategories.h"

#include <QSysInfo>

#include <optional>

namespace Ulm {
namespace Utils {
namespace {

// An empty optional means "not set", which differs from a set false: only the empty one lets the
// lookup go on to the next source.
struct State {
    std::optional<bool> elevated;
    std::optional<bool> admin;
    std::optional<bool> startResult;
    std::optional<bool> macOs;
    int startCount = 0;
    QString lastProgram;
    QString lastArguments;
};

State& state()
{
    static State s;
    return s;
}

std::optional<bool> fromEnvironment(const char* name, const char* trueText, const char* falseText)
{
    // The match is exact. An unset variable, or other text such as "yes", gives no answer and
    // leaves the choice to the caller.
    const QByteArray value = qgetenv(name);
    if (value == trueText)
        return true;
    if (value == falseText)
        return false;
    return std::nullopt;
}

} // namespace

void SystemInfo::logSystemData()
{
    qCInfo(appUiProd).noquote() << "OS:" << getOSVersion() << "Kernel:" << QSysInfo::kernelVersion()
                                << "CPU:" << QSysInfo::currentCpuArchitecture();
}

QString SystemInfo::getOSVersion()
{
    return QSysInfo::prettyProductName();
}

bool SystemInfo::isRunningElevatedMode()
{
    if (state().elevated)
        return *state().elevated;
    return fromEnvironment("TESSEL_SIM_ELEVATED", "1", "0").value_or(false);
}

bool SystemInfo::isUserAdmin()
{
    if (state().admin)
        return *state().admin;
    return fromEnvironment("TESSEL_SIM_USER_ADMIN", "1", "0").value_or(false);
}

bool SystemInfo::startElevatedMode(const QString& program, const QString& arguments)
{
    State& s = state();
    // Recorded before the outcome is known, so failed and unavailable attempts count as well.
    ++s.startCount;
    s.lastProgram = program;
    s.lastArguments = arguments;
    std::optional<bool> result = s.startResult;
    if (!result)
        result = fromEnvironment("TESSEL_SIM_ELEVATED_START", "ok", "fail");
    // Still empty means that neither setElevatedStartResult() nor the environment gave an outcome.
    // This returns false like a configured failure, but is logged as a warning.
    if (!result) {
        qCWarning(appUlm).noquote() << "An elevated start is not available on this platform:" << arguments;
        return false;
    }
    qCInfo(appUlm).noquote() << "Elevated start" << (*result ? "succeeded:" : "failed:") << arguments;
    return *result;
}

void SystemInfo::setRunningElevatedMode(bool elevated)
{
    state().elevated = elevated;
}

void SystemInfo::setUserAdmin(bool admin)
{
    state().admin = admin;
}

void SystemInfo::setElevatedStartResult(bool succeeds)
{
    state().startResult = succeeds;
}

int SystemInfo::elevatedStartCount()
{
    return state().startCount;
}

QString SystemInfo::lastElevatedStartProgram()
{
    return state().lastProgram;
}

QString SystemInfo::lastElevatedStartArguments()
{
    return state().lastArguments;
}

void SystemInfo::setMacOs(bool macOs)
{
    state().macOs = macOs;
}

bool SystemInfo::isMacOs()
{
    if (state().macOs)
        return *state().macOs;
#ifdef Q_OS_MACOS
    return true;
#else
    return false;
#endif
}

bool SystemInfo::isOSWindowsTen()
{
    return false;
}

void SystemInfo::reset()
{
    // Replacing the whole State also clears the start count and the last program and arguments.
    // Environment variables keep their effect, as they are read on each query.
    state() = State();
}

} // namespace Utils
} // namespace Ulm
