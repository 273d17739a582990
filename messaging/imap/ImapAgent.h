#pragma once

#include <mutex>
#include <string>

namespace KorvelMessaging {
namespace Imap {

// The settings that the client hands to the IMAP agents at construction. The agents
// themselves are not part of this build yet.
class ImapAgent {
public:
    static void setCertAuthLocation(std::string location);
    static std::string getCertAuthLocation();
    static void setAttachmentDirectory(std::string directory);
    static std::string getAttachmentDirectory();
};

} // namespace Imap
} // namespace KorvelMessaging
