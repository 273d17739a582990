/*
 * Gives QML a thin view of the client's settings, version and network state. The getters keep no
 * copy and ask the settings or the network monitor on the spot, and the monitor's change signal is
 * passed straight on so that bindings to networkAvailable refresh.
 */
#include "ui/pc/libqml/utils/ApplicationAdapter.h"

#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Utils/NetworkInterfaceMonitor.h"
#include "ui/pc/Application.h"
#include "ui/pc/Utils/Checks.h"

#include <QGuiApplication>

namespace QML {

using Ulm::Setting::Settings;
using Ulm::Utils::NetworkInterfaceMonitor;

// The parent argument is dropped, so passing one gives the object no owner.
ApplicationAdapter::ApplicationAdapter(QObject*) : QObject(nullptr)
{
    NetworkInterfaceMonitor& monitor = *NetworkInterfaceMonitor::instance();
    ULM_CONNECT(&monitor, &Ulm::Utils::NetworkInterfaceMonitor::networkAvailableChanged, this,
                &ApplicationAdapter::networkAvailableChanged);
}

bool ApplicationAdapter::isPlenarVariant() const
{
    return Settings::isDesktopPlenarMode();
}

bool ApplicationAdapter::isConvocatVariant() const
{
    return Settings::isConvocatVariant();
}

bool ApplicationAdapter::isDesktopVariant() const
{
    return Settings::isDesktopVariant();
}

bool ApplicationAdapter::isUCaaSVariant() const
{
    return Settings::isUCaaSVariant();
}

bool ApplicationAdapter::is2dRendererEnabled() const
{
    return Settings::is2dRendererEnabled();
}

QString ApplicationAdapter::version() const
{
    return QString::fromLatin1(Application::kApplicationVersion);
}

QString ApplicationAdapter::patchVersion() const
{
    return versionWithoutLastPart(version());
}

QString ApplicationAdapter::versionWithoutLastPart(const QString& version)
{
    const int dot = version.lastIndexOf(QLatin1Char('.'));
    // Without a dot the text comes back whole: "3" stays "3", while "3.2.2" gives "3.2".
    return dot < 0 ? version : version.left(dot);
}

QString ApplicationAdapter::accessCode() const
{
    return Settings::getAccessCode();
}

bool ApplicationAdapter::networkAvailable() const
{
    return NetworkInterfaceMonitor::instance()->isNetworkAvailable();
}

int ApplicationAdapter::keyboardModifiers() const
{
    // Qt updates this state as it processes events, so it reflects the events handled so far
    // rather than a fresh query of the keyboard.
    return static_cast<int>(QGuiApplication::keyboardModifiers());
}

} // namespace QML
