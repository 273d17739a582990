#pragma once

#include "voicemail/api/InternalEnums.h"
#include "voicemail/api/KorvelVisualVoicemailExport.h"

#include <map>
#include <string>
#include <vector>

namespace KorvelVisualVoicemail::Data {

// What the carrier's device type decides: whether visual voicemail is offered, which IMAP flag
// marks the active greeting, and which quota resources of the server's answer are read as another.
class KORVEL_VVM_INTERNAL_API MessageDeviceTypeData {
public:
    using ServerQuotaKeyMap = std::map<Enums::ServerQuotaKey, Enums::ServerQuotaKey>;

    // One record per known device type, entry 0 being the default record (service not enabled).
    static const std::vector<MessageDeviceTypeData> Table;

    MessageDeviceTypeData();
    MessageDeviceTypeData(Enums::MessageDeviceType messageDeviceType, const std::string& name, bool serviceEnabled,
                          Enums::ServerFlag activeGreetingFlag, ServerQuotaKeyMap serverQuotaKeyMap);
    MessageDeviceTypeData(const MessageDeviceTypeData&);
    MessageDeviceTypeData& operator=(const MessageDeviceTypeData&);
    virtual ~MessageDeviceTypeData();

    Enums::MessageDeviceType getMessageDeviceType() const { return mMessageDeviceType; }
    const std::string& getName() const { return mName; }
    bool isServiceEnabled() const { return mServiceEnabled; }
    Enums::ServerFlag getActiveGreetingFlag() const { return mActiveGreetingFlag; }
    ServerQuotaKeyMap getServerQuotaKeyMap() const { return mServerQuotaKeyMap; }

private:
    Enums::MessageDeviceType mMessageDeviceType = Enums::MessageDeviceType::Unknown;
    std::string mName;
    bool mServiceEnabled = false;
    Enums::ServerFlag mActiveGreetingFlag = Enums::ServerFlag::GreetingActive;
    ServerQuotaKeyMap mServerQuotaKeyMap;
};

} // namespace KorvelVisualVoicemail::Data
