#pragma once

#include "voicemail/api/KorvelVisualVoicemailExport.h"

#include <cstdint>
#include <string>

namespace KorvelVisualVoicemail {

// The operations of the client interface, numbered for the name and time-out tables. For the slots
// 0 to 33 the value is the slot number plus one; the last two are in the opposite order of their
// slots (the setter's slot comes first).
enum class ClientOperation : std::int32_t {
    Unknown,
    getClientType,
    getEnvironmentType,
    getClientState,
    getVoicemailStatusQueryData,
    submitSetIncomingMessageAsync,
    registerProvisioningEvents,
    unregisterProvisioningEvents,
    isProvisionedAsync,
    submitResetAsync,
    getProvisioningState,
    registerVoicemailServerConnectionEvents,
    unregisterVoicemailServerConnectionEvents,
    submitBeginVoicemailServerSynchronizationAsync,
    getVoicemailServerConfigAsync,
    getVoicemailServerUsageAsync,
    registerVoicemailManagementEvents,
    unregisterVoicemailManagementEvents,
    submitDeleteVoicemailMessageAsync,
    deleteVoicemailMessageAsync,
    submitMarkVoicemailMessageSeenAsync,
    markVoicemailMessageSeenAsync,
    submitSetVoicemailNewGreetingActiveAsync,
    setVoicemailNewGreetingActiveAsync,
    submitSetVoicemailGreetingActiveAsync,
    setVoicemailGreetingActiveAsync,
    submitDeleteVoicemailGreetingAsync,
    deleteVoicemailGreetingAsync,
    getVoicemailMessagesAsync,
    getAttachmentAsync,
    getUnseenVoicemailMessageCountAsync,
    getVoicemailGreetingsAsync,
    getAttachmentContentAsync,
    registerLoggingEvents,
    unregisterLoggingEvents,
    getLoggingLevel,
    setLoggingLevel
};

constexpr int ClientOperationCount = 37;

// The operation's own name ("Unknown" for 0). Callers pass only the values above.
KORVEL_VVM_INTERNAL_API std::string ClientOperationToString(ClientOperation operation);
// How long a run of the operation waits for the IMAP engine, in milliseconds; 0 for an operation
// that never waits.
KORVEL_VVM_INTERNAL_API std::int32_t getClientOperationTimeoutMs(ClientOperation operation);

} // namespace KorvelVisualVoicemail
