/*
 * Plays the core's client: sign-in, the one open session, the scenario's scripted steps, and the
 * carrier requests for devices and addresses. Activation builds the configuration, waits for the
 * disclaimer if the scenario has one, and then opens the session. Opening and closing a session
 * each schedule one further step, which is how a script advances. Carrier requests take their
 * outcome from queues prepared beforehand and emit it from a zero-delay timer, so a caller gets
 * the answer only after its request has returned.
 */
#include "outside/ulm/Client.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QWindow>
#include "outside/ulm/Search/SearchDemo.h"

#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Logging/Controller.h"

#include "outside/ulm/Sessions/SessionScript.h"
#include "outside/ulm/Simulator.h"

#include <QAction>
#include <QFileInfo>
#include <QSettings>
#include <QJsonObject>
#include <QSet>
#include <QTimer>

#include "outside/ulm/Models/PresenceRequestsModel.h"
#include "outside/ulm/Setting/Settings.h"

namespace Ulm {
namespace {

// One value for the whole process, shared by all clients; Initialize succeeds until
// setInitializeResult changes it.
bool& initializeResult()
{
    static bool succeeds = true;
    return succeeds;
}

} // namespace

Client::Client(QAction* signOutAction, QAction* quitAction, QObject* parent)
    : QObject(parent)
    , m_SignOutAction(signOutAction)
    , m_QuitAction(quitAction)
    , m_LoginHandler(new LoginHandler(this))
{
    connect(m_LoginHandler, &LoginHandler::activated, this, &Client::onActivated);
}

Client::~Client() = default;

bool Client::Initialize(const QString& credentialsPath, const QString& encryptedCredentialsPath)
{
    m_CredentialsPath = credentialsPath;
    m_EncryptedCredentialsPath = encryptedCredentialsPath;
    return initializeResult();
}

void Client::createProxyInitializer()
{
    // A further call destroys the previous initializer together with its connection, so only the
    // newest one reports that it has finished.
    m_ProxyInitializer = std::make_unique<NetworkProxy::ProxyInitializer>();
    connect(m_ProxyInitializer.get(), &NetworkProxy::ProxyInitializer::finished, this,
            &Client::proxyInitializerFinished);
}

void Client::setInitializeResult(bool succeeds)
{
    initializeResult() = succeeds;
}

void Client::setConfig(std::unique_ptr<Configuration::Config> config)
{
    // openSession assigns this configuration to the session once, so one set later does not reach
    // a session that is already open.
    m_Config = std::move(config);
}

void Client::basicLoggingEnabled(bool enabled)
{
    m_BasicLogging = enabled;
}

void Client::advancedLoggingEnabled(bool enabled)
{
    m_AdvancedLogging = enabled;
    Logging::Controller::setAdvancedLogging(enabled);
}

void Client::clearLogs()
{
    ++m_ClearLogsCount;
}

void Client::updateTriggered()
{
    m_UpdateAnswers << QStringLiteral("triggered");
}

void Client::updateRejected()
{
    m_UpdateAnswers << QStringLiteral("rejected");
}

void Client::updateVersionSkipped()
{
    m_UpdateAnswers << QStringLiteral("skipped");
}

void Client::versionUpdateDialogClosed()
{
    m_UpdateAnswers << QStringLiteral("closed");
}

// Also works with no session open: closeSession then returns at once and the sign-in state is
// still reset.
void Client::cbActionSignout()
{
    ++m_SignOutCount;
    qCInfo(appUi) << "core: signing out";
    closeSession();
    // With the session gone nobody is signed in: the sign-in window, which the program left in
    // its signing-out state, offers the sign-in again.
    m_LoginHandler->setLoginState(LoginHandler::SignedOut);
}

Sessions::SessionManagerBase* Client::openSession(const Sessions::SessionParts& parts, bool settingsOnly)
{
    // At most one session is open; a second call gets the existing one, and its parts and
    // settingsOnly are ignored.
    if (m_Session)
        return m_Session;
    m_Session = new Sessions::SessionManagerBase(this, parts);
    // The order matters: the assignment replaces the session's values, so the settingsOnly flag,
    // value 0, has to be written after it.
    if (m_Config)
        *m_Session->getConfiguration() = *m_Config;
    m_Session->getConfiguration()->setValue(0, settingsOnly);
    Simulator::sessionOpening(*m_Session);
    // The demo provisions audio calls (value 125) on the session; the main window reads the
    // client's configuration, so the value goes there too (the list badges follow the history
    // only when one of the call or chat services is provisioned).
    if (Simulator::scenario().demo) {
        // There is no configuration yet when the session is opened without an activation or
        // setConfig before it.
        if (!m_Config)
            m_Config = std::make_unique<Configuration::Config>();
        // So do the call controls' own transfer, conference and park buttons (199 to 201).
        for (int key : {125, 199, 200, 201})
            m_Config->setValue(key, m_Session->getConfiguration()->value(key));
    }
    // The demo run's directory and chat history for the main window's search.
    if (Simulator::scenario().demo)
        Controllers::Search::fillDemoSearchData(m_Session);
    qCInfo(appUi) << "Session opened";
    // Directly connected handlers find the configuration complete and, in a demo run, the search
    // data filled in. Scripted sessions and the next step start only after those handlers have
    // returned.
    emit sessionOpened(*m_Session);
    if (const int requests = Simulator::scenario().presenceRequests; requests > 0) {
        // The session may be closed and deleted during the second before the timer fires; the
        // QPointer is then null and the lambda returns.
        QPointer<Sessions::SessionManagerBase> session = m_Session;
        QTimer::singleShot(1000, this, [session, requests] {
            if (!session)
                return;
            // The presence server asks again only what the user has not answered yet: the answers
            // are kept with the user's data.
            const QString keptFile = session->getDataPath().isEmpty()
                                             ? QString()
                                             : session->getDataPath() + QStringLiteral("/presence_requests.ini");
            QStringList answered;
            // A missing file has size 0 and gives an empty list. A file above 65536 bytes is not
            // read, so every request counts as unanswered.
            if (!keptFile.isEmpty() && QFileInfo(keptFile).size() <= 64 * 1024)
                answered = QSettings(keptFile, QSettings::IniFormat).value(QStringLiteral("answered")).toStringList();
            static const char* const names[] = {"Ada Park", "Bo Lind", "Cyd Moss", "Dee Holt"};
            // The second bound is the length of names: six requests give four contacts. Answered
            // ones are skipped, not replaced: with two requests and the first answered, only
            // request-1 is added.
            for (int i = 0; i < requests && i < 4; ++i) {
                const QString address = QStringLiteral("user%1@example.com").arg(i);
                if (answered.contains(address))
                    continue;
                auto contact = QSharedPointer<Contacts::Contact>::create(QStringLiteral("request-%1").arg(i));
                contact->setNames(QString(), QString(), QString(), QLatin1String(names[i]));
                contact->setAddress(address);
                contact->setTemporary(true);
                // The answer comes after this lambda has ended, so the file name and the address
                // are captured by value. The session as context object ends the connection when it
                // is destroyed.
                if (!keptFile.isEmpty())
                    QObject::connect(contact.data(), &Contacts::IContact::presenceRequestAnswered, session,
                                     [keptFile, address] {
                                         QSettings file(keptFile, QSettings::IniFormat);
                                         // Read again at each answer, because another request may
                                         // have been answered meanwhile; writing back the list
                                         // loaded earlier would lose that answer.
                                         QStringList kept = file.value(QStringLiteral("answered")).toStringList();
                                         if (kept.contains(address))
                                             return;
                                         kept << address;
                                         file.setValue(QStringLiteral("answered"), kept);
                                     });
                session->contactsManager()->presenceRequests()->addRequest(contact);
            }
        });
    }
    Sessions::SessionScript::followStartedCommunications(m_Session);
    if (!Simulator::scenario().sessions.isEmpty())
        (new Sessions::SessionScript(m_Session, Simulator::scenario().sessions, Simulator::scenario().stepDelayMs,
                                     m_Session))
                ->start();
    scheduleNextStep();
    return m_Session;
}

void Client::closeSession()
{
    if (!m_Session)
        return;
    Sessions::SessionManagerBase* session = m_Session;
    // Cleared before the signal, so a handler that calls closeSession again returns at once, and
    // maybeQuit already sees that no session is open.
    m_Session = nullptr;
    qCInfo(appUi) << "core: session closed";
    emit sessionClosed(*session);
    // Deletion waits for the event loop, since this call may come from code of the session that is
    // still running.
    session->deleteLater();
    scheduleNextStep();
}

void Client::cbActionQuit()
{
    // The session (when one is open) closes first; then the core ends the program.
    qCInfo(appUi) << "core: quitting";
    closeSession();
    emit quit();
}

// Schedules one step per call. With "carrierError,signout", opening the session schedules
// carrierError, that step schedules signout itself, and the closing of the session then finds the
// list empty.
void Client::scheduleNextStep()
{
    // The scenario is split only once. The list runs empty as the script proceeds, and filling it
    // again would start the script over.
    if (!m_StepsLoaded) {
        m_StepsLoaded = true;
        for (const QString& step : Simulator::scenario().steps.split(QLatin1Char(','), Qt::SkipEmptyParts))
            m_Steps << step.trimmed();
    }
    if (m_Steps.isEmpty())
        return;
    // Taken now rather than in the timer, so two calls in quick succession schedule two different
    // steps.
    const QString step = m_Steps.takeFirst();
    QTimer::singleShot(Simulator::scenario().stepDelayMs, this, [this, step] { runStep(step); });
}

// Apart from carrierError, a step does not schedule its successor: the script goes on when a
// session opens or closes. An unknown name is logged and has no other effect.
void Client::runStep(const QString& step)
{
    qCInfo(appUi).noquote() << QStringLiteral("simulator step: ") + step;
    if (step == QLatin1String("signout")) {
        if (m_SignOutAction)
            m_SignOutAction->trigger();
    } else if (step == QLatin1String("quit")) {
        if (m_QuitAction)
            m_QuitAction->trigger();
    } else if (step == QLatin1String("closeApplication")) {
        emit closeApplication();
    } else if (step == QLatin1String("signin")) {
        m_LoginHandler->signInRemembered();
    } else if (step == QLatin1String("cancelEmergencyAddressUpdate")) {
        emit emergencyAddressUpdateCanceled();
    } else if (step == QLatin1String("closeMainWindow") || step == QLatin1String("pressCtrlQ")) {
        // The user at the desktop: the window's close button, or Ctrl+Q in the main window.
        for (QWindow* window : QGuiApplication::topLevelWindows()) {
            // The main window is recognized by its meta-object's class name, so its type need not
            // be included here. Hidden ones are passed over, and the first visible one ends the
            // search.
            if (!window->inherits("QML::MainWindow") || !window->isVisible())
                continue;
            if (step == QLatin1String("closeMainWindow")) {
                window->close();
            } else {
                // sendEvent delivers the event before it returns, so the event can live on the
                // stack, and the window does not need the keyboard focus.
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier, QStringLiteral("q"));
                QCoreApplication::sendEvent(window, &press);
            }
            break;
        }
    } else if (step == QLatin1String("carrierError")) {
        // The carrier refuses a request of the signed-in user; the session stays as it is, so the
        // next step follows at once.
        emit m_LoginHandler->showKrwError(QStringLiteral("1002"), QStringLiteral("401"),
                                          KrwNetwork::Enums::ActivateDevice);
        scheduleNextStep();
    }
}

} // namespace Ulm

