#pragma once

#include "messaging/imap/ImapAgent.h"
#include "messaging/imap/ImapCommands.h"

#include <Poco/Timer.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace KorvelMessaging {
namespace Imap {

// One message of a changed-since answer: its Message-ID, UID and change marks.
struct ChangedSinceRecord {
    std::string messageId;
    std::string uid;
    std::string xmcrMax;
    std::string xmcrMin;
};

// Keeps the account current: after each connect it starts the first walk of the history or asks
// for the changes since the stored marks, then idles (XIDLE) and fetches what the store announces,
// passing typing indications on. It reports the MSA/IMAP connection states.
class IdleAgent : public ImapAgent {
public:
    static constexpr long IdleTimerMillis = 55000;
    // The pause after a failed IDLE: 1 s, doubled after each failure in a row up to 64 s, and
    // back to 1 s once an IDLE has run to the store's confirmation.
    static constexpr long FailurePauseMillis = 1000;
    static constexpr long MaxFailurePauseMillis = 64000;
    // What the line sends the store that it cannot work without.
    static constexpr const char* RequiredExtensions[] = {"XCONV", "XIDLE"};
    static constexpr size_t UidsPerFetch = 50;
    static constexpr const char* IdleTemplate = "XIDLE XMCR (__PRIMARYXMCR__ __SECONDARYXMCR__) XTYPE";
    static constexpr const char* ChangedSinceTemplate =
        "UID FETCH 1:* Message-ID (CHANGEDSINCEMCR (__PRIMARYXMCR__ __SECONDARYXMCR__))";

    explicit IdleAgent(Poco::PriorityNotificationQueue* queue);
    ~IdleAgent() override;

    void processIdleCommand(IdleCommand* command);
    void doIdleLoop();
    bool executeIdleCommand(std::string command);
    std::string waitForIdleResponse();
    void abortIdle(bool force);
    void sendIdleAbort(Poco::Timer& timer);
    void cancelIdle();
    bool setCancelled(bool cancelled) override;
    void sendChangedSinceCommand();
    void getAllPendingMessageResponse(std::string response);
    std::vector<ChangedSinceRecord> parseChangedSinceResponseData(std::string response);
    void triggerXtype(std::string response);

protected:
    void processCommand(ImapCommand* command) override;
    void processStop() override;
    void onConnecting() override;
    void onConnected() override;
    void onDisconnected(std::string errorText, std::string errorDescription, int nextReconnectSecs,
                        Enums::MessagingConnectionCode code) override;
    void onConnectError(std::string errorText, std::string errorDescription, int nextReconnectSecs,
                        Enums::MessagingConnectionCode code) override;

private:
    void report(Enums::MessagingConnectionState state, const std::string& errorText = "",
                const std::string& description = "", int nextReconnectSecs = 0,
                Enums::MessagingConnectionCode code = Enums::MessagingConnectionCode::Ok);
    void deleteIdleTimer();
    // Reports a failed IDLE, pauses and leaves for a reconnect.
    [[noreturn]] void failIdle(int code, const std::string& ownText, const std::string& description,
                               const std::string& what);
    void pause(long millis);
    // The extensions the store's own capability list lacks, joined by " "; empty when it has them
    // or named no capabilities.
    std::string missingExtensions();
    // Ends the agent's work for this start after a refusal no retry cures: logged out, no reconnect.
    void endRefused(const std::string& command, const std::string& serverText);

    long mFailurePauseMillis = FailurePauseMillis;

    std::mutex mIdleMutex;
    bool mIdling = false;
    std::unique_ptr<Poco::Timer> mIdleTimer;
};

} // namespace Imap
} // namespace KorvelMessaging
