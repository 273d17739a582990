#pragma once

#include <QQuickImageProvider>

namespace Providers {

// The QML image provider "resource_imgs": a picture of the program's resources by its path
// ("image://resource_imgs/korvel/images/Other/arrow-left.png" is ":/korvel/images/Other/arrow-left.png"),
// read by the format its suffix names. Qt Quick reads a picture given by a file or qrc URL only
// after listing the formats of every image plugin, which loads them all (and Qt Svg, libjpeg);
// the first window's pictures come through here so that it needs none of them.
class ResourceImageProvider : public QQuickImageProvider
{
public:
    static constexpr const char* kProviderId = "resource_imgs";

    ResourceImageProvider();

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    // A picture of the resources (":/..."), read by the format its suffix names and at the given
    // size when one is given: no image plugin is asked to guess the format.
    static QImage read(const QString& path, const QSize& requestedSize = QSize());
};

} // namespace Providers
