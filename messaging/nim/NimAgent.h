#pragma once

#include <mutex>
#include <string>

namespace KorvelMessaging {
namespace Nim {

// The settings that the client hands to the cloud-store agents at construction. The agents
// themselves are not part of this build yet.
class NimAgent {
public:
    static void setCertAuthLocation(std::string location);
    static std::string getCertAuthLocation();
    static void setAttachmentDirectory(std::string directory);
    static std::string getAttachmentDirectory();
};

} // namespace Nim
} // namespace KorvelMessaging
