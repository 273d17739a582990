#pragma once

#include <QAbstractListModel>
#include <QFileInfo>
#include <QList>
#include <QUrl>

namespace Ulm {
namespace Models {

// The files the user picked to send in a chat, in the order picked (the same file may be picked
// twice): their names, full paths and sizes.
class AttachmentsToSendModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Roles : int { FileNameRole = 341, AbsoluteFilePathRole = 342, FileSizeRole = 312 };

    explicit AttachmentsToSendModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE void addAttachment(const QUrl& fileUrl);
    // An index outside the list changes nothing.
    Q_INVOKABLE void removeAttachment(int index);

private:
    QList<QFileInfo> m_AttachmentsFileInfos;
};

} // namespace Models
} // namespace Ulm
