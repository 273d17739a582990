#include "messaging/imap/ImapAgent.h"

#include "messaging/api/KrMessagingClient.h"
#include "messaging/api/Utils/Logger.h"
#include "messaging/api/Utils/Translate.h"
#include "outside/KorvelCommon/Ct/CTCoreAccount.h"
#include "outside/KorvelCommon/Ct/MailCoreUtilities.h"

#include <cstdlib>
#include <mutex>

namespace KorvelMessaging {
namespace Imap {

using Utils::Logger;

namespace {
std::mutex settingsMutex;
std::string certAuthLocation;
std::string attachmentDirectory;
std::string serverHost;
int serverPort = 0;

Logger& log() { return Logger::getInstance(); }
} // namespace

bool isRetryableImapError(int code)
{
    switch (code) {
    case 400:
    case 450:
    case 451:
    case 452:
    case 453:
    case 454:
    case 455:
    case 458:
    case 460:
    case 479:
        return false;
    default:
        return true;
    }
}

Enums::MessagingConnectionCode imapErrorToConnectionCode(int code)
{
    switch (code) {
    case 400:
        return Enums::MessagingConnectionCode::MissingLoginOrToken;
    case 450:
        return Enums::MessagingConnectionCode::NotSubscriber;
    case 479:
        return Enums::MessagingConnectionCode::LoginFailed;
    default:
        return Enums::MessagingConnectionCode::ConnectError;
    }
}

ImapAgent::ImapAgent(Poco::PriorityNotificationQueue* queue) : BaseAgent(queue)
{
    log().info("ImapAgent::ctor:");
}

ImapAgent::~ImapAgent()
{
    log().info("ImapAgent::dtor:");
}

void ImapAgent::init(std::string userMdn, std::string userPassword, int connectionType)
{
    mUserMdn = std::move(userMdn);
    mUserPassword = std::move(userPassword);
    mConnectionType = connectionType;
    const std::string host = getImapServerUrl();
    const int port = getImapServerPort();
    log().info("ImapAgent::init: userMdn = " + mUserMdn + ", connectionType = " + std::to_string(mConnectionType) +
               ", ImapServerUrl = " + host + (port != DefaultImapPort ? ":" + std::to_string(port) : ""));
    try {
        mCoreAccount = std::make_unique<KorvelCommon::Ct::CTCoreAccount>(
            host, port, getCertAuthLocation(), ConnectionKind, AuthenticationKind, mUserMdn, mUserPassword);
    } catch (const std::exception& e) {
        log().error(std::string("ImapAgent::init: no IMAP account: ") + e.what());
        mCoreAccount.reset();
    }
}

void ImapAgent::run()
{
    KorvelCommon::Ct::MailCoreUtilities::RegisterModule("Messaging");
    const std::string type = std::to_string(mConnectionType);
    log().debug("ImapAgent::run: type = " + type);
    // The start sleep; a stop ends it early.
    mWakeEvent.tryWait(StartSleepMillis);
    if (!isStop())
        serveQueue();

    const bool destroyed = KrMessagingClient::getInstance() == nullptr;
    log().debug("ImapAgent::run: got stop = " + type + ", destroyed = " + (destroyed ? "1" : "0"));
    if (!destroyed && mCoreAccount) {
        // The stop has already shut the connection down: it is freed without a word to the server.
        log().debug("ImapAgent::run: cancelling/disconnecting core account = " + type);
        mCoreAccount->cancel();
        mCoreAccount->disconnect();
        processStop();
    }
    log().debug("ImapAgent::run: exiting type = " + type);
    KorvelCommon::Ct::MailCoreUtilities::UnregisterModule();
    // Only an agent its manager gave up on is still running when the client is gone: it owns itself.
    if (destroyed)
        delete this;
}

void ImapAgent::commandDequeued(Korvel::Shared::Agent::BaseCommand* command)
{
    if (auto* imap = dynamic_cast<ImapCommand*>(command))
        log().debug("ImapAgent::run: got command, type = " + std::to_string(mConnectionType) +
                    ", eventType = " + std::to_string(imap->getType()));
}

void ImapAgent::processCommand(Korvel::Shared::Agent::BaseCommand* command)
{
    auto* imap = dynamic_cast<ImapCommand*>(command);
    if (!imap)
        return;
    try {
        processCommand(imap);
    } catch (const std::exception& e) {
        // An agent never throws to its thread.
        log().error("ImapAgent::run: command " + std::to_string(imap->getType()) + " failed: " + e.what());
    }
}

bool ImapAgent::sendLeftAtStop(const std::string& mid, const std::string& operation)
{
    if (!isStop())
        return false;
    log().info(operation + "stopped before the store's verdict, the message stays in the sending state, mid = " +
               mid);
    return true;
}

void ImapAgent::setStop(bool stop)
{
    BaseAgent::setStop(stop);
    if (!stop)
        return;
    mWakeEvent.set();
    // A command waiting for the store's answer ends now, not at the network time-out: the
    // account's cancel may be called from any thread.
    if (mCoreAccount)
        mCoreAccount->cancel();
}

bool ImapAgent::setCancelled(bool cancelled)
{
    mCancelled.store(cancelled);
    if (cancelled)
        mWakeEvent.set();
    else if (!isStop())
        mWakeEvent.reset();
    return cancelled;
}

bool ImapAgent::retryUntilConnected()
{
    const std::string type = std::to_string(mConnectionType);
    const std::string p = "ImapAgent::retryUntilConnected[" + type + "]";
    log().debug(p);
    if (!mCoreAccount)
        return false;
    while (!mCancelled.load()) {
        mCoreAccount->disconnect();
        log().debug(p + " connect attempt = " + std::to_string(mConnectAttempts));
        const bool connected = mCoreAccount->reconnectServer();
        if (mCancelled.load())
            return false;
        if (connected) {
            mConnectAttempts = 0;
            onConnected();
            return true;
        }
        const KorvelCommon::Ct::MailCoreError error = mCoreAccount->getLastError();
        const std::string codeText = "IMAP error code [" + std::to_string(error.code) + "]";
        const std::string description = error.getText() + " (type=" + type + ")";
        const Enums::MessagingConnectionCode code = imapErrorToConnectionCode(error.code);
        const std::string errorLine = p + ": [" + Utils::Translate::MessagingConnectionCodeToString(code) + "(" +
                                      std::to_string(error.code) + ")] " + error.getText();
        if (!isRetryableImapError(error.code)) {
            onConnectError(std::to_string(error.code), description, 0, code);
            log().error(errorLine);
            setCancelled(true);
            return false;
        }
        if (mConnectAttempts >= MaxConnectAttempts) {
            onConnectError(codeText, description, 0, code);
            log().error(errorLine);
            return false;
        }
        const long wait = ConnectWaitsMillis[mConnectAttempts];
        ++mConnectAttempts;
        if (mConnectionType == Idle && mConnectAttempts >= MaxConnectAttempts)
            mConnectAttempts = 0;
        if (mConnectAttempts >= MaxConnectAttempts)
            continue; // the last attempt of the series follows at once
        onConnectError(codeText, description, static_cast<int>(wait / 1000), code);
        log().debug(p + " waiting = " + std::to_string(wait));
        onConnecting();
        // A stop or a cancel ends the wait at once.
        mWakeEvent.tryWait(wait);
    }
    return false;
}

bool ImapAgent::excuteImapAppendCommand(std::string message, std::string& response, std::string& response2,
                                        std::string aidStr, int minProgressDelta, int minProgressIntervalMillis,
                                        ProgressCallback callback)
{
    log().debug("ImapAgent::excuteImapAppendCommand: aidStr = " + aidStr + ", minProgressDelta = " +
                std::to_string(minProgressDelta) + ", minProgressIntervalMillis = " +
                std::to_string(minProgressIntervalMillis));
    if (!mCoreAccount || message.empty())
        return false;
    return mCoreAccount->sendAppendCommand(message, response, response2, aidStr, minProgressDelta,
                                           minProgressIntervalMillis, callback);
}

bool ImapAgent::execeuteSimpleCustomCommand(std::string command, std::string& response, std::string& response2,
                                            std::string uidStr, int minProgressDelta, int minProgressIntervalMillis,
                                            ProgressCallback callback)
{
    log().debug("ImapAgent::execeuteSimpleCustomCommand: command = " + command + ", uidStr = " + uidStr +
                ", minProgressDelta = " + std::to_string(minProgressDelta) + ", minProgressIntervalMillis = " +
                std::to_string(minProgressIntervalMillis));
    if (!mCoreAccount || command.empty())
        return false;
    return mCoreAccount->sendCustomCommand(command, response, response2, uidStr, minProgressDelta,
                                           minProgressIntervalMillis, callback);
}

void ImapAgent::setCertAuthLocation(std::string location)
{
    std::lock_guard<std::mutex> lock(settingsMutex);
    certAuthLocation = std::move(location);
}

std::string ImapAgent::getCertAuthLocation()
{
    std::lock_guard<std::mutex> lock(settingsMutex);
    return certAuthLocation;
}

void ImapAgent::setAttachmentDirectory(std::string directory)
{
    std::lock_guard<std::mutex> lock(settingsMutex);
    attachmentDirectory = std::move(directory);
}

std::string ImapAgent::getAttachmentDirectory()
{
    std::lock_guard<std::mutex> lock(settingsMutex);
    return attachmentDirectory;
}

void ImapAgent::setImapServerUrl(std::string host)
{
    std::lock_guard<std::mutex> lock(settingsMutex);
    serverHost = std::move(host);
}

std::string ImapAgent::getImapServerUrl()
{
    {
        std::lock_guard<std::mutex> lock(settingsMutex);
        if (!serverHost.empty())
            return serverHost;
    }
    const char* configured = std::getenv(ImapHostSetting);
    return configured && *configured ? configured : DefaultImapHost;
}

void ImapAgent::setImapServerPort(int port)
{
    std::lock_guard<std::mutex> lock(settingsMutex);
    serverPort = port;
}

int ImapAgent::getImapServerPort()
{
    {
        std::lock_guard<std::mutex> lock(settingsMutex);
        if (serverPort > 0)
            return serverPort;
    }
    if (const char* configured = std::getenv(ImapPortSetting)) {
        char* end = nullptr;
        const long port = std::strtol(configured, &end, 10);
        if (end != configured && *end == '\0' && port > 0 && port <= 65535)
            return static_cast<int>(port);
    }
    return DefaultImapPort;
}

void ImapAgent::notifyMessageEvent(const Data::KrMessage& message, Enums::MessageManagementType type)
{
    if (KrMessagingClient* client = KrMessagingClient::getInstance())
        client->notifyMessageManagementMessageEvent(message, type);
}

void ImapAgent::notifyConversationEvent(const Data::KrConversation& conversation, Enums::MessageManagementType type)
{
    if (KrMessagingClient* client = KrMessagingClient::getInstance())
        client->notifyMessageManagementConversationEvent(conversation, type);
}

void ImapAgent::notifyAttachmentEvent(const Data::KrAttachment& attachment, Enums::MessageManagementType type,
                                      int percent)
{
    if (KrMessagingClient* client = KrMessagingClient::getInstance())
        client->notifyMessageManagementAttachmentEvent(attachment, type, percent);
}

} // namespace Imap
} // namespace KorvelMessaging
