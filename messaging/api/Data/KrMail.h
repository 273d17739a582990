#pragma once

#include "messaging/api/Data/KrMessage.h"
#include "messaging/api/Enums.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace KorvelMessaging::Data {

// One row of the store's message table. Send state, delivery statuses and message source are kept
// as the decimal texts they were written as and parsed only when asked, so a row read and written
// again stays unchanged. A record with an empty MessageId stands for "no message".
class KrMail {
public:
    // The source of a row whose text names none: OTHER_MSA.
    static constexpr int DefaultMessageSource = 9;

    KrMail() = default;
    explicit KrMail(const std::string& messageId)
        : mMessageId(messageId)
    {
    }
    KrMail(const KrMail&) = default;
    KrMail& operator=(const KrMail&) = default;
    virtual ~KrMail() = default;

    const std::string& getMid() const { return mMid; }
    const std::string& getMessageId() const { return mMessageId; }
    const std::string& getXMessageId() const { return mXMessageId; }
    bool getDeletePending() const { return mDeletePending; }
    const std::string& getBody() const { return mBody; }
    const std::string& getParticipants() const { return mParticipants; }
    const std::string& getMailFrom() const { return mMailFrom; }
    const std::string& getMailTo() const { return mMailTo; }
    const std::string& getSubject() const { return mSubject; }
    uint64_t getInitialTimeSecs() const { return mInitialTimeSecs; }
    uint64_t getUpdateTimeSecs() const { return mUpdateTimeSecs; }
    std::string getSendStateText() const { return mSendState; }
    Enums::SendMessageState getSendState() const;
    const std::string& getDeliveryStatus() const { return mDeliveryStatus; }
    std::vector<Enums::MessageDeliveryStatus> getDeliveryStatusList() const;
    const std::string& getAttachments() const { return mAttachments; }
    bool getRead() const { return mRead; }
    uint32_t getUid() const { return mUid; }
    uint32_t getPrimaryXmcr() const { return mPrimaryXmcr; }
    uint32_t getSecondaryXmcr() const { return mSecondaryXmcr; }
    std::string getMessageSourceText() const { return mMessageSource; }
    // The cloud store's message source, 0 to 10; any other text gives DefaultMessageSource.
    int getMessageSource() const;

    void setMid(const std::string& value) { mMid = value; }
    void setMessageId(const std::string& value) { mMessageId = value; }
    void setXMessageId(const std::string& value) { mXMessageId = value; }
    void setDeletePending(bool value) { mDeletePending = value; }
    void setBody(const std::string& value) { mBody = value; }
    void setParticipants(const std::string& value) { mParticipants = value; }
    void setMailFrom(const std::string& value) { mMailFrom = value; }
    void setMailTo(const std::string& value) { mMailTo = value; }
    void setSubject(const std::string& value) { mSubject = value; }
    void setInitialTimeSecs(uint64_t value) { mInitialTimeSecs = value; }
    void setUpdateTimeSecs(uint64_t value) { mUpdateTimeSecs = value; }
    void setSendState(const std::string& value) { mSendState = value; }
    void setDeliveryStatus(const std::string& value) { mDeliveryStatus = value; }
    void setAttachments(const std::string& value) { mAttachments = value; }
    void setRead(bool value) { mRead = value; }
    void setUid(uint32_t value) { mUid = value; }
    void setPrimaryXmcr(uint32_t value) { mPrimaryXmcr = value; }
    void setSecondaryXmcr(uint32_t value) { mSecondaryXmcr = value; }
    void setMessageSource(const std::string& value) { mMessageSource = value; }

    // The statuses of a ","-separated list, in order; empty pieces dropped, unknown values Unknown.
    static std::vector<Enums::MessageDeliveryStatus> parseDeliveryStatusList(const std::string& text);

    bool hasMessageId() const { return !mMessageId.empty(); }
    // Complete enough to be kept as a message fetched from the IMAP store.
    bool isValid() const;

    // The forward-only comparisons of a stored row (this) with an incoming copy (the argument).
    bool isSendStateAdvance(const std::string& sendState) const;
    bool isDeliveryStatusChange(const std::string& deliveryStatus) const;
    bool isAttachmentsChange(const std::string& attachments, bool countOnly) const;
    bool isReadChange(bool read) const { return !mRead && read; }
    bool isNewerUpdateTime(uint64_t updateTimeSecs) const { return updateTimeSecs > mUpdateTimeSecs; }

    // Sum of the sizes of the listed attachment rows. Takes the store's lock once per id: never call
    // it while holding that lock.
    uint32_t getAttachmentsSize() const;
    // InitialTimeSecs as an RFC 1123 date in GMT.
    std::string getInitialTimeRfc1123() const;
    KrMessage toKrMessage(const std::string& conversationId) const;
    std::string toString() const;

    // A short message: no attachments, fewer than two recipients and a body of at most
    // ShortMessageMaxBodyBytes bytes; anything else goes as a multimedia message.
    static constexpr size_t ShortMessageMaxBodyBytes = 1001;
    bool isShortMessage() const;
    // The message as MIME text for the IMAP store (lines ended by CRLF, a fresh boundary each call).
    // Reads the attachment rows and files through the store; never call it holding the store's lock.
    std::string toMimeMessage() const;
    // The cloud store's send document (compact JSON); empty when the message lists attachments and
    // none of them can be sent. An empty groupId is looked up by the message's participants.
    std::string toNimJson(const std::string& groupId) const;

private:
    std::string mMid;
    std::string mMessageId;
    std::string mXMessageId;
    bool mDeletePending = false;
    std::string mBody;
    std::string mParticipants;
    std::string mMailFrom;
    std::string mMailTo;
    std::string mSubject;
    uint64_t mInitialTimeSecs = 0;
    uint64_t mUpdateTimeSecs = 0;
    std::string mSendState;
    std::string mDeliveryStatus;
    std::string mAttachments;
    bool mRead = false;
    uint32_t mUid = 0;
    uint32_t mPrimaryXmcr = 0;
    uint32_t mSecondaryXmcr = 0;
    std::string mMessageSource;
};

} // namespace KorvelMessaging::Data
