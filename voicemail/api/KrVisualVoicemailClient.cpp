#include "voicemail/api/KrVisualVoicemailClient.h"

#include "common/ConfigPaths.h"
#include "voicemail/api/Translate.h"
#include "voicemail/api/VisualVoicemailUtils.h"
#include "voicemail/api/VoicemailLog.h"
#include "voicemail/db/DbManager.h"
#include "voicemail/imap/ImapConnectionManager.h"
#include "voicemail/imap/ImapTask.h"

#include <Poco/Exception.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace KorvelVisualVoicemail {

using Enums::ClientState;
using Enums::LogLevel;
using Utils::Logger;
using Utils::Translate;

namespace {

const std::string P = "KrVisualVoicemailClient::";

// The process-wide client and the library threads' uses of it.
std::mutex instanceMutex;
std::condition_variable usesEnded;
KrVisualVoicemailClient* instance = nullptr;
int instanceUses = 0;

// The scheduled sweeps: counted from their scheduling to their end, so that a deletion can wait for
// them; a deletion wakes those that sleep.
std::mutex sweepMutex;
std::condition_variable sweepChanged;
int sweepsRunning = 0;
int sweepWakes = 0;

// While it lives, scheduled sweeps do not sleep.
class SweepWake {
public:
    SweepWake()
    {
        std::lock_guard<std::mutex> lock(sweepMutex);
        ++sweepWakes;
        sweepChanged.notify_all();
    }
    ~SweepWake()
    {
        std::lock_guard<std::mutex> lock(sweepMutex);
        --sweepWakes;
    }
    SweepWake(const SweepWake&) = delete;
    SweepWake& operator=(const SweepWake&) = delete;

    static void waitForSweeps()
    {
        std::unique_lock<std::mutex> lock(sweepMutex);
        sweepChanged.wait(lock, [] { return sweepsRunning == 0; });
    }
};

void held(LogLevel level, const std::string& text, bool withVersion = false)
{
    Logger::logOrDefer(level, text, withVersion);
}

void infoWithVersion(const std::string& text) { Logger::getInstance().infoWithVersion(text); }

} // namespace

// ---------------------------------------------------------------------------------------------
// Singleton

KrVisualVoicemailClient* KrVisualVoicemailClient::getInstance(ConfigMap configMap)
{
    std::lock_guard<std::mutex> lock(instanceMutex);
    if (!instance)
        instance = new KrVisualVoicemailClient(std::move(configMap));
    return instance;
}

KrVisualVoicemailClient* KrVisualVoicemailClient::getInstance()
{
    std::lock_guard<std::mutex> lock(instanceMutex);
    return instance;
}

KrVisualVoicemailClient::Use KrVisualVoicemailClient::useInstance()
{
    std::lock_guard<std::mutex> lock(instanceMutex);
    if (!instance)
        return Use();
    ++instanceUses;
    return Use(instance);
}

KrVisualVoicemailClient::Use::~Use()
{
    if (!client)
        return;
    std::lock_guard<std::mutex> lock(instanceMutex);
    if (--instanceUses == 0)
        usesEnded.notify_all();
}

KrVisualVoicemailClient::Use KrVisualVoicemailClient::retain()
{
    std::lock_guard<std::mutex> lock(instanceMutex);
    ++instanceUses;
    return Use(this);
}

void KrVisualVoicemailClient::deleteInstance()
{
    KrVisualVoicemailClient* client = nullptr;
    {
        std::lock_guard<std::mutex> lock(instanceMutex);
        if (!instance)
            throw std::logic_error("VisualVoicemail Client not already created");
        infoWithVersion(P + "deleteInstance:");
        // Out of reach first: from here no library thread gets the client. Runs waiting for the
        // engine give up now and sleeping sweeps wake (and find no client).
        client = instance;
        instance = nullptr;
        client->mClosing.store(true);
    }
    const SweepWake wake;
    // The engine's runs for this client end (their waits for the server are cut short), or are
    // fenced off when one cannot be ended within the bound.
    Imap::ImapConnectionManager::deleteInstance();
    {
        // The uses already under way end before the client is destroyed.
        std::unique_lock<std::mutex> lock(instanceMutex);
        usesEnded.wait(lock, [] { return instanceUses == 0; });
    }
    SweepWake::waitForSweeps();
    delete client;
}

