#pragma once

#include "voicemail/api/Enums.h"
#include "voicemail/api/InternalEnums.h"
#include "voicemail/api/KorvelVisualVoicemailExport.h"

#include <string>

namespace KorvelVisualVoicemail::Data {

// The voicemail account as the carrier's STATUS text message gives it, with the client and
// environment type it was stored for. Client and environment type each carry a flag telling
// whether they were set; the record counts as set only when both were.
class KORVEL_VVM_INTERNAL_API StatusConfig {
public:
    StatusConfig();
    StatusConfig(const StatusConfig&);
    StatusConfig& operator=(const StatusConfig&);
    virtual ~StatusConfig();

    Enums::ClientType getClientType() const { return mClientType; }
    Enums::EnvironmentType getEnvironmentType() const { return mEnvironmentType; }
    Enums::StatusProvisioningStatus getStatusProvisioningStatus() const { return mStatusProvisioningStatus; }
    Enums::StatusReturnCode getStatusReturnCode() const { return mStatusReturnCode; }
    Enums::MessageDeviceType getMessageDeviceType() const { return mMessageDeviceType; }
    // The server host; once the environment is set to Test, the host of the test-server setting is
    // replaced by its address (see TestServerHostSetting).
    std::string getServer() const;
    // The host as stored, never mapped.
    const std::string& getServerAsGiven() const { return mServer; }
    int getImapPort() const { return mImapPort; }
    const std::string& getImapUser() const { return mImapUser; }
    const std::string& getImapPassword() const { return mImapPassword; }
    int getSmtpPort() const { return mSmtpPort; }
    const std::string& getSmtpUser() const { return mSmtpUser; }
    const std::string& getSmtpPassword() const { return mSmtpPassword; }
    const std::string& getLanguages() const { return mLanguages; }
    int getGreetingLength() const { return mGreetingLength; }
    int getVoiceSignatureLength() const { return mVoiceSignatureLength; }
    int getCliDependentGreetingLength() const { return mCliDependentGreetingLength; }
    int getPasswordLengthMin() const { return mPasswordLengthMin; }
    int getPasswordLengthMax() const { return mPasswordLengthMax; }
    const std::string& getGatewayUrl() const { return mGatewayUrl; }

    void setClientType(Enums::ClientType value);
    void setEnvironmentType(Enums::EnvironmentType value);
    void setStatusProvisioningStatus(Enums::StatusProvisioningStatus value) { mStatusProvisioningStatus = value; }
    void setStatusReturnCode(Enums::StatusReturnCode value) { mStatusReturnCode = value; }
    void setMessageDeviceType(Enums::MessageDeviceType value) { mMessageDeviceType = value; }
    void setServer(const std::string& value) { mServer = value; }
    void setImapPort(int value) { mImapPort = value; }
    void setImapUser(const std::string& value) { mImapUser = value; }
    void setImapPassword(const std::string& value) { mImapPassword = value; }
    void setSmtpPort(int value) { mSmtpPort = value; }
    void setSmtpUser(const std::string& value) { mSmtpUser = value; }
    void setSmtpPassword(const std::string& value) { mSmtpPassword = value; }
    void setLanguages(const std::string& value) { mLanguages = value; }
    void setGreetingLength(int value) { mGreetingLength = value; }
    void setVoiceSignatureLength(int value) { mVoiceSignatureLength = value; }
    void setCliDependentGreetingLength(int value) { mCliDependentGreetingLength = value; }
    void setPasswordLengthMin(int value) { mPasswordLengthMin = value; }
    void setPasswordLengthMax(int value) { mPasswordLengthMax = value; }
    void setGatewayUrl(const std::string& value) { mGatewayUrl = value; }

    bool isSet() const { return mClientTypeSet && mEnvironmentTypeSet; }
    // Set, Ready with return code Success, and a server, an IMAP port, user and password to log in.
    bool isProvisioned() const;

    // "[clientType=…]…[gatewayUrl=…]" for log lines: client and environment type empty while not
    // set, each password "****" when it is not empty.
    std::string toString() const;

    // The carrier's test voicemail server is reached by address in the Test environment: the host
    // name and the address come from these two environment variables, read at each use. Without both
    // there is no such entry and every host is used as it is.
    static constexpr const char* TestServerHostSetting = "KORVEL_VVM_TEST_SERVER_HOST";
    static constexpr const char* TestServerAddressSetting = "KORVEL_VVM_TEST_SERVER_ADDRESS";

private:
    Enums::ClientType mClientType = Enums::ClientType::Test;
    bool mClientTypeSet = false;
    Enums::EnvironmentType mEnvironmentType = Enums::EnvironmentType::Test;
    bool mEnvironmentTypeSet = false;
    Enums::StatusProvisioningStatus mStatusProvisioningStatus = Enums::StatusProvisioningStatus::Unset;
    Enums::StatusReturnCode mStatusReturnCode = Enums::StatusReturnCode::Unknown;
    Enums::MessageDeviceType mMessageDeviceType = Enums::MessageDeviceType::Unknown;
    std::string mServer;
    int mImapPort = 0;
    std::string mImapUser;
    std::string mImapPassword;
    int mSmtpPort = 0;
    std::string mSmtpUser;
    std::string mSmtpPassword;
    std::string mLanguages;
    int mGreetingLength = 0;
    int mVoiceSignatureLength = 0;
    int mCliDependentGreetingLength = 0;
    int mPasswordLengthMin = 0;
    int mPasswordLengthMax = 0;
    std::string mGatewayUrl;
};

} // namespace KorvelVisualVoicemail::Data
