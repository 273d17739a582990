#pragma once

#include "voicemail/api/KorvelVisualVoicemailExport.h"
#include <string>
#include <vector>

namespace KorvelVisualVoicemail::Imap {

// A server's whole answer to one command, cut into its responses by the sizes of its literals (a
// literal may hold any bytes, ")" and line ends included). Each piece is one response up to the
// end of its last literal, or its line without the line end when it carries none; the last piece
// is the tagged status line.
class KORVEL_VVM_INTERNAL_API ImapResponse {
public:
    explicit ImapResponse(const std::string& raw);

    const std::vector<std::string>& pieces() const { return m_Pieces; }
    bool empty() const { return m_Pieces.empty(); }
    const std::string& statusLine() const { return m_Pieces.back(); }

    // The untagged responses of one kind ("FETCH", "SEARCH", ...), in order. Unsolicited news of
    // the mailbox (EXISTS, RECENT, EXPUNGE, FLAGS) never passes for the data a command asked for.
    std::vector<std::string> untagged(const std::string& kind) const;
    // The first untagged response, whatever it is; the status line when there is none.
    const std::string& first() const { return m_Pieces.front(); }

    // "FETCH" for "* 3 FETCH (...", "SEARCH" for "* SEARCH 1 2", "" for a tagged line.
    static std::string kindOf(const std::string& piece);

private:
    std::vector<std::string> m_Pieces;
};

} // namespace KorvelVisualVoicemail::Imap