// ---------------------------------------------------------------------------------------------
// Scheduled sweeps of the pending lists

void KrVisualVoicemailClient::removeReadyFutures(Enums::ServerTask serverTask, std::int64_t delayMs)
{
    Log::debug(P + "removeReadyFutures:");
    if (delayMs > 0) {
        std::unique_lock<std::mutex> lock(sweepMutex);
        sweepChanged.wait_for(lock, std::chrono::milliseconds(delayMs), [] { return sweepWakes > 0; });
    }
    const Use client = useInstance();
    if (!client)
        return;
    switch (serverTask) {
    case Enums::ServerTask::GetVoicemailServerConfig:
        client->removeReadyServerConfigFuturesMain();
        break;
    case Enums::ServerTask::GetVoicemailServerUsage:
        client->removeReadyServerUsageFuturesMain();
        break;
    default:
        client->removeReadyFuturesMain();
        break;
    }
}

void KrVisualVoicemailClient::scheduleRemoveReadyFutures(Enums::ServerTask serverTask, std::int64_t delayMs)
{
    {
        std::lock_guard<std::mutex> lock(sweepMutex);
        ++sweepsRunning;
    }
    const auto ended = [] {
        std::lock_guard<std::mutex> lock(sweepMutex);
        --sweepsRunning;
        sweepChanged.notify_all();
    };
    try {
        std::thread([serverTask, delayMs, ended] {
            try {
                removeReadyFutures(serverTask, delayMs);
            } catch (const std::exception& e) {
                Log::error(P + "removeReadyFutures: " + e.what());
            }
            ended();
        }).detach();
    } catch (const std::system_error& e) {
        // No thread: the list waits for the next parking or sweep.
        Log::error(P + "scheduleRemoveReadyFutures: " + e.what());
        ended();
    }
}

// ---------------------------------------------------------------------------------------------
// Construction and destruction

KrVisualVoicemailClient::KrVisualVoicemailClient(ConfigMap configMap)
{
    held(LogLevel::Info, P + "ctor:", true);
    initConfigMap(std::move(configMap));
    mHelper = std::make_unique<KrVisualVoicemailClientHelper>();

    // A refused CA must not widen trust to the system's authorities: the engine then trusts nobody.
    Imap::ImapTask::setCertAuthLocation(mCaRefused ? Imap::ImapTask::TrustNoServerCertAuthLocation : mCaLocation);
    Imap::ImapTask::setAttachmentDirectory(mAttachmentDirectory);

    // A store that cannot be opened at all (not a wrong key: the file, the folder, the data layer)
    // leaves the constructor as its exception: no client is kept, the factory reports it, and the
    // next creation tries again.
    const bool opened =
        Db::DbManager::getInstance()->init(mDbDirectory, Enums::ClientType::Real, mEnvironmentType, mCryptoKey);
    // No run of an earlier client is left (its deletion ended them): what a process ended in the
    // middle of a fetch left behind can go.
    if (opened && !mAttachmentDirectory.empty())
        Db::DbManager::getInstance()->removeOrphanAttachments(mAttachmentDirectory);
    mClientState = opened ? ClientState::Ok : ClientState::DbEncryptionError;
    held(LogLevel::Info, P + "ctor: clientState = " + Translate::ClientStateToString(mClientState), true);
}

KrVisualVoicemailClient::~KrVisualVoicemailClient()
{
    infoWithVersion(P + "dtor:");
    Db::DbManager::deleteInstance();
    mHelper.reset();

    // The engine's runs have ended or are fenced (deleteInstance); a parked future is released
    // before its flag.
    std::lock_guard<std::mutex> lock(mMutex);
    mPendingFutures.clear();
    mPendingFutureCancels.clear();
    mPendingServerConfigFutures.clear();
    mPendingServerConfigFutureCancels.clear();
    mPendingServerUsageFutures.clear();
    mPendingServerUsageFutureCancels.clear();
}

