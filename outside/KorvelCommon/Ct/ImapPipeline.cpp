#include "outside/KorvelCommon/Ct/ImapPipeline.h"

#include "outside/KorvelCommon/Ct/ImapFraming.h"
#include "outside/KorvelCommon/Ct/ImapWire.h"

#include <libetpan/libetpan.h>

#include <algorithm>
#include <cctype>

namespace KorvelCommon::Ct {
namespace {

bool startsWithNoCase(std::string_view text, std::size_t at, std::string_view word)
{
    if (text.size() - std::min(at, text.size()) < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[at + i])) != word[i])
            return false;
    return true;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads 1 to 10 digits at text[at], moving at past them; none when there are none or the number
// does not fit limit.
std::optional<std::uint64_t> number(std::string_view text, std::size_t& at, std::uint64_t limit)
{
    const std::size_t start = at;
    std::uint64_t value = 0;
    while (at < text.size() && isDigit(text[at]) && at - start < 10) {
        value = value * 10 + static_cast<std::uint64_t>(text[at] - '0');
        ++at;
    }
    if (at == start || (at < text.size() && isDigit(text[at])) || value > limit)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<std::uint32_t> ImapPipeline::fetchUid(std::string_view response)
{
    // "* " number " FETCH ("
    if (response.size() < 2 || response[0] != '*' || response[1] != ' ')
        return std::nullopt;
    std::size_t at = 2;
    if (!number(response, at, 0xFFFFFFFFu) || at >= response.size() || response[at] != ' ')
        return std::nullopt;
    ++at;
    if (!startsWithNoCase(response, at, "FETCH (") && !startsWithNoCase(response, at, "FETCH("))
        return std::nullopt;
    at = response.find('(', at) + 1;
    int depth = 1;
    int brackets = 0;
    bool tokenStart = true;
    while (at < response.size() && depth > 0) {
        const char c = response[at];
        if (c == '"') {
            // A quoted string: its content is no item.
            for (++at; at < response.size() && response[at] != '"'; ++at)
                if (response[at] == '\\')
                    ++at;
            ++at;
            tokenStart = false;
        } else if (c == '{') {
            // A literal: its announced bytes follow the line end and are skipped whole.
            std::size_t after = at + 1;
            const auto size = number(response, after, ImapFraming::MaxAnswerSize);
            if (size && after < response.size() && response[after] == '+')
                ++after;
            if (size && response.substr(after, 3) == "}\r\n") {
                after += 3;
                if (response.size() - after < *size)
                    return std::nullopt; // the data is not here (a first line alone)
                at = after + *size;
            } else {
                ++at;
            }
            tokenStart = false;
        } else if (c == '[') {
            ++brackets;
            ++at;
            tokenStart = false;
        } else if (c == ']') {
            brackets = std::max(0, brackets - 1);
            ++at;
            tokenStart = false;
        } else if (c == '(' || c == ')') {
            if (brackets == 0)
                depth += c == '(' ? 1 : -1;
            ++at;
            tokenStart = c == '(';
        } else if (c == ' ') {
            ++at;
            tokenStart = true;
        } else if (tokenStart && depth == 1 && brackets == 0 && startsWithNoCase(response, at, "UID ")) {
            std::size_t digits = at + 4;
            const auto uid = number(response, digits, 0xFFFFFFFFu);
            if (uid && digits < response.size() &&
                (response[digits] == ' ' || response[digits] == ')' || response[digits] == '\r'))
                return static_cast<std::uint32_t>(*uid);
            at += 4;
            tokenStart = false;
        } else {
            ++at;
            tokenStart = false;
        }
    }
    return std::nullopt;
}

bool ImapPipeline::completes(std::string_view firstLine, std::string_view tag)
{
    // The tag, then a blank or (from a broken server) the line end.
    return !tag.empty() && firstLine.size() > tag.size() && firstLine.compare(0, tag.size(), tag) == 0 &&
        (firstLine[tag.size()] == ' ' || firstLine[tag.size()] == '\r' || firstLine[tag.size()] == '\n');
}

std::size_t ImapPipeline::owner(std::string_view firstLine, const std::vector<Route>& commands, std::size_t fallback)
{
    for (std::size_t i = 0; i < commands.size(); ++i)
        if (!commands[i].completed && completes(firstLine, commands[i].tag))
            return i;
    if (const auto uid = fetchUid(firstLine)) {
        for (std::size_t i = 0; i < commands.size(); ++i) {
            const auto* uids = commands[i].uids;
            const auto* answered = commands[i].answered;
            if (!commands[i].completed && uids != nullptr && std::find(uids->begin(), uids->end(), *uid) != uids->end() &&
                (answered == nullptr || std::find(answered->begin(), answered->end(), *uid) == answered->end()))
                return i;
        }
    }
    return fallback;
}

void ImapPipeline::fail(mailimap* session, const std::string& error)
{
    m_Error = error;
    if (session != nullptr)
        ImapWire(session).cutConnection();
    m_Pending.clear();
    m_Kept = 0;
}

bool ImapPipeline::send(mailimap* session, const std::vector<Command>& commands)
{
    if (session == nullptr || session->imap_stream == nullptr || session->imap_state == MAILIMAP_STATE_DISCONNECTED) {
        m_Error = "Not connected";
        return false;
    }
    ImapWire wire(session);
    std::vector<std::string> lines;
    std::vector<Pending> sent;
    for (const Command& command : commands) {
        if (command.text.find_first_of("\r\n") != std::string::npos) {
            m_Error = "Command holds a line break";
            return false; // nothing written; the tags taken are never seen by the server
        }
        Pending pending;
        pending.command = command;
        pending.tag = wire.nextTag();
        lines.push_back(pending.tag + " " + command.text);
        sent.push_back(std::move(pending));
    }
    if (!wire.writeLines(lines)) {
        fail(session, wire.error());
        return false;
    }
    for (Pending& pending : sent)
        m_Pending.push_back(std::move(pending));
    return true;
}

bool ImapPipeline::has(const std::string& text) const
{
    return std::any_of(m_Pending.begin(), m_Pending.end(), [&](const Pending& p) { return p.command.text == text; });
}

bool ImapPipeline::take(mailimap* session, const std::string& text, std::string& answer, ProgressThrottle* progress)
{
    answer.clear();
    const auto found =
        std::find_if(m_Pending.begin(), m_Pending.end(), [&](const Pending& p) { return p.command.text == text; });
    if (found == m_Pending.end()) {
        m_Error = "No such command outstanding";
        return false;
    }
    const auto wanted = static_cast<std::size_t>(found - m_Pending.begin());
    if (session == nullptr || session->imap_stream == nullptr || session->imap_state == MAILIMAP_STATE_DISCONNECTED) {
        fail(nullptr, "Not connected");
        return false;
    }
    ImapWire wire(session);
    std::vector<Route> routes;
    const auto route = [&](std::string_view firstLine) {
        routes.clear();
        for (const Pending& p : m_Pending)
            routes.push_back({p.tag, &p.command.uids, p.completed, &p.answered});
        return owner(firstLine, routes, wanted);
    };
    while (!m_Pending[wanted].completed) {
        std::string response;
        const bool read = wire.readResponse(response, [&](std::string_view firstLine) -> ProgressThrottle* {
            return route(firstLine) == wanted ? progress : nullptr;
        });
        if (!read) {
            fail(session, wire.error());
            return false;
        }
        // The whole response decides (a UID may follow the literal); its first line names the tag.
        const std::size_t to = route(response);
        const std::optional<std::uint32_t> uid = fetchUid(response);
        const auto& asked = m_Pending[to].command.uids;
        const bool askedFor = uid && std::find(asked.begin(), asked.end(), *uid) != asked.end() &&
            std::find(m_Pending[to].answered.begin(), m_Pending[to].answered.end(), *uid) ==
                m_Pending[to].answered.end();
        if (askedFor) {
            m_Pending[to].answered.push_back(*uid);
        } else if (uid && !asked.empty() &&
                   ImapFraming::literalSizeAtLineEnd(response.substr(0, response.find('\n') + 1))) {
            // Data no command asked for (the one it falls to names its UIDs, and not this one, or
            // had its response already): kept by none, so what the server sends beyond the
            // requests never piles up.
            ++m_Dropped;
            continue;
        }
        if (m_Kept + response.size() > ImapFraming::MaxAnswerSize) {
            fail(session, "Answers larger than an answer may be");
            return false;
        }
        Pending& owner = m_Pending[to];
        if (completes(response, owner.tag)) {
            owner.completed = true;
            owner.completion = response;
        }
        m_Kept += response.size();
        owner.answer += response;
    }
    const std::string completion = m_Pending[wanted].completion;
    answer = std::move(m_Pending[wanted].answer);
    m_Kept -= answer.size();
    m_Pending.erase(m_Pending.begin() + static_cast<std::ptrdiff_t>(wanted));
    // Where libetpan leaves the last line it read; callers may look there.
    mmap_string_assign(session->imap_stream_buffer, completion.c_str());
    return true;
}

void ImapPipeline::abandon(mailimap* session)
{
    if (m_Pending.empty())
        return;
    fail(session, "Answers abandoned");
}

} // namespace KorvelCommon::Ct
