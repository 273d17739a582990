#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickImageProvider>

namespace Ulm {
namespace Communications {
class KrMessageHandler;
}
} // namespace Ulm

namespace Utils {

// The pictures of chat attachments for the QML views ("image://krchatimage/<attachment id>"), read
// through the session's message handler: PNG, JPEG, BMP and GIF content as its record's type says;
// an attachment without content yet shows the generic picture icon; anything else shows nothing.
class KRChatAttachmentImageHandler : public QObject, public QQuickImageProvider {
    Q_OBJECT
public:
    KRChatAttachmentImageHandler(Ulm::Communications::KrMessageHandler* handler, int mode, QObject* parent = nullptr);
    ~KRChatAttachmentImageHandler() override;
    Ulm::Communications::KrMessageHandler* messageHandler() const;
    int mode() const { return m_Mode; }

    QPixmap requestPixmap(const QString& id, QSize* size, const QSize& requestedSize) override;

    // The provider to register with a QML engine, which owns it: it asks this object while this
    // object lives (the window owns this one), and answers empty pictures after.
    QQuickImageProvider* createImageProvider();

private:
    QPointer<Ulm::Communications::KrMessageHandler> m_Handler;
    int m_Mode;
};

} // namespace Utils
