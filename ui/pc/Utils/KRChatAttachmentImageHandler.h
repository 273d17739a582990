#pragma once

#include <QObject>
#include <QPointer>

class QQuickImageProvider;

namespace Ulm {
namespace Communications {
class KrMessageHandler;
}
} // namespace Ulm

namespace Utils {

// The pictures of chat attachments for the QML views (provider "krchatimage"), read through the
// session's message handler. Until the chat views keep attachments, it knows none: every request
// answers a null image, so QML shows its placeholder.
class KRChatAttachmentImageHandler : public QObject {
    Q_OBJECT
public:
    KRChatAttachmentImageHandler(Ulm::Communications::KrMessageHandler* handler, int mode, QObject* parent = nullptr);
    ~KRChatAttachmentImageHandler() override;
    Ulm::Communications::KrMessageHandler* messageHandler() const;
    int mode() const { return m_Mode; }

    // A new image provider for the QML engine, which owns it.
    QQuickImageProvider* createImageProvider();

private:
    QPointer<Ulm::Communications::KrMessageHandler> m_Handler;
    int m_Mode;
};

} // namespace Utils
