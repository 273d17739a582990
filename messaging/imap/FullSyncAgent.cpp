#include "messaging/imap/FullSyncAgent.h"

#include "messaging/api/Utils/Logger.h"
#include "messaging/api/Utils/MessagingUtils.h"
#include "messaging/db/DbManager.h"
#include "messaging/imap/ImapConnectionManager.h"
#include "outside/KorvelCommon/Ct/CTCoreAccount.h"

#include <Poco/PriorityNotificationQueue.h>

#include <cstdlib>
#include <limits>
#include <optional>

namespace KorvelMessaging {
namespace Imap {

using Utils::Logger;

namespace {

Logger& log() { return Logger::getInstance(); }
const char* flag(bool value) { return value ? "1" : "0"; }

std::string substitute(std::string text, const std::string& placeholder, const std::string& value)
{
    const size_t at = text.find(placeholder);
    if (at != std::string::npos)
        text.replace(at, placeholder.size(), value);
    return text;
}

// A UID as the store writes it: 1 to 10 digits within 32 bits; anything else reads as none.
bool readUid(const std::string& text, uint32_t& uid)
{
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    if (value > std::numeric_limits<uint32_t>::max())
        return false;
    uid = static_cast<uint32_t>(value);
    return true;
}

} // namespace

FullSyncAgent::FullSyncAgent(Poco::PriorityNotificationQueue* queue) : ImapAgent(queue)
{
    log().info("FullSyncAgent::ctor:");
}

FullSyncAgent::~FullSyncAgent()
{
    log().info("FullSyncAgent::dtor:");
}

void FullSyncAgent::processCommand(ImapCommand* command)
{
    auto* fullSync = dynamic_cast<FullSyncCommand*>(command);
    if (!fullSync)
        return;
    const bool completed = processFullSyncCommand(fullSync);
    // The walk lives in this queue only: when it has run dry the walk is over.
    const bool walkEnded = queue() == nullptr || queue()->empty();
    ImapConnectionManager::getInstance()->fullSyncStepEnded(completed, walkEnded);
}

bool FullSyncAgent::processFullSyncCommand(FullSyncCommand* command)
{
    const std::string prefix = "FullSyncAgent::processFullSyncCommand: ";
    log().debug("FullSyncAgent::processFullSyncCommand:");
    setCancelled(false);
    // A store that refused what the walk needs is not asked again before the next start.
    if (ImapConnectionManager::getInstance()->isLineRefused()) {
        log().debug(prefix + "dropped, the line stopped after a refusal");
        return false;
    }
    bool connected = account() != nullptr && account()->isConnected();
    if (!connected)
        connected = retryUntilConnected();
    log().debug(prefix + "connected = " + flag(connected));
    if (!connected)
        return false;
    const int kind = command->getType();
    if (command->getMid() == "*" || !readUid(command->getMid(), mPageStart))
        mPageStart = std::numeric_limits<uint32_t>::max();
    std::string text;
    switch (kind) {
    case CommandKind::FullSyncList:
        text = substitute(substitute(ListTemplate, "__UID__", command->getMid()), "__NUMGROUPS__",
                          std::to_string(ConversationsPerPage));
        break;
    case CommandKind::FullSyncConvFetch:
        text = substitute(substitute(substitute(ConvFetchTemplate, "__PARTICIPANTID__", command->getParticipants()),
                                     "__UID__", command->getMid()),
                          "__NUMMSGS__", std::to_string(UidsPerPage));
        break;
    case CommandKind::FullSyncMessageFetch:
        text = substitute(MessageFetchTemplate, "__UID__", command->getMid());
        break;
    default:
        log().warn(prefix + "unhandled kind = " + std::to_string(kind));
        return true;
    }
    for (int attempts = 0; attempts < MaxAttempts; ++attempts) {
        if (attempts > 0 && !retryUntilConnected())
            return false;
        if (isCancelled())
            return false;
        log().debug(prefix + "received = " + std::to_string(kind));
        ImapConnectionManager::getInstance()->startNormalSynching();
        std::string response, response2;
        const bool sent = execeuteSimpleCustomCommand(text, response, response2, "", 0, 0, nullptr);
        // The answer (up to a page of whole messages) is shown only where a debug line is written.
        if (Logger::isLevelEnabledStatic(Enums::LogLevel::Debug))
            log().debug(prefix + "sent [" + std::to_string(kind) + "] " + text +
                        ", responseData = " + MessagingUtils::EscapeForLog(response, true));
        if (!sent)
            continue;
        // The store's NO or BAD: the host hears it. A BAD (a command the store does not take)
        // ends the walk; a NO refuses this page or these messages only, and the walk goes on
        // without them, so that one refusal never makes every later connect walk it all again.
        const std::optional<TaggedStatus> status = taggedStatus(response);
        if (status && status->verdict != Verdict::Ok) {
            const std::string command = refusedCommandName(text);
            ImapConnectionManager::getInstance()->reportLineRefusal(
                command, MessagingUtils::EscapeForLog(response, true), status->verdict == Verdict::Bad);
            if (status->verdict == Verdict::Bad)
                return false;
            log().error(prefix + "refused, skipped: " + text);
            return true;
        }
        if (!response.empty()) {
            if (kind == CommandKind::FullSyncList)
                getAllConvList(response);
            else if (kind == CommandKind::FullSyncConvFetch)
                getAllConvFetch(response);
            else if (!parseFetchMessageResponseData(response)) {
                // Nothing of a broken answer is stored: ask again on a fresh connection, and
                // leave the walk unfinished if that fails too.
                log().error(prefix + "answer not usable, uids = " + command->getMid());
                account()->disconnect();
                continue;
            }
        }
        return true;
    }
    return false;
}

std::vector<std::vector<std::string>> FullSyncAgent::countedLines(const std::string& response,
                                                                  const std::string& name)
{
    const std::string p = "FullSyncAgent::" + name + ": ";
    std::vector<std::vector<std::string>> counted;
    const std::vector<std::string> lines = MessagingUtils::Split(response, "\r\n");
    log().debug(p + "size = " + std::to_string(lines.size()));
    if (lines.empty())
        return counted;
    const std::string status = MessagingUtils::GetTextBetween(lines.back(), "[", "]", 1);
    log().debug(p + "status = " + status);
    if (status != "200")
        return counted;
    for (const std::string& line : lines) {
        log().debug(p + "checking = " + line);
        if (line.rfind("* ", 0) == 0)
            counted.push_back(MessagingUtils::Split(line, " "));
    }
    return counted;
}

std::vector<std::pair<std::string, std::string>> FullSyncAgent::parseFullSyncConvListResponseData(std::string response)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const auto& tokens : countedLines(response, "parseFullSyncConvListResponseData"))
        if (tokens.size() > 6)
            pairs.emplace_back(tokens[6], tokens[4]);
    return pairs;
}

