#include "voicemail/test/KrVisualVoicemailClientTest.h"

#include "voicemail/api/ProvisioningEventArgs.h"
#include "voicemail/api/Translate.h"
#include "voicemail/api/VisualVoicemailUtils.h"
#include "voicemail/api/VoicemailLog.h"
#include "voicemail/api/VoicemailManagementAttachmentEventArgs.h"
#include "voicemail/api/VoicemailManagementGreetingEventArgs.h"
#include "voicemail/api/VoicemailManagementMessageEventArgs.h"
#include "voicemail/api/VoicemailServerConnectionEventArgs.h"

#include <Poco/Exception.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace KorvelVisualVoicemail {

using Enums::LogLevel;
using Utils::Logger;
using Utils::Translate;

namespace {

const std::string P = "KrVisualVoicemailClientTest::";

std::mutex instanceMutex;
KrVisualVoicemailClientTest* instance = nullptr;

// Lines made before the host has a logging listener wait in the logger until it registers one.
void held(LogLevel level, const std::string& text) { Logger::logOrDefer(level, text); }

// The delay text read as std::stol reads it (leading blanks, a sign, digits up to the first other
// character); false when no digit can be read or the value does not fit 32 bits.
bool parseDelay(const std::string& text, std::int32_t& delay)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(begin, &end, 10);
    if (end == begin || errno == ERANGE || value < INT32_MIN || value > INT32_MAX)
        return false;
    delay = static_cast<std::int32_t>(value);
    return true;
}

} // namespace

const std::vector<std::string>& KrVisualVoicemailClientTest::actionCodes()
{
    static const std::vector<std::string> codes = {"SI", "IP", "RS", "BS", "VC", "VU", "DM", "MS",
                                                   "GA", "GT", "DG", "VM", "AT", "UC", "VG", "AC"};
    return codes;
}

KrVisualVoicemailClientTest* KrVisualVoicemailClientTest::getInstance(ConfigMap configMap)
{
    std::lock_guard<std::mutex> lock(instanceMutex);
    if (!instance)
        instance = new KrVisualVoicemailClientTest(std::move(configMap));
    return instance;
}

KrVisualVoicemailClientTest* KrVisualVoicemailClientTest::getInstance()
{
    std::lock_guard<std::mutex> lock(instanceMutex);
    return instance;
}

void KrVisualVoicemailClientTest::deleteInstance()
{
    KrVisualVoicemailClientTest* client = nullptr;
    {
        std::lock_guard<std::mutex> lock(instanceMutex);
        if (!instance)
            throw std::logic_error("Test VisualVoicemail Test Client not already created");
        Logger::getInstance().infoWithVersion(P + "deleteInstance:");
        client = instance;
        instance = nullptr;
    }
    delete client;
}

KrVisualVoicemailClientTest::KrVisualVoicemailClientTest(ConfigMap configMap)
{
    held(LogLevel::Info, P + "ctor:");
    initConfigMap(std::move(configMap));
    testHelper = std::make_unique<KrVisualVoicemailClientTestHelper>(*this);
    clearTestDb();
    addDefaultGreeting();
    loadTestDb();
    clientState = Enums::ClientState::Ok;
}

KrVisualVoicemailClientTest::~KrVisualVoicemailClientTest()
{
    Logger::getInstance().infoWithVersion(P + "dtor:");
    {
        // Running operation tasks end their delays at once and finish; they use this object.
        std::unique_lock<std::mutex> lock(tasksMutex);
        closing = true;
        tasksChanged.notify_all();
        tasksChanged.wait(lock, [this] { return runningTasks == 0; });
    }
    // Drops the events that have not fired and waits for a running trigger.
    testHelper.reset();
}

