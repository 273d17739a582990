#include "outside/ulm/Client.h"

#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Logging/Controller.h"

#include <QAction>
#include <optional>

namespace Ulm {
namespace {

std::optional<bool>& initializeResult()
{
    static std::optional<bool> result;
    return result;
}

QPointer<Client>& last()
{
    static QPointer<Client> client;
    return client;
}

} // namespace

Client::Client(QAction* signOutAction, QAction* quitAction, QObject* parent)
    : QObject(parent)
    , m_SignOutAction(signOutAction)
    , m_QuitAction(quitAction)
{
    last() = this;
}

Client::~Client() = default;

bool Client::Initialize(const QString& credentialsPath, const QString& encryptedCredentialsPath)
{
    m_CredentialsPath = credentialsPath;
    m_EncryptedCredentialsPath = encryptedCredentialsPath;
    bool succeeds = true;
    if (initializeResult())
        succeeds = *initializeResult();
    else if (qgetenv("TESSEL_SIM_CLIENT_INIT") == "fail")
        succeeds = false;
    m_Initialized = succeeds;
    return succeeds;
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

Client* Client::lastClient()
{
    return last().data();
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
}

void Client::cbActionQuit()
{
    ++m_QuitCount;
    // With nobody signed in the core has nothing to close and ends the program at once.
    if (!m_CurrentSession)
        emit quit();
}

void Client::maybeQuit()
{
    if (!m_CurrentSession)
        emit quit();
}

void Client::disclaimerAccepted()
{
}

void Client::disclaimerRejected()
{
}

} // namespace Ulm
