/*
 * Keeps the sub-sessions as guarded pointers in a flat list and tells attached views about each
 * added or removed row. Adding also ties the row to the object's life, so its destruction leads
 * back into the removal.
 */
#include "outside/ulm/Sessions/SessionModel.h"

#include "outside/ulm/Sessions/SubSession.h"

namespace Ulm {
namespace Sessions {

SessionModel::SessionModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

int SessionModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_SubSessions.size();
}

QVariant SessionModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_SubSessions.size() || role != SubSessionRole)
        return QVariant();
    return QVariant::fromValue<QObject*>(m_SubSessions.at(index.row()).data());
}

QHash<int, QByteArray> SessionModel::roleNames() const
{
    return {{SubSessionRole, "subSession"}};
}

void SessionModel::addSubSession(SubSession* subSession)
{
    if (!subSession)
        return;
    // The new row's index is the size before the append, so the first sub-session gets row 0.
    const int row = m_SubSessions.size();
    beginInsertRows(QModelIndex(), row, row);
    m_SubSessions << subSession;
    endInsertRows();
    // A sub-session added twice has two rows and two connections, so its destruction removes both.
    connect(subSession, &QObject::destroyed, this, [this, subSession] { removeSubSession(subSession); });
}

void SessionModel::removeSubSession(SubSession* subSession)
{
    // Removes at most one row. While destroyed is emitted the guard is already null, so the null
    // test finds the row; without a match the list stays as it is.
    for (int row = 0; row < m_SubSessions.size(); ++row) {
        // A destroyed object's guard is already null: compare the pointer it held at insertion.
        if (m_SubSessions.at(row).data() == subSession || m_SubSessions.at(row).isNull()) {
            beginRemoveRows(QModelIndex(), row, row);
            m_SubSessions.removeAt(row);
            endRemoveRows();
            return;
        }
    }
}

SubSession* SessionModel::subSessionAt(int row) const
{
    return row >= 0 && row < m_SubSessions.size() ? m_SubSessions.at(row).data() : nullptr;
}

} // namespace Sessions
} // namespace Ulm
