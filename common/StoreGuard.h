#pragma once

#include <stdexcept>
#include <string>

namespace Poco::Data {
class Session;
}

namespace Korvel::Shared {

// Thrown when a store would be written without encryption although a key was given.
class StoreNotEncryptedError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Call right after "PRAGMA key" on a new session: the SQLite behind the session must be SQLCipher.
// Plain SQLite accepts "PRAGMA key" and ignores it, so a wrong link would silently write a clear
// store; this fails closed instead. Returns the cipher version.
std::string requireCipher(Poco::Data::Session& session);

} // namespace Korvel::Shared
