#pragma once

#include <Poco/Data/Session.h>

#include <functional>
#include <string>
#include <vector>

namespace Korvel::Shared {

// What opening a store file found with respect to the key it is opened with. 1 to 5 let the store
// work. Both libraries number their own result the same way.
enum class StoreEncryptionState : int {
    Unknown = 0,
    OkNow,           // a plain file met a key and has just been encrypted with it
    OkNone,          // a plain file and no key: stays plain
    OkStartNo,       // no file, no key: a plain file is created
    OkStartYes,      // no file, a key: an encrypted file is created
    Ok,              // an encrypted file that the key opens
    Error,           // a plain file met a key and its conversion failed
    ErrorNoKey,      // an encrypted file and no key
    ErrorInvalidKey, // an encrypted file that the key does not open
};

inline bool isStoreUsable(StoreEncryptionState state)
{
    return state >= StoreEncryptionState::OkNow && state <= StoreEncryptionState::Ok;
}

// The SQLite file of one library's store ("<directory>//<name>") and the encryption check and
// conversion that its DbManager runs at start-up, before the session pool opens a connection.
// Log lines are the DbManager's and are kept for the host while it has no listener yet.
class StoreFile {
public:
    StoreFile(std::string directory, std::string fileName);

    // The path every session of the store opens: directory + "//" + name, or the name alone.
    std::string sessionPath() const;
    // The file, or its twin with suffix appended, with the platform's path rules.
    std::string filePath(const std::string& suffix = "") const;
    // The file (+ suffix) exists and is not a directory.
    bool exists(const std::string& suffix = "") const;

    // The store holds credentials: whether or not it is encrypted, only its owner may read it.
    // SQLite gives its journal, log and log-index files the mode of the database file; those
    // already present are restricted as well. Creates the file empty when it is missing; a failure
    // is logged.
    void restrictToOwner() const;

    // Removes what SQLite keeps beside the file ("-wal", "-shm", "-journal"). Only while no
    // connection has the file open: a log left beside a new or replaced file would be replayed
    // into it. False when one of them could not be removed (logged).
    bool removeCompanions() const;

    // A session of its own on the file, outside any pool (60 s to open, 5 s lock wait), not keyed.
    Poco::Data::Session openSeparateSession() const;

    // The table names read with key (empty: none applied); empty when that key cannot read the
    // file. readable, when given, tells whether the file could be read at all.
    std::vector<std::string> getTables(const std::string& key, bool* readable = nullptr) const;

    // A session on the file already keyed with the key being checked (a pooled one: the key's
    // derivation then serves the store's first session too).
    using KeyedSession = std::function<Poco::Data::Session()>;

    // Works out the state of the file against key; converts a plain file when a key is given. A
    // file that reads without a key but holds no table (an empty file left by a first start that
    // ended early) holds no store: it is removed and counts as missing. keyedSession, when given,
    // reads an encrypted file with the key instead of a separate session; a state other than Ok
    // leaves that session unfit for the store (the caller drops it). releaseKeyed closes what
    // keyedSession opened; it is called before the file is removed.
    StoreEncryptionState verifyEncryptDb(const std::string& key, const KeyedSession& keyedSession = {},
                                         const std::function<void()>& releaseKeyed = {}) const;

    // Copies the plain store into "<file>.enc" encrypted with key (file name and key bound, never
    // pasted into SQL) and moves the copy over the plain file. False leaves the plain file as it was.
    bool encryptDb(const std::string& key) const;

private:
    std::string mDirectory;
    std::string mFileName;
};

} // namespace Korvel::Shared
