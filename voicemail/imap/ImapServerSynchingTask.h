#pragma once

#include "voicemail/api/KrAttachmentInternal.h"
#include "voicemail/api/KrGreetingInternal.h"
#include "voicemail/api/KrVoicemailInternal.h"
#include "outside/KorvelCommon/Ct/CTCoreAccount.h"
#include "voicemail/imap/ImapTask.h"

#include <cstdint>
#include <string>

namespace KorvelVisualVoicemail::Imap {

// The base of every task that works on the server: connects (three immediate attempts), raises the
// connection events, runs the task's work, logs out; keeps the error text that a raising call
// turns into an exception; turns fetch and upload progress into attachment events; deletes
// stored records with their attachment rows and files.
//
// Whatever a run throws is caught here: a failure of the server, of the store or of memory ends
// the run with the Error event "Error during processing" and a logout, never the process.
class KORVEL_VVM_INTERNAL_API ImapServerSynchingTask : public ImapTask {
public:
    // Progress steps handed to the account: at least 10 percent and 1000 ms apart.
    static constexpr int MinProgressDelta = 10;
    static constexpr int MinProgressIntervalMillis = 1000;

    ImapServerSynchingTask(Enums::ServerTask serverTask, Enums::MailboxType mailboxType);

    void runImapTask(const std::string& server, const std::string& user, const std::string& password, int port,
                     const std::atomic<bool>& cancel) override;

    virtual bool deleteVoicemailMessageWithAttachment(std::uint32_t uid);
    virtual bool deleteVoicemailGreetingWithAttachment(std::uint32_t uid);
    virtual bool deleteVoicemailMessage(Data::KrVoicemailInternal voicemail);
    virtual bool deleteVoicemailGreeting(Data::KrGreetingInternal greeting);
    virtual bool deleteAttachment(const std::string& attachmentId);

    // The account's progress callback: context "<uid>:V|G" or "<attachment id>:V|G".
    static void Progress(const char* contextStr, int progressPercent);
    static Data::KrAttachmentInternal newAttachmentRow(const std::string& attachmentId, std::uint32_t uid,
                                                       Enums::MailboxType mailboxType);
    // The attachment row a fetch of that uid reports its progress on: the one already stored for
    // the uid when there is one (a fetch that was cut off earlier), else a new one. Returns the
    // progress context, empty when no row could be stored.
    static std::string createProgressAttachment(std::uint32_t uid, Enums::MailboxType mailboxType);
    static std::string createProgressAttachment(const std::string& attachmentId, const std::string& path,
                                                const std::string& filename, Enums::MailboxType mailboxType);

    const std::string& getErrorText() const { return mErrorText; }
    int getConnectAttempt() const { return mConnectAttempt; }

protected:
    // What the start of an executeTask does when the run was cancelled before it.
    enum class OnCancel { Leave, Sweep };
    // The start every executeTask shares: logs the cancel flag, then tells whether the work may go
    // on. A cancelled run logs cancelledText (and is swept, with OnCancel::Sweep); a run without
    // account settings logs "statusConfig not set:". logPrefix is "<Task>::executeTask: ".
    bool startExecute(const std::string& logPrefix, const std::string& cancelledText, const std::atomic<bool>& cancel,
                      OnCancel onCancel = OnCancel::Leave);
    // A caller that stopped waiting has parked the future of this run: it is swept once the run
    // ended. True when the run was cancelled.
    bool sweepWhenCancelled(const std::atomic<bool>& cancel) const;
    // Makes the uid-0-only PhoneNumber greeting the active one when exactly one is stored.
    static void promotePhoneNumberGreeting();
    // True when the mailbox was renumbered since its uids were stored (UIDVALIDITY changed). The
    // first value seen is stored; a changed one is stored by whoever resynchronises.
    bool uidValidityChanged();
    std::uint32_t currentUidValidity() const;

    int mConnectAttempt = 1;
    std::string mErrorText;

private:
    // One connect attempt of the run, the greetings mailbox looked up first where its name is not
    // known yet; refusal tells what the server refused (never worth another attempt).
    bool connectOnce(const std::string& server, const std::string& user, const std::string& password, int port,
                     KorvelCommon::Ct::CTCoreAccount::Refusal& refusal);
};

} // namespace KorvelVisualVoicemail::Imap
