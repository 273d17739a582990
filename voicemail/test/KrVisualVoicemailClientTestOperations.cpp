#include "voicemail/test/KrVisualVoicemailClientTest.h"

#include "voicemail/api/ExternalMessage.h"
#include "voicemail/api/ExternalMessageUtils.h"
#include "voicemail/api/StatusMessage.h"
#include "voicemail/api/SyncMessage.h"
#include "voicemail/api/Translate.h"
#include "voicemail/api/VisualVoicemailUtils.h"
#include "voicemail/api/VoicemailLog.h"

#include <chrono>
#include <ctime>
#include <stdexcept>
#include <system_error>

namespace KorvelVisualVoicemail {

using Enums::LogLevel;
using Enums::ProvisioningState;
using Utils::Logger;
using Utils::Translate;

namespace {

const std::string P = "KrVisualVoicemailClientTest::";

void infoWithVersion(const std::string& text) { Logger::getInstance().infoWithVersion(text); }

std::string flagText(bool value) { return value ? "1" : "0"; }

// Logs the fault at Error and throws it as std::invalid_argument.
[[noreturn]] void refuse(const std::string& name, const std::string& what)
{
    Log::error(P + name + ": " + what);
    throw std::invalid_argument(what);
}

} // namespace

// ---- The frame ------------------------------------------------------------------------------------

void KrVisualVoicemailClientTest::sleepMs(std::int32_t ms)
{
    if (ms <= 0)
        return;
    std::unique_lock<std::mutex> lock(tasksMutex);
    tasksChanged.wait_for(lock, std::chrono::milliseconds(ms), [this] { return closing; });
}

template <class Result>
std::future<Result> KrVisualVoicemailClientTest::startTask(const std::string& name, const TestActionConfig& action,
                                                           std::function<Result(const std::string& status)> body)
{
    {
        std::lock_guard<std::mutex> lock(tasksMutex);
        ++runningTasks;
    }
    // Counts the task out when it ends, however it ends; deletion of the client waits for that.
    struct Running {
        KrVisualVoicemailClientTest* client;
        ~Running()
        {
            std::lock_guard<std::mutex> lock(client->tasksMutex);
            --client->runningTasks;
            client->tasksChanged.notify_all();
        }
    };
    try {
        return std::async(std::launch::async, [this, name, action, body = std::move(body)]() -> Result {
            const Running running{this};
            sleepMs(action.delayMs);
            if (action.status == "E") {
                Log::error(P + name + ": Exception during " + name);
                throw std::logic_error("Exception during " + name);
            }
            return body(action.status);
        });
    } catch (...) {
        const Running running{this};
        throw;
    }
}

void KrVisualVoicemailClientTest::checkProvisioned(const std::string& name) const
{
    const ProvisioningState state = provisioningState.load();
    if (state != ProvisioningState::Provisioned)
        refuse(name, "State validation error, Provisioning state invalid: " + Translate::ProvisioningStateToString(state));
}

void KrVisualVoicemailClientTest::checkId(const std::string& name, const std::string& kind, const std::string& id)
{
    if (id.empty())
        refuse(name, "Parameter validation error, " + kind + " invalid [" + id + "], Cannot be empty");
}

// ---- Synchronous getters --------------------------------------------------------------------------

Enums::ClientType KrVisualVoicemailClientTest::getClientType() { return Enums::ClientType::Test; }

Enums::EnvironmentType KrVisualVoicemailClientTest::getEnvironmentType() { return environmentType; }

Enums::ClientState KrVisualVoicemailClientTest::getClientState()
{
    infoWithVersion(P + "getClientState:");
    infoWithVersion(P + "getClientState: ret = " + Translate::ClientStateToString(clientState));
    return clientState;
}

Enums::ProvisioningState KrVisualVoicemailClientTest::getProvisioningState()
{
    infoWithVersion(P + "getProvisioningState:");
    printTestDb();
    const ProvisioningState state = provisioningState.load();
    infoWithVersion(P + "getProvisioningState: ret = " + Translate::ProvisioningStateToString(state));
    return state;
}

IKrVisualVoicemailClient::StatusQueryData KrVisualVoicemailClientTest::getVoicemailStatusQueryData()
{
    infoWithVersion(P + "getVoicemailStatusQueryData:");
    const StatusQueryData data =
        Utils::ExternalMessageUtils::getInstance().getStatusQueryData(Enums::ClientType::Test, environmentType);
    infoWithVersion(P + "getVoicemailStatusQueryData: ret = " + VisualVoicemailUtils::ToString(data, ","));
    return data;
}

// ---- Provisioning ---------------------------------------------------------------------------------

std::future<Events::IncomingMessageAsyncResult>
KrVisualVoicemailClientTest::submitSetIncomingMessageAsync(const std::string& incomingMessage)
{
    const std::string name = "submitSetIncomingMessageAsync";
    if (provisioningState.load() == ProvisioningState::Unknown) {
        Logger& logger = Logger::getInstance();
        logger.log(LogLevel::Verbose, "Test Verbose");
        logger.log(LogLevel::Debug, "Test Debug");
        logger.log(LogLevel::Info, "Test Info");
        logger.log(LogLevel::Warn, "Test Warn");
        logger.log(LogLevel::Error, "Test Error");
        logger.log(LogLevel::Fatal, "Test Fatal");
    }
    // The STATUS text carries the account passwords: they never reach the log.
    infoWithVersion(P + name + ": incomingMessage = " + Message::ExternalMessage::maskPasswords(incomingMessage));
    return startTask<Events::IncomingMessageAsyncResult>(
        name, getTestActionConfig("SI"), [this, name, incomingMessage](const std::string& status) {
            Events::IncomingMessageAsyncResult result;
            if (status == "S")
                handleStatusText(incomingMessage, result);
            infoWithVersion(P + name + ": ret = " + result.toString());
            return result;
        });
}

void KrVisualVoicemailClientTest::handleStatusText(const std::string& text, Events::IncomingMessageAsyncResult& result)
{
    const std::string p = P + "submitSetIncomingMessageAsync: ";
    if (text.empty()) {
        Log::error(p + "Parameter validation error, incomingMessage invalid [" + text + "], Cannot be null or empty");
        return;
    }
    const std::unique_ptr<Message::ExternalMessage> message =
        Utils::ExternalMessageUtils::getInstance().parseMessage(text, Enums::ClientType::Test);
    if (!message) {
        Log::error(p + "Data ignored: incomingMessage cannot be parsed, incomingMessage not needed");
        return;
    }
    const auto* statusMessage = dynamic_cast<const Message::StatusMessage*>(message.get());
    if (!statusMessage) {
        Log::error(p + "Data ignored: incomingMessage cannot be parsed as a Status message, incomingMessage not needed");
        return;
    }
    result.setMessagePayloadType(Enums::MessagePayloadType::Status);
    // The text forms leave the passwords out.
    Log::debug(p + "statusMessage = " + statusMessage->toString());
    if (!statusMessage->isValid())
        return;
    const Data::StatusConfig current = getTestStatusConfig();
    Log::debug(p + "curStatusConfig = " + current.toString());
    if (current.getClientType() != Enums::ClientType::Test) {
        Log::error(p + "Mode validation error, Client mode inconsistent with db's, " +
                   Translate::ClientTypeToString(current.getClientType()));
        return;
    }
    std::unique_ptr<Data::StatusConfig> config = statusMessage->toStatusConfig();
    config->setClientType(Enums::ClientType::Test);
    config->setEnvironmentType(environmentType);
    if (!updateTestStatusConfig(*config))
        return;
    result.setConsumed(true);
    const ProvisioningState state = testHelper->deriveProvisioningState(*statusMessage);
    Log::info(p + "new state = " + Translate::ProvisioningStateToString(state));
    if (state != provisioningState.load())
        scheduleProvisioningEvent(state, getTestActionConfig("SI").delayMs);
}

std::future<bool> KrVisualVoicemailClientTest::isProvisionedAsync()
{
    const std::string name = "isProvisionedAsync";
    infoWithVersion(P + name + ":");
    return startTask<bool>(name, getTestActionConfig("IP"), [this, name](const std::string& status) {
        const bool ret = status == "S" && provisioningState.load() == ProvisioningState::Provisioned;
        infoWithVersion(P + name + ": ret = " + flagText(ret));
        return ret;
    });
}

std::future<bool> KrVisualVoicemailClientTest::submitResetAsync()
{
    const std::string name = "submitResetAsync";
    infoWithVersion(P + name + ":");
    const TestActionConfig action = getTestActionConfig("RS");
    return startTask<bool>(name, action, [this, name, action](const std::string& status) {
        bool ret = false;
        if (status == "S" || status == "F") {
            ret = clearTestDb();
            if (ret && status == "S" && provisioningState.load() != ProvisioningState::Unknown)
                scheduleProvisioningEvent(ProvisioningState::Unknown, action.delayMs);
        }
        infoWithVersion(P + name + ": ret = " + flagText(ret));
        return ret;
    });
}

// ---- Server synchronisation and queries -----------------------------------------------------------

std::future<bool> KrVisualVoicemailClientTest::submitBeginVoicemailServerSynchronizationAsync(Enums::SynchType synchType)
{
    const std::string name = "submitBeginVoicemailServerSynchronizationAsync";
    infoWithVersion(P + name + ":");
    checkProvisioned(name);
    const TestActionConfig action = getTestActionConfig("BS");
    return startTask<bool>(name, action, [this, name, action, synchType](const std::string& status) {
        const Enums::ServerTask task = synchType == Enums::SynchType::Voicemails
                                           ? Enums::ServerTask::SyncServerMessageVoicemails
                                       : synchType == Enums::SynchType::Greetings
                                           ? Enums::ServerTask::SyncServerMessageGreetings
                                           : Enums::ServerTask::SyncServerMessages;
        bool ret = false;
        if (status == "S") {
            scheduleServerConnectionEvent(Enums::VoicemailServerConnectionEventType::SynchBegin, task, 0, "", "");
            scheduleServerConnectionEvent(Enums::VoicemailServerConnectionEventType::SyncEnd, task, action.delayMs, "",
                                          "");
            ret = true;
        } else if (status == "F") {
            scheduleServerConnectionEvent(Enums::VoicemailServerConnectionEventType::Error, task, 0, "Error Text",
                                          "Error Description");
            ret = true;
        }
        infoWithVersion(P + name + ": ret = " + flagText(ret));
        return ret;
    });
}

std::future<IKrVisualVoicemailClient::ServerConfig> KrVisualVoicemailClientTest::getVoicemailServerConfigAsync()
{
    const std::string name = "getVoicemailServerConfigAsync";
    infoWithVersion(P + name + ":");
    checkProvisioned(name);
    return startTask<ServerConfig>(name, getTestActionConfig("VC"), [this, name](const std::string& status) {
        const ServerConfig ret = status == "S" ? getTestServerConfig() : ServerConfig();
        infoWithVersion(P + name + ": ret = " + VisualVoicemailUtils::ToString(ret, ","));
        return ret;
    });
}

std::future<IKrVisualVoicemailClient::ServerUsage> KrVisualVoicemailClientTest::getVoicemailServerUsageAsync()
{
    const std::string name = "getVoicemailServerUsageAsync";
    infoWithVersion(P + name + ":");
    checkProvisioned(name);
    return startTask<ServerUsage>(name, getTestActionConfig("VU"), [this, name](const std::string& status) {
        const ServerUsage ret = status == "S" ? getTestServerUsage() : ServerUsage();
        infoWithVersion(P + name + ": ret = " + VisualVoicemailUtils::ToString(ret, ","));
        return ret;
    });
}

std::future<std::vector<Data::KrVoicemail>>
KrVisualVoicemailClientTest::getVoicemailMessagesAsync(std::uint64_t notBeforeTimestampSecs,
                                                       std::uint64_t notAfterTimestampSecs,
                                                       Enums::TimestampType timestampType,
                                                       Enums::OrderByType orderByType)
{
    const std::string name = "getVoicemailMessagesAsync";
    infoWithVersion(P + name + ": notBeforeTimestampSecs = " + std::to_string(notBeforeTimestampSecs) +
                    ", notAfterTimestampSecs = " + std::to_string(notAfterTimestampSecs) +
                    ", timestampType = " + Translate::TimestampTypeToString(timestampType) +
                    ", orderByType = " + Translate::OrderByTypeToString(orderByType));
    const std::string fault = KrVisualVoicemailClientBase::validateVoicemailMessagesParameters(
        notBeforeTimestampSecs, notAfterTimestampSecs, timestampType, orderByType);
    if (!fault.empty())
        refuse(name, "Parameter validation error, " + fault);
    return startTask<std::vector<Data::KrVoicemail>>(
        name, getTestActionConfig("VM"),
        [this, name, notBeforeTimestampSecs, notAfterTimestampSecs, timestampType,
         orderByType](const std::string& status) {
            const std::vector<Data::KrVoicemail> ret =
                status == "S" ? getTestVoicemails(notBeforeTimestampSecs, notAfterTimestampSecs, timestampType,
                                                  orderByType)
                              : std::vector<Data::KrVoicemail>();
            infoWithVersion(P + name + ": ret = " + VisualVoicemailUtils::ToString(ret, ","));
            return ret;
        });
}

std::future<std::int32_t> KrVisualVoicemailClientTest::getUnseenVoicemailMessageCountAsync()
{
    const std::string name = "getUnseenVoicemailMessageCountAsync";
    infoWithVersion(P + name + ":");
    return startTask<std::int32_t>(name, getTestActionConfig("UC"), [this, name](const std::string& status) {
        const std::int32_t ret = status == "S" ? countTestUnseenVoicemails() : 0;
        infoWithVersion(P + name + ": ret = " + std::to_string(ret));
        return ret;
    });
}

std::future<std::vector<Data::KrGreeting>> KrVisualVoicemailClientTest::getVoicemailGreetingsAsync()
{
    const std::string name = "getVoicemailGreetingsAsync";
    infoWithVersion(P + name + ":");
    return startTask<std::vector<Data::KrGreeting>>(
        name, getTestActionConfig("VG"), [this, name](const std::string& status) {
            const std::vector<Data::KrGreeting> ret =
                status == "S" ? getTestGreetingList() : std::vector<Data::KrGreeting>();
            infoWithVersion(P + name + ": ret = " + VisualVoicemailUtils::ToString(ret, ","));
            return ret;
        });
}

std::future<Data::KrAttachment> KrVisualVoicemailClientTest::getAttachmentAsync(const std::string& attachmentId)
{
    const std::string name = "getAttachmentAsync";
    infoWithVersion(P + name + ": attachmentId = " + attachmentId);
    if (attachmentId.empty())
        refuse(name, "AttachmentId Invalid [" + attachmentId + "]");
    return startTask<Data::KrAttachment>(
        name, getTestActionConfig("AT"), [this, name, attachmentId](const std::string& status) {
            if (status != "S")
                return Data::KrAttachment();
            try {
                const Data::KrAttachment ret = getTestAttachment(attachmentId);
                infoWithVersion(P + name + ": ret = " + ret.toString());
                return ret;
            } catch (const std::logic_error&) {
                Log::error(P + name + ": AttachmentId Not Found [" + attachmentId + "]");
                throw;
            }
        });
}

std::future<IKrVisualVoicemailClient::Bytes>
KrVisualVoicemailClientTest::getAttachmentContentAsync(const std::string& attachmentId)
{
    const std::string name = "getAttachmentContentAsync";
    infoWithVersion(P + name + ": attachmentId = " + attachmentId);
    if (attachmentId.empty())
        refuse(name, "AttachmentId Invalid [" + attachmentId + "]");
    return startTask<Bytes>(name, getTestActionConfig("AC"), [this, name, attachmentId](const std::string& status) {
        if (status != "S")
            return Bytes();
        Data::KrAttachment attachment;
        try {
            attachment = getTestAttachment(attachmentId);
        } catch (const std::logic_error&) {
            Log::error(P + name + ": AttachmentId Not Found [" + attachmentId + "]");
            throw;
        }
        if (attachment.getFilename().empty())
            refuse(name, "Attachment Not Valid [" + attachmentId + "]");
        Bytes content;
        try {
            content = VisualVoicemailUtils::ReadFileContent(attachment.getPath(), attachment.getFilename());
        } catch (const std::exception& e) {
            Log::warn(P + name + ": Exception while accessing attachment file: " + e.what());
            return Bytes();
        }
        if (content.empty())
            refuse(name, "Attachment Not Found [" + attachmentId + "]");
        infoWithVersion(P + name + ": ret size = " + std::to_string(content.size()));
        return content;
    });
}

// ---- Voicemail and greeting changes ---------------------------------------------------------------

std::future<bool> KrVisualVoicemailClientTest::recordOperation(const std::string& name, const std::string& code,
                                                               bool blocking, std::function<bool()> work)
{
    return startTask<bool>(name, getTestActionConfig(code),
                           [this, name, blocking, work = std::move(work)](const std::string& status) {
                               bool ret = false;
                               if (status == "S") {
                                   ret = work();
                                   // The twin answers once the scheduled change has been applied.
                                   if (ret && blocking)
                                       sleepMs(3000);
                               } else if (status == "F") {
                                   ret = !blocking;
                               }
                               infoWithVersion(P + name + ": ret = " + flagText(ret));
                               return ret;
                           });
}

bool KrVisualVoicemailClientTest::deleteVoicemailWork(const std::string& name, const std::string& id)
{
    const Data::KrVoicemail vm = getTestVoicemail(id);
    if (vm.getId().empty())
        refuse(name, "Parameter verification error, voicemailMessageId invalid [" + id + "], Voicemail message not found");
    Log::debug(P + name + ": vm = " + vm.toString());
    const Data::KrVoicemail newVm = vm;
    Log::debug(P + name + ": newVm = " + newVm.toString());
    scheduleVoicemailDeletedEvent(newVm, 0);
    return true;
}

bool KrVisualVoicemailClientTest::markSeenWork(const std::string& name, const std::string& id)
{
    const Data::KrVoicemail vm = getTestVoicemail(id);
    if (vm.getId().empty())
        refuse(name, "Parameter verification error, voicemailMessageId invalid [" + id + "], Voicemail message not found");
    Log::debug(P + name + ": vm = " + vm.toString());
    if (!vm.isUnseenFlag()) {
        Log::warn(P + name + ": unseenFlag already cleared");
        return false;
    }
    Data::KrVoicemail newVm = vm;
    newVm.setUnseenFlag(false);
    Log::debug(P + name + ": newVm = " + newVm.toString());
    scheduleVoicemailUpdatedEvent(newVm, 0);
    return true;
}

bool KrVisualVoicemailClientTest::setGreetingActiveWork(const std::string& name, const std::string& id)
{
    const Data::KrGreeting greeting = getTestGreeting(id);
    if (greeting.getId().empty())
        refuse(name, "Parameter verification error, voicemailGreetingId invalid [" + id + "], Greeting not found");
    Log::debug(P + name + ": greeting = " + greeting.toString());
    if (greeting.getActiveFlag()) {
        Log::warn(P + name + ": greeting already active");
        return false;
    }
    Data::KrGreeting newG = greeting;
    newG.setActiveFlag(true);
    Log::debug(P + name + ": newG = " + newG.toString());
    scheduleGreetingUpdatedEvent(newG, 0);
    return true;
}

bool KrVisualVoicemailClientTest::deleteGreetingWork(const std::string& name, const std::string& id)
{
    const Data::KrGreeting greeting = getTestGreeting(id);
    if (greeting.getId().empty())
        refuse(name, "Parameter verification error, voicemailGreetingId invalid [" + id + "], Greeting not found");
    if (greeting.getType() == Enums::GreetingType::PhoneNumber)
        refuse(name, "Parameter verification error, voicemailGreetingId invalid [" + id +
                         "], GreetingType PhoneNumber cannot be deleted");
    Log::debug(P + name + ": greeting = " + greeting.toString());
    const Data::KrGreeting newG = greeting;
    Log::debug(P + name + ": newG = " + newG.toString());
    scheduleGreetingDeletedEvent(newG, 0);
    return true;
}

bool KrVisualVoicemailClientTest::newGreetingWork(const std::string& name, Enums::GreetingType type,
                                                  const GreetingMap& greetingMap, bool replaceSameType)
{
    const auto value = [&greetingMap](Enums::GreetingKey key) {
        const auto it = greetingMap.find(key);
        return it == greetingMap.end() ? std::string() : it->second;
    };
    const std::uint64_t now = static_cast<std::uint64_t>(std::time(nullptr));
    const std::string greetingId = VisualVoicemailUtils::GenerateGreetingId(now);
    const std::string attachmentId = VisualVoicemailUtils::GenerateAttachmentId(now);
    const std::string dataPath = value(Enums::GreetingKey::DataPath);
    const std::string dataFile = value(Enums::GreetingKey::DataFile);
    const std::string contentType = value(Enums::GreetingKey::ContentType);
    // The front part has checked the duration.
    const std::int32_t duration = static_cast<std::int32_t>(std::strtol(value(Enums::GreetingKey::ContentDuration).c_str(),
                                                                        nullptr, 10));
    const std::uint64_t size = VisualVoicemailUtils::FileSize(VisualVoicemailUtils::GetFullPath(dataPath, dataFile));

    Data::KrGreeting greeting(greetingId, type, now, duration, attachmentId);
    greeting.setUpdateTimeSecs(now);
    greeting.setActiveFlag(true);
    const std::string fileName = attachmentId + VisualVoicemailUtils::GetAttachmentFileName(contentType);
    const Data::KrAttachment attachment(attachmentId, attachmentDirectory, fileName, contentType,
                                        static_cast<std::uint32_t>(size), greetingId);
    if (attachmentDirectory.empty() || !VisualVoicemailUtils::CopyFile(dataPath, dataFile, attachmentDirectory, fileName)) {
        Log::error(P + name + ": Internal error, Processing inputs, Cannot copy data file");
        throw std::invalid_argument("Internal error: Processing inputs, Cannot copy data file");
    }
    Log::debug(P + name + ": newGreeting = " + greeting.toString());
    scheduleGreetingAddedEvent(greeting, replaceSameType, 0);
    Log::debug(P + name + ": newAttachment = " + attachment.toString());
    scheduleAttachmentAddedEvent(attachment, true, 500);
    return true;
}

std::future<bool> KrVisualVoicemailClientTest::deleteVoicemail(const std::string& name, const std::string& id,
                                                               bool blocking)
{
    infoWithVersion(P + name + ": voicemailMessageId = " + id);
    checkProvisioned(name);
    checkId(name, "voicemailMessageId", id);
    return recordOperation(name, "DM", blocking, [this, name, id] { return deleteVoicemailWork(name, id); });
}

std::future<bool> KrVisualVoicemailClientTest::markSeen(const std::string& name, const std::string& id, bool blocking)
{
    infoWithVersion(P + name + ": voicemailMessageId = " + id);
    checkProvisioned(name);
    checkId(name, "voicemailMessageId", id);
    return recordOperation(name, "MS", blocking, [this, name, id] { return markSeenWork(name, id); });
}

std::future<bool> KrVisualVoicemailClientTest::setGreetingActive(const std::string& name, const std::string& id,
                                                                 bool blocking)
{
    infoWithVersion(P + name + ": voicemailGreetingId = " + id);
    checkProvisioned(name);
    checkId(name, "voicemailGreetingId", id);
    return recordOperation(name, "GT", blocking, [this, name, id] { return setGreetingActiveWork(name, id); });
}

std::future<bool> KrVisualVoicemailClientTest::deleteGreeting(const std::string& name, const std::string& id,
                                                              bool blocking)
{
    infoWithVersion(P + name + ": voicemailGreetingId = " + id);
    checkProvisioned(name);
    checkId(name, "voicemailGreetingId", id);
    return recordOperation(name, "DG", blocking, [this, name, id] { return deleteGreetingWork(name, id); });
}

std::future<bool> KrVisualVoicemailClientTest::newGreeting(const std::string& name, Enums::GreetingType type,
                                                           GreetingMap greetingMap, bool replaceSameType, bool blocking)
{
    infoWithVersion(P + name + ": greetingType = " + Translate::GreetingTypeToString(type) +
                    ", greetingMap = " + VisualVoicemailUtils::ToString(greetingMap, ",") +
                    ", deleteGreetingsOfSameTypeFlag = " + flagText(replaceSameType));
    checkProvisioned(name);
    const std::string fault = testHelper->validateNewGreetingParameters(type, greetingMap);
    if (!fault.empty())
        refuse(name, "Parameter validation error, " + fault);
    return recordOperation(name, "GA", blocking, [this, name, type, greetingMap, replaceSameType] {
        return newGreetingWork(name, type, greetingMap, replaceSameType);
    });
}

std::future<bool> KrVisualVoicemailClientTest::submitDeleteVoicemailMessageAsync(const std::string& voicemailMessageId)
{
    return deleteVoicemail("submitDeleteVoicemailMessageAsync", voicemailMessageId, false);
}

std::future<bool> KrVisualVoicemailClientTest::deleteVoicemailMessageAsync(const std::string& voicemailMessageId)
{
    return deleteVoicemail("deleteVoicemailMessageAsync", voicemailMessageId, true);
}

std::future<bool> KrVisualVoicemailClientTest::submitMarkVoicemailMessageSeenAsync(const std::string& voicemailMessageId)
{
    return markSeen("submitMarkVoicemailMessageSeenAsync", voicemailMessageId, false);
}

std::future<bool> KrVisualVoicemailClientTest::markVoicemailMessageSeenAsync(const std::string& voicemailMessageId)
{
    return markSeen("markVoicemailMessageSeenAsync", voicemailMessageId, true);
}

std::future<bool> KrVisualVoicemailClientTest::submitSetVoicemailNewGreetingActiveAsync(
    Enums::GreetingType greetingType, GreetingMap greetingMap, bool deleteGreetingsOfSameTypeFlag)
{
    return newGreeting("submitSetVoicemailNewGreetingActiveAsync", greetingType, std::move(greetingMap),
                       deleteGreetingsOfSameTypeFlag, false);
}

std::future<bool> KrVisualVoicemailClientTest::setVoicemailNewGreetingActiveAsync(Enums::GreetingType greetingType,
                                                                                  GreetingMap greetingMap,
                                                                                  bool deleteGreetingsOfSameTypeFlag)
{
    return newGreeting("setVoicemailNewGreetingActiveAsync", greetingType, std::move(greetingMap),
                       deleteGreetingsOfSameTypeFlag, true);
}

std::future<bool> KrVisualVoicemailClientTest::submitSetVoicemailGreetingActiveAsync(const std::string& voicemailGreetingId)
{
    return setGreetingActive("submitSetVoicemailGreetingActiveAsync", voicemailGreetingId, false);
}

std::future<bool> KrVisualVoicemailClientTest::setVoicemailGreetingActiveAsync(const std::string& voicemailGreetingId)
{
    return setGreetingActive("setVoicemailGreetingActiveAsync", voicemailGreetingId, true);
}

std::future<bool> KrVisualVoicemailClientTest::submitDeleteVoicemailGreetingAsync(const std::string& voicemailGreetingId)
{
    return deleteGreeting("submitDeleteVoicemailGreetingAsync", voicemailGreetingId, false);
}

std::future<bool> KrVisualVoicemailClientTest::deleteVoicemailGreetingAsync(const std::string& voicemailGreetingId)
{
    return deleteGreeting("deleteVoicemailGreetingAsync", voicemailGreetingId, true);
}

} // namespace KorvelVisualVoicemail
