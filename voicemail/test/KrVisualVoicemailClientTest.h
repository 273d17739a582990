#pragma once

#include "voicemail/api/UnavailableOperations.h"
#include "voicemail/test/KrVisualVoicemailClientTestHelper.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace KorvelVisualVoicemail {

// The simulated visual-voicemail client: one per process, made by the factory for every client type
// but Real. This build offers its life cycle, its type and the logging operations; the other
// operations refuse with std::logic_error.
class KORVEL_VVM_INTERNAL_API KrVisualVoicemailClientTest : public UnavailableOperations {
public:
    using ConfigMap = std::map<Enums::ConfigKey, std::string>;

    // Makes the client from the map when none exists; an existing one is returned and the map ignored.
    static KrVisualVoicemailClientTest* getInstance(ConfigMap configMap);
    // The existing client or null; never makes one.
    static KrVisualVoicemailClientTest* getInstance();
    // Throws std::logic_error "Test VisualVoicemail Test Client not already created" when none exists.
    static void deleteInstance();

    Enums::ClientType getClientType() override;
    void registerLoggingEvents(Events::ILogging* listener) override;
    void unregisterLoggingEvents(Events::ILogging* listener) override;
    void setLoggingLevel(Enums::LogLevel level) override;
    Enums::LogLevel getLoggingLevel() override;

protected:
    ~KrVisualVoicemailClientTest() override;

private:
    explicit KrVisualVoicemailClientTest(ConfigMap configMap);

    // The configuration as the host gave it.
    const ConfigMap configMap;
    mutable std::mutex mutex;
    Data::StatusConfig statusConfig;
    std::unique_ptr<KrVisualVoicemailClientTestHelper> helper;
};

} // namespace KorvelVisualVoicemail
