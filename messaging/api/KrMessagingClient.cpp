#include "messaging/api/KrMessagingClient.h"

#include "messaging/api/Transport/TransportManager.h"
#include "messaging/api/Utils/Logger.h"
#include "messaging/api/Utils/MessagingUtils.h"
#include "messaging/api/Utils/Translate.h"
#include "messaging/db/DbManager.h"
#include "messaging/imap/ImapAgent.h"
#include "messaging/imap/ImapConnectionManager.h"
#include "messaging/imap/XtypeManager.h"
#include "messaging/nim/NimAgent.h"
#include "messaging/nim/NimConnectionManager.h"
#include "messaging/nim/NimMqttConnectionManager.h"
#include "messaging/nim/ProvisionUtils.h"
#include "messaging/qro/QroManager.h"

#include <Poco/Exception.h>
#include <Poco/File.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace KorvelMessaging {

using Enums::ClientState;
using Enums::LogLevel;
using Enums::MessagingConnectionState;
using Enums::ProvisioningCode;
using Enums::ProvisioningState;
using Utils::Logger;
using KorvelMessaging::MessagingUtils;
using Utils::Translate;

namespace {

std::mutex instanceMutex;
KrMessagingClient* instance = nullptr;

const char* const Prefix = "KrMessagingClient::";
const char* const QroTimeout = "Timeout waiting for QRO response";
const char* const QroException = "Exception with QRO service";
const char* const InvalidProvisioningState = "Invalid Provisioning State";

Logger& log() { return Logger::getInstance(); }

void infoWithVersion(const std::string& text) { log().infoWithVersion(text); }

// "[status]" and, when there is one, a blank and the status information.
std::string errorDescription(const Qro::QroResponse& response)
{
    std::string text = "[" + std::to_string(response.getStatusCode()) + "]";
    if (!response.getQroStatusInfo().empty())
        text += " " + response.getQroStatusInfo();
    return text;
}

// Refuses an argument of operation: logged as its error and thrown as std::invalid_argument.
void checkArgument(bool valid, const std::string& operation, const std::string& name, const std::string& value)
{
    if (valid)
        return;
    const std::string what = name + " Invalid [" + value + "]";
    log().error(Prefix + operation + ": " + what);
    throw std::invalid_argument(what);
}

void checkMdn(const std::string& operation, const std::string& mdn)
{
    checkArgument(MessagingUtils::IsValidMdn(mdn), operation, "Mdn", mdn);
}

// Raised inside a task when the client is being deleted: the task ends without touching it.
struct ClientClosing : std::logic_error {
    ClientClosing() : std::logic_error("Messaging Client is being deleted") {}
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Life cycle

KrMessagingClient* KrMessagingClient::getInstance(ConfigMap configMap)
{
    std::lock_guard<std::mutex> lock(instanceMutex);
    if (!instance)
        instance = new KrMessagingClient(std::move(configMap));
    return instance;
}

KrMessagingClient* KrMessagingClient::getInstance()
{
    std::lock_guard<std::mutex> lock(instanceMutex);
    return instance;
}

void KrMessagingClient::deleteInstance()
{
    KrMessagingClient* client = getInstance();
    if (!client)
        throw std::logic_error("Real Messaging Client not already created");
    infoWithVersion("KrMessagingClient::deleteInstance:");

    // Quiet disconnect: the agents end here, so none of them reaches the client afterwards.
    try {
        client->messagingDisconnectInternal(true);
    } catch (...) {
    }

    {
        std::lock_guard<std::mutex> lock(instanceMutex);
        instance = nullptr;
    }
    client->closeAndWaitForTasks();
    delete client;
}

KrMessagingClient::KrMessagingClient(ConfigMap configMap)
{
    Logger::logOrDefer(LogLevel::Info, "KrMessagingClient::ctor:", true);
    if (const char* wait = std::getenv(QroWaitSetting)) {
        char* end = nullptr;
        const long millis = std::strtol(wait, &end, 10);
        if (end != wait && *end == '\0' && millis > 0 && millis <= QroWaitMillis) {
            qroWaitMillis = millis;
            Logger::logOrDefer(LogLevel::Warn, "KrMessagingClient::ctor: back-end wait shortened to "
                                                   + std::to_string(millis) + " ms",
                               false);
        }
    }
    initConfigMap(std::move(configMap));
    helper = std::make_unique<KrMessagingClientHelper>();
    Transport::TransportManager::getInstance()->init(caLocation);
    Imap::ImapAgent::setCertAuthLocation(caLocation);
    Nim::NimAgent::setCertAuthLocation(caLocation);
    Imap::ImapAgent::setAttachmentDirectory(attachmentDirectory);
    Nim::NimAgent::setAttachmentDirectory(attachmentDirectory);
    if (Db::DbManager::getInstance()->init(dbDirectory, cryptoKey)) {
        qroConfig = Db::DbManager::getInstance()->getQroConfig();
        clientState = ClientState::Ok;
    } else {
        clientState = ClientState::DbEncryptionError;
    }
    Logger::logOrDefer(LogLevel::Info,
                       "KrMessagingClient::ctor: clientState = " + Translate::ClientStateToString(clientState), true);
}

KrMessagingClient::~KrMessagingClient()
{
    infoWithVersion("KrMessagingClient::dtor:");
    // The typing timers reach the IMAP manager: they end before it goes.
    Imap::XtypeManager::getInstance()->reset();
    Imap::ImapConnectionManager::deleteInstance();
    Nim::NimConnectionManager::deleteInstance();
    Nim::NimMqttConnectionManager::deleteInstance();
    Db::DbManager::deleteInstance();
    Qro::QroManager::deleteInstance();
    helper.reset();
}

void KrMessagingClient::initConfigMap(ConfigMap configMap)
{
    const std::string p = "KrMessagingClient::initConfigMap: ";
    for (const auto& entry : configMap) {
        switch (entry.first) {
        case Enums::ConfigKey::CertAuthLocation:
            caLocation = entry.second;
            break;
        case Enums::ConfigKey::AttachmentDirectory:
            attachmentDirectory = entry.second;
            break;
        case Enums::ConfigKey::DbDirectory:
            dbDirectory = entry.second;
            break;
        case Enums::ConfigKey::CryptoKey:
            cryptoKey = entry.second;
            break;
        case Enums::ConfigKey::LogLevel:
            try {
                const LogLevel level = MessagingUtils::LogLevelFromString(entry.second);
                Logger::logOrDefer(LogLevel::Info, p + "logLevel = " + Translate::LogLevelToString(level), false);
                log().setLogLevel(level);
            } catch (const std::invalid_argument& e) {
                Logger::logOrDefer(LogLevel::Warn, p + e.what(), false);
            }
            break;
        default:
            break; // keys outside the five are ignored
        }
    }

    // Clears a configured path (and says why) that names nothing, or not a directory / file as asked.
    auto checkPath = [&p](std::string& value, const std::string& name, bool directory) {
        if (value.empty())
            return;
        try {
            Poco::File path(value);
            if (!path.exists()) {
                Logger::logOrDefer(LogLevel::Warn, p + "configMap " + name + " does not exist", false);
                value.clear();
            } else if (directory ? !path.isDirectory() : !path.isFile()) {
                Logger::logOrDefer(LogLevel::Warn,
                                   p + "configMap " + name + (directory ? " is not a directory" : " is not a file"),
                                   false);
                value.clear();
            }
        } catch (const Poco::Exception& e) {
            Logger::logOrDefer(LogLevel::Warn, p + "configMap " + name + " : exception caught: " + e.displayText(),
                               false);
            value.clear();
        }
    };

    if (MessagingUtils::IsPemData(caLocation)) {
        Logger::logOrDefer(LogLevel::Info, p + "caLocation = <CA Data>", false);
        caLocation = MessagingUtils::NormalizeLineEnds(caLocation);
        const std::string error = MessagingUtils::ValidateCaData(caLocation);
        if (!error.empty()) {
            Logger::logOrDefer(LogLevel::Warn, p + "configMap caLocation data error = " + error, false);
            caLocation.clear();
        } else {
            caLocation = MessagingUtils::JoinCaBlocks(caLocation);
        }
    } else {
        Logger::logOrDefer(LogLevel::Info, p + "caLocation = " + MessagingUtils::EscapeLineBreaks(caLocation), false);
        checkPath(caLocation, "caLocation", false);
    }

    Logger::logOrDefer(LogLevel::Info, p + "configMap attachmentDirectory = " + attachmentDirectory, false);
    checkPath(attachmentDirectory, "attachmentDirectory", true);
    Logger::logOrDefer(LogLevel::Info, p + "configMap dbDirectory = " + dbDirectory, false);
    checkPath(dbDirectory, "dbDirectory", true);
}

void KrMessagingClient::checkClientState(const std::string& name)
{
    if (clientState == ClientState::Ok)
        return;
    const std::string state = Translate::ClientStateToString(clientState);
    log().error(Prefix + name + ": Invalid Client State: " + state);
    throw std::logic_error("Invalid Client State: " + state);
}

ClientState KrMessagingClient::getClientState()
{
    infoWithVersion("KrMessagingClient::getClientState:");
    log().info("KrMessagingClient::getClientState: ret = " + Translate::ClientStateToString(clientState));
    return clientState;
}

// ---------------------------------------------------------------------------------------------
// Background tasks

KrMessagingClient::TaskToken::~TaskToken()
{
    if (!client)
        return;
    std::lock_guard<std::mutex> lock(client->tasksMutex);
    --client->runningTasks;
    client->tasksChanged.notify_all();
}

KrMessagingClient::TaskToken KrMessagingClient::beginTask(const std::string& operation)
{
    std::lock_guard<std::mutex> lock(tasksMutex);
    if (closing) {
        log().error(Prefix + operation + ": Messaging Client is being deleted");
        throw ClientClosing();
    }
    ++runningTasks;
    return TaskToken(this);
}

bool KrMessagingClient::isClosing()
{
    std::lock_guard<std::mutex> lock(tasksMutex);
    return closing;
}

void KrMessagingClient::closeAndWaitForTasks()
{
    {
        std::unique_lock<std::mutex> lock(tasksMutex);
        closing = true;
        tasksChanged.notify_all();
        tasksChanged.wait(lock, [this] { return runningTasks == 0; });
    }
    // Requests still on their way need nothing of the client; a back end that answers soon is
    // still given the time to, so that no exchange is left half done without need.
    std::unique_lock<std::mutex> lock(requests->mutex);
    requests->changed.wait_for(lock, std::chrono::milliseconds(RequestGraceMillis),
                               [this] { return requests->running == 0; });
}

std::optional<Qro::QroResponse>
KrMessagingClient::awaitQro(const std::function<Qro::QroResponse(Qro::QroManager&)>& request)
{
    struct Outcome {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        std::optional<Qro::QroResponse> response;
        std::string error;
    };
    auto outcome = std::make_shared<Outcome>();
    // The request keeps the back-end client alive by itself; a late answer is discarded.
    std::shared_ptr<Qro::QroManager> manager = Qro::QroManager::getSharedInstance();
    std::shared_ptr<Requests> running = requests;
    {
        std::lock_guard<std::mutex> lock(running->mutex);
        ++running->running;
    }
    std::thread([outcome, manager, request, running]() {
        std::optional<Qro::QroResponse> response;
        std::string error;
        try {
            response = request(*manager);
        } catch (const std::exception& e) {
            error = e.what();
            if (error.empty())
                error = "unknown error";
        }
        std::lock_guard<std::mutex> lock(outcome->mutex);
        outcome->response = std::move(response);
        outcome->error = std::move(error);
        outcome->finished = true;
        outcome->done.notify_all();
        std::lock_guard<std::mutex> runningLock(running->mutex);
        --running->running;
        running->changed.notify_all();
    }).detach();

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(qroWaitMillis);
    std::unique_lock<std::mutex> lock(outcome->mutex);
    while (!outcome->finished) {
        if (isClosing())
            throw ClientClosing();
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        outcome->done.wait_for(lock, std::chrono::milliseconds(50));
    }
    if (!outcome->error.empty())
        throw std::logic_error(outcome->error);
    return outcome->response;
}

// ---------------------------------------------------------------------------------------------
// Provisioning

ProvisioningState KrMessagingClient::currentProvisioningState()
{
    std::lock_guard<std::mutex> lock(stateMutex);
    return provisioningState;
}

Qro::QroConfig KrMessagingClient::account()
{
    std::lock_guard<std::mutex> lock(stateMutex);
    return qroConfig;
}

// Keeps MDN and login token in memory and writes both to the store.
void KrMessagingClient::setAccount(const std::string& mdn, const std::string& loginToken)
{
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        qroConfig.setMdn(mdn);
        qroConfig.setLoginToken(loginToken);
    }
    Db::DbManager::getInstance()->updateQroConfigMdnLoginToken(mdn, loginToken);
}

void KrMessagingClient::checkProvisioningState(const std::string& operation,
                                               std::initializer_list<ProvisioningState> accepted)
{
    const ProvisioningState state = currentProvisioningState();
    for (ProvisioningState s : accepted)
        if (s == state)
            return;
    log().error(Prefix + operation + ": " + InvalidProvisioningState);
    throw std::logic_error(InvalidProvisioningState);
}

void KrMessagingClient::setUpNimAccount()
{
    Utils::ProvisionUtils* utils = Utils::ProvisionUtils::getInstance();
    utils->checkForNimConfig();
    utils->checkForNimSubscriber();
    utils->renewNimSubscriberPasswordAsync();
}

std::future<Data::ProvisioningInfo> KrMessagingClient::checkProvisioningAsync(const std::string& mdn)
{
    infoWithVersion("KrMessagingClient::checkProvisioningAsync: mdn = " + mdn);
    checkClientState("checkProvisioningAsync");
    checkMdn("checkProvisioningAsync", mdn);
    TaskToken token = beginTask("checkProvisioningAsync");
    return std::async(std::launch::async, [this, mdn, token = std::move(token)]() mutable {
        // Given back when the work ends, not when the host drops its future.
        TaskToken held(std::move(token));
        const Qro::QroConfig stored = account();
        log().debug("KrMessagingClient::checkProvisioningAsync: existingMdn = " + stored.getMdn());
        auto setState = [this](ProvisioningState state, ProvisioningCode code, const std::string& error) {
            std::lock_guard<std::mutex> lock(stateMutex);
            provisioningState = state;
            provisioningCode = code;
            provisioningError = error;
        };
        if (stored.getMdn().empty() || stored.getLoginToken().empty()) {
            setAccount(stored.getMdn(), "");
            setState(ProvisioningState::Unprovisioned, ProvisioningCode::NotSet, "");
        } else if (mdn != stored.getMdn()) {
            setState(ProvisioningState::Unprovisioned, ProvisioningCode::NotSet, "");
        } else {
            try {
                const std::string storedMdn = stored.getMdn();
                const std::string storedToken = stored.getLoginToken();
                std::optional<Qro::QroResponse> answer = awaitQro(
                    [storedMdn, storedToken](Qro::QroManager& m) { return m.userQuery(storedMdn, storedToken); });
                if (!answer) {
                    log().error(std::string("KrMessagingClient::checkProvisioningAsync: ") + QroTimeout);
                    throw std::logic_error(QroTimeout);
                }
                if (answer->isQroUser()) {
                    setUpNimAccount();
                    setState(ProvisioningState::Provisioned, ProvisioningCode::Ok, "");
                } else {
                    setAccount(storedMdn, "");
                    const std::string& status = answer->getQroUserStatus();
                    if (status.empty())
                        setState(ProvisioningState::Unprovisioned, ProvisioningCode::Error, "Error");
                    else
                        setState(ProvisioningState::Unprovisioned, MessagingUtils::GetProvisioningCode(status), status);
                }
            } catch (const ClientClosing&) {
                throw;
            } catch (const std::logic_error& e) {
                log().error(std::string("KrMessagingClient::checkProvisioningAsync: ") + QroException + ": " + e.what());
                throw std::logic_error(std::string(QroException) + ": " + e.what());
            }
        }
        Data::ProvisioningInfo info = getProvisioningInfoUnlogged();
        log().info("KrMessagingClient::checkProvisioningAsync: ret = " + info.toString());
        return info;
    });
}

void KrMessagingClient::requestPin(const std::string& mdn, const std::string& deviceName)
{
    infoWithVersion("KrMessagingClient::requestPin: mdn = " + mdn + ", deviceName = " + deviceName);
    checkClientState("requestPin");
    checkProvisioningState("requestPin", {ProvisioningState::Unprovisioned, ProvisioningState::ProvisionError,
                                          ProvisioningState::UnprovisionError});
    checkArgument(!deviceName.empty(), "requestPin", "DeviceName", deviceName);
    checkMdn("requestPin", mdn);
    const Qro::QroConfig stored = account();
    if (!stored.getMdn().empty() && stored.getMdn() != mdn) {
        stopConnectionsBeforeReset("requestPin");
        log().warn("KrMessagingClient::requestPin: New Mdn specified, internal DB being reset");
        if (!Db::DbManager::getInstance()->resetDb(true)) {
            log().error("KrMessagingClient::requestPin: New Mdn specified and internal DB cannot be reset");
            throw std::invalid_argument("New Mdn specified and internal DB cannot be reset");
        }
    }
    // A login token belongs to the MDN it was issued for: another MDN starts without one.
    setAccount(mdn, stored.getMdn() == mdn ? stored.getLoginToken() : std::string());
    TaskToken token = beginTask("requestPin");
    notifyProvisioningEvent(ProvisioningState::StateRequestingPin, ProvisioningCode::Ok, "", "");

    std::thread([this, mdn, deviceName, token = std::move(token)]() mutable {
        TaskToken held(std::move(token));
        runQroStep(
            "requestPin", [mdn, deviceName](Qro::QroManager& m) { return m.generatePin(mdn, deviceName); },
            [this](const Qro::QroResponse&) {
                notifyProvisioningEvent(ProvisioningState::StateSentPin, ProvisioningCode::Ok, "", "");
            },
            false);
    }).detach();
}

void KrMessagingClient::getLoginToken(const std::string& mdn, const std::string& pin)
{
    infoWithVersion("KrMessagingClient::getLoginToken: mdn = " + mdn);
    checkClientState("getLoginToken");
    checkProvisioningState("getLoginToken", {ProvisioningState::StateSentPin});
    checkArgument(!pin.empty(), "getLoginToken", "Pin", pin);
    checkMdn("getLoginToken", mdn);
    if (mdn != account().getMdn()) {
        log().error("KrMessagingClient::getLoginToken: Invalid MDN: does not match mdn when pin was requested");
        throw std::logic_error("Invalid MDN: does not match mdn when pin was requested");
    }
    TaskToken token = beginTask("getLoginToken");
    notifyProvisioningEvent(ProvisioningState::StateGettingLoginToken, ProvisioningCode::Ok, "", "");

    std::thread([this, mdn, pin, token = std::move(token)]() mutable {
        TaskToken held(std::move(token));
        runQroStep(
            "getLoginToken", [mdn, pin](Qro::QroManager& m) { return m.loginPinToken(mdn, pin); },
            [this, mdn](const Qro::QroResponse& answer) {
                const std::string loginToken = answer.getLoginToken();
                setAccount(mdn, loginToken);
                // Through the interface, so that every check of provision runs.
                static_cast<IKrMessagingClient*>(this)->provision(loginToken, mdn);
            },
            false);
    }).detach();
}

void KrMessagingClient::provision(const std::string& spcToken, const std::string& mdn)
{
    infoWithVersion("KrMessagingClient::provision: mdn = " + mdn);
    checkClientState("provision");
    checkProvisioningState("provision", {ProvisioningState::Unprovisioned, ProvisioningState::StateGettingLoginToken,
                                         ProvisioningState::ProvisionError, ProvisioningState::UnprovisionError});
    checkArgument(!spcToken.empty(), "provision", "SpcToken", spcToken);
    checkMdn("provision", mdn);
    TaskToken token = beginTask("provision");
    notifyProvisioningEvent(ProvisioningState::Provisioning, ProvisioningCode::Ok, "", "");

    const std::string storedMdn = account().getMdn();
    stopConnectionsBeforeReset("provision");
    if (!storedMdn.empty() && storedMdn != mdn) {
        log().warn("KrMessagingClient::provision: New Mdn specified, internal DB being reset");
        if (!Db::DbManager::getInstance()->resetDb(true)) {
            log().error("KrMessagingClient::provision: New Mdn specified and internal DB cannot be reset");
            throw std::invalid_argument("New Mdn specified and internal DB cannot be reset");
        }
    } else {
        log().warn("KrMessagingClient::provision: Same Mdn specified, internal DB authentication details being reset");
        if (!Db::DbManager::getInstance()->resetDbAuth()) {
            log().error("KrMessagingClient::provision: Same Mdn specified and internal DB authentication details "
                        "cannot be reset");
            throw std::invalid_argument(
                "Same Mdn specified and internal DB authentication details cannot be reset");
        }
    }
    setAccount(mdn, spcToken);

    std::thread([this, spcToken, mdn, token = std::move(token)]() mutable {
        TaskToken held(std::move(token));
        provisionImpl(spcToken, mdn);
    }).detach();
}

void KrMessagingClient::provisionImpl(const std::string& spcToken, const std::string& mdn)
{
    runQroStep(
        "provisionImpl", [mdn, spcToken](Qro::QroManager& m) { return m.qroProvisioning(mdn, spcToken); },
        [this](const Qro::QroResponse&) {
            setUpNimAccount();
            notifyProvisioningEvent(ProvisioningState::Provisioned, ProvisioningCode::Ok, "", "");
        },
        true);
}

void KrMessagingClient::runQroStep(const std::string& operation,
                                   const std::function<Qro::QroResponse(Qro::QroManager&)>& request,
                                   const std::function<void(const Qro::QroResponse&)>& onGoodAnswer,
                                   bool isProvisioning)
{
    const std::string p = Prefix + operation + ": ";
    // A failed step forgets the MDN, and the device's step also the token.
    auto forget = [this, isProvisioning] { setAccount("", isProvisioning ? "" : account().getLoginToken()); };
    try {
        std::optional<Qro::QroResponse> answer = awaitQro(request);
        if (!answer) {
            forget();
            log().error(p + QroTimeout);
            notifyProvisioningEvent(ProvisioningState::ProvisionError, ProvisioningCode::Error, QroTimeout, "");
        } else if (!answer->isStatusOk()) {
            ProvisioningCode code = ProvisioningCode::Error;
            if (isProvisioning && !answer->getQroStatusInfo().empty())
                code = MessagingUtils::GetProvisioningCode(answer->getQroStatusInfo());
            const std::string description = errorDescription(*answer);
            forget();
            log().error(p + answer->getQroStatus() + ", " + description);
            notifyProvisioningEvent(ProvisioningState::ProvisionError, code, answer->getQroStatus(), description);
        } else {
            onGoodAnswer(*answer);
        }
    } catch (const ClientClosing&) {
        // the client is being deleted: nothing more to store or to announce
    } catch (const std::exception& e) {
        // Any failure, the store's included: this runs on a detached thread, where an escaping
        // exception would end the host's process.
        if (isClosing())
            return;
        forget();
        log().error(p + QroException + ": " + e.what());
        notifyProvisioningEvent(ProvisioningState::ProvisionError, ProvisioningCode::Error, QroException, e.what());
    }
}

std::future<IKrMessagingClient::DeviceList> KrMessagingClient::getDeviceListAsync()
{
    infoWithVersion("KrMessagingClient::getDeviceListAsync:");
    checkClientState("getDeviceListAsync");
    checkProvisioningState("getDeviceListAsync", {ProvisioningState::Provisioned});
    const Qro::QroConfig stored = account();
    const std::string mdn = stored.getMdn();
    const std::string loginToken = stored.getLoginToken();
    TaskToken token = beginTask("getDeviceListAsync");
    return std::async(std::launch::async, [this, mdn, loginToken, token = std::move(token)]() mutable {
        // Given back when the work ends, not when the host drops its future.
        TaskToken held(std::move(token));
        const std::string p = "KrMessagingClient::getDeviceListAsync: ";
        try {
            std::optional<Qro::QroResponse> answer =
                awaitQro([mdn, loginToken](Qro::QroManager& m) { return m.linkedDevices(mdn, loginToken); });
            if (!answer) {
                log().error(p + QroTimeout);
                throw std::logic_error(QroTimeout);
            }
            if (!answer->isStatusOk()) {
                const std::string description = errorDescription(*answer);
                log().error(p + answer->getQroStatus() + ", " + description);
                throw std::logic_error("Error from QRO service: " + answer->getQroStatus() + description);
            }
            DeviceList devices = answer->getDevices();
            log().info(p + "ret = " + MessagingUtils::DeviceListToString(devices, ","));
            return devices;
        } catch (const ClientClosing&) {
            throw;
        } catch (const std::logic_error& e) {
            log().error(p + QroException + ": " + e.what());
            throw std::logic_error(std::string(QroException) + ": " + e.what());
        }
    });
}

std::future<bool> KrMessagingClient::submitResetAsync()
{
    infoWithVersion("KrMessagingClient::submitResetAsync:");
    checkClientState("submitResetAsync");
    MessagingConnectionState msa;
    MessagingConnectionState nim;
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        msa = msaMessagingConnectionState;
        nim = nimMessagingConnectionState;
    }
    auto idle = [](MessagingConnectionState s) {
        return s != MessagingConnectionState::Connecting && s != MessagingConnectionState::Connected &&
               s != MessagingConnectionState::ConnectError;
    };
    const bool msaIdle = idle(msa);
    const bool nimIdle = idle(nim);
    const std::string values = Translate::MessagingConnectionStateToString(msa) +
                               ", nimMessagingConnectionState = " + Translate::MessagingConnectionStateToString(nim) +
                               ", msaMessagingConnectStateValid = " + (msaIdle ? "1" : "0") +
                               ", nimMessagingConnectStateValid = " + (nimIdle ? "1" : "0");
    log().debug("KrMessagingClient::submitResetAsync: msaMessagingConnectionState = " + values);
    if (!msaIdle || !nimIdle) {
        log().error(
            "KrMessagingClient::submitResetAsync: Invalid MessagingConnection State: msaMessagingConnectionState = " +
            values);
        throw std::logic_error("Invalid MessagingConnection State");
    }
    TaskToken token = beginTask("submitResetAsync");
    return std::async(std::launch::async, [this, token = std::move(token)]() mutable {
        // Given back when the work ends, not when the host drops its future.
        TaskToken held(std::move(token));
        const bool wasProvisioned = currentProvisioningState() != ProvisioningState::Unprovisioned;
        if (wasProvisioned)
            notifyProvisioningEvent(ProvisioningState::Unprovisioning, ProvisioningCode::Ok, "", "");
        stopConnectionsBeforeReset("submitResetAsync");
        const bool reset = Db::DbManager::getInstance()->resetDb(true);
        if (reset) {
            // The credential goes with the store: nothing in memory can provision the line again.
            // No connection runs any more, whichever store the account used: both start afresh.
            std::lock_guard<std::mutex> lock(stateMutex);
            qroConfig = Qro::QroConfig();
            msaMessagingConnectionState = MessagingConnectionState::Disconnected;
            nimMessagingConnectionState = MessagingConnectionState::Disconnected;
        }
        if (reset && currentProvisioningState() != ProvisioningState::Unprovisioned)
            notifyProvisioningEvent(ProvisioningState::Unprovisioned, ProvisioningCode::NotSet, "", "");
        log().info(std::string("KrMessagingClient::submitResetAsync: ret = ") + (reset ? "1" : "0"));
        return reset;
    });
}

