#include "common/ConfigPaths.h"

#include <Poco/Exception.h>
#include <Poco/File.h>

namespace Korvel::Shared {

std::string configuredPathRefusal(const std::string& path, bool directory)
{
    try {
        const Poco::File file(path);
        if (!file.exists())
            return " does not exist";
        if (directory && !file.isDirectory())
            return " is not a directory";
        if (!directory && !file.isFile())
            return " is not a file";
        return "";
    } catch (const Poco::Exception& e) {
        return " : exception caught: " + e.displayText();
    }
}

} // namespace Korvel::Shared
