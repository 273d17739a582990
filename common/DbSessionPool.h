#pragma once

#include "common/StoreKey.h"

#include <Poco/Data/Session.h>
#include <Poco/Data/SessionPool.h>

#include <string>

namespace Korvel::Shared {

// The pool of SQLite sessions of a library's store (1 to 10 sessions, closed after 120 s idle).
// Every session it opens is keyed with the store's key before any statement runs, and is checked
// to really run on SQLCipher. A pool given POCO's "SQLite" connector opens its sessions through
// the caching connector of DbCachingSession.h: the same SQLite sessions, each keeping the
// statements prepared on its connection (StatementCache) and finalising them before it closes.
//
// A pool still open when the process ends (its host never deleted the client) is shut down during
// the exit, while none of its sessions is in use: its idle-session janitor runs on a thread of
// POCO's default thread pool, whose destruction would otherwise wait 10 s for that thread.
class DbSessionPool : public Poco::Data::SessionPool {
public:
    // How the store's file commits. Rollback is SQLite's default: a journal file beside the store
    // for each transaction, several syncs per commit. WriteAhead keeps commits in "<file>-wal"
    // (with its index "<file>-shm") and syncs only when the log is copied back into the file
    // (synchronous=NORMAL): a killed process loses nothing committed, a power loss at most the
    // last commits, never the file's integrity. SQLCipher encrypts the log's pages like the file's.
    // The mode stays with the file: every later connection, the command-line tool's too, uses it.
    enum class Journal { Rollback, WriteAhead };

    DbSessionPool(const std::string& connector, const std::string& connectionString, const std::string& key,
                  Journal journal = Journal::Rollback);
    ~DbSessionPool() override;

    // Hands key to SQLCipher on the session's connection (an empty key leaves it plain), then fails
    // closed with StoreNotEncryptedError unless SQLCipher is the SQLite behind the session.
    // Must be the first thing done with a new session. The key of an existing file is derived
    // here (keyStoreConnection); memo, when given, keeps it for the file's next sessions.
    static void applyKey(Poco::Data::Session& session, const std::string& key, StoreKeyMemo* memo = nullptr);

    // Puts a keyed session's file in write-ahead mode with synchronous=NORMAL. True when the file
    // runs in that mode; false (logged) leaves it, and the session's sync level, as they were.
    static bool useWriteAheadLog(Poco::Data::Session& session);

    // The session's SQLite connection handle written as a pointer, for log lines.
    static std::string handleText(const Poco::Data::Session& session);
    // The same in two steps, for a line whose text is made later: the handle, then its text.
    static const void* handleOf(const Poco::Data::Session& session);
    static std::string handleText(const void* handle);

protected:
    void customizeSession(Poco::Data::Session& session) override;

private:
    std::string mKey;
    Journal mJournal;
    // The file's key as derived for its first session: the pool's later sessions derive nothing.
    StoreKeyMemo mKeyMemo;
};

} // namespace Korvel::Shared
