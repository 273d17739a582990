#pragma once

#include "messaging/api/ConnectionManagerBase.h"

#include <string>

namespace KorvelMessaging {
namespace Imap {

// The IMAP store connection manager. Its agents are not part of this build yet: starting it runs
// nothing, and each request is logged with its arguments and goes no further.
class ImapConnectionManager : public ConnectionManagerBase<ImapConnectionManager> {
public:
    // The account of the IMAP agents: the line's MDN and its password (the login token).
    void init(std::string mdn, std::string password);

    // Composes the stored message and appends it to the IMAP store.
    void sendMessage(const std::string& mid);
    // Sends the stored message with its attachment row.
    void sendOutgoingMms(const std::string& mid, const std::string& aid);
    void sendMarkMessageRead(const std::string& uid, const std::string& mid);
    void sendDeleteConversation(const std::string& uid, const std::string& participants);
    void sendMarkConversationRead(const std::string& uid, const std::string& participants);
    void sendDeleteMessage(const std::string& uid);

private:
    friend class ConnectionManagerBase<ImapConnectionManager>;
    static constexpr const char* Name = "ImapConnectionManager";

    ImapConnectionManager() = default;
    void reportStopped();

    std::mutex accountMutex;
    std::string mdn;
    std::string password;
};

} // namespace Imap
} // namespace KorvelMessaging
