#include "ui/pc/Utils/KRChatAttachmentImageHandler.h"

#include "outside/ulm/Communications/KrMessageHandler.h"

#include <QQuickImageProvider>

namespace Utils {
namespace {

class AttachmentImageProvider : public QQuickImageProvider {
public:
    AttachmentImageProvider() : QQuickImageProvider(QQmlImageProviderBase::Image) {}

    QImage requestImage(const QString&, QSize* size, const QSize&) override
    {
        if (size)
            *size = QSize();
        return QImage();
    }
};

} // namespace

KRChatAttachmentImageHandler::KRChatAttachmentImageHandler(Ulm::Communications::KrMessageHandler* handler, int mode,
                                                           QObject* parent)
    : QObject(parent), m_Handler(handler), m_Mode(mode)
{
}

KRChatAttachmentImageHandler::~KRChatAttachmentImageHandler() = default;

Ulm::Communications::KrMessageHandler* KRChatAttachmentImageHandler::messageHandler() const
{
    return m_Handler;
}

QQuickImageProvider* KRChatAttachmentImageHandler::createImageProvider()
{
    return new AttachmentImageProvider();
}

} // namespace Utils
