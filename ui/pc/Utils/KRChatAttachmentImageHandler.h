#pragma once

#include <QObject>
#include <QPointer>

namespace Ulm {
namespace Communications {
class KrMessageHandler;
}
} // namespace Ulm

namespace Utils {

// The pictures of chat attachments, read through the session's message handler. This is the part
// the main window's construction uses; the chat views fill it.
class KRChatAttachmentImageHandler : public QObject {
    Q_OBJECT
public:
    KRChatAttachmentImageHandler(Ulm::Communications::KrMessageHandler* handler, int mode, QObject* parent = nullptr)
        : QObject(parent), m_Handler(handler), m_Mode(mode)
    {
    }
    Ulm::Communications::KrMessageHandler* messageHandler() const { return m_Handler; }
    int mode() const { return m_Mode; }

private:
    QPointer<Ulm::Communications::KrMessageHandler> m_Handler;
    int m_Mode;
};

} // namespace Utils
