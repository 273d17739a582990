#include "ui/pc/Utils/ImageProviderHelper.h"

namespace Utils {

ImageProviderHelper::ImageProviderHelper(QObject* parent)
    : QObject(parent)
{
}

} // namespace Utils
