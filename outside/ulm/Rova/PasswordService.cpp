/*
 * Counts a password change request, fixes its outcome at the call and emits it from a zero timer,
 * after updatePassword has returned.
 */
#include "outside/ulm/Rova/PasswordService.h"

#include <QTimer>

namespace Ulm {
namespace Rova {

void PasswordService::updatePassword(const QString& currentPassword, const QString& newPassword)
{
    ++m_Requests;
    // An empty password fails even when success is scripted, with whatever error m_Error holds at
    // that moment.
    const bool succeeds = m_Succeeds && !currentPassword.isEmpty() && !newPassword.isEmpty();
    const RovaErrorInfo error = succeeds ? RovaErrorInfo() : m_Error;
    QTimer::singleShot(0, this, [this, succeeds, error]() { emit passwordChangeResult(succeeds, error); });
}

} // namespace Rova
} // namespace Ulm
