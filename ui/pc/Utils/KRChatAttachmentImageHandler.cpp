#include "ui/pc/Utils/KRChatAttachmentImageHandler.h"

#include "messaging/api/Data/KrAttachment.h"
#include "outside/ulm/Communications/KrMessageHandler.h"
#include "outside/ulm/LoggingCategories.h"

#include <QBuffer>
#include <QImageReader>
#include <QPixmap>

namespace Utils {
namespace {

const char* formatOf(const std::string& contentType)
{
    if (contentType == "image/png")
        return "PNG";
    if (contentType == "image/jpeg")
        return "JPG";
    if (contentType == "image/bmp")
        return "BMP";
    if (contentType == "image/gif")
        return "GIF";
    return nullptr;
}

// The largest picture decoded: the bytes come from another party, and a few bytes of a
// compressed picture may claim a huge one.
constexpr qint64 kMaxPixels = 50LL * 1000 * 1000;

QPixmap decode(const QByteArray& content, const char* format)
{
    QBuffer buffer;
    buffer.setData(content);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(false);
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > kMaxPixels)
        return QPixmap();
    const QImage image = reader.read();
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

class ForwardingProvider : public QQuickImageProvider {
public:
    explicit ForwardingProvider(KRChatAttachmentImageHandler* handler)
        : QQuickImageProvider(QQmlImageProviderBase::Pixmap), m_Handler(handler)
    {
    }

    QPixmap requestPixmap(const QString& id, QSize* size, const QSize& requestedSize) override
    {
        return m_Handler ? m_Handler->requestPixmap(id, size, requestedSize) : QPixmap();
    }

private:
    QPointer<KRChatAttachmentImageHandler> m_Handler;
};

} // namespace

KRChatAttachmentImageHandler::KRChatAttachmentImageHandler(Ulm::Communications::KrMessageHandler* handler, int mode,
                                                           QObject* parent)
    : QObject(parent), QQuickImageProvider(QQmlImageProviderBase::Pixmap), m_Handler(handler), m_Mode(mode)
{
}

KRChatAttachmentImageHandler::~KRChatAttachmentImageHandler() = default;

Ulm::Communications::KrMessageHandler* KRChatAttachmentImageHandler::messageHandler() const
{
    return m_Handler;
}

QPixmap KRChatAttachmentImageHandler::requestPixmap(const QString& id, QSize* size, const QSize& requestedSize)
{
    if (id.isEmpty()) {
        qCDebug(appUi) << "Attachment id is null";
        return QPixmap();
    }
    QPixmap pixmap;
    if (m_Handler) {
        const KorvelMessaging::Data::KrAttachment attachment = m_Handler->getAttachment(id);
        const QByteArray content = m_Handler->getAttachmentContent(attachment);
        if (content.isEmpty()) {
            pixmap.load(QStringLiteral(":/korvel/images/FileTypeIcons/image@3x.png"));
        } else if (const char* format = formatOf(attachment.getContentType())) {
            // A picture that does not decode as its record says stays empty.
            pixmap = decode(content, format);
        }
    } else {
        pixmap.load(QStringLiteral(":/korvel/images/FileTypeIcons/image@3x.png"));
    }
    // A size of 0 leaves that side free, as a QML source size does.
    const int width = requestedSize.width();
    const int height = requestedSize.height();
    if (!pixmap.isNull() && width >= 0 && height >= 0 && (width > 0 || height > 0)) {
        if (width > 0 && height > 0)
            pixmap = pixmap.scaled(requestedSize, Qt::KeepAspectRatio, Qt::FastTransformation);
        else if (width > 0)
            pixmap = pixmap.scaledToWidth(width, Qt::FastTransformation);
        else
            pixmap = pixmap.scaledToHeight(height, Qt::FastTransformation);
    }
    if (size)
        *size = pixmap.size();
    return pixmap;
}

QQuickImageProvider* KRChatAttachmentImageHandler::createImageProvider()
{
    return new ForwardingProvider(this);
}

} // namespace Utils
