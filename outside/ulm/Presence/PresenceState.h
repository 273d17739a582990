#pragma once

#include <QObject>

namespace Ulm {
namespace Presence {

// The presence states a contact can show.
class PresenceState : public QObject {
    Q_OBJECT
public:
    enum State { Unknown = 0, Available = 1, Away = 2, Busy = 3, DoNotDisturb = 4, OnThePhone = 5, Offline = 6 };
    Q_ENUM(State)

    using QObject::QObject;
};

} // namespace Presence
} // namespace Ulm
