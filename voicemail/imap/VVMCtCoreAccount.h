#pragma once

#include "voicemail/api/KorvelVisualVoicemailExport.h"
#include "outside/KorvelCommon/Ct/CTCoreAccount.h"
#include "outside/KorvelCommon/Ct/ImapPipeline.h"
#include "voicemail/api/InternalEnums.h"
#include "voicemail/imap/ServerMessage.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

typedef struct mailimap mailimap;

namespace KorvelVisualVoicemail::Imap {
class ImapResponse;
}

namespace KorvelVisualVoicemail::Ct {

using ImapProgressCallback = ::ImapProgressCallback;

// The IMAP account of one voicemail task, bound to one mailbox for its whole life. Commands are
// text templates sent raw over the base's session (or its folder session), every answer is judged
// the same way, and every failure of a command method ends in a std::logic_error whose text starts
// with "IMAP Error: " (or "Internal Error: " when the arguments were refused before sending).
class KORVEL_VVM_INTERNAL_API VVMCtCoreAccount : public KorvelCommon::Ct::CTCoreAccount {
public:
    static const std::string FetchTemplate;   // "UID FETCH __UIDS__ (__FETCH__)"
    static const std::string SearchTemplate;  // "UID SEARCH UID __UID__:*"
    static const std::string StoreTemplate;   // "UID STORE __ID__ __INDICATOR__FLAGS (__FLAGS__)"
    static const std::string ExpungeCommand;  // "EXPUNGE"
    static const std::string UidExpungeTemplate; // "UID EXPUNGE __ID__"
    static const std::string MetadataTemplate; // "GETMETADATA __MAILBOX__ __ENTRY__"
    static const std::string QuotaTemplate;   // "GETQUOTAROOT __MAILBOX__"

    VVMCtCoreAccount(Enums::MailboxType mailboxType, const std::string& caLocation, bool useFolderSession);
    ~VVMCtCoreAccount() override;

    void setMessageDeviceType(Enums::MessageDeviceType messageDeviceType);
    Enums::MessageDeviceType getMessageDeviceType() const { return messageDeviceType; }
    bool getUseFolderSession() const { return useFolderSession; }

    // Sends one raw command and hands back the server's whole answer; never throws.
    bool execeuteSimpleCustomCommand(const std::string& command, std::string& response, std::string& errorResponse,
                                     int minProgressDelta, int minProgressIntervalMillis,
                                     ImapProgressCallback progress, const std::string& contextId);
    // Sends the whole-message fetches of these batches (as fetchUidsFlagsHeadersBody asks for them)
    // in one write, before their answers are needed: the server works on them while the caller
    // handles what came before. A fetch sent ahead is answered when fetchUidsFlagsHeadersBody asks
    // for the same uids; the answers may arrive in any order. Other commands meanwhile go through
    // the same pipeline. Nothing is sent for an empty list or a bad mailbox; a connection that fails
    // here is cut, and the next command reports it.
    void sendFetchesAhead(const std::vector<std::vector<std::uint32_t>>& batches, Enums::MailboxType mailboxType);
    // How many commands sent ahead wait for their answers to be read.
    std::size_t fetchesAhead() const { return pipeline.outstanding(); }
    // Gives up the fetches sent ahead whose answers were not read: when there are any, the connection
    // is cut at once (never read to its end), so the run's end or stop never waits for the server;
    // the session then counts as disconnected and is closed without a LOGOUT.
    void abandonFetchesAhead();
    // The IMAP connection of the base's folder session, or null.
    mailimap* getFolderImapSession();
    // The UIDVALIDITY of the mailbox as the connection's SELECT reported it; 0 when unknown.
    std::uint32_t getUidValidity();

    std::vector<Data::ServerMessage> fetchUids(std::vector<std::uint32_t> uids, Enums::FetchType fetchType,
                                               std::vector<std::string> headers, Enums::MailboxType mailboxType,
                                               int minProgressDelta, int minProgressIntervalMillis,
                                               ImapProgressCallback progress, const std::string& contextId);
    Data::ServerMessage fetchUid(std::uint32_t uid, Enums::MailboxType mailboxType, int minProgressDelta,
                                 int minProgressIntervalMillis, ImapProgressCallback progress,
                                 const std::string& contextId);
    std::vector<Data::ServerMessage> fetchUidsCertainHeaders(std::vector<std::uint32_t> uids,
                                                             std::vector<std::string> headers,
                                                             Enums::MailboxType mailboxType);
    std::vector<Data::ServerMessage> fetchUidsFlagsHeaders(std::vector<std::uint32_t> uids,
                                                           Enums::MailboxType mailboxType);
    std::vector<Data::ServerMessage> fetchUidsFlagsHeadersBody(std::vector<std::uint32_t> uids,
                                                               Enums::MailboxType mailboxType, int minProgressDelta,
                                                               int minProgressIntervalMillis,
                                                               ImapProgressCallback progress,
                                                               const std::string& contextId);
    std::vector<Data::ServerMessage> fetchUidPartHeaders(std::vector<std::uint32_t> uids,
                                                         Enums::MailboxType mailboxType);
    Data::ServerMessage fetchUidPartBody(std::uint32_t uid, int part, const std::string& contentType,
                                         const std::string& transferEncoding, Enums::MailboxType mailboxType);
    std::vector<std::uint32_t> getUidsSince(std::uint32_t uid, Enums::MailboxType mailboxType);
    bool updateFlag(std::vector<std::uint32_t> uids, Enums::ServerFlag flag, bool setIndicator,
                    Enums::MailboxType mailboxType);
    bool expunge(Enums::MailboxType mailboxType);
    // Removes only the given message of those flagged deleted (UIDPLUS): a plain EXPUNGE would also
    // remove a message whose deletion another task is just taking back. A server without UIDPLUS
    // gets the plain EXPUNGE only while no other message is flagged deleted; else it is refused.
    bool expungeUid(std::uint32_t uid, Enums::MailboxType mailboxType);

