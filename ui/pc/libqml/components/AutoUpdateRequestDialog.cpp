/*
 * Drives the update prompt: the constructor loads the page and sets the window title,
 * showAndActivate fills in the texts and shows the window, and the user's answers leave as
 * signals. The methods that end the dialog do so through close, and the Close event then decides
 * from m_RejectOnClose and m_VersionSkipped whether to emit rejected. Those flags therefore have
 * to be set before close is called.
 */
#include "ui/pc/libqml/components/AutoUpdateRequestDialog.h"

#include "outside/ulm/LoggingCategories.h"

#include <QCoreApplication>
#include <QEvent>

namespace QML {
namespace {

const char* const kQmlFile = "qrc:/windows/UpdateRequestDialog/UpdateRequestDialog.qml";

} // namespace

AutoUpdateRequestDialog::AutoUpdateRequestDialog(bool mandatory, bool isAlreadyDownloaded, bool triggeredByMenu,
                                                 const bool updateAvailable)
    : Window(true, false, true, nullptr)
    , m_TextState(mandatory ? 0 : 1)
    , m_Mandatory(mandatory)
    , m_IsAlreadyDownloaded(isAlreadyDownloaded)
    , m_TriggeredByMenu(triggeredByMenu)
    , m_UpdateAvailable(updateAvailable)
{
    qCInfo(appUi) << "Update request dialog created";
    loadQML(QLatin1String(kQmlFile), false);
    if (m_Mandatory)
        setModality(Qt::ApplicationModal);
    setTitle();
}

void AutoUpdateRequestDialog::setTitle()
{
    if (!m_UpdateAvailable)
        setWindowTitle(tr("Update Status"));
    else if (m_Mandatory)
        setWindowTitle(tr("Mandatory Update Available"));
    else
        setWindowTitle(tr("Update Available"));
}

void AutoUpdateRequestDialog::updateTexts()
{
    QString title;
    QString body;
    // Tested first because an optional dialog has m_TextState 1 even when no update exists, and
    // the next branch would then announce one as ready to install.
    if (!m_UpdateAvailable) {
        title = tr("You're up-to-date.");
        body = tr("%1 version %2 is the latest version.")
                       .arg(QCoreApplication::applicationName(), QCoreApplication::applicationVersion());
    } else if (m_TextState == 1) {
        title = tr("A new update is ready to install.");
        if (!m_TriggeredByMenu)
            body = tr("New update is ready to install. You can update now or update later by selecting the menu "
                      "item \"Check for Updates\". ");
    } else if (m_IsAlreadyDownloaded) {
        title = tr("A new mandatory update is ready to install.");
        body = tr("You must install the update to continue.");
    } else if (m_ShowProgressBar) {
        title = tr("Downloading...");
    } else {
        title = tr("A new mandatory update is ready to download.");
        body = tr("You should download and install the latest version to continue.");
    }
    // The refresh announces each text, changed or not.
    m_ContentTextTitle = title;
    emit contentTextTitleChanged();
    m_ContentText = body;
    emit contentTextChanged();

    QString button;
    if (!m_UpdateAvailable)
        button = tr("OK");
    else if (m_IsAlreadyDownloaded)
        button = tr("Update Now");
    else if (m_Mandatory)
        button = tr("Download and Install");
    m_ButtonText = button;
    emit buttonTextChanged();
}

void AutoUpdateRequestDialog::showDownloadProgressBar(bool show)
{
    if (show == m_ShowProgressBar)
        return;
    // Written through the property, which stores the value and also emits
    // showDownloadProgressChanged for the page. It has to precede updateTexts, which reads
    // m_ShowProgressBar to choose "Downloading...".
    setProperty("showProgressBar", show);
    if (!show)
        return;
    qCDebug(appUi) << "Showing progress bar";
    setWindowTitle(tr("Updating %1").arg(QCoreApplication::applicationName()));
    updateTexts();
}

QSize AutoUpdateRequestDialog::getMinimumWindowSize() const
{
    return QSize(565, 125);
}

QSize AutoUpdateRequestDialog::getMaximumWindowSize() const
{
    return QSize(565, 125);
}

void AutoUpdateRequestDialog::showAndActivate()
{
    // The constructor leaves the texts empty, so they are worked out on each show, before the
    // window appears.
    updateTexts();
    doShowAndActivate(false);
}

void AutoUpdateRequestDialog::accept()
{
    if (m_UpdateAvailable) {
        if (m_Mandatory)
            emit mandatoryUpdateAccepted();
        else
            emit accepted();
    }
    // A mandatory update that is not downloaded yet keeps the dialog open for the download.
    if (m_Mandatory && !m_IsAlreadyDownloaded)
        return;
    // Cleared before close, as the Close event would otherwise report a rejection right after the
    // acceptance.
    m_RejectOnClose = false;
    close();
}

void AutoUpdateRequestDialog::reject()
{
    // A mandatory rejection is reported here, once; an optional one by the close.
    if (m_Mandatory) {
        emit rejected();
        m_RejectOnClose = false;
    }
    close();
}

void AutoUpdateRequestDialog::skipVersion()
{
    if (!m_Mandatory) {
        // With this flag set the close emits no rejected, so skipping an optional update sends
        // skipThisVersionUpdate alone. For a mandatory update the flag stays false and the close
        // still counts as a rejection.
        m_VersionSkipped = true;
        emit skipThisVersionUpdate();
    }
    close();
}

void AutoUpdateRequestDialog::downloadFailed()
{
    m_RejectOnClose = false;
    close();
}

bool AutoUpdateRequestDialog::handleClose()
{
    return false;
}

bool AutoUpdateRequestDialog::event(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange) {
        setTitle();
        updateTexts();
    } else if (e->type() == QEvent::Close) {
        // Closing the window by its frame arrives here with both flags at their defaults, so it
        // counts as a rejection. The event still goes on to Window after the hide.
        if (m_RejectOnClose && !m_VersionSkipped)
            emit rejected();
        hide();
    }
    return Window::event(e);
}

} // namespace QML
