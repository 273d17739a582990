#include "voicemail/api/ExternalMessageUtils.h"

#include "voicemail/api/StatusMessage.h"
#include "voicemail/api/SyncMessage.h"
#include "voicemail/api/Translate.h"
#include "voicemail/api/VisualVoicemailUtils.h"
#include "voicemail/api/VoicemailLog.h"

#include <cstdlib>
#include <vector>

namespace KorvelVisualVoicemail::Utils {

using Enums::StatusQueryKey;

namespace {

std::string setting(const char* name, const char* placeholder)
{
    const char* value = std::getenv(name);
    return value && *value ? value : placeholder;
}

// The three addresses of the Production environment (the first two the same host) and the one of
// the Test environment, read once.
const std::vector<std::string>& productionQueryHosts()
{
    static const std::vector<std::string> hosts = [] {
        const std::string primary = setting(ExternalMessageUtils::StatusQueryHostSetting, "vvm.invalid");
        return std::vector<std::string>{
            primary, primary, setting(ExternalMessageUtils::StatusQuerySite2HostSetting, "vvm-site2.invalid")};
    }();
    return hosts;
}

const std::string& testQueryHost()
{
    static const std::string host = setting(ExternalMessageUtils::StatusQueryTestHostSetting, "vvm.test.invalid");
    return host;
}

// The simulated client's status query address, for either environment.
const char* const SimulatedQueryHost = "test";

bool startsWith(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
}

} // namespace

ExternalMessageUtils& ExternalMessageUtils::getInstance()
{
    static ExternalMessageUtils instance;
    return instance;
}

std::unique_ptr<Message::ExternalMessage> ExternalMessageUtils::parseMessage(const std::string& incomingMessage,
                                                                             Enums::ClientType clientType) const
{
    const std::string clientTypeText = Translate::ClientTypeToString(clientType);
    if (incomingMessage.size() > MaxMessageLength) {
        Log::debug("ExternalMessageUtils::parseMessage: incomingMessage too long, size = "
                   + std::to_string(incomingMessage.size()) + ", clientType = " + clientTypeText);
        return nullptr;
    }
    Log::debug("ExternalMessageUtils::parseMessage: incomingMessage = "
               + Message::ExternalMessage::maskPasswords(incomingMessage) + ", clientType = " + clientTypeText);
    if (incomingMessage.empty() || !startsWith(incomingMessage, Prefix))
        return nullptr;

    const std::string prefix = Prefix;
    const std::string syncStart = prefix + SyncKind + ":";
    const std::string statusStart = prefix + StatusKind + ":";
    if (startsWith(incomingMessage, syncStart))
        return std::make_unique<Message::SyncMessage>(incomingMessage.substr(syncStart.size()));
    if (clientType == Enums::ClientType::Test) {
        // The simulated client's STATUS names the provisioning state to act out, colon or not.
        const std::string statusWord = prefix + StatusKind;
        if (startsWith(incomingMessage, statusWord))
            return std::make_unique<Message::StatusMessage>(
                VisualVoicemailUtils::ProvisioningStateFromString(incomingMessage.substr(statusWord.size())));
        return nullptr;
    }
    if (startsWith(incomingMessage, statusStart))
        return std::make_unique<Message::StatusMessage>(incomingMessage.substr(statusStart.size()));
    return nullptr;
}

std::map<StatusQueryKey, std::string> ExternalMessageUtils::getStatusQueryData(
    Enums::ClientType clientType, Enums::EnvironmentType environmentType) const
{
    const auto address = [&](std::size_t index) -> std::string {
        if (clientType != Enums::ClientType::Real)
            return SimulatedQueryHost;
        if (environmentType == Enums::EnvironmentType::Test)
            return testQueryHost();
        return productionQueryHosts()[index];
    };
    return {{StatusQueryKey::Fqdn, address(0)},
            {StatusQueryKey::FqdnSite1, address(1)},
            {StatusQueryKey::FqdnSite2, address(2)},
            {StatusQueryKey::MessagePayload, StatusKind}};
}

} // namespace KorvelVisualVoicemail::Utils
