#include "common/DbStatementCache.h"

#include "common/DbCachingSession.h"

#include <Poco/Data/SQLite/SQLiteException.h>
#include <Poco/Data/SQLite/Utility.h>

#include <cstring>

namespace Korvel::Shared {

namespace {

[[noreturn]] void throwFor(sqlite3* connection, int rc)
{
    Poco::Data::SQLite::Utility::throwException(connection, rc);
    throw Poco::Data::SQLite::SQLiteException("SQLite error", rc);
}

} // namespace

void StatementCache::attach(sqlite3* connection)
{
    finalizeAll();
    mConnection = connection;
}

sqlite3_stmt* StatementCache::acquire(const char* sql)
{
    // The stores name their statements by constant texts, the same address on every call: the
    // address finds the entry, its text confirms it (a caller's buffer may hold another text at
    // an address seen before). Otherwise the texts are compared.
    for (Entry& entry : mEntries) {
        if (!entry.held && entry.address == sql && std::strcmp(entry.sql.c_str(), sql) == 0) {
            entry.held = true;
            return entry.statement;
        }
    }
    for (Entry& entry : mEntries) {
        if (!entry.held && entry.sql == sql) {
            entry.held = true;
            return entry.statement;
        }
    }
    if (!mConnection)
        throw Poco::Data::SQLite::SQLiteException("no connection to prepare on");
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v2(mConnection, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(statement);
        throwFor(mConnection, rc);
    }
    mEntries.push_back({sql, sql, statement, true});
    return statement;
}

void StatementCache::release(sqlite3_stmt* statement)
{
    for (Entry& entry : mEntries) {
        if (entry.statement == statement) {
            entry.held = false;
            return;
        }
    }
}

void StatementCache::finalizeAll()
{
    for (const Entry& entry : mEntries)
        sqlite3_finalize(entry.statement);
    mEntries.clear();
}

StatementCache* StatementCache::of(const Poco::Data::Session& session)
{
    return CachingSessionImpl::statementsOf(session);
}

SessionStatements::SessionStatements(Poco::Data::Session& session)
    : mCache(StatementCache::of(session))
{
    if (!mCache) {
        mOwn.attach(Poco::Data::SQLite::Utility::dbHandle(session));
        mCache = &mOwn;
    }
}

CachedStatement::CachedStatement(SessionStatements& statements, const char* sql)
    : mCache(statements.cache())
    , mConnection(mCache.connection())
    , mStatement(mCache.acquire(sql))
{
}

CachedStatement::~CachedStatement()
{
    sqlite3_reset(mStatement);
    sqlite3_clear_bindings(mStatement);
    mCache.release(mStatement);
}

CachedStatement& CachedStatement::bind(int index, const std::string& text)
{
    const int rc =
        sqlite3_bind_text(mStatement, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK)
        throwFor(mConnection, rc);
    return *this;
}

CachedStatement& CachedStatement::bindInPlace(int index, const std::string& text)
{
    // The destructor clears the binding before text may go.
    const int rc = sqlite3_bind_text(mStatement, index, text.c_str(), static_cast<int>(text.size()), SQLITE_STATIC);
    if (rc != SQLITE_OK)
        throwFor(mConnection, rc);
    return *this;
}

CachedStatement& CachedStatement::bind(int index, Poco::Int64 number)
{
    const int rc = sqlite3_bind_int64(mStatement, index, number);
    if (rc != SQLITE_OK)
        throwFor(mConnection, rc);
    return *this;
}

bool CachedStatement::step()
{
    // A statement of sqlite3_prepare_v2 returns the error's own code, and prepares itself again
    // after a schema change.
    const int rc = sqlite3_step(mStatement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    throwFor(mConnection, rc);
}

void CachedStatement::run()
{
    while (step()) {
    }
}

std::string CachedStatement::text(int column) const
{
    const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(mStatement, column));
    return value ? std::string(value) : std::string();
}

Poco::Int64 CachedStatement::number(int column) const
{
    return sqlite3_column_int64(mStatement, column);
}

} // namespace Korvel::Shared
