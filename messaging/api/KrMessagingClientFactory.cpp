#include "messaging/api/KrMessagingClientFactory.h"

#include "messaging/api/KrMessagingClient.h"
#include "messaging/api/Utils/Logger.h"
#include "messaging/api/Utils/Translate.h"
#include "messaging/test/KrMessagingClientTest.h"

#include <stdexcept>

namespace KorvelMessaging {

KrMessagingClientFactory::KrMessagingClientFactory() = default;
KrMessagingClientFactory::KrMessagingClientFactory(const KrMessagingClientFactory&) = default;
KrMessagingClientFactory& KrMessagingClientFactory::operator=(const KrMessagingClientFactory&) = default;
KrMessagingClientFactory::~KrMessagingClientFactory() = default;

IKrMessagingClient* KrMessagingClientFactory::createKrMessagingClient(Enums::ClientType type, ConfigMap configMap)
{
    if (type == Enums::ClientType::Real)
        return KrMessagingClient::getInstance(std::move(configMap));
    return KrMessagingClientTest::getInstance(std::move(configMap));
}

void KrMessagingClientFactory::deleteKrMessagingClient(Enums::ClientType type, IKrMessagingClient* client)
{
    // A value other than Real and Test is treated as Test and named by its number.
    const std::string typeText = type == Enums::ClientType::Real || type == Enums::ClientType::Test
                                     ? Utils::Translate::ClientTypeToString(type)
                                     : std::to_string(static_cast<int>(type));
    if (!client)
        throw std::logic_error("Unable to delete " + typeText + " Messaging Client: invalid pointer specified");
    try {
        if (type == Enums::ClientType::Real) {
            if (!dynamic_cast<KrMessagingClient*>(client))
                throw std::logic_error("Client not of type Real");
            KrMessagingClient::deleteInstance();
        } else {
            if (!dynamic_cast<KrMessagingClientTest*>(client))
                throw std::logic_error("Client not of type Test");
            KrMessagingClientTest::deleteInstance();
        }
    } catch (const std::exception& e) {
        Utils::Logger::getInstance().error("KrMessagingClientFactory::deleteKrMessagingClient: Exception deleting " +
                                           typeText + " Messaging Client: " + e.what());
        throw std::logic_error("Unable to delete " + typeText + " Messaging Client: " + e.what());
    }
}

} // namespace KorvelMessaging
