#pragma once

#include "outside/ulm/Contacts/IContact.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>

namespace Ulm {
namespace Models {

// The pending presence requests of a session (the contacts manager's model 132): one row per
// contact that asked to see the user's presence; role 332 ("contact") is the contact. A request
// leaves the model once it is answered; when the core removes the row is set by a test.
class PresenceRequestsModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int ContactRole = 332;
    // When an answered request's row goes: at once, on a later turn of the event loop, or never.
    enum class Removal { Immediately, Later, Never };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Control surface.
    void addRequest(const Contacts::ContactPtr& contact);
    // A row whose object is no contact.
    void addForeignRow(QObject* object);
    void setRemoval(Removal removal) { m_Removal = removal; }
    void touchRow(int row);

private:
    void onAnswered(QObject* contact);
    void removeObject(QObject* object);

    struct Row {
        Contacts::ContactPtr contact;
        QPointer<QObject> object;
    };
    QList<Row> m_Rows;
    Removal m_Removal = Removal::Immediately;
};

} // namespace Models
} // namespace Ulm
