/*
 * Keeps the picked files as a flat Qt list model. Adding appends one row and removing drops one,
 * and each change sits between the begin and end calls by which attached views follow it. Names,
 * paths and sizes are taken from the stored QFileInfo when a role is asked for.
 */
#include "ui/pc/Models/AttachmentsToSendModel.h"

#include "ui/pc/Utils/Assertions.h"

namespace Ulm {
namespace Models {

AttachmentsToSendModel::AttachmentsToSendModel(QObject* parent) : QAbstractListModel(parent) {}

int AttachmentsToSendModel::rowCount(const QModelIndex& parent) const
{
    // Entries have no children, so a valid parent gets 0 rows.
    return parent.isValid() ? 0 : m_AttachmentsFileInfos.count();
}

QVariant AttachmentsToSendModel::data(const QModelIndex& index, int role) const
{
    const int row = index.row();
    TESSEL_ASSERT_RETURN_VALUE(row >= 0 && row < m_AttachmentsFileInfos.count(), QVariant());
    const QFileInfo& info = m_AttachmentsFileInfos.at(row);
    switch (role) {
    case FileNameRole:
        return info.fileName();
    case AbsoluteFilePathRole:
        return info.absoluteFilePath();
    case FileSizeRole:
        return qint64(info.size());
    default:
        TESSEL_ASSERT_RETURN_VALUE(false, QVariant());
    }
}

QHash<int, QByteArray> AttachmentsToSendModel::roleNames() const
{
    return {{FileNameRole, "fileName"}, {AbsoluteFilePathRole, "absoluteFilePath"}, {FileSizeRole, "fileSize"}};
}

void AttachmentsToSendModel::addAttachment(const QUrl& fileUrl)
{
    // The new row's number is the count before the append: with 2 files in the list, row 2 is
    // announced.
    const int at = m_AttachmentsFileInfos.count();
    beginInsertRows(QModelIndex(), at, at);
    m_AttachmentsFileInfos.append(QFileInfo(fileUrl.toLocalFile()));
    endInsertRows();
}

void AttachmentsToSendModel::removeAttachment(int index)
{
    if (index < 0 || index >= m_AttachmentsFileInfos.count())
        return;
    beginRemoveRows(QModelIndex(), index, index);
    m_AttachmentsFileInfos.removeAt(index);
    endRemoveRows();
}

} // namespace Models
} // namespace Ulm
