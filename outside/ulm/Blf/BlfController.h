#pragma once

#include "outside/ulm/Data/KrBLFInfo.h"

#include <QObject>

namespace Ulm {
namespace Blf {

// The busy-lamp field of a session: whether the service is provisioned for the user.
class BlfController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    bool isBlfAvailable() const { return m_Available; }
    void setBlfAvailable(bool available) { m_Available = available; }
    // Whether the list of the user's monitored lines has arrived from the server.
    bool isControllerReady() const { return m_Ready; }
    // Control surface: the server reports the monitored list (true) or that none is available.
    void reportMonitoredList(bool available)
    {
        m_Ready = m_Ready || available;
        emit monitoredListAvailable(available);
    }

signals:
    // A monitored line was announced, and a monitored line's state changed.
    void blfContactCreated(Ulm::Data::Call::KrBLFInfo* info);
    void blfContactStateChanged(Ulm::Data::Call::KrBLFInfo* info);
    // The list of monitored lines arrived (true), or the server has none for the user (false).
    void monitoredListAvailable(bool available);

private:
    bool m_Available = true;
    bool m_Ready = false;
};

} // namespace Blf

// The contacts side of the core names the same controller.
namespace Contacts {
using BlfController = Blf::BlfController;
}
} // namespace Ulm
