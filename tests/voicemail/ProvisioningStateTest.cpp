// The provisioning state the client derives from STATUS data, from a message and from the stored
// settings alike.
#include "voicemail/api/ExternalMessageUtils.h"
#include "voicemail/api/KrVisualVoicemailClientBase.h"

#include <gtest/gtest.h>

using namespace KorvelVisualVoicemail;
using Enums::IpDeviceType;
using Enums::MessageDeviceType;
using Enums::ProvisioningState;
using Enums::StatusProvisioningStatus;
using Enums::StatusReturnCode;

namespace {

// The least that makes the abstract client base usable. The empty settings do not matter, since
// the derivation gets its input through its arguments.
class Base : public KrVisualVoicemailClientBase {
public:
    std::string getClientTypeName() const override { return ""; }
    Data::StatusConfig getStatusConfig() override { return {}; }
};

} // namespace

// Each row passes four values straight to the derivation, so a changed rule shows up as the exact
// combination that differs.
TEST(ProvisioningStateDerivation, Rule)
{
    struct Case {
        StatusReturnCode code;
        StatusProvisioningStatus status;
        MessageDeviceType device;
        IpDeviceType ip;
        ProvisioningState expected;
    };
    const auto deskphone = MessageDeviceType::PrimaryDeskphone;
    const auto basic = MessageDeviceType::PrimaryAndroidBasic;
    // With Success and the basic device the status decides: Ready gives Provisioned, while the
    // status named Provisioned gives SubscriberUnknown. Code33 turns Ready into ServiceDisabled
    // for the deskphone but not for the basic device. An Unknown device gives ServiceDisabled even
    // beside SystemError and Blocked, so the device outweighs both there. Unset gives Unknown
    // after Success but Error after SystemError.
    const Case cases[] = {
        {StatusReturnCode::Success, StatusProvisioningStatus::Ready, basic, IpDeviceType::Unknown, ProvisioningState::Provisioned},
        {StatusReturnCode::Success, StatusProvisioningStatus::Ready, deskphone, IpDeviceType::Code33, ProvisioningState::ServiceDisabled},
        {StatusReturnCode::Success, StatusProvisioningStatus::Ready, deskphone, IpDeviceType::Code5, ProvisioningState::Provisioned},
        {StatusReturnCode::Success, StatusProvisioningStatus::Ready, basic, IpDeviceType::Code33, ProvisioningState::Provisioned},
        {StatusReturnCode::Success, StatusProvisioningStatus::Ready, MessageDeviceType::RequestedDisabled, IpDeviceType::Code5, ProvisioningState::ServiceDisabled},
        {StatusReturnCode::Success, StatusProvisioningStatus::Ready, static_cast<MessageDeviceType>(3), IpDeviceType::Unknown, ProvisioningState::ServiceDisabled},
        {StatusReturnCode::SystemError, StatusProvisioningStatus::Blocked, MessageDeviceType::Unknown, IpDeviceType::Unknown, ProvisioningState::ServiceDisabled},
        {StatusReturnCode::SubscriberError, StatusProvisioningStatus::Ready, MessageDeviceType::PrimaryIos, IpDeviceType::Unknown, ProvisioningState::Unknown},
        {StatusReturnCode::Unknown, StatusProvisioningStatus::Ready, MessageDeviceType::PrimaryIos, IpDeviceType::Unknown, ProvisioningState::Unknown},
        {StatusReturnCode::SpecialCircumstance, StatusProvisioningStatus::Ready, MessageDeviceType::PrimaryIos, IpDeviceType::Unknown, ProvisioningState::Error},
        {StatusReturnCode::SystemError, StatusProvisioningStatus::Unset, basic, IpDeviceType::Unknown, ProvisioningState::Error},
        {StatusReturnCode::Success, StatusProvisioningStatus::New, basic, IpDeviceType::Unknown, ProvisioningState::SubscriberNew},
        {StatusReturnCode::Success, StatusProvisioningStatus::Provisioned, basic, IpDeviceType::Unknown, ProvisioningState::SubscriberUnknown},
        {StatusReturnCode::Success, StatusProvisioningStatus::Unknown, basic, IpDeviceType::Unknown, ProvisioningState::SubscriberUnknown},
        {StatusReturnCode::Success, StatusProvisioningStatus::Blocked, basic, IpDeviceType::Unknown, ProvisioningState::SubscriberBlocked},
        {StatusReturnCode::Success, StatusProvisioningStatus::Unset, basic, IpDeviceType::Unknown, ProvisioningState::Unknown},
    };
    const Base base;
    for (const Case& test : cases) {
        // The trace prints the enum values as numbers in the order code/status/device/ip, which
        // identifies the failing row.
        SCOPED_TRACE(::testing::Message() << static_cast<int>(test.code) << "/" << static_cast<int>(test.status) << "/"
                                          << static_cast<int>(test.device) << "/" << static_cast<int>(test.ip));
        EXPECT_EQ(base.deriveProvisioningState(test.code, test.status, test.device, test.ip), test.expected);
    }
}

// Checks agreement and not a particular state: if both ways picked the other ip_dev_t piece, this
// test would still pass, and the table above would have to catch a wrong rule.
TEST(ProvisioningStateDerivation, MessageAndStoredSettingsAgree)
{
    // Several ip_dev_t pieces in the user name: the message and the settings stored from it must give
    // the same state.
    const Base base;
    // The two pieces appear in both orders, so a path that takes the first one and a path that
    // takes the last one would disagree. The remaining names cover a single piece and none at all.
    for (const char* user : {"x/ip_dev_t=5/ip_dev_t=33", "x/ip_dev_t=33/ip_dev_t=5", "x/ip_dev_t=33", "x"}) {
        SCOPED_TRACE(user);
        const auto message = Utils::ExternalMessageUtils::getInstance().parseMessage(
            std::string("//KRWVVM:STATUS:st=R;rc=0;srv=h;ipt=993;pw=p;dev_t=28;u=") + user, Enums::ClientType::Real);
        // A cast to a reference throws std::bad_cast if the text was parsed as another kind of
        // message, so the test fails here instead of comparing something else.
        const auto& status = dynamic_cast<const Message::StatusMessage&>(*message);
        // Two overloads are compared: one reads the message itself, the other the settings that
        // toStatusConfig() makes from it.
        EXPECT_EQ(base.deriveProvisioningState(status), base.deriveProvisioningState(*status.toStatusConfig()));
    }
}
