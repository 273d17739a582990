#pragma once

#include "outside/ulm/Communications/KrMessageHandler.h"
#include "outside/ulm/Contacts/IContact.h"

#include "outside/ulm/Models/ChatModel.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

namespace Ulm {
namespace Controllers {

// One chat and its messages.
class KrwChat : public QObject {
    Q_OBJECT
public:
    KrwChat(bool isGroupChat, QObject* parent) : QObject(parent), m_Group(isGroupChat), m_Messages(new Models::ChatModel(this)) {}
    bool isGroupChat() const { return m_Group; }
    Models::ChatModel* getMessageModel() const { return m_Messages; }
    // Sends the contact as a contact card in the chat; the stand-in keeps the contacts' ids.
    void shareContact(Contacts::IContact* contact)
    {
        if (contact)
            m_Shared << contact->getId();
    }
    QStringList sharedContacts() const { return m_Shared; }
private:
    QStringList m_Shared;
    bool m_Group;
    Models::ChatModel* m_Messages;
};

// The session's chats: new messages arrive here ("chatId|text"); the message handler may be
// missing.
class KrwChatController : public QObject {
    Q_OBJECT
public:
    KrwChatController(Communications::KrMessageHandler* handler, QObject* parent = nullptr)
        : QObject(parent), m_Handler(handler)
    {
        // A message that arrives in a conversation of the messaging library is a new message of
        // the session, as the program hears of it.
        if (handler)
            connect(handler, &Communications::KrMessageHandler::messageArrived, this,
                    [this](const QString& sender, const QStringList& receivers, const QString& conversationId,
                           const QString& text) { emit newMessage(sender, receivers, conversationId + QLatin1Char('|') + text); });
    }
    Communications::KrMessageHandler* getChatMessageHandler() const { return m_Handler; }
    QString getCurrentActiveChatId() const { return m_ActiveChatId; }
    void setCurrentActiveChatId(const QString& id) { m_ActiveChatId = id; }
    // A chat of the session by id (null when unknown); control surface: addChat.
    KrwChat* getKrwChat(const QString& chatId, bool isGroupChat) const
    {
        KrwChat* chat = m_Chats.value(chatId);
        return chat && chat->isGroupChat() == isGroupChat ? chat : nullptr;
    }
    KrwChat* addChat(const QString& chatId, bool isGroupChat)
    {
        auto* chat = new KrwChat(isGroupChat, this);
        m_Chats.insert(chatId, chat);
        return chat;
    }
    void clearCurrentActiveChatId() { m_ActiveChatId.clear(); }

signals:
    void newMessage(QString sender, QStringList receivers, QString message);

private:
    QPointer<Communications::KrMessageHandler> m_Handler;
    QString m_ActiveChatId;
    QHash<QString, KrwChat*> m_Chats;
};

} // namespace Controllers
} // namespace Ulm
