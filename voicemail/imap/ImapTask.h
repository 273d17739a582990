#pragma once

#include "voicemail/api/KorvelVisualVoicemailExport.h"

#include <string>

namespace KorvelVisualVoicemail::Imap {

// One unit of IMAP work of the engine. The settings below are process-wide: the client sets them when
// it is constructed, and every task made afterwards reads them.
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
    // Where fetched attachment files are written.
    static void setAttachmentDirectory(const std::string& directory);
    static std::string getAttachmentDirectory();
};

} // namespace KorvelVisualVoicemail::Imap
