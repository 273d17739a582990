#pragma once

#include "tests/support/ScriptedImapServer.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace TestSupport {

// A carrier's message store behind the scripted IMAP server's responder: conversations listed and
// paged (XCONV LIST, XCONV FETCH), messages fetched by UID with their text or their media
// (BODY.PEEK[HEADER+TEXT], BODY.PEEK[ATTACHMENTS]), changes asked since a pair of marks
// (CHANGEDSINCEMCR: none), APPEND kept as a message of the store under a Message-ID and UID of its
// own, answered "[Message-ID <id>] [200]", UID SEARCH HEADER Message-ID finding appended messages
// by the header they came with, a read mark (UID STORE <uid> +FLAGS (\Seen)) kept as a change of the
// message (named since its mark, fetched with \Seen, told to an idling client), XIDLE held until
// DONE, everything else answered OK.
// The greeting names the carrier's extensions among its capabilities.
//
//     ImapMailbox mailbox("5550001111", "tok");
//     mailbox.add({7, "5550001111;5552223333", "5552223333", "5550001111", "hello", {}});
//     server.setResponder(mailbox.responder());
class ImapMailbox {
public:
    struct Media {
        std::string contentType;
        std::string bytes;
    };
    struct Message {
        uint32_t uid = 0;
        std::string conversation; // the participant id the store lists it under
        std::string from;
        std::string to;
        std::string text;
        std::vector<Media> media; // flagged Image when not empty
        std::string raw;          // an appended message: served as it came, under the store's Message-ID
        std::string date;         // its Date header; empty: Thu, 17 Dec 2026 10:00:00 GMT
        bool seen = false;        // marked read (UID STORE ... +FLAGS (\Seen)): fetched with \Seen
    };

    // What the greeting names.
    static constexpr const char* Capabilities = "IMAP4rev1 XCONV XIDLE XMCR XRECIPSTATUS XTYPE";

    ImapMailbox(std::string user, std::string password, std::string marks = "1 1");

    void add(Message message);
    // A message arriving in the store now (dated now unless it has a date): the next UID, and a
    // change mark above every earlier one, so that the client's next ask for the changes since its marks (CHANGEDSINCEMCR) names
    // it. Returns its UID.
    uint32_t deliver(Message message);

    // What the store holds beyond the messages add()ed (those delivered and appended), with their
    // UIDs and change marks, as text; restore() takes it back in a mailbox made again with the
    // same add()s, so that a store started again goes on where it was (new messages take UIDs
    // and marks above the earlier ones). restore() ignores text that is not such a saving.
    std::string save() const;
    void restore(const std::string& saved);

    // The next text fetches that ask for this UID are answered broken, one fault each in order:
    // cut in the middle of its message (the connection dropped there), or a line of garbage
    // after its message, the answer completing as usual, or refused ("NO").
    enum class Fault { CutInLiteral, Garbage, Refused };
    void breakTextFetches(uint32_t uid, std::vector<Fault> faults);
    // From now on a UID FETCH that names this item ("XRECIPSTATUS", "BODY.PEEK[ATTACHMENTS]") is
    // answered BAD, as a store without the carrier's extension answers it; refusals() counts them.
    void refuseFetchItem(const std::string& item);
    int refusals() const;
    ScriptedImapServer::Responder responder();
    // For ScriptedImapServer::setPusher: a connection held in XIDLE hears "* XUPDATE" once after
    // each deliver(), as the carrier's store tells an idling client of a change.
    std::string news(const std::string& lastLine);
    ScriptedImapServer::Answer answer(const std::string& line);

    // The message as fetched (headers and text) and its media part as fetched.
    static std::string messageId(uint32_t uid);
    // How often each message's text and media were served.
    std::map<uint32_t, int> textFetches() const;
    std::map<uint32_t, int> mediaFetches() const;
    std::vector<std::string> appended() const;

private:
    std::string text(const Message& message) const;
    std::string media(const Message& message) const;
    ScriptedImapServer::Answer fetch(const std::string& tag, const std::string& set, bool attachments);
    std::string list(const std::string& tag, const std::string& from, size_t count) const;
    std::string conversation(const std::string& tag, const std::string& participant, const std::string& from,
                             size_t count) const;

    const std::string m_User;
    const std::string m_Password;
    const std::string m_Marks;
    mutable std::mutex m_Mutex;
    std::map<uint32_t, Message> m_Messages;
    // The UIDs add() filled: save() leaves them out.
    std::set<uint32_t> m_Added;
    // The change marks of delivered messages, by UID; the last mark given.
    std::map<uint32_t, uint32_t> m_ChangeMarks;
    uint32_t m_LastMark = 0;
    // deliver()s made, and how many of them an idling client was told of.
    uint64_t m_Deliveries = 0;
    uint64_t m_DeliveriesTold = 0;
    std::map<uint32_t, int> m_TextFetches;
    std::map<uint32_t, int> m_MediaFetches;
    std::vector<std::string> m_Appended;
    std::string m_IdleTag;
    uint32_t m_BrokenUid = 0;
    std::vector<Fault> m_Faults;
    std::string m_RefusedItem;
    int m_Refusals = 0;
};

} // namespace TestSupport
