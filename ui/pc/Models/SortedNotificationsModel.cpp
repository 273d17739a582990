#include "ui/pc/Models/SortedNotificationsModel.h"

#include "outside/ulm/Controllers/ChatInterface.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "ui/pc/Models/NotificationsModel.h"
#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/Utils/CommunicationSessionUiData.h"
#include "ui/pc/libqml/window/CommunicationNotification.h"

#include <QDateTime>

namespace Ulm {
namespace Models {

namespace {

using Toast = QML::CommunicationNotification;

Toast* toastOf(const QModelIndex& index)
{
    return index.data(NotificationsModel::CommunicationNotificationRole).value<Toast*>();
}

// A chat toast's time: the chat's latest activity while its session is there, else the time the
// toast was entered.
QDateTime chatTime(const QModelIndex& index, const Toast* toast)
{
    const ::Utils::CommunicationSessionUiData* uiData = toast->uiData();
    const Controllers::CommunicationSession* session = uiData ? uiData->getSession() : nullptr;
    const Controllers::ChatInterface* chat = session ? session->chatObject() : nullptr;
    if (chat && chat->getDateTime().isValid())
        return chat->getDateTime();
    return index.data(NotificationsModel::DateTimeRole).toDateTime();
}

} // namespace

bool SortedNotificationsModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const Toast* lhsNotification = toastOf(left);
    const Toast* rhsNotification = toastOf(right);
    if (!lhsNotification || !rhsNotification) {
        TESSEL_ASSERT_FAILED(lhsNotification && rhsNotification, ReturnValue);
        // Rows whose window is gone stand after all others, so that the order stays consistent.
        return lhsNotification != nullptr;
    }
    const int lhsType = lhsNotification->type();
    const int rhsType = rhsNotification->type();
    const bool lhsCall = lhsType == Toast::CallNotification;
    const bool rhsCall = rhsType == Toast::CallNotification;
    if (lhsCall != rhsCall)
        return lhsCall;
    const bool lhsChat = lhsType == Toast::ChatNotification;
    const bool rhsChat = rhsType == Toast::ChatNotification;
    if (lhsChat != rhsChat)
        return rhsChat;
    if (lhsChat)
        return chatTime(right, rhsNotification) < chatTime(left, lhsNotification);
    // Newer toasts first.
    return right.row() < left.row();
}

} // namespace Models
} // namespace Ulm
