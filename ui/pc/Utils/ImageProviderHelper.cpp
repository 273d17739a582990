#include "ui/pc/Utils/ImageProviderHelper.h"

#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "ui/pc/Providers/AvatarImageProvider.h"
#include "ui/pc/Providers/FlippedImageProvider.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/Utils/SharedQmlEngineHelper.h"

#include <QPointer>
#include <QQmlEngine>
#include <QQuickImageProvider>

namespace Utils {
namespace {

const QString kAvatars = QStringLiteral("avatars");
const QString kPreviews = QStringLiteral("previews");
const QString kFlipped = QStringLiteral("flipped");

// Previews of the session's shared files. The core has no previews here: every request answers
// an empty image of the requested size, so QML shows its placeholder.
class SessionImageProvider : public QQuickImageProvider {
public:
    explicit SessionImageProvider(Providers::Factory* factory)
        : QQuickImageProvider(QQmlImageProviderBase::Image), m_Factory(factory)
    {
    }

    QImage requestImage(const QString&, QSize* size, const QSize& requestedSize) override
    {
        const QSize bounded(qBound(0, requestedSize.width(), 1024), qBound(0, requestedSize.height(), 1024));
        QImage image;
        if (m_Factory && !bounded.isEmpty()) {
            image = QImage(bounded, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
        }
        if (size)
            *size = image.size();
        return image;
    }

private:
    QPointer<Providers::Factory> m_Factory;
};

} // namespace

ImageProviderHelper::ImageProviderHelper(QObject* parent)
    : QObject(parent)
{
}

void ImageProviderHelper::addSessionImageProviders(Providers::Factory* factory)
{
    QQmlEngine* engine = SharedQmlEngineHelper::getSharedQmlEngine();
    TESSEL_ASSERT_RETURN(engine);
    if (!engine->imageProvider(kAvatars)) {
        Ulm::Sessions::SessionManagerBase* session = factory ? factory->session() : nullptr;
        engine->addImageProvider(kAvatars, new Providers::AvatarImageProvider(
                                                   session ? session->contactsManager() : nullptr));
    }
    if (!engine->imageProvider(kPreviews))
        engine->addImageProvider(kPreviews, new SessionImageProvider(factory));
    if (Ulm::Setting::Settings::is2dRendererEnabled() && !engine->imageProvider(kFlipped))
        engine->addImageProvider(kFlipped, Providers::FlippedImageProvider::instance());
}

bool ImageProviderHelper::removeSessionImageProviders()
{
    QQmlEngine* engine = SharedQmlEngineHelper::getSharedQmlEngine();
    TESSEL_ASSERT_RETURN_VALUE(engine, false);
    engine->removeImageProvider(kPreviews);
    engine->removeImageProvider(kAvatars);
    if (Ulm::Setting::Settings::is2dRendererEnabled())
        engine->removeImageProvider(kFlipped);
    return true;
}

} // namespace Utils
