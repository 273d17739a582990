#include "common/FilePaths.h"

#include <Poco/Path.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Korvel::Shared {

std::string joinPath(const std::string& directory, const std::string& fileName)
{
    return Poco::Path(directory).append(Poco::Path(fileName)).toString();
}

bool restrictToOwner(const std::string& path, bool create)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (create ? O_CREAT : 0), S_IRUSR | S_IWUSR);
    if (fd < 0)
        return !create && errno == ENOENT;
    const bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    ::close(fd);
    return ok;
}

} // namespace Korvel::Shared
