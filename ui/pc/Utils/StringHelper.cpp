#include "ui/pc/Utils/StringHelper.h"

namespace Utils {

QString StringHelper::unknownText(bool emptyWanted) const
{
    // Translated with the texts of the free helper functions.
    return emptyWanted ? QString() : QCoreApplication::translate("QObject", "Unknown");
}

} // namespace Utils
