#pragma once

#include <QString>

#include <string>

namespace Ulm {
namespace Communications {

// What a library's failure means for the user, read from the texts the library gave with it (its
// error text and description, as the mail layer and the HTTP layer word them): the login refused,
// a certificate not trusted, the TLS handshake failed, the server not reachable, the mailbox
// missing. Empty when the texts name none of these.
QString failureCause(const std::string& errorText, const std::string& errorDescription, const QString& host);

} // namespace Communications
} // namespace Ulm
