#pragma once

#include "ui/pc/Dialogs/MessageWindow.h"
#include "ui/pc/Utils/VersionUpdate/ManualUpdateRequestDialogHelper.h"
#include "ui/pc/libqml/components/AutoUpdateRequestDialog.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

namespace Utils {

// Every dialog about updates: the offer of an automatic update and its download, the manual
// update through the browser, "no newer version", and the boxes about the download and the
// updater. The answers become signals that the application hands to the core.
class VersionUpdateUIHelper : public QObject {
    Q_OBJECT
public:
    explicit VersionUpdateUIHelper(QObject* parent = nullptr);
    ~VersionUpdateUIHelper() override;

    void initialize(bool isAlreadyDownloaded, bool mandatory, bool isAutomaticUpdate, bool triggeredByMenu,
                    const QUrl& url);
    // A new offer: an open conversation about the other kind of update (mandatory or not) ends first.
    void reinitializeUpdateDialog(bool isAlreadyDownloaded, bool mandatory, bool isAutomaticUpdate,
                                  bool triggeredByMenu, const QUrl& url);
    // Closes every update dialog.
    void uninitialize();
    void raiseUpdateRequestDialog();
    void initializeForAutomaticUpdate(bool isAlreadyDownloaded, bool triggeredByMenu);
    void initializeForManualUpdate(const QUrl& url);
    void disconnectAutomaticUpdateDialog(bool keepRejected);
    bool hasOpenDialog() const;

    // The dialogs while they exist, else null.
    QML::AutoUpdateRequestDialog* autoUpdateRequestDialog() const { return m_AutoUpdateRequestDialog; }
    QML::AutoUpdateRequestDialog* statusDialog() const { return m_StatusDialog; }
    ManualUpdateRequestDialogHelper* manualUpdateRequestDialog() const { return m_ManualUpdateRequestDialog; }
    Dialogs::MessageWindow* updateFailedDialog() const { return m_UpdateFailedDialog; }
    Dialogs::MessageWindow* inProgressDialog() const { return m_InProgressDialog; }
    Dialogs::MessageWindow* updaterErrorDialog() const { return m_UpdaterErrorDialog; }
    bool mandatory() const { return m_Mandatory; }
    bool automatic() const { return m_Automatic; }
    bool alwaysOnTop() const { return m_AlwaysOnTop; }

signals:
    void closeApplication();
    void automaticUpdateAccepted();
    void mandatoryUpdateAccepted();
    void versionUpdateSkipped();
    void updateRejected();
    void versionUpdateDialogClosed();

public slots:
    void onDownloadInProgress(qlonglong received, qlonglong total);
    void onUpdateDownloadError(bool mandatory);
    void onNoNewUpdate();
    void onUpdateDownloadStarted();
    void onErrorInStartingUpdater();
    void onVersionUpdateAccepted();
    void setAlwaysOnTop(bool onTop);
    void onMandatoryUpdateAccepted();
    void onMandatoryUpdateRejected();

private:
    // An information box shown at once and activated on the next turn of the event loop.
    Dialogs::MessageWindow* showBox(const QString& title, const QString& text);

    bool m_Mandatory = false;
    bool m_Automatic = false;
    bool m_AlwaysOnTop = false;
    QPointer<QML::AutoUpdateRequestDialog> m_AutoUpdateRequestDialog;
    QPointer<QML::AutoUpdateRequestDialog> m_StatusDialog;
    QPointer<ManualUpdateRequestDialogHelper> m_ManualUpdateRequestDialog;
    QPointer<Dialogs::MessageWindow> m_UpdateFailedDialog;
    QPointer<Dialogs::MessageWindow> m_InProgressDialog;
    QPointer<Dialogs::MessageWindow> m_UpdaterErrorDialog;
};

} // namespace Utils
