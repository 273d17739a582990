#pragma once

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

namespace Ulm {
namespace Communications {

// What the history shows of one conversation of the messaging library: its id, the other
// parties' numbers (the user's own left out), the latest message, the number of unread messages
// and their ids (empty in a list told before they were read: KrMessageHandler::chatsListed).
struct ChatSummary {
    QString id;
    QStringList numbers;
    QString latestMessage;
    QDateTime time;
    QStringList unreadMessageIds;
    int unreadCount = 0;
};

// One attachment of a message of the messaging library: its id, its message, its file (the
// folder and name the store keeps it under), its content type and size.
struct ChatAttachment {
    QString id;
    QString messageId;
    QString filename;
    QString path;
    QString contentType;
    qint64 size = 0;
};

// One stored message of a conversation of the messaging library, as a chat shows it: its id, the
// sender's number, its text, the time it was written (the time of its last change where the
// store keeps no other), whether it is unread, and its attachments.
struct StoredChatMessage {
    QString id;
    QString from;
    QString text;
    QDateTime time;
    bool unread = false;
    QList<ChatAttachment> attachments;
    // The library's send state (0 unknown, 1 sending, 2 sent, 3 failed).
    int sendState = 0;
};

// A message of the messaging library that a search found: its conversation and the conversation's
// other parties' numbers, the message's id, sender's number, text and time; byName when it stands
// for its conversation (the latest message of a conversation with a person searched by name).
struct FoundChatMessage {
    QString conversationId;
    QStringList numbers;
    QString messageId;
    QString from;
    QString text;
    QDateTime time;
    bool byName = false;
};

// What the history shows of one voicemail of the voicemail library; its audio is fetched through
// the handler when the user plays it.
struct VoicemailSummary {
    QString id;
    QString number;
    QDateTime time;
    int seconds = 0;
    bool unseen = true;
    QString transcript;
    QString attachmentId;
};

} // namespace Communications
} // namespace Ulm

Q_DECLARE_METATYPE(Ulm::Communications::ChatSummary)
Q_DECLARE_METATYPE(Ulm::Communications::ChatAttachment)
Q_DECLARE_METATYPE(Ulm::Communications::FoundChatMessage)
Q_DECLARE_METATYPE(Ulm::Communications::VoicemailSummary)
Q_DECLARE_METATYPE(QList<Ulm::Communications::ChatSummary>)
Q_DECLARE_METATYPE(QList<Ulm::Communications::VoicemailSummary>)
