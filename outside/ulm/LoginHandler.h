#pragma once

#include "outside/ulm/KrwDialog.h"
#include "outside/ulm/KrwNetwork/Enums.h"

#include <QAuthenticator>
#include <QHash>
#include <QList>
#include <QMap>
#include <QNetworkProxy>
#include <QObject>
#include <QString>

namespace Ulm {

class IdPListModel;

// The core's sign-in machinery: it prepares the sign-in window, asks the back end for a PIN for a
// phone number and device name, activates the device with the PIN and sets up the profile. The
// stand-in plays the back end through Ulm::Simulator.
class LoginHandler : public QObject {
    Q_OBJECT
    // The phone number typed, without its country code.
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY usernameChanged)
    // Carries the device name typed.
    Q_PROPERTY(QString password READ getPassword WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(int loginState READ loginState NOTIFY loginStateChanged)
public:
    // Where the sign-in is. The program tests the numbers: 1 and 9 nobody is signed in, 12 is set
    // by the sign-in window's sign-out.
    enum LoginState {
        Unknown = 0,
        None = 1,
        LoadingConfiguration = 2,
        DiscoveringService = 3,
        WaitingForNetwork = 4,
        DetectingProxy = 5,
        SigningIn = 6,
        ReadyToActivate = 7,
        Activating = 8,
        SignedOut = 9,
        SetupProfile = 10,
        SignedIn = 11,
        SigningOut = 12,
    };
    Q_ENUM(LoginState)

    explicit LoginHandler(QObject* parent = nullptr);
    ~LoginHandler() override;

    QString username() const { return m_Username; }
    void setUsername(const QString& username);
    QString getPassword() const { return m_Password; }
    void setPassword(const QString& password);
    int loginState() const { return m_State; }

    // Prepares a sign-in: true when the sign-in window can be shown at once; false when the core
    // still waits for the branding images or the service discovery (it then reports either), or
    // for the remembered device's sign-in at start-up, which needs no window.
    bool prepareSignin(bool atStartup, bool afterSessionClosed);
    // Fills the sign-in data; firstStart is true before any sign-in stored a version.
    void updateLoginData(bool firstStart);

    IdPListModel* getIdPListModel() const { return m_IdPListModel; }
    bool getAuthServiceAvailable() const;
    bool accessCodeBranded() const;
    void startOylDiscovery(bool atStartup);
    void exitClient();
    bool authenticatedByLongLivedToken() const;

    void setLoginState(int state);
    LoginState getLoginState() const { return static_cast<LoginState>(m_State); }
    void resetUiData();
    void onActionQuit(bool loginWindowExisted);
    void setReconfigure(bool reconfigure);
    bool reconfigure() const { return m_Reconfigure; }
    void removeSetupProfileData();

    bool getRememberPassword() const { return m_RememberPassword; }
    void setRememberPassword(bool remember) { m_RememberPassword = remember; }
    void setAutoLogin(bool autoLogin) { m_AutoLogin = autoLogin; }
    bool autoLogin() const { return m_AutoLogin; }

    // What the program asked, for tests.
    QList<bool> updateLoginDataCalls() const { return m_UpdateLoginDataCalls; }
    int discoveryStarts() const { return m_DiscoveryStarts; }
    int exitRequests() const { return m_ExitRequests; }
    int resetUiDataCount() const { return m_ResetUiDataCount; }
    QList<bool> actionQuitCalls() const { return m_ActionQuitCalls; }
    QList<bool> tokenRenewals() const { return m_TokenRenewals; }

    // Control surface: the remembered device signs in again, as at a start.
    void signInRemembered();

    Q_INVOKABLE void beginSignin();
    // The device's name changed: the login token is renewed (skipProvisioning: without provisioning again).
    void renewTokenOnDeviceNameChanged(bool skipProvisioning) { m_TokenRenewals << skipProvisioning; }
    Q_INVOKABLE void krwActivate(const QString& pin);
    Q_INVOKABLE void cancelActivate();

signals:
    void usernameChanged();
    void passwordChanged();
    void showKrwError(QString errorCode, QString statusCode, Ulm::KrwNetwork::Enums::KrwRequestType requestType);
    void krwSpcTokenRenewed();
    void startingLogout();
    void showKorvelDialog(QMap<Ulm::KrwDialog::DialogKey, QString> dialogInfo);
    void hideDeviceAndProfileSetupProcessing();
    void showAddressPickerInSetup(QList<QHash<QString, QString>> addresses);
    void failedToFetchLoginToken(int errorCode);
    void oylDiscoverFailed(bool isCodeIncorrect);
    void requestProxyCredentials(const QNetworkProxy& proxy, QAuthenticator* authenticator);
    void loginStateChanged(Ulm::LoginHandler::LoginState state);
    void showLoginUI();
    void loginDataUpdated(bool showingOnSessionClosed = false);
    void signin();
    // The device is activated: the core opens the session (the client listens).
    void activated();

private:
    void finishSignin();
    void finishActivation(const QString& pin);

    QString m_Username;
    QString m_Password;
    int m_State = None;
    IdPListModel* m_IdPListModel = nullptr;
    bool m_RememberPassword = true;
    bool m_AutoLogin = false;
    bool m_Reconfigure = false;
    QList<bool> m_UpdateLoginDataCalls;
    int m_DiscoveryStarts = 0;
    int m_ExitRequests = 0;
    int m_ResetUiDataCount = 0;
    QList<bool> m_ActionQuitCalls;
    QList<bool> m_TokenRenewals;

    // ---- Cancelling a sign-in that is under way ----
public:
    int signoutRequests() const { return m_SignoutRequests; }
public slots:
    // Stops the sign-in under way (recorded; the stand-in's sign-in runs to its end).
    void signout() { ++m_SignoutRequests; }

private:
    int m_SignoutRequests = 0;

    // ---- The profile of the set-up step ----
public:
    // The sign-in window's profile panel sends the profile: the stand-in keeps it (keys as the
    // main window's profile update names them) and ends the panel's processing on the next turn.
    Q_INVOKABLE void updateUserProfile(QString displayName, QString namePrefix, QString nameSuffix, QString firstName,
                                       QString middleName, QString lastName, QString company, QString position,
                                       QString deviceName, QString streetNumber, QString streetName,
                                       QString location, QString city, QString state, QString zip,
                                       bool partialValidation);
    QHash<QString, QString> sentProfile() const { return m_SentProfile; }

private:
    QHash<QString, QString> m_SentProfile;
};

} // namespace Ulm

Q_DECLARE_METATYPE(Ulm::LoginHandler::LoginState)
