/*
 * Keeps toast windows as rows in order of arrival, without owning them. addNotification appends a
 * row, data hands out the window, and removeNotification clears out closed and destroyed ones
 * together.
 */
#include "ui/pc/Models/NotificationsModel.h"

#include "outside/ulm/LoggingCategories.h"
#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/libqml/window/CommunicationNotification.h"

namespace Ulm {
namespace Models {

NotificationsModel::NotificationsModel(QObject* parent) : QAbstractListModel(parent) {}

NotificationsModel::~NotificationsModel() = default;

int NotificationsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_Notifications.count();
}

QVariant NotificationsModel::data(const QModelIndex& index, int role) const
{
    // An invalid index has row -1 and so fails the range check. For a row whose window is already
    // destroyed, the first role yields a null pointer, which readers must expect.
    const int row = index.row();
    TESSEL_ASSERT_RETURN_VALUE(row >= 0 && row < m_Notifications.count(), QVariant());
    const Entry& entry = *m_Notifications.at(row);
    switch (role) {
    case CommunicationNotificationRole:
        return QVariant::fromValue(entry.notification.data());
    case DateTimeRole:
        return entry.time;
    default:
        TESSEL_ASSERT_FAILED(false, Break);
        break;
    }
    return QVariant();
}

QHash<int, QByteArray> NotificationsModel::roleNames() const
{
    // The time has no name here, so it is reachable from C++ by its role number but not by name
    // from QML.
    return {{CommunicationNotificationRole, QByteArrayLiteral("communicationNotification")}};
}

void NotificationsModel::addNotification(QML::CommunicationNotification* notification, const QDateTime& time)
{
    if (!notification)
        return;
    const int row = m_Notifications.count();
    beginInsertRows(QModelIndex(), row, row);
    m_Notifications.append(std::make_shared<Entry>(Entry{notification, time}));
    endInsertRows();
}

void NotificationsModel::removeNotification(QObject* closed)
{
    int removed = 0;
    // Runs from the end so that removing a row does not shift those still to be checked.
    for (int row = m_Notifications.count() - 1; row >= 0; --row) {
        const QPointer<QML::CommunicationNotification>& window = m_Notifications.at(row)->notification;
        // Keeps live windows other than the closed one. With no argument, just the rows with a
        // cleared pointer go.
        if (window && window.data() != closed)
            continue;
        beginRemoveRows(QModelIndex(), row, row);
        m_Notifications.removeAt(row);
        endRemoveRows();
        ++removed;
    }
    if (removed != 1)
        qCCritical(appUi).noquote() << Q_FUNC_INFO << QStringLiteral("Wrong removed notifications count = %1").arg(removed);
}

} // namespace Models
} // namespace Ulm
