/*
 * Keeps the state of typing indications in both directions and ends each one by a one-shot timer
 * if no stop arrives. On the send side, sendXtypeCommand remembers the participants last told ON,
 * and the timer or a Stopped tells them OFF. On the receive side, triggerXtypeCommand finds the
 * conversation and triggerTyping keeps one entry per sender, which triggerStopTyping expires. Each
 * side has its own mutex, and no method holds both at once. Timers leave the shared state under
 * the lock and are stopped after it is released.
 */
#include "messaging/imap/XtypeManager.h"

#include "messaging/api/KrMessagingClient.h"
#include "messaging/api/Utils/Logger.h"
#include "messaging/api/Utils/MessagingUtils.h"
#include "messaging/api/Utils/Translate.h"
#include "messaging/db/DbManager.h"
#include "messaging/imap/ImapConnectionManager.h"

#include <sstream>

namespace KorvelMessaging {
namespace Imap {

using Utils::Logger;

namespace {

Logger& log() { return Logger::getInstance(); }

std::string pointerText(const void* pointer)
{
    std::ostringstream text;
    text << pointer;
    return text.str();
}

// Without a client the event is dropped. The receive side calls this while holding mReceiveMutex,
// so events go out in the same order as the changes to the map.
void raise(const std::string& conversationId, const std::string& sender, Enums::EndpointEventType type)
{
    if (KrMessagingClient* client = KrMessagingClient::getInstance())
        client->notifyEndpointEvent(conversationId, sender, type);
}

} // namespace

// The instance is created on first use and never deleted here, so the destructor does not run at
// exit; reset() is what ends the timers.
XtypeManager* XtypeManager::getInstance()
{
    static XtypeManager* const instance = new XtypeManager();
    return instance;
}

XtypeManager::~XtypeManager()
{
    reset();
}

// The two locks are taken one after the other, and the timers of both sides are gathered before
// the first is stopped. No OFF is sent and no Stopped event is raised for indications still
// active.
void XtypeManager::reset()
{
    Retired retired;
    {
        std::lock_guard<std::mutex> lock(mSendMutex);
        if (mSendTimer)
            retired.push_back(std::move(mSendTimer));
        mSendTypingOtherParticipants.clear();
    }
    {
        std::lock_guard<std::mutex> lock(mReceiveMutex);
        for (auto& entry : mReceiveTimers)
            retired.push_back(std::move(entry.second.timer));
        mReceiveTimers.clear();
    }
    stopRetired(retired);
}

// Poco's stop() waits for a running callback to finish, so calling it under the callback's mutex,
// or from that timer's own callback, would deadlock. Moved-from entries may be null and are
// skipped.
void XtypeManager::stopRetired(Retired& retired)
{
    for (auto& timer : retired)
        if (timer)
            timer->stop();
    retired.clear();
}

// Stopped ends the current indication; any other type counts as typing.
bool XtypeManager::sendXtypeCommand(const std::string& otherParticipants, Enums::EndpointEventType type)
{
    log().info("XtypeManager::sendXtypeCommand: otherParticipants = " + otherParticipants +
               ", endpointEventType = " + Utils::Translate::EndpointEventTypeToString(type));
    Retired retired;
    bool result = false;
    {
        std::lock_guard<std::mutex> lock(mSendMutex);
        log().debug("XtypeManager::sendXtypeCommand got mutex: mSendTypingOtherParticipants = " +
                    mSendTypingOtherParticipants);
        ImapConnectionManager* manager = ImapConnectionManager::getInstance();
        if (type == Enums::EndpointEventType::Stopped) {
            // The lists are compared as plain strings, so "A;B" and "B;A" count as different
            // participants and a Stopped for the second would not end an ON sent to the first.
            if (!mSendTypingOtherParticipants.empty() && mSendTypingOtherParticipants == otherParticipants) {
                if (mSendTimer) {
                    log().debug("XtypeManager::sendXtypeCommand: canceling/clearing timer");
                    retired.push_back(std::move(mSendTimer));
                }
                log().debug("XtypeManager::sendXtypeCommand sending typing OFF for other participants = " +
                            otherParticipants);
                manager->sendXtype(otherParticipants, "OFF");
                mSendTypingOtherParticipants.clear();
                result = true;
            } else {
                log().debug("XtypeManager::sendXtypeCommand otherParticipants not currently sent a start typing");
            }
        } else {
            // Each further typing event drops the old timer, sends ON again and starts a new 5000
            // ms period. Typing at 0 ms and at 3000 ms therefore leads to OFF at about 8000 ms,
            // not 5000.
            if (mSendTimer) {
                log().debug("XtypeManager::sendXtypeCommand: canceling/clearing timer");
                retired.push_back(std::move(mSendTimer));
            }
            // The user has moved to another conversation: with "A" remembered and "B" passed in,
            // the order sent is OFF to "A", then ON to "B".
            if (!mSendTypingOtherParticipants.empty() && mSendTypingOtherParticipants != otherParticipants) {
                log().debug("XtypeManager::sendXtypeCommand sending typing OFF for other participants = " +
                            mSendTypingOtherParticipants);
                manager->sendXtype(mSendTypingOtherParticipants, "OFF");
            }
            log().debug("XtypeManager::sendXtypeCommand sending typing ON for other participants = " +
                        otherParticipants);
            manager->sendXtype(otherParticipants, "ON");
            mSendTypingOtherParticipants = otherParticipants;
            log().debug("XtypeManager::sendXtypeCommand: creating send typing timer for = " +
                        std::to_string(SendTypingMillis) + " ms");
            // A periodic interval of 0 makes the timer fire once. The callback needs mSendMutex,
            // so it cannot act before this block has finished storing the timer.
            mSendTimer = std::make_unique<Poco::Timer>(SendTypingMillis, 0);
            mSendTimer->start(Poco::TimerCallback<XtypeManager>(*this, &XtypeManager::onSendTypingTimer));
            result = true;
        }
    }
    // Runs after the lock is left, because onSendTypingTimer may be waiting for mSendMutex and
    // stop() waits for that callback.
    stopRetired(retired);
    return result;
}

// Changes only the remembered participants: no command is sent and the timer is left as it is.
// Whatever is set here decides who a later Stopped or timer expiry sends OFF to.
void XtypeManager::setSendTyping(const std::string& otherParticipants)
{
    log().debug("XtypeManager::setSendTyping: sendTypingOtherParticipants = " + otherParticipants);
    std::lock_guard<std::mutex> lock(mSendMutex);
    log().debug("XtypeManager::setSendTyping got mutex: sendTypingOtherParticipants = " + otherParticipants);
    mSendTypingOtherParticipants = otherParticipants;
}

// Sends the OFF that no Stopped event brought. The fired timer stays in mSendTimer, since it
// cannot be stopped from its own callback; the next typing event or reset() retires it.
void XtypeManager::onSendTypingTimer(Poco::Timer& timer)
{
    std::lock_guard<std::mutex> lock(mSendMutex);
    // A timer replaced or cancelled while this call waited for the lock no longer speaks.
    if (mSendTimer.get() != &timer)
        return;
    std::string participants;
    // The swap also empties the remembered participants, so a Stopped arriving after this returns
    // false and sends no second OFF.
    participants.swap(mSendTypingOtherParticipants);
    if (!participants.empty()) {
        log().debug("XtypeManager::onSendTypingTimer: sending typing OFF for other participants = " + participants);
        // After the client's deletion there is no connection to send it on, and none is made.
        if (ImapConnectionManager* manager = ImapConnectionManager::existingInstance())
            manager->sendXtype(participants, "OFF");
    }
}

void XtypeManager::triggerXtypeCommand(const std::string& sender, const std::string& otherParticipants,
                                       const std::string& status)
{
    log().debug("XtypeManager::triggerXtypeCommand: sender = " + sender + ", otherParticipants = " +
                otherParticipants + ", statusStr = " + status);
    // Anything but exactly "ON" or "OFF", lower case included, is ignored.
    if (status != "ON" && status != "OFF")
        return;
    // The line names the sender apart from the others, but the lookup goes by all participants
    // together: sender "A" with others "B;C" gives "B;C;A", which is then normalized. If no valid
    // conversation is found, no event is raised.
    std::vector<std::string> numbers = MessagingUtils::Split(otherParticipants, ";");
    numbers.push_back(sender);
    const std::string participants = MessagingUtils::NormalizeRecipientList(MessagingUtils::Join(numbers, ";"));
    const Data::KrConv conv = Db::DbManager::getInstance()->getConvByParticipants(participants);
    log().debug("XtypeManager::triggerXtypeCommand: krConv = " + conv.toString());
    if (conv.isValid())
        triggerTyping(sender, conv.getId(), status);
}

// Reads the map without locking; the caller must hold mReceiveMutex.
void XtypeManager::logEntries(const std::string& prefix)
{
    log().debug(prefix + "leaving, size = " + std::to_string(mReceiveTimers.size()));
    for (const auto& entry : mReceiveTimers)
        log().debug(prefix + "leaving, entry[" + entry.first + "] = [" + pointerText(entry.second.timer.get()) + "," +
                    entry.second.conversationId + "," + (entry.second.expired ? "1" : "0") + "]");
}

// Replaces the sender's entry. ON raises Started each time, even when the sender was already
// typing, and begins a new 8000 ms period. OFF for a sender without an entry raises nothing.
void XtypeManager::triggerTyping(const std::string& sender, const std::string& conversationId,
                                 const std::string& status)
{
    const std::string p = "XtypeManager::triggerTyping: ";
    log().debug(p + "sender = " + sender + ", conversationId = " + conversationId + ", statusStr = " + status);
    Retired retired;
    {
        std::lock_guard<std::mutex> lock(mReceiveMutex);
        log().debug(p + "got mutex, size = " + std::to_string(mReceiveTimers.size()));
        const auto found = mReceiveTimers.find(sender);
        if (found != mReceiveTimers.end()) {
            ReceiveTypingEntry& entry = found->second;
            if (entry.expired) {
                log().debug(p + "found timer to delete = " + pointerText(entry.timer.get()));
            } else {
                log().debug(p + "found receive timer for sender = " + sender + ", conversationId = " +
                            entry.conversationId + ", timer = " + pointerText(entry.timer.get()));
                // A live entry for another conversation is closed there first. If sender "A" is
                // typing in "1" and OFF arrives for "2", both "1" and "2" get Stopped; if ON
                // arrives for "2", "1" gets Stopped and "2" then gets Started.
                if (conversationId != entry.conversationId)
                    raise(entry.conversationId, sender, Enums::EndpointEventType::Stopped);
                if (status == "OFF")
                    raise(conversationId, sender, Enums::EndpointEventType::Stopped);
            }
            // An expired entry had its Stopped raised by triggerStopTyping, so its old
            // conversation gets no other; an explicit OFF is still passed on for the conversation
            // it names.
            if (entry.expired && status == "OFF")
                raise(conversationId, sender, Enums::EndpointEventType::Stopped);
            // The timer must be moved out before the erase, which would otherwise destroy it under
            // the lock its callback takes.
            retired.push_back(std::move(entry.timer));
            mReceiveTimers.erase(found);
        }
        if (status != "OFF") {
            raise(conversationId, sender, Enums::EndpointEventType::Started);
            auto timer = std::make_unique<Poco::Timer>(ReceiveTypingMillis, 0);
            log().debug(p + "starting receive timer for " + std::to_string(ReceiveTypingMillis) +
                        " ms for sender = " + sender + ", conversationId = " + conversationId +
                        ", timer = " + pointerText(timer.get()));
            // The timer starts before its entry is in the map, but its callback has to wait for
            // mReceiveMutex and so finds the entry in place.
            timer->start(Poco::TimerCallback<XtypeManager>(*this, &XtypeManager::triggerStopTyping));
            mReceiveTimers[sender] = ReceiveTypingEntry{conversationId, std::move(timer), false};
        }
        logEntries(p);
    }
    stopRetired(retired);
}

// Raises Stopped for the entry whose timer fired and clears away entries that expired earlier. A
// timer already replaced matches no entry and raises nothing, though the clearing still takes
// place.
void XtypeManager::triggerStopTyping(Poco::Timer& timer)
{
    const std::string p = "XtypeManager::triggerStopTyping: ";
    log().debug(p + "timer expired, timer = " + pointerText(&timer));
    Retired retired;
    {
        std::lock_guard<std::mutex> lock(mReceiveMutex);
        log().debug(p + "timer expired, got mutex, size = " + std::to_string(mReceiveTimers.size()));
        for (auto it = mReceiveTimers.begin(); it != mReceiveTimers.end();) {
            ReceiveTypingEntry& entry = it->second;
            log().debug(p + "checking timer = " + pointerText(entry.timer.get()));
            if (entry.timer.get() == &timer) {
                log().debug(p + "found timer");
                if (!entry.expired)
                    raise(entry.conversationId, it->first, Enums::EndpointEventType::Stopped);
                // The entry is marked, not erased, because this code runs in that timer's callback
                // and stopping it here would deadlock. If "A" expires at 8000 ms and "B" at 11000
                // ms, the first call marks "A" and the second marks "B" and retires the timer of
                // "A".
                entry.expired = true;
                ++it;
            } else if (entry.expired) {
                log().debug(p + "found timer to delete = " + pointerText(entry.timer.get()));
                retired.push_back(std::move(entry.timer));
                it = mReceiveTimers.erase(it);
            } else {
                ++it;
            }
        }
        logEntries(p);
    }
    stopRetired(retired);
}

} // namespace Imap
} // namespace KorvelMessaging
