#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace Ulm {
namespace KrwProvision {

// The carrier's provisioning helpers the program uses.
class krw_util {
public:
    // Whether the carrier's time-limited troubleshooting logging has run out.
    static bool isTroubleshootingTimeExpired();
    // A display name split into the contact's name properties: 6 first name, 48 middle names,
    // 8 last name (keys 4 and 9, prefix and suffix, are never filled here).
    static QMap<int, QString> getKrwNameProperyMapFromDisplayName(const QString& displayName);
    // The name parts joined into a display name: the non-empty trimmed parts, one blank apart.
    static QString getDisplayName(const QString& prefix, const QString& first, const QString& middle,
                                  const QString& last, const QString& suffix);
    // 1 when the two lists hold the same numbers (in any order), else 0.
    static int check_lists(const QStringList& first, const QStringList& second);
    // Whether the two texts are the same; with ignoreCase true letters compare without case.
    static bool compareString(const QString& first, const QString& second, bool ignoreCase);
    // Control surface.
    static void setTroubleshootingTimeExpired(bool expired);
};

} // namespace KrwProvision
} // namespace Ulm
