#include "ui/pc/Application.h"

#include "outside/ulm/Client.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Utils/Path.h"
#include "outside/ulm/VersionUpdateControl/VersionUpdateHandler.h"
#include "ui/pc/Utils/VersionUpdate/VersionUpdateUIHelper.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>

Utils::VersionUpdateUIHelper* Application::updateRequestDialogHelper() const
{
    return m_UpdateRequestDialogHelper.data();
}

void Application::formatArgumentsForUpdater() const
{
    qCInfo(appUi) << "Formatting arguments for updater process";

    Ulm::Sessions::SessionManagerBase* session = m_CurrentSession.data();
    if (!session && m_Client)
        session = m_Client->currentSession();
    Ulm::VersionUpdateControl::VersionUpdateHandler* handler = session ? session->getVersionUpdateHandler() : nullptr;
    // Without a session the file still gets its texts, with the state that relaunches the program.
    const int applicationState = handler ? handler->getApplicationState() : 0;

    {
        QSettings file(Ulm::Utils::Path::tempPath() + QStringLiteral("/QLUPdaterArgument.ini"), QSettings::IniFormat);
        file.setIniCodec("UTF-8");
        file.setValue(QStringLiteral("localizeString/closetext"), tr("Close"));
        file.setValue(QStringLiteral("localizeString/auto_upgrade_inprogress"), tr("Installing..."));
        file.setValue(QStringLiteral("localizeString/auto_upgrade_success"),
                      applicationState != 0 ? tr("Install successful.") : tr("Install successful, relaunching..."));
        file.setValue(QStringLiteral("localizeString/auto_upgrade_failed_error"),
                      tr("An error occurred, click <a href=%1>here</a> for more details."));
        file.setValue(QStringLiteral("localizeString/auto_upgrade_failed_detail"),
                      tr("If the problem persists please contact your system administrator or try to manually run "
                         "the installer from the downloaded file."));
        file.setValue(QStringLiteral("localizeString/title"), tr("Updating ") + QCoreApplication::applicationName());
        file.setValue(QStringLiteral("localizeString/fail_title"), tr("Update Installation Error"));
        file.setValue(QStringLiteral("localizeString/retryInstallationText"), tr("Retry"));
        file.setValue(QStringLiteral("localizeString/downloadPathText"), tr("Go to Downloaded File"));
        file.setValue(QStringLiteral("localizeString/dromeetUrl"), m_DromeetUrl.toString());
        file.setValue(QStringLiteral("localizeString/exeName"),
                      QFileInfo(QCoreApplication::applicationFilePath()).fileName());
        file.sync();
    }

    // The updater finds its texts in the file: the argument text stays empty.
    const QString arguments;
    qCInfo(appUi).noquote() << arguments;
    if (handler)
        handler->setArgumentsForUpdater(arguments);
}

void Application::newVersionFound(bool isAlreadyDownloaded, bool mandatory, bool isAutomaticUpdate,
                                  bool triggeredByMenu, const QUrl& url)
{
    if (Utils::VersionUpdateUIHelper* helper = m_UpdateRequestDialogHelper)
        helper->reinitializeUpdateDialog(isAlreadyDownloaded, mandatory, isAutomaticUpdate, triggeredByMenu, url);
}

void Application::onAutomaticUpdateAccepted()
{
    formatArgumentsForUpdater();
    emit updateTriggered();
}

void Application::setDromeetUrl(QUrl dromeetUrl)
{
    m_DromeetUrl = std::move(dromeetUrl);
}
