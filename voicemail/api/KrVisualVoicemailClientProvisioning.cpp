// Provisioning, the carrier's notification texts, mailbox synchronisation and the server queries.
#include "voicemail/api/KrVisualVoicemailClient.h"

#include "voicemail/api/ExternalMessageUtils.h"
#include "voicemail/api/Translate.h"
#include "voicemail/api/VisualVoicemailUtils.h"
#include "voicemail/api/VoicemailLog.h"
#include "voicemail/db/DbManager.h"
#include "voicemail/imap/ImapConnectionManager.h"

#include <stdexcept>

namespace KorvelVisualVoicemail {

using Enums::ClientType;
using Enums::MailboxType;
using Enums::ProvisioningState;
using Events::IncomingMessageAsyncResult;
using Utils::Translate;

namespace {

const std::string P = "KrVisualVoicemailClient::";

void infoWithVersion(const std::string& text) { Utils::Logger::getInstance().infoWithVersion(text); }

std::string prefix(ClientOperation operation) { return P + ClientOperationToString(operation); }

Db::DbManager& store() { return *Db::DbManager::getInstance(); }
Imap::ImapConnectionManager& engine() { return *Imap::ImapConnectionManager::getInstance(); }

} // namespace

void KrVisualVoicemailClient::changeProvisioningState(ProvisioningState state, const std::string& errorText)
{
    if (mProvisioningState.exchange(state) == state)
        return;
    Events::ProvisioningEventArgs args(state);
    if (!errorText.empty())
        args.setErrorText(errorText);
    mHelper->raiseProvisioningEvent(args);
}

bool KrVisualVoicemailClient::checkStoredMode(const Data::StatusConfig& config, const std::string& operationName)
{
    const bool clientMatches = config.getClientType() == ClientType::Real;
    const bool environmentMatches = config.getEnvironmentType() == mEnvironmentType;
    if (!clientMatches)
        Log::error(P + operationName + ": Mode validation error, Client mode inconsistent with db's: " +
                   Translate::ClientTypeToString(config.getClientType()));
    if (!environmentMatches)
        Log::error(P + operationName + ": Mode validation error, Environment type inconsistent with db's: " +
                   Translate::EnvironmentTypeToString(config.getEnvironmentType()));
    return clientMatches && environmentMatches;
}

// ---------------------------------------------------------------------------------------------
// Status query data

IKrVisualVoicemailClient::StatusQueryData KrVisualVoicemailClient::getVoicemailStatusQueryData()
{
    frame(ClientOperation::getVoicemailStatusQueryData, ":", true, false);
    StatusQueryData data = Utils::ExternalMessageUtils::getInstance().getStatusQueryData(ClientType::Real,
                                                                                          mEnvironmentType);
    infoWithVersion(prefix(ClientOperation::getVoicemailStatusQueryData) +
                    ": ret = " + VisualVoicemailUtils::ToString(data, ","));
    return data;
}

// ---------------------------------------------------------------------------------------------
// Notification texts

std::future<IncomingMessageAsyncResult>
KrVisualVoicemailClient::submitSetIncomingMessageAsync(const std::string& incomingMessage)
{
    const ClientOperation operation = ClientOperation::submitSetIncomingMessageAsync;
    frame(operation, ":", true, false);
    return launch([this, incomingMessage] {
        const std::string p = prefix(ClientOperation::submitSetIncomingMessageAsync);
        IncomingMessageAsyncResult result;
        if (incomingMessage.empty()) {
            Log::error(p + ": Parameter validation error, incomingMessage invalid [" + incomingMessage +
                       "], Cannot be null or empty");
        } else {
            const std::unique_ptr<Message::ExternalMessage> message =
                Utils::ExternalMessageUtils::getInstance().parseMessage(incomingMessage, ClientType::Real);
            if (!message)
                Log::error(p + ": Data ignored: incomingMessage cannot be parsed, incomingMessage not needed");
            else if (const auto* status = dynamic_cast<const Message::StatusMessage*>(message.get()))
                handleStatusMessage(*status, result);
            else if (const auto* sync = dynamic_cast<const Message::SyncMessage*>(message.get()))
                handleSyncMessage(*sync, result);
        }
        infoWithVersion(p + ": ret = " + result.toString());
        return result;
    });
}

void KrVisualVoicemailClient::handleStatusMessage(const Message::StatusMessage& message,
                                                  IncomingMessageAsyncResult& result)
{
    const std::string p = prefix(ClientOperation::submitSetIncomingMessageAsync);
    result.setMessagePayloadType(Enums::MessagePayloadType::Status);
    // The text forms mask the passwords.
    Log::debug(p + ": statusMessage = " + message.toString());
    if (!message.isValid()) {
        Log::error(p + ": Parameter validation error: statusMessage is not valid");
        return;
    }
    const Data::StatusConfig current = store().getStatusConfig();
    Log::debug(p + ": curStatusConfig = " + current.toString());
    if (!current.isSet()) {
        Log::error(p + ": Mode validation error, Client mode and/or Environment type inconsistent with unknown db's");
        return;
    }
    if (!checkStoredMode(current, ClientOperationToString(ClientOperation::submitSetIncomingMessageAsync)))
        return;

    std::unique_ptr<Data::StatusConfig> config = message.toStatusConfig();
    config->setClientType(ClientType::Real);
    config->setEnvironmentType(mEnvironmentType);
    if (!store().updateStatusConfig(*config))
        return;

    result.setConsumed(true);
    const ProvisioningState state = mHelper->deriveProvisioningState(message);
    Log::info(p + ": new state = " + Translate::ProvisioningStateToString(state));
    const std::string errorText =
        state == ProvisioningState::Error
            ? "Status response return code = " + VisualVoicemailUtils::StatusReturnCodeToString(message.getStatusReturnCode())
            : std::string();
    changeProvisioningState(state, errorText);
}

void KrVisualVoicemailClient::handleSyncMessage(const Message::SyncMessage& message,
                                                IncomingMessageAsyncResult& result)
{
    const std::string p = prefix(ClientOperation::submitSetIncomingMessageAsync);
    result.setMessagePayloadType(Enums::MessagePayloadType::Synch);
    Log::debug(p + ": syncMessage = " + message.toString());
    if (!message.isValid()) {
        Log::error(p + ": Parameter validation error: syncMessage is not valid");
        return;
    }
    const ProvisioningState state = mProvisioningState.load();
    if (state != ProvisioningState::Provisioned) {
        Log::error(p + ": State validation error, Provisioning state invalid: " +
                   Translate::ProvisioningStateToString(state));
        return;
    }

    const auto voicemailUids = [] { return VisualVoicemailUtils::GetVoicemailUids(store().getAllVoicemailMessages()); };
    switch (message.getEventType()) {
    case Enums::SyncEventType::NewMessage:
        if (message.getMessageCount() <= 1) {
            if (store().getVoicemailMessage(message.getMessageUid()).hasId()) {
                Log::warn(p + ": " + VisualVoicemailUtils::SyncEventTypeToString(message.getEventType()) +
                          " uid already exists");
                return;
            }
            engine().submitGetServerMessageAsync(message.getMessageUid(), MailboxType::Inbox);
        } else {
            const std::vector<std::uint32_t> uids = voicemailUids();
            if (uids.empty())
                engine().submitSyncServerMessageAsync({}, {}, MailboxType::Inbox, MailboxType::None);
            else
                engine().submitGetServerMessagesSinceAsync(uids, MailboxType::Inbox);
        }
        break;
    case Enums::SyncEventType::MailboxUpdate:
        engine().submitSyncServerMessageAsync(voicemailUids(), {}, MailboxType::Inbox, MailboxType::None);
        break;
    case Enums::SyncEventType::GreetingsUpdate:
        engine().submitSyncServerMessageAsync(VisualVoicemailUtils::GetGreetingUids(store().getAllVoicemailGreetings()),
                                              {}, MailboxType::Greetings, MailboxType::None);
        break;
    default:
        Log::error(p + ": Parameter validation error: syncMessage eventType is not valid");
        return;
    }
    result.setConsumed(true);
}

// ---------------------------------------------------------------------------------------------
// Provisioned test and reset

std::future<bool> KrVisualVoicemailClient::isProvisionedAsync()
{
    frame(ClientOperation::isProvisionedAsync, ":", true, false);
    return launch([this] {
        const std::string name = ClientOperationToString(ClientOperation::isProvisionedAsync);
        const std::string p = P + name;
        const Data::StatusConfig config = store().getStatusConfig();
        Log::debug(p + ": curStatusConfig = " + config.toString());
        if (!config.isSet()) {
            Log::error(p + ": Mode validation error, Client mode and/or Environment type inconsistent with unknown "
                           "db's");
            throw std::logic_error(
                "Mode validation error: Client mode and/or Environment type inconsistent with unknown db's");
        }
        if (!checkStoredMode(config, name))
            throw std::logic_error(
                "Mode validation error: Client mode and/or Environment type inconsistent with db's: " +
                Translate::ClientTypeToString(config.getClientType()) + "," +
                Translate::EnvironmentTypeToString(config.getEnvironmentType()));

        const bool provisioned = config.isProvisioned();
        if (provisioned) {
            const ProvisioningState state = mHelper->deriveProvisioningState(config);
            Log::debug(p + ": new state = " + Translate::ProvisioningStateToString(state));
            mProvisioningState.store(state); // silently: no event
        }
        infoWithVersion(p + ": ret = " + (provisioned ? "1" : "0"));
        return provisioned;
    });
}

std::future<bool> KrVisualVoicemailClient::submitResetAsync()
{
    frame(ClientOperation::submitResetAsync, ":", true, false);
    return launch([this] {
        const bool cleared = store().clearDb(true);
        if (cleared)
            changeProvisioningState(ProvisioningState::Unknown, std::string());
        infoWithVersion(prefix(ClientOperation::submitResetAsync) + ": ret = " + (cleared ? "1" : "0"));
        return cleared;
    });
}

// ---------------------------------------------------------------------------------------------
// Synchronisation and server queries

std::future<bool> KrVisualVoicemailClient::submitBeginVoicemailServerSynchronizationAsync(Enums::SynchType synchType)
{
    frame(ClientOperation::submitBeginVoicemailServerSynchronizationAsync,
          ": synchType = " + Translate::SynchTypeToString(synchType), true, true);
    return launch([synchType] {
        std::vector<std::uint32_t> voicemailUids;
        std::vector<std::uint32_t> greetingUids;
        if (synchType != Enums::SynchType::Greetings)
            voicemailUids = VisualVoicemailUtils::GetVoicemailUids(store().getAllVoicemailMessages());
        if (synchType != Enums::SynchType::Voicemails)
            greetingUids = VisualVoicemailUtils::GetGreetingUids(store().getAllVoicemailGreetings());
        switch (synchType) {
        case Enums::SynchType::Voicemails:
            engine().submitSyncServerMessageAsync(voicemailUids, {}, MailboxType::Inbox, MailboxType::None);
            break;
        case Enums::SynchType::Greetings:
            engine().submitSyncServerMessageAsync(greetingUids, {}, MailboxType::Greetings, MailboxType::None);
            break;
        default:
            engine().submitSyncServerMessageAsync(voicemailUids, greetingUids, MailboxType::Inbox,
                                                  MailboxType::Greetings);
            break;
        }
        infoWithVersion(prefix(ClientOperation::submitBeginVoicemailServerSynchronizationAsync) + ": ret = 1");
        return true;
    });
}

std::future<IKrVisualVoicemailClient::ServerConfig> KrVisualVoicemailClient::getVoicemailServerConfigAsync()
{
    frame(ClientOperation::getVoicemailServerConfigAsync, ":", true, true);
    return launch([this] {
        const ClientOperation operation = ClientOperation::getVoicemailServerConfigAsync;
        const CancelFlag flag = std::make_shared<std::atomic<bool>>(false);
        const ServerConfig config = awaitImap(operation, engine().getVoicemailServerConfigAsync(flag), flag);
        infoWithVersion(prefix(operation) + ": ret = " + VisualVoicemailUtils::ToString(config, ","));
        return config;
    });
}

std::future<IKrVisualVoicemailClient::ServerUsage> KrVisualVoicemailClient::getVoicemailServerUsageAsync()
{
    frame(ClientOperation::getVoicemailServerUsageAsync, ":", true, true);
    return launch([this] {
        const ClientOperation operation = ClientOperation::getVoicemailServerUsageAsync;
        const CancelFlag flag = std::make_shared<std::atomic<bool>>(false);
        const ServerUsage usage = awaitImap(operation, engine().getVoicemailServerUsageAsync(flag), flag);
        infoWithVersion(prefix(operation) + ": ret = " + VisualVoicemailUtils::ToString(usage, ","));
        return usage;
    });
}

} // namespace KorvelVisualVoicemail
