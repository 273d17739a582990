#pragma once

#include "voicemail/imap/ImapServerSynchingTask.h"

#include <cstdint>
#include <string>

namespace KorvelVisualVoicemail::Imap {

// Sets or clears one flag of one server message (the seen flag of a voicemail, the active flag of
// a greeting), then brings the stored record in line and tells the host. The server is changed
// first; the store only when the server confirmed the change.
//
// A stored uid is used only while the mailbox keeps the UIDVALIDITY it was stored under: after a
// renumbering the run asks for a resynchronisation of the mailbox and fails, touching nothing.
class KORVEL_VVM_INTERNAL_API ImapUpdateFlagTask : public ImapServerSynchingTask {
public:
    ImapUpdateFlagTask(std::uint32_t uid, Enums::ServerFlag serverFlag, bool setIndicator,
                       Enums::ServerTask serverTask, Enums::MailboxType mailboxType);

    // Runs the task; throws std::logic_error with the run's error text when it failed.
    bool call(const std::atomic<bool>& cancel);

    bool executeTask(const std::atomic<bool>& cancel) override;
    bool shouldNotifySynchBegin() override { return true; }
    bool shouldNotifySyncEnd() override { return true; }

    bool updateFlag(std::uint32_t uid, Enums::ServerFlag serverFlag, bool setIndicator,
                    Enums::MailboxType mailboxType);
    void updateVoicemailMessageSeen();
    void updateVoicemailGreetingActive();

protected:
    // The base of the greeting and delete tasks: fields of their own.
    ImapUpdateFlagTask(Enums::ServerTask serverTask, Enums::MailboxType mailboxType);

    // The frame of the executeTask of this family: the shared start (a cancelled run logs
    // "cancelled (3), exiting"), then work() when the run may go on, then the closing lines. Returns true.
    template <class Work>
    bool executeFrame(const std::string& name, const std::atomic<bool>& cancel, Work work);
    // Step shared by the three tasks: runs change (the server change), logging a failure under
    // name; "not found" asks for a resynchronisation of the mailbox. A failure is raised again
    // unless the run was cancelled, when the result is false. A renumbered mailbox fails at once.
    template <class Change>
    bool changeServer(const std::string& name, const std::string& what, std::uint32_t uid,
                      const std::atomic<bool>& cancel, Change change);
    void requestResync();

private:
    std::uint32_t uid = 0;
    Enums::ServerFlag serverFlag = Enums::ServerFlag::Seen;
    bool setIndicator = false;
    Enums::MailboxType mailboxType = Enums::MailboxType::Inbox;
    bool updatedOnServer = false;
};

// Makes one greeting active or inactive; making one active clears the active flag of every other
// greeting, in the store and, for greetings kept on the server, on the server.
class KORVEL_VVM_INTERNAL_API ImapUpdateFlagsTask : public ImapUpdateFlagTask {
public:
    ImapUpdateFlagsTask(std::uint32_t uid, const std::string& voicemailGreetingId, Enums::ServerFlag serverFlag,
                        bool setIndicator, Enums::ServerTask serverTask, Enums::MailboxType mailboxType);

    bool call(const std::atomic<bool>& cancel);
    bool executeTask(const std::atomic<bool>& cancel) override;

private:
    void updateStore();

    std::uint32_t uid;
    std::string voicemailGreetingId;
    Enums::ServerFlag serverFlag;
    bool setIndicator;
    Enums::MailboxType mailboxType;
    bool mUpdatedOnServer = false;
};

// Deletes one voicemail or greeting on the server (flag deleted, then the expunge of that uid
// alone), then its record, attachment row and file. Deleting the active greeting makes the single
// stored PhoneNumber greeting active.
class KORVEL_VVM_INTERNAL_API ImapDeleteTask : public ImapUpdateFlagTask {
public:
    ImapDeleteTask(std::uint32_t uid, Enums::ServerTask serverTask, Enums::MailboxType mailboxType);

    bool call(const std::atomic<bool>& cancel);
    bool executeTask(const std::atomic<bool>& cancel) override;
    // Flags the uid deleted and expunges it; a cancel seen before the expunge takes the flag back
    // and yields false.
    virtual bool deleteUid(std::uint32_t uid, Enums::MailboxType mailboxType, const std::atomic<bool>& cancel);

protected:
    ImapDeleteTask(Enums::ServerTask serverTask, Enums::MailboxType mailboxType);

private:
    std::uint32_t uid;
    Enums::MailboxType mailboxType;
    bool mDeletedOnServer = false;
};

} // namespace KorvelVisualVoicemail::Imap
