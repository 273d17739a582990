/*
 * Keeps an address as six trimmed parts in a fixed order, which getCombinedE911Address() later
 * reads by index. Saved networks and the update count are kept beside it until reset().
 */
#include "outside/ulm/KrwProvision/krwE911ChangeHandler.h"

namespace Ulm {
namespace KrwProvision {

namespace {

// Blank parts are dropped before joining, so no doubled or trailing separator appears.
QString joinNonBlank(const QStringList& parts, const QString& separator)
{
    QStringList kept;
    for (const QString& part : parts)
        if (!part.trimmed().isEmpty())
            kept << part.trimmed();
    return kept.join(separator);
}

} // namespace

QString krwE911ChangeHandler::getCombinedE911Address() const
{
    // "12 Main St, Suite 4, Springfield, IL 62701"
    if (m_Address.size() != 6)
        return QString();
    const QString street = joinNonBlank({m_Address[0], m_Address[1]}, QStringLiteral(" "));
    const QString stateZip = joinNonBlank({m_Address[4], m_Address[5]}, QStringLiteral(" "));
    // With a blank location the result is "12 Main St, Springfield, IL 62701".
    return joinNonBlank({street, m_Address[2], m_Address[3], stateZip}, QStringLiteral(", "));
}

void krwE911ChangeHandler::updateE911Address(const QString& streetNumber, const QString& streetName,
                                             const QString& location, const QString& city, const QString& state,
                                             const QString& zip)
{
    // The order here must match the indexes used when the address is combined.
    m_Address = QStringList{streetNumber.trimmed(), streetName.trimmed(), location.trimmed(),
                            city.trimmed(),         state.trimmed(),      zip.trimmed()};
    ++m_AddressUpdates;
}

void krwE911ChangeHandler::saveNetworkAccessPointId(const QString& id, const bool& isWireless)
{
    // The prefix keeps the kind of network; repeated ids are kept, in call order.
    m_SavedNetworks << (isWireless ? QStringLiteral("wifi:") : QStringLiteral("ip:")) + id;
}

void krwE911ChangeHandler::reset()
{
    // Clears the fields without emitting a signal.
    m_Status = Idle;
    m_Address.clear();
    m_AddressUpdates = 0;
    m_SavedNetworks.clear();
}

} // namespace KrwProvision
} // namespace Ulm
