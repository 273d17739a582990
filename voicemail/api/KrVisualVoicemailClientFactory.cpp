#include "voicemail/api/KrVisualVoicemailClientFactory.h"

#include "voicemail/api/KrVisualVoicemailClient.h"
#include "voicemail/api/Translate.h"
#include "voicemail/api/VoicemailLog.h"
#include "voicemail/test/KrVisualVoicemailClientTest.h"

#include <stdexcept>

namespace KorvelVisualVoicemail {

namespace {

// A value other than Real and Test is treated as Test and named by its number.
std::string typeName(Enums::ClientType type)
{
    if (type == Enums::ClientType::Real || type == Enums::ClientType::Test)
        return Utils::Translate::ClientTypeToString(type);
    return std::to_string(static_cast<int>(type));
}

} // namespace

KrVisualVoicemailClientFactory::KrVisualVoicemailClientFactory() = default;
KrVisualVoicemailClientFactory::KrVisualVoicemailClientFactory(const KrVisualVoicemailClientFactory&) = default;
KrVisualVoicemailClientFactory&
KrVisualVoicemailClientFactory::operator=(const KrVisualVoicemailClientFactory&) = default;
KrVisualVoicemailClientFactory::~KrVisualVoicemailClientFactory() = default;

IKrVisualVoicemailClient* KrVisualVoicemailClientFactory::createKrVisualVoicemailClient(Enums::ClientType type,
                                                                                      ConfigMap configMap)
{
    try {
        if (type == Enums::ClientType::Real)
            return KrVisualVoicemailClient::getInstance(std::move(configMap));
        return KrVisualVoicemailClientTest::getInstance(std::move(configMap));
    } catch (const std::exception& e) {
        const std::string name = typeName(type);
        Log::error("KrVisualVoicemailClientFactory::createKrVisualVoicemailClient: Exception creating " + name +
                   " VisualVoicemail Client: " + e.what());
        throw std::logic_error("Unable to create " + name + " VisualVoicemail Client: " + e.what());
    }
}

void KrVisualVoicemailClientFactory::deleteKrVisualVoicemailClient(Enums::ClientType type,
                                                                   IKrVisualVoicemailClient* client)
{
    const std::string name = typeName(type);
    if (!client)
        throw std::logic_error("Unable to delete " + name + " VisualVoicemail Client: invalid pointer specified");
    try {
        // The pointer's class is read only when it is one of the live clients: a pointer handed in
        // again after its client was deleted points to freed memory.
        const bool live = client == static_cast<IKrVisualVoicemailClient*>(KrVisualVoicemailClient::getInstance()) ||
                          client == static_cast<IKrVisualVoicemailClient*>(KrVisualVoicemailClientTest::getInstance());
        if (type == Enums::ClientType::Real) {
            if (live && !dynamic_cast<KrVisualVoicemailClient*>(client))
                throw std::logic_error("Client not of type Real");
            if (!live && KrVisualVoicemailClient::getInstance())
                throw std::logic_error("Client not of type Real");
            KrVisualVoicemailClient::deleteInstance();
        } else {
            if (live && !dynamic_cast<KrVisualVoicemailClientTest*>(client))
                throw std::logic_error("Client not of type Test");
            if (!live && KrVisualVoicemailClientTest::getInstance())
                throw std::logic_error("Client not of type Test");
            KrVisualVoicemailClientTest::deleteInstance();
        }
    } catch (const std::exception& e) {
        Log::error("KrVisualVoicemailClientFactory::deleteKrVisualVoicemailClient: Exception deleting " + name +
                   " VisualVoicemail Client: " + e.what());
        throw std::logic_error("Unable to delete " + name + " VisualVoicemail Client: " + e.what());
    }
}

} // namespace KorvelVisualVoicemail
