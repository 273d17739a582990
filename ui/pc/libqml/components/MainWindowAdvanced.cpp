// The main window's part of the Advanced settings page: the download folder of attachments and
// the desktop's settings program.
#include "ui/pc/libqml/components/MainWindow.h"

#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Setting/Settings.h"
#include "ui/pc/Platform/PlatformServices.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace QML {

// Checks a folder chosen for attachments before storing it for the current user, and starts the
// desktop's settings program. A refused folder leaves the stored one untouched and sends no change
// signal.
void MainWindow::saveAttachmentDownloadLocation(QString url)
{
    const QUrl location(url);
    const QString path = location.isLocalFile() ? QDir::cleanPath(location.toLocalFile()) : QString();
    const QFileInfo folder(path);
    if (path.isEmpty() || !folder.isDir() || !folder.isWritable()) {
        qCWarning(appUi).noquote() << QStringLiteral("saveAttachmentDownloadLocation: not a writable local folder: ")
                + url.left(300);
        return;
    }
    Ulm::Setting::Settings::saveKrwAttachmentDownloadLocation(QDir::toNativeSeparators(path), userData());
    emit attachmentDownloadLocationChanged();
}

void MainWindow::openSystemPreferences()
{
    // Tells the two failures apart: a name filled in means the program did not start, an empty one
    // that none was found.
    QString program;
    if (Platform::services().startSystemSettings(&program))
        qCInfo(appUi).noquote() << QStringLiteral("Opening system preferences: ") + program;
    else if (!program.isEmpty())
        qCWarning(appUi).noquote() << QStringLiteral("Failed to start system preferences: ") + program;
    else
        qCInfo(appUi) << "No system preferences program found";
}

} // namespace QML
