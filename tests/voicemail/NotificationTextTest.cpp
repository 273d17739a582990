// The carrier's notification texts: which texts are recognised, every STATUS and SYNC field with its
// value rules, the masked text forms, hostile input, and the status query data.
#include "voicemail/api/ExternalMessageUtils.h"
#include "voicemail/api/StatusMessage.h"
#include "voicemail/api/SyncMessage.h"
#include "tests/voicemail/VoicemailLogCapture.h"

#include <gtest/gtest.h>

#include <random>

using namespace KorvelVisualVoicemail;
using Enums::ClientType;
using Enums::IpDeviceType;
using Enums::MessageDeviceType;
using Enums::MessagePayloadType;
using Enums::StatusProvisioningStatus;
using Enums::StatusReturnCode;
using Enums::SyncEventType;
using Enums::SyncMessageType;
using Message::ExternalMessage;
using Message::StatusMessage;
using Message::SyncMessage;
using Utils::ExternalMessageUtils;

namespace {

std::unique_ptr<ExternalMessage> parse(const std::string& text, ClientType type = ClientType::Real)
{
    return ExternalMessageUtils::getInstance().parseMessage(text, type);
}

const StatusMessage& asStatus(const std::unique_ptr<ExternalMessage>& message)
{
    const auto* status = dynamic_cast<const StatusMessage*>(message.get());
    if (!status)
        throw std::runtime_error("not a STATUS message");
    return *status;
}

const SyncMessage& asSync(const std::unique_ptr<ExternalMessage>& message)
{
    const auto* sync = dynamic_cast<const SyncMessage*>(message.get());
    if (!sync)
        throw std::runtime_error("not a SYNC message");
    return *sync;
}

const std::string ReadyBody = "st=R;rc=0;srv=imaphost;ipt=993;u=user1;pw=s3cr3t;dev_t=6";

} // namespace

TEST(NotificationText, WhichTextsAreRecognised)
{
    struct Case {
        const char* text;
        ClientType client;
        MessagePayloadType expected; // Unknown: no message at all
    };
    const Case cases[] = {
        {"//KRWVVM:STATUS:st=R", ClientType::Real, MessagePayloadType::Status},
        {"//KRWVVM:SYNC:ev=MBU", ClientType::Real, MessagePayloadType::Synch},
        {"//KRWVVM:STATUS:", ClientType::Real, MessagePayloadType::Status},
        {"//KRWVVM:SYNC:", ClientType::Real, MessagePayloadType::Synch},
        {"", ClientType::Real, MessagePayloadType::Unknown},
        {"//krwvvm:STATUS:st=R", ClientType::Real, MessagePayloadType::Unknown},
        {" //KRWVVM:STATUS:st=R", ClientType::Real, MessagePayloadType::Unknown},
        {"//KRWVVM:status:st=R", ClientType::Real, MessagePayloadType::Unknown},
        {"//KRWVVM:STATUSst=R", ClientType::Real, MessagePayloadType::Unknown},
        {"//KRWVVM:SYNCev=MBU", ClientType::Real, MessagePayloadType::Unknown},
        {"//KRWVVM:", ClientType::Real, MessagePayloadType::Unknown},
        {"//KRWVVM", ClientType::Real, MessagePayloadType::Unknown},
        {"//KRWVVM:PING:x=1", ClientType::Real, MessagePayloadType::Unknown},
        {"Your voicemail box is full", ClientType::Real, MessagePayloadType::Unknown},
        // The simulated client: STATUS is followed by a provisioning state's name, no colon needed.
        {"//KRWVVM:STATUSprovisioned", ClientType::Test, MessagePayloadType::Status},
        {"//KRWVVM:STATUS", ClientType::Test, MessagePayloadType::Status},
        {"//KRWVVM:SYNC:ev=NM", ClientType::Test, MessagePayloadType::Synch},
        {"//KRWVVM:SYNCev=NM", ClientType::Test, MessagePayloadType::Unknown},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text);
        const auto message = parse(test.text, test.client);
        if (test.expected == MessagePayloadType::Unknown) {
            EXPECT_EQ(message, nullptr);
            continue;
        }
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->getMessagePayloadType(), test.expected);
    }
}

