#pragma once

#include "messaging/imap/ImapAgent.h"
#include "messaging/imap/ImapCommands.h"

#include <string>
#include <utility>
#include <vector>

namespace KorvelMessaging {
namespace Imap {

// The first download of the account's history: conversation list pages, each conversation's UID
// pages, and the messages in groups. Every level queues the next one (and its own next page) on
// this agent's queue, so the walk runs one command at a time.
class FullSyncAgent : public ImapAgent {
public:
    static constexpr int ConversationsPerPage = 20;
    static constexpr int UidsPerPage = 50;
    static constexpr size_t UidsPerFetch = 25;
    static constexpr int MaxAttempts = 2;
    static constexpr const char* ListTemplate = "XCONV LIST UID __UID__ NUMGROUPS __NUMGROUPS__";
    static constexpr const char* ConvFetchTemplate =
        "XCONV FETCH PARTICIPANTID __PARTICIPANTID__ UID __UID__ NUMMSGS __NUMMSGS__";
    static constexpr const char* MessageFetchTemplate = "UID FETCH __UID__ (FLAGS XRECIPSTATUS BODY.PEEK[HEADER+TEXT])";

    struct ConvFetchResult {
        std::string participant;
        std::vector<std::string> uids;
    };

    explicit FullSyncAgent(Poco::PriorityNotificationQueue* queue);
    ~FullSyncAgent() override;

    // True when the command's exchange completed (its answer, if any, was applied).
    bool processFullSyncCommand(FullSyncCommand* command);
    void getAllConvList(std::string response);
    void getAllConvFetch(std::string response);
    // (UID, participant) per conversation line, in line order.
    std::vector<std::pair<std::string, std::string>> parseFullSyncConvListResponseData(std::string response);
    ConvFetchResult parseFullSyncConvFetchResponseData(std::string response);

protected:
    void processCommand(ImapCommand* command) override;

private:
    // The counted lines' tokens of a "[200]" answer; empty otherwise.
    std::vector<std::vector<std::string>> countedLines(const std::string& response, const std::string& name);

    // The start UID of the page being handled ("*" reads as the top): a next page must start
    // below it, so a page that does not move down ends the walk.
    uint32_t mPageStart = 0xFFFFFFFFu;
};

} // namespace Imap
} // namespace KorvelMessaging
