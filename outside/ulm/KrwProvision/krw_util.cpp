/*
 * Splits and joins display names, compares lists and strings, and holds one process-wide expiry
 * flag that changes only through its setter.
 */
#include "outside/ulm/KrwProvision/krw_util.h"

#include <algorithm>

#include <QStringList>

namespace Ulm {
namespace KrwProvision {
namespace {
bool expired = false;
}

QMap<int, QString> krw_util::getKrwNameProperyMapFromDisplayName(const QString& displayName)
{
    QMap<int, QString> names;
    QStringList words = displayName.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return names;
    // The first word is taken before the last, so a single word becomes a first name only. "Ada
    // Marie Lou King" gives 6 "Ada", 8 "King" and 48 "Marie Lou".
    names.insert(6, words.takeFirst());
    if (!words.isEmpty())
        names.insert(8, words.takeLast());
    if (!words.isEmpty())
        names.insert(48, words.join(QLatin1Char(' ')));
    return names;
}

QString krw_util::getDisplayName(const QString& prefix, const QString& first, const QString& middle,
                                 const QString& last, const QString& suffix)
{
    QStringList parts;
    for (const QString& part : {prefix, first, middle, last, suffix})
        if (!part.trimmed().isEmpty())
            parts << part.trimmed();
    return parts.join(QLatin1Char(' '));
}

bool krw_util::isTroubleshootingTimeExpired()
{
    return expired;
}

void krw_util::setTroubleshootingTimeExpired(bool value)
{
    expired = value;
}

int krw_util::check_lists(const QStringList& first, const QStringList& second)
{
    // Works on copies, so the caller's lists keep their order. Repeats do not count: {"1", "1",
    // "2"} and {"2", "1"} give 1, as do two empty lists.
    QStringList a = first;
    QStringList b = second;
    a.removeDuplicates();
    b.removeDuplicates();
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b ? 1 : 0;
}

bool krw_util::compareString(const QString& first, const QString& second, bool ignoreCase)
{
    return QString::compare(first, second, ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
}

} // namespace KrwProvision
} // namespace Ulm