TEST(NotificationText, StatusFields)
{
    const auto message = parse("//KRWVVM:STATUS:st=r;rc=0;srv=imap.example;ipt=993;u=acct/ip_dev_t=33;pw=a=b"
                               ";spt=587;smtp_u=smtp1;smtp_pw=q;lang=eng,spa;g_len=90;vs_len=7;cdg_len=3"
                               ";pw_len=4-8;vmg_url=https://gw.example/x?a=1;dev_t=28");
    const StatusMessage& status = asStatus(message);
    EXPECT_EQ(status.getStatusProvisioningStatus(), StatusProvisioningStatus::Ready);
    EXPECT_EQ(status.getStatusReturnCode(), StatusReturnCode::Success);
    EXPECT_EQ(status.getServer(), "imap.example");
    EXPECT_EQ(status.getImapPort(), 993);
    EXPECT_EQ(status.getImapUser(), "acct/ip_dev_t=33");
    EXPECT_EQ(status.getIpDeviceType(), IpDeviceType::Code33);
    EXPECT_EQ(status.getImapPassword(), "a=b");
    EXPECT_EQ(status.getSmtpPort(), 587);
    EXPECT_EQ(status.getSmtpUser(), "smtp1");
    EXPECT_EQ(status.getSmtpPassword(), "q");
    EXPECT_EQ(status.getLanguages(), "eng,spa");
    EXPECT_EQ(status.getGreetingLength(), 90);
    EXPECT_EQ(status.getVoiceSignatureLength(), 7);
    EXPECT_EQ(status.getCliDependentGreetingLength(), 3);
    EXPECT_EQ(status.getPasswordLengthMin(), 4);
    EXPECT_EQ(status.getPasswordLengthMax(), 8);
    EXPECT_EQ(status.getGatewayUrl(), "https://gw.example/x?a=1");
    EXPECT_EQ(status.getMessageDeviceType(), MessageDeviceType::PrimaryDeskphone);
    EXPECT_TRUE(status.isValid());

    EXPECT_EQ(status.toString(),
              "[isValid=1][statusProvisioningStatus=Ready][statusReturnCode=Success][server=imap.example]"
              "[imapPort=993][imapUser=acct/ip_dev_t=33][ipDeviceType=33][imapPassword=****][smtpPort=587]"
              "[smtpUser=smtp1][smtpPassword=****][languages=eng,spa][greetingLength=90][voiceSignatureLength=7]"
              "[cliDependentGreetingLength=3][passwordLengthMin=4][passwordLengthMax=8]"
              "[gatewayUrl=https://gw.example/x?a=1][messageDeviceType=PrimaryDeskphone]"
              "[rawMessage=st=r;rc=0;srv=imap.example;ipt=993;u=acct/ip_dev_t=33;pw=****;spt=587;smtp_u=smtp1"
              ";smtp_pw=****;lang=eng,spa;g_len=90;vs_len=7;cdg_len=3;pw_len=4-8;vmg_url=https://gw.example/x?a=1"
              ";dev_t=28]");

    // The settings it carries: everything but the IP device type; client and environment unset.
    const auto config = status.toStatusConfig();
    EXPECT_FALSE(config->isSet());
    EXPECT_EQ(config->toString(),
              "[clientType=][environmentType=][statusProvisioningStatus=Ready][statusReturnCode=Success]"
              "[messageDeviceType=PrimaryDeskphone][server=imap.example][imapPort=993][imapUser=acct/ip_dev_t=33]"
              "[imapPassword=****][smtpPort=587][smtpUser=smtp1][smtpPassword=****][languages=eng,spa]"
              "[greetingLength=90][voiceSignatureLength=7][cliDependentGreetingLength=3][passwordLengthMin=4]"
              "[passwordLengthMax=8][gatewayUrl=https://gw.example/x?a=1]");
    EXPECT_EQ(config->getImapPassword(), "a=b");
    EXPECT_EQ(config->getSmtpPassword(), "q");
}

