#include "ui/pc/Utils/KRChatAttachmentImageHandler.h"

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

QQuickImageProvider* KRChatAttachmentImageHandler::createImageProvider()
{
    return new AttachmentImageProvider();
}

} // namespace Utils
