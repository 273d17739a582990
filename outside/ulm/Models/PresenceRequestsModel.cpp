/*
 * Lists contacts whose presence request awaits an answer. addRequest appends a row and listens for
 * the contact's answer; onAnswered then removes the row according to m_Removal, at once, on a
 * later event loop turn, or not at all.
 */
#include "outside/ulm/Models/PresenceRequestsModel.h"

#include <QTimer>

namespace Ulm {
namespace Models {

int PresenceRequestsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_Rows.size();
}

QVariant PresenceRequestsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_Rows.size() || role != ContactRole)
        return {};
    return QVariant::fromValue<QObject*>(m_Rows.at(index.row()).object.data());
}

QHash<int, QByteArray> PresenceRequestsModel::roleNames() const
{
    return {{ContactRole, QByteArrayLiteral("contact")}};
}

void PresenceRequestsModel::addRequest(const Contacts::ContactPtr& contact)
{
    if (!contact)
        return;
    beginInsertRows(QModelIndex(), m_Rows.size(), m_Rows.size());
    // The row stores the contact twice: the shared pointer keeps it alive while listed, and the
    // guarded pointer is what data() and removeObject() read.
    m_Rows.append(Row{contact, contact.data()});
    endInsertRows();
    Contacts::IContact* raw = contact.data();
    // The lambda captures the raw pointer, so the connection itself does not keep the contact
    // alive.
    connect(raw, &Contacts::IContact::presenceRequestAnswered, this, [this, raw] { onAnswered(raw); });
}

void PresenceRequestsModel::addForeignRow(QObject* object)
{
    beginInsertRows(QModelIndex(), m_Rows.size(), m_Rows.size());
    // The empty contact pointer means the row does not own the object, and no answer is listened
    // for; data() gives a null object once it is deleted.
    m_Rows.append(Row{Contacts::ContactPtr(), object});
    endInsertRows();
}

void PresenceRequestsModel::touchRow(int row)
{
    if (row >= 0 && row < m_Rows.size())
        emit dataChanged(index(row), index(row), {ContactRole});
}

void PresenceRequestsModel::onAnswered(QObject* contact)
{
    switch (m_Removal) {
    case Removal::Immediately:
        removeObject(contact);
        break;
    case Removal::Later:
        // The contact may be deleted before the timer fires, so the guard is checked first.
        QTimer::singleShot(0, this, [this, guard = QPointer<QObject>(contact)] {
            if (guard)
                removeObject(guard);
        });
        break;
    case Removal::Never:
        break;
    }
}

void PresenceRequestsModel::removeObject(QObject* object)
{
    for (int row = 0; row < m_Rows.size(); ++row) {
        if (m_Rows.at(row).object != object)
            continue;
        beginRemoveRows(QModelIndex(), row, row);
        // Copied out rather than erased, so that the contact outlives the row until the end of
        // this function at least.
        const Row removed = m_Rows.takeAt(row);
        endRemoveRows();
        // A later answer from the same contact no longer reaches this model.
        disconnect(object, nullptr, this, nullptr);
        // The answer that removed the row is still running on the contact (an accept goes on to
        // subscribe): the row's hold on it ends once that is done.
        if (removed.contact)
            QTimer::singleShot(0, this, [kept = removed.contact] { Q_UNUSED(kept); });
        return;
    }
}

} // namespace Models
} // namespace Ulm