TEST(NotificationText, StatusValueRules)
{
    struct Case {
        std::string body;
        std::function<void(const StatusMessage&)> check;
    };
    const Case cases[] = {
        {"", [](const StatusMessage& m) {
             EXPECT_EQ(m.getStatusProvisioningStatus(), StatusProvisioningStatus::Unset);
             EXPECT_EQ(m.getStatusReturnCode(), StatusReturnCode::Unknown);
             EXPECT_EQ(m.getGreetingLength(), 120);
             EXPECT_EQ(m.getVoiceSignatureLength(), 10);
             EXPECT_EQ(m.getImapPort(), 0);
             EXPECT_EQ(m.getIpDeviceType(), IpDeviceType::Unknown);
             EXPECT_EQ(m.getMessageDeviceType(), MessageDeviceType::Unknown);
             EXPECT_FALSE(m.isValid());
         }},
        {"st=N;st=R", [](const StatusMessage& m) { EXPECT_EQ(m.getStatusProvisioningStatus(), StatusProvisioningStatus::New); }},
        {"ST=R", [](const StatusMessage& m) { EXPECT_EQ(m.getStatusProvisioningStatus(), StatusProvisioningStatus::Unset); }},
        {"st=P", [](const StatusMessage& m) { EXPECT_EQ(m.getStatusProvisioningStatus(), StatusProvisioningStatus::Provisioned); }},
        {"st=u", [](const StatusMessage& m) { EXPECT_EQ(m.getStatusProvisioningStatus(), StatusProvisioningStatus::Unknown); }},
        {"st=B", [](const StatusMessage& m) { EXPECT_EQ(m.getStatusProvisioningStatus(), StatusProvisioningStatus::Blocked); }},
        {"st=Ready", [](const StatusMessage& m) { EXPECT_EQ(m.getStatusProvisioningStatus(), StatusProvisioningStatus::Unset); }},
        {"rc=3", [](const StatusMessage& m) { EXPECT_EQ(m.getStatusReturnCode(), StatusReturnCode::SpecialCircumstance); }},
        {"rc=4", [](const StatusMessage& m) { EXPECT_EQ(m.getStatusReturnCode(), StatusReturnCode::Unknown); }},
        {"rc= 0", [](const StatusMessage& m) { EXPECT_EQ(m.getStatusReturnCode(), StatusReturnCode::Unknown); }},
        {"ipt=993x", [](const StatusMessage& m) { EXPECT_EQ(m.getImapPort(), 993); }},
        {"ipt=  +993", [](const StatusMessage& m) { EXPECT_EQ(m.getImapPort(), 993); }},
        {"ipt=x", [](const StatusMessage& m) { EXPECT_EQ(m.getImapPort(), -1); }},
        {"ipt=-5", [](const StatusMessage& m) { EXPECT_EQ(m.getImapPort(), -5); }},
        // Out of the 32-bit range: -1, never a wrapped number.
        {"ipt=99999999999", [](const StatusMessage& m) { EXPECT_EQ(m.getImapPort(), -1); }},
        {"ipt=4294967296", [](const StatusMessage& m) { EXPECT_EQ(m.getImapPort(), -1); }},
        {"ipt=2147483648", [](const StatusMessage& m) { EXPECT_EQ(m.getImapPort(), -1); }},
        {"ipt=2147483647", [](const StatusMessage& m) { EXPECT_EQ(m.getImapPort(), 2147483647); }},
        {"spt=-2147483649", [](const StatusMessage& m) { EXPECT_EQ(m.getSmtpPort(), -1); }},
        {"g_len=abc;vs_len=;cdg_len=99999999999999999999",
         [](const StatusMessage& m) {
             EXPECT_EQ(m.getGreetingLength(), -1);
             EXPECT_EQ(m.getVoiceSignatureLength(), 10); // an empty value is no pair
             EXPECT_EQ(m.getCliDependentGreetingLength(), -1);
         }},
        {"pw_len=4", [](const StatusMessage& m) {
             EXPECT_EQ(m.getPasswordLengthMin(), 0);
             EXPECT_EQ(m.getPasswordLengthMax(), 0);
         }},
        {"pw_len=4-6-8", [](const StatusMessage& m) {
             EXPECT_EQ(m.getPasswordLengthMin(), 0);
             EXPECT_EQ(m.getPasswordLengthMax(), 0);
         }},
        {"pw_len=4--8", [](const StatusMessage& m) {
             EXPECT_EQ(m.getPasswordLengthMin(), 4);
             EXPECT_EQ(m.getPasswordLengthMax(), 8);
         }},
        {"pw_len=a-99999999999", [](const StatusMessage& m) {
             EXPECT_EQ(m.getPasswordLengthMin(), -1);
             EXPECT_EQ(m.getPasswordLengthMax(), -1);
         }},
        {"dev_t=4", [](const StatusMessage& m) { EXPECT_EQ(m.getMessageDeviceType(), MessageDeviceType::PrimaryIos); }},
        {"dev_t=29", [](const StatusMessage& m) { EXPECT_EQ(m.getMessageDeviceType(), MessageDeviceType::RequestedDisabled); }},
        {"dev_t=3", [](const StatusMessage& m) { EXPECT_EQ(m.getMessageDeviceType(), MessageDeviceType::Unknown); }},
        {"dev_t=06", [](const StatusMessage& m) { EXPECT_EQ(m.getMessageDeviceType(), MessageDeviceType::Unknown); }},
        {"u=user1", [](const StatusMessage& m) { EXPECT_EQ(m.getIpDeviceType(), IpDeviceType::Unknown); }},
        {"u=user1/ip_dev_t=5", [](const StatusMessage& m) { EXPECT_EQ(m.getIpDeviceType(), IpDeviceType::Code5); }},
        {"u=user1/ip_dev_t=7", [](const StatusMessage& m) { EXPECT_EQ(m.getIpDeviceType(), IpDeviceType::Other); }},
        {"u=user1/IP_DEV_T=5", [](const StatusMessage& m) { EXPECT_EQ(m.getIpDeviceType(), IpDeviceType::Unknown); }},
        // Several ip_dev_t pieces: the first counts, as it does for the stored account's user name.
        {"u=x/ip_dev_t=5/ip_dev_t=33", [](const StatusMessage& m) {
             EXPECT_EQ(m.getIpDeviceType(), IpDeviceType::Code5);
             EXPECT_EQ(m.getImapUser(), "x/ip_dev_t=5/ip_dev_t=33");
         }},
        {";;=x;novalue;key=;srv==h;;unknown=1;", [](const StatusMessage& m) { EXPECT_EQ(m.getServer(), "=h"); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.body);
        test.check(asStatus(parse("//KRWVVM:STATUS:" + test.body)));
    }
}

TEST(NotificationText, StatusValidity)
{
    struct Case {
        std::string body;
        bool valid;
    };
    const Case cases[] = {
        {ReadyBody, true},
        {"st=R;rc=0;srv=imaphost;ipt=x;u=user1;pw=p", false},
        {"st=R;rc=0;srv=imaphost;ipt=993;u=user1;pw=", false},
        {"st=R;rc=0;ipt=993;u=user1;pw=p", false},
        {"st=R;rc=0;srv=imaphost;ipt=993;pw=p", false},
        {"st=N;rc=0;srv=imaphost;ipt=993;u=user1;pw=p;g_len=0", false},
        {"st=P;rc=0;srv=imaphost;ipt=993;u=user1;pw=p;vs_len=-1", false},
        {"st=P;rc=0;srv=imaphost;ipt=993;u=user1;pw=p", true},
        {"st=R;srv=imaphost;ipt=993;u=user1;pw=p", false}, // no return code
        {"st=B;rc=0", true},
        {"st=U;rc=2", true},
        {"rc=0", false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.body);
        EXPECT_EQ(parse("//KRWVVM:STATUS:" + test.body)->isValid(), test.valid);
    }
}

TEST(NotificationText, SimulatedClientStatusNamesTheStateToActOut)
{
    struct Case {
        const char* word;
        StatusProvisioningStatus status;
        StatusReturnCode code;
        bool valid;
    };
    const Case cases[] = {
        {"provisioned", StatusProvisioningStatus::Ready, StatusReturnCode::Success, true},
        {"ServiceDisabled", StatusProvisioningStatus::Blocked, StatusReturnCode::Success, true},
        {"SUBSCRIBERBLOCKED", StatusProvisioningStatus::Blocked, StatusReturnCode::Success, true},
        {"SubscriberUnknown", StatusProvisioningStatus::Unknown, StatusReturnCode::Success, true},
        {"SubscriberNew", StatusProvisioningStatus::New, StatusReturnCode::Success, false},
        {"Error", StatusProvisioningStatus::Unknown, StatusReturnCode::SystemError, true},
        {"whatever", StatusProvisioningStatus::Unknown, StatusReturnCode::SubscriberError, true},
        {":Provisioned", StatusProvisioningStatus::Unknown, StatusReturnCode::SubscriberError, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.word);
        const auto message = parse(std::string("//KRWVVM:STATUS") + test.word, ClientType::Test);
        const StatusMessage& status = asStatus(message);
        EXPECT_EQ(status.getStatusProvisioningStatus(), test.status);
        EXPECT_EQ(status.getStatusReturnCode(), test.code);
        EXPECT_EQ(status.isValid(), test.valid);
    }
    const auto message = parse("//KRWVVM:STATUSProvisioned", ClientType::Test);
    const StatusMessage& provisioned = asStatus(message);
    EXPECT_EQ(provisioned.getMessageDeviceType(), MessageDeviceType::PrimaryAndroidPremium);
    EXPECT_EQ(provisioned.getImapPort(), 1);
    EXPECT_EQ(provisioned.getServer().size(), 1u);
    EXPECT_EQ(provisioned.getImapUser(), provisioned.getServer());
    EXPECT_EQ(provisioned.getImapPassword(), provisioned.getServer());
    EXPECT_EQ(provisioned.getRawMessage(), "Provisioned");
}

TEST(NotificationText, SyncFieldsAndValidity)
{
    const auto fullMessage =
        parse("//KRWVVM:SYNC:ev=nm;id=4294967295;c=2;t=V;s=2125550100;dt=02/08/2024 12:53 -0500;l=12;dev_t=5");
    const SyncMessage& full = asSync(fullMessage);
    EXPECT_EQ(full.getEventType(), SyncEventType::NewMessage);
    EXPECT_EQ(full.getMessageUid(), 4294967295u);
    EXPECT_EQ(full.getMessageCount(), 2);
    EXPECT_EQ(full.getMessageType(), SyncMessageType::Voice);
    EXPECT_EQ(full.getMessageSender(), "2125550100");
    EXPECT_EQ(full.getDepositDateTimeStr(), "02/08/2024 12:53 -0500");
    EXPECT_EQ(full.getMessageLength(), 12);
    EXPECT_EQ(full.getMessageDeviceType(), MessageDeviceType::PrimaryAndroidBasic);
    EXPECT_TRUE(full.isValid());
    EXPECT_EQ(full.toString(),
              "[isValid=1][eventType=NewMessage][messageUid=4294967295][messageCount=2][messageType=Voice]"
              "[messageSender=2125550100][depositDateTimeStr=02/08/2024 12:53 -0500][messageLength=12]"
              "[messageDeviceType=PrimaryAndroidBasic]"
              "[rawMessage=ev=nm;id=4294967295;c=2;t=V;s=2125550100;dt=02/08/2024 12:53 -0500;l=12;dev_t=5]");

    struct Case {
        std::string body;
        bool valid;
        std::function<void(const SyncMessage&)> check;
    };
    const auto none = [](const SyncMessage&) {};
    const Case cases[] = {
        {"ev=NM;id=17;c=1;t=v;dt=x;l=12", true, none},
        {"ev=NM;id=17;c=1;t=v;dt=x", false, [](const SyncMessage& m) { EXPECT_EQ(m.getMessageLength(), 0); }},
        {"ev=NM;id=0;c=1;t=v;dt=x;l=12", false, none},
        {"ev=NM;id=17;c=0;t=v;dt=x;l=12", false, none},
        {"ev=NM;id=17;c=1;t=x;dt=x;l=12", false, [](const SyncMessage& m) { EXPECT_EQ(m.getMessageType(), SyncMessageType::Unknown); }},
        {"ev=NM;id=17;c=1;t=f;l=12", false, [](const SyncMessage& m) { EXPECT_EQ(m.getMessageType(), SyncMessageType::Fax); }},
        // A negative or too large uid is no uid, never a wrapped number.
        {"ev=NM;id=-5;c=1;t=v;dt=x;l=12", false, [](const SyncMessage& m) { EXPECT_EQ(m.getMessageUid(), 0u); }},
        {"ev=NM;id=4294967296;c=1;t=v;dt=x;l=12", false, [](const SyncMessage& m) { EXPECT_EQ(m.getMessageUid(), 0u); }},
        {"ev=NM;id=99999999999;c=1;t=v;dt=x;l=12", false, [](const SyncMessage& m) { EXPECT_EQ(m.getMessageUid(), 0u); }},
        {"ev=NM;id=17x;c=1x;t=v;dt=x;l=12abc", true, [](const SyncMessage& m) {
             EXPECT_EQ(m.getMessageUid(), 17u);
             EXPECT_EQ(m.getMessageCount(), 1);
             EXPECT_EQ(m.getMessageLength(), 12);
         }},
        {"ev=NM;id=17;c=99999999999;t=v;dt=x;l=-5", false, [](const SyncMessage& m) {
             EXPECT_EQ(m.getMessageCount(), -1);
             EXPECT_EQ(m.getMessageLength(), -5);
         }},
        {"ev=MBU", true, [](const SyncMessage& m) { EXPECT_EQ(m.getEventType(), SyncEventType::MailboxUpdate); }},
        {"ev=gu", true, [](const SyncMessage& m) { EXPECT_EQ(m.getEventType(), SyncEventType::GreetingsUpdate); }},
        {"ev=MLU", true, [](const SyncMessage& m) { EXPECT_EQ(m.getEventType(), SyncEventType::MailingListUpdate); }},
        {"ev=XX", false, none},
        {"EV=MBU", false, none},
        {"ev=MBU;ev=NM", true, [](const SyncMessage& m) { EXPECT_EQ(m.getEventType(), SyncEventType::MailboxUpdate); }},
        {"", false, [](const SyncMessage& m) { EXPECT_EQ(m.toString().rfind("[isValid=0][eventType=Unknown][messageUid=0]", 0), 0u); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.body);
        const auto message = parse("//KRWVVM:SYNC:" + test.body);
        const SyncMessage& sync = asSync(message);
        EXPECT_EQ(sync.isValid(), test.valid);
        test.check(sync);
    }
}

TEST(NotificationText, PasswordsNeverReachTheLogOrTheTextForms)
{
    VoiceTest::VoicemailLogCapture log;
    const std::string text = "//KRWVVM:STATUS:pw=first-secret;st=R;smtp_pw=second-secret;pw_len=4-8;u=a;pw=";
    const auto message = parse(text);
    const StatusMessage& status = asStatus(message);
    EXPECT_EQ(status.getImapPassword(), "first-secret");
    EXPECT_EQ(status.getSmtpPassword(), "second-secret");

    const std::string form = status.toString();
    EXPECT_EQ(form.find("secret"), std::string::npos);
    EXPECT_NE(form.find("[rawMessage=pw=****;st=R;smtp_pw=****;pw_len=4-8;u=a;pw=]"), std::string::npos);

    const auto lines = log.texts();
    const std::string expected = "ExternalMessageUtils::parseMessage: incomingMessage = "
                                 "//KRWVVM:STATUS:pw=****;st=R;smtp_pw=****;pw_len=4-8;u=a;pw=, clientType = Real";
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end());
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
}

TEST(NotificationText, HostileTextsNeverThrow)
{
    std::mt19937 random(20261217);
    std::vector<std::string> texts = {
        std::string("//KRWVVM:STATUS:\0st=R;\xff\xfe=\x01", 22),
        "//KRWVVM:STATUS:" + std::string(60000, ';') + "st=R",
        "//KRWVVM:SYNC:" + std::string(60000, '='),
        "//KRWVVM:STATUS:pw=" + std::string(60000, 'p'),
        "//KRWVVM:STATUS:u=" + std::string(30000, '/') + "ip_dev_t=5",
        "//KRWVVM:SYNC:id=" + std::string(5000, '9') + ";c=-" + std::string(5000, '9'),
    };
    for (int round = 0; round < 200; ++round) {
        std::string junk = round % 2 ? "//KRWVVM:STATUS:" : "//KRWVVM:SYNC:";
        const std::size_t length = random() % 300;
        for (std::size_t i = 0; i < length; ++i)
            junk += "=;/-0123456789abstuvpw_\xff\x00 "[random() % 24];
        texts.push_back(junk);
    }
    for (const std::string& text : texts) {
        for (ClientType type : {ClientType::Real, ClientType::Test}) {
            std::unique_ptr<ExternalMessage> message;
            ASSERT_NO_THROW(message = parse(text, type));
            if (message) {
                EXPECT_NO_THROW((void)message->isValid());
            }
        }
    }

    // Longer than any carrier notification: not read at all.
    const std::string huge = "//KRWVVM:STATUS:" + ReadyBody + ";lang=" + std::string(ExternalMessageUtils::MaxMessageLength, 'e');
    EXPECT_EQ(parse(huge), nullptr);
    const std::string justFits = "//KRWVVM:STATUS:" + ReadyBody + ";lang=";
    EXPECT_TRUE(parse(justFits + std::string(ExternalMessageUtils::MaxMessageLength - justFits.size(), 'e'))->isValid());
}

TEST(NotificationText, StatusQueryData)
{
    using Enums::EnvironmentType;
    using Enums::StatusQueryKey;
    const auto& utils = ExternalMessageUtils::getInstance();
    EXPECT_EQ(&utils, &ExternalMessageUtils::getInstance());

    const auto test = utils.getStatusQueryData(ClientType::Real, EnvironmentType::Test);
    ASSERT_EQ(test.size(), 4u);
    EXPECT_FALSE(test.at(StatusQueryKey::Fqdn).empty());
    EXPECT_EQ(test.at(StatusQueryKey::FqdnSite1), test.at(StatusQueryKey::Fqdn));
    EXPECT_EQ(test.at(StatusQueryKey::FqdnSite2), test.at(StatusQueryKey::Fqdn));
    EXPECT_EQ(test.at(StatusQueryKey::MessagePayload), "STATUS");

    const auto production = utils.getStatusQueryData(ClientType::Real, EnvironmentType::Production);
    ASSERT_EQ(production.size(), 4u);
    EXPECT_EQ(production.at(StatusQueryKey::FqdnSite1), production.at(StatusQueryKey::Fqdn));
    EXPECT_NE(production.at(StatusQueryKey::FqdnSite2), production.at(StatusQueryKey::Fqdn));
    EXPECT_NE(production.at(StatusQueryKey::Fqdn), test.at(StatusQueryKey::Fqdn));
    EXPECT_EQ(production.at(StatusQueryKey::MessagePayload), "STATUS");

    for (EnvironmentType environment : {EnvironmentType::Production, EnvironmentType::Test}) {
        const auto simulated = utils.getStatusQueryData(ClientType::Test, environment);
        EXPECT_EQ(simulated.at(StatusQueryKey::Fqdn), "test");
        EXPECT_EQ(simulated.at(StatusQueryKey::FqdnSite1), "test");
        EXPECT_EQ(simulated.at(StatusQueryKey::FqdnSite2), "test");
        EXPECT_EQ(simulated.at(StatusQueryKey::MessagePayload), "STATUS");
    }
}
