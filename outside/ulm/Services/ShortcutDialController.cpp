#include "outside/ulm/Services/ShortcutDialController.h"

namespace Ulm {
namespace Services {

ShortcutDialController::ShortcutDialController(QObject* parent)
    : QObject(parent)
{
}

bool ShortcutDialController::trigger(const QString& address, bool confirmationRequired)
{
    bool accepted = false;
    emit callToAddress(address, accepted, confirmationRequired);
    return accepted;
}

} // namespace Services
} // namespace Ulm
