#pragma once

#include "voicemail/imap/ImapServerSynchingTask.h"
#include "voicemail/imap/ServerMessage.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace KorvelVisualVoicemail::Imap {

// Brings messages of the server into the store: a message of INBOX becomes or updates a voicemail
// row, one of GREETINGS a greeting row, and the audio of a new message is written to a file of the
// attachment directory and recorded as an attachment row. Every change is announced to the host.
//
// The audio file is always written before the record that refers to it is stored, and the
// attachment row that names the file is stored before the file is written: a run cut off at any
// point leaves either nothing, or a record whose attachment row has no size yet, which the next
// synchronisation fetches again and completes.
class KORVEL_VVM_INTERNAL_API ImapGetServerMessageTask : public ImapServerSynchingTask {
public:
    using Uids = std::vector<std::uint32_t>;

    ImapGetServerMessageTask(std::uint32_t uid, Enums::ServerTask serverTask, Enums::MailboxType mailboxType);
    ImapGetServerMessageTask(Enums::ServerTask serverTask, Enums::MailboxType mailboxType);

    void call(const std::atomic<bool>& cancel);

    bool executeTask(const std::atomic<bool>& cancel) override;
    bool shouldNotifySynchBegin() override { return true; }
    bool shouldNotifySyncEnd() override { return true; }

    void getServerMessage(std::uint32_t uid, Enums::MailboxType mailboxType, const std::atomic<bool>& cancel);
    std::vector<Data::ServerMessage> getServerMessageHeaders(Uids uids, std::vector<std::string> headers,
                                                             Enums::MailboxType mailboxType);
    void getServerMessageHeaders(Uids uids, Enums::MailboxType mailboxType, const std::atomic<bool>& cancel);
    void getServerMessages(Uids uids, Enums::MailboxType mailboxType, const std::atomic<bool>& cancel);
    // getServerMessages of each batch in turn, calling beforeBatch first, until the flag is set;
    // each batch is fetched while the one before it is stored (on a helper thread of this run), so
    // that the server's answer and the store's work overlap.
    void getServerMessagesInTurn(const std::vector<Uids>& batches, Enums::MailboxType mailboxType,
                                 const std::atomic<bool>& cancel, const std::function<void(const Uids&)>& beforeBatch);
    void parseServerMessage(const Data::ServerMessage& serverMessage, const std::atomic<bool>& cancel);

    static std::vector<Uids> splitIntoBatches(Uids uids, std::uint32_t batchSize);

    // True when the stored record of the uid refers to an attachment whose audio was never
    // completely stored (a run cut off between the record and its file): its body must be fetched
    // again.
    static bool attachmentIncomplete(std::uint32_t uid, Enums::MailboxType mailboxType);

protected:
    // The mailbox was renumbered: the stored uids mean nothing any more. Asks for a full
    // synchronisation of the mailbox, which starts over from the server's messages.
    void resynchroniseRenumberedMailbox();

private:
    void parseVoicemail(const Data::ServerMessage& m, std::uint32_t smUid, std::uint32_t smOriginalUid,
                        const std::atomic<bool>& cancel);
    void parseGreeting(const Data::ServerMessage& m, std::uint32_t smUid, const std::atomic<bool>& cancel);
    // Names the attachment's file, records the row that names it (when it is not stored yet) and
    // writes the audio. Returns the size written, 0 when nothing was written (the row is then
    // removed again when this call stored it). An encrypted write that fails throws.
    std::uint32_t writeAttachmentFile(Data::KrAttachmentInternal& att, bool& isNewAtt, const Data::ServerMessage& m);
    // Completes the audio of a record a cut-off run stored without it: the record's own attachment
    // row (made from the message when it has none) gets the file and its size. True when both are
    // stored; false when the message has no audio, the attachment is complete or a step failed.
    bool completeAttachment(const std::string& recordId, const std::string& attachmentId, std::uint32_t uid,
                            Enums::MailboxType mailboxType, const Data::ServerMessage& m,
                            Data::KrAttachmentInternal& att);
    // After the store refused a record of a uid it already holds: removes the attachment row and
    // file written for it, unless they are the stored record's own (storedId).
    void dropRefusedAttachment(const Data::KrAttachmentInternal& att, const std::string& storedId);
    // Stores the finished attachment row (size and link to its record).
    bool storeAttachmentRow(const Data::KrAttachmentInternal& att);
    // Removes the attachment row of the uid that a fetch left unused (no size, no record refers to
    // it), with its file.
    void dropUnusedAttachmentRow(std::uint32_t uid, Enums::MailboxType mailboxType);
    // The two halves of getServerMessages: the fetch (with the progress row of a single uid) and
    // the reconciliation; each removes the unused attachment rows of its uids when it fails, the
    // second also when it ends.
    std::vector<Data::ServerMessage> fetchMessages(const Uids& uids, Enums::MailboxType mailboxType);
    void storeMessages(const std::vector<Data::ServerMessage>& messages, const Uids& uids,
                       Enums::MailboxType mailboxType, const std::atomic<bool>& cancel);
    void reconcile(const std::vector<Data::ServerMessage>& messages, const Uids& uids, Enums::MailboxType mailboxType,
                   const std::atomic<bool>& cancel);

    std::uint32_t uid;
    Enums::MailboxType mailboxType;
};

} // namespace KorvelVisualVoicemail::Imap
