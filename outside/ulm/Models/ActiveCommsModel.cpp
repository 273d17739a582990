#include "outside/ulm/Models/ActiveCommsModel.h"

#include "outside/ulm/Controllers/CommsSessionController.h"
#include "outside/ulm/Controllers/CommunicationSession.h"

namespace Ulm {
namespace Models {

ActiveCommsModel::ActiveCommsModel(Controllers::CommsSessionController* controller, QObject* parent)
    : QAbstractListModel(parent), m_Controller(controller)
{
}

int ActiveCommsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_Sessions.size();
}

QVariant ActiveCommsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_Sessions.size())
        return QVariant();
    switch (role) {
    case ItemTypeRole: return 2;
    case CommunicationSessionRole:
        return QVariant::fromValue(static_cast<QObject*>(m_Sessions.at(index.row()).data()));
    default: return QVariant();
    }
}

QHash<int, QByteArray> ActiveCommsModel::roleNames() const
{
    return {{ItemTypeRole, "itemType"}, {CommunicationSessionRole, "commsSession"}};
}

void ActiveCommsModel::addSession(Controllers::CommunicationSession* session)
{
    beginInsertRows(QModelIndex(), m_Sessions.size(), m_Sessions.size());
    m_Sessions.append(session);
    endInsertRows();
    emit countChanged();
}

void ActiveCommsModel::removeSession(Controllers::CommunicationSession* session)
{
    const int row = m_Sessions.indexOf(session);
    if (row < 0)
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_Sessions.removeAt(row);
    endRemoveRows();
    emit countChanged();
}

} // namespace Models
} // namespace Ulm