void KrVisualVoicemailClient::initConfigMap(ConfigMap configMap)
{
    const std::string p = P + "initConfigMap: ";
    for (const auto& [key, value] : configMap) {
        switch (key) {
        case Enums::ConfigKey::EnvironmentType:
            try {
                mEnvironmentType = VisualVoicemailUtils::EnvironmentTypeFromString(value);
                held(LogLevel::Info, p + "environmentType = " + Translate::EnvironmentTypeToString(mEnvironmentType));
            } catch (const std::invalid_argument& e) {
                held(LogLevel::Warn, p + e.what());
            }
            break;
        case Enums::ConfigKey::CertAuthLocation:
            mCaLocation = value;
            break;
        case Enums::ConfigKey::AttachmentDirectory:
            mAttachmentDirectory = value;
            break;
        case Enums::ConfigKey::DbDirectory:
            mDbDirectory = value;
            break;
        case Enums::ConfigKey::LogLevel:
            try {
                const LogLevel level = VisualVoicemailUtils::LogLevelFromString(value);
                held(LogLevel::Info, p + "logLevel = " + Translate::LogLevelToString(level));
                Logger::getInstance().setLogLevel(level);
            } catch (const std::invalid_argument& e) {
                held(LogLevel::Warn, p + e.what());
            }
            break;
        case Enums::ConfigKey::CryptoKey:
            mCryptoKey = value;
            break;
        default:
            break; // keys outside the six are ignored
        }
    }

    const auto refuse = [&p](std::string& value, const std::string& name, const std::string& reason) {
        held(LogLevel::Warn, p + "configMap " + name + reason);
        value.clear();
    };

    if (VisualVoicemailUtils::IsCaData(mCaLocation)) {
        held(LogLevel::Info, p + "caLocation = <CA Data>");
        mCaLocation = VisualVoicemailUtils::NormalizeLineEndings(mCaLocation);
        const std::string error = VisualVoicemailUtils::ValidateCaData(mCaLocation);
        if (!error.empty()) {
            refuse(mCaLocation, "caLocation", " data error = " + error);
            mCaRefused = true;
        } else {
            mCaLocation = VisualVoicemailUtils::FormatCaData(mCaLocation);
        }
    } else {
        // Certificate text that does not begin at the first character is read as a path, but the
        // text itself stays out of the log.
        const bool holdsCaData = mCaLocation.find("-----BEGIN CERTIFICATE-----") != std::string::npos;
        held(LogLevel::Info,
             p + "caLocation = " + (holdsCaData ? "<CA Data>" : VisualVoicemailUtils::EscapeLineBreaks(mCaLocation)));
        if (!mCaLocation.empty()) {
            const std::string reason = Korvel::Shared::configuredPathRefusal(mCaLocation, false);
            if (!reason.empty()) {
                refuse(mCaLocation, "caLocation", reason);
                mCaRefused = true;
            }
        }
    }

    const auto checkDirectory = [&](std::string& value, const std::string& name) {
        held(LogLevel::Info, p + "configMap " + name + " = " + value);
        if (value.empty())
            return;
        const std::string reason = Korvel::Shared::configuredPathRefusal(value, true);
        if (!reason.empty())
            refuse(value, name, reason);
    };
    checkDirectory(mAttachmentDirectory, "attachmentDirectory");
    checkDirectory(mDbDirectory, "dbDirectory");
    // The rows name their files by this folder: a relative one would mean another folder as soon
    // as the process's working directory changes.
    if (!mAttachmentDirectory.empty()) {
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(mAttachmentDirectory, error);
        if (error)
            refuse(mAttachmentDirectory, "attachmentDirectory", " cannot be made absolute: " + error.message());
        else
            mAttachmentDirectory = absolute.lexically_normal().string();
        while (mAttachmentDirectory.size() > 1 && mAttachmentDirectory.back() == '/')
            mAttachmentDirectory.pop_back();
    }

    if (mCryptoKey.empty())
        held(LogLevel::Warn, p + "configMap cryptoKey is empty: the voicemail store and its attachment files are "
                                 "not encrypted");
}

