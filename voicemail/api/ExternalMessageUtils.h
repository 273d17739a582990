#pragma once

#include "voicemail/api/Enums.h"
#include "voicemail/api/ExternalMessage.h"
#include "voicemail/api/KorvelVisualVoicemailExport.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>

namespace KorvelVisualVoicemail::Utils {

// Recognises the carrier's notification texts ("//KRWVVM:STATUS:…", "//KRWVVM:SYNC:…") and supplies
// the data of a status query. Holds no state; one process-wide instance, never destroyed.
class KORVEL_VVM_INTERNAL_API ExternalMessageUtils {
public:
    static constexpr const char* Prefix = "//KRWVVM:";
    static constexpr const char* StatusKind = "STATUS";
    static constexpr const char* SyncKind = "SYNC";
    // Longer texts are no carrier notification (those are a few hundred bytes) and are not read.
    static constexpr std::size_t MaxMessageLength = 64 * 1024;

    // The status query hosts of the real client, environment variables read once: the Production
    // host (status query addresses 0 and 1), its second site (address 2) and the Test host (every
    // address). Unset, each keeps a placeholder that resolves nowhere.
    static constexpr const char* StatusQueryHostSetting = "KORVEL_VVM_STATUS_QUERY_HOST";
    static constexpr const char* StatusQuerySite2HostSetting = "KORVEL_VVM_STATUS_QUERY_HOST_SITE2";
    static constexpr const char* StatusQueryTestHostSetting = "KORVEL_VVM_STATUS_QUERY_TEST_HOST";

    static ExternalMessageUtils& getInstance();

    ExternalMessageUtils(const ExternalMessageUtils&) = delete;
    ExternalMessageUtils& operator=(const ExternalMessageUtils&) = delete;

    // A new StatusMessage or SyncMessage, or null when the text is no notification for the library
    // (the message may still be invalid: see isValid). Never throws for the text's content.
    std::unique_ptr<Message::ExternalMessage> parseMessage(const std::string& incomingMessage,
                                                           Enums::ClientType clientType) const;

    // Fqdn, FqdnSite1, FqdnSite2 and MessagePayload ("STATUS").
    std::map<Enums::StatusQueryKey, std::string> getStatusQueryData(Enums::ClientType clientType,
                                                                    Enums::EnvironmentType environmentType) const;

private:
    ExternalMessageUtils() = default;
};

} // namespace KorvelVisualVoicemail::Utils
