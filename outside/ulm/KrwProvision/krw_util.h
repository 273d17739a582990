#pragma once

#include <QMap>
#include <QString>

namespace Ulm {
namespace KrwProvision {

// The carrier's provisioning helpers the program uses.
class krw_util {
public:
    // Whether the carrier's time-limited troubleshooting logging has run out.
    static bool isTroubleshootingTimeExpired();
    // A display name split into the contact's name properties: 4 first name, 48 middle names,
    // 6 last name (keys 8 and 9, prefix and suffix, are never filled here).
    static QMap<int, QString> getKrwNameProperyMapFromDisplayName(const QString& displayName);
    // Control surface.
    static void setTroubleshootingTimeExpired(bool expired);
};

} // namespace KrwProvision
} // namespace Ulm
