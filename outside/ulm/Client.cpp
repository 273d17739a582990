#include "outside/ulm/Client.h"
#include "outside/ulm/Search/SearchDemo.h"

#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Logging/Controller.h"

#include "outside/ulm/Sessions/SessionScript.h"
#include "outside/ulm/Simulator.h"

#include <QAction>
#include <QTimer>

#include "outside/ulm/Models/PresenceRequestsModel.h"
#include "outside/ulm/Setting/Settings.h"

namespace Ulm {
namespace {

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

void Client::cbActionSignout()
{
    ++m_SignOutCount;
    qCInfo(appUi) << "core: signing out";
    closeSession();
}

Sessions::SessionManagerBase* Client::openSession(const Sessions::SessionParts& parts, bool settingsOnly)
{
    if (m_Session)
        return m_Session;
    m_Session = new Sessions::SessionManagerBase(this, parts);
    if (m_Config)
        *m_Session->getConfiguration() = *m_Config;
    m_Session->getConfiguration()->setValue(0, settingsOnly);
    Simulator::sessionOpening(*m_Session);
    // The demo run's directory and chat history for the main window's search.
    if (Simulator::scenario().demo)
        Controllers::Search::fillDemoSearchData(m_Session);
    qCInfo(appUi) << "Session opened";
    emit sessionOpened(*m_Session);
    if (const int requests = Simulator::scenario().presenceRequests; requests > 0) {
        QPointer<Sessions::SessionManagerBase> session = m_Session;
        QTimer::singleShot(1000, this, [session, requests] {
            if (!session)
                return;
            static const char* const names[] = {"Ada Park", "Bo Lind", "Cyd Moss", "Dee Holt"};
            for (int i = 0; i < requests && i < 4; ++i) {
                auto contact = QSharedPointer<Contacts::Contact>::create(QStringLiteral("request-%1").arg(i));
                contact->setNames(QString(), QString(), QString(), QLatin1String(names[i]));
                contact->setAddress(QStringLiteral("user%1@example.com").arg(i));
                contact->setTemporary(true);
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
    m_Session = nullptr;
    qCInfo(appUi) << "core: session closed";
    emit sessionClosed(*session);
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

void Client::scheduleNextStep()
{
    if (!m_StepsLoaded) {
        m_StepsLoaded = true;
        for (const QString& step : Simulator::scenario().steps.split(QLatin1Char(','), Qt::SkipEmptyParts))
            m_Steps << step.trimmed();
    }
    if (m_Steps.isEmpty())
        return;
    const QString step = m_Steps.takeFirst();
    QTimer::singleShot(Simulator::scenario().stepDelayMs, this, [this, step] { runStep(step); });
}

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
    }
}

} // namespace Ulm

namespace Ulm {

void Client::maybeQuit()
{
    ++m_MaybeQuitCount;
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
    Setting::Settings::setKrwUserInfo(QStringLiteral("firstName"), QStringLiteral("Ada"));
    auto config = std::make_unique<Configuration::Config>();
    config->setValue(0, scenario.settingsOnly);
    if (!scenario.disclosureMode.isEmpty())
        config->setValue(425, scenario.disclosureMode);
    if (!scenario.disclosureUrl.isEmpty())
        config->setValue(426, scenario.disclosureUrl);
    m_Config = std::move(config);
    if (scenario.disclaimer) {
        m_AwaitingDisclaimer = true;
        emit showDisclaimerDialog();
        return;
    }
    openSession();
}

void Client::disclaimerAccepted()
{
    ++m_DisclaimersAccepted;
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
        m_LoginHandler->setLoginState(LoginHandler::SignedOut);
    }
}

void Client::openSession()
{
    openSession(Sessions::SessionParts(), m_Config && m_Config->value(0).toBool());
}

} // namespace Ulm