void KrVisualVoicemailClientTest::initConfigMap(ConfigMap configMap)
{
    const std::string p = P + "initConfigMap: ";
    for (const auto& [key, value] : configMap) {
        try {
            switch (key) {
            case Enums::ConfigKey::EnvironmentType:
                environmentType = VisualVoicemailUtils::EnvironmentTypeFromString(value);
                held(LogLevel::Info, p + "environmentType = " + Translate::EnvironmentTypeToString(environmentType));
                break;
            case Enums::ConfigKey::CertAuthLocation:
                held(LogLevel::Info, p + "testConfiguration = " + value);
                parseTestConfiguration(value);
                break;
            case Enums::ConfigKey::AttachmentDirectory:
                attachmentDirectory = value;
                break;
            case Enums::ConfigKey::LogLevel: {
                const LogLevel level = VisualVoicemailUtils::LogLevelFromString(value);
                held(LogLevel::Info, p + "logLevel = " + Translate::LogLevelToString(level));
                Logger::getInstance().setLogLevel(level);
                break;
            }
            default:
                // DbDirectory and CryptoKey: the simulated client has no store.
                break;
            }
        } catch (const std::invalid_argument& e) {
            held(LogLevel::Warn, p + e.what());
        }
    }
    held(LogLevel::Info, p + "attachmentDirectory = " + attachmentDirectory);
    if (attachmentDirectory.empty())
        return;
    std::error_code error;
    const std::filesystem::path directory(attachmentDirectory);
    const bool exists = std::filesystem::exists(directory, error);
    if (error) {
        held(LogLevel::Warn, p + "attachmentDirectory : exception caught: " + error.message());
        attachmentDirectory.clear();
    } else if (!exists) {
        held(LogLevel::Warn, p + "attachmentDirectory does not exist");
        attachmentDirectory.clear();
    } else if (!std::filesystem::is_directory(directory, error)) {
        held(LogLevel::Warn, p + "attachmentDirectory is not a directory");
        attachmentDirectory.clear();
    }
}

void KrVisualVoicemailClientTest::parseTestConfiguration(const std::string& text)
{
    const std::string p = P + "parseTestConfiguration: ";
    for (const std::string& part : VisualVoicemailUtils::SplitKeepEmpty(text, ',')) {
        const std::vector<std::string> sub = VisualVoicemailUtils::SplitKeepEmpty(part, ';');
        if (sub.size() != 3) {
            held(LogLevel::Error, p + "part does not contain 3 sub parts: " + part);
            continue;
        }
        const std::vector<std::string>& codes = actionCodes();
        if (std::find(codes.begin(), codes.end(), sub[0]) == codes.end()) {
            held(LogLevel::Error, p + "action not valid [" + sub[0] + "] for part [" + part + "]");
            continue;
        }
        if (sub[1] != "S" && sub[1] != "N" && sub[1] != "F" && sub[1] != "E") {
            held(LogLevel::Error, p + "status not valid [" + sub[1] + "] for part [" + part + "]");
            continue;
        }
        TestActionConfig action;
        action.status = sub[1];
        if (!parseDelay(sub[2], action.delayMs)) {
            held(LogLevel::Warn, p + "delay not valid [" + sub[2] + "] for part [" + part + "], 0 is being used");
            action.delayMs = 0;
        }
        testActions[sub[0]] = action;
    }
}

TestActionConfig KrVisualVoicemailClientTest::getTestActionConfig(const std::string& code) const
{
    const auto it = testActions.find(code);
    return it == testActions.end() ? TestActionConfig() : it->second;
}

void KrVisualVoicemailClientTest::addDefaultGreeting()
{
    const std::uint64_t now = static_cast<std::uint64_t>(std::time(nullptr));
    Data::KrGreeting greeting("VG_0", Enums::GreetingType::PhoneNumber, now, 0, "");
    greeting.setUpdateTimeSecs(now);
    greeting.setActiveFlag(true);
    std::lock_guard<std::mutex> lock(testMutex);
    addTestGreetingLocked(greeting, false);
}

// ---- Listener registration ------------------------------------------------------------------------

