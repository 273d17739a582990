#pragma once

#include "outside/ulm/Controllers/ChatInterface.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QVector>

namespace Models {
namespace Chat {

// The rows of one chat as the chat view lists them, kept over the core's chat: each message the core
// receives or sends becomes a row; incoming ones are announced so the session can sound them.
// A chat message's display text is a JSON object (message as HTML, status, deletion state,
// attachments); the message text in it is escaped, so markup in a message shows as text.
class MessageModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int maxMessageLength READ maxMessageLength WRITE setMaxMessageLength NOTIFY maxMessageLengthChanged)
public:
    enum ItemType { TypeChatMessage = 0, TypeInfoMessage = 1, TypeFileTransfer = 2 };
    Q_ENUM(ItemType)
    enum Direction { Incoming = 0, Outgoing = 1 };
    Q_ENUM(Direction)
    enum Roles {
        MessageIdRole = Qt::UserRole + 1,
        TextRole,
        TimeRole,
        IncomingRole,
        FileTransferRole,
        ItemTypeRole,
        SenderContactRole,
        ContactRole,
        DirectionRole,
        CallLogTypeRole,
        ShowReadMoreLinkRole,
        TransferRole,
        // The sender's chat address; a new sender starts a new cluster of rows.
        SenderRole = 292,
    };
    Q_ENUM(Roles)

    explicit MessageModel(Ulm::Controllers::ChatInterface* chat, QObject* parent = nullptr);

    Ulm::Controllers::ChatInterface* chat() const { return m_Chat; }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Fetches the recent history from the core: the chat's stored messages, once, then announces
    // that the rows are complete.
    void loadRecentMessages();
    int loadCount() const { return m_Loads; }

    int maxMessageLength() const { return m_MaxMessageLength; }
    void setMaxMessageLength(int length);

    // Extensions (without dot, any case) that a received attachment may never be opened with.
    void setProhibitedExtensions(const QStringList& extensions);
    // Reads a configured list: extensions separated by commas, semicolons or blanks, each with or
    // without "*." or ".".
    static QStringList parseExtensionList(const QString& text);

    // A link of a message is opened by the desktop only for http, https and mailto; others are
    // refused (false).
    Q_INVOKABLE bool openLink(const QString& link) const;
    // Whether a received file may be opened without asking: its extension is a known media or
    // document kind, not prohibited, and its content is of the kind its extension claims.
    Q_INVOKABLE bool isSafeToOpen(const QString& path) const;
    // Opens a received file with the desktop: at once when it is safe, else only when the user
    // confirmed; never with a prohibited extension. True when it was handed to the desktop.
    Q_INVOKABLE bool openAttachment(const QString& path, bool confirmed) const;
    // HTML of a message text: escaped, line breaks as <br>, http/https/mailto/www links as anchors,
    // bidirectional control characters dropped.
    static QString messageHtml(const QString& text);

    // The events the chat view turns into notices; counted until that view shows them.
    int videoDowngradeCount() const { return m_VideoDowngrades; }
    int fileTransferRefusalCount() const { return m_FileTransferRefusals; }

    // Rows the core adds besides sent and received texts (information lines, deletion state).
    void appendInfoMessage(const QString& html, bool showReadMoreLink);
    void appendMessage(const QString& id, const QString& sender, const QString& text, const QDateTime& time,
                       bool incoming, const QVariantList& attachments = QVariantList(), int callLogType = 0);
    void setDeleting(const QString& messageId);
    void setStatus(const QString& messageId, const QString& status);

public slots:
    void onVideoCallDowngraded();
    void onNoResourcesSupportingFileTransferFound();
    void openFileClicked(const QVariant& id) { Q_UNUSED(id) }
    void showFileInFolderClicked(const QVariant& id) { Q_UNUSED(id) }

signals:
    void incomingMessage(QString message, QString sender);
    void outgoingMessage(QString message);
    void incomingFTMessage(QString sender, QString fileName, qlonglong fileSize);
    void krwMessageProcesseDone();
    void maxMessageLengthChanged();

private:
    struct Row {
        QString id;
        int itemType = TypeChatMessage;
        QString sender;
        QString text;
        QDateTime time;
        bool incoming = false;
        bool fileTransfer = false;
        int callLogType = 0;
        QString status;
        QString deletingStatus;
        QVariantList attachments;
        bool showReadMoreLink = false;
    };
    void append(const QString& text, bool incoming, bool fileTransfer);
    void appendRow(Row row);
    int rowOf(const QString& messageId) const;
    QString display(const Row& row) const;

    QPointer<Ulm::Controllers::ChatInterface> m_Chat;
    QVector<Row> m_Rows;
    qint64 m_NextId = 1;
    int m_Loads = 0;
    int m_MaxMessageLength = 0;
    QStringList m_Prohibited;
    int m_VideoDowngrades = 0;
    int m_FileTransferRefusals = 0;
};

} // namespace Chat
} // namespace Models
