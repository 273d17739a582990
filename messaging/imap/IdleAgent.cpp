#include "messaging/imap/IdleAgent.h"

#include "messaging/api/KrMessagingClient.h"
#include "messaging/api/Utils/Logger.h"
#include "messaging/api/Utils/MessagingUtils.h"
#include "messaging/api/Utils/Translate.h"
#include "messaging/db/DbManager.h"
#include "messaging/imap/ImapConnectionManager.h"
#include "messaging/imap/XtypeManager.h"
#include "outside/KorvelCommon/Ct/CTCoreAccount.h"
#include "outside/KorvelCommon/Ct/MailCoreUtilities.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <strings.h>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <thread>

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

std::string fillMarks(const char* pattern, uint32_t primary, uint32_t secondary)
{
    return substitute(substitute(pattern, "__PRIMARYXMCR__", std::to_string(primary)), "__SECONDARYXMCR__",
                      std::to_string(secondary));
}

// A number of the store's answer; a field that is none reads as absent.
bool readNumber(const std::string& text, uint32_t& value)
{
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const unsigned long long read = std::strtoull(text.c_str(), nullptr, 10);
    if (read > std::numeric_limits<uint32_t>::max())
        return false;
    value = static_cast<uint32_t>(read);
    return true;
}

std::string errorText(Enums::MessagingConnectionCode mapped, int code)
{
    return "IMAP error code [" + std::to_string(code) + "(" + Utils::Translate::MessagingConnectionCodeToString(mapped) +
           ")]";
}

} // namespace

IdleAgent::IdleAgent(Poco::PriorityNotificationQueue* queue) : ImapAgent(queue)
{
    log().info("IdleAgent::ctor:");
}

IdleAgent::~IdleAgent()
{
    log().info("IdleAgent::dtor:");
    deleteIdleTimer();
}

void IdleAgent::processCommand(ImapCommand* command)
{
    log().debug("IdleAgent::processCommand:");
    if (auto* idle = dynamic_cast<IdleCommand*>(command))
        processIdleCommand(idle);
}

void IdleAgent::report(Enums::MessagingConnectionState state, const std::string& text, const std::string& description,
                       int nextReconnectSecs, Enums::MessagingConnectionCode code)
{
    if (KrMessagingClient* client = KrMessagingClient::getInstance())
        client->notifyMessagingConnectionEvent(Enums::MessagingConnectionType::MSA,
                                               Enums::MessagingConnectionInterface::IMAP, state, text, description,
                                               nextReconnectSecs, code);
}

void IdleAgent::processStop() { report(Enums::MessagingConnectionState::Disconnected); }
void IdleAgent::onConnecting() { report(Enums::MessagingConnectionState::Connecting); }
void IdleAgent::onConnected() { report(Enums::MessagingConnectionState::Connected); }

void IdleAgent::onDisconnected(std::string text, std::string description, int nextReconnectSecs,
                               Enums::MessagingConnectionCode code)
{
    report(Enums::MessagingConnectionState::Disconnected, text, description, nextReconnectSecs, code);
}

void IdleAgent::onConnectError(std::string text, std::string description, int nextReconnectSecs,
                               Enums::MessagingConnectionCode code)
{
    report(Enums::MessagingConnectionState::ConnectError, text, description, nextReconnectSecs, code);
}

