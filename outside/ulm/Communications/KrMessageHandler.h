#pragma once

#include "messaging/api/Data/KrAttachment.h"
#include "outside/ulm/Data/MessageWithContext.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

namespace Ulm {
namespace Communications {

// The session's chat messages as the views see them: conversations change and load, attachments
// fail, and the badge of the user's own messages resets. Attachments are the messaging library's
// records; a test or the demo adds them with their plain content.
class KrMessageHandler : public QObject {
    Q_OBJECT
    // Whether the messaging client is connected; the chat input sends only while it is.
    Q_PROPERTY(bool messagingClientConnected READ messagingClientConnected NOTIFY messagingClientConnectedChanged)

public:
    bool messagingClientConnected() const { return m_MessagingClientConnected; }
    void setMessagingClientConnected(bool connected)
    {
        if (connected == m_MessagingClientConnected)
            return;
        m_MessagingClientConnected = connected;
        emit messagingClientConnectedChanged();
    }
    explicit KrMessageHandler(QObject* parent = nullptr) : QObject(parent)
    {
        qRegisterMetaType<Ulm::Data::MessageWithContext::Data>("Ulm::Data::MessageWithContext::Data");
    }

    // The record of an attachment id; an empty record for an unknown id.
    KorvelMessaging::Data::KrAttachment getAttachment(const QString& id) const;
    QByteArray getAttachmentContent(const QString& id) const;
    // Writes the plain content of the attachment at its path and returns it (empty when unknown
    // or when the file cannot be written).
    QByteArray decryptAttachment(KorvelMessaging::Data::KrAttachment attachment);
    // The conversation with one number ("conv:" and the normalised number in the stand-in).
    QString getConversationId(const QString& number) const;
    // Marking all messages of a conversation, or one message, read (recorded for tests).
    bool markAllMessagesReadForConversation(const QString& conversationId);
    bool markMessageAsRead(const QString& messageId);
    QStringList markedRead() const { return m_MarkedRead; }
    // Drops the messaging data kept on this computer (noted in calls()).
    void resetMessageData()
    {
        m_Attachments.clear();
        m_Calls << QStringLiteral("resetMessageData");
    }

    // Control surface.
    void addAttachment(const KorvelMessaging::Data::KrAttachment& attachment, const QByteArray& content);
    QStringList calls() const { return m_Calls; }

signals:
    void messagingClientConnectedChanged();
    void krConversationUpdated(const Ulm::Data::MessageWithContext::Data& data);
    void krConversationLoaded(const Ulm::Data::MessageWithContext::Data& data);
    void showFileError(QString title, QString text);
    void showAppUpgradePopup(QString title, QString text);
    void resetSelfBadgeCount(QString conversationId);

private:
    bool m_MessagingClientConnected = true;
    struct Stored {
        KorvelMessaging::Data::KrAttachment record;
        QByteArray content;
    };
    QHash<QString, Stored> m_Attachments;
    QStringList m_Calls;
    QStringList m_MarkedRead;
};

} // namespace Communications
} // namespace Ulm
