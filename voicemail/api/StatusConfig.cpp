#include "voicemail/api/StatusConfig.h"

#include "voicemail/api/Translate.h"
#include "voicemail/api/VisualVoicemailUtils.h"

#include <cstdlib>
#include <map>

namespace KorvelVisualVoicemail::Data {

namespace {

std::string environmentSetting(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Host name to address, consulted in the Test environment only: at most one entry, from the
// test-server settings as they are at the time of use.
std::map<std::string, std::string> testHosts()
{
    std::map<std::string, std::string> table;
    const std::string host = environmentSetting(StatusConfig::TestServerHostSetting);
    const std::string address = environmentSetting(StatusConfig::TestServerAddressSetting);
    if (!host.empty() && !address.empty())
        table.emplace(host, address);
    return table;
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
    if (mEnvironmentTypeSet && mEnvironmentType == Enums::EnvironmentType::Test) {
        const std::map<std::string, std::string> hosts = testHosts();
        const auto mapped = hosts.find(mServer);
        if (mapped != hosts.end())
            return mapped->second;
    }
    return mServer;
}

bool StatusConfig::isProvisioned() const
{
    return isSet() && mStatusProvisioningStatus == Enums::StatusProvisioningStatus::Ready
        && mStatusReturnCode == Enums::StatusReturnCode::Success && !mServer.empty() && mImapPort >= 1
        && !mImapUser.empty() && !mImapPassword.empty();
}

std::string StatusConfig::toString() const
{
    using Utils::Translate;
    using U = VisualVoicemailUtils;
    return "[clientType=" + (mClientTypeSet ? Translate::ClientTypeToString(mClientType) : std::string())
        + "][environmentType="
        + (mEnvironmentTypeSet ? Translate::EnvironmentTypeToString(mEnvironmentType) : std::string())
        + "][statusProvisioningStatus=" + U::StatusProvisioningStatusToString(mStatusProvisioningStatus)
        + "][statusReturnCode=" + U::StatusReturnCodeToString(mStatusReturnCode)
        + "][messageDeviceType=" + U::MessageDeviceTypeToString(mMessageDeviceType) + "][server=" + mServer
        + "][imapPort=" + std::to_string(mImapPort) + "][imapUser=" + mImapUser
        + "][imapPassword=" + U::MaskPassword(mImapPassword) + "][smtpPort=" + std::to_string(mSmtpPort)
        + "][smtpUser=" + mSmtpUser + "][smtpPassword=" + U::MaskPassword(mSmtpPassword)
        + "][languages=" + mLanguages + "][greetingLength=" + std::to_string(mGreetingLength)
        + "][voiceSignatureLength=" + std::to_string(mVoiceSignatureLength)
        + "][cliDependentGreetingLength=" + std::to_string(mCliDependentGreetingLength)
        + "][passwordLengthMin=" + std::to_string(mPasswordLengthMin)
        + "][passwordLengthMax=" + std::to_string(mPasswordLengthMax) + "][gatewayUrl=" + mGatewayUrl + "]";
}

} // namespace KorvelVisualVoicemail::Data
