#pragma once

#include <QObject>

namespace Ulm {
namespace Services {

// One call-service setting of the back end; its kinds.
class CallSettingsObject {
    Q_GADGET
public:
    enum Type { Invalid = 0, ForwardAlways = 2, ForwardBusy = 3, ForwardNoAnswer = 5 };
    Q_ENUM(Type)
};

} // namespace Services
} // namespace Ulm