FullSyncAgent::ConvFetchResult FullSyncAgent::parseFullSyncConvFetchResponseData(std::string response)
{
    ConvFetchResult result;
    for (const auto& tokens : countedLines(response, "parseFullSyncConvFetchResponseData")) {
        if (tokens.size() < 8)
            continue;
        if (result.uids.empty())
            result.participant = tokens[5];
        result.uids.push_back(tokens[7]);
    }
    return result;
}

void FullSyncAgent::getAllConvList(std::string response)
{
    log().debug("FullSyncAgent::getAllConvList:");
    const auto pairs = parseFullSyncConvListResponseData(std::move(response));
    if (pairs.empty())
        return;
    ImapConnectionManager* manager = ImapConnectionManager::getInstance();
    Db::DbManager* db = Db::DbManager::getInstance();
    const std::string userMdn = manager->userMdn();
    uint32_t lowest = std::numeric_limits<uint32_t>::max();
    for (size_t i = 0; i < pairs.size(); ++i) {
        const std::string& uidText = pairs[i].first;
        const std::string& participant = pairs[i].second;
        log().debug("FullSyncAgent::getAllConvList: [" + std::to_string(i) + "] uid = " + uidText +
                    ", participant = " + participant);
        uint32_t uid = 0;
        if (!readUid(uidText, uid)) {
            log().warn("FullSyncAgent::getAllConvList: not a UID = " + uidText);
            continue;
        }
        if (uid < lowest)
            lowest = uid;
        const std::string lookup = participant == ";" ? userMdn : participant;
        const auto range = db->getUidRange(MessagingUtils::NormalizeRecipientList(lookup));
        // A conversation with messages newer than the stored ones, or one only partly stored (a
        // walk cut short: its older messages may be missing), is fetched; its fetch skips what is
        // stored.
        if (uid > range.second || manager->isFirstWalkPending())
            manager->sendFullSyncConvFetch(participant, uidText, 3);
    }
    // The next page starts below this page's oldest conversation, so the walk always moves on and
    // ends at the bottom; a page that does not move it on ends it.
    if (static_cast<int>(pairs.size()) == ConversationsPerPage && lowest != std::numeric_limits<uint32_t>::max() &&
        lowest > 1 && lowest - 1 < mPageStart)
        manager->sendFullSyncList(std::to_string(lowest - 1), 3);
}

void FullSyncAgent::getAllConvFetch(std::string response)
{
    log().debug("FullSyncAgent::getAllConvFetch:");
    ConvFetchResult page = parseFullSyncConvFetchResponseData(std::move(response));
    if (page.uids.empty())
        return;
    ImapConnectionManager* manager = ImapConnectionManager::getInstance();
    if (page.participant == ";")
        page.participant = manager->userMdn();
    const auto range = Db::DbManager::getInstance()->getUidRange(MessagingUtils::NormalizeRecipientList(page.participant));
    int priority = range.second == 0 ? 1 : 3;
    const bool firstWalk = manager->isFirstWalkPending();
    std::vector<std::string> batch;
    uint32_t lowest = std::numeric_limits<uint32_t>::max();
    for (size_t i = 0; i < page.uids.size(); ++i) {
        const std::string& uidText = page.uids[i];
        log().debug("FullSyncAgent::getAllConvFetch: [" + std::to_string(i) + "] participant = " + page.participant +
                    ", uid = " + uidText);
        uint32_t uid = 0;
        if (!readUid(uidText, uid)) {
            log().warn("FullSyncAgent::getAllConvFetch: not a UID = " + uidText);
            continue;
        }
        if (uid < lowest)
            lowest = uid;
        // A first walk cut short may have stored a conversation with gaps (its batches run in
        // priority order), which the stored range does not show: then every UID is fetched and
        // the store keeps each message once.
        if (firstWalk || uid < range.first || uid > range.second) {
            batch.push_back(uidText);
            if (batch.size() == UidsPerFetch) {
                manager->sendFullSyncMessageFetch(MessagingUtils::JoinStrings(batch, ","), priority);
                priority = 3;
                batch.clear();
            }
        }
    }
    if (!batch.empty())
        manager->sendFullSyncMessageFetch(MessagingUtils::JoinStrings(batch, ","), priority);
    if (static_cast<int>(page.uids.size()) == UidsPerPage && lowest != std::numeric_limits<uint32_t>::max() &&
        lowest > 1 && lowest - 1 < mPageStart)
        manager->sendFullSyncConvFetch(page.participant, std::to_string(lowest - 1), 1);
}

} // namespace Imap
} // namespace KorvelMessaging
