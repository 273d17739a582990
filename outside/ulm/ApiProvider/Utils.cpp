#include "outside/ulm/ApiProvider/Utils.h"

#include "outside/ulm/Utils/Path.h"

#include <QDir>
#include <QFile>

namespace Ulm {
namespace ApiProvider {
namespace {

QString testCallFolder()
{
    return Ulm::Utils::Path::writableDataPath() + QStringLiteral("/TestCall");
}

} // namespace

QString Utils::getTestCallFilePath()
{
    const QString folder = testCallFolder();
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder + QStringLiteral("/testcall");
}

void Utils::clearTestCallFolder()
{
    QDir folder(testCallFolder());
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
        folder.remove(name);
}

} // namespace ApiProvider
} // namespace Ulm
