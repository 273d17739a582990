#pragma once

#include <QImage>
#include <QObject>
#include <QQuickImageProvider>

class QQuickItemGrabResult;

namespace Providers {

// The QML image provider "flipped": serves a vertically mirrored copy of the last item grab that
// QML handed to it (the mirror image under a video).
class FlippedImageProvider : public QObject, public QQuickImageProvider
{
    Q_OBJECT

public:
    static constexpr const char* kProviderId = "flipped";

    static FlippedImageProvider* instance();

    // Stores the grab mirrored and returns a new "image://flipped/<n>" source each time.
    Q_INVOKABLE QString toImageSource(QQuickItemGrabResult* result);

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

private:
    FlippedImageProvider();

    QImage m_Image;
};

} // namespace Providers
