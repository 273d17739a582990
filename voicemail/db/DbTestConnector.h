#pragma once

#include <Poco/Data/Connector.h>

#include <string>

namespace KorvelVisualVoicemail::Db {

// The data layer's connector "test": it makes DbTestSessionImpl sessions, which open nothing.
class DbTestConnector : public Poco::Data::Connector {
public:
    static const std::string KEY;

    DbTestConnector();
    ~DbTestConnector() override;

    const std::string& name() const override;
    Poco::AutoPtr<Poco::Data::SessionImpl> createSession(const std::string& connectionString,
                                                         std::size_t timeout) override;
};

} // namespace KorvelVisualVoicemail::Db
