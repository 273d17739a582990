#pragma once

#include <QObject>

namespace Ulm {
namespace Controllers {

// Whether a chat room's host let the user in.
class RoomApprovalState : public QObject {
    Q_OBJECT
public:
    enum State { None = 0, Waiting = 1, Approved = 2, Denied = 3 };
    Q_ENUM(State)

    using QObject::QObject;
};

} // namespace Controllers
} // namespace Ulm
