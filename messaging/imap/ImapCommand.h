#pragma once

#include "common/Agent/BaseCommand.h"

#include <string>

namespace KorvelMessaging {
namespace Imap {

// Base of every command queued to an IMAP agent: its kind never changes; the two texts are the
// command's first text (a UID, a UID set or a message's Mid) and its second (participants or a Mid).
class ImapCommand : public Korvel::Shared::Agent::BaseCommand {
public:
    using Ptr = Poco::AutoPtr<ImapCommand>;

    explicit ImapCommand(int type) : mType(type) {}

    int getType() const { return mType; }
    const std::string& getMid() const { return mMid; }
    void setMid(const std::string& mid) { mMid = mid; }
    const std::string& getParticipants() const { return mParticipants; }
    // A send an earlier run left unfinished: the store may hold the message already.
    bool mayBeOnStore() const { return mMayBeOnStore; }
    void setMayBeOnStore(bool value) { mMayBeOnStore = value; }

protected:
    ~ImapCommand() override = default;

    std::string mParticipants;

private:
    const int mType;
    std::string mMid;
    bool mMayBeOnStore = false;
};

// The command kinds and the agent each is queued to.
namespace CommandKind {
constexpr int Idle = 0;
constexpr int FullSyncList = 1;
constexpr int FullSyncConvFetch = 2;
constexpr int FullSyncMessageFetch = 3;
constexpr int FetchMessage = 4;
constexpr int FetchMessages = 5;
constexpr int IncomingMms = 6;
constexpr int FetchMessageHeader = 7;
constexpr int FetchMessagesHeader = 8;
constexpr int MarkMessageRead = 9;
constexpr int DeleteConversation = 11;
constexpr int MarkConversationRead = 12;
constexpr int DeleteMessage = 13;
constexpr int OutgoingMms = 15;
constexpr int SendMessage = 16;
constexpr int Xtype = 17;
} // namespace CommandKind

} // namespace Imap
} // namespace KorvelMessaging
