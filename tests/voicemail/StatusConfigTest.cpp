// The account settings: when they count as set and provisioned, their log text, and the Test
// environment's mapping of the test server's host name.
#include "voicemail/api/StatusConfig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using namespace KorvelVisualVoicemail;
using Data::StatusConfig;
using Enums::StatusProvisioningStatus;
using Enums::StatusReturnCode;

namespace {

// A record that is provisioned; each case breaks one thing.
StatusConfig provisioned()
{
    StatusConfig config;
    config.setClientType(Enums::ClientType::Real);
    config.setEnvironmentType(Enums::EnvironmentType::Production);
    config.setStatusProvisioningStatus(StatusProvisioningStatus::Ready);
    config.setStatusReturnCode(StatusReturnCode::Success);
    config.setMessageDeviceType(Enums::MessageDeviceType::PrimaryDeskphone);
    config.setServer("imap.example");
    config.setImapPort(993);
    config.setImapUser("user1/ip_dev_t=5");
    config.setImapPassword("secret-imap");
    config.setSmtpPort(587);
    config.setSmtpUser("smtp1");
    config.setSmtpPassword("x");
    config.setLanguages("eng,spa");
    config.setGreetingLength(120);
    config.setVoiceSignatureLength(10);
    config.setCliDependentGreetingLength(3);
    config.setPasswordLengthMin(4);
    config.setPasswordLengthMax(8);
    config.setGatewayUrl("https://gw.example/v");
    return config;
}

struct Case {
    const char* name;
    std::function<void(StatusConfig&)> change;
    bool isSet;
    bool isProvisioned;
    const char* text; // the whole log text, or null when only the flags matter
};

} // namespace

TEST(StatusConfigRecord, SetProvisionedAndTextForm)
{
    const Case cases[] = {
        {"default", [](StatusConfig& c) { c = StatusConfig(); }, false, false,
         "[clientType=][environmentType=][statusProvisioningStatus=Unset][statusReturnCode=Unknown]"
         "[messageDeviceType=Unknown][server=][imapPort=0][imapUser=][imapPassword=][smtpPort=0][smtpUser=]"
         "[smtpPassword=][languages=][greetingLength=0][voiceSignatureLength=0][cliDependentGreetingLength=0]"
         "[passwordLengthMin=0][passwordLengthMax=0][gatewayUrl=]"},
        {"provisioned", [](StatusConfig&) {}, true, true,
         "[clientType=Real][environmentType=Production][statusProvisioningStatus=Ready][statusReturnCode=Success]"
         "[messageDeviceType=PrimaryDeskphone][server=imap.example][imapPort=993][imapUser=user1/ip_dev_t=5]"
         "[imapPassword=****][smtpPort=587][smtpUser=smtp1][smtpPassword=****][languages=eng,spa]"
         "[greetingLength=120][voiceSignatureLength=10][cliDependentGreetingLength=3][passwordLengthMin=4]"
         "[passwordLengthMax=8][gatewayUrl=https://gw.example/v]"},
        {"only the client type set",
         [](StatusConfig& c) {
             StatusConfig fresh;
             fresh.setClientType(Enums::ClientType::Test);
             c = fresh;
         },
         false, false,
         "[clientType=Test][environmentType=][statusProvisioningStatus=Unset][statusReturnCode=Unknown]"
         "[messageDeviceType=Unknown][server=][imapPort=0][imapUser=][imapPassword=][smtpPort=0][smtpUser=]"
         "[smtpPassword=][languages=][greetingLength=0][voiceSignatureLength=0][cliDependentGreetingLength=0]"
         "[passwordLengthMin=0][passwordLengthMax=0][gatewayUrl=]"},
        {"status Provisioned does not count, only Ready",
         [](StatusConfig& c) { c.setStatusProvisioningStatus(StatusProvisioningStatus::Provisioned); }, true, false,
         nullptr},
        {"return code not Success", [](StatusConfig& c) { c.setStatusReturnCode(StatusReturnCode::SystemError); },
         true, false, nullptr},
        {"no server", [](StatusConfig& c) { c.setServer(""); }, true, false, nullptr},
        {"port 0", [](StatusConfig& c) { c.setImapPort(0); }, true, false, nullptr},
        {"negative port", [](StatusConfig& c) { c.setImapPort(-993); }, true, false, nullptr},
        {"port 1 is enough", [](StatusConfig& c) { c.setImapPort(1); }, true, true, nullptr},
        {"no user", [](StatusConfig& c) { c.setImapUser(""); }, true, false, nullptr},
        {"no IMAP password", [](StatusConfig& c) { c.setImapPassword(""); }, true, false, nullptr},
        {"the SMTP account does not matter",
         [](StatusConfig& c) {
             c.setSmtpUser("");
             c.setSmtpPassword("");
         },
         true, true, nullptr},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        StatusConfig config = provisioned();
        test.change(config);
        EXPECT_EQ(config.isSet(), test.isSet);
        EXPECT_EQ(config.isProvisioned(), test.isProvisioned);
        if (test.text) {
            EXPECT_EQ(config.toString(), test.text);
        }
    }
}

TEST(StatusConfigRecord, PasswordsAreMaskedWhateverTheirLengthAndEmptyStaysEmpty)
{
    StatusConfig config = provisioned();
    config.setImapPassword(std::string(200, 'p'));
    config.setSmtpPassword("");
    const std::string text = config.toString();
    EXPECT_NE(text.find("[imapPassword=****][smtpPort="), std::string::npos);
    EXPECT_NE(text.find("[smtpPassword=][languages="), std::string::npos);
    EXPECT_EQ(text.find("ppp"), std::string::npos);
    EXPECT_EQ(text.find("secret"), std::string::npos);

    // A copy is the same record.
    const StatusConfig copy(config);
    EXPECT_EQ(copy.toString(), text);
    EXPECT_EQ(copy.getImapPassword(), std::string(200, 'p'));
}

TEST(StatusConfigRecord, TestServerHostIsMappedOnlyOnceTheEnvironmentIsSetToTest)
{
    setenv(StatusConfig::TestServerHostSetting, "vvm-test.example", 1);
    setenv(StatusConfig::TestServerAddressSetting, "192.0.2.7", 1);
    StatusConfig config;
    config.setServer("vvm-test.example");
    // The environment defaults to Test but is not set yet: no mapping.
    EXPECT_EQ(config.getServer(), "vvm-test.example");

    config.setEnvironmentType(Enums::EnvironmentType::Production);
    EXPECT_EQ(config.getServer(), "vvm-test.example");

    config.setEnvironmentType(Enums::EnvironmentType::Test);
    EXPECT_EQ(config.getServer(), "192.0.2.7");
    EXPECT_EQ(config.getServerAsGiven(), "vvm-test.example");
    // The log text shows the host as stored.
    EXPECT_NE(config.toString().find("[server=vvm-test.example]"), std::string::npos);

    // Other hosts, and names that only resemble the entry, stay as they are.
    for (const char* host : {"imap.example", "VVM-TEST.EXAMPLE", "vvm-test.example.", ""}) {
        config.setServer(host);
        EXPECT_EQ(config.getServer(), host);
    }
}
