#include "voicemail/imap/ImapConnectionManager.h"

#include "voicemail/api/VoicemailLog.h"

namespace KorvelVisualVoicemail::Imap {

ImapConnectionManager* ImapConnectionManager::getInstance()
{
    static ImapConnectionManager* const instance = new ImapConnectionManager();
    return instance;
}

void ImapConnectionManager::deleteInstance()
{
    Log::info("ImapConnectionManager::deleteInstance:");
    // The engine tracks no task yet: nothing to cancel.
}

} // namespace KorvelVisualVoicemail::Imap
