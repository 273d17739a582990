#pragma once

#include "common/DbStatementCache.h"

#include <Poco/Data/SQLite/SessionImpl.h>

#include <string>

namespace Korvel::Shared {

// The SQLite session of the store pools: POCO's own, plus the cache of statements prepared on
// its connection. The cache lives exactly as long as the connection: close() (the pool closing an
// idle or shut-down session, or the session being dropped) finalises every cached statement
// before the connection is closed, and the destructor does the same before POCO's destructor
// closes it. Without that, POCO's sqlite3_close_v2 would leave the connection open as a "zombie"
// (file and memory held) until its statements were finalised, which nothing would ever do.
class CachingSessionImpl : public Poco::Data::SQLite::SessionImpl {
public:
    // The connector name the store pools open their sessions with (registered on first use).
    static const std::string& cachingConnectorName();
    static void registerConnector();

    CachingSessionImpl(const std::string& fileName, std::size_t loginTimeout);
    ~CachingSessionImpl() override;

    void open(const std::string& connect = "") override;
    void close() override;
    Poco::Any getProperty(const std::string& name) override;

    // POCO's own statements, run on the connection's cached statements instead of being parsed
    // and finalised at every transaction. Whether a transaction is open is SQLite's own state, so
    // it also reads false after SQLite itself ended a transaction on an error (nothing left to
    // roll back) and true after a COMMIT that failed (the pool's return rolls it back).
    void begin() override;
    void commit() override;
    void rollback() override;
    bool isTransaction() const override;

    // The cache of session's connection; nullptr unless the session (pooled or not) is one of these.
    static StatementCache* statementsOf(const Poco::Data::Session& session);

private:
    StatementCache mStatements;
};

} // namespace Korvel::Shared
