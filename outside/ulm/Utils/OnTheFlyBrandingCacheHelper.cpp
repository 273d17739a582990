#include "outside/ulm/Utils/OnTheFlyBrandingCacheHelper.h"

namespace Ulm {
namespace Utils {

OnTheFlyBrandingCacheHelper::OnTheFlyBrandingCacheHelper(QObject* parent)
    : QObject(parent)
{
}

void OnTheFlyBrandingCacheHelper::saveImagesToCache(const QMap<QString, QString>& imageSources)
{
    bool changed = false;
    for (auto it = imageSources.cbegin(); it != imageSources.cend(); ++it) {
        if (m_Cached.value(it.key()) != it.value()) {
            m_Cached.insert(it.key(), it.value());
            changed = true;
        }
    }
    if (changed)
        emit cachedImageChanged();
    emit imageDownloadingFinished();
}

} // namespace Utils
} // namespace Ulm
