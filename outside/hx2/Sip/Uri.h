#pragma once

#include <QString>

#include <optional>

namespace Hx {
namespace Sip {

// A SIP or tel URI taken apart. For "sip:"/"sips:" the user part (may be empty), host and port
// (0 when none); for "tel:" the number in user, host empty.
struct Uri {
    QString scheme; // "sip", "sips" or "tel", lower case
    QString user;
    QString host;
    int port = 0;
};

// The stack's URI parser: a "sip:", "sips:" or "tel:" URI by the grammar of the SIP and tel
// URI standards (user, host name or address, port, parameters and headers for SIP; a global or
// local number with parameters for tel). Nothing for anything else, including texts over 2048
// characters, white space and control characters.
std::optional<Uri> parseUri(const QString& text);

} // namespace Sip
} // namespace Hx
