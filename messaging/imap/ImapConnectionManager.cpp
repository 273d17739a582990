#include "messaging/imap/ImapConnectionManager.h"


namespace KorvelMessaging {
namespace Imap {

void ImapConnectionManager::init(std::string newMdn, std::string newPassword)
{
    // The password is a credential: only whether there is one is logged.
    logCall("init", "mdn = " + newMdn + ", password = " + (newPassword.empty() ? "<NotSet>" : "<Set>"));
    std::lock_guard<std::mutex> lock(accountMutex);
    mdn = std::move(newMdn);
    password = std::move(newPassword);
}

void ImapConnectionManager::sendMessage(const std::string& mid) { logCall("sendMessage", "mid = " + mid); }

void ImapConnectionManager::sendOutgoingMms(const std::string& mid, const std::string& aid)
{
    logCall("sendOutgoingMms", "mid = " + mid + ", aid = " + aid);
}

void ImapConnectionManager::sendMarkMessageRead(const std::string& uid, const std::string& mid)
{
    logCall("sendMarkMessageRead", "uid = " + uid + ", mid = " + mid);
}

void ImapConnectionManager::sendDeleteConversation(const std::string& uid, const std::string& participants)
{
    logCall("sendDeleteConversation", "uid = " + uid + ", participants = " + participants);
}

void ImapConnectionManager::sendMarkConversationRead(const std::string& uid, const std::string& participants)
{
    logCall("sendMarkConversationRead", "uid = " + uid + ", participants = " + participants);
}

void ImapConnectionManager::sendDeleteMessage(const std::string& uid) { logCall("sendDeleteMessage", "uid = " + uid); }

void ImapConnectionManager::reportStopped()
{
    reportConnectionStopped(Enums::MessagingConnectionType::MSA, Enums::MessagingConnectionInterface::IMAP);
}

} // namespace Imap
} // namespace KorvelMessaging
