#include "common/DbCachingSession.h"

#include <Poco/Data/Connector.h>
#include <Poco/Data/SessionFactory.h>

#include <mutex>

namespace Korvel::Shared {

namespace {

constexpr const char* StatementsProperty = "korvel.statementCache";

class CachingConnector : public Poco::Data::Connector {
public:
    const std::string& name() const override { return CachingSessionImpl::cachingConnectorName(); }
    Poco::AutoPtr<Poco::Data::SessionImpl> createSession(const std::string& connectionString,
                                                         std::size_t timeout) override
    {
        return Poco::AutoPtr<Poco::Data::SessionImpl>(new CachingSessionImpl(connectionString, timeout));
    }
};

} // namespace

const std::string& CachingSessionImpl::cachingConnectorName()
{
    static const std::string name = "KorvelSQLite";
    return name;
}

void CachingSessionImpl::registerConnector()
{
    // Registered once for the process and never removed: pools may be made and closed at any time.
    static std::once_flag once;
    std::call_once(once, [] { Poco::Data::SessionFactory::instance().add(new CachingConnector); });
}

CachingSessionImpl::CachingSessionImpl(const std::string& fileName, std::size_t loginTimeout)
    : Poco::Data::SQLite::SessionImpl(fileName, loginTimeout)
{
    // POCO's constructor has opened the connection.
    mStatements.attach(Poco::AnyCast<sqlite3*>(Poco::Data::SQLite::SessionImpl::getProperty("handle")));
}

CachingSessionImpl::~CachingSessionImpl()
{
    // Before POCO's destructor closes the connection.
    mStatements.attach(nullptr);
}

void CachingSessionImpl::open(const std::string& connect)
{
    mStatements.attach(nullptr);
    Poco::Data::SQLite::SessionImpl::open(connect);
    mStatements.attach(Poco::AnyCast<sqlite3*>(Poco::Data::SQLite::SessionImpl::getProperty("handle")));
}

void CachingSessionImpl::close()
{
    mStatements.attach(nullptr);
    Poco::Data::SQLite::SessionImpl::close();
}

namespace {

// Steps one statement of the connection's cache through to its end (reset after it either way).
void runCached(StatementCache& statements, const char* sql)
{
    SessionStatements use(statements);
    CachedStatement(use, sql).run();
}

} // namespace

void CachingSessionImpl::begin()
{
    // POCO's own choice of transaction: deferred.
    runCached(mStatements, "BEGIN DEFERRED");
}

void CachingSessionImpl::commit()
{
    runCached(mStatements, "COMMIT");
}

void CachingSessionImpl::rollback()
{
    runCached(mStatements, "ROLLBACK");
}

bool CachingSessionImpl::isTransaction() const
{
    sqlite3* connection = mStatements.connection();
    return connection && sqlite3_get_autocommit(connection) == 0;
}

Poco::Any CachingSessionImpl::getProperty(const std::string& name)
{
    if (name == StatementsProperty)
        return &mStatements;
    return Poco::Data::SQLite::SessionImpl::getProperty(name);
}

StatementCache* CachingSessionImpl::statementsOf(const Poco::Data::Session& session)
{
    try {
        return Poco::AnyCast<StatementCache*>(session.getProperty(StatementsProperty));
    } catch (const Poco::Exception&) {
        // Another connector's session: it has no such property.
        return nullptr;
    }
}

} // namespace Korvel::Shared
