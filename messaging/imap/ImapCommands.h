#pragma once

#include "messaging/imap/ImapCommand.h"

namespace KorvelMessaging {
namespace Imap {

// Starts the IDLE loop (kind 0).
class IdleCommand : public ImapCommand {
public:
    IdleCommand() : ImapCommand(CommandKind::Idle) {}
};

// The full sync's list and fetch pages (kinds 1 to 3).
class FullSyncCommand : public ImapCommand {
public:
    explicit FullSyncCommand(int type) : ImapCommand(type) {}
    void setParticipants(const std::string& participants) { mParticipants = participants; }
};

// The single-message operations (kinds 4, 5, 7, 8, 9, 11, 12, 13, 16).
class PartialSyncCommand : public ImapCommand {
public:
    explicit PartialSyncCommand(int type) : ImapCommand(type) {}
    void setParticipants(const std::string& participants) { mParticipants = participants; }
};

// The download of a fetched message's attachments (kind 6).
class IncomingMmsCommand : public ImapCommand {
public:
    explicit IncomingMmsCommand(int type) : ImapCommand(type) {}
};

// The APPEND of a multimedia message (kind 15).
class OutgoingMmsCommand : public ImapCommand {
public:
    explicit OutgoingMmsCommand(int type) : ImapCommand(type) {}
};

// A typing indication (kind 17): mid is the own number, participants the conversation's others.
class XtypeCommand : public ImapCommand {
public:
    explicit XtypeCommand(int type) : ImapCommand(type) {}
    void setParticipants(const std::string& participants) { mParticipants = participants; }
    const std::string& getStatus() const { return mStatus; }
    void setStatus(const std::string& status) { mStatus = status; }

private:
    std::string mStatus;
};

} // namespace Imap
} // namespace KorvelMessaging
