#include "voicemail/api/MessageDeviceTypeData.h"

namespace KorvelVisualVoicemail::Data {

using Enums::MessageDeviceType;
using Enums::ServerFlag;
using Enums::ServerQuotaKey;

// The record name of the iOS type is "PrimaryIOS", while its enumerator's text is "PrimaryIos".
const std::vector<MessageDeviceTypeData> MessageDeviceTypeData::Table = {
    MessageDeviceTypeData(),
    {MessageDeviceType::PrimaryIos,
     "PrimaryIOS",
     true,
     ServerFlag::GreetingActiveApple,
     {{ServerQuotaKey::Storage, ServerQuotaKey::Voice}}},
    {MessageDeviceType::PrimaryAndroidBasic, "PrimaryAndroidBasic", true, ServerFlag::GreetingActive, {}},
    {MessageDeviceType::PrimaryAndroidPremium, "PrimaryAndroidPremium", true, ServerFlag::GreetingActive, {}},
    {MessageDeviceType::PrimaryAndroidFreeTrial, "PrimaryAndroidFreeTrial", true, ServerFlag::GreetingActive, {}},
    {MessageDeviceType::PrimaryDeskphone, "PrimaryDeskphone", true, ServerFlag::GreetingActive, {}},
    {MessageDeviceType::RequestedDisabled, "RequestedDisabled", false, ServerFlag::GreetingActive, {}},
};

MessageDeviceTypeData::MessageDeviceTypeData() = default;

MessageDeviceTypeData::MessageDeviceTypeData(MessageDeviceType messageDeviceType, const std::string& name,
                                             bool serviceEnabled, ServerFlag activeGreetingFlag,
                                             ServerQuotaKeyMap serverQuotaKeyMap)
    : mMessageDeviceType(messageDeviceType),
      mName(name),
      mServiceEnabled(serviceEnabled),
      mActiveGreetingFlag(activeGreetingFlag),
      mServerQuotaKeyMap(std::move(serverQuotaKeyMap))
{
}

MessageDeviceTypeData::MessageDeviceTypeData(const MessageDeviceTypeData&) = default;
MessageDeviceTypeData& MessageDeviceTypeData::operator=(const MessageDeviceTypeData&) = default;
MessageDeviceTypeData::~MessageDeviceTypeData() = default;

} // namespace KorvelVisualVoicemail::Data
