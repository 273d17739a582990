#pragma once

#include "voicemail/api/InternalEnums.h"
#include "voicemail/api/KrAttachmentInternal.h"
#include "voicemail/api/KrGreetingInternal.h"
#include "voicemail/api/KrVisualVoicemailClient.h"
#include "voicemail/api/KrVoicemailInternal.h"
#include "voicemail/db/DbManager.h"
#include "voicemail/imap/ImapConnectionManager.h"
#include "voicemail/imap/ImapTask.h"

#include <cstdint>
#include <functional>
#include <ctime>
#include <stdexcept>
#include <string>
#include <vector>

// Small helpers the IMAP tasks share in their own code. Internal: included by the tasks' sources only.
namespace KorvelVisualVoicemail::Imap::TaskSupport {

// A flag as the logs write it.
inline std::string flag01(bool value)
{
    return value ? "1" : "0";
}

inline std::uint64_t nowSecs()
{
    return static_cast<std::uint64_t>(std::time(nullptr));
}

// Ends the run of a client that was deleted before it writes or removes anything: its store and
// folder may belong to another client by now.
inline void throwWhenFenced()
{
    if (ImapConnectionManager::currentRunFenced())
        throw std::runtime_error("the client of this run was deleted");
}

inline Db::DbManager& store()
{
    throwWhenFenced();
    return *Db::DbManager::getInstance();
}

// The attachment folder fixed for the calling thread while a PinnedAttachmentDirectory lives.
inline const std::string*& pinnedAttachmentDirectory()
{
    thread_local const std::string* pinned = nullptr;
    return pinned;
}

// The folder the client writes attachment files to (the engine's setting when no client exists).
inline std::string attachmentDirectory()
{
    throwWhenFenced();
    if (const std::string* pinned = pinnedAttachmentDirectory())
        return *pinned;
    if (const KrVisualVoicemailClient::Use client = KrVisualVoicemailClient::useInstance())
        return client->getAttachmentDirectory();
    return ImapTask::getAttachmentDirectory();
}

// Looks the attachment folder up once, before a run takes the store's lock for a batch: looking
// it up takes the client's instance lock, which a client being made holds while it opens the
// store, so taking it under the store's lock could deadlock against that.
class PinnedAttachmentDirectory
{
public:
    PinnedAttachmentDirectory() : mDirectory(attachmentDirectory()), mOuter(pinnedAttachmentDirectory())
    {
        pinnedAttachmentDirectory() = &mDirectory;
    }
    ~PinnedAttachmentDirectory() { pinnedAttachmentDirectory() = mOuter; }
    PinnedAttachmentDirectory(const PinnedAttachmentDirectory&) = delete;
    PinnedAttachmentDirectory& operator=(const PinnedAttachmentDirectory&) = delete;

private:
    const std::string mDirectory;
    const std::string* const mOuter;
};

// What a run does once the changes of a store Batch are kept: while an AfterCommit lives on a
// thread, the events and file removals of that thread wait in it; release() carries them out in
// their order, an AfterCommit that ends unreleased drops them (what they tell of did not happen)
// and undoes instead what was registered with ifDropped (the files written for rows that were
// rolled back).
class AfterCommit {
public:
    AfterCommit() : mOuter(current()) { current() = this; }
    ~AfterCommit()
    {
        if (current() != this)
            return; // released
        current() = mOuter;
        for (const auto& undo : mUndo)
            undo();
    }
    AfterCommit(const AfterCommit&) = delete;
    AfterCommit& operator=(const AfterCommit&) = delete;

    void release()
    {
        current() = mOuter;
        std::vector<std::function<void()>> actions = std::move(mActions);
        for (const auto& action : actions)
            action();
    }
    // Runs action now, or at the release of the AfterCommit of this thread.
    static void run(std::function<void()> action)
    {
        if (AfterCommit* hold = current())
            hold->mActions.push_back(std::move(action));
        else
            action();
    }
    static bool holding() { return current() != nullptr; }
    // Runs undo if the AfterCommit of this thread ends unreleased; without one, never.
    static void ifDropped(std::function<void()> undo)
    {
        if (AfterCommit* hold = current())
            hold->mUndo.push_back(std::move(undo));
    }

private:
    static AfterCommit*& current()
    {
        static thread_local AfterCommit* hold = nullptr;
        return hold;
    }
    AfterCommit* mOuter;
    std::vector<std::function<void()>> mActions;
    std::vector<std::function<void()>> mUndo;
};

// The client raises the events, held for the one call; without one (it is being deleted), or for a
// run of a client that is gone, they go nowhere. Under an AfterCommit the call waits for its
// release: body then holds copies, not references.
template <class Body>
void withClient(Body body)
{
    if (AfterCommit::holding()) {
        AfterCommit::run([body]() mutable { withClient(std::move(body)); });
        return;
    }
    if (ImapConnectionManager::currentRunFenced())
        return;
    if (const KrVisualVoicemailClient::Use client = KrVisualVoicemailClient::useInstance())
        body(*client.get());
}

inline void greetingEvent(const Data::KrGreetingInternal& greeting, Enums::VoicemailMessageManagementType type)
{
    withClient([greeting, type](KrVisualVoicemailClient& client) {
        client.notifyVoicemailManagementGreetingEvent(greeting.toKrGreeting(), type);
    });
}

inline void messageEvent(const Data::KrVoicemailInternal& voicemail, Enums::VoicemailMessageManagementType type)
{
    withClient([voicemail, type](KrVisualVoicemailClient& client) {
        client.notifyVoicemailManagementMessageEvent(voicemail.toKrVoicemail(), type);
    });
}

inline void attachmentEvent(const Data::KrAttachmentInternal& attachment, Enums::VoicemailMessageManagementType type,
                            int progress = 0)
{
    withClient([attachment, type, progress](KrVisualVoicemailClient& client) {
        client.notifyMessageManagementAttachmentEvent(attachment.toKrAttachment(), type, progress);
    });
}

} // namespace KorvelVisualVoicemail::Imap::TaskSupport
