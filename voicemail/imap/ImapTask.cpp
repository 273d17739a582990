#include "voicemail/imap/ImapTask.h"

#include "common/CaTrust.h"
#include "outside/KorvelCommon/Ct/MailCoreUtilities.h"
#include "voicemail/api/Translate.h"
#include "voicemail/api/VoicemailLog.h"
#include "voicemail/db/DbManager.h"
#include "voicemail/imap/ImapConnectionManager.h"
#include "voicemail/imap/VVMCtCoreAccount.h"

#include <mutex>

namespace KorvelVisualVoicemail::Imap {

namespace {
std::mutex settingsMutex;
std::string certAuthLocation;
std::string attachmentDirectory;
int connectTimeoutSeconds = 20;
int answerTimeoutSeconds = 60;

const std::string ModuleName = "VisualVoicemail";
} // namespace

const std::string ImapTask::TrustNoServerCertAuthLocation = Korvel::Shared::CaTrust::BeginLine + "\n";

void ImapTask::setCertAuthLocation(const std::string& location)
{
    std::lock_guard<std::mutex> lock(settingsMutex);
    certAuthLocation = location;
}

std::string ImapTask::getCertAuthLocation()
{
    std::lock_guard<std::mutex> lock(settingsMutex);
    return certAuthLocation;
}

void ImapTask::setConnectTimeoutSeconds(int seconds)
{
    std::lock_guard<std::mutex> lock(settingsMutex);
    connectTimeoutSeconds = seconds;
}

int ImapTask::getConnectTimeoutSeconds()
{
    std::lock_guard<std::mutex> lock(settingsMutex);
    return connectTimeoutSeconds;
}

void ImapTask::setAnswerTimeoutSeconds(int seconds)
{
    std::lock_guard<std::mutex> lock(settingsMutex);
    answerTimeoutSeconds = seconds;
}

int ImapTask::getAnswerTimeoutSeconds()
{
    std::lock_guard<std::mutex> lock(settingsMutex);
    return answerTimeoutSeconds;
}

void ImapTask::setAttachmentDirectory(const std::string& directory)
{
    std::lock_guard<std::mutex> lock(settingsMutex);
    attachmentDirectory = directory;
}

std::string ImapTask::getAttachmentDirectory()
{
    std::lock_guard<std::mutex> lock(settingsMutex);
    return attachmentDirectory;
}

ImapTask::ImapTask(Enums::ServerTask serverTask, Enums::MailboxType mailboxType)
    : mServerTask(serverTask), mMailboxType(mailboxType)
{
    Log::info("ImapTask::ctor: task = " + Utils::Translate::ServerTaskToString(mServerTask));
    KorvelCommon::Ct::MailCoreUtilities::RegisterModule(ModuleName);
    mUseFolderSession = serverTask == Enums::ServerTask::NewGreetingActive;
    mAccount = std::make_unique<Ct::VVMCtCoreAccount>(mailboxType, getCertAuthLocation(), mUseFolderSession);
    mAccount->setConnectTimeout(getConnectTimeoutSeconds());
    mAccount->setTimeout(getAnswerTimeoutSeconds());
    ImapConnectionManager::getInstance()->addRunAccount(mAccount.get());
}

ImapTask::~ImapTask()
{
    Log::info("ImapTask::dtor: task = " + Utils::Translate::ServerTaskToString(mServerTask));
    ImapConnectionManager::getInstance()->removeRunAccount(mAccount.get());
    mAccount.reset();
    KorvelCommon::Ct::MailCoreUtilities::UnregisterModule();
}

void ImapTask::runTask()
{
    const std::atomic<bool> never{false};
    runTask(never);
}

void ImapTask::runTask(const std::atomic<bool>& cancel)
{
    mStatusConfig = Db::DbManager::getInstance()->getStatusConfig();
    if (!mStatusConfig.isSet()) {
        Log::error("ImapTask::runTask: mStatusConfig not set");
        return;
    }
    mAccount->setMessageDeviceType(mStatusConfig.getMessageDeviceType());
    // A host that the Test environment's table maps to an address is reached there, and its
    // certificate is still checked against the host's name.
    const std::string server = mStatusConfig.getServer();
    if (server != mStatusConfig.getServerAsGiven())
        mAccount->setCertificateHost(mStatusConfig.getServerAsGiven());
    if (cancel.load())
        return;
    runImapTask(server, mStatusConfig.getImapUser(), mStatusConfig.getImapPassword(),
                mStatusConfig.getImapPort(), cancel);
}

void ImapTask::runImapTask(const std::string&, const std::string&, const std::string&, int, const std::atomic<bool>&)
{
}

bool ImapTask::logout()
{
    mAccount->disconnect();
    return true;
}

bool ImapTask::executeTask(const std::atomic<bool>&)
{
    return true;
}

bool ImapTask::shouldNotifySynchBegin()
{
    return false;
}

bool ImapTask::shouldNotifySyncEnd()
{
    return false;
}

void ImapTask::cleanupTaskOnCancel()
{
}

} // namespace KorvelVisualVoicemail::Imap
