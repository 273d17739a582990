#pragma once

#include "messaging/api/Data/KrConversation.h"

#include <cstdint>
#include <string>

namespace KorvelMessaging::Data {

// One row of the store's conversation table: the thread that one set of participants exchanges.
// "Not found" is a record that is not valid (no Cid or no participants).
class KrConv {
public:
    KrConv() = default;
    KrConv(const KrConv&) = default;
    KrConv& operator=(const KrConv&) = default;
    virtual ~KrConv() = default;

    const std::string& getId() const { return mCid; }
    const std::string& getParticipants() const { return mParticipants; }
    uint64_t getUpdateTimeSecs() const { return mUpdateTimeSecs; }
    uint32_t getUnreadCount() const { return mUnreadCount; }
    const std::string& getLastMessage() const { return mLastMessage; }
    const std::string& getLastSubject() const { return mLastSubject; }
    bool getLastAttachment() const { return mLastAttachment; }
    const std::string& getGroupId() const { return mGroupId; }

    void setId(const std::string& value) { mCid = value; }
    void setParticipants(const std::string& value) { mParticipants = value; }
    void setUpdateTimeSecs(uint64_t value) { mUpdateTimeSecs = value; }
    void setUnreadCount(uint32_t value) { mUnreadCount = value; }
    void setLastMessage(const std::string& value) { mLastMessage = value; }
    void setLastSubject(const std::string& value) { mLastSubject = value; }
    void setLastAttachment(bool value) { mLastAttachment = value; }
    void setGroupId(const std::string& value) { mGroupId = value; }

    bool isValid() const { return !mCid.empty() && !mParticipants.empty(); }
    // Log form; "[participants=[" is opened twice and closed once, as the log readers expect.
    std::string toString() const;
    // The exported record (the group id has no place there).
    KrConversation toKrConversation() const;

private:
    std::string mCid;
    std::string mParticipants;
    uint64_t mUpdateTimeSecs = 0;
    uint32_t mUnreadCount = 0;
    std::string mLastMessage;
    std::string mLastSubject;
    bool mLastAttachment = false;
    std::string mGroupId;
};

} // namespace KorvelMessaging::Data
