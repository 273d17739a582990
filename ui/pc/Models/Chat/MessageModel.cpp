#include "ui/pc/Models/Chat/MessageModel.h"

#include "outside/ulm/Controllers/ChatInterface.h"

namespace Models {
namespace Chat {

MessageModel::MessageModel(Ulm::Controllers::ChatInterface* chat, QObject* parent)
    : QAbstractListModel(parent), m_Chat(chat)
{
    if (!chat)
        return;
    connect(chat, &Ulm::Controllers::ChatInterface::messageReceived, this, [this] {
        const bool fileTransfer = m_Chat && m_Chat->isLastFileTransferNewer();
        append(m_Chat ? m_Chat->getText() : QString(), true, fileTransfer);
        if (fileTransfer)
            emit incomingFTMessage();
        else
            emit incomingMessage();
    });
    connect(chat, &Ulm::Controllers::ChatInterface::messageSent, this,
            [this](const QString& text) { append(text, false, false); });
    connect(chat, &Ulm::Controllers::ChatInterface::fileSent, this,
            [this](const QString& path) { append(path, false, true); });
}

int MessageModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_Rows.size();
}

QVariant MessageModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_Rows.size())
        return {};
    const Row& row = m_Rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case TextRole:
        return row.text;
    case MessageIdRole:
        return row.id;
    case TimeRole:
        return row.time;
    case IncomingRole:
        return row.incoming;
    case FileTransferRole:
        return row.fileTransfer;
    default:
        return {};
    }
}

QHash<int, QByteArray> MessageModel::roleNames() const
{
    return {{MessageIdRole, "messageId"},
            {TextRole, "text"},
            {TimeRole, "time"},
            {IncomingRole, "incoming"},
            {FileTransferRole, "fileTransfer"}};
}

void MessageModel::onVideoCallDowngraded()
{
    ++m_VideoDowngrades;
}

void MessageModel::onNoResourcesSupportingFileTransferFound()
{
    ++m_FileTransferRefusals;
}

void MessageModel::append(const QString& text, bool incoming, bool fileTransfer)
{
    const int row = m_Rows.size();
    beginInsertRows(QModelIndex(), row, row);
    Row r;
    r.id = QString::number(m_NextId++);
    r.text = text;
    r.time = QDateTime::currentDateTimeUtc();
    r.incoming = incoming;
    r.fileTransfer = fileTransfer;
    m_Rows.append(r);
    endInsertRows();
}

} // namespace Chat
} // namespace Models
