#pragma once

#include <QObject>

namespace Ulm {
namespace Communications {

// Runs the moderator's actions on a conference's participants (mute, dismiss, lock). The
// stand-in only exists to be handed around.
class CallActionsHandler : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
};

} // namespace Communications
} // namespace Ulm
