#include "common/FilePaths.h"

#include <Poco/Path.h>

namespace Korvel::Shared {

std::string joinPath(const std::string& directory, const std::string& fileName)
{
    return Poco::Path(directory).append(Poco::Path(fileName)).toString();
}

} // namespace Korvel::Shared
