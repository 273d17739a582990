#pragma once

#include "messaging/imap/ImapAgent.h"
#include "messaging/imap/ImapCommands.h"

#include <string>

namespace KorvelMessaging {
namespace Imap {

// Downloads the media parts of a received multimedia message into attachment files and rows.
class IncomingMmsAgent : public ImapAgent {
public:
    static constexpr int MaxAttempts = 2;
    static constexpr const char* FetchTemplate = "UID FETCH __UID__ (FLAGS BODY.PEEK[ATTACHMENTS])";

    explicit IncomingMmsAgent(Poco::PriorityNotificationQueue* queue);
    ~IncomingMmsAgent() override;

    void processIncomingMmsCommand(IncomingMmsCommand* command);
    void parseFetchMessageAttachmentResponseData(const std::string& response);
    // Progress of a download: id is the message's UID.
    static void onFetchProgress(const char* id, int percent);

protected:
    void processCommand(ImapCommand* command) override;
};

// Sends a stored multimedia message by APPENDing its MIME text, with upload progress.
class OutgoingMmsAgent : public ImapAgent {
public:
    static constexpr int MaxAttempts = 2;

    explicit OutgoingMmsAgent(Poco::PriorityNotificationQueue* queue);
    ~OutgoingMmsAgent() override;

    void processOutgoingMmsCommand(OutgoingMmsCommand* command);
    // Progress of an upload: id is the message's attachment list (one Aid reports, several do not).
    static void onAppendProgress(const char* id, int percent);

protected:
    void processCommand(ImapCommand* command) override;
};

} // namespace Imap
} // namespace KorvelMessaging
