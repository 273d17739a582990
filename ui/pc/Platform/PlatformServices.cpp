/*
 * Hands out the installed services or, while none are installed, a Linux implementation that is
 * created on the first call and then kept.
 */
#include "ui/pc/Platform/PlatformServices.h"

#include "ui/pc/Platform/LinuxServices.h"

#include <QSystemTrayIcon>

namespace Platform {
namespace {
Services* g_Installed = nullptr;
}

Services& services()
{
    static LinuxServices own;
    return g_Installed ? *g_Installed : own;
}

bool Services::hasSystemTray() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void setServices(Services* installed)
{
    g_Installed = installed;
}

} // namespace Platform
