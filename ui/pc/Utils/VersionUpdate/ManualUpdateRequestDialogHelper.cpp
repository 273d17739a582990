/*
 * Runs the manual update as two boxes in turn: the question, then a notice whose OK opens the
 * download address and asks the application to close. A refusal of the question ends in a signal
 * that depends on whether the update is mandatory. The boxes are held in QPointers, so one that
 * has been deleted reads as null. Connections to a box are cut before it is closed from here,
 * because its closed signal would otherwise count as a refusal.
 */
#include "ui/pc/Utils/VersionUpdate/ManualUpdateRequestDialogHelper.h"

#include "outside/ulm/LoggingCategories.h"
#include "ui/pc/Dialogs/MessageWindow.h"
#include "ui/pc/Utils/Checks.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QTimer>

namespace Utils {
namespace {

// Shown, restored, raised and activated on the next turn of the event loop.
void showLater(Dialogs::MessageWindow* box)
{
    // With the box as the timer's context, the call is dropped when the box is deleted before the
    // timer fires.
    QTimer::singleShot(0, box, &Widgets::Window::showAndActivate);
}

} // namespace

ManualUpdateRequestDialogHelper::ManualUpdateRequestDialogHelper(bool mandatory, const QUrl& url)
    : QObject(nullptr)
    , m_Mandatory(mandatory)
    , m_Url(url)
{
}

ManualUpdateRequestDialogHelper::~ManualUpdateRequestDialogHelper()
{
    uninitialize();
}

// A file address fails on the scheme, and an http address that names no host fails on the last
// test.
bool ManualUpdateRequestDialogHelper::isAllowedDownloadUrl(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
            && !url.host().isEmpty();
}

void ManualUpdateRequestDialogHelper::showDialog()
{
    // The pointer turns null when the box is deleted, so a later call asks again.
    if (m_NewVersionFoundDialog) {
        m_NewVersionFoundDialog->raise();
        return;
    }
    createNewVersionFoundDialog();
}

void ManualUpdateRequestDialogHelper::createNewVersionFoundDialog()
{
    const QString title = m_Mandatory ? tr("New Mandatory Version Available") : tr("New Version Available");
    const QString text = m_Mandatory ? tr("New mandatory version available. You have to update in order to "
                                          "continue using the application.")
                                     : tr("New version available, would you like to upgrade now?");
    // The mandatory question offers Close where the optional one offers No, since refusing it
    // leads to mandatoryVersionUpdateRejected.
    const QDialogButtonBox::StandardButtons buttons = m_Mandatory
            ? QDialogButtonBox::Yes | QDialogButtonBox::Close
            : QDialogButtonBox::Yes | QDialogButtonBox::No;
    auto* box = new Dialogs::MessageWindow(nullptr, title, text, false, QStyle::SP_MessageBoxQuestion, buttons,
                                           false, false, m_Mandatory, true);
    m_NewVersionFoundDialog = box;
    showLater(box);
    ULM_CONNECT(box, &Dialogs::MessageWindow::messageAccepted, this,
                &ManualUpdateRequestDialogHelper::onUpdateAccepted);
    ULM_CONNECT(box, &Dialogs::MessageWindow::messageRejected, this,
                &ManualUpdateRequestDialogHelper::onUpdateRejected);
    // Refusing and closing share a slot. The slot disconnects the box first, so a box that reports
    // both is counted once.
    ULM_CONNECT(box, &Dialogs::MessageWindow::closed, this, &ManualUpdateRequestDialogHelper::onUpdateRejected);
}

void ManualUpdateRequestDialogHelper::onUpdateAccepted()
{
    // Cut before the next box is made, so that the closing of the accepted question does not
    // arrive as a rejection.
    if (m_NewVersionFoundDialog)
        m_NewVersionFoundDialog->disconnect(this);
    showAdditionalInformationOnUpdateAccepted();
}

void ManualUpdateRequestDialogHelper::showAdditionalInformationOnUpdateAccepted()
{
    const QString text = tr("A new version is available and must be installed to proceed. Select OK to shut down "
                            "%1 and download the new version. After the download is complete, please install the "
                            "new version.")
                                 .arg(QCoreApplication::applicationName());
    auto* box = new Dialogs::MessageWindow(nullptr, tr("New Version"), text, false, QStyle::SP_MessageBoxInformation,
                                           QDialogButtonBox::Ok, false, false, false, true);
    m_AdditionalInfoDialog = box;
    showLater(box);
    ULM_CONNECT(box, &Dialogs::MessageWindow::accepted, this,
                &ManualUpdateRequestDialogHelper::onAdditionalInformationAccepted);
}

void ManualUpdateRequestDialogHelper::onAdditionalInformationAccepted()
{
    // Only a web address is handed to the desktop: a file or script address would run there.
    const bool opened = isAllowedDownloadUrl(m_Url) && QDesktopServices::openUrl(m_Url);
    // A refused address and a browser that failed to start take the same path, and the box shows
    // the address so that the user can open it by hand.
    if (!opened) {
        qCCritical(appUi) << "Could not start the download of the package externally";
        auto* box = new Dialogs::MessageWindow(
                nullptr, tr("Error Downloading New Version"),
                tr("Failed to launch default web browser with the following address: %1").arg(m_Url.toString()),
                true, QStyle::SP_MessageBoxInformation, QDialogButtonBox::Ok, false, false, false, true);
        box->show();
        // The box deletes itself when it closes, possibly before exec() returns.
        QPointer<QDialog> dialog = box->dialog();
        // exec() runs a nested event loop and holds this method until the user has dismissed the
        // box. Neither pointer is used after it.
        if (dialog)
            dialog->exec();
    }
    // Emitted whether or not the browser opened.
    emit closeApplication();
}

void ManualUpdateRequestDialogHelper::onUpdateRejected()
{
    if (m_NewVersionFoundDialog)
        m_NewVersionFoundDialog->disconnect(this);
    if (m_Mandatory)
        emit mandatoryVersionUpdateRejected();
    else
        emit updateDialogClosed();
}

void ManualUpdateRequestDialogHelper::uninitialize()
{
    // The member is cleared before close(), so code that runs during the close finds no open
    // question. With the connections cut first, this ends the conversation without any of the
    // answer signals.
    if (Dialogs::MessageWindow* box = m_NewVersionFoundDialog) {
        box->disconnect(this);
        m_NewVersionFoundDialog = nullptr;
        box->close();
        delete box;
    }
    // Both members are null afterwards, so a second call, such as the one from the destructor,
    // does nothing.
    if (Dialogs::MessageWindow* box = m_AdditionalInfoDialog) {
        m_AdditionalInfoDialog = nullptr;
        box->disconnect(this);
        box->close();
        delete box;
    }
}

} // namespace Utils
