#pragma once

#include "voicemail/api/KorvelVisualVoicemailExport.h"
#include "voicemail/api/InternalEnums.h"
#include "voicemail/api/KrAttachmentInternal.h"
#include "voicemail/api/KrGreetingInternal.h"
#include "voicemail/api/KrVoicemailInternal.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace KorvelVisualVoicemail::Data {

// One message of a server mailbox as the IMAP engine reads or writes it: a voicemail in INBOX or a
// greeting in GREETINGS. Known headers sit in fields, the audio part as bytes, the transcription
// part as text; anything else a server message carries is dropped.
class KORVEL_VVM_INTERNAL_API ServerMessage {
public:
    using HeaderMap = std::map<std::string, std::string>;

    ServerMessage();
    ServerMessage(Enums::MailboxType mailboxType, Enums::MessageDeviceType messageDeviceType);
    ServerMessage(const ServerMessage&) = default;
    ServerMessage& operator=(const ServerMessage&) = default;
    virtual ~ServerMessage() = default;

    // Header-name lists, each looked at in its order.
    static const std::vector<std::string>& VoicemailHeaders();
    static const std::vector<std::string>& GreetingHeaders();
    static const std::vector<std::string>& PartHeaders();

    // One FETCH answer: the FETCH line, then the message (or its header). The message headers are
    // read from the message's header section only; with withParts the body parts too.
    void parse(const std::string& data, bool withParts);
    // One FETCH answer of a part's MIME headers.
    void parse(const std::string& data);
    // One FETCH answer of a part's body, whose type and encoding are given.
    void parsePartBody(const std::string& data, bool isTranscription, const std::string& contentType,
                       const std::string& contentTransferEncoding);

    void setHeaders(HeaderMap headers);
    void setPartHeaders(HeaderMap headers);
    // Takes over the other's part headers and transcription text (non-empty fields only).
    void merge(ServerMessage other);
    void addFlag(Enums::ServerFlag flag);
    bool hasFlag(Enums::ServerFlag flag) const;
    // The audio bytes of a local file become the attachment (the upload of a greeting).
    void setAttachmentData(const std::string& bytes);
    // The same from a stored attachment file (decrypted with the store key when there is one);
    // false when a name is empty or the file is missing or empty.
    bool parseAttFile(const std::string& attDirectory, const std::string& attFilename);
    // Writes the audio into the store's attachment file; the byte count written, or 0.
    std::uint32_t writeAttachment(const std::string& path, const std::string& filename) const;
    // The audio bytes and the transcription text, taken out of the message while it waits to be
    // stored (they are kept in a file meanwhile) and given back before it is; the rest of the
    // message (headers, flags, the audio's size) stays as it is.
    struct Bodies {
        std::string audio;
        std::string transcription;
    };
    Bodies takeBodies();
    void restoreBodies(Bodies bodies);

    // The whole message as MIME text (a new boundary each time; sets contentTypeHeader).
    std::string toData();
    std::string buildHeaderBlock() const;
    std::string buildAttachmentHeaderBlock() const;
    std::string buildTranscriptionHeaderBlock() const;

    std::string toString() const;

    KrAttachmentInternal toKrAttachmentInternal() const;
    KrGreetingInternal toKrGreetingInternal() const;
    KrVoicemailInternal toKrVoicemailInternal() const;

    Enums::MailboxType getMailboxType() const { return mailboxType; }
    std::uint32_t getUid() const { return uid; }
    bool hasUid() const { return uid > 0; }
    const std::set<std::string>& getFlags() const { return flagsSet; }
    bool getContainsAttachment() const { return containsAttachment; }
    bool getContainsTranscription() const { return containsTranscription; }
    bool getHasAttachmentHeaders() const { return hasAttachmentHeaders; }
    bool getHasTranscriptionHeaders() const { return hasTranscriptionHeaders; }
    std::uint32_t getAttachmentSize() const { return attachmentSize; }
    const std::string& getAttachmentData() const { return attachmentData; }
    std::uint32_t getOriginalMsgUid() const;
    const std::string& getContentTypeHeader() const { return contentTypeHeader; }
    const std::string& getContentDurationHeader() const { return contentDurationHeader; }
    const std::string& getAttContentTypeHeader() const { return attContentTypeHeader; }
    const std::string& getXCnsGreetingTypeHeader() const { return xCnsGreetingTypeHeader; }
    const std::string& getTranscriptionContentTransferEncodingHeader() const
    {
        return transcriptionContentTransferEncodingHeader;
    }
    const std::string& getTranscriptionText() const { return transcriptionText; }
    // Readers of single fields.
    const std::string& getFromHeader() const { return fromHeader; }
    const std::string& getSubjectHeader() const { return subjectHeader; }
    const std::string& getDateHeader() const { return dateHeader; }
    const std::string& getMessageIdHeader() const { return messageIdHeader; }
    const std::string& getImportanceHeader() const { return importanceHeader; }
    const std::string& getXOriginalMsgUidHeader() const { return xOriginalMsgUidHeader; }
    const std::string& getAttContentIdHeader() const { return attContentIdHeader; }
    const std::string& getAttContentTransferEncodingHeader() const { return attContentTransferEncodingHeader; }
    const std::string& getTranscriptionContentTypeHeader() const { return transcriptionContentTypeHeader; }
    const std::string& getTranscriptionXTranscriptionResultHeader() const
    {
        return transcriptionXTranscriptionResultHeader;
    }

private:
    void parseStatusLine(const std::string& data, const char* logPrefix);
    std::uint64_t messageTime() const;
    using HeaderFields = std::vector<std::pair<std::string, std::string ServerMessage::*>>;
    // The headers of the message, of its audio part and of its transcription part, each with the
    // member that keeps it, in the order they are written.
    static const HeaderFields& MessageFields();
    static const HeaderFields& AttachmentFields();
    static const HeaderFields& TranscriptionFields();
    std::string headerBlock(const HeaderFields& fields) const;

    Enums::MailboxType mailboxType = Enums::MailboxType::Inbox;
    Enums::MessageDeviceType messageDeviceType = Enums::MessageDeviceType::Unknown;
    std::uint32_t uid = 0;
    std::set<std::string> flagsSet;
    std::string fromHeader;
    std::string toHeader;
    std::string dateHeader;
    std::string subjectHeader;
    std::string messageContextHeader;
    std::string contentDurationHeader;
    std::string contentTypeHeader;
    std::string mimeVersionHeader;
    std::string messageIdHeader;
    std::string importanceHeader;
    std::string sensitivityHeader;
    std::string xCnsMessagingActionHeader;
    std::string xContentPagesHeader;
    std::string xOriginalMsgUidHeader;
    std::string xTranscriptionStateHeader;
    std::string xCnsGreetingTypeHeader;
    std::string attContentIdHeader;
    std::string attContentTransferEncodingHeader;
    std::string attContentTypeHeader;
    std::string transcriptionContentTypeHeader;
    std::string transcriptionContentTransferEncodingHeader;
    std::string transcriptionXTranscriptionHeader;
    std::string transcriptionXTranscriptionResultHeader;
    std::string transcriptionXTranscriptionLanguageHeader;
    std::string transcriptionXPartialTranscriptionHeader;
    std::string transcriptionText;
    std::string attachmentData;
    std::uint32_t attachmentSize = 0;
    bool hasAttachmentHeaders = false;
    bool hasTranscriptionHeaders = false;
    bool containsAttachment = false;
    bool containsTranscription = false;
};

} // namespace KorvelVisualVoicemail::Data
