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
#include <ctime>
#include <stdexcept>
#include <string>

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

// The folder the client writes attachment files to (the engine's setting when no client exists).
inline std::string attachmentDirectory()
{
    throwWhenFenced();
    if (const KrVisualVoicemailClient::Use client = KrVisualVoicemailClient::useInstance())
        return client->getAttachmentDirectory();
    return ImapTask::getAttachmentDirectory();
}

// The client raises the events, held for the one call; without one (it is being deleted), or for a
// run of a client that is gone, they go nowhere.
template <class Body>
void withClient(Body body)
{
    if (ImapConnectionManager::currentRunFenced())
        return;
    if (const KrVisualVoicemailClient::Use client = KrVisualVoicemailClient::useInstance())
        body(*client.get());
}

inline void greetingEvent(const Data::KrGreetingInternal& greeting, Enums::VoicemailMessageManagementType type)
{
    withClient([&](KrVisualVoicemailClient& client) {
        client.notifyVoicemailManagementGreetingEvent(greeting.toKrGreeting(), type);
    });
}

inline void messageEvent(const Data::KrVoicemailInternal& voicemail, Enums::VoicemailMessageManagementType type)
{
    withClient([&](KrVisualVoicemailClient& client) {
        client.notifyVoicemailManagementMessageEvent(voicemail.toKrVoicemail(), type);
    });
}

inline void attachmentEvent(const Data::KrAttachmentInternal& attachment, Enums::VoicemailMessageManagementType type,
                            int progress = 0)
{
    withClient([&](KrVisualVoicemailClient& client) {
        client.notifyMessageManagementAttachmentEvent(attachment.toKrAttachment(), type, progress);
    });
}

} // namespace KorvelVisualVoicemail::Imap::TaskSupport
