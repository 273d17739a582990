/*
 * Turns a typing command into one XTYPE line and sends it over the account's IMAP connection.
 * processCommand picks out the XtypeCommand, processXtypeCommand makes sure of a connection, fills
 * the template and sends it, and the response parser only logs the status. Nothing is returned to
 * the sender of the command, so an indication that cannot be sent is simply dropped.
 */
#include "messaging/imap/XtypeAgent.h"

#include "messaging/api/Utils/Logger.h"
#include "messaging/api/Utils/MessagingUtils.h"
#include "outside/KorvelCommon/Ct/CTCoreAccount.h"

namespace KorvelMessaging {
namespace Imap {

using Utils::Logger;

namespace {

Logger& log() { return Logger::getInstance(); }
const char* flag(bool value) { return value ? "1" : "0"; }

// Replaces the first occurrence only; a text without the placeholder comes back unchanged.
std::string substitute(std::string text, const std::string& placeholder, const std::string& value)
{
    const size_t at = text.find(placeholder);
    if (at != std::string::npos)
        text.replace(at, placeholder.size(), value);
    return text;
}

} // namespace

XtypeAgent::XtypeAgent(Poco::PriorityNotificationQueue* queue) : ImapAgent(queue)
{
    log().info("XtypeAgent::ctor:");
}

XtypeAgent::~XtypeAgent()
{
    log().info("XtypeAgent::dtor:");
}

void XtypeAgent::processCommand(ImapCommand* command)
{
    if (auto* xtype = dynamic_cast<XtypeCommand*>(command))
        processXtypeCommand(xtype);
    else
        log().warn("XtypeAgent::processCommand: unhandled kind = " + std::to_string(command->getType()));
}

void XtypeAgent::processXtypeCommand(XtypeCommand* command)
{
    const std::string p = "XtypeAgent::processXtypeCommand: ";
    log().debug("XtypeAgent::processXtypeCommand:");
    setCancelled(false);
    bool connected = account() != nullptr && account()->isConnected();
    if (!connected)
        connected = retryUntilConnected();
    log().debug(p + "connected = " + flag(connected));
    if (!connected)
        return;
    // With mid "A", participants "B;C" and status "ON" the text becomes XTYPE "A|B;C|TYPING=ON",
    // quotes included.
    const std::string text = substitute(
        substitute(substitute(XtypeTemplate, "__USERMDN__", command->getMid()), "__OTHERPARTICIPANTS__",
                   command->getParticipants()),
        "__STATUS__", command->getStatus());
    // MaxAttempts is 2: the first pass uses the connection checked above, the second runs only
    // after a failed send and once retryUntilConnected() returns true.
    for (int attempts = 0; attempts < MaxAttempts; ++attempts) {
        if (attempts > 0 && !retryUntilConnected())
            return;
        log().debug(p + "received = " + std::to_string(command->getType()));
        std::string response, response2;
        const bool sent = execeuteSimpleCustomCommand(text, response, response2, "", 0, 0, nullptr);
        log().debug(p + "sent = " + flag(sent) + ", responseData = " + MessagingUtils::EscapeForLog(response, true));
        if (sent) {
            if (!response.empty())
                parseXtypeCmdResponseData(response);
            return;
        }
    }
}

void XtypeAgent::parseXtypeCmdResponseData(const std::string& response)
{
    // The status is the bracketed text of the first line; a response that splits into fewer than
    // two pieces logs nothing.
    const std::vector<std::string> lines = MessagingUtils::Split(response, "\r\n");
    if (lines.size() >= 2)
        log().debug("XtypeAgent::parseXtypeCmdResponseData: responseStatus = " +
                    MessagingUtils::GetTextBetween(lines.front(), "[", "]", 1));
}

} // namespace Imap
} // namespace KorvelMessaging