namespace Ulm {

void Client::sendRetrieve911AddressRequest()
{
    ++m_E911AddressRequests;
    const E911Answer answer = m_RetrievalAnswers.isEmpty() ? E911Answer() : m_RetrievalAnswers.takeFirst();
    // Copied at the time of the request: an update sent before the timer fires does not change
    // this answer.
    const QHash<QString, QString> address = m_RegisteredAddress;
    QTimer::singleShot(0, this, [this, answer, address] {
        if (answer.failed)
            emit handleE911AddressError(KrwNetwork::Enums::RetrieveE911Address, answer.errorCode, answer.statusCode);
        else
            emit showE911AddressToUpdate(address);
    });
}

void Client::sendUpdateAddressRequest(QString deviceName, QString streetNumber, QString streetName, QString location,
                                      QString city, QString state, QString zip, bool partialValidation)
{
    m_UpdateAddressRequests << QStringList{deviceName, streetNumber, streetName, location, city, state, zip,
                                           partialValidation ? QStringLiteral("partial") : QStringLiteral("full")};
    const bool scripted = !m_UpdateAnswers911.isEmpty();
    const E911Answer answer = scripted ? m_UpdateAnswers911.takeFirst() : E911Answer();
    // A failed or refused update leaves the registered address as it was. An accepted one is
    // stored before its response is emitted, so a retrieval requested right afterwards already
    // carries it.
    if (!answer.failed && answer.errCode == 0)
        m_RegisteredAddress = {{QStringLiteral("houseNumber"), streetNumber}, {QStringLiteral("road"), streetName},
                               {QStringLiteral("location"), location},   {QStringLiteral("city"), city},
                               {QStringLiteral("state"), state},         {QStringLiteral("zip"), zip}};
    QTimer::singleShot(0, this, [this, answer] {
        const auto type = static_cast<KrwNetwork::Enums::KrwRequestType>(answer.requestType);
        if (answer.failed)
            emit handleE911AddressError(type, answer.errorCode, answer.statusCode);
        else
            emit handleE911AddressResponse(type, answer.errCode, answer.alternatives);
    });
}

void Client::sendGetDeviceListRequest()
{
    ++m_DeviceListRequests;
    // An empty list stands for success. An empty entry placed before a failure therefore lets one
    // request succeed and the next one fail.
    const QStringList failure = m_DeviceListFailures.isEmpty() ? QStringList() : m_DeviceListFailures.takeFirst();
    QTimer::singleShot(0, this, [this, failure] {
        // The devices are read when the timer fires, so a deactivation made since the request is
        // already reflected.
        if (failure.isEmpty())
            emit krwDeviceListResponse(m_Devices);
        else
            emit getDeviceListRequestFailed(failure.value(0), failure.value(1));
    });
}

void Client::deactivateDevices(QJsonArray devices)
{
    m_DeactivationRequests << devices;
    const QStringList failure = m_DeactivationFailures.isEmpty() ? QStringList() : m_DeactivationFailures.takeFirst();
    bool thisDevice = false;
    // A scripted failure leaves the device list untouched. Otherwise the requested devices are
    // dropped by their PRID: with a, b and c listed and b requested, a and c are kept.
    if (failure.isEmpty()) {
        QSet<QString> gone;
        for (const QJsonValue& device : devices)
            gone.insert(device.toObject().value(QStringLiteral("PRID")).toString());
        QJsonArray kept;
        for (const QJsonValue& device : m_Devices) {
            const QString prid = device.toObject().value(QStringLiteral("PRID")).toString();
            // The test for an empty PRID keeps a device without one from being taken for this
            // device while the own PRID in the settings is empty too.
            if (!gone.contains(prid))
                kept << device;
            else if (!prid.isEmpty() && prid == Setting::Settings::getKrwPrId())
                thisDevice = true;
        }
        m_Devices = kept;
    }
    // One of three signals answers each request; when this device is among those removed,
    // thisDeviceDeactivated replaces the success signal.
    QTimer::singleShot(0, this, [this, failure, thisDevice] {
        if (!failure.isEmpty())
            emit deactivateDevicesRequestFailed(failure.value(0), failure.value(1));
        else if (thisDevice)
            emit thisDeviceDeactivated();
        else
            emit deactivateDevicesRequestSuccess();
    });
}

void Client::maybeQuit()
{
    ++m_MaybeQuitCount;
    // With a session open the request is only counted and the program keeps running.
    if (!m_Session)
        emit quit();
}

void Client::onActivated()
{
    const Scenario& scenario = Simulator::scenario();
    // What the carrier's provisioning hands the core for the user.
    Setting::Settings::setKrwAspToken(QStringLiteral("asp-token-1"));
    Setting::Settings::setKrwPrId(QStringLiteral("pr-1"));
    Setting::Settings::setKrwUlmMEToken(QStringLiteral("me-token-1"));
    Setting::Settings::setKrwUsername(scenario.number);
    Setting::Settings::setKrwUserCompany(QStringLiteral("Example Company"));
    Setting::Settings::setKrwE911Status(QStringLiteral("provisioned"));
    Setting::Settings::setKrwDeviceNameChangeStatus(true);
    // The demo's user comes with the demo's data (SimulatorDemo): its names are set there only, so
    // that a start sets the same names again rather than two in turn.
    if (!scenario.demo)
        Setting::Settings::setKrwUserInfo(QStringLiteral("firstName"), QStringLiteral("Ada"));
    Setting::Settings::setKrwUserDeviceName(m_LoginHandler->getPassword());
    Setting::Settings::setKrwUserPassword(QStringLiteral("credential-1"));
    auto config = std::make_unique<Configuration::Config>();
    config->setValue(0, scenario.settingsOnly);
    // Values 425 and 426 are written only if the scenario names them, so they stay unset rather
    // than holding an empty text.
    if (!scenario.disclosureMode.isEmpty())
        config->setValue(425, scenario.disclosureMode);
    if (!scenario.disclosureUrl.isEmpty())
        config->setValue(426, scenario.disclosureUrl);
    m_Config = std::move(config);
    if (scenario.disclaimer) {
        // Set before the signal, because a handler may answer the dialog before the emit returns.
        // With the flag still false, that answer would only be counted and no session would open.
        m_AwaitingDisclaimer = true;
        emit showDisclaimerDialog();
        return;
    }
    openSession();
}

void Client::disclaimerAccepted()
{
    ++m_DisclaimersAccepted;
    // An acceptance nobody waits for, such as a second one, is counted but opens no session.
    if (m_AwaitingDisclaimer) {
        m_AwaitingDisclaimer = false;
        openSession();
    }
}

void Client::disclaimerRejected()
{
    ++m_DisclaimersRejected;
    if (m_AwaitingDisclaimer) {
        m_AwaitingDisclaimer = false;
        // No session was opened yet, so a rejection has nothing to close and only resets the
        // sign-in state.
        m_LoginHandler->setLoginState(LoginHandler::SignedOut);
    }
}

void Client::openSession()
{
    // Reads back the flag that onActivated stored as value 0; without a configuration it is false.
    openSession(Sessions::SessionParts(), m_Config && m_Config->value(0).toBool());
}

} // namespace Ulm
