#pragma once

#include <Poco/Data/Session.h>
#include <Poco/Types.h>

#include <sqlite3.h>

#include <string>
#include <vector>

namespace Korvel::Shared {

// Statements prepared once on one SQLite connection and kept for the later calls on it: a store
// operation that runs for every message does not parse and plan its SQL each time.
//
// Lifetime: a cache belongs to exactly one connection and is owned by the session object that
// owns that connection (the pools' sessions, see DbCachingSession.h). That session finalises
// every statement of its cache before it closes its connection, whether the pool closes it (idle
// for 120 s, shut down, at the process's exit) or the session object is destroyed. So no
// statement outlives its connection, and a later connection that happens to get the same handle
// address starts with an empty cache of its own: nothing is keyed by the handle.
//
// Not thread-safe: a pooled session serves one thread at a time.
class StatementCache {
public:
    explicit StatementCache(sqlite3* connection = nullptr)
        : mConnection(connection)
    {
    }
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;
    ~StatementCache() { finalizeAll(); }

    // The connection the statements are prepared on; nullptr once closed.
    sqlite3* connection() const { return mConnection; }
    // Finalises every statement, then prepares later ones on connection (nullptr: none).
    void attach(sqlite3* connection);

    // A statement for sql that no use holds, prepared on the first call (and again while every
    // statement kept for sql is held: a nested use of one text gets a statement of its own, so
    // it never resets an outer read halfway); held until release. Throws the SQLite
    // connector's exception when it cannot be prepared or the connection is closed.
    sqlite3_stmt* acquire(const char* sql);
    // Ends a use of a statement of acquire: it serves the next use of its text.
    void release(sqlite3_stmt* statement);
    void finalizeAll();
    std::size_t size() const { return mEntries.size(); }

    // The cache of a session's connection, or nullptr for a session that keeps none (one opened
    // by another connector than the pools').
    static StatementCache* of(const Poco::Data::Session& session);

private:
    struct Entry {
        std::string sql;
        const char* address; // of the text it was prepared from; a hint, never read through
        sqlite3_stmt* statement;
        bool held;
    };
    sqlite3* mConnection;
    std::vector<Entry> mEntries;
};

// The statements of one store operation on a session: the session's cache, or for a session that
// keeps none a cache of this operation's own, finalised when the operation ends.
class SessionStatements {
public:
    explicit SessionStatements(Poco::Data::Session& session);
    // The session's own cache, used by the session itself.
    explicit SessionStatements(StatementCache& cache)
        : mCache(&cache)
    {
    }
    StatementCache& cache() { return *mCache; }

private:
    StatementCache mOwn;
    StatementCache* mCache;
};

// One use of a cached statement: binds, steps and reads, throwing the SQLite connector's
// exceptions (as Poco's statements do) on failures. The use ends with the statement reset and its
// bindings cleared, so no statement stays in the middle of a read (which would keep a read
// transaction open) and no bound text outlives the call. Values are bound and read as Poco's
// SQLite binder and extractor do: texts bound with their length, NULL read as the empty text or
// 0, a text read up to its first NUL.
class CachedStatement {
public:
    CachedStatement(SessionStatements& statements, const char* sql);
    ~CachedStatement();
    CachedStatement(const CachedStatement&) = delete;
    CachedStatement& operator=(const CachedStatement&) = delete;

    CachedStatement& bind(int index, const std::string& text);
    // Binds text without a copy: SQLite reads it in place, so text must stay alive and unchanged
    // until this use of the statement ends (a value of an object that outlives it, or a temporary
    // of the same full expression as the steps: `s.bindInPlace(1, m.text()).run();`).
    CachedStatement& bindInPlace(int index, const std::string& text);
    CachedStatement& bind(int index, Poco::Int64 number);
    // True for a row, false when done.
    bool step();
    // Steps a statement through to its end.
    void run();

    std::string text(int column) const;
    Poco::Int64 number(int column) const;

private:
    StatementCache& mCache;
    sqlite3* mConnection;
    sqlite3_stmt* mStatement;
};

} // namespace Korvel::Shared
