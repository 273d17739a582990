#pragma once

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

private:
    bool m_Available = true;
};

} // namespace Blf
} // namespace Ulm
