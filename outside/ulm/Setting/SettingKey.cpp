/*
 * Turns a setting's address into text for log lines.
 */
#include "outside/ulm/Setting/SettingKey.h"

namespace Ulm {
namespace Setting {

QString SettingKey::toString() const
{
    // Indexed by Kind, so the order must match the enum.
    static const char* const kinds[] = {"user", "application", "proxy", "install"};
    return QStringLiteral("%1 key %2").arg(QLatin1String(kinds[m_Kind]), QString::number(m_Number));
}

} // namespace Setting
} // namespace Ulm
