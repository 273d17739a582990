/*
 * Keeps one row per connector. The row's texts are copies made when it is added, while its state
 * is read from and written to the row's ConnectorData object. Adding and removing go through Qt's
 * begin and end calls, which keep attached views in step with the list.
 */
#include "outside/ulm/ApiProvider/ConnectorModel.h"

namespace Ulm {
namespace ApiProvider {

int ConnectorModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is itself a row, and the rows of a list have no children.
    return parent.isValid() ? 0 : m_Connectors.size();
}

QVariant ConnectorModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_Connectors.size())
        return QVariant();
    const Connector& c = m_Connectors.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return c.name;
    case VendorRole:
        return c.vendor;
    case DescriptionRole:
        return c.description;
    case VersionRole:
        return c.version;
    case StateRole:
        return c.object->state();
    case ConnectorRole:
        return QVariant::fromValue<QObject*>(c.object);
    default:
        return QVariant();
    }
}

bool ConnectorModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // The state is the one writable role. A value that does not convert to a number is stored as
    // 0, which is Pending.
    if (role != StateRole || !index.isValid() || index.row() >= m_Connectors.size())
        return false;
    m_Connectors[index.row()].object->setState(value.toInt());
    emit dataChanged(index, index, {StateRole});
    return true;
}

Qt::ItemFlags ConnectorModel::flags(const QModelIndex& index) const
{
    return QAbstractListModel::flags(index) | Qt::ItemIsEditable;
}

QHash<int, QByteArray> ConnectorModel::roleNames() const
{
    // ConnectorRole has no name here, so the object is reached by its role number through data().
    return {{NameRole, "name"}, {VendorRole, "vendor"}, {DescriptionRole, "description"}, {VersionRole, "version"},
            {StateRole, "state"}};
}

ConnectorData* ConnectorModel::addConnector(const QString& name, const QString& vendor, const QString& description,
                                            const QString& version)
{
    auto* object = new ConnectorData(this);
    object->setTexts(name, vendor, description, version);
    // First and last are both the new row's index: with two connectors held, both are 2.
    beginInsertRows(QModelIndex(), m_Connectors.size(), m_Connectors.size());
    m_Connectors << Connector{name, vendor, description, version, object};
    endInsertRows();
    return object;
}

void ConnectorModel::removeConnector(int row)
{
    if (row < 0 || row >= m_Connectors.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    ConnectorData* object = m_Connectors.takeAt(row).object;
    endRemoveRows();
    // Deleted only after endRemoveRows, so that views handling the removal do not hold a dangling
    // object.
    delete object;
}

} // namespace ApiProvider
} // namespace Ulm