template <class Register>
void KrVisualVoicemailClientTest::forwardRegistration(const std::string& operation, Register registration)
{
    Logger::getInstance().infoWithVersion(P + operation + ":");
    try {
        registration();
    } catch (const Poco::Exception& e) {
        const std::string what = "Exception while " + operation + ": " + e.what();
        Log::error(P + operation + ": " + what);
        throw std::logic_error(what);
    }
}

void KrVisualVoicemailClientTest::registerProvisioningEvents(Events::IProvisioning* listener)
{
    forwardRegistration("registerProvisioningEvents", [&] { testHelper->registerProvisioningEvents(listener); });
}

void KrVisualVoicemailClientTest::unregisterProvisioningEvents(Events::IProvisioning* listener)
{
    forwardRegistration("unregisterProvisioningEvents", [&] { testHelper->unregisterProvisioningEvents(listener); });
}

void KrVisualVoicemailClientTest::registerVoicemailServerConnectionEvents(Events::IVoicemailServerConnection* listener)
{
    forwardRegistration("registerVoicemailServerConnectionEvents",
                        [&] { testHelper->registerVoicemailServerConnectionEvents(listener); });
}

void KrVisualVoicemailClientTest::unregisterVoicemailServerConnectionEvents(
    Events::IVoicemailServerConnection* listener)
{
    forwardRegistration("unregisterVoicemailServerConnectionEvents",
                        [&] { testHelper->unregisterVoicemailServerConnectionEvents(listener); });
}

void KrVisualVoicemailClientTest::registerVoicemailManagementEvents(Events::IVoicemailManagement* listener)
{
    forwardRegistration("registerVoicemailManagementEvents",
                        [&] { testHelper->registerVoicemailManagementEvents(listener); });
}

void KrVisualVoicemailClientTest::unregisterVoicemailManagementEvents(Events::IVoicemailManagement* listener)
{
    forwardRegistration("unregisterVoicemailManagementEvents",
                        [&] { testHelper->unregisterVoicemailManagementEvents(listener); });
}

void KrVisualVoicemailClientTest::registerLoggingEvents(Events::ILogging* listener)
{
    // Logs its own line after the held ones and hands them all to the new listener in order.
    Logger::getInstance().registerLoggingEvents(listener, P);
}

void KrVisualVoicemailClientTest::unregisterLoggingEvents(Events::ILogging* listener)
{
    Logger::getInstance().unregisterLoggingEvents(listener, P);
}

void KrVisualVoicemailClientTest::setLoggingLevel(Enums::LogLevel level)
{
    Logger::getInstance().setLoggingLevel(level, P);
}

Enums::LogLevel KrVisualVoicemailClientTest::getLoggingLevel() { return Logger::getInstance().getLoggingLevel(); }

// ---- Scheduling -----------------------------------------------------------------------------------

void KrVisualVoicemailClientTest::scheduleProvisioningEvent(Enums::ProvisioningState state, std::int32_t delayMs)
{
    KrVisualVoicemailClientTestHelper* h = testHelper.get();
    h->schedule(
        delayMs, [h, state](auto timer) { h->triggerProvisioning(timer, state); },
        std::make_unique<Events::ProvisioningEventArgs>(state), false);
}

void KrVisualVoicemailClientTest::scheduleGreetingAddedEvent(const Data::KrGreeting& greeting, bool replaceSameType,
                                                             std::int32_t delayMs)
{
    KrVisualVoicemailClientTestHelper* h = testHelper.get();
    h->schedule(
        delayMs,
        [h](auto timer) {
            h->triggerVoicemailMessageManagementGreeting(timer, Enums::VoicemailMessageManagementType::Add);
        },
        std::make_unique<Events::VoicemailManagementGreetingEventArgs>(Enums::VoicemailMessageManagementType::Add,
                                                                       greeting),
        replaceSameType);
}

