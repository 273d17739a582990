#pragma once

#include <QObject>

namespace Ulm {
namespace Controllers {

// Whether a chat room's host let the user in.
class RoomApprovalState : public QObject {
    Q_OBJECT
public:
    // Initial: the state of a session before the room asked anything of its host.
    enum State { None = 0, Waiting = 1, Approved = 2, Denied = 3, Initial = 6 };
    Q_ENUM(State)

    using QObject::QObject;
};

} // namespace Controllers
} // namespace Ulm
