#pragma once

#include "voicemail/api/Enums.h"
#include "voicemail/api/IKrVisualVoicemailClient.h"
#include "voicemail/api/KorvelVisualVoicemailExport.h"

#include <map>
#include <string>

namespace KorvelVisualVoicemail {

// Makes and deletes the one client of each type (Real talks to the carrier's voicemail server; any
// other type is the simulated client). Factories hold no state: any number of them share the two
// clients. The host serialises its create and delete calls.
class KORVEL_VVM_API KrVisualVoicemailClientFactory {
public:
    using ConfigMap = std::map<Enums::ConfigKey, std::string>;

    KrVisualVoicemailClientFactory();
    KrVisualVoicemailClientFactory(const KrVisualVoicemailClientFactory&);
    KrVisualVoicemailClientFactory& operator=(const KrVisualVoicemailClientFactory&);
    virtual ~KrVisualVoicemailClientFactory();

    // The client of the type, made from the map when none exists (an existing client is returned
    // unchanged and the map ignored). Throws std::logic_error "Unable to create …" when making fails.
    IKrVisualVoicemailClient* createKrVisualVoicemailClient(Enums::ClientType type, ConfigMap configMap);
    // Deletes the client of the type; the pointer only selects and checks the class. Throws
    // std::logic_error "Unable to delete …" for a null or mismatched pointer or when none exists.
    void deleteKrVisualVoicemailClient(Enums::ClientType type, IKrVisualVoicemailClient* client);
};

} // namespace KorvelVisualVoicemail