void IdleAgent::pause(long millis)
{
    // A stop ends the pause: the wait is cut into short steps that look at the cancelled flag.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(millis);
    while (!isCancelled() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

void IdleAgent::processIdleCommand(IdleCommand* /*command*/)
{
    setCancelled(false);
    ImapConnectionManager* manager = ImapConnectionManager::getInstance();
    Db::DbManager* db = Db::DbManager::getInstance();
    while (!isCancelled()) {
        if (manager->isLineRefused())
            break;
        if (!retryUntilConnected())
            continue;
        if (isCancelled())
            break;
        // Said before the first command the store would refuse.
        const std::string missing = missingExtensions();
        if (!missing.empty()) {
            std::string named;
            for (const std::string& capability : account()->getCapabilities())
                named += (named.empty() ? "" : " ") + capability;
            endRefused(missing, "the IMAP store does not offer " + missing + " (its capabilities: " + named + ")");
            break;
        }
        const auto maxLastUid = static_cast<uint32_t>(account()->getMaxLastUid() & 0xFFFFFFFFu);
        const uint32_t primary = account()->getMaxPrimaryXMCRvalue();
        const uint32_t secondary = account()->getMaxSecondaryXMCRvalue();
        log().debug("IdleAgent::processIdleCommand: maxLastUid = " + std::to_string(maxLastUid) +
                    ", maxPrimaryXmcr = " + std::to_string(primary) + ", maxSecondaryXmcr = " +
                    std::to_string(secondary));
        const ImapConfig stored = db->getImapConfig();
        if (stored.getMaxPrimaryXmcr() == 0 && !manager->isFirstWalkPending()) {
            // The marks are stored once the walk has completed (the connection manager does it).
            ImapConfig marks;
            marks.setMaxLastUid(maxLastUid);
            marks.setMaxPrimaryXmcr(primary);
            marks.setMaxSecondaryXmcr(secondary);
            manager->beginFirstWalk(marks);
        } else {
            sendChangedSinceCommand();
        }
        if (isCancelled() || manager->isLineRefused())
            break;
        try {
            doIdleLoop();
        } catch (const std::logic_error& e) {
            log().debug(std::string("IdleAgent::processIdleCommand: ") + e.what());
        }
    }
}

std::string IdleAgent::missingExtensions()
{
    const std::vector<std::string> named = account() ? account()->getCapabilities() : std::vector<std::string>();
    if (named.empty())
        return {};
    std::string missing;
    for (const char* needed : RequiredExtensions) {
        const bool offered = std::any_of(named.begin(), named.end(), [needed](const std::string& capability) {
            return strcasecmp(capability.c_str(), needed) == 0;
        });
        if (!offered)
            missing += (missing.empty() ? "" : " ") + std::string(needed);
    }
    return missing;
}

void IdleAgent::endRefused(const std::string& command, const std::string& serverText)
{
    deleteIdleTimer();
    ImapConnectionManager::getInstance()->reportLineRefusal(command, serverText, true);
    if (account())
        account()->disconnect();
}

void IdleAgent::deleteIdleTimer()
{
    std::unique_ptr<Poco::Timer> timer;
    {
        std::lock_guard<std::mutex> lock(mIdleMutex);
        timer = std::move(mIdleTimer);
    }
    // Stopped outside the lock its callback takes.
    if (timer)
        timer->stop();
}

void IdleAgent::failIdle(int code, const std::string& ownText, const std::string& description, const std::string& what)
{
    // A stop shuts the connection down under the IDLE: the failure it causes is no error, and
    // the stop reports the end of the connection itself.
    if (isStop() || isCancelled()) {
        log().debug("IdleAgent::doIdleLoop: " + what + " after a stop");
        deleteIdleTimer();
        throw std::logic_error("IdleAgent::doIdleLoop: stopped");
    }
    const Enums::MessagingConnectionCode mapped = imapErrorToConnectionCode(code);
    const std::string text = errorText(mapped, code);
    // Failures in a row wait longer each time, so a store that keeps failing is not logged in to
    // again every second.
    const long wait = mFailurePauseMillis;
    mFailurePauseMillis = std::min(MaxFailurePauseMillis, mFailurePauseMillis * 2);
    onDisconnected(text, description, static_cast<int>(wait / 1000), mapped);
    onConnecting();
    pause(wait);
    log().error("IdleAgent::doIdleLoop: " + what + ", last error = " + text + ", " + ownText);
    deleteIdleTimer();
    throw std::logic_error("IdleAgent::doIdleLoop: " + what);
}

void IdleAgent::doIdleLoop()
{
    log().debug("IdleAgent::doIdleLoop: starting");
    ImapConnectionManager* manager = ImapConnectionManager::getInstance();
    while (!isCancelled()) {
        log().debug("IdleAgent::doIdleLoop: loop");
        uint32_t primary = account() ? account()->getMaxPrimaryXMCRvalue() : 0;
        uint32_t secondary = account() ? account()->getMaxSecondaryXMCRvalue() : 0;
        const ImapConfig stored = manager->currentMarks();
        if (primary <= stored.getMaxPrimaryXmcr() && secondary <= stored.getMaxSecondaryXmcr()) {
            primary = stored.getMaxPrimaryXmcr();
            secondary = stored.getMaxSecondaryXmcr();
        }
        if (!executeIdleCommand(fillMarks(IdleTemplate, primary, secondary))) {
            const std::string refusal = account() ? account()->getLastIdleRefusal() : std::string();
            const std::optional<TaggedStatus> status = taggedStatus(refusal);
            if (status && status->verdict == Verdict::Bad) {
                // A command the store does not know: no reconnect makes it known.
                endRefused("XIDLE", refusal);
                return;
            }
            if (status && !isStop() && !isCancelled())
                ImapConnectionManager::getInstance()->reportLineRefusal("XIDLE", refusal, false);
            const Ct::MailCoreError error = account() ? account()->getLastError() : Ct::MailCoreError();
            failIdle(error.code, error.text, status ? refusal : error.text, "Unable to write XIDLE");
        }
        {
            std::lock_guard<std::mutex> lock(mIdleMutex);
            if (!mIdleTimer) {
                log().debug("IdleAgent::doIdleLoop: creating idle timer for = " + std::to_string(IdleTimerMillis) +
                            " ms");
                mIdleTimer = std::make_unique<Poco::Timer>(IdleTimerMillis, 0);
                mIdleTimer->start(Poco::TimerCallback<IdleAgent>(*this, &IdleAgent::sendIdleAbort));
            }
        }
        bool updateSeen = false;
        log().debug("IdleAgent::doIdleLoop: wait starting");
        for (;;) {
            log().debug("IdleAgent::doIdleLoop: wait loop");
            const std::string response = waitForIdleResponse();
            log().debug("IdleAgent::doIdleLoop: got idle response = " + MessagingUtils::EscapeForLog(response, true));
            if (response.empty()) {
                const Ct::MailCoreError error = Ct::MailCoreUtilities::MailCoreCreateErrorFromIMAPCode(4);
                failIdle(error.code, error.text,
                         error.text + " (type=" + std::to_string(getConnectionType()) + ")", "Got NULL response");
            }
            if (response.find("OK IDLE [200] Command successful") != std::string::npos ||
                response.find("OK XIDLE [200] Command successful") != std::string::npos) {
                mFailurePauseMillis = FailurePauseMillis; // an IDLE ran its course
                deleteIdleTimer();
                if (updateSeen && !isCancelled())
                    sendChangedSinceCommand();
                break;
            }
            if (response.find("XUPDATE") != std::string::npos) {
                if (!updateSeen) {
                    updateSeen = true;
                    deleteIdleTimer();
                    abortIdle(true);
                }
            } else if (response.find("* XTYPE") != std::string::npos) {
                triggerXtype(response);
            } else {
                deleteIdleTimer();
            }
            if (isCancelled())
                break;
        }
    }
}

bool IdleAgent::executeIdleCommand(std::string command)
{
    log().debug("IdleAgent::executeIdleCommand:");
    if (!account() || !account()->isConnected() || command.empty())
        return false;
    const bool ret = account()->idleCommand(command);
    log().debug(std::string("IdleAgent::executeIdleCommand: ret = ") + flag(ret));
    return ret;
}

std::string IdleAgent::waitForIdleResponse()
{
    log().debug("IdleAgent::waitForIdleResponse:");
    if (!account() || !account()->isConnected())
        return {};
    {
        std::lock_guard<std::mutex> lock(mIdleMutex);
        mIdling = true;
        // A cancellation that came before the read was marked ends the IDLE here, so the read
        // returns with the store's confirmation instead of waiting on a quiet server.
        if (isCancelled())
            account()->idleAbort();
    }
    std::string response = account()->read();
    {
        std::lock_guard<std::mutex> lock(mIdleMutex);
        mIdling = false;
    }
    return response;
}

void IdleAgent::abortIdle(bool force)
{
    std::lock_guard<std::mutex> lock(mIdleMutex);
    if (!(force || mIdling) || !account() || !account()->isConnected())
        return;
    if (account()->idleAbort())
        return;
    if (isStop() || isCancelled()) {
        log().debug("IdleAgent::abortIdle: IDLE not ended, the connection is stopping");
        return;
    }
    const Ct::MailCoreError error = account()->getLastError();
    const Enums::MessagingConnectionCode mapped = imapErrorToConnectionCode(error.code);
    onConnectError(errorText(mapped, error.code), error.text, 0, mapped);
    onConnecting();
}

void IdleAgent::sendIdleAbort(Poco::Timer& /*timer*/)
{
    log().debug("IdleAgent::sendIdleAbort:");
    abortIdle(false);
}

void IdleAgent::cancelIdle()
{
    log().debug("IdleAgent::cancelIdle:");
    abortIdle(false);
}

bool IdleAgent::setCancelled(bool cancelled)
{
    log().debug("IdleAgent::setCancelled:");
    ImapAgent::setCancelled(cancelled);
    if (cancelled)
        cancelIdle();
    return cancelled;
}

void IdleAgent::sendChangedSinceCommand()
{
    log().debug("IdleAgent::sendChangedSinceCommand:");
    const ImapConfig marks = ImapConnectionManager::getInstance()->currentMarks();
    std::string response, response2;
    const bool sent = execeuteSimpleCustomCommand(
        fillMarks(ChangedSinceTemplate, marks.getMaxPrimaryXmcr(), marks.getMaxSecondaryXmcr()), response, response2,
        "", 0, 0, nullptr);
    log().debug(std::string("IdleAgent::sendChangedSinceCommand: sent = ") + flag(sent) +
                ", responseData = " + MessagingUtils::EscapeForLog(response, true));
    if (!sent || response.empty())
        return;
    const std::optional<TaggedStatus> status = taggedStatus(response);
    if (status && status->verdict != Verdict::Ok) {
        ImapConnectionManager::getInstance()->reportLineRefusal(
            "CHANGEDSINCEMCR", MessagingUtils::EscapeForLog(response, true), status->verdict == Verdict::Bad);
        return;
    }
    getAllPendingMessageResponse(response);
}

std::vector<ChangedSinceRecord> IdleAgent::parseChangedSinceResponseData(std::string response)
{
    std::vector<ChangedSinceRecord> records;
    const std::vector<std::string> lines = MessagingUtils::Split(response, "\r\n");
    if (lines.empty() || MessagingUtils::GetTextBetween(lines.back(), "[", "]", 1) != "200")
        return records;
    for (const std::string& line : lines) {
        if (line.rfind("* ", 0) != 0)
            continue;
        const std::vector<std::string> tokens = MessagingUtils::Split(line, " ");
        if (tokens.size() != 10)
            continue;
        ChangedSinceRecord record;
        record.messageId = MessagingUtils::StripPrefixAndSuffix(tokens[9], "(", "))");
        record.uid = tokens[1];
        record.xmcrMax = MessagingUtils::StripPrefixAndSuffix(tokens[6], "(", "");
        record.xmcrMin = MessagingUtils::StripPrefixAndSuffix(tokens[7], "", ")");
        records.push_back(std::move(record));
    }
    return records;
}

void IdleAgent::getAllPendingMessageResponse(std::string response)
{
    const std::string p = "IdleAgent::getAllPendingMessageResponse: ";
    log().debug("IdleAgent::getAllPendingMessageResponse:");
    std::vector<ChangedSinceRecord> records = parseChangedSinceResponseData(std::move(response));
    if (records.empty())
        return;
    uint32_t firstMax = 0, firstMin = 0;
    if (!readNumber(records.front().xmcrMax, firstMax) || !readNumber(records.front().xmcrMin, firstMin)) {
        log().warn(p + "marks are not numbers, answer ignored");
        return;
    }
    ImapConnectionManager* manager = ImapConnectionManager::getInstance();
    Db::DbManager* db = Db::DbManager::getInstance();
    const ImapConfig stored = manager->currentMarks();
    std::vector<std::string> fresh, known;
    std::vector<bool> isStored;
    for (size_t i = 0; i < records.size(); ++i) {
        const ChangedSinceRecord& r = records[i];
        log().debug(p + "[" + std::to_string(i) + "] messageId = " + r.messageId + ", uid = " + r.uid +
                    ", xmcrMax = " + r.xmcrMax + ", xmcrMin = " + r.xmcrMin);
        uint32_t uid = 0, max = 0, min = 0;
        if (!readNumber(r.uid, uid) || uid == 0) {
            log().warn(p + "not a UID = " + r.uid);
            isStored.push_back(false);
            continue;
        }
        const bool exists = !r.messageId.empty() && db->existsMail(r.messageId);
        if (exists && readNumber(r.xmcrMax, max) && readNumber(r.xmcrMin, min))
            db->updateMail(r.messageId, uid, max, min);
        isStored.push_back(exists);
        (exists ? known : fresh).push_back(r.uid);
    }
    if (firstMax <= stored.getMaxPrimaryXmcr() && firstMin <= stored.getMaxSecondaryXmcr()) {
        for (size_t i = 0; i < records.size(); ++i) {
            uint32_t uid = 0;
            if (!readNumber(records[i].uid, uid) || uid == 0)
                continue;
            if (isStored[i])
                manager->sendFetchMessageHeader(records[i].uid);
            else
                manager->sendFetchMessage(records[i].uid);
        }
        return;
    }
    manager->raiseMarks(firstMax, firstMin);
    auto queueBatches = [](const std::vector<std::string>& uids, auto&& send) {
        for (size_t at = 0; at < uids.size(); at += UidsPerFetch) {
            const std::vector<std::string> batch(uids.begin() + static_cast<long>(at),
                                                 uids.begin() + static_cast<long>(std::min(uids.size(), at + UidsPerFetch)));
            send(MessagingUtils::JoinStrings(batch, ","));
        }
    };
    queueBatches(known, [manager](const std::string& uids) { manager->sendFetchMessagesHeader(uids); });
    queueBatches(fresh, [manager](const std::string& uids) { manager->sendFetchMessages(uids); });
}

void IdleAgent::triggerXtype(std::string response)
{
    log().debug("IdleAgent::triggerXtype:");
    const std::string quoted = MessagingUtils::GetTextBetween(response, "\"", "\"", 1);
    if (quoted.empty()) {
        log().warn("IdleAgent::triggerXtype: invalid idle response = " + MessagingUtils::EscapeForLog(response, true));
        return;
    }
    // Split keeps only non-empty pieces: an empty field makes the line invalid.
    const std::vector<std::string> parts = MessagingUtils::Split(quoted, "|");
    if (parts.size() != 3 || quoted.find("||") != std::string::npos || quoted.front() == '|' || quoted.back() == '|') {
        log().warn("IdleAgent::triggerXtype: invalid xtype line = " + quoted);
        return;
    }
    const std::vector<std::string> pieces = MessagingUtils::Split(parts[2], "=");
    if (pieces.size() != 2 || pieces[0] != "TYPING") {
        log().warn("IdleAgent::triggerXtype: invalid typing item = " + parts[2]);
        return;
    }
    XtypeManager::getInstance()->triggerXtypeCommand(parts[0], parts[1], pieces[1]);
}

} // namespace Imap
} // namespace KorvelMessaging
