/*
 * Serves icons from the resources with their black pixels replaced by the style's colour. QML
 * builds its URLs from pathPrefix, whose counter updateNumber advances on each colorsChanged, and
 * requestImage drops that counter again before it looks up the path. Both requestImage and
 * loadColoredImage leave the painting to recolorImage.
 */
#include "ui/pc/Providers/BrandedImageProvider.h"

#include "ui/pc/Providers/ResourceImageProvider.h"
#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/libqml/utils/Style.h"

#include <QPointer>

namespace Providers {

BrandedImageProvider::BrandedImageProvider()
    : QObject(nullptr)
    , QQuickImageProvider(QQmlImageProviderBase::Image)
{
}

BrandedImageProvider::~BrandedImageProvider() = default;

BrandedImageProvider* BrandedImageProvider::instance()
{
    // A QML engine owns the providers added to it; when that engine goes, the next caller gets
    // a new provider.
    static QPointer<BrandedImageProvider> provider;
    // The QPointer turns null when the provider is destroyed, and the signal connection ends with
    // it, so the new provider has to be connected again.
    if (!provider) {
        provider = new BrandedImageProvider();
        QML::Style* style = QML::Style::instance();
        if (style)
            ULM_CONNECT(style, &QML::Style::colorsChanged, provider.data(), &BrandedImageProvider::updateNumber);
    }
    return provider;
}

QString BrandedImageProvider::pathPrefix() const
{
    return QStringLiteral("image://%1/%2/").arg(QLatin1String(kProviderId)).arg(m_Number);
}

void BrandedImageProvider::updateNumber()
{
    // The counter only has to differ from the previous one, so it may wrap: 9999 is followed by 0.
    m_Number = (m_Number + 1) % 10000;
}

QImage BrandedImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    // For the id "12/icons/call.png" the path is "icons/call.png"; an id without a slash yields an
    // empty path.
    const int slash = id.indexOf(QLatin1Char('/'));
    const QString imagePath = slash < 0 ? QString() : id.mid(slash + 1);

    QML::Style* style = QML::Style::instance();
    TESSEL_ASSERT_RETURN_VALUE(style, QImage());
    TESSEL_ASSERT_RETURN_VALUE(style->isBrandedImage(imagePath), QImage());

    const QString resourcePath = style->getOriginalImagePath(imagePath);
    QImage img = ResourceImageProvider::read(style->m_pixelRatio > 1 ? QStringLiteral(":/png_input_images/retina/") + resourcePath
                                                      : QStringLiteral(":/png_input_images/") + resourcePath);
    // Not every icon needs a retina copy: the plain one stands in for it.
    if (img.isNull())
        img = ResourceImageProvider::read(QStringLiteral(":/png_input_images/") + resourcePath);

    // A null image passes through here untouched and is caught by the assertion that follows.
    recolorImage(img, style->getImageColor(imagePath), QColor(0, 0, 0, 255));
    TESSEL_ASSERT_RETURN_VALUE(!img.isNull(), img);

    if (requestedSize.width() > 0 && requestedSize.height() > 0)
        img = img.scaled(requestedSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (size)
        *size = img.size();
    return img;
}

QImage BrandedImageProvider::loadColoredImage(const QString& path, const QColor& source, const QColor& target)
{
    // Cuts a URL down to a resource path: "qrc:/a/b.png" becomes ":/a/b.png", and ":/a/b.png"
    // stays as it is.
    const int colon = path.indexOf(QLatin1Char(':'));
    QImage image(colon < 0 ? path : path.mid(colon));
    recolorImage(image, target, source);
    return image;
}

void BrandedImageProvider::recolorImage(QImage& image, const QColor& target, const QColor& source)
{
    if (image.isNull())
        return;
    // The loop reads each pixel as 0xAARRGGBB with colours not multiplied by alpha; in another
    // format the comparison would miss or misread pixels.
    if (image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb sourceRgb = source.rgb() & 0x00FFFFFFu;
    const QRgb targetRgb = target.rgb() & 0x00FFFFFFu;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // With source black and target 0x3366FF, the half-transparent edge pixel 0x80000000
            // becomes 0x803366FF, so smooth edges survive.
            if ((line[x] & 0x00FFFFFFu) == sourceRgb)
                line[x] = (line[x] & 0xFF000000u) | targetRgb;
        }
    }
}

} // namespace Providers
