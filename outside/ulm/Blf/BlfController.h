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

signals:
    // A monitored line was announced, and a monitored line's state changed.
    void blfContactCreated(Ulm::Data::Call::KrBLFInfo* info);
    void blfContactStateChanged(Ulm::Data::Call::KrBLFInfo* info);

private:
    bool m_Available = true;
};

} // namespace Blf
} // namespace Ulm
