#pragma once

#include "messaging/imap/ImapAgent.h"
#include "messaging/imap/ImapCommands.h"

#include <string>

namespace KorvelMessaging {
namespace Imap {

// The single-message operations on the IMAP store: fetching changed messages (whole or flags and
// header), flagging a message or a conversation seen or deleted, and sending a text message by
// APPENDing its MIME text.
class PartialSyncAgent : public ImapAgent {
public:
    static constexpr int MaxAttempts = 2;
    static constexpr const char* FetchTemplate = "UID FETCH __UID__ (FLAGS XRECIPSTATUS BODY.PEEK[HEADER+TEXT])";
    static constexpr const char* FetchHeaderTemplate = "UID FETCH __UID__ (FLAGS XRECIPSTATUS BODY.PEEK[HEADER])";
    static constexpr const char* MarkReadTemplate = "UID STORE __UID__ +FLAGS (\\Seen)";
    static constexpr const char* DeleteTemplate = "UID STORE __UID__ +FLAGS (\\Deleted)";
    static constexpr const char* ConvDeleteTemplate =
        "XCONV STORE PARTICIPANTID __PARTICIPANTID__ UID __UID__ +FLAGS (\\Deleted)";
    static constexpr const char* ConvReadTemplate =
        "XCONV STORE PARTICIPANTID __PARTICIPANTID__ UID __UID__ +FLAGS (\\Seen)";
    static constexpr const char* NotFoundText = "Message not found in local Db";
    static constexpr const char* CannotConnectText = "Unable to send to Messaging Server [cannot connect]";
    // A send that no running agent took: before a start, or after a stop.
    static constexpr const char* NotStartedText = "Unable to send to Messaging Server [not connected]";
    static constexpr const char* StoppedText = "Unable to send to Messaging Server [stopped]";

    explicit PartialSyncAgent(Poco::PriorityNotificationQueue* queue);
    ~PartialSyncAgent() override;

    void processPartialSyncCommand(PartialSyncCommand* command);

    // Reports the send of message mid failed with text and marks its row failed (send state "3");
    // the one Error line begins with the reporting operation's name.
    static void reportSendFailure(const std::string& mid, const std::string& text,
                                  const std::string& operation = "PartialSyncAgent::processPartialSyncCommand");

    // The status parsers of the flag commands: they only log.
    void parseConvDeleteResponseData(const std::string& response);
    void parseConvUpdateMessageReadResponseData(const std::string& response);
    void parseDeleteMessageResponseData(const std::string& response);
    void parseUpdateMessageReadResponseData(const std::string& response);

protected:
    void processCommand(ImapCommand* command) override;

private:
    enum class Step { Done, Failed };
    Step runStep(PartialSyncCommand* command, int attempts);
    // Sends one command; Failed when the account did not complete the exchange.
    Step sendCommand(const std::string& text, std::string& response);
};

} // namespace Imap
} // namespace KorvelMessaging
