#pragma once

#include "messaging/api/Enums.h"

#include <Poco/Timer.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace KorvelMessaging {
namespace Imap {

// Typing indications over the IMAP store. Send side: the user's typing in a conversation becomes
// XTYPE ON for its other participants, and OFF when it stops, when the user moves to another
// conversation or after SendTypingMillis of quiet. Receive side: XTYPE lines from the store become
// the host's Started and Stopped events, a sender falling silent for ReceiveTypingMillis included.
class XtypeManager {
public:
    static constexpr long SendTypingMillis = 5000;
    static constexpr long ReceiveTypingMillis = 8000;

    static XtypeManager* getInstance();
    virtual ~XtypeManager();

    // Cancels the send and receive timers and waits for a callback of theirs still under way:
    // the client's deletion calls it before its managers go.
    void reset();

    // otherParticipants: a conversation's participants without the own number, ";"-separated.
    // False only for Stopped when ON was not last sent to exactly these participants.
    bool sendXtypeCommand(const std::string& otherParticipants, Enums::EndpointEventType type);
    void setSendTyping(const std::string& otherParticipants);

    // An XTYPE line: its sender, the other participants (";"-separated) and "ON" or "OFF".
    void triggerXtypeCommand(const std::string& sender, const std::string& otherParticipants,
                             const std::string& status);
    void triggerTyping(const std::string& sender, const std::string& conversationId, const std::string& status);

    // Timer callbacks.
    void triggerStopTyping(Poco::Timer& timer);
    void onSendTypingTimer(Poco::Timer& timer);

private:
    struct ReceiveTypingEntry {
        std::string conversationId;
        std::unique_ptr<Poco::Timer> timer;
        bool expired = false;
    };
    using Retired = std::vector<std::unique_ptr<Poco::Timer>>;

    XtypeManager() = default;
    XtypeManager(const XtypeManager&) = delete;
    XtypeManager& operator=(const XtypeManager&) = delete;

    void logEntries(const std::string& prefix);
    // A timer is never stopped under the lock its callback takes: it is taken out under the lock
    // (its callback then finds it gone and does nothing) and stopped after the lock is left.
    static void stopRetired(Retired& retired);

    std::unique_ptr<Poco::Timer> mSendTimer;
    std::map<std::string, ReceiveTypingEntry> mReceiveTimers;
    std::mutex mSendMutex;
    std::mutex mReceiveMutex;
    std::string mSendTypingOtherParticipants;
};

} // namespace Imap
} // namespace KorvelMessaging
