/*
 * Chooses which update dialog is on the screen and turns the user's answers into signals. An offer
 * enters through initialize or reinitializeUpdateDialog, which record its kind and lead to the
 * automatic dialog or to the manual helper; download and updater reports enter through the slots
 * and can replace the offer with a box. The dialogs are held in QPointers, so a deleted one reads
 * as null, while one that is merely hidden is still there and has to be told apart by its
 * visibility. uninitialize() ends them all and runs before a box about the download or the updater
 * takes their place.
 */
#include "ui/pc/Utils/VersionUpdate/VersionUpdateUIHelper.h"

#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Utils/SystemInfo.h"
#include "ui/pc/Dialogs/MessageWindow.h"
#include "ui/pc/Utils/Checks.h"
#include "ui/pc/Utils/VersionUpdate/ManualUpdateRequestDialogHelper.h"
#include "ui/pc/libqml/components/AutoUpdateRequestDialog.h"

#include <QCoreApplication>
#include <QTimer>

namespace Utils {
namespace {

// A box is open from its creation (it shows on the next turn of the event loop) until it closes.
bool isOpen(const QWidget* box)
{
    if (!box)
        return false;
    // Qt sets this attribute at the first explicit show or hide. A new box is hidden without it
    // and counts as open; a closed box is hidden with it and does not.
    return box->isVisible() || !box->testAttribute(Qt::WA_WState_ExplicitShowHide);
}

void closeAndDelete(QObject* owner, QPointer<Dialogs::MessageWindow>& member)
{
    Dialogs::MessageWindow* box = member;
    // Cleared before the close, so code that runs during it already finds the member null.
    member = nullptr;
    if (!box)
        return;
    // Its answers must not reach the helper any more: closing reports one.
    box->disconnect(owner);
    box->close();
    delete box;
}

void closeAndDelete(QObject* owner, QPointer<QML::AutoUpdateRequestDialog>& member)
{
    QML::AutoUpdateRequestDialog* dialog = member;
    member = nullptr;
    if (!dialog)
        return;
    // Closed without counting as a rejection.
    dialog->downloadFailed();
    dialog->disconnect(owner);
    // Deferred to the event loop, so this can run inside a handler of one of the dialog's own
    // signals. The member is null already, and a new dialog can take its place at once.
    dialog->deleteLater();
}

} // namespace

VersionUpdateUIHelper::VersionUpdateUIHelper(QObject* parent)
    : QObject(parent)
{
}

VersionUpdateUIHelper::~VersionUpdateUIHelper()
{
    uninitialize();
}

void VersionUpdateUIHelper::reinitializeUpdateDialog(bool isAlreadyDownloaded, bool mandatory,
                                                     bool isAutomaticUpdate, bool triggeredByMenu, const QUrl& url)
{
    if (hasOpenDialog()) {
        qCDebug(appUi) << "re-initializing the version update ui helper";
        // Compared before initialize() overwrites m_Mandatory. When a mandatory offer arrives
        // while an optional one is open, the old dialogs go; when both are of the same kind, the
        // open dialog stays and initialize() can raise it.
        if (mandatory != m_Mandatory)
            uninitialize();
    }
    initialize(isAlreadyDownloaded, mandatory, isAutomaticUpdate, triggeredByMenu, url);
}

void VersionUpdateUIHelper::initialize(bool isAlreadyDownloaded, bool mandatory, bool isAutomaticUpdate,
                                       bool triggeredByMenu, const QUrl& url)
{
    // Stored before the branch: both paths read m_Mandatory when they create their dialog, and
    // raiseUpdateRequestDialog() reads m_Automatic.
    m_Mandatory = mandatory;
    m_Automatic = isAutomaticUpdate;
    if (m_Automatic)
        initializeForAutomaticUpdate(isAlreadyDownloaded, triggeredByMenu);
    else
        initializeForManualUpdate(url);
}

void VersionUpdateUIHelper::initializeForAutomaticUpdate(bool isAlreadyDownloaded, bool triggeredByMenu)
{
    // A dialog the user already answered is hidden: the new offer gets a dialog of its own.
    if (m_AutoUpdateRequestDialog && !m_AutoUpdateRequestDialog->isVisible())
        closeAndDelete(this, m_AutoUpdateRequestDialog);
    // A dialog that is still visible is only raised and keeps the flags it was created with.
    if (m_AutoUpdateRequestDialog) {
        raiseUpdateRequestDialog();
        return;
    }
    auto* dialog = new QML::AutoUpdateRequestDialog(m_Mandatory, isAlreadyDownloaded, triggeredByMenu, true);
    m_AutoUpdateRequestDialog = dialog;
    ULM_CONNECT(dialog, &QML::AutoUpdateRequestDialog::accepted, this, &VersionUpdateUIHelper::onVersionUpdateAccepted);
    ULM_CONNECT(dialog, &QML::AutoUpdateRequestDialog::mandatoryUpdateAccepted, this,
                &VersionUpdateUIHelper::onMandatoryUpdateAccepted);
    ULM_CONNECT(dialog, &QML::AutoUpdateRequestDialog::skipThisVersionUpdate, this,
                &VersionUpdateUIHelper::versionUpdateSkipped);
    ULM_CONNECT(dialog, &QML::AutoUpdateRequestDialog::rejected, this, &VersionUpdateUIHelper::updateRejected);
    // setAlwaysOnTop() reaches only dialogs that exist when it is called, so a new one has to be
    // given the stored setting here.
    dialog->setAlwaysOnTop(m_AlwaysOnTop);
    dialog->showAndActivate();
}

void VersionUpdateUIHelper::initializeForManualUpdate(const QUrl& url)
{
    // A question the user already answered is gone: the new offer asks again.
    if (ManualUpdateRequestDialogHelper* manual = m_ManualUpdateRequestDialog;
        manual && !manual->newVersionFoundDialog() && !manual->additionalInfoDialog()) {
        m_ManualUpdateRequestDialog = nullptr;
        delete manual;
    }
    // One of the helper's boxes still exists, so that conversation goes on with the address it was
    // started with.
    if (m_ManualUpdateRequestDialog) {
        raiseUpdateRequestDialog();
        return;
    }
    // The manual helper has no parent, so it must be deleted by hand: by uninitialize() or by the
    // next offer after its boxes are gone.
    auto* manual = new ManualUpdateRequestDialogHelper(m_Mandatory, url);
    m_ManualUpdateRequestDialog = manual;
    ULM_CONNECT(manual, &ManualUpdateRequestDialogHelper::closeApplication, this,
                &VersionUpdateUIHelper::closeApplication);
    ULM_CONNECT(manual, &ManualUpdateRequestDialogHelper::mandatoryVersionUpdateRejected, this,
                &VersionUpdateUIHelper::onMandatoryUpdateRejected);
    ULM_CONNECT(manual, &ManualUpdateRequestDialogHelper::updateDialogClosed, this,
                &VersionUpdateUIHelper::versionUpdateDialogClosed);
    manual->showDialog();
}

void VersionUpdateUIHelper::raiseUpdateRequestDialog()
{
    // Follows the kind of the last offer; a dialog of the other kind is not raised.
    if (m_Automatic) {
        if (m_AutoUpdateRequestDialog)
            m_AutoUpdateRequestDialog->raise();
        return;
    }
    if (m_ManualUpdateRequestDialog) {
        if (Dialogs::MessageWindow* box = m_ManualUpdateRequestDialog->newVersionFoundDialog())
            box->raise();
    }
}

bool VersionUpdateUIHelper::hasOpenDialog() const
{
    // The automatic and status dialogs are shown as soon as they are created, so visibility is
    // enough for them. The message boxes go through isOpen() because the manual ones show a turn
    // of the event loop later.
    const auto visible = [](const QML::AutoUpdateRequestDialog* dialog) { return dialog && dialog->isVisible(); };
    const bool manualOpen = m_ManualUpdateRequestDialog
            && (isOpen(m_ManualUpdateRequestDialog->newVersionFoundDialog())
                || isOpen(m_ManualUpdateRequestDialog->additionalInfoDialog()));
    return visible(m_AutoUpdateRequestDialog) || manualOpen || visible(m_StatusDialog) || isOpen(m_UpdateFailedDialog)
            || isOpen(m_InProgressDialog);
}

void VersionUpdateUIHelper::onVersionUpdateAccepted()
{
    // Rejected is cut as well, so the closing of the accepted dialog does not also arrive as
    // updateRejected.
    disconnectAutomaticUpdateDialog(false);
    emit automaticUpdateAccepted();
}

void VersionUpdateUIHelper::onMandatoryUpdateAccepted()
{
    if (!m_Automatic || !m_AutoUpdateRequestDialog)
        return;
    // The mandatory dialog stays open as the progress window, so only its rejected signal remains
    // connected. The others are cut so that the update is accepted once.
    disconnectAutomaticUpdateDialog(true);
    m_AutoUpdateRequestDialog->showDownloadProgressBar(true);
    emit automaticUpdateAccepted();
}

void VersionUpdateUIHelper::disconnectAutomaticUpdateDialog(bool keepRejected)
{
    QML::AutoUpdateRequestDialog* dialog = m_AutoUpdateRequestDialog;
    if (!dialog)
        return;
    // A null slot matches every connection from this signal to the helper, including those that
    // lead straight to one of its signals. Other receivers keep theirs.
    disconnect(dialog, &QML::AutoUpdateRequestDialog::accepted, this, nullptr);
    disconnect(dialog, &QML::AutoUpdateRequestDialog::mandatoryUpdateAccepted, this, nullptr);
    disconnect(dialog, &QML::AutoUpdateRequestDialog::skipThisVersionUpdate, this, nullptr);
    // A mandatory update keeps reporting a later close of its window while the download runs.
    if (!keepRejected)
        disconnect(dialog, &QML::AutoUpdateRequestDialog::rejected, this, nullptr);
}

// Refusing a mandatory update means the program cannot go on, so the refusal becomes a request to
// close.
void VersionUpdateUIHelper::onMandatoryUpdateRejected()
{
    qCInfo(appUi) << "Mandatory update rejected";
    emit closeApplication();
}

void VersionUpdateUIHelper::onDownloadInProgress(qlonglong received, qlonglong total)
{
    if (!m_Automatic || !m_AutoUpdateRequestDialog)
        return;
    // In 128 bits: a report near the 64-bit limit must not overflow.
    float progress = float(total);
    // Integer division gives whole percents: 150 of 400 bytes is 15000 / 400 = 37. When the total
    // is zero or negative there is nothing to divide by, and the total itself is passed on as the
    // progress.
    if (total > 0)
        progress = float((static_cast<__int128>(received) * 100) / total);
    // The property is written only when the value differs, so the many reports within one percent
    // cause no update.
    if (progress != m_AutoUpdateRequestDialog->downloadProgress())
        m_AutoUpdateRequestDialog->setProperty("downloadProgress", progress);
}

void VersionUpdateUIHelper::onNoNewUpdate()
{
    // A status the user already closed is shown anew.
    if (m_StatusDialog && !m_StatusDialog->isVisible())
        closeAndDelete(this, m_StatusDialog);
    if (m_StatusDialog) {
        m_StatusDialog->raise();
        return;
    }
    // The status takes the place of an offer. Its dialog is of the same class, but none of its
    // answers are connected, as there is nothing to decide.
    closeAndDelete(this, m_AutoUpdateRequestDialog);
    auto* dialog = new QML::AutoUpdateRequestDialog(false, false, false, false);
    m_StatusDialog = dialog;
    dialog->setAlwaysOnTop(m_AlwaysOnTop);
    dialog->showAndActivate();
}

Dialogs::MessageWindow* VersionUpdateUIHelper::showBox(const QString& title, const QString& text)
{
    auto* box = new Dialogs::MessageWindow(nullptr, title, text, false, QStyle::SP_MessageBoxInformation,
                                           QDialogButtonBox::Ok, false, false, false, true);
    box->show();
    // The box is the timer's context, so the activation is dropped when the box is deleted first.
    // The box has no parent; the caller keeps it in a member that uninitialize() closes.
    QTimer::singleShot(0, box, &Widgets::Window::showAndActivate);
    return box;
}

void VersionUpdateUIHelper::onUpdateDownloadStarted()
{
    if (!Ulm::Setting::Settings::isConvocatVariant())
        return;
    // A repeated report raises the box that is already there instead of stacking a second one.
    if (m_InProgressDialog) {
        m_InProgressDialog->raise();
        return;
    }
    // Has to run before the new box is stored, because uninitialize() closes the box in
    // m_InProgressDialog too.
    uninitialize();
    m_InProgressDialog = showBox(tr("Update download in progress..."),
                                 tr("Newer version download is in progress. You will be notified once the download "
                                    "is complete"));
}

void VersionUpdateUIHelper::onUpdateDownloadError(bool mandatory)
{
    const bool liveMeeting = Ulm::Setting::Settings::isConvocatVariant();
    // Outside the live-meeting edition the main window's banners report an optional failure.
    if (!liveMeeting && !mandatory)
        return;
    if (m_UpdateFailedDialog) {
        m_UpdateFailedDialog->raise();
        return;
    }
    // Also removes the in-progress box, which the failure has made out of date.
    uninitialize();
    const QString name = QCoreApplication::applicationName();
    QString text;
    // In the optional text %1 is the menu that holds the entry: the one named after the
    // application on macOS, File elsewhere.
    if (mandatory)
        text = tr("Downloading of the update failed. Please restart %1 to try again.").arg(name);
    else
        text = tr("There was an issue downloading the update.\nPlease try again at another time by going to %1 > "
                  "Check for Updates...")
                       .arg(Ulm::Utils::SystemInfo::isMacOs() ? name : tr("File"));
    m_UpdateFailedDialog = showBox(tr("Update download Failed"), text);
    // Only a mandatory failure ties OK to closing the program; an optional one is just
    // acknowledged.
    if (mandatory)
        ULM_CONNECT(m_UpdateFailedDialog.data(), &Dialogs::MessageWindow::accepted, this,
                    &VersionUpdateUIHelper::closeApplication);
}

void VersionUpdateUIHelper::onErrorInStartingUpdater()
{
    if (m_UpdaterErrorDialog) {
        m_UpdaterErrorDialog->raise();
        return;
    }
    // The updater's failure ends any offer or download box before its own box is made.
    uninitialize();
    m_UpdaterErrorDialog = showBox(tr("Error in Updater"), tr("Error in starting the updater"));
}

void VersionUpdateUIHelper::setAlwaysOnTop(bool onTop)
{
    if (onTop == m_AlwaysOnTop)
        return;
    if (m_StatusDialog)
        m_StatusDialog->setAlwaysOnTop(onTop);
    if (m_AutoUpdateRequestDialog)
        m_AutoUpdateRequestDialog->setAlwaysOnTop(onTop);
    // Kept for dialogs created later. The message boxes do not follow this setting.
    m_AlwaysOnTop = onTop;
}

void VersionUpdateUIHelper::uninitialize()
{
    qCDebug(appUi) << "Closing all version update dialogs";
    closeAndDelete(this, m_AutoUpdateRequestDialog);
    // The member is cleared first, then the helper closes its boxes with their connections cut, so
    // no refusal comes back from here. Its destructor calls uninitialize() again and finds nothing
    // left.
    if (ManualUpdateRequestDialogHelper* manual = m_ManualUpdateRequestDialog) {
        m_ManualUpdateRequestDialog = nullptr;
        manual->uninitialize();
        delete manual;
    }
    // closeAndDelete() returns early on a null member, so this method can be called with any set
    // of dialogs open, or none.
    closeAndDelete(this, m_StatusDialog);
    closeAndDelete(this, m_UpdateFailedDialog);
    closeAndDelete(this, m_InProgressDialog);
    closeAndDelete(this, m_UpdaterErrorDialog);
}

} // namespace Utils
