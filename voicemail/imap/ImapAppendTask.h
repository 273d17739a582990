#pragma once

#include "voicemail/imap/ImapUpdateFlagTask.h"
#include "voicemail/imap/ServerMessage.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace KorvelVisualVoicemail::Imap {

// Uploads a recorded greeting as a new message of the greeting mailbox, flagged active, learns its
// uid from the server's APPENDUID answer, records the greeting and its attachment, and brings the
// server in line with what the store changed (other greetings switched off, older greetings of the
// same type removed). A cancel that arrives during the upload deletes the uploaded message again
// and removes the local attachment.
class KORVEL_VVM_INTERNAL_API ImapAppendTask : public ImapDeleteTask {
public:
    using HeaderMap = std::map<std::string, std::string>;

    ImapAppendTask(const std::string& attachmentId, HeaderMap headerMap, const std::string& greetingContentPath,
                   const std::string& greetingContentFilename, HeaderMap greetingContentHeaderMap,
                   bool deleteGreetingsOfSameTypeFlag, std::vector<Enums::ServerFlag> flags,
                   Enums::ServerTask serverTask, Enums::MailboxType mailboxType);

    // Runs the task: true when the server took the greeting and named its uid; throws
    // std::logic_error with the run's error text when it failed.
    bool call(const std::atomic<bool>& cancel);

    bool executeTask(const std::atomic<bool>& cancel) override;
    void cleanupTaskOnCancel() override;

    std::uint32_t getUidFromServer() const { return uidFromServer; }

private:
    // Records the uploaded greeting and aligns the server with each change the store made.
    void recordGreeting(const Data::ServerMessage& message, std::uint32_t size, const std::atomic<bool>& cancel);

    std::string attachmentId;
    HeaderMap headerMap;
    std::string greetingContentPath;
    std::string greetingContentFilename;
    HeaderMap greetingContentHeaderMap;
    bool deleteGreetingsOfSameTypeFlag;
    std::vector<Enums::ServerFlag> flags;
    Enums::MailboxType mailboxType;
    std::uint32_t uidFromServer = 0;
};

} // namespace KorvelVisualVoicemail::Imap
