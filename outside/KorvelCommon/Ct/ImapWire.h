#pragma once

#include <cstddef>
#include <string>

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
    // Writes raw bytes (a literal), then flushes; progress gets the percentage sent.
    bool writeData(const char* data, std::size_t size, ProgressThrottle* progress);

    // Appends one whole response (its line, its literals and whatever follows them) to out.
    bool readResponse(std::string& out, ProgressThrottle* progress);
    // Reads responses up to and including the completion line of tag; everything goes to out.
    // taggedLine gets that last line.
    bool readUntilTagged(const std::string& tag, std::string& out, std::string* taggedLine, ProgressThrottle* progress);

    // Why the last operation failed.
    const std::string& error() const { return m_Error; }

private:
    bool readLiteral(std::size_t size, std::string& out, ProgressThrottle* progress);

    mailimap* m_Session;
    std::string m_Error;
};

} // namespace KorvelCommon::Ct
