#pragma once

// The IMAP store's agents on the real client and store: a scripted carrier server speaking their
// dialect, and the fetch answers the tests feed them.

#include "tests/messaging/internal/ClientFixture.h"

#include "messaging/imap/ImapAgent.h"
#include "messaging/imap/ImapConnectionManager.h"
#include "tests/support/ScriptedImapServer.h"

#include <Poco/PriorityNotificationQueue.h>

#include <mutex>
#include <string>
#include <vector>

namespace ImapTest {

using namespace ClientTest;
using KorvelMessaging::Imap::ImapAgent;
using KorvelMessaging::Imap::ImapCommand;
using KorvelMessaging::Imap::ImapConnectionManager;
using Server = TestSupport::ScriptedImapServer;

// An agent that records the commands it is given (kind and first text) and the connection
// reports of its reconnecting.
class RecordingAgent : public ImapAgent {
public:
    using ImapAgent::ImapAgent;

    std::vector<std::string> commands()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return received;
    }
    std::vector<std::string> reports()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return connectReports;
    }

protected:
    void processCommand(ImapCommand* command) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        received.push_back(std::to_string(command->getType()) + ":" + command->getMid());
    }
    void onConnectError(std::string errorText, std::string, int seconds,
                        KorvelMessaging::Enums::MessagingConnectionCode code) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        connectReports.push_back(errorText + "|" + std::to_string(seconds) + "|" +
                                 Translate::MessagingConnectionCodeToString(code));
    }

private:
    std::mutex mutex;
    std::vector<std::string> received;
    std::vector<std::string> connectReports;
};

// One fetched message as the store sends it: "* n FETCH (…items… BODY[…] {size}" CRLF, the
// message, ")" CRLF.
inline std::string fetchItem(int number, const std::string& items, const std::string& message,
                             const std::string& section = "BODY[HEADER+TEXT]")
{
    return "* " + std::to_string(number) + " FETCH (" + items + " " + section + " {" +
           std::to_string(message.size()) + "}\r\n" + message + ")\r\n";
}

inline const std::string Done200 = "A7 OK [200] UID FETCH completed\r\n";

// A multipart message of the carrier's form.
inline std::string message(const std::string& messageId, const std::string& from, const std::string& to,
                           const std::string& text, const std::string& extraHeaders = "")
{
    return "Date: Thu, 17 Dec 2026 10:00:00 GMT\r\n"
           "From: " + from + "\r\n"
           "To: " + to + "\r\n"
           "Message-ID: " + messageId + "\r\n" + extraHeaders +
           "Content-Type: multipart/mixed; boundary=\"----=_Part_7_1\"\r\n"
           "\r\n"
           "------=_Part_7_1\r\n"
           "Content-Type: text/plain; charset=utf-8\r\n"
           "Content-Transfer-Encoding: 7bit\r\n"
           "\r\n" + text + "\r\n"
           "------=_Part_7_1--\r\n";
}

// The login of an agent on the scripted server: greeting, LOGIN, SELECT.
inline void scriptLogin(Server& server)
{
    server.sendLine("* OK [CAPABILITY IMAP4rev1 XCONV XIDLE XMCR XRECIPSTATUS XTYPE] ready")
        .expectLine("<tag> LOGIN " + Own + " " + Token)
        .sendLine("<tag> OK logged in")
        .expectLine("<tag> SELECT INBOX")
        .sendLine("* 3 EXISTS")
        .sendLine("<tag> OK [READ-WRITE] SELECT completed");
}

// Points the IMAP agents at a scripted server, trusting its authority; undone at the end.
class ServerSettings {
public:
    explicit ServerSettings(const Server& server)
    {
        ImapAgent::setImapServerUrl(server.host());
        ImapAgent::setImapServerPort(server.port());
        ImapAgent::setCertAuthLocation(server.caFile());
    }
    ServerSettings(const std::string& host, int port, const std::string& ca)
    {
        ImapAgent::setImapServerUrl(host);
        ImapAgent::setImapServerPort(port);
        ImapAgent::setCertAuthLocation(ca);
    }
    ~ServerSettings()
    {
        ImapAgent::setImapServerUrl("");
        ImapAgent::setImapServerPort(0);
        ImapAgent::setCertAuthLocation("");
    }
};

} // namespace ImapTest
