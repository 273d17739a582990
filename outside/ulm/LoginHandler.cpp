/*
 * Plays the sign-in as a state machine whose answers come from the simulator's scenario. The path
 * with a PIN runs from SignedOut or None through SigningIn, ReadyToActivate and Activating to
 * SignedIn; a remembered device goes straight to SignedIn. The back end's delay is a single-shot
 * timer, and the step behind it first checks that the state is still the one it was started in, so
 * a cancelled step does nothing. Outcomes reach the program as signals, sent after the state has
 * changed, except signin, which comes just before SignedIn.
 */
#include "outside/ulm/LoginHandler.h"

#include "outside/ulm/IdPListModel.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Simulator.h"
#include "outside/ulm/Utils/OnTheFlyBrandingParser.h"

#include <QCoreApplication>
#include <QTimer>

namespace Ulm {

LoginHandler::LoginHandler(QObject* parent)
    : QObject(parent)
    , m_IdPListModel(new IdPListModel(this))
{
    // Queued connections find argument types by name at run time, so these names must match the
    // way the signals spell their parameters.
    qRegisterMetaType<Ulm::LoginHandler::LoginState>("Ulm::LoginHandler::LoginState");
    qRegisterMetaType<Ulm::KrwNetwork::Enums::KrwRequestType>("Ulm::KrwNetwork::Enums::KrwRequestType");
    qRegisterMetaType<QMap<Ulm::KrwDialog::DialogKey, QString>>("QMap<Ulm::KrwDialog::DialogKey,QString>");
    qRegisterMetaType<QList<QHash<QString, QString>>>("QList<QHash<QString,QString>>");
    // Read from the scenario once, here; getAuthServiceAvailable asks the model afterwards.
    m_IdPListModel->setAuthServiceAvailable(Simulator::scenario().authServiceAvailable);
}

LoginHandler::~LoginHandler() = default;

void LoginHandler::setUsername(const QString& username)
{
    // Setting the same text again sends no signal, which keeps two-way property bindings from
    // looping.
    if (username == m_Username)
        return;
    m_Username = username;
    emit usernameChanged();
}

void LoginHandler::setPassword(const QString& password)
{
    if (password == m_Password)
        return;
    m_Password = password;
    emit passwordChanged();
}

// The first matching case wins: failed discovery, then missing branding images, then a remembered
// device, else the window can be shown. The state is SignedOut on return in each case, and
// afterSessionClosed is only logged.
bool LoginHandler::prepareSignin(bool atStartup, bool afterSessionClosed)
{
    qCDebug(appUi) << "prepare sign-in, at start-up:" << atStartup << "after a session:" << afterSessionClosed;
    const Scenario& scenario = Simulator::scenario();
    setLoginState(SignedOut);
    if (!scenario.discoveryFailure.isEmpty()) {
        const bool incorrect = scenario.discoveryFailure == QLatin1String("incorrect");
        // The flag is captured by value because the lambda runs after this method has returned.
        // With this as the context object, the timer's call is dropped if the handler is destroyed
        // first.
        QTimer::singleShot(scenario.delayMs, this, [this, incorrect] { emit oylDiscoverFailed(incorrect); });
        return false;
    }
    if (!scenario.prepareAnswer) {
        QTimer::singleShot(scenario.delayMs, this, [] {
            if (auto* parser = Utils::OnTheFlyBrandingParser::instance())
                emit parser->imageDownloadingFinished();
        });
        return false;
    }
    // Only a start-up signs in by itself: with the same scenario, a call with atStartup false
    // falls through to true, so the user gets the window.
    if ((scenario.rememberedSignIn || scenario.demo) && atStartup) {
        // The remembered device signs in without the user: the sign-in window waits for it and is
        // not shown (a sign-in that needed the user would ask for the window, showLoginUI).
        QTimer::singleShot(scenario.delayMs, this, &LoginHandler::signInRemembered);
        return false;
    }
    return true;
}

void LoginHandler::updateLoginData(bool firstStart)
{
    m_UpdateLoginDataCalls << firstStart;
    qCInfo(appUi).noquote() << QStringLiteral("updateLoginData(%1)").arg(firstStart ? "true" : "false");
}

bool LoginHandler::getAuthServiceAvailable() const
{
    return m_IdPListModel->getAuthServiceAvailable();
}

bool LoginHandler::accessCodeBranded() const
{
    return Simulator::scenario().accessCodeBranded;
}

void LoginHandler::startOylDiscovery(bool)
{
    ++m_DiscoveryStarts;
}

void LoginHandler::exitClient()
{
    ++m_ExitRequests;
    QCoreApplication::quit();
}

bool LoginHandler::authenticatedByLongLivedToken() const
{
    return Simulator::scenario().longLivedToken;
}

void LoginHandler::setLoginState(int state)
{
    // Listeners hear changes only; a second SignedOut in a row, for example, is neither logged nor
    // signalled.
    if (state == m_State)
        return;
    // Stored before the signal goes out, so a slot that reads loginState sees the new value.
    m_State = state;
    qCInfo(appUi).noquote() << QStringLiteral("login state: %1").arg(state);
    emit loginStateChanged(static_cast<LoginState>(state));
}

void LoginHandler::resetUiData()
{
    ++m_ResetUiDataCount;
}

void LoginHandler::onActionQuit(bool loginWindowExisted)
{
    m_ActionQuitCalls << loginWindowExisted;
    qCInfo(appUi).noquote() << QStringLiteral("core: quit requested, sign-in window existed: %1")
                                   .arg(loginWindowExisted ? "yes" : "no");
}

// Runs from the start-up timer or by a direct call, and does not look at the current state. A
// login user name that is already stored is kept; the scenario's number only fills an empty one.
void LoginHandler::signInRemembered()
{
    qCInfo(appUi) << "back end: remembered device signed in";
    // The remembered device belongs to the back end's user: the session that opens keeps that
    // user's settings in the user's own folder.
    if (Setting::Settings::getLoginUsername().isEmpty())
        Setting::Settings::setLoginUsername(Simulator::scenario().number);
    // The order matters to listeners: signin comes while the old state still stands, and by the
    // time activated opens the session the state is SignedIn.
    emit signin();
    setLoginState(SignedIn);
    emit activated();
}

void LoginHandler::setReconfigure(bool reconfigure)
{
    m_Reconfigure = reconfigure;
}

void LoginHandler::removeSetupProfileData()
{
}

void LoginHandler::beginSignin()
{
    // A second request while one is under way is ignored, so it starts no second timer.
    if (m_State != SignedOut && m_State != None)
        return;
    setLoginState(SigningIn);
    QTimer::singleShot(Simulator::scenario().delayMs, this, &LoginHandler::finishSignin);
}

void LoginHandler::finishSignin()
{
    if (m_State != SigningIn)
        return;
    const Scenario& scenario = Simulator::scenario();
    // Neither the number nor the device name goes to the log.
    const bool numberKnown = Simulator::digitsOf(m_Username) == scenario.number;
    // A scenario without a device name accepts whatever was typed; otherwise the text must match
    // exactly, case included.
    const bool deviceKnown = scenario.deviceName.isEmpty() || m_Password == scenario.deviceName;
    if (numberKnown && deviceKnown) {
        qCInfo(appUi) << "back end: PIN sent";
        // The user name is stored before the state changes, so it is set by the time listeners
        // hear of ReadyToActivate.
        Setting::Settings::setLoginUsername(Simulator::digitsOf(m_Username));
        setLoginState(ReadyToActivate);
        return;
    }
    qCInfo(appUi) << "back end: PIN request refused";
    // Back to SignedOut before the error is shown, so a slot of showKrwError may call beginSignin
    // again at once.
    setLoginState(SignedOut);
    emit showKrwError(scenario.pinRequestErrorCode, scenario.pinRequestStatusCode,
                      KrwNetwork::Enums::RequestPin);
}

void LoginHandler::krwActivate(const QString& pin)
{
    if (m_State != ReadyToActivate)
        return;
    setLoginState(Activating);
    // The PIN is copied into the lambda, since the caller's string may be gone when the timer
    // fires.
    QTimer::singleShot(Simulator::scenario().delayMs, this, [this, pin] { finishActivation(pin); });
}

void LoginHandler::finishActivation(const QString& pin)
{
    if (m_State != Activating)
        return;
    const Scenario& scenario = Simulator::scenario();
    if (pin != scenario.pin) {
        qCInfo(appUi) << "back end: activation refused";
        // A wrong PIN leads back to ReadyToActivate, not SignedOut: the user can try another PIN
        // without requesting a new one.
        setLoginState(ReadyToActivate);
        emit showKrwError(scenario.activationErrorCode, scenario.activationStatusCode,
                          KrwNetwork::Enums::ActivateDevice);
        return;
    }
    // A negative value means the token is granted; 0 and above is the error code to report. The
    // PIN was right here, yet the state falls back to SignedOut, so the sign-in starts over from
    // beginSignin.
    if (scenario.loginTokenError >= 0) {
        qCInfo(appUi) << "back end: login token refused";
        setLoginState(SignedOut);
        emit failedToFetchLoginToken(scenario.loginTokenError);
        return;
    }
    qCInfo(appUi) << "back end: device activated";
    emit signin();
    setLoginState(SignedIn);
    emit activated();
}

void LoginHandler::cancelActivate()
{
    // A finishActivation still waiting on its timer then finds a state other than Activating and
    // returns without a signal.
    setLoginState(SignedOut);
}

void LoginHandler::updateUserProfile(QString displayName, QString namePrefix, QString nameSuffix, QString firstName,
                                     QString middleName, QString lastName, QString company, QString position,
                                     QString deviceName, QString streetNumber, QString streetName, QString location,
                                     QString city, QString state, QString zip, bool partialValidation)
{
    // Each call replaces the whole earlier profile. The values are strings, so the flag is kept as
    // "true" or "false".
    m_SentProfile = {{QStringLiteral("displayName"), displayName}, {QStringLiteral("prefix"), namePrefix},
                     {QStringLiteral("suffix"), nameSuffix}, {QStringLiteral("firstName"), firstName},
                     {QStringLiteral("middleName"), middleName}, {QStringLiteral("lastName"), lastName},
                     {QStringLiteral("company"), company}, {QStringLiteral("position"), position},
                     {QStringLiteral("deviceName"), deviceName}, {QStringLiteral("streetNumber"), streetNumber},
                     {QStringLiteral("streetName"), streetName}, {QStringLiteral("location"), location},
                     {QStringLiteral("city"), city}, {QStringLiteral("state"), state}, {QStringLiteral("zip"), zip},
                     {QStringLiteral("partialValidation"),
                      partialValidation ? QStringLiteral("true") : QStringLiteral("false")}};
    qCInfo(appUi) << "back end: profile of the set-up sent";
    // The zero delay lets the caller return to the event loop first, so the signal cannot arrive
    // inside its own call.
    QTimer::singleShot(0, this, &LoginHandler::hideDeviceAndProfileSetupProcessing);
}

} // namespace Ulm
