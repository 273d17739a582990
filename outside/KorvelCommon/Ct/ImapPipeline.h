#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

typedef struct mailimap mailimap;

namespace KorvelCommon::Ct {

class ProgressThrottle;

// Commands sent on a session before the answers of those before them are read, so that the server
// works on the next while the client handles the last. Each command's answer is read when it is
// taken: the responses on the wire are sorted to the commands they belong to, by tag for the
// completion lines and by UID for FETCH responses, so a server that answers out of order (RFC 3501
// allows it for commands that do not depend on each other) is read right. Responses of other
// commands that arrive first are kept until they are taken, at most MaxAnswerSize in all. What
// a command is kept is bounded by what it asked for: one FETCH response for each of its UIDs and
// its completion line; a FETCH response with data (a literal) that no outstanding command still
// waits for (a UID nobody asked for, a second response for one) is read and dropped, never kept.
//
// Any failure of the connection (a write, a read, an answer too large) cuts it: what is still
// outstanding can no longer be read in step, so nothing more is read or written on that session.
// One thread uses a pipeline (and its session) at a time.
class ImapPipeline {
public:
    struct Command {
        std::string text;                // no tag, no line end
        std::vector<std::uint32_t> uids; // the UIDs it fetches, whose FETCH responses are its own
    };

    // Sends the commands in one write, each with the session's next tag. False (the connection is
    // cut) when the write failed.
    bool send(mailimap* session, const std::vector<Command>& commands);
    // Whether a command of this text was sent and its answer not taken yet.
    bool has(const std::string& text) const;
    // Reads until the first outstanding command of this text has completed and hands over its
    // answer as a raw command's (its responses in their order, its completion line last); progress
    // gets the percentages of its literals. False when the connection failed (it is cut) or no such
    // command is outstanding; error() says why.
    bool take(mailimap* session, const std::string& text, std::string& answer, ProgressThrottle* progress);
    // How many commands wait for their answer to be taken.
    std::size_t outstanding() const { return m_Pending.size(); }
    // Gives up the outstanding answers: the session's connection is cut when any are left (their
    // answers are never read), so a stop never waits for a server.
    void abandon(mailimap* session);

    const std::string& error() const { return m_Error; }
    // How many FETCH responses with data that no command asked for were read and dropped.
    std::size_t dropped() const { return m_Dropped; }

    // The UID named by a FETCH response's first line ("* 3 FETCH (FLAGS () UID 12 BODY[] {40}"): the
    // UID item of its top-level list, outside quoted strings and nested lists. None for another
    // response or a FETCH without a UID.
    static std::optional<std::uint32_t> fetchUid(std::string_view firstLine);
    // Which of the commands (their tags and UIDs, in sending order) a response with this first line
    // belongs to: the command whose tag opens the line, else the first not yet completed whose UIDs
    // hold the FETCH response's UID and has not had its FETCH response yet, else fallback (mailbox
    // news, unsolicited FETCHes and anything unknown belong to the command being read).
    struct Route {
        std::string_view tag;
        const std::vector<std::uint32_t>* uids;
        bool completed;
        const std::vector<std::uint32_t>* answered = nullptr; // its UIDs whose FETCH response came
    };
    static std::size_t owner(std::string_view firstLine, const std::vector<Route>& commands, std::size_t fallback);
    // Whether the first line is the completion line of tag.
    static bool completes(std::string_view firstLine, std::string_view tag);

private:
    struct Pending {
        Command command;
        std::string tag;
        std::string answer;
        std::string completion; // its completion line, once read
        bool completed = false;
        std::vector<std::uint32_t> answered; // its UIDs whose FETCH response came
    };
    void fail(mailimap* session, const std::string& error);

    std::deque<Pending> m_Pending;
    std::size_t m_Kept = 0; // bytes of answers read, not taken yet
    std::size_t m_Dropped = 0; // FETCH responses with data that no command asked for
    std::string m_Error;
};

} // namespace KorvelCommon::Ct
