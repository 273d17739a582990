#pragma once

#include "common/Agent/BaseAgent.h"
#include "messaging/api/Data/KrAttach.h"
#include "messaging/api/Data/KrAttachment.h"
#include "messaging/api/Data/KrConversation.h"
#include "messaging/api/Data/KrMail.h"
#include "messaging/api/Data/KrMessage.h"
#include "messaging/api/Data/KrMimePart.h"
#include "messaging/api/Enums.h"
#include "messaging/db/MailUpdateResult.h"
#include "messaging/imap/ImapCommand.h"

#include <Poco/Event.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace KorvelCommon::Ct {
class CTCoreAccount;
}

namespace mimetic {
class MimeEntity;
}

namespace KorvelMessaging {
namespace Imap {

// A refusal of the IMAP store that retrying cannot cure (a login or account problem).
bool isRetryableImapError(int code);
// The connection code the host sees for an IMAP account error code.
Enums::MessagingConnectionCode imapErrorToConnectionCode(int code);

// Base of the IMAP agents: one thread serving one priority queue with its own connection to the
// IMAP store, reconnected with a fixed back-off before each use. Also reads fetched messages into
// store rows and raises the host's events for them.
class ImapAgent : public Korvel::Shared::Agent::BaseAgent {
public:
    // Connection types, also the reconnect policy (the IDLE agent retries for ever).
    enum ConnectionType { Idle = 1, FullSync = 2, PartialSync = 3, OutgoingMms = 4, IncomingMms = 5, Xtype = 6 };

    static constexpr long StartSleepMillis = 3000;
    static constexpr int DefaultImapPort = 993;
    static constexpr int ConnectionKind = 3;
    static constexpr int AuthenticationKind = 0;
    static constexpr int MaxConnectAttempts = 4;
    static constexpr long ConnectWaitsMillis[MaxConnectAttempts] = {3000, 7000, 15000, 20000};
    // The store's host and port; settings of the environment, else the built-in values.
    static constexpr const char* ImapHostSetting = "KORVEL_IMAP_HOST";
    static constexpr const char* ImapPortSetting = "KORVEL_IMAP_PORT";
    static constexpr const char* DefaultImapHost = "imap.msgstore.invalid";

    using ProgressCallback = void (*)(const char*, int);

    explicit ImapAgent(Poco::PriorityNotificationQueue* queue);
    ~ImapAgent() override;

    // Builds the agent's IMAP account (not connected yet).
    void init(std::string userMdn, std::string userPassword, int connectionType);
    void run() override;

    // Connects the account afresh; false when it gave up or was cancelled.
    bool retryUntilConnected();

    bool excuteImapAppendCommand(std::string message, std::string& response, std::string& response2,
                                 std::string aidStr, int minProgressDelta, int minProgressIntervalMillis,
                                 ProgressCallback callback);
    bool execeuteSimpleCustomCommand(std::string command, std::string& response, std::string& response2,
                                     std::string uidStr, int minProgressDelta, int minProgressIntervalMillis,
                                     ProgressCallback callback);

    void setStop(bool stop);
    // True when the agent is being stopped (the client ends): a send cut off by it is no failure
    // of the store's, and stays in the sending state for the client's next start. operation: the
    // log prefix, ending in ": ".
    bool sendLeftAtStop(const std::string& mid, const std::string& operation);
    // Also ends a reconnect wait at once.
    virtual bool setCancelled(bool cancelled);
    bool isCancelled() const { return mCancelled.load(); }
    int getConnectionType() const { return mConnectionType; }
    int getConnectAttempts() const { return mConnectAttempts; }

    // Class-wide settings, set by the client before any agent exists.
    static void setCertAuthLocation(std::string location);
    static std::string getCertAuthLocation();
    static void setAttachmentDirectory(std::string directory);
    static std::string getAttachmentDirectory();
    // An explicit host or port takes the place of the environment's and the built-in one; an
    // empty host or a port of 0 brings them back.
    static void setImapServerUrl(std::string host);
    static std::string getImapServerUrl();
    static void setImapServerPort(int port);
    static int getImapServerPort();

    static void notifyMessageEvent(const Data::KrMessage& message, Enums::MessageManagementType type);
    static void notifyConversationEvent(const Data::KrConversation& conversation, Enums::MessageManagementType type);
    static void notifyAttachmentEvent(const Data::KrAttachment& attachment, Enums::MessageManagementType type,
                                      int percent);

