#pragma once

#include "outside/ulm/Models/CommsSessionParticipants.h"

#include <QIdentityProxyModel>

namespace Ulm {
namespace Configuration {
class Config;
}
namespace Models {

// The participants of a session grouped as the configuration asks (those on the call, those
// invited, guests waiting to be let in). The stand-in passes the rows through in order and
// only answers whether guests are waiting.
class GroupedParticipants : public QIdentityProxyModel {
    Q_OBJECT
public:
    GroupedParticipants(CommsSessionParticipants* participants, const Configuration::Config* config,
                        QObject* parent = nullptr)
        : QIdentityProxyModel(parent)
    {
        Q_UNUSED(config)
        setSourceModel(participants);
    }
    bool hasPendingGuestParticipants() const { return m_PendingGuests; }
    // Control surface.
    void setPendingGuestParticipants(bool pending) { m_PendingGuests = pending; }

private:
    bool m_PendingGuests = false;
};

} // namespace Models
} // namespace Ulm
