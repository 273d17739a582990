#pragma once

#include "voicemail/api/Enums.h"
#include "voicemail/api/InternalEnums.h"
#include "voicemail/api/KorvelVisualVoicemailExport.h"
#include "voicemail/api/StatusConfig.h"

#include <atomic>
#include <memory>
#include <string>

namespace KorvelVisualVoicemail::Ct {
class VVMCtCoreAccount;
}

namespace KorvelVisualVoicemail::Imap {

// One unit of IMAP work of the engine: built, run once to its end on a background thread through
// the derived class's call, destroyed. It owns its own IMAP account (its own connection), loads
// the account settings from the store when it starts and refuses to run without them.
// Cancellation is cooperative: the run reads the flag at its checkpoints and never writes it.
//
// The settings below are process-wide: the client sets them when it is constructed, and every
// task made afterwards reads them.
class KORVEL_VVM_INTERNAL_API ImapTask {
public:
    // Certificate-authority data that holds no certificate: a connection verified against it trusts
    // no server. The client hands it on when the host configured a CA that was refused, so that a
    // broken CA setting fails closed instead of falling back to the system's authorities.
    static const std::string TrustNoServerCertAuthLocation;

    // The CA the tasks' IMAP accounts verify servers against: a file path, PEM certificates joined by
    // ":", or empty for the system's authorities.
    static void setCertAuthLocation(const std::string& location);
    static std::string getCertAuthLocation();
    // The time-outs of the tasks' connections in seconds: of the connect, the TLS handshake and the
    // greeting (20 unless set), and of every answer once connected (60 unless set).
    static void setConnectTimeoutSeconds(int seconds);
    static int getConnectTimeoutSeconds();
    static void setAnswerTimeoutSeconds(int seconds);
    static int getAnswerTimeoutSeconds();
    // Where fetched attachment files are written.
    static void setAttachmentDirectory(const std::string& directory);
    static std::string getAttachmentDirectory();

    ImapTask(Enums::ServerTask serverTask, Enums::MailboxType mailboxType);
    virtual ~ImapTask();
    ImapTask(const ImapTask&) = delete;
    ImapTask& operator=(const ImapTask&) = delete;

    // A run whose cancel flag is never set.
    virtual void runTask();
    // The start of every run: settings, device type, then runImapTask unless cancelled.
    void runTask(const std::atomic<bool>& cancel);

    virtual void runImapTask(const std::string& server, const std::string& user, const std::string& password,
                             int port, const std::atomic<bool>& cancel);
    virtual bool logout();
    virtual bool executeTask(const std::atomic<bool>& cancel);
    virtual bool shouldNotifySynchBegin();
    virtual bool shouldNotifySyncEnd();
    virtual void cleanupTaskOnCancel();

    Enums::ServerTask getServerTask() const { return mServerTask; }
    Enums::MailboxType getMailboxType() const { return mMailboxType; }
    bool getUseFolderSession() const { return mUseFolderSession; }

protected:
    Enums::ServerTask mServerTask;
    Enums::MailboxType mMailboxType;
    bool mUseFolderSession = false;
    Data::StatusConfig mStatusConfig;
    std::unique_ptr<Ct::VVMCtCoreAccount> mAccount;
};

} // namespace KorvelVisualVoicemail::Imap
