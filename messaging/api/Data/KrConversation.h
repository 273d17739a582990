/*
 * Holds the conversation summary handed out by the library. The id and endpoints are fixed at
 * construction, apart from assigning a whole record, while the summary fields change through
 * setters and the unread counter can also be stepped up or down. Nothing here locks or writes to
 * the store, so a change affects this copy alone.
 */
#pragma once

#include "messaging/api/KorvelMessagingExport.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace KorvelMessaging::Data {

// One conversation: its participants and a summary of its latest message.
class KORVEL_MESSAGING_API KrConversation {
public:
    KrConversation();
    KrConversation(std::string id, std::vector<std::string> endpoints);
    // Copying duplicates the endpoint list and texts; with no move operations declared, a move
    // does the same.
    KrConversation(const KrConversation&);
    KrConversation& operator=(const KrConversation&);
    virtual ~KrConversation();

    const std::string& getId() const { return id; }
    // A reference into the record, so copy the list if it must outlive it.
    const std::vector<std::string>& getEndpoints() const { return endpoints; }
    uint64_t getUpdateTimeSecs() const { return updateTimeSecs; }
    uint32_t getUnreadCount() const { return unreadCount; }
    const std::string& getLastMessage() const { return lastMessage; }
    const std::string& getLastSubject() const { return lastSubject; }
    bool isLastAttachment() const { return lastAttachment; }

    void setUpdateTimeSecs(uint64_t value) { updateTimeSecs = value; }
    void setUnreadCount(uint32_t value) { unreadCount = value; }
    void setLastMessage(const std::string& value) { lastMessage = value; }
    void setLastSubject(const std::string& value) { lastSubject = value; }
    void setLastAttachment(bool value) { lastAttachment = value; }
    void incrUnreadCount() { ++unreadCount; }
    // Never below 0.
    void decrUnreadCount()
    {
        // The counter is unsigned: decrementing 0 would wrap round to 4294967295.
        if (unreadCount > 0)
            --unreadCount;
    }

    std::string toString() const;

private:
    std::string id;
    std::vector<std::string> endpoints;
    uint64_t updateTimeSecs = 0;
    uint32_t unreadCount = 0;
    std::string lastMessage;
    std::string lastSubject;
    bool lastAttachment = false;
};

KORVEL_MESSAGING_API std::ostream& operator<<(std::ostream& out, const KrConversation& conversation);

} // namespace KorvelMessaging::Data
