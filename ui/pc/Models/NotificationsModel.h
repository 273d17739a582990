#pragma once

#include <QAbstractListModel>
#include <QDateTime>
#include <QList>
#include <QPointer>

#include <memory>

namespace QML {
class CommunicationNotification;
}

namespace Ulm {
namespace Models {

// The open toast windows, one row each with the time the toast was entered. A row keeps a
// guarded pointer, so a destroyed window leaves an empty row until removeNotification drops it.
class NotificationsModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Roles { DateTimeRole = 293, CommunicationNotificationRole = 331 };

    explicit NotificationsModel(QObject* parent = nullptr);
    ~NotificationsModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Enters a toast window as the last row.
    void addNotification(QML::CommunicationNotification* notification,
                         const QDateTime& time = QDateTime::currentDateTime());
    // Drops the rows whose window is gone, and the row of the closed window when one is given.
    // One row is expected to go; any other count is logged.
    void removeNotification(QObject* closed = nullptr);

private:
    struct Entry {
        QPointer<QML::CommunicationNotification> notification;
        QDateTime time;
    };
    QList<std::shared_ptr<Entry>> m_Notifications;
};

} // namespace Models
} // namespace Ulm
