#pragma once

#include "outside/ulm/Data/Message.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace Ulm {
namespace Models {

// The messages of one chat as the core lists them, oldest first. The stand-in keeps them in
// memory: a test or the chat interface adds messages, and the history set on it arrives when the
// view asks for more.
class ChatModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum MessageType { Text = 0, File = 1, System = 2, Image = 3 };
    Q_ENUM(MessageType)
    // The core's chat-model roles (the numbers the program's chat models share).
    enum Roles : int {
        SendingStatusRole = 261,
        SenderRole = 292,
        LocalTimeRole = 293,
        UtcTimeRole = 294,
        DirectionRole = 297,
        MessageIdRole = 301,
        UnsupportedFeatureRole = 306,
        CallLogTypeRole = 307,
        TextRole = 318,
    };
    Q_ENUM(Roles)

    explicit ChatModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int getUnreadMessageCount() const { return m_Unread; }
    QDateTime getLastMessageReceived() const { return m_LastReceived; }
    bool isLastMessageLoaded() const { return m_History.isEmpty(); }
    // Older messages: up to count of the stored history before messageId (empty: the newest).
    void loadMoreMessages(const QString& messageId, int count);
    void setVisibleMessageIds(const QString& firstId, const QString& lastId, bool loadBackward);
    void setLastVisibleTime(const QDateTime& localTime);
    void deleteHistory();
    const QList<Data::Message::Data>& getMessages() const { return m_Messages; }
    QString getMessageIdToShow() const { return m_MessageIdToShow; }
    void setMessageIdToShow(const QString& id);
    bool isLoadingMoreHistory() const { return m_Loading; }

    // The source of a stored message; control surface: setMessageSource.
    QString getMessageSource(const QString& messageId) const { return m_Sources.value(messageId); }
    void setMessageSource(const QString& messageId, const QString& source) { m_Sources.insert(messageId, source); }

    // How a message text becomes the HTML of the display role (set once by the program that shows
    // it; plain escaping until then).
    using TextFormatter = QString (*)(const QString&);
    static void setTextFormatter(TextFormatter formatter);

    // Control surface.
    // A new message at the end (a received one counts as unread and as the last received).
    void addMessage(const Data::Message::Data& message);
    // The stored older messages (oldest first) that loadMoreMessages hands over; once the view
    // asked for them, they go in before the shown messages at once (a history that came late).
    void setHistory(const QList<Data::Message::Data>& history);
    void setUnreadMessageCount(int count);
    // Drops the messages of rows first to last (the core deleting them).
    void removeMessages(int first, int last);
    // Drops the message of that id; drops the attachment of that id from its message (and the
    // message when nothing of it is left). False when there is none.
    bool removeMessage(const QString& messageId);
    // emptiedMessage, when given, takes the id of a message that went with its last attachment.
    bool removeAttachment(const QString& attachmentId, QString* emptiedMessage = nullptr);
    // Adds an attachment (as the chat view lists it) to the message of that id, shown or still in
    // the stored history; an attachment the message holds already is not added twice. False when
    // there is no such message.
    bool addAttachment(const QString& messageId, const QVariantMap& attachment);
    void setStatus(const QString& messageId, const QString& status);
    void setDeleting(const QString& messageId);
    // A sent message's state as the messaging core reports it (the send states: 1 sending, 2 sent,
    // 3 failed; 0 none), and a sent message taking the id the core gave it (a new id when resent).
    void setSendingStatus(const QString& messageId, int status);
    void setMessageId(const QString& messageId, const QString& newId);
    void announceAddUsersInfo() { emit showAddUsersInfo(); }
    QStringList calls() const { return m_Calls; }

signals:
    void messageAdded(Ulm::Data::Message::Data msg);
    void loadingMoreHistoryChanged(bool loading);
    void messageIdToShowChanged(QString messageId);
    void showAddUsersInfo();
    void lastMessageReceivedChanged();
    void unreadMessageCountChanged();
    void messagesProcessed();

private:
    int rowOf(const QString& messageId) const;
    // The stored history goes in before the shown messages.
    void handOverHistory();
    QString display(const Data::Message::Data& message) const;

    QList<Data::Message::Data> m_Messages;
    QList<Data::Message::Data> m_History;
    QHash<QString, QString> m_Sources;
    QString m_MessageIdToShow;
    QDateTime m_LastReceived;
    int m_Unread = 0;
    bool m_Loading = false;
    bool m_HistoryAsked = false;
    QStringList m_Calls;
};

} // namespace Models
} // namespace Ulm