void KrVisualVoicemailClientTest::scheduleGreetingUpdatedEvent(const Data::KrGreeting& greeting, std::int32_t delayMs)
{
    KrVisualVoicemailClientTestHelper* h = testHelper.get();
    h->schedule(
        delayMs,
        [h](auto timer) {
            h->triggerVoicemailMessageManagementGreeting(timer, Enums::VoicemailMessageManagementType::Update);
        },
        std::make_unique<Events::VoicemailManagementGreetingEventArgs>(Enums::VoicemailMessageManagementType::Update,
                                                                       greeting),
        false);
}

void KrVisualVoicemailClientTest::scheduleGreetingDeletedEvent(const Data::KrGreeting& greeting, std::int32_t delayMs)
{
    KrVisualVoicemailClientTestHelper* h = testHelper.get();
    h->schedule(
        delayMs,
        [h](auto timer) {
            h->triggerVoicemailMessageManagementGreeting(timer, Enums::VoicemailMessageManagementType::Delete);
        },
        std::make_unique<Events::VoicemailManagementGreetingEventArgs>(Enums::VoicemailMessageManagementType::Delete,
                                                                       greeting),
        false);
}

void KrVisualVoicemailClientTest::scheduleAttachmentAddedEvent(const Data::KrAttachment& attachment, bool forGreeting,
                                                               std::int32_t delayMs)
{
    KrVisualVoicemailClientTestHelper* h = testHelper.get();
    h->schedule(
        delayMs,
        [h](auto timer) {
            h->triggerVoicemailMessageManagementAttachment(timer, Enums::VoicemailMessageManagementType::Add);
        },
        std::make_unique<Events::VoicemailManagementAttachmentEventArgs>(Enums::VoicemailMessageManagementType::Add,
                                                                         attachment),
        forGreeting);
}

void KrVisualVoicemailClientTest::scheduleVoicemailUpdatedEvent(const Data::KrVoicemail& voicemail, std::int32_t delayMs)
{
    KrVisualVoicemailClientTestHelper* h = testHelper.get();
    h->schedule(
        delayMs,
        [h](auto timer) {
            h->triggerVoicemailMessageManagementVoicemail(timer, Enums::VoicemailMessageManagementType::Update);
        },
        std::make_unique<Events::VoicemailManagementMessageEventArgs>(Enums::VoicemailMessageManagementType::Update,
                                                                      voicemail),
        false);
}

void KrVisualVoicemailClientTest::scheduleVoicemailDeletedEvent(const Data::KrVoicemail& voicemail, std::int32_t delayMs)
{
    KrVisualVoicemailClientTestHelper* h = testHelper.get();
    h->schedule(
        delayMs,
        [h](auto timer) {
            h->triggerVoicemailMessageManagementVoicemail(timer, Enums::VoicemailMessageManagementType::Delete);
        },
        std::make_unique<Events::VoicemailManagementMessageEventArgs>(Enums::VoicemailMessageManagementType::Delete,
                                                                      voicemail),
        false);
}

void KrVisualVoicemailClientTest::scheduleServerConnectionEvent(Enums::VoicemailServerConnectionEventType type,
                                                                Enums::ServerTask task, std::int32_t delayMs,
                                                                const std::string& errorText,
                                                                const std::string& errorDescription)
{
    if (type == Enums::VoicemailServerConnectionEventType::Unknown)
        return;
    auto args = std::make_unique<Events::VoicemailServerConnectionEventArgs>(type);
    args->setVoicemailServerTask(task);
    if (!errorText.empty())
        args->setErrorText(errorText);
    if (!errorDescription.empty())
        args->setErrorDescription(errorDescription);
    KrVisualVoicemailClientTestHelper* h = testHelper.get();
    h->schedule(
        delayMs, [h, type](auto timer) { h->triggerVoicemailServerConnectionEvent(timer, type); }, std::move(args),
        false);
}

} // namespace KorvelVisualVoicemail
