#pragma once

#include <Poco/Data/Session.h>
#include <Poco/Exception.h>

namespace Korvel::Shared {

// Rolls back an open transaction; SQLite may already have ended it itself after an error.
inline void rollbackQuietly(Poco::Data::Session& session)
{
    try {
        if (session.isTransaction())
            session.rollback();
    } catch (const Poco::Exception&) {
    }
}

} // namespace Korvel::Shared
