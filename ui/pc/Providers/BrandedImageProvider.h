#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QQuickImageProvider>

namespace Providers {

// The QML image provider "branded_imgs": every monochrome icon is drawn black in the resources
// and painted at load time in the colour that the style assigns to it.
class BrandedImageProvider : public QObject, public QQuickImageProvider
{
    Q_OBJECT

public:
    static constexpr const char* kProviderId = "branded_imgs";

    static BrandedImageProvider* instance();
    ~BrandedImageProvider() override;

    // "image://branded_imgs/<counter>/"; the counter changes with every colour change, so every
    // icon URL changes and QML asks for the icons again.
    Q_INVOKABLE QString pathPrefix() const;

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    // Loads an image (a path or a qrc URL) and paints its pixels of the source colour.
    static QImage loadColoredImage(const QString& path, const QColor& source, const QColor& target);
    // Paints every pixel whose red, green and blue equal the source's in the target colour,
    // keeping the pixel's own alpha.
    static void recolorImage(QImage& image, const QColor& target, const QColor& source);

public slots:
    void updateNumber();

private:
    BrandedImageProvider();

    int m_Number = 0;
};

} // namespace Providers
