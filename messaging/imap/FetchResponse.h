#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace KorvelMessaging {
namespace Imap {

// A fetch answer cut into its responses by IMAP's own framing: a line that ends in "{n}" is
// followed by exactly n bytes of literal data, whatever those bytes hold. Text inside a literal
// (a message body quoting ")\r\n" or a whole "* n FETCH" line) is never read as a response.
struct FetchResponse {
    struct Message {
        // The response's text outside its literals, the literal announcements kept:
        // "* 3 FETCH (UID 812 XMCR (447 12) FLAGS (\Seen) BODY[HEADER] {204})".
        std::string statusLine;
        // The first literal of the response (the message, or its header).
        std::string literal;
    };

    std::vector<Message> messages;
    // The tagged completion line ("A12 OK [200] …"), empty when the answer has none.
    std::string completion;
    // False when the answer ends inside a response (a literal cut short, a line without its end):
    // that response is left out.
    bool complete = true;
    // True when a line that is neither an untagged response nor a go-ahead comes before the
    // answer's last line: the answer is garbage, whatever else it holds.
    bool stray = false;

    static FetchResponse parse(std::string_view answer);
};

} // namespace Imap
} // namespace KorvelMessaging
