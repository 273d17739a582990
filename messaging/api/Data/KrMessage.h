#pragma once

#include "messaging/api/Enums.h"
#include "messaging/api/KorvelMessagingExport.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace KorvelMessaging::Data {

// One text or multimedia message as the host sees it.
class KORVEL_MESSAGING_API KrMessage {
public:
    KrMessage();
    explicit KrMessage(std::string id);
    KrMessage(std::string id, std::string text, std::string fromEndpoint, std::vector<std::string> toEndpoints);
    KrMessage(std::string id, std::string subject, std::string text, std::string fromEndpoint,
              std::vector<std::string> toEndpoints);
    KrMessage(std::string id, std::string subject, std::string text, std::string fromEndpoint,
              std::vector<std::string> toEndpoints, std::string conversationId);
    KrMessage(const KrMessage&);
    KrMessage& operator=(const KrMessage&);
    virtual ~KrMessage();

    const std::string& getId() const { return id; }
    const std::string& getSubject() const { return subject; }
    const std::string& getText() const { return text; }
    const std::string& getFromEndpoint() const { return fromEndpoint; }
    const std::vector<std::string>& getToEndpoints() const { return toEndpoints; }
    const std::string& getConversationId() const { return conversationId; }
    uint64_t getInitialTimeSecs() const { return initialTimeSecs; }
    uint64_t getUpdateTimeSecs() const { return updateTimeSecs; }
    const std::vector<std::string>& getAttachmentIds() const { return attachmentIds; }
    bool isUnreadFlag() const { return unreadFlag; }
    Enums::SendMessageState getSendMessageState() const { return sendMessageState; }
    const std::vector<Enums::MessageDeliveryStatus>& getDeliveryStatus() const { return deliveryStatus; }
    Enums::MessageSource getMessageSource() const { return messageSource; }

    void setId(const std::string& value) { id = value; }
    void setSubject(const std::string& value) { subject = value; }
    void setText(const std::string& value) { text = value; }
    void setFromEndpoint(const std::string& value) { fromEndpoint = value; }
    void setToEndpoints(const std::vector<std::string>& value) { toEndpoints = value; }
    void setConversationId(const std::string& value) { conversationId = value; }
    void setInitialTimeSecs(uint64_t value) { initialTimeSecs = value; }
    void setUpdateTimeSecs(uint64_t value) { updateTimeSecs = value; }
    void setAttachmentIds(const std::vector<std::string>& value) { attachmentIds = value; }
    void setUnreadFlag(bool value) { unreadFlag = value; }
    void setSendMessageState(Enums::SendMessageState value) { sendMessageState = value; }
    void setDeliveryStatus(const std::vector<Enums::MessageDeliveryStatus>& value) { deliveryStatus = value; }
    void setMessageSource(Enums::MessageSource value) { messageSource = value; }

    // Appends the id unless the list holds it already (then false).
    bool addAttachmentId(const std::string& attachmentId);
    // Removes the first equal id; false when there is none.
    bool removeAttachmentId(const std::string& attachmentId);

    std::string toString() const;

private:
    std::string id;
    std::string subject;
    std::string text;
    std::string fromEndpoint;
    std::vector<std::string> toEndpoints;
    std::string conversationId;
    uint64_t initialTimeSecs = 0;
    uint64_t updateTimeSecs = 0;
    std::vector<std::string> attachmentIds;
    bool unreadFlag = true;
    Enums::SendMessageState sendMessageState = Enums::SendMessageState::Unknown;
    std::vector<Enums::MessageDeliveryStatus> deliveryStatus;
    Enums::MessageSource messageSource = Enums::MessageSource::MSA;
};

KORVEL_MESSAGING_API std::ostream& operator<<(std::ostream& out, const KrMessage& message);

} // namespace KorvelMessaging::Data
