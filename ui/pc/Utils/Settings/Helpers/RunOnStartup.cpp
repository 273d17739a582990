#include "ui/pc/Utils/Settings/Helpers/RunOnStartup.h"

#include "outside/ulm/RegistryHandling/RegistryReader.h"
#include "outside/ulm/Utils/SystemInfo.h"
#include "ui/pc/Platform/Autostart.h"

#include <QCoreApplication>
#include <QDir>

namespace Utils {
namespace Settings {
namespace Helpers {
namespace {

const QString kMsConfigKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSConfig\\startupreg\\");

} // namespace

bool isStartupDisabledByMsConfig(bool localMachine)
{
    QString hive;
    if (!Ulm::RegistryHandling::RegistryReader::lookupLocalMachineValue(kMsConfigKey + QStringLiteral("Tessel"),
                                                                        QStringLiteral("hkey"), hive))
        return false;
    return hive == (localMachine ? QLatin1String("HKLM") : QLatin1String("HKCU"));
}

bool isRunOnStartupEnabled()
{
    const Platform::Autostart::Entry user = Platform::Autostart::userEntry();
    if (user.exists) {
        // The user's entry decides alone; its disabled mark stands for the shell's approval.
        if (user.disabled)
            return false;
        return !(Ulm::Utils::SystemInfo::isOSWindowsSeven() && isStartupDisabledByMsConfig(false));
    }
    // A user's entry that only says "skip" (no program of its own) hides the machine's.
    if (user.disabled)
        return false;
    const Platform::Autostart::Entry machine = Platform::Autostart::machineEntry();
    if (!machine.exists)
        return false;
    if (machine.disabled)
        return false;
    return !(Ulm::Utils::SystemInfo::isOSWindowsSeven() && isStartupDisabledByMsConfig(true));
}

QString runOnStartupProgram()
{
    return QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
}

bool setRunOnStartup(bool on)
{
    if (!on)
        return Platform::Autostart::removeUserEntry();
    // A fresh entry: an earlier one, and with it a disabled mark, goes first.
    Platform::Autostart::removeUserEntry();
    return Platform::Autostart::writeUserEntry(runOnStartupProgram());
}

} // namespace Helpers
} // namespace Settings
} // namespace Utils
