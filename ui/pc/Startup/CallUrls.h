#pragma once

#include <QList>
#include <QString>

namespace Startup {

// A call URL found in a second start's message.
struct MessageUrl {
    // The name of the prefix that selected it, as the log shows it.
    QString prefixName;
    // The URL without the leading "--", ending where its own argument ends.
    QString url;
};

// The call URLs of a second start's message, in order. The message is cut into tokens at every
// "--" that begins the text or follows white space; a token that begins with "--tel:",
// "--callto:" or the custom scheme (letter case ignored for the last) gives a URL that runs to
// the token's end, trimmed. Each token is logged.
// What another process sent, as it goes into the log: control characters written as \xNN.
QString forLog(const QString& text);

QList<MessageUrl> callUrlsInMessage(const QString& message);

// What a call URL turns into.
struct CallUriCheck {
    enum class Outcome {
        Unsupported,  // neither tel:, callto: nor "Not supported"
        NotSupported, // the "Not supported" marker
        Invalid,      // no valid SIP or tel address
        Valid,
    };
    Outcome outcome = Outcome::Unsupported;
    // The URL with its percent escapes decoded.
    QString decoded;
    // What the session's controller is given: the normalised address, with "sip:" only when it
    // had it or needed it.
    QString address;
    // The URL whose validity was tested.
    QString callUrl;
};

// Decodes, normalises and validates a tel: or callto: URL (the steps logged at the debug level).
CallUriCheck examineCallUri(const QString& uri);

} // namespace Startup
