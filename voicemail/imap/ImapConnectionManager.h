#pragma once

#include "voicemail/api/KorvelVisualVoicemailExport.h"

namespace KorvelVisualVoicemail::Imap {

// The IMAP engine of the voicemail client: one per process, made on first use and never destroyed.
class KORVEL_VVM_INTERNAL_API ImapConnectionManager {
public:
    static ImapConnectionManager* getInstance();
    // Gives up the engine's submitted work (each task's cancel flag is set); the object stays.
    static void deleteInstance();

    ImapConnectionManager(const ImapConnectionManager&) = delete;
    ImapConnectionManager& operator=(const ImapConnectionManager&) = delete;

private:
    ImapConnectionManager() = default;
    ~ImapConnectionManager() = default;
};

} // namespace KorvelVisualVoicemail::Imap
