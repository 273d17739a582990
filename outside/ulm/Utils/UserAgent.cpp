/*
 * Formats the application's name and version with the system's name and CPU architecture, as in
 * "App/1.2 (system; x86_64)".
 */
#include "outside/ulm/Utils/UserAgent.h"

#include <QCoreApplication>
#include <QSysInfo>

namespace Ulm {
namespace Utils {

QString userAgent()
{
    return QStringLiteral("%1/%2 (%3; %4)")
        .arg(QCoreApplication::applicationName(), QCoreApplication::applicationVersion(),
             QSysInfo::prettyProductName(), QSysInfo::currentCpuArchitecture());
}

} // namespace Utils
} // namespace Ulm
