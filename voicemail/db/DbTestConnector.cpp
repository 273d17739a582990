/*
 * Names the connector "test" and answers each session request with a new DbTestSessionImpl,
 * passing connection string and timeout on unchanged, so that a session can be handed out with no
 * database behind it.
 */
#include "voicemail/db/DbTestConnector.h"

#include "voicemail/db/DbTestSessionImpl.h"

namespace KorvelVisualVoicemail::Db {

const std::string DbTestConnector::KEY = "test";

DbTestConnector::DbTestConnector() = default;
DbTestConnector::~DbTestConnector() = default;

const std::string& DbTestConnector::name() const
{
    return KEY;
}

Poco::AutoPtr<Poco::Data::SessionImpl> DbTestConnector::createSession(const std::string& connectionString,
                                                                      std::size_t timeout)
{
    return Poco::AutoPtr<Poco::Data::SessionImpl>(new DbTestSessionImpl(connectionString, timeout));
}

} // namespace KorvelVisualVoicemail::Db
