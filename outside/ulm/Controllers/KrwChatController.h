#pragma once

#include "outside/ulm/Communications/KrMessageHandler.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

namespace Ulm {
namespace Controllers {

// The session's chats: new messages arrive here ("chatId|text"); the message handler may be
// missing.
class KrwChatController : public QObject {
    Q_OBJECT
public:
    KrwChatController(Communications::KrMessageHandler* handler, QObject* parent = nullptr)
        : QObject(parent), m_Handler(handler)
    {
    }
    Communications::KrMessageHandler* getChatMessageHandler() const { return m_Handler; }
    QString getCurrentActiveChatId() const { return m_ActiveChatId; }
    void clearCurrentActiveChatId() { m_ActiveChatId.clear(); }

signals:
    void newMessage(QString sender, QStringList receivers, QString message);

private:
    QPointer<Communications::KrMessageHandler> m_Handler;
    QString m_ActiveChatId;
};

} // namespace Controllers
} // namespace Ulm