// ---------------------------------------------------------------------------------------------
// State and getters

void KrVisualVoicemailClient::checkClientState(const std::string& operationName)
{
    if (mClientState == ClientState::Ok)
        return;
    const std::string state = Translate::ClientStateToString(mClientState);
    Log::error(P + operationName + ": Invalid Client State: " + state);
    throw std::logic_error("Invalid Client State: " + state);
}

Enums::ClientType KrVisualVoicemailClient::getClientType() { return Enums::ClientType::Real; }

Enums::EnvironmentType KrVisualVoicemailClient::getEnvironmentType() { return mEnvironmentType; }

ClientState KrVisualVoicemailClient::getClientState()
{
    infoWithVersion(P + "getClientState:");
    infoWithVersion(P + "getClientState: ret = " + Translate::ClientStateToString(mClientState));
    return mClientState;
}

Enums::ProvisioningState KrVisualVoicemailClient::getProvisioningState()
{
    const Enums::ProvisioningState state = mProvisioningState.load();
    infoWithVersion(P + "getProvisioningState:");
    infoWithVersion(P + "getProvisioningState: ret = " + Translate::ProvisioningStateToString(state));
    return state;
}

LogLevel KrVisualVoicemailClient::getLoggingLevel() { return Logger::getInstance().getLoggingLevel(); }

void KrVisualVoicemailClient::setLoggingLevel(LogLevel level) { Logger::getInstance().setLoggingLevel(level, P); }

// ---------------------------------------------------------------------------------------------
// Registrations

template <class Step>
void KrVisualVoicemailClient::registration(const std::string& name, Step step)
{
    infoWithVersion(P + name + ":");
    checkClientState(name);
    try {
        step();
    } catch (const Poco::Exception& e) {
        Log::error(P + name + ": Exception while " + name + ": " + e.what());
        throw std::logic_error("Exception while " + name + ": " + e.what());
    }
}

void KrVisualVoicemailClient::registerLoggingEvents(Events::ILogging* listener)
{
    Logger::getInstance().registerLoggingEvents(listener, P);
}

void KrVisualVoicemailClient::unregisterLoggingEvents(Events::ILogging* listener)
{
    Logger::getInstance().unregisterLoggingEvents(listener, P);
}

void KrVisualVoicemailClient::registerProvisioningEvents(Events::IProvisioning* listener)
{
    registration("registerProvisioningEvents", [&] { mHelper->registerProvisioningEvents(listener); });
}

void KrVisualVoicemailClient::unregisterProvisioningEvents(Events::IProvisioning* listener)
{
    registration("unregisterProvisioningEvents", [&] { mHelper->unregisterProvisioningEvents(listener); });
}

void KrVisualVoicemailClient::registerVoicemailServerConnectionEvents(Events::IVoicemailServerConnection* listener)
{
    registration("registerVoicemailServerConnectionEvents",
                 [&] { mHelper->registerVoicemailServerConnectionEvents(listener); });
}

void KrVisualVoicemailClient::unregisterVoicemailServerConnectionEvents(Events::IVoicemailServerConnection* listener)
{
    registration("unregisterVoicemailServerConnectionEvents",
                 [&] { mHelper->unregisterVoicemailServerConnectionEvents(listener); });
}

void KrVisualVoicemailClient::registerVoicemailManagementEvents(Events::IVoicemailManagement* listener)
{
    registration("registerVoicemailManagementEvents", [&] { mHelper->registerVoicemailManagementEvents(listener); });
}

void KrVisualVoicemailClient::unregisterVoicemailManagementEvents(Events::IVoicemailManagement* listener)
{
    registration("unregisterVoicemailManagementEvents",
                 [&] { mHelper->unregisterVoicemailManagementEvents(listener); });
}

} // namespace KorvelVisualVoicemail
