#include "outside/KorvelCommon/Ct/ImapWire.h"

#include "outside/KorvelCommon/Ct/ImapFraming.h"
#include "outside/KorvelCommon/Ct/ProgressThrottle.h"

#include <libetpan/libetpan.h>

#include <poll.h>
#include <sys/socket.h>

#include <cstdio>
#include <string>

namespace KorvelCommon::Ct {
namespace {
constexpr std::size_t kChunk = 16384;

// Why a read of the session's stream ended without data: the server closed the connection, or
// nothing came within the session's time-out (the socket then has nothing to read and no end).
std::string readEndText(mailimap* session, const std::string& where)
{
    mailstream_low* low = session->imap_stream != nullptr ? mailstream_get_low(session->imap_stream) : nullptr;
    const int fd = low != nullptr ? mailstream_low_get_fd(low) : -1;
    if (fd >= 0) {
        pollfd wait{fd, POLLIN, 0};
        if (::poll(&wait, 1, 0) == 0) {
            const long seconds = session->imap_timeout > 0 ? static_cast<long>(session->imap_timeout)
                                                           : static_cast<long>(mailstream_network_delay.tv_sec);
            return "No answer from the server for " + std::to_string(seconds) + " s" + where;
        }
    }
    return "Connection closed by the server" + where;
}
} // namespace

ImapWire::ImapWire(mailimap* session) : m_Session(session) {}

std::string ImapWire::nextTag()
{
    // The same form libetpan gives its own tags, which it compares on every response.
    char tag[16];
    ++m_Session->imap_tag;
    std::snprintf(tag, sizeof tag, mailimap_is_163_workaround_enabled(m_Session) ? "C%i" : "%i",
                  m_Session->imap_tag);
    return tag;
}

bool ImapWire::writeLine(const std::string& text)
{
    if (text.find_first_of("\r\n") != std::string::npos) {
        m_Error = "Command holds a line break";
        return false;
    }
    const std::string line = text + "\r\n";
    if (mailstream_write(m_Session->imap_stream, line.data(), line.size()) != static_cast<ssize_t>(line.size())
        || mailstream_flush(m_Session->imap_stream) != 0) {
        m_Error = "Connection lost while sending";
        return false;
    }
    return true;
}

bool ImapWire::writeLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        if (line.find_first_of("\r\n") != std::string::npos) {
            m_Error = "Command holds a line break";
            return false;
        }
        text += line;
        text += "\r\n";
    }
    if (text.empty())
        return true;
    if (mailstream_write(m_Session->imap_stream, text.data(), text.size()) != static_cast<ssize_t>(text.size())
        || mailstream_flush(m_Session->imap_stream) != 0) {
        m_Error = "Connection lost while sending";
        return false;
    }
    return true;
}

void ImapWire::cutConnection()
{
    if (m_Session->imap_stream == nullptr)
        return;
    const int fd = mailstream_low_get_fd(mailstream_get_low(m_Session->imap_stream));
    if (fd >= 0)
        ::shutdown(fd, SHUT_RDWR);
    m_Session->imap_state = MAILIMAP_STATE_DISCONNECTED;
}

bool ImapWire::writeData(const char* data, std::size_t size, ProgressThrottle* progress)
{
    std::size_t done = 0;
    while (done < size) {
        const std::size_t n = std::min(kChunk, size - done);
        if (mailstream_write(m_Session->imap_stream, data + done, n) != static_cast<ssize_t>(n)) {
            m_Error = "Connection lost while sending";
            return false;
        }
        done += n;
        if (progress != nullptr)
            progress->report(static_cast<int>(done * 100 / size));
    }
    if (mailstream_flush(m_Session->imap_stream) != 0) {
        m_Error = "Connection lost while sending";
        return false;
    }
    return true;
}

bool ImapWire::readLiteral(std::size_t size, std::string& out, ProgressThrottle* progress)
{
    std::size_t done = 0;
    char buffer[kChunk];
    while (done < size) {
        const ssize_t n = mailstream_read(m_Session->imap_stream, buffer, std::min(kChunk, size - done));
        if (n <= 0) {
            m_Error = readEndText(m_Session, " in the middle of a literal");
            return false;
        }
        out.append(buffer, static_cast<std::size_t>(n));
        done += static_cast<std::size_t>(n);
        if (progress != nullptr)
            progress->report(static_cast<int>(done * 100 / size));
    }
    return true;
}

bool ImapWire::readResponse(std::string& out, ProgressThrottle* progress)
{
    return readResponse(out, [progress](std::string_view) { return progress; });
}

bool ImapWire::readResponse(std::string& out, const std::function<ProgressThrottle*(std::string_view)>& progressFor)
{
    ProgressThrottle* progress = nullptr;
    bool first = true;
    MMAPString* line = mmap_string_new("");
    bool ok = true;
    for (;;) {
        mmap_string_truncate(line, 0);
        if (mailstream_read_line(m_Session->imap_stream, line) == nullptr || line->len == 0
            || line->str[line->len - 1] != '\n') {
            m_Error = readEndText(m_Session, "");
            ok = false;
            break;
        }
        out.append(line->str, line->len);
        if (first) {
            progress = progressFor(std::string_view(line->str, line->len));
            first = false;
        }
        if (out.size() > ImapFraming::MaxAnswerSize) {
            m_Error = "Answer larger than an answer may be";
            ok = false;
            break;
        }
        const auto literal = ImapFraming::literalSizeAtLineEnd(std::string_view(line->str, line->len));
        if (!literal)
            break;
        if (*literal > ImapFraming::MaxAnswerSize || out.size() > ImapFraming::MaxAnswerSize - *literal) {
            m_Error = "Literal of " + std::to_string(*literal) + " bytes is larger than an answer may be";
            ok = false;
            break;
        }
        if (!readLiteral(*literal, out, progress)) {
            ok = false;
            break;
        }
    }
    mmap_string_free(line);
    return ok;
}

bool ImapWire::readUntilTagged(const std::string& tag, std::string& out, std::string* taggedLine,
                               ProgressThrottle* progress)
{
    for (;;) {
        const std::size_t start = out.size();
        if (!readResponse(out, progress))
            return false;
        // The completion line: the tag, then a blank or (from a broken server) the line end.
        const std::size_t after = start + tag.size();
        if (out.compare(start, tag.size(), tag) == 0 && after < out.size()
            && (out[after] == ' ' || out[after] == '\r' || out[after] == '\n')) {
            const std::string_view last = ImapFraming::withoutLineEnd(std::string_view(out).substr(start));
            if (taggedLine != nullptr)
                taggedLine->assign(last);
            // Where libetpan leaves the last line it read; callers may look there.
            mmap_string_assign(m_Session->imap_stream_buffer, std::string(out, start).c_str());
            return true;
        }
    }
}

} // namespace KorvelCommon::Ct
