/*
 * Builds the paths below the core's writable data folder and deletes recordings from them. The two
 * getters for recording paths also create their folder and restrict its permissions on each call,
 * so the caller can record at once.
 */
#include "outside/ulm/ApiProvider/Utils.h"

#include "outside/ulm/Utils/Path.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    // The folder has to exist before its permissions can be set. On Unix the owner needs the
    // execute right to reach files inside it.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder + QStringLiteral("/testcall");
}

QString Utils::voicemailGreetingFolder()
{
    return Ulm::Utils::Path::writableDataPath() + QStringLiteral("/Greetings");
}

QString Utils::getVoicemailGreetingFilePath()
{
    const QString folder = voicemailGreetingFolder();
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder + QStringLiteral("/greeting");
}

bool Utils::removeVoicemailGreetingFile(const QString& path)
{
    const QFileInfo file(path);
    // The file must lie directly in the folder: "Greetings/a" passes, "Greetings/sub/a" does not,
    // and ".." is resolved before the comparison.
    if (path.isEmpty() || file.isSymLink()
        || QDir::cleanPath(file.absolutePath()) != QDir::cleanPath(QDir(voicemailGreetingFolder()).absolutePath()))
        return false;
    return QFile::remove(file.absoluteFilePath());
}

QString Utils::getSetupProfileImageDirectoryPath()
{
    return Ulm::Utils::Path::writableDataPath() + QStringLiteral("/SetupProfileImage");
}

void Utils::clearTestCallFolder()
{
    QDir folder(testCallFolder());
    // Hidden files are listed too; subfolders stay.
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
        folder.remove(name);
}

} // namespace ApiProvider
} // namespace Ulm
