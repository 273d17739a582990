#include "ui/pc/libqml/components/AutoUpdateRequestDialog.h"

#include "outside/ulm/LoggingCategories.h"

#include <QCoreApplication>
#include <QEvent>

namespace QML {
namespace {

const char* const kQmlFile = "qrc:/windows/UpdateRequestDialog/UpdateRequestDialog.qml";

} // namespace

AutoUpdateRequestDialog::AutoUpdateRequestDialog(bool mandatory, bool ready, bool triggeredByMenu,
                                                 bool updateAvailable)
    : Window(true, false, true, nullptr)
    , m_Mandatory(mandatory)
    , m_Ready(ready)
    , m_TriggeredByMenu(triggeredByMenu)
    , m_UpdateAvailable(updateAvailable)
    , m_TextState(mandatory ? 0 : 1)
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
    if (!m_UpdateAvailable) {
        title = tr("You're up-to-date.");
        body = tr("%1 version %2 is the latest version.")
                       .arg(QCoreApplication::applicationName(), QCoreApplication::applicationVersion());
    } else if (m_TextState == 1) {
        title = tr("A new update is ready to install.");
        if (!m_TriggeredByMenu)
            body = tr("New update is ready to install. You can update now or update later by selecting the menu "
                      "item \"Check for Updates\". ");
    } else if (m_Ready) {
        title = tr("A new mandatory update is ready to install.");
        body = tr("You must install the update to continue.");
    } else if (m_ShowProgressBar) {
        title = tr("Downloading...");
    } else {
        title = tr("A new mandatory update is ready to download.");
        body = tr("You should download and install the latest version to continue.");
    }
    setContentTextTitle(title);
    setContentText(body);

    QString button;
    if (!m_UpdateAvailable)
        button = tr("OK");
    else if (m_Ready)
        button = tr("Update Now");
    else if (m_Mandatory)
        button = tr("Download and Install");
    setButtonText(button);
}

void AutoUpdateRequestDialog::setContentTextTitle(const QString& text)
{
    m_ContentTextTitle = text;
    emit contentTextTitleChanged();
}

void AutoUpdateRequestDialog::setContentText(const QString& text)
{
    m_ContentText = text;
    emit contentTextChanged();
}

void AutoUpdateRequestDialog::setButtonText(const QString& text)
{
    m_ButtonText = text;
    emit buttonTextChanged();
}

void AutoUpdateRequestDialog::setDownloadProgress(float percentage)
{
    m_DownloadProgress = percentage;
    emit downloadProgressChanged(percentage);
}

void AutoUpdateRequestDialog::showDownloadProgressBar(bool show)
{
    if (show == m_ShowProgressBar)
        return;
    m_ShowProgressBar = show;
    emit showDownloadProgressChanged(show);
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
    if (m_UpdateAvailable && m_Mandatory && !m_Ready)
        return;
    m_ClosingMeansRejection = false;
    close();
}

void AutoUpdateRequestDialog::reject()
{
    if (m_Mandatory)
        emit rejected();
    close();
}

void AutoUpdateRequestDialog::skipVersion()
{
    if (!m_Mandatory) {
        m_VersionSkipped = true;
        emit skipThisVersionUpdate();
    }
    close();
}

void AutoUpdateRequestDialog::downloadFailed()
{
    m_ClosingMeansRejection = false;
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
        if (m_ClosingMeansRejection && !m_VersionSkipped)
            emit rejected();
        hide();
    }
    return Window::event(e);
}

} // namespace QML
