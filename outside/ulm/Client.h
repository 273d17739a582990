#pragma once

#include "outside/ulm/Configuration/Config.h"
#include "outside/ulm/KrwNetwork/Enums.h"
#include "outside/ulm/LoginHandler.h"
#include "outside/ulm/NetworkProxy/ProxyInitializer.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Utils/NativeEventObserver.h"

#include <QAction>
#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>



namespace Ulm {

// The entry object of the core: it signs in and out, runs sessions, looks for updates and keeps
// the core's logging in step with the program. The stand-in keeps everything in memory; a test
// sets the result of Initialize, gives it a configuration and emits its signals.
class Client : public QObject {
    Q_OBJECT
public:
    Client(QAction* signOutAction, QAction* quitAction, QObject* parent = nullptr);
    ~Client() override;

    // Reads the credentials files (their content is the core's; here only the paths are kept).
    bool Initialize(const QString& credentialsPath, const QString& encryptedCredentialsPath);

    void createProxyInitializer();
    NetworkProxy::ProxyInitializer* getProxyInitializer() const { return m_ProxyInitializer.get(); }
    // The service configuration of the signed-in user, null before one is provisioned.
    Configuration::Config* getConfig() const { return m_Config.get(); }
    Utils::NativeEventObserver* getNativeEventObserver() { return &m_NativeEventObserver; }
    // The sign-in machinery; it lives as long as the client.
    LoginHandler* getLoginHandler() const { return m_LoginHandler; }
    // The open session, null while nobody is signed in.
    Sessions::SessionManagerBase* currentSession() const { return m_Session; }

    // What the program handed to the core, for tests.
    QAction* signOutAction() const { return m_SignOutAction; }
    QAction* quitAction() const { return m_QuitAction; }
    QString credentialsPath() const { return m_CredentialsPath; }
    QString encryptedCredentialsPath() const { return m_EncryptedCredentialsPath; }
    bool basicLogging() const { return m_BasicLogging; }
    bool advancedLogging() const { return m_AdvancedLogging; }
    int clearLogsCount() const { return m_ClearLogsCount; }
    int signOutCount() const { return m_SignOutCount; }
    int maybeQuitCount() const { return m_MaybeQuitCount; }
    int disclaimerAnswers(bool accepted) const { return accepted ? m_DisclaimersAccepted : m_DisclaimersRejected; }
    QStringList updateAnswers() const { return m_UpdateAnswers; }
    int e911AddressRequests() const { return m_E911AddressRequests; }
    // Each address update as sent: device name, street number, street name, location, city,
    // state, zip and "partial" or "full" validation.
    QList<QStringList> updateAddressRequests() const { return m_UpdateAddressRequests; }
    int deviceListRequests() const { return m_DeviceListRequests; }
    QList<QJsonArray> deactivationRequests() const { return m_DeactivationRequests; }

    // Requests to the carrier's address and device services. Each is answered on a later turn of
    // the event loop, as the carrier's servers would.
    void sendUpdateAddressRequest(QString deviceName, QString streetNumber, QString streetName, QString location,
                                  QString city, QString state, QString zip, bool partialValidation);
    void sendGetDeviceListRequest();
    void deactivateDevices(QJsonArray devices);

