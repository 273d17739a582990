/*
 * Looks up an operation's name and its time-out in two constant tables that share one index, the
 * enumerator's numeric value. Both tables are constant data, so the lookups need no set-up and no
 * lock. A new operation needs a name at its own position, a larger ClientOperationCount and, if it
 * waits, a time-out.
 */
#include "voicemail/api/ClientOperation.h"

#include <array>

namespace KorvelVisualVoicemail {

namespace {

// Position alone ties a name to its enumerator, and the compiler does not check the order. A
// surplus name fails to compile, but a left-out one leaves a null pointer in the last entry, from
// which no std::string may be built.
const std::array<const char*, ClientOperationCount> ClientOperationString = {
    "Unknown",
    "getClientType",
    "getEnvironmentType",
    "getClientState",
    "getVoicemailStatusQueryData",
    "submitSetIncomingMessageAsync",
    "registerProvisioningEvents",
    "unregisterProvisioningEvents",
    "isProvisionedAsync",
    "submitResetAsync",
    "getProvisioningState",
    "registerVoicemailServerConnectionEvents",
    "unregisterVoicemailServerConnectionEvents",
    "submitBeginVoicemailServerSynchronizationAsync",
    "getVoicemailServerConfigAsync",
    "getVoicemailServerUsageAsync",
    "registerVoicemailManagementEvents",
    "unregisterVoicemailManagementEvents",
    "submitDeleteVoicemailMessageAsync",
    "deleteVoicemailMessageAsync",
    "submitMarkVoicemailMessageSeenAsync",
    "markVoicemailMessageSeenAsync",
    "submitSetVoicemailNewGreetingActiveAsync",
    "setVoicemailNewGreetingActiveAsync",
    "submitSetVoicemailGreetingActiveAsync",
    "setVoicemailGreetingActiveAsync",
    "submitDeleteVoicemailGreetingAsync",
    "deleteVoicemailGreetingAsync",
    "getVoicemailMessagesAsync",
    "getAttachmentAsync",
    "getUnseenVoicemailMessageCountAsync",
    "getVoicemailGreetingsAsync",
    "getAttachmentContentAsync",
    "registerLoggingEvents",
    "unregisterLoggingEvents",
    "getLoggingLevel",
    "setLoggingLevel",
};

// Only the operations that wait for the engine have a time-out; the submit forms never wait.
constexpr std::array<std::int32_t, ClientOperationCount> ClientOperationTimeoutMs = [] {
    // The braces zero every entry, so an operation not set below keeps 0, as
    // submitDeleteVoicemailMessageAsync does.
    std::array<std::int32_t, ClientOperationCount> table{};
    table[static_cast<int>(ClientOperation::getVoicemailServerConfigAsync)] = 20000;
    table[static_cast<int>(ClientOperation::getVoicemailServerUsageAsync)] = 20000;
    table[static_cast<int>(ClientOperation::deleteVoicemailMessageAsync)] = 40000;
    table[static_cast<int>(ClientOperation::markVoicemailMessageSeenAsync)] = 20000;
    table[static_cast<int>(ClientOperation::setVoicemailNewGreetingActiveAsync)] = 40000;
    table[static_cast<int>(ClientOperation::setVoicemailGreetingActiveAsync)] = 40000;
    table[static_cast<int>(ClientOperation::deleteVoicemailGreetingAsync)] = 40000;
    return table;
}();

} // namespace

std::string ClientOperationToString(ClientOperation operation)
{
    // at() throws std::out_of_range above 36; a negative value becomes a huge index and throws
    // too.
    return ClientOperationString.at(static_cast<std::size_t>(operation));
}

std::int32_t getClientOperationTimeoutMs(ClientOperation operation)
{
    // For example, getVoicemailServerConfigAsync has the value 14, and entry 14 holds 20000, so 20
    // seconds.
    return ClientOperationTimeoutMs.at(static_cast<std::size_t>(operation));
}

} // namespace KorvelVisualVoicemail
