#pragma once

#include "voicemail/imap/ImapGetServerMessageTask.h"

namespace KorvelVisualVoicemail::Imap {

// The full synchronisation of one mailbox: every server uid is compared with the stored ones; the
// messages on both sides are refreshed, the new ones fetched, the stored ones the server no longer
// has deleted. A synchronisation of both mailboxes is a chain: this run submits the next one.
class KORVEL_VVM_INTERNAL_API ImapSyncServerMessageTask : public ImapGetServerMessageTask {
public:
    static constexpr std::uint32_t UpdateBatchSize = 5;
    static constexpr std::uint32_t GreetingTypeBatchSize = 5;
    static constexpr std::uint32_t AddBatchSize = 1;

    ImapSyncServerMessageTask(Uids uids, Uids nextUids, Enums::MailboxType mailboxType,
                              Enums::MailboxType nextMailboxType, Enums::ServerTask serverTask, bool notifySynchBegin);

    void call(const std::atomic<bool>& cancel);
    bool executeTask(const std::atomic<bool>& cancel) override;
    bool shouldNotifySynchBegin() override { return notifySynchBegin; }
    bool shouldNotifySyncEnd() override { return true; }

private:
    // The stored records of a renumbered mailbox are dropped (the server's messages come back as
    // new ones); the uid-0 records kept only here stay.
    void discardRenumberedMailbox();
    // Fetches the renumbered mailbox whole, then puts what it fetched in the place of the stored
    // records, in one transaction. What is fetched waits on disk (each message's audio and text in
    // a file of its own), so a mailbox of any size is held in memory a batch at a time. A failed
    // fetch or swap throws with the stored list, its audio and the old UIDVALIDITY untouched.
    void restockRenumberedMailbox(const std::atomic<bool>& cancel);
    static const std::atomic<bool>& neverCancelled();

    Uids uids;
    Uids nextUids;
    Enums::MailboxType mailboxType;
    Enums::MailboxType nextMailboxType;
    bool notifySynchBegin;
};

// The partial synchronisation: fetches the messages after the last stored uid, in batches of 5;
// never refreshes or deletes.
class KORVEL_VVM_INTERNAL_API ImapGetServerMessagesSinceTask : public ImapGetServerMessageTask {
public:
    static constexpr std::uint32_t BatchSize = 5;

    ImapGetServerMessagesSinceTask(Uids uids, Enums::ServerTask serverTask, Enums::MailboxType mailboxType);

    void call(const std::atomic<bool>& cancel);
    bool executeTask(const std::atomic<bool>& cancel) override;

private:
    Uids uids;
    Enums::MailboxType mailboxType;
};

} // namespace KorvelVisualVoicemail::Imap