    // Control surface.
    static void setInitializeResult(bool succeeds);
    // Opens a session as the network would after a sign-in (value 0 of its configuration set
    // for a settings-only one), and closes the open one. The closed session is deleted on the
    // next turn of the event loop.
    Sessions::SessionManagerBase* openSession(const Sessions::SessionParts& parts, bool settingsOnly = false);
    void closeSession();
    void setConfig(std::unique_ptr<Configuration::Config> config);
    // The carrier's address service: the registered address a retrieval answers with (keys
    // "houseNumber", "road", "location", "city", "state", "zip"), and scripted answers used
    // once each, in order, before the default (a retrieval answers the address; an update is
    // accepted with code 0 and becomes the registered address).
    struct E911Answer {
        bool failed = false; // the request failed: handleE911AddressError
        int requestType = KrwNetwork::Enums::UpdateE911Address;
        int errCode = 0;
        QList<QHash<QString, QString>> alternatives;
        QString errorCode;
        QString statusCode;
    };
    void setRegisteredE911Address(const QHash<QString, QString>& address) { m_RegisteredAddress = address; }
    QHash<QString, QString> registeredE911Address() const { return m_RegisteredAddress; }
    void scriptE911Retrieval(const E911Answer& answer) { m_RetrievalAnswers << answer; }
    void scriptE911Update(const E911Answer& answer) { m_UpdateAnswers911 << answer; }
    // The carrier's device service: the registered devices (objects with "DevId", "DevName",
    // "PRID", "AssignmentTs"), and one-off failures of the next list or deactivation request. A
    // deactivation removes the devices whose PRID it names; when one is this device (the stored
    // PRID) the answer is thisDeviceDeactivated, else deactivateDevicesRequestSuccess.
    void setRegisteredDevices(const QJsonArray& devices) { m_Devices = devices; }
    QJsonArray registeredDevices() const { return m_Devices; }
    void scriptDeviceListFailure(const QString& errorCode, const QString& statusCode)
    {
        m_DeviceListFailures << QStringList{errorCode, statusCode};
    }
    void scriptDeactivationFailure(const QString& errorCode, const QString& statusCode)
    {
        m_DeactivationFailures << QStringList{errorCode, statusCode};
    }

signals:
    void sessionOpened(Ulm::Sessions::SessionManagerBase& session);
    void sessionClosed(Ulm::Sessions::SessionManagerBase& session);
    void sessionError(Ulm::Sessions::SessionManagerBase* session, Ulm::Sessions::SessionManagerBase::State state,
                      Ulm::Sessions::SessionManagerBase::Error error);
    void quit();
    void proxyInitializerFinished();
    void newVersionFound(bool isAlreadyDownloaded, bool mandatory, bool isAutomaticUpdate, bool triggeredByMenu,
                         const QUrl& url);
    void closeApplication();
    void showDisclaimerDialog();
    void showConfigureUpdateDialog();
    // The version update: nothing newer exists, the download started, progressed or failed, the
    // updater could not be started.
    void noNewUpdate();
    void updateDownloadStarted();
    void downloadInProgress(qlonglong received, qlonglong total);
    void updateDownloadError(bool mandatory);
    void errorInStartingUpdater();
    // Answers of the emergency-address requests: the registered address, the answer to an
    // update (0 accepted, 13025 not valid with alternatives, else refused) and failures.
    void showE911AddressToUpdate(QHash<QString, QString> address);
    void handleE911AddressResponse(Ulm::KrwNetwork::Enums::KrwRequestType reqType, int errCode,
                                   QList<QHash<QString, QString>> address);
    void handleE911AddressError(Ulm::KrwNetwork::Enums::KrwRequestType reqType, QString errorCode,
                                QString statusCode);
    // Answers of the device requests.
    void krwDeviceListResponse(QJsonArray prids);
    void getDeviceListRequestFailed(QString errorCode, QString statusCode);
    void deactivateDevicesRequestFailed(QString errorCode, QString statusCode);
    void deactivateDevicesRequestSuccess();
    void thisDeviceDeactivated();
    // The chat roster arrived (or was lost).
    void xmppRosterReceivedChanged();
    // The update of the emergency address that the core asked for (the user did not start it)
    // was cancelled.
    void emergencyAddressUpdateCanceled();

public slots:
    // Asks the carrier for the emergency address of the device.
    void sendRetrieve911AddressRequest();
    void basicLoggingEnabled(bool enabled);
    void advancedLoggingEnabled(bool enabled);
    void clearLogs();
    void updateTriggered();
    void updateRejected();
    void updateVersionSkipped();
    void versionUpdateDialogClosed();
    void cbActionSignout();
    void cbActionQuit();
    // The sign-in window was closed: without a session the client ends the program.
    void maybeQuit();
    void disclaimerAccepted();
    void disclaimerRejected();

private:
    int m_E911AddressRequests = 0;
    QList<QStringList> m_UpdateAddressRequests;
    int m_DeviceListRequests = 0;
    QList<QJsonArray> m_DeactivationRequests;
    QHash<QString, QString> m_RegisteredAddress;
    QList<E911Answer> m_RetrievalAnswers;
    QList<E911Answer> m_UpdateAnswers911;
    QJsonArray m_Devices;
    QList<QStringList> m_DeviceListFailures;
    QList<QStringList> m_DeactivationFailures;
    // The device is activated: the configuration of the scenario is provisioned and the session
    // opens, after the E911 disclosure when the scenario asks for it.
    void onActivated();
    void openSession();
    // Runs the scenario's next step after a session change.
    void scheduleNextStep();
    void runStep(const QString& step);

    QPointer<QAction> m_SignOutAction;
    QPointer<QAction> m_QuitAction;
    QString m_CredentialsPath;
    QString m_EncryptedCredentialsPath;
    std::unique_ptr<NetworkProxy::ProxyInitializer> m_ProxyInitializer;
    std::unique_ptr<Configuration::Config> m_Config;
    Utils::NativeEventObserver m_NativeEventObserver;
    bool m_BasicLogging = false;
    bool m_AdvancedLogging = false;
    int m_ClearLogsCount = 0;
    int m_SignOutCount = 0;
    QStringList m_UpdateAnswers;
    LoginHandler* m_LoginHandler = nullptr;
    QPointer<Sessions::SessionManagerBase> m_Session;
    int m_MaybeQuitCount = 0;
    int m_DisclaimersAccepted = 0;
    int m_DisclaimersRejected = 0;
    bool m_AwaitingDisclaimer = false;
    QStringList m_Steps;
    bool m_StepsLoaded = false;
};

} // namespace Ulm
