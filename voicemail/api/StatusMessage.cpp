#include "voicemail/api/StatusMessage.h"

#include "voicemail/api/Translate.h"
#include "voicemail/api/VisualVoicemailUtils.h"

namespace KorvelVisualVoicemail::Message {

using Enums::ProvisioningState;
using Enums::StatusProvisioningStatus;
using Enums::StatusReturnCode;
using U = VisualVoicemailUtils;

namespace {

// A number of the body: read like strtol (leading blanks and a sign, up to the first non-digit),
// -1 when there is none or it does not fit in 32 bits.
std::int32_t readNumber(const std::string& text)
{
    return U::StringToInt(text, -1);
}

// What the simulated client sends for server, IMAP user and password of a provisioned account.
const char* const SimulatedAccountText = "x";

} // namespace

StatusMessage::StatusMessage(const std::string& body) : ExternalMessage(body)
{
    const KeyValues values = parseKeyValues(body);
    if (auto v = find(values, "st"))
        statusProvisioningStatus = U::ParseStatusProvisioningStatus(*v);
    if (auto v = find(values, "rc"))
        statusReturnCode = U::ParseStatusReturnCode(*v);
    if (auto v = find(values, "srv"))
        server = *v;
    if (auto v = find(values, "ipt"))
        imapPort = readNumber(*v);
    if (auto v = find(values, "u")) {
        imapUser = *v;
        // The same rule as for a stored account's user name, so both paths agree on the state.
        ipDeviceType = U::ParseIpDeviceType(*v);
    }
    if (auto v = find(values, "pw"))
        imapPassword = *v;
    if (auto v = find(values, "spt"))
        smtpPort = readNumber(*v);
    if (auto v = find(values, "smtp_u"))
        smtpUser = *v;
    if (auto v = find(values, "smtp_pw"))
        smtpPassword = *v;
    if (auto v = find(values, "lang"))
        languages = *v;
    if (auto v = find(values, "g_len"))
        greetingLength = readNumber(*v);
    if (auto v = find(values, "vs_len"))
        voiceSignatureLength = readNumber(*v);
    if (auto v = find(values, "cdg_len"))
        cliDependentGreetingLength = readNumber(*v);
    if (auto v = find(values, "pw_len")) {
        const std::vector<std::string> lengths = U::Split(*v, "-", 0);
        if (lengths.size() == 2) {
            passwordLengthMin = readNumber(lengths[0]);
            passwordLengthMax = readNumber(lengths[1]);
        }
    }
    if (auto v = find(values, "vmg_url"))
        gatewayUrl = *v;
    if (auto v = find(values, "dev_t"))
        setMessageDeviceType(U::MessageDeviceTypeFromString(*v));
}

StatusMessage::StatusMessage(ProvisioningState state) : ExternalMessage(Utils::Translate::ProvisioningStateToString(state))
{
    statusReturnCode = StatusReturnCode::Success;
    switch (state) {
    case ProvisioningState::Provisioned:
        statusProvisioningStatus = StatusProvisioningStatus::Ready;
        server = SimulatedAccountText;
        imapUser = SimulatedAccountText;
        imapPassword = SimulatedAccountText;
        imapPort = 1;
        setMessageDeviceType(Enums::MessageDeviceType::PrimaryAndroidPremium);
        break;
    case ProvisioningState::ServiceDisabled:
    case ProvisioningState::SubscriberBlocked:
        statusProvisioningStatus = StatusProvisioningStatus::Blocked;
        break;
    case ProvisioningState::SubscriberUnknown:
        statusProvisioningStatus = StatusProvisioningStatus::Unknown;
        break;
    case ProvisioningState::SubscriberNew:
        statusProvisioningStatus = StatusProvisioningStatus::New;
        break;
    case ProvisioningState::Error:
        statusProvisioningStatus = StatusProvisioningStatus::Unknown;
        statusReturnCode = StatusReturnCode::SystemError;
        break;
    default:
        statusProvisioningStatus = StatusProvisioningStatus::Unknown;
        statusReturnCode = StatusReturnCode::SubscriberError;
        break;
    }
}

StatusMessage::~StatusMessage() = default;

Enums::MessagePayloadType StatusMessage::getMessagePayloadType() const
{
    return Enums::MessagePayloadType::Status;
}

bool StatusMessage::isValid() const
{
    if (statusProvisioningStatus == StatusProvisioningStatus::Unset || statusReturnCode == StatusReturnCode::Unknown)
        return false;
    switch (statusProvisioningStatus) {
    case StatusProvisioningStatus::New:
    case StatusProvisioningStatus::Ready:
    case StatusProvisioningStatus::Provisioned:
        return !server.empty() && imapPort > 0 && !imapUser.empty() && !imapPassword.empty() && greetingLength > 0
            && voiceSignatureLength > 0;
    default:
        return true;
    }
}

std::unique_ptr<Data::StatusConfig> StatusMessage::toStatusConfig() const
{
    auto config = std::make_unique<Data::StatusConfig>();
    config->setStatusProvisioningStatus(statusProvisioningStatus);
    config->setStatusReturnCode(statusReturnCode);
    config->setMessageDeviceType(getMessageDeviceType());
    config->setServer(server);
    config->setImapPort(imapPort);
    config->setImapUser(imapUser);
    config->setImapPassword(imapPassword);
    config->setSmtpPort(smtpPort);
    config->setSmtpUser(smtpUser);
    config->setSmtpPassword(smtpPassword);
    config->setLanguages(languages);
    config->setGreetingLength(greetingLength);
    config->setVoiceSignatureLength(voiceSignatureLength);
    config->setCliDependentGreetingLength(cliDependentGreetingLength);
    config->setPasswordLengthMin(passwordLengthMin);
    config->setPasswordLengthMax(passwordLengthMax);
    config->setGatewayUrl(gatewayUrl);
    return config;
}

std::string StatusMessage::toString() const
{
    return std::string("[isValid=") + (isValid() ? "1" : "0")
        + "][statusProvisioningStatus=" + U::StatusProvisioningStatusToString(statusProvisioningStatus)
        + "][statusReturnCode=" + U::StatusReturnCodeToString(statusReturnCode) + "][server=" + server
        + "][imapPort=" + std::to_string(imapPort) + "][imapUser=" + imapUser
        + "][ipDeviceType=" + U::IpDeviceTypeToString(ipDeviceType) + "][imapPassword=" + U::MaskPassword(imapPassword)
        + "][smtpPort=" + std::to_string(smtpPort) + "][smtpUser=" + smtpUser
        + "][smtpPassword=" + U::MaskPassword(smtpPassword) + "][languages=" + languages
        + "][greetingLength=" + std::to_string(greetingLength)
        + "][voiceSignatureLength=" + std::to_string(voiceSignatureLength)
        + "][cliDependentGreetingLength=" + std::to_string(cliDependentGreetingLength)
        + "][passwordLengthMin=" + std::to_string(passwordLengthMin)
        + "][passwordLengthMax=" + std::to_string(passwordLengthMax) + "][gatewayUrl=" + gatewayUrl + "]"
        + ExternalMessage::toString();
}

} // namespace KorvelVisualVoicemail::Message
