#pragma once

#include "messaging/api/Data/KrAttach.h"
#include "messaging/api/Data/KrMail.h"
#include "messaging/api/Enums.h"
#include "messaging/api/NimEnums.h"
#include "messaging/nim/NimMmsPayload.h"

#include <Poco/JSON/Object.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace KorvelMessaging {
namespace Nim {

// One message or event of the cloud store, read from the JSON of a get-messages answer or a push,
// and turned into the store's message and attachment rows.
class NimMessage {
public:
    // At most this many recipients and payloads are read from one message.
    static constexpr size_t MaxListEntries = 1000;

    NimMessage(const std::string& mdn, Enums::NimMessageType type);
    NimMessage(const NimMessage&) = default;
    NimMessage& operator=(const NimMessage&) = default;
    virtual ~NimMessage() = default;

    // Reads the message object and the status object (either may be null). A payload whose data is
    // not a JSON object raises Poco::NullPointerException: the callers drop the whole message.
    void parse(Poco::JSON::Object::Ptr message, Poco::JSON::Object::Ptr status);
    Data::KrMail toKrMail() const;
    std::string toString() const;

    Enums::NimMessageType getType() const { return nimMessageType; }
    Enums::NimSystemMessageType getSystemMessageType() const { return systemMessageType; }
    const std::string& getId() const { return id; }
    int64_t getCreatedTime() const { return createdTime; }
    const std::string& getGroupId() const { return groupId; }
    const std::string& getSenderId() const { return senderId; }
    const std::string& getSenderMdn() const { return senderMdn; }
    const std::string& getText() const { return text; }
    const std::string& getClientMsgId() const { return clientMsgId; }
    const std::vector<std::string>& getRecipientMdns() const { return recipientMdns; }
    const std::map<std::string, Enums::MessageDeliveryStatus>& getDeliveryStatus() const { return deliveryStatus; }
    const std::vector<Data::KrAttach>& getAttachments() const { return attachments; }
    const std::vector<NimMmsPayload>& getPayloads() const { return payloads; }
    bool isDeleted() const { return deleted; }
    bool isSeen() const { return seen; }
    bool isSent() const { return sent; }
    void setSeen(bool value) { seen = value; }

private:
    void parseStatus(const Poco::JSON::Object::Ptr& status);
    void parseMessage(const Poco::JSON::Object::Ptr& message);
    void parsePayloads(const Poco::JSON::Object::Ptr& message);
    void makeAttachments();
    void applyOwnMessageRule();

    std::vector<Data::KrAttach> attachments;
    std::map<std::string, Enums::MessageDeliveryStatus> deliveryStatus;
    bool deleted = false;
    bool seen = false;
    bool sent = false;
    std::string mdn;
    Enums::NimMessageType nimMessageType;
    Enums::NimSystemMessageType systemMessageType = Enums::NimSystemMessageType::Unknown;
    std::string id;
    std::string senderId;
    std::string source;
    int64_t createdTime = -1;
    std::string groupId;
    std::string text;
    std::string clientMsgId;
    std::string mtMsgId;
    std::vector<std::string> recipientMdns;
    std::string senderMdn;
    std::string deviceName;
    std::vector<NimMmsPayload> payloads;
};

std::ostream& operator<<(std::ostream& out, const NimMessage& message);

} // namespace Nim
} // namespace KorvelMessaging
