/*
 * Keeps one mirrored item grab and serves it for whatever id is requested; the number in the URL
 * exists only to make each source new.
 */
#include "ui/pc/Providers/FlippedImageProvider.h"

#include <QPointer>
#include <QQuickItemGrabResult>

namespace Providers {

namespace {
int servedSources = 0;
}

FlippedImageProvider::FlippedImageProvider()
    : QObject(nullptr)
    , QQuickImageProvider(QQmlImageProviderBase::Image)
{
}

FlippedImageProvider* FlippedImageProvider::instance()
{
    static QPointer<FlippedImageProvider> provider;
    // Creates a new provider once the former one has been destroyed, for instance along with its
    // QML engine.
    if (!provider)
        provider = new FlippedImageProvider();
    return provider;
}

QString FlippedImageProvider::toImageSource(QQuickItemGrabResult* result)
{
    // A null grab keeps the previous picture.
    if (result)
        m_Image = result->image().mirrored(false, true);
    // QML caches images by URL, so a repeated one could show the old grab.
    return QStringLiteral("image://%1/%2").arg(QLatin1String(kProviderId)).arg(servedSources++);
}

QImage FlippedImageProvider::requestImage(const QString&, QSize* size, const QSize& requestedSize)
{
    QImage image = m_Image;
    // A requested side of 0 would make the scaled image null: scale only to a real size.
    if (requestedSize.width() > 0 && requestedSize.height() > 0)
        image = image.scaled(requestedSize, Qt::KeepAspectRatio, Qt::FastTransformation);
    if (size)
        *size = image.size();
    return image;
}

} // namespace Providers
