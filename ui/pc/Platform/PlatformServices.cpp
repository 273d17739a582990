#include "ui/pc/Platform/PlatformServices.h"

#include "ui/pc/Platform/LinuxServices.h"

namespace Platform {
namespace {
Services* g_Installed = nullptr;
}

Services& services()
{
    static LinuxServices own;
    return g_Installed ? *g_Installed : own;
}

void setServices(Services* installed)
{
    g_Installed = installed;
}

} // namespace Platform
