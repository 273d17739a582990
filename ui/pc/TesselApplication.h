#pragma once

#include "outside/ulm/KrwDialog.h"
#include "outside/ulm/KrwNetwork/Enums.h"
#include "ui/pc/Application.h"
#include "ui/pc/Dialogs/MessageWindow.h"
#include "ui/pc/libqml/components/LoginWindow.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>

class NotificationManager;


// The carrier's application class: it decides which window the user sees (the sign-in window
// while nobody is signed in) and turns the core's carrier reports into notices.
class TesselApplication : public Application {
    Q_OBJECT
public:
    TesselApplication(int& argc, char** argv);
    ~TesselApplication() override;

    bool createInitialWindow() override;
    void ensureLoginWindow() override;
    void startLoginAfterProxyInitialization() override;
    void startingLogout() override;
    void forceQuit() override;

    // What the carrier's error report becomes: the dialog's tag, title and text.
    struct CarrierNotice {
        int tag = 0;
        QString title;
        QString text;
    };
    static CarrierNotice krwErrorNotice(const QString& errorCode, const QString& statusCode,
                                        Ulm::KrwNetwork::Enums::KrwRequestType reqType);

    // Builds and activates a sign-in window; null without a core client.
    QML::LoginWindow* createLoginWindow();
    // Prepares the sign-in with the core's login handler and shows the window now or when the
    // login handler is ready.
    void showAndInitLoginWindow(bool atStartup, bool afterSessionClosed);

    QML::LoginWindow* loginWindow() const { return m_LoginWindow.data(); }
    QML::LoginWindow* sessionLoginWindow() const override { return m_LoginWindow.data(); }
    // The first window while nobody is signed in: the sign-in window.
    QWindow* initialWindow() const;
    NotificationManager* notificationManager() const { return m_NotificationManager; }
    // The active-communications question while it is open.
    Dialogs::MessageWindow* activeCommsQuestion() const { return m_ActiveCommsQuestion.data(); }

signals:
    void disclaimerAccepted();
    void disclaimerRejected();

public slots:
    void applicationActivated() override;
    virtual void startLogoutForDeviceDeactivation();
    void showKrwError(QString errorCode, QString statusCode, Ulm::KrwNetwork::Enums::KrwRequestType reqType);
    void onShowDisclaimerDialog();
    void onLicenseAccepted(bool result);
    void startLogout(bool isQuitting);
    void onFailedToFetchLoginToken(int errorCode);
    void onLoginInitializationFinished();
    void showConfigureUpdateDialog();
    void enableBasicLogging(bool enable);
    void enableAdvancedLogging(bool enable);
    void showOutgoingCallMaxLineReached();
    void refreshSipSession();
    void showKorvelDialog(QMap<Ulm::KrwDialog::DialogKey, QString> dialogInfo);
    void hideDeviceAndProfileSetupProcessing();
    void showAddressPickerInSetup(QList<QHash<QString, QString>> address);

protected:
    Utils::CommunicationsWindowManager* createCommunicationsWindowManager() override;
    bool initializeCommunicationsWindowManager() override;
    void showLoggedInWindow() override;
    void setupDefaultCallAction(Ulm::Sessions::SessionManagerBase& session) override;

private:
    void createAndShowMainWindow();
    // A settings place asked for by a window, as plain numbers.
    void openSettingsAt(int page, int section, int item);
    void showActiveCommsDialog(bool isQuitting);
    // Empties the carrier's user data in the core's settings.
    void clearKrwUserData();
    // The application's Preferences action goes to the sign-in window.
    void handOverPreferences();
    // A carrier dialog on the main window while it exists, else on the sign-in window.
    void showCarrierDialog(int tag, const QString& title, const QString& text, const QString& confirmText,
                           const QString& cancelText, const QString& icon);

    NotificationManager* m_NotificationManager = nullptr;
    QPointer<Dialogs::MessageWindow> m_ConfigurationUpdateQuestion;
    QPointer<Dialogs::MessageWindow> m_ActiveCommsQuestion;
    // A sign-out or quit told the core and waits for the session to close.
    bool m_SignOutPending = false;
    bool m_QuitPending = false;
};
