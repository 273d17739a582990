#include "ui/pc/Utils/StringHelper.h"

namespace Utils {

QString StringHelper::unknownText(bool emptyWanted) const
{
    return emptyWanted ? QString() : tr("Unknown");
}

} // namespace Utils
