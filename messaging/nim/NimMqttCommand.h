#pragma once

#include "messaging/nim/NimCommand.h"

#include <cstdint>
#include <string>
#include <vector>

namespace KorvelMessaging {
namespace Nim {

// One change to publish on the push channel: a message to send (mid), a conversation read or
// deleted up to a time (groupId, timeOfLastMessage in ms), or messages deleted (messageIds).
class NimMqttCommand : public NimCommand {
public:
    using Ptr = Poco::AutoPtr<NimMqttCommand>;

    explicit NimMqttCommand(Enums::NimCommandType commandType) : NimCommand(commandType) {}

    const std::string& getMid() const { return mid; }
    void setMid(const std::string& value) { mid = value; }
    const std::string& getGroupId() const { return groupId; }
    void setGroupId(const std::string& value) { groupId = value; }
    int64_t getTimeOfLastMessage() const { return timeOfLastMessage; }
    void setTimeOfLastMessage(int64_t value) { timeOfLastMessage = value; }
    const std::vector<std::string>& getMessageIds() const { return messageIds; }
    void setMessageIds(const std::vector<std::string>& value) { messageIds = value; }

    // The base text, then "[mid=…][groupId=…][timeOfLastMessage=…][messageIds={a,b}]".
    std::string toString() const override;

protected:
    ~NimMqttCommand() override = default;

private:
    std::string mid;
    std::string groupId;
    int64_t timeOfLastMessage = -1;
    std::vector<std::string> messageIds;
};

} // namespace Nim
} // namespace KorvelMessaging
