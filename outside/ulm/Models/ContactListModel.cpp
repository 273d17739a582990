#include "outside/ulm/Models/ContactListModel.h"

namespace Ulm {
namespace Models {

ContactListModel::ContactListModel(int kind, std::function<bool(const Contacts::IContact&)> accepts, QObject* parent)
    : QAbstractListModel(parent), m_Kind(kind), m_Accepts(std::move(accepts))
{
}

int ContactListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_Rows.size();
}

QVariant ContactListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_Rows.size())
        return QVariant();
    Contacts::IContact* contact = m_Rows.at(index.row()).data();
    switch (role) {
    case Qt::DisplayRole:
    case SortRole:
        return contact->getDisplayName();
    case ItemTypeRole:
        return 1;
    case ModelItemRole:
    case ContactRole:
        return QVariant::fromValue<QObject*>(contact);
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> ContactListModel::roleNames() const
{
    return {{Qt::DisplayRole, "display"}, {ItemTypeRole, "itemtype"}, {ModelItemRole, "modelitem"},
            {ContactRole, "contact"}};
}

void ContactListModel::reset(const QList<Contacts::ContactPtr>& contacts)
{
    beginResetModel();
    m_Rows.clear();
    for (const Contacts::ContactPtr& contact : contacts) {
        if (contact && (!m_Accepts || m_Accepts(*contact)))
            m_Rows << contact;
    }
    endResetModel();
}

} // namespace Models
} // namespace Ulm
