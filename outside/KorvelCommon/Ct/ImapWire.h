#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

typedef struct mailimap mailimap;

namespace KorvelCommon::Ct {

class ProgressThrottle;

// Speaks raw IMAP on a libetpan session's stream: tags come from the session's own counter, so
// libetpan's commands before and after stay in step, and responses are read whole, each literal
// taken by its announced size.
class ImapWire {
public:
    explicit ImapWire(mailimap* session);

    // The next tag of the session (advances its counter).
    std::string nextTag();

    // Writes text and a line end, then flushes. Refuses text holding a line break.
    bool writeLine(const std::string& text);
    // Writes each line with its line end, then flushes once: commands sent ahead of their answers
    // leave in one piece. Refuses (writes nothing) when a line holds a line break.
    bool writeLines(const std::vector<std::string>& lines);
    // Writes raw bytes (a literal), then flushes; progress gets the percentage sent.
    bool writeData(const char* data, std::size_t size, ProgressThrottle* progress);

    // Appends one whole response (its line, its literals and whatever follows them) to out.
    bool readResponse(std::string& out, ProgressThrottle* progress);
    // The same; progressFor is asked once, with the response's first line (its line end included),
    // which throttle (or none) gets the percentages of the response's literals.
    bool readResponse(std::string& out, const std::function<ProgressThrottle*(std::string_view)>& progressFor);
    // Reads responses up to and including the completion line of tag; everything goes to out.
    // taggedLine gets that last line.
    bool readUntilTagged(const std::string& tag, std::string& out, std::string* taggedLine, ProgressThrottle* progress);

    // Shuts the connection down under the session (a reader of another thread returns at once)
    // and marks the session disconnected: nothing more is written to it, not even a LOGOUT. The
    // socket stays open until the session is freed, so its number is never reused meanwhile.
    void cutConnection();

    // Why the last operation failed.
    const std::string& error() const { return m_Error; }

private:
    bool readLiteral(std::size_t size, std::string& out, ProgressThrottle* progress);

    mailimap* m_Session;
    std::string m_Error;
};

} // namespace KorvelCommon::Ct
