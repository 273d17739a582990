#include "ui/pc/Models/ContactCard/FieldData.h"

namespace Models {

QVariant ContactFieldsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_Fields.size())
        return {};
    const Field& field = m_Fields.at(index.row());
    switch (role) {
    case FieldTypeRole:
        return field.type;
    case ValueRole:
    case Qt::DisplayRole:
        return field.value;
    case IsDefaultPhoneNumberRole:
        return field.isDefault;
    default:
        return {};
    }
}

QHash<int, QByteArray> ContactFieldsModel::roleNames() const
{
    return {{FieldTypeRole, "fieldType"}, {ValueRole, "value"}, {IsDefaultPhoneNumberRole, "isDefaultPhoneNumber"}};
}

void ContactFieldsModel::setFields(const QVector<Field>& fields)
{
    beginResetModel();
    m_Fields = fields;
    endResetModel();
    emit countChanged();
}

void ContactFieldsModel::append(const Field& field)
{
    beginInsertRows(QModelIndex(), m_Fields.size(), m_Fields.size());
    m_Fields.append(field);
    endInsertRows();
    emit countChanged();
}

bool ContactFieldsModel::update(int index, int type, const QString& value)
{
    if (index < 0 || index >= m_Fields.size())
        return false;
    m_Fields[index].type = type;
    m_Fields[index].value = value;
    emit dataChanged(this->index(index), this->index(index));
    return true;
}

bool ContactFieldsModel::remove(int index)
{
    if (index < 0 || index >= m_Fields.size())
        return false;
    beginRemoveRows(QModelIndex(), index, index);
    m_Fields.remove(index);
    endRemoveRows();
    emit countChanged();
    return true;
}

bool ContactFieldsModel::markDefault(int index, bool mark)
{
    // Any other index (or no mark) leaves no field of this group marked.
    for (int i = 0; i < m_Fields.size(); ++i)
        m_Fields[i].isDefault = mark && i == index;
    if (!m_Fields.isEmpty())
        emit dataChanged(this->index(0), this->index(m_Fields.size() - 1));
    return index >= 0 && index < m_Fields.size();
}

} // namespace Models
