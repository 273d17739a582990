#pragma once

#include "messaging/api/Enums.h"
#include "messaging/api/IKrMessagingClient.h"
#include "messaging/api/KorvelMessagingExport.h"

#include <map>
#include <string>

namespace KorvelMessaging {

// Makes and deletes the one client of each type (Real talks to the carrier's back ends, Test is
// the simulated client). Factories hold no state: any number of them share the two clients.
class KORVEL_MESSAGING_API KrMessagingClientFactory {
public:
    using ConfigMap = std::map<Enums::ConfigKey, std::string>;

    KrMessagingClientFactory();
    KrMessagingClientFactory(const KrMessagingClientFactory&);
    KrMessagingClientFactory& operator=(const KrMessagingClientFactory&);
    virtual ~KrMessagingClientFactory();

    // Returns the client of the type, creating it from the map when none exists (an existing
    // client is returned unchanged and the map ignored).
    IKrMessagingClient* createKrMessagingClient(Enums::ClientType type, ConfigMap configMap);
    // Deletes the client of the type; the pointer only selects and checks the type.
    void deleteKrMessagingClient(Enums::ClientType type, IKrMessagingClient* client);
};

} // namespace KorvelMessaging