Data::ProvisioningInfo KrMessagingClient::getProvisioningInfoUnlogged()
{
    std::lock_guard<std::mutex> lock(stateMutex);
    return Data::ProvisioningInfo(provisioningState, provisioningCode, provisioningError);
}

Data::ProvisioningInfo KrMessagingClient::getProvisioningInfo()
{
    infoWithVersion("KrMessagingClient::getProvisioningInfo:");
    Data::ProvisioningInfo info = getProvisioningInfoUnlogged();
    log().info("KrMessagingClient::getProvisioningInfo: ret = " + info.toString());
    return info;
}

// ---------------------------------------------------------------------------------------------
// Listener registration

#define KR_REGISTRATION(Operation, ListenerType)                                                                     \
    void KrMessagingClient::Operation(Events::ListenerType* listener)                                                \
    {                                                                                                                \
        infoWithVersion("KrMessagingClient::" #Operation ":");                                                      \
        checkClientState(#Operation);                                                                                \
        try {                                                                                                        \
            helper->Operation(listener);                                                                             \
        } catch (const Poco::Exception& e) {                                                                         \
            log().error("KrMessagingClient::" #Operation ": Exception while " #Operation ": " + e.displayText());   \
            throw std::logic_error("Exception while " #Operation ": " + e.displayText());                           \
        }                                                                                                            \
    }

KR_REGISTRATION(registerProvisioningEvents, IProvisioning)
KR_REGISTRATION(unregisterProvisioningEvents, IProvisioning)
KR_REGISTRATION(registerMessagingConnectionEvents, IMessagingConnection)
KR_REGISTRATION(unregisterMessagingConnectionEvents, IMessagingConnection)
KR_REGISTRATION(registerSendMessageEvents, ISendMessage)
KR_REGISTRATION(unregisterSendMessageEvents, ISendMessage)
KR_REGISTRATION(registerMessageManagementEvents, IMessageManagement)
KR_REGISTRATION(unregisterMessageManagementEvents, IMessageManagement)
KR_REGISTRATION(registerEndpointEvents, IEndpoint)
KR_REGISTRATION(unregisterEndpointEvents, IEndpoint)

#undef KR_REGISTRATION

// ---------------------------------------------------------------------------------------------
// Notifications from the library's threads

void KrMessagingClient::notifyEndpointEvent(const std::string& conversationId, const std::string& endpointId,
                                            Enums::EndpointEventType type)
{
    helper->fireEndpointEvent(Events::EndpointEventArgs(type, conversationId, endpointId));
}

void KrMessagingClient::notifyMessageManagementAttachmentEvent(const Data::KrAttachment& attachment,
                                                               Enums::MessageManagementType type,
                                                               std::int32_t progressPercent)
{
    Events::MessageManagementAttachmentEventArgs args(type, attachment);
    if (type == Enums::MessageManagementType::Progress)
        args.setProgressPercent(progressPercent);
    helper->fireMessageManagementAttachmentEvent(args);
}

void KrMessagingClient::notifyMessageManagementConversationEvent(const Data::KrConversation& conversation,
                                                                 Enums::MessageManagementType type)
{
    helper->fireMessageManagementConversationEvent(Events::MessageManagementConversationEventArgs(type, conversation));
}

void KrMessagingClient::notifyMessageManagementMessageEvent(const Data::KrMessage& message,
                                                            Enums::MessageManagementType type)
{
    helper->fireMessageManagementMessageEvent(Events::MessageManagementMessageEventArgs(type, message));
}

void KrMessagingClient::notifyMessagingConnectionEvent(Enums::MessagingConnectionType type,
                                                       Enums::MessagingConnectionInterface connectionInterface,
                                                       MessagingConnectionState state, const std::string& errorText,
                                                       const std::string& errorDescription,
                                                       std::int32_t nextAutoReconnectSecs,
                                                       Enums::MessagingConnectionCode code)
{
    if (state != MessagingConnectionState::Synching && state != MessagingConnectionState::Synched) {
        std::lock_guard<std::mutex> lock(stateMutex);
        if (type == Enums::MessagingConnectionType::MSA)
            msaMessagingConnectionState = state;
        else if (type == Enums::MessagingConnectionType::NIM)
            nimMessagingConnectionState = state;
    }
    Events::MessagingConnectionEventArgs args(type, connectionInterface, state, code);
    if (!errorText.empty())
        args.setErrorText(errorText);
    if (!errorDescription.empty())
        args.setErrorDescription(errorDescription);
    if (nextAutoReconnectSecs > 0)
        args.setNextAutoReconnectSecs(nextAutoReconnectSecs);
    helper->fireMessagingConnectionEvent(args);
    // What was sent while the line was down goes now.
    if (state == MessagingConnectionState::Connected)
        sendHeld(type);
}

void KrMessagingClient::notifyProvisioningEvent(ProvisioningState state, ProvisioningCode code,
                                                const std::string& errorText, const std::string& errorDescription)
{
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        provisioningState = state;
        provisioningCode = code;
        provisioningError = errorText;
    }
    Events::ProvisioningEventArgs args(state, code);
    if (!errorText.empty())
        args.setErrorText(errorText);
    if (!errorDescription.empty())
        args.setErrorDescription(errorDescription);
    helper->fireProvisioningEvent(args);
}

void KrMessagingClient::notifySendMessageEvent(const std::string& messageId, Enums::SendMessageState state,
                                               const std::optional<std::string>& failedReason)
{
    Events::SendMessageEventArgs args(state, messageId);
    if (failedReason)
        args.setFailedReason(*failedReason);
    helper->fireSendMessageEvent(args);
}

// ---------------------------------------------------------------------------------------------
// Logging

void KrMessagingClient::registerLoggingEvents(Events::ILogging* listener)
{
    log().registerLoggingEvents(listener, Prefix);
}

void KrMessagingClient::unregisterLoggingEvents(Events::ILogging* listener)
{
    log().unregisterLoggingEvents(listener, Prefix);
}

void KrMessagingClient::setLoggingLevel(LogLevel level)
{
    log().setLoggingLevel(level, Prefix);
}

LogLevel KrMessagingClient::getLoggingLevel()
{
    return log().getLoggingLevel();
}

} // namespace KorvelMessaging
