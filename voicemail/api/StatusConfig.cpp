#include "voicemail/api/StatusConfig.h"

#include "voicemail/api/Translate.h"
#include "voicemail/api/VisualVoicemailUtils.h"

#include <map>

namespace KorvelVisualVoicemail::Data {

namespace {

// Hosts that the carrier's test STATUS messages name but that are reached under another name in
// the Test environment. Empty until such a host is known.
const std::map<std::string, std::string>& testHosts()
{
    static const std::map<std::string, std::string> hosts;
    return hosts;
}

} // namespace

StatusConfig::StatusConfig() = default;
StatusConfig::StatusConfig(const StatusConfig&) = default;
StatusConfig& StatusConfig::operator=(const StatusConfig&) = default;
StatusConfig::~StatusConfig() = default;

void StatusConfig::setClientType(Enums::ClientType value)
{
    mClientType = value;
    mClientTypeSet = true;
}

void StatusConfig::setEnvironmentType(Enums::EnvironmentType value)
{
    mEnvironmentType = value;
    mEnvironmentTypeSet = true;
}

std::string StatusConfig::getServer() const
{
    if (mEnvironmentType == Enums::EnvironmentType::Test) {
        const auto mapped = testHosts().find(mServer);
        if (mapped != testHosts().end())
            return mapped->second;
    }
    return mServer;
}

std::string StatusConfig::toString() const
{
    using Utils::Translate;
    return "[clientType=" + Translate::ClientTypeToString(mClientType)
        + "][environmentType=" + Translate::EnvironmentTypeToString(mEnvironmentType)
        + "][statusProvisioningStatus=" + VisualVoicemailUtils::StatusProvisioningStatusToString(mStatusProvisioningStatus)
        + "][statusReturnCode=" + VisualVoicemailUtils::StatusReturnCodeToString(mStatusReturnCode)
        + "][messageDeviceType=" + VisualVoicemailUtils::MessageDeviceTypeToString(mMessageDeviceType)
        + "][server=" + mServer + "][imapPort=" + std::to_string(mImapPort) + "][imapUser=" + mImapUser
        + "][smtpPort=" + std::to_string(mSmtpPort) + "][smtpUser=" + mSmtpUser + "][languages=" + mLanguages
        + "][greetingLength=" + std::to_string(mGreetingLength)
        + "][voiceSignatureLength=" + std::to_string(mVoiceSignatureLength)
        + "][cliDependentGreetingLength=" + std::to_string(mCliDependentGreetingLength)
        + "][passwordLengthMin=" + std::to_string(mPasswordLengthMin)
        + "][passwordLengthMax=" + std::to_string(mPasswordLengthMax) + "][gatewayUrl=" + mGatewayUrl + "]";
}

} // namespace KorvelVisualVoicemail::Data