    // Whether the server names the capability (compared without regard to case); the server is
    // asked with CAPABILITY once per account.
    bool hasCapability(const std::string& name);
    static std::vector<std::string> parseCapabilityResponse(const std::string& response);

    // One mailbox of a LIST answer, its name as the server spells it.
    struct ListedMailbox {
        std::string name;
        char separator = '\0'; // '\0': the server has no hierarchy (NIL)
        bool selectable = true;
    };
    static bool parseListResponse(const std::string& piece, ListedMailbox& mailbox);
    static std::string pickMailbox(const std::vector<ListedMailbox>& mailboxes, const std::string& leaf);
    // The server's name of the mailbox whose last level is leaf ("GREETINGS" may be
    // "INBOX/GREETINGS" or "INBOX.GREETINGS"), from LIST; empty when the server has none.
    std::string findMailbox(const std::string& leaf);

    // Uploads the message (its audio part must be set) into the mailbox over the folder session with
    // the flags; the server's new UID from its APPENDUID answer, or without UIDPLUS from a search for
    // the message's Message-ID; 0 when neither names a number.
    std::uint32_t appendServerMessage(Data::ServerMessage serverMessage, std::vector<Enums::ServerFlag> flags,
                                      Enums::MailboxType mailboxType, int minProgressDelta,
                                      int minProgressIntervalMillis, ImapProgressCallback progress,
                                      const std::string& contextId);
    // The value of a METADATA entry of the mailbox (None: a server entry); empty when the server
    // has none.
    std::string getMetaData(Enums::MailboxType mailboxType, const std::string& entry);
    // The value in the server's METADATA answer: an atom, NIL, a quoted string (its content) or a
    // literal (its announced bytes); empty when the answer holds no list.
    static std::string parseGetMetaDataResponse(const std::string& response);
    // The limits and usage of the mailbox's quota root, keyed by item, numbers as the server sent
    // them; read through the device type's quota-key redirection.
    std::map<Enums::ServerQuotaItem, std::string> getQuotaRoot(Enums::MailboxType mailboxType);
    std::map<Enums::ServerQuotaItem, std::string> parseGetQuotaResponse(const std::string& response) const;

    // Empty when the response line confirms the flag change, else the error text.
    static std::string checkUpdateFlagResponse(const std::string& response, bool setIndicator,
                                               const std::string& imapFlag);

protected:
    // Sends command without progress (or with it, when the values allow) and judges the answer; the
    // error text is empty when the server said OK. answer gets the pieces of the response.
    std::string sendChecked(const std::string& name, const std::string& command, bool printableStatus,
                            std::unique_ptr<Imap::ImapResponse>& answer, int minProgressDelta = 0,
                            int minProgressIntervalMillis = 0, ImapProgressCallback progress = nullptr,
                            const std::string& contextId = std::string());
    // sendChecked, its error logged and thrown as an IMAP error; the answer when the server said OK.
    std::unique_ptr<Imap::ImapResponse> sendOrRaise(const std::string& name, const std::string& command,
                                                    bool printableStatus, int minProgressDelta = 0,
                                                    int minProgressIntervalMillis = 0,
                                                    ImapProgressCallback progress = nullptr,
                                                    const std::string& contextId = std::string());
    // One query of the server configuration (METADATA, QUOTAROOT): sent without progress, its
    // answer logged under logName and judged; an error is thrown as an IMAP error.
    std::unique_ptr<Imap::ImapResponse> queryOrRaise(const std::string& name, const std::string& logName,
                                                     const std::string& command);
    // Logs and throws the error of a command method.
    [[noreturn]] static void raise(const std::string& prefix, const std::string& error);

private:
    static std::string fetchCommand(const std::vector<std::uint32_t>& uids, const std::string& item);
    mailimap* commandSession();
    // The uids of a UID SEARCH command's answer.
    std::vector<std::uint32_t> searchUids(const std::string& command, const std::string& name);

    std::vector<std::string> capabilities;
    bool capabilitiesRead = false;

    KorvelCommon::Ct::ImapPipeline pipeline;
    bool useFolderSession;
    Enums::MessageDeviceType messageDeviceType = Enums::MessageDeviceType::Unknown;
};

} // namespace KorvelVisualVoicemail::Ct
