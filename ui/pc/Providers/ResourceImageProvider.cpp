#include "ui/pc/Providers/ResourceImageProvider.h"

#include <QFileInfo>
#include <QImageReader>

namespace Providers {

ResourceImageProvider::ResourceImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{
}

QImage ResourceImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    // Only the resources: an id never reaches the file system.
    QImage image = read(QStringLiteral(":/") + id, requestedSize);
    if (size)
        *size = image.size();
    return image;
}

QImage ResourceImageProvider::read(const QString& path, const QSize& requestedSize)
{
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    // The format named, nothing else: guessing would ask every image plugin first.
    reader.setAutoDetectImageFormat(false);
    if (requestedSize.isValid() && !requestedSize.isEmpty())
        reader.setScaledSize(reader.size().scaled(requestedSize, Qt::KeepAspectRatio));
    return reader.read();
}

} // namespace Providers
