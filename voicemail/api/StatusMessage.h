#pragma once

#include "voicemail/api/ExternalMessage.h"
#include "voicemail/api/StatusConfig.h"

#include <cstdint>
#include <memory>
#include <string>

namespace KorvelVisualVoicemail::Message {

// A STATUS text: the account's provisioning status and everything needed to reach the mailbox.
class KORVEL_VVM_INTERNAL_API StatusMessage : public ExternalMessage {
public:
    // From the body after "//KRWVVM:STATUS:": defaults, then every known key of the body.
    explicit StatusMessage(const std::string& body);
    // The simulated client's STATUS: the fields a carrier would send for that state.
    explicit StatusMessage(Enums::ProvisioningState state);
    ~StatusMessage() override;

    Enums::MessagePayloadType getMessagePayloadType() const override;
    bool isValid() const override;

    Enums::StatusProvisioningStatus getStatusProvisioningStatus() const { return statusProvisioningStatus; }
    Enums::StatusReturnCode getStatusReturnCode() const { return statusReturnCode; }
    const std::string& getServer() const { return server; }
    std::int32_t getImapPort() const { return imapPort; }
    const std::string& getImapUser() const { return imapUser; }
    Enums::IpDeviceType getIpDeviceType() const { return ipDeviceType; }
    const std::string& getImapPassword() const { return imapPassword; }
    std::int32_t getSmtpPort() const { return smtpPort; }
    const std::string& getSmtpUser() const { return smtpUser; }
    const std::string& getSmtpPassword() const { return smtpPassword; }
    const std::string& getLanguages() const { return languages; }
    std::int32_t getGreetingLength() const { return greetingLength; }
    std::int32_t getVoiceSignatureLength() const { return voiceSignatureLength; }
    std::int32_t getCliDependentGreetingLength() const { return cliDependentGreetingLength; }
    std::int32_t getPasswordLengthMin() const { return passwordLengthMin; }
    std::int32_t getPasswordLengthMax() const { return passwordLengthMax; }
    const std::string& getGatewayUrl() const { return gatewayUrl; }

    // The account settings this message carries; client and environment type are left unset.
    std::unique_ptr<Data::StatusConfig> toStatusConfig() const;

    // Every field (passwords masked), then the raw text's form.
    std::string toString() const;

private:
    Enums::StatusProvisioningStatus statusProvisioningStatus = Enums::StatusProvisioningStatus::Unset;
    Enums::StatusReturnCode statusReturnCode = Enums::StatusReturnCode::Unknown;
    std::string server;
    std::int32_t imapPort = 0;
    std::string imapUser;
    Enums::IpDeviceType ipDeviceType = Enums::IpDeviceType::Unknown;
    std::string imapPassword;
    std::int32_t smtpPort = 0;
    std::string smtpUser;
    std::string smtpPassword;
    std::string languages;
    std::int32_t greetingLength = 120;
    std::int32_t voiceSignatureLength = 10;
    std::int32_t cliDependentGreetingLength = 0;
    std::int32_t passwordLengthMin = 0;
    std::int32_t passwordLengthMax = 0;
    std::string gatewayUrl;
};

} // namespace KorvelVisualVoicemail::Message
