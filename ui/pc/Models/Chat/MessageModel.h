#pragma once

#include <QAbstractListModel>
#include <QDateTime>
#include <QPointer>
#include <QVector>

namespace Ulm {
namespace Controllers {
class ChatInterface;
}
} // namespace Ulm

namespace Models {
namespace Chat {

// The rows of one chat as the chat view lists them, kept over the core's chat: each message the core
// receives or sends becomes a row; incoming ones are announced so the session can sound them.
class MessageModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Roles { MessageIdRole = Qt::UserRole + 1, TextRole, TimeRole, IncomingRole, FileTransferRole };
    Q_ENUM(Roles)

    explicit MessageModel(Ulm::Controllers::ChatInterface* chat, QObject* parent = nullptr);

    Ulm::Controllers::ChatInterface* chat() const { return m_Chat; }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Fetches the recent history from the core. The core keeps no history beyond what this model
    // already saw, so this only counts the loads.
    void loadRecentMessages() { ++m_Loads; }
    int loadCount() const { return m_Loads; }

    // The events the chat view turns into notices; counted until that view shows them.
    int videoDowngradeCount() const { return m_VideoDowngrades; }
    int fileTransferRefusalCount() const { return m_FileTransferRefusals; }

public slots:
    void onVideoCallDowngraded();
    void onNoResourcesSupportingFileTransferFound();

signals:
    void incomingMessage();
    void incomingFTMessage();

private:
    struct Row {
        QString id;
        QString text;
        QDateTime time;
        bool incoming = false;
        bool fileTransfer = false;
    };
    void append(const QString& text, bool incoming, bool fileTransfer);

    QPointer<Ulm::Controllers::ChatInterface> m_Chat;
    QVector<Row> m_Rows;
    qint64 m_NextId = 1;
    int m_Loads = 0;
    int m_VideoDowngrades = 0;
    int m_FileTransferRefusals = 0;
};

} // namespace Chat
} // namespace Models