    // --- reading responses ---------------------------------------------------------------------
    std::map<std::string, std::string> getMessageStatusHeaders(const std::string& statusLine);
    std::map<std::string, std::string> getMessageHeaders(const std::string& message);
    std::vector<Data::KrMimePart> getAttachmentList(const std::string& message);
    Data::KrMimePart getMimePart(const mimetic::MimeEntity& entity);
    std::string getHeaderValue(const mimetic::MimeEntity& entity, const std::string& name);
    Enums::MessageDeliveryStatus getRecipientDeliveryStatus(const std::string& recipientStatus,
                                                            const std::string& recipient);
    bool hasFlag(std::map<std::string, std::string> statusHeaders, const std::string& flag);
    // Empty on success (the row with mid gets the new Message-ID), else the failure text.
    std::string parseAppendResponseData(const std::string& response, const std::string& mid);

    // The verdict of a tagged line and the text after it.
    enum class Verdict { Ok, No, Bad };
    struct TaggedStatus {
        Verdict verdict = Verdict::Ok;
        std::string text;
    };
    // The verdict of the answer's last line, when that is a tagged line.
    static std::optional<TaggedStatus> taggedStatus(const std::string& response);
    // The name a refusal of the command gives the host: its first two words, and the carrier's
    // fetch items it asks for ("UID FETCH XRECIPSTATUS", "UID FETCH BODY[ATTACHMENTS]").
    static std::string refusedCommandName(const std::string& commandText);
    // The store's tagged NO or BAD to a command the line depends on: reported as the line's
    // refusal (a BAD stops the line, ImapConnectionManager::reportLineRefusal), and true.
    static bool refusedByStore(const std::string& commandText, const std::string& response);

    // The store's verdict on an APPEND. answered: the store gave one (OK, NO or BAD), so the
    // message is not appended again either way. Empty when the store took the message: a tagged
    // OK, unless the carrier's own status in brackets refuses it. The row with mid then carries
    // the Message-ID the answer names, the UID the store gave it ("[APPENDUID <validity> <uid>]")
    // and the send state Sent. Otherwise the failure text.
    std::string takeAppendResponse(const std::string& response, const std::string& mid, bool& answered);
    // After an APPEND whose verdict never came: whether the store has the message all the same
    // (searched for by its Message-ID), and the UID it has it under. False when it has not, or
    // cannot say.
    bool isAppended(const std::string& messageId, uint32_t& uid);
    // The row with mid was taken by the store: its UID there (when known) and the send state Sent.
    void recordTaken(const std::string& mid, uint32_t uid);

    // --- applying fetches ----------------------------------------------------------------------
    // Stores the fetched messages; false, storing nothing, when the answer is cut, garbled or not
    // a success.
    bool parseFetchMessageResponseData(const std::string& response);
    void parseFetchMessageHeaderResponseData(const std::string& response);

protected:
    virtual void processCommand(ImapCommand* command) = 0;
    void processStop() override {}
    virtual void onConnecting() {}
    virtual void onConnected() {}
    virtual void onDisconnected(std::string /*errorText*/, std::string /*errorDescription*/,
                                int /*nextReconnectSecs*/, Enums::MessagingConnectionCode /*code*/)
    {
    }
    virtual void onConnectError(std::string /*errorText*/, std::string /*errorDescription*/,
                                int /*nextReconnectSecs*/, Enums::MessagingConnectionCode /*code*/)
    {
    }

    KorvelCommon::Ct::CTCoreAccount* account() const { return mCoreAccount.get(); }
    const std::string& userMdn() const { return mUserMdn; }

private:
    void processCommand(Korvel::Shared::Agent::BaseCommand* command) final;
    void commandDequeued(Korvel::Shared::Agent::BaseCommand* command) final;
    // Reports a deletion the store made, in the events' order.
    void reportDeletion(const Db::MailUpdateResult& result, const std::string& prefix);
    bool hasAttachments(const std::map<std::string, std::string>& status,
                        const std::map<std::string, std::string>& headers, const std::string& prefix);

    std::string mUserMdn;
    std::string mUserPassword;
    std::unique_ptr<KorvelCommon::Ct::CTCoreAccount> mCoreAccount;
    int mConnectionType = 0;
    std::atomic<bool> mCancelled{false};
    int mConnectAttempts = 0;
    // Set while the agent is stopping or cancelled: ends the start sleep and the reconnect waits.
    Poco::Event mWakeEvent{Poco::Event::EVENT_MANUALRESET};
};

} // namespace Imap
} // namespace KorvelMessaging
