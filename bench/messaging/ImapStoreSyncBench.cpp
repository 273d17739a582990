// The messaging library's IMAP line synchronising a whole message store, from an empty store until
// every message is stored, side by side with mbsync (isync) pulling the same dovecot mailbox into a
// Maildir (fsync on, its default), the two taken in turn round by round (the first of a round
// alternates), so that both meet the same load.
//
// The mailbox: N messages as the carrier's store holds them (a text message each, in
// conversations of about a hundred; one in ten a multimedia message with a 100 KiB image), in
// dovecot. The line speaks the carrier's dialect (conversations listed and paged with XCONV, change
// marks in SELECT and FETCH, BODY[HEADER+TEXT] and BODY[ATTACHMENTS], XIDLE), which dovecot
// refuses. So the line reaches dovecot through a gateway, a process of its own (this program
// started with "--gateway"): the scripted IMAP server of the tests (implicit TLS) whose responder
// keeps a TLS connection to dovecot for each connection of the line, answers the conversation
// lists from an index of the mailbox it read once at its start (the carrier's store keeps such an
// index; it is not part of any round), and turns each fetch into dovecot's own: a text message
// whole (BODY[]), a multimedia message's text as its header and first part (BODY[HEADER],
// BODY[1.MIME], BODY[1]), its attachments as its Content-Type and body (BODY[TEXT]). Every byte
// of every message thus comes from dovecot once per fetch, as for mbsync.
//
// Per round: wall time, the tool's own CPU time, the CPU time dovecot's processes spent serving
// it, and for the line the gateway's CPU (not counted in either); then the medians, the ratios and
// the costs per message.
//
//     ImapStoreSyncBench [messages (10000)] [rounds (3)] [line: the line alone, for a profile of it]
//     ImapStoreSyncBench <messages> keep <folder>: one synchronisation of the line alone, its store
//         kept in <folder>/messaging as the program keeps an account's (bench/ui/MessagesListBench
//         opens it in the program), with <folder>/store.ini naming its number, token and key.
#include "bench/MailboxSyncSupport.h"
#include "messaging/api/KrMessagingClient.h"
#include "messaging/api/Utils/MessagingUtils.h"
#include "messaging/db/DbManager.h"
#include "messaging/imap/ImapAgent.h"
#include "messaging/imap/ImapConnectionManager.h"
#include "tests/support/ScriptedImapServer.h"
#include "tests/support/TempDir.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include <cstdlib>
#include <ctime>
#include <cstring>
#include <iostream>
#include <limits>
#include <memory>
#include <set>
#include <stdexcept>

// One executable plays two parts: main, given "--gateway", runs the server side, and otherwise
// fills dovecot, starts itself a second time through Gateway and measures. The gateway process
// reads an Index once, then hands the line's commands to a GatewaySession, which asks dovecot
// through its Upstream and rewrites the answers with parseFetches and item. Parent and child meet
// at two points: a hand-over file that announces the port, and a pipe whose closing ends the
// child. runLine seeds a store, starts the IMAP connections and polls the database and the
// attachment folder until both are complete. CPU readings are differences between a value taken
// before the start and one taken after the end, so the order of those reads matters.
extern char** environ;

using namespace MailboxSync;
using KorvelMessaging::MessagingUtils;

namespace {

// The user's own number: the sender of every third message, and the account that runLine writes
// into the store and starts the connections with.
const std::string Own = "5550001111";
// Goes into the store and to the connection manager, which must agree on it. The gateway does not
// check it: a LOGIN from the line is replaced by one with dovecot's own user and password.
const std::string Token = "tok-bench-7c1e";
const std::string Key = "bench-imap-k3y";
// Sent in the SELECT completion and with each fetched message. runLine takes the first number, 7,
// as the value the store must reach before the texts count as complete.
const std::string Marks = "7 1";
constexpr int PerConversation = 100;
constexpr std::size_t ImageBytes = 100 * 1024;

// --- the mailbox ---------------------------------------------------------------------------------

std::string partner(int c) { return std::to_string(5557000000LL + c); }

// The bytes after the four that open a JPEG run through a pattern that repeats after 251
// positions, shifted by n, so neighbouring pictures differ. For n = 9 the first of them is 9 * 17
// % 251 = 153. The loop ends at exactly ImageBytes, the four opening bytes included.
std::string imageOf(int n)
{
    std::string image = "\xff\xd8\xff\xe0";
    image.reserve(ImageBytes);
    for (std::size_t i = 0; image.size() < ImageBytes; ++i)
        image += static_cast<char>((i * 131 + static_cast<std::size_t>(n) * 17) % 251);
    return image;
}

// Message i of a mailbox of count: conversations of about PerConversation messages interleaved as
// they were written, a third of them the user's own; every tenth a multimedia message.
std::string storeMessage(int i, int count)
{
    // Fewer than 100 messages would give 0 conversations and a modulo by zero below, hence at
    // least one.
    const int conversations = std::max(1, count / PerConversation);
    // The product is taken as long long because i * 7919 leaves the range of a 32-bit int from i =
    // 271182 on. With 10000 messages there are 100 conversations: message 1 falls into 7919 % 100
    // = 19, message 26 into (205894 + 2) % 100 = 96.
    const int c = static_cast<int>((static_cast<long long>(i) * 7919 + i / 13) % conversations);
    const bool own = i % 3 == 0;
    const std::string from = own ? Own : partner(c), to = own ? partner(c) : Own;
    // Text lengths vary with i: 40 to 159 filler letters follow the number. Message 27 gets 67
    // times the letter b.
    const std::string text = "message " + std::to_string(i) + ": " + std::string(40 + i % 120, 'a' + i % 26);
    char date[64];
    // Messages lie ten minutes apart in the order of i, so message 10 is dated 6000 seconds after
    // message 0.
    const std::time_t when = 1700000000 + static_cast<std::time_t>(i) * 600;
    // The format ends in a literal GMT, so the time has to be broken down with gmtime; localtime
    // would label a local hour as GMT.
    std::strftime(date, sizeof date, "%a, %d %b %Y %H:%M:%S GMT", std::gmtime(&when));
    std::string head = std::string("Date: ") + date + "\r\nFrom: " + from + "\r\nTo: " + to + "\r\nMessage-ID: <b" +
        std::to_string(i) + "@store>\r\n";
    // Messages 9, 19, 29 and so on carry a picture. For i from 0 to count - 1 that makes count /
    // 10 of them, rounded down (25 messages give 2), the same figure runLine waits for as its
    // number of picture files.
    if (i % 10 != 9)
        return head + "Content-Type: multipart/mixed; boundary=\"----=_Part_7_1\"\r\n\r\n------=_Part_7_1\r\n"
                      "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: 7bit\r\n\r\n" +
            text + "\r\n------=_Part_7_1--\r\n";
    // Three details are relied on by the gateway: multipart/related marks a multimedia message in
    // Index::read, the boundary is quoted so that it can be cut out there, and the text part comes
    // first so that BODY[1] is the text.
    return head + "Content-Type: multipart/related; boundary=\"----=_Part_9_9\"\r\n\r\n------=_Part_9_9\r\n"
                  "Content-Type: text/plain; charset=utf-8\r\n\r\n" + text + "\r\n------=_Part_9_9\r\n"
                  "Content-Type: image/jpeg\r\nContent-Transfer-Encoding: base64\r\nContent-ID: <p1>\r\n\r\n" +
        base64Lines(imageOf(i)) + "------=_Part_9_9--\r\n";
}

// --- the gateway: the carrier's dialect on dovecot ----------------------------------------------

std::string upper(std::string text)
{
    // toupper is undefined for negative values other than EOF, and a plain char above 127 may be
    // negative, hence the detour through unsigned char.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Splits at white space alone. Quotes and brackets have no meaning here, so a quoted argument with
// a space in it would count as two words.
std::vector<std::string> words(const std::string& line)
{
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string word; in >> word;)
        out.push_back(word);
    return out;
}

// Returns 0 for anything that is not a 32-bit number; IMAP gives no message the UID 0, so callers
// then match nothing. "*" becomes the largest value, which serves as an open upper end.
uint32_t toUid(const std::string& text)
{
    if (text == "*")
        return std::numeric_limits<uint32_t>::max();
    // At most ten digits pass, which strtoull can hold without overflowing. The range check that
    // follows then turns a value such as 4294967296 into 0 instead of cutting it down to a wrong
    // UID.
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    return value > std::numeric_limits<uint32_t>::max() ? 0 : static_cast<uint32_t>(value);
}

// One IMAP connection to dovecot over TLS (IMAPS), answers read whole, literals included.
class Upstream {
public:
    // Returns only with a finished handshake and the greeting consumed; each earlier failure
    // throws. In a session that exception becomes a BYE to the line, in runGateway it ends the
    // process.
    Upstream(unsigned short port, const std::string& caFile)
    {
        m_Context = SSL_CTX_new(TLS_client_method());
        if (m_Context == nullptr || SSL_CTX_load_verify_locations(m_Context, caFile.c_str(), nullptr) != 1)
            throw std::runtime_error("gateway: no TLS context");
        // With SSL_VERIFY_PEER on the client side the handshake fails unless dovecot's certificate
        // chains to the CA file loaded above.
        SSL_CTX_set_verify(m_Context, SSL_VERIFY_PEER, nullptr);
        m_Fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Commands are short and each waits for its answer. Without TCP_NODELAY the kernel could
        // hold back a small segment until earlier data is acknowledged, and that delay would enter
        // the measured times.
        const int one = 1;
        ::setsockopt(m_Fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        if (m_Fd < 0 || ::connect(m_Fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            throw std::runtime_error("gateway: dovecot refused the connection");
        m_Ssl = SSL_new(m_Context);
        SSL_set_fd(m_Ssl, m_Fd);
        // Has to be set before SSL_connect: the certificate must then match this address as well
        // as chain to the CA.
        SSL_set1_host(m_Ssl, "127.0.0.1");
        if (SSL_connect(m_Ssl) != 1)
            throw std::runtime_error("gateway: TLS handshake with dovecot failed");
        // Left in the buffer, the greeting would become the start of the first answer. Its "* OK"
        // would then satisfy the LOGIN check in GatewaySession, which searches the answer for "
        // OK", even if dovecot refused the login.
        readLine(); // greeting
    }
    ~Upstream()
    {
        if (m_Ssl != nullptr) {
            SSL_shutdown(m_Ssl);
            SSL_free(m_Ssl);
        }
        // SSL_set_fd leaves the ownership of the descriptor with the caller, so SSL_free does not
        // close it.
        if (m_Fd >= 0)
            ::close(m_Fd);
        SSL_CTX_free(m_Context);
    }
    // The object owns a socket and two OpenSSL handles; a copy would release them a second time.
    Upstream(const Upstream&) = delete;
    Upstream& operator=(const Upstream&) = delete;

    // Sends the command under a tag of its own; the whole answer, its tagged line last. Empty when
    // the connection failed.
    std::string exchange(const std::string& command)
    {
        // Tags count up as g1, g2 and so on, so within one connection a completion can be matched
        // to its command.
        const std::string tag = "g" + std::to_string(++m_Tags);
        const std::string line = tag + " " + command + "\r\n";
        // OpenSSL reports success for a blocking write only once the whole buffer is written,
        // unless partial writes are enabled, so a positive result needs no loop.
        if (SSL_write(m_Ssl, line.data(), static_cast<int>(line.size())) <= 0)
            return {};
        std::string answer;
        for (;;) {
            // The tag is looked for at the start of a response and nowhere else. Since
            // readResponseLine swallows literals whole, a message text with a line such as "g3 OK"
            // cannot end the answer early.
            const std::size_t lineStart = answer.size();
            if (!readResponseLine(answer))
                return {};
            // The comparison includes the space after the tag, so that g1 does not match a line
            // that begins with g12.
            if (answer.compare(lineStart, tag.size() + 1, tag + " ") == 0)
                return answer;
        }
    }

private:
    // Blocks until dovecot sends something. A closed connection and a TLS error both come back as
    // false, and exchange turns that into an empty answer.
    bool fill()
    {
        // The buffer is reset when all of it has been consumed. Until then the read bytes stay in
        // front of m_At, which saves moving the rest forward after each line.
        if (m_At > 0 && m_At == m_Buffer.size()) {
            m_Buffer.clear();
            m_At = 0;
        }
        char chunk[65536];
        const int n = SSL_read(m_Ssl, chunk, sizeof chunk);
        if (n <= 0)
            return false;
        m_Buffer.append(chunk, static_cast<std::size_t>(n));
        return true;
    }
    // One line through its CRLF, appended to out.
    bool readLine(std::string* out = nullptr)
    {
        for (;;) {
            const std::size_t end = m_Buffer.find("\r\n", m_At);
            if (end != std::string::npos) {
                if (out != nullptr)
                    out->append(m_Buffer, m_At, end + 2 - m_At);
                m_At = end + 2;
                return true;
            }
            // More than 1 MiB without a line end is treated as a failure. Message bodies are not
            // affected, since they arrive as literals through readBytes.
            if (m_Buffer.size() - m_At > (1u << 20) || !fill())
                return false;
        }
    }
    // Appends exactly size bytes, whatever they contain. Asking for over 256 MiB that are not yet
    // buffered fails instead of filling the memory.
    bool readBytes(std::size_t size, std::string& out)
    {
        while (m_Buffer.size() - m_At < size) {
            if (size > (256u << 20) || !fill())
                return false;
        }
        out.append(m_Buffer, m_At, size);
        m_At += size;
        return true;
    }
    // A response line with the literals it announces and the text after each.
    bool readResponseLine(std::string& out)
    {
        // Each pass reads up to a line end, and a literal announced there leads to another pass.
        // For "* 1 FETCH (BODY[] {5}", "hello", " UID 7)" the first pass takes the line and the
        // five bytes, the second the rest, which ends in ")" and finishes the response.
        for (;;) {
            if (!readLine(&out))
                return false;
            // For an answer of two bytes this subtraction wraps around. The size test comes first
            // in the condition below, so the wrapped index is not used.
            const std::size_t close = out.size() - 3; // the "}" before CRLF
            if (out.size() < 4 || out[close] != '}')
                return true;
            const std::size_t open = out.rfind('{', close);
            if (open == std::string::npos)
                return true;
            const std::string digits = out.substr(open + 1, close - open - 1);
            // Nine digits at most keep stoul within its range. Braces with anything else inside
            // are ordinary text, and the response ends there.
            if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
                return true;
            if (!readBytes(std::stoul(digits), out))
                return false;
        }
    }

    SSL_CTX* m_Context = nullptr;
    SSL* m_Ssl = nullptr;
    int m_Fd = -1;
    std::string m_Buffer;
    // Position of the first unread byte in m_Buffer; it never exceeds the buffer's size.
    std::size_t m_At = 0;
    unsigned m_Tags = 0;
};

// The FETCH responses of one answer: UID, flags and the sections ("" for BODY[], "HEADER", "1",
// "1.MIME", "TEXT", "HEADER.FIELDS (…)").
struct Fetched {
    uint32_t uid = 0;
    std::string flags;
    std::map<std::string, std::string> sections;
};

// Expects an answer as exchange returns it, with literals in place. Items may come in any order
// within a response. On a malformed or cut-off response it returns the messages completed before
// it and drops the unfinished one.
std::vector<Fetched> parseFetches(const std::string& answer)
{
    std::vector<Fetched> out;
    std::size_t at = 0;
    while (at < answer.size()) {
        const std::size_t lineEnd = answer.find("\r\n", at);
        if (lineEnd == std::string::npos)
            break;
        // The search runs over the whole rest of the answer, so a hit behind the line end belongs
        // to a later response; the test against lineEnd then skips just this line, for instance an
        // untagged OK.
        const std::size_t fetch = answer.find(" FETCH (", at);
        if (answer.compare(at, 2, "* ") != 0 || fetch == std::string::npos || fetch > lineEnd) {
            at = lineEnd + 2;
            continue;
        }
        Fetched item;
        // 8 is the length of " FETCH (", so p stands on the first item's name.
        std::size_t p = fetch + 8;
        while (p < answer.size() && answer[p] != ')') {
            if (answer[p] == ' ') {
                ++p;
                continue;
            }
            // The item's name, with its section in brackets (which may hold spaces).
            std::size_t nameEnd = p;
            while (nameEnd < answer.size() && answer[nameEnd] != ' ' && answer[nameEnd] != '[')
                ++nameEnd;
            const std::string name = upper(answer.substr(p, nameEnd - p));
            std::string section;
            if (nameEnd < answer.size() && answer[nameEnd] == '[') {
                // A section name ends at the first "]". It may hold spaces, as in HEADER.FIELDS
                // (FROM TO), which is why the name loop stops at "[" and the section is cut out
                // separately.
                const std::size_t closeBracket = answer.find(']', nameEnd);
                if (closeBracket == std::string::npos)
                    return out;
                section = upper(answer.substr(nameEnd + 1, closeBracket - nameEnd - 1));
                nameEnd = closeBracket + 1;
            }
            // Skips the one space between an item's name and its value.
            p = nameEnd + 1;
            std::string value;
            if (p >= answer.size())
                return out;
            if (answer[p] == '(') {
                // Takes the list up to the first ")", which suits FLAGS; a nested list would be
                // cut short.
                const std::size_t closeParen = answer.find(')', p);
                if (closeParen == std::string::npos)
                    return out;
                value = answer.substr(p + 1, closeParen - p - 1);
                p = closeParen + 1;
            } else if (answer[p] == '{') {
                const std::size_t closeBrace = answer.find("}\r\n", p);
                if (closeBrace == std::string::npos)
                    return out;
                // The announced size decides where the value ends, so brackets, quotes and line
                // ends inside a message are never read as protocol.
                const std::size_t size = std::stoul(answer.substr(p + 1, closeBrace - p - 1));
                if (closeBrace + 3 + size > answer.size())
                    return out;
                value = answer.substr(closeBrace + 3, size);
                p = closeBrace + 3 + size;
            } else if (answer[p] == '"') {
                const std::size_t closeQuote = answer.find('"', p + 1);
                if (closeQuote == std::string::npos)
                    return out;
                value = answer.substr(p + 1, closeQuote - p - 1);
                p = closeQuote + 1;
            } else {
                std::size_t end = p;
                while (end < answer.size() && answer[end] != ' ' && answer[end] != ')')
                    ++end;
                value = answer.substr(p, end - p);
                p = end;
            }
            // Other items are parsed as well, so that p moves past them, and their values are
            // dropped.
            if (name == "UID")
                item.uid = toUid(value);
            else if (name == "FLAGS")
                item.flags = value;
            else if (name == "BODY")
                item.sections[section] = std::move(value);
        }
        out.push_back(std::move(item));
        // p stands on the closing parenthesis, behind all literals, so the next line end is the
        // end of this response.
        const std::size_t next = answer.find("\r\n", p);
        if (next == std::string::npos)
            break;
        at = next + 2;
    }
    return out;
}

// Returns the first field of that name, compared without regard to case, or an empty string. Only
// the field's first line is returned, so a value folded over several lines comes back shortened;
// storeMessage writes its fields on one line each.
std::string headerField(const std::string& header, const std::string& name)
{
    std::size_t at = 0;
    while (at < header.size()) {
        const std::size_t end = header.find("\r\n", at);
        const std::string line = header.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (line.size() > name.size() && upper(line.substr(0, name.size() + 1)) == upper(name) + ":") {
            const std::size_t value = line.find_first_not_of(' ', name.size() + 1);
            return value == std::string::npos ? std::string() : line.substr(value);
        }
        if (end == std::string::npos)
            break;
        at = end + 2;
    }
    return {};
}

// The store's conversation index: each message's conversation and kind.
struct Index {
    struct Entry {
        std::string participant;
        bool media = false;
        std::string boundary; // of a multimedia message
    };
    std::map<uint32_t, Entry> messages;
    std::map<std::string, std::vector<uint32_t>> conversations; // UIDs ascending
    std::vector<std::pair<uint32_t, std::string>> newestFirst;   // each conversation's newest UID

    static Index read(Upstream& dovecot, const std::string& user, const std::string& password)
    {
        Index index;
        dovecot.exchange("LOGIN " + user + " " + password);
        // EXAMINE opens the mailbox read-only, so building the index cannot change any flags
        // before the rounds begin.
        dovecot.exchange("EXAMINE INBOX");
        for (const Fetched& item :
             parseFetches(dovecot.exchange("UID FETCH 1:* (UID BODY.PEEK[HEADER.FIELDS (FROM TO CONTENT-TYPE)])"))) {
            std::string header;
            // Exactly one section was requested, so whatever name it came back under, its value is
            // the header.
            for (const auto& [section, value] : item.sections)
                header = value;
            Entry entry;
            entry.participant = MessagingUtils::NormalizeRecipientList(headerField(header, "From") + ";" +
                                                                       headerField(header, "To"));
            const std::string type = headerField(header, "Content-Type");
            entry.media = type.find("multipart/related") != std::string::npos;
            const std::size_t b = type.find("boundary=\"");
            // 10 is the length of the search text up to and including the opening quote; the value
            // runs to the next quote, giving for example ----=_Part_9_9. texts needs it to close
            // the shortened message.
            if (b != std::string::npos)
                entry.boundary = type.substr(b + 10, type.find('"', b + 10) - b - 10);
            // Must come before the next line, which moves the entry and its participant away.
            index.conversations[entry.participant].push_back(item.uid);
            index.messages[item.uid] = std::move(entry);
        }
        for (auto& [participant, uids] : index.conversations) {
            // back() is the newest UID only after this sort, and conversation() relies on the
            // ascending order for its binary search. No vector is empty here, since each was
            // created by adding a UID to it.
            std::sort(uids.begin(), uids.end());
            index.newestFirst.emplace_back(uids.back(), participant);
        }
        // Sorting through reverse iterators gives descending order. The UID comes first in the
        // pair, so it decides.
        std::sort(index.newestFirst.rbegin(), index.newestFirst.rend());
        dovecot.exchange("LOGOUT");
        return index;
    }
};

// A UID set as the line writes it: "5", "7,6,5", "3:9"; only UIDs the index holds.
std::vector<uint32_t> uidSet(const std::string& text, const Index& index)
{
    // A set removes UIDs named twice, as in "5,3:9", and yields them in ascending order.
    std::set<uint32_t> uids;
    std::istringstream in(text);
    for (std::string item; std::getline(in, item, ',');) {
        const std::size_t colon = item.find(':');
        // Without a colon the item is a range of one. An unreadable single item becomes 0:0 and
        // selects nothing; "5:*" reaches up to the largest UID.
        uint32_t low = toUid(item.substr(0, colon)), high = colon == std::string::npos ? low : toUid(item.substr(colon + 1));
        if (low > high)
            std::swap(low, high);
        // Walks over the UIDs in the index, not over the numbers of the range, so "1:*" costs one
        // step per message and not four thousand million.
        for (auto it = index.messages.lower_bound(low); it != index.messages.end() && it->first <= high; ++it)
            uids.insert(it->first);
    }
    return {uids.begin(), uids.end()};
}

// An empty list gives an empty string, which is no valid set in a UID FETCH, so the callers test
// for emptiness before they send.
std::string joinUids(const std::vector<uint32_t>& uids)
{
    std::string out;
    for (uint32_t uid : uids)
        out += (out.empty() ? "" : ",") + std::to_string(uid);
    return out;
}

// One connection of the line: its own connection to dovecot, opened at LOGIN.
class GatewaySession {
public:
    GatewaySession(const Index& index, unsigned short port, std::string caFile, std::string user, std::string password)
        : m_Index(index), m_Port(port), m_CaFile(std::move(caFile)), m_User(std::move(user)),
          m_Password(std::move(password))
    {
    }

    TestSupport::ScriptedImapServer::Answer answer(const std::string& line)
    {
        // IMAP_STORE_BENCH_TRACE=1: each command of the line with the time it came, on standard error.
        static const bool trace = std::getenv("IMAP_STORE_BENCH_TRACE") != nullptr;
        if (trace)
            std::fprintf(stderr, "%.3f %p %.90s\n", seconds(Clock::now().time_since_epoch()), static_cast<void*>(this),
                         line.substr(0, line.find("\r\n")).c_str());
        if (line.empty())
            return {"* OK [CAPABILITY IMAP4rev1 XCONV XIDLE XMCR XRECIPSTATUS XTYPE] ready\r\n"}; // the line checks for its extensions
        // DONE carries no tag in the idle protocol, so the completion takes the one remembered
        // from XIDLE. The test has to stand before the word count below, which would refuse a
        // single word as BAD.
        if (upper(line) == "DONE")
            return {m_IdleTag + " OK XIDLE [200] Command successful\r\n"};
        const std::vector<std::string> w = words(line.substr(0, line.find("\r\n")));
        if (w.size() < 2)
            return {"* BAD no command\r\n"};
        const std::string& tag = w[0];
        const std::string command = upper(w[1]);
        const auto ok = [&](const std::string& text) { return TestSupport::ScriptedImapServer::Answer{tag + " OK " + text + "\r\n"}; };
        try {
            if (command == "LOGIN") {
                // A connection to dovecot is opened per LOGIN, so the line's parallel connections
                // stay parallel on dovecot's side too.
                m_Dovecot = std::make_unique<Upstream>(m_Port, m_CaFile);
                const std::string said = m_Dovecot->exchange("LOGIN " + m_User + " " + m_Password);
                return said.find(" OK") != std::string::npos ? ok("logged in") : TestSupport::ScriptedImapServer::Answer{tag + " NO login failed\r\n"};
            }
            if (command == "SELECT" && m_Dovecot) {
                std::string said = m_Dovecot->exchange("SELECT INBOX");
                // The search starts just before the final CRLF and so finds the one that ends the
                // line before the completion. From "* 3 EXISTS", "g2 OK done" the first line
                // remains, and the gateway's own completion with the line's tag and the change
                // marks is put after it.
                const std::size_t last = said.size() > 2 ? said.rfind("\r\n", said.size() - 3) : std::string::npos;
                said.erase(last == std::string::npos ? 0 : last + 2); // dovecot's own completion
                return {said + tag + " OK [READ-WRITE] SELECT completed XMCR " + Marks + "\r\n"};
            }
            if (command == "LOGOUT") {
                if (m_Dovecot)
                    m_Dovecot->exchange("LOGOUT");
                m_Dovecot.reset();
                return {"* BYE logging out\r\n" + tag + " OK LOGOUT completed\r\n", true};
            }
            // Word 4 is the highest UID wanted and word 6 the number of entries. An unreadable
            // value becomes 0 and yields an empty list with a normal completion.
            if (command == "XCONV" && w.size() >= 7 && upper(w[2]) == "LIST")
                return {list(tag, toUid(w[4]), std::strtoul(w[6].c_str(), nullptr, 10))};
            // The participant in word 4 must be spelt exactly as list() sent it, since it is
            // looked up as a key.
            if (command == "XCONV" && w.size() >= 9 && upper(w[2]) == "FETCH")
                return {conversation(tag, w[4], toUid(w[6]), std::strtoul(w[8].c_str(), nullptr, 10))};
            if (command == "UID" && w.size() >= 4 && upper(w[2]) == "FETCH") {
                // Nothing changes in the mailbox while the bench runs, so a request for changes
                // since a mark is answered with a bare completion, without asking dovecot.
                if (line.find("CHANGEDSINCEMCR") != std::string::npos)
                    return ok("[200] FETCH completed");
                if (!m_Dovecot)
                    return {tag + " NO not logged in\r\n"};
                // The two fetches of the dialect differ in the section they name; one without
                // [ATTACHMENTS] is served as a text fetch.
                return {line.find("[ATTACHMENTS]") != std::string::npos ? attachments(tag, w[3]) : texts(tag, w[3])};
            }
            if (command == "XIDLE") {
                m_IdleTag = tag;
                return {"+ idling\r\n"};
            }
        } catch (const std::exception& e) {
            // A failure on dovecot's side, such as a refused connection, ends this session with a
            // BYE and leaves the gateway running for the others.
            return {"* BYE " + std::string(e.what()) + "\r\n", true};
        }
        return ok("[200] done");
    }

private:
    // Pages downwards by each conversation's newest UID. With newest UIDs 90, 70 and 40, below =
    // 70 and count = 1, it lists the conversation of 70; asking again with 69 gives that of 40.
    // The bound itself is included.
    std::string list(const std::string& tag, uint32_t below, std::size_t count) const
    {
        std::string out;
        std::size_t listed = 0;
        for (const auto& [uid, participant] : m_Index.newestFirst) {
            if (listed == count)
                break;
            if (uid <= below)
                out += "* " + std::to_string(++listed) + " XCONV PARTICIPANTID " + participant + " UID " +
                       std::to_string(uid) + "\r\n";
        }
        return out + tag + " OK [200] XCONV LIST completed\r\n";
    }

    std::string conversation(const std::string& tag, const std::string& participant, uint32_t below,
                             std::size_t count) const
    {
        std::string out;
        const auto found = m_Index.conversations.find(participant);
        if (found != m_Index.conversations.end()) {
            const std::vector<uint32_t>& uids = found->second;
            std::size_t listed = 0;
            // upper_bound points just past the last UID that is not above the bound, and the loop
            // steps back from there. With UIDs 3, 8, 12, 20, below = 12 and count = 2 it lists 12,
            // then 8. An unknown participant gets the completion alone.
            for (auto it = std::upper_bound(uids.begin(), uids.end(), below); it != uids.begin() && listed < count;) {
                --it;
                out += "* " + std::to_string(++listed) + " XCONV FETCH PARTICIPANTID " + participant + " UID " +
                       std::to_string(*it) + "\r\n";
            }
        }
        return out + tag + " OK [200] XCONV FETCH completed\r\n";
    }

    // Builds one FETCH response in the dialect. A multimedia message gets the extra flag Image,
    // with a space before it only if dovecot reported flags already. The literal's size is taken
    // from the body actually sent, since texts and attachments assemble bodies of their own.
    static std::string item(int number, const Fetched& fetched, bool media, const char* section, const std::string& body)
    {
        return "* " + std::to_string(number) + " FETCH (UID " + std::to_string(fetched.uid) + " XMCR (" + Marks +
            ") FLAGS (" + fetched.flags + (media ? fetched.flags.empty() ? "Image" : " Image" : "") + ") " + section +
            " {" + std::to_string(body.size()) + "}\r\n" + body + ")\r\n";
    }

    // Text messages whole; a multimedia message's header and its first (text) part, in its form.
    std::string texts(const std::string& tag, const std::string& set)
    {
        // The two kinds need different sections from dovecot, so they are fetched with one command
        // each. at() cannot throw here, because uidSet returns only UIDs from the index.
        std::vector<uint32_t> plain, media;
        for (uint32_t uid : uidSet(set, m_Index))
            (m_Index.messages.at(uid).media ? media : plain).push_back(uid);
        // Keyed by UID, so the answers of the two fetches are merged back into ascending order.
        std::map<uint32_t, std::string> answers;
        int number = 0;
        if (!plain.empty())
            for (const Fetched& f : parseFetches(m_Dovecot->exchange("UID FETCH " + joinUids(plain) + " (UID FLAGS BODY.PEEK[])")))
                answers[f.uid] = item(0, f, false, "BODY[HEADER+TEXT]", f.sections.count("") ? f.sections.at("") : "");
        if (!media.empty())
            for (const Fetched& f : parseFetches(m_Dovecot->exchange(
                     "UID FETCH " + joinUids(media) + " (UID FLAGS BODY.PEEK[HEADER] BODY.PEEK[1.MIME] BODY.PEEK[1])"))) {
                const auto entry = m_Index.messages.find(f.uid);
                if (entry == m_Index.messages.end())
                    continue;
                const auto section = [&](const char* name) {
                    const auto found = f.sections.find(name);
                    return found == f.sections.end() ? std::string() : found->second;
                };
                // The header still names the message's own boundary, so the shortened body must
                // use the same one; with it, header, text part and closing line form a complete
                // multipart message without the picture.
                const std::string& boundary = entry->second.boundary;
                answers[f.uid] = item(0, f, true, "BODY[HEADER+TEXT]",
                                      section("HEADER") + "--" + boundary + "\r\n" + section("1.MIME") + section("1") +
                                          "\r\n--" + boundary + "--\r\n");
            }
        std::string out;
        // The responses were built with the number 0, as their final order was not known. The
        // search from position 2 finds the space after that number, so "* 0 FETCH" becomes "* 1"
        // followed by " FETCH" and the rest.
        for (auto& [uid, text] : answers)
            out += "* " + std::to_string(++number) + text.substr(text.find(' ', 2));
        return out + tag + " OK [200] UID FETCH completed\r\n";
    }

    // A multimedia message's parts: its Content-Type and its body.
    std::string attachments(const std::string& tag, const std::string& set)
    {
        std::string out;
        int number = 0;
        const std::vector<uint32_t> uids = uidSet(set, m_Index);
        if (!uids.empty())
            for (const Fetched& f : parseFetches(m_Dovecot->exchange(
                     "UID FETCH " + joinUids(uids) + " (UID FLAGS BODY.PEEK[HEADER.FIELDS (CONTENT-TYPE)] BODY.PEEK[TEXT])"))) {
                std::string head, text;
                // Two sections were requested. The one that is not TEXT is the Content-Type
                // header, whose long section name need not be spelt out.
                for (const auto& [section, value] : f.sections)
                    (section == "TEXT" ? text : head) = value;
                // The header section ends with its blank line, so header and text joined form a
                // MIME entity that can be parsed by itself. PEEK in the fetch keeps dovecot from
                // marking the messages as seen, so later rounds meet the same flags.
                out += item(++number, f, m_Index.messages.count(f.uid) && m_Index.messages.at(f.uid).media,
                            "BODY[ATTACHMENTS]", head + text);
            }
        return out + tag + " OK [200] UID FETCH completed\r\n";
    }

    // Held by reference and shared by the sessions, which only read it. It must outlive them; in
    // runGateway it is declared before the server.
    const Index& m_Index;
    const unsigned short m_Port;
    const std::string m_CaFile, m_User, m_Password;
    // Empty before LOGIN and after LOGOUT; the commands that need dovecot test it first.
    std::unique_ptr<Upstream> m_Dovecot;
    std::string m_IdleTag;
};

// "--gateway <dovecot IMAPS port> <CA file> <user> <password> <hand-over file>": reads the index,
// serves the line until its standard input closes; the hand-over file gets "<port> <CA file>
// <messages indexed>" once it listens.
int runGateway(char** argv)
{
    ::signal(SIGPIPE, SIG_IGN);
    const auto port = static_cast<unsigned short>(std::atoi(argv[2]));
    // Reads up to argv[6] without a check of its own; main calls this function only with more than
    // six arguments.
    const std::string caFile = argv[3], user = argv[4], password = argv[5], handOver = argv[6];
    Index index;
    {
        // The block closes this connection before the server starts, so it does not take part in
        // any measured round.
        Upstream dovecot(port, caFile);
        index = Index::read(dovecot, user, password);
    }
    TestSupport::ScriptedImapServer server(TestSupport::ScriptedImapServer::Security::ImplicitTls);
    // The closure starts without a session and creates one on its first line. A copy made before
    // that gets a session of its own, whereas one made later would share it through the
    // shared_ptr.
    server.setResponder([&index, port, caFile, user, password,
                         session = std::shared_ptr<GatewaySession>()](const std::string& line) mutable {
        if (!session)
            session = std::make_shared<GatewaySession>(index, port, caFile, user, password);
        return session->answer(line);
    });
    // Written under another name and then renamed, which is atomic within a directory: the parent
    // waits for the file to exist and must not find it half written.
    TestSupport::writeTextFile(handOver + ".part", std::to_string(server.port()) + " " + server.caFile() + " " +
                                                       std::to_string(index.messages.size()) + "\n");
    std::filesystem::rename(handOver + ".part", handOver);
    // Blocks until the pipe's other end is closed. That also happens when the parent dies, so no
    // gateway is left behind.
    char byte;
    while (::read(0, &byte, 1) > 0) {
    }
    return 0;
}

// --- the bench -----------------------------------------------------------------------------------

struct Gateway {
    int pid = -1;
    int input = -1; // its standard input: closing it ends it
    unsigned short port = 0;
    std::string caFile;
    std::size_t indexed = 0;

    Gateway(const TestSupport::Dovecot& server, const std::filesystem::path& dir)
    {
        const std::string handOver = (dir / "gateway").string();
        int pipeFds[2];
        // Close-on-exec keeps the write end out of the child. If the child inherited it, it would
        // hold its own standard input open and never see the end. The copy made on descriptor 0 by
        // dup2 stays open across the exec.
        if (::pipe2(pipeFds, O_CLOEXEC) != 0)
            throw std::runtime_error("no pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[0], 0);
        const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        const std::string port = std::to_string(server.imapsPort());
        std::vector<std::string> args{self, "--gateway", port, server.caFile(), server.user(), server.password(), handOver};
        // These pointers refer into the strings of args, so args must be complete before they are
        // taken and must stay alive until the spawn.
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ) != 0)
            throw std::runtime_error("the gateway did not start");
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeFds[0]);
        input = pipeFds[1];
        // 60000 waits of 10 ms allow about ten minutes for indexing a large mailbox. waitpid with
        // WNOHANG notices a child that ended early, so the wait does not run to its limit for
        // nothing.
        for (int i = 0; i < 60000 && !std::filesystem::exists(handOver); ++i) {
            if (::waitpid(pid, nullptr, WNOHANG) == pid)
                throw std::runtime_error("the gateway ended");
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // The local string port hides the member, hence this->. If the file never appeared,
        // indexed stays 0, and main stops because it differs from the message count.
        std::ifstream(handOver) >> this->port >> caFile >> indexed;
    }
    // The order matters: closing the pipe is what makes the gateway leave its read loop, so
    // waiting first would block forever.
    ~Gateway()
    {
        ::close(input);
        ::waitpid(pid, nullptr, 0);
    }
};

struct LineRun : Run {
    double gateway = 0;
};

// The line's store in dir: its database in "db" and its files in "attachments", or laid out as the
// program keeps an account's messaging store ("messaging" and "messaging/attachments").
LineRun runLine(const TestSupport::Dovecot& server, const Gateway& gateway, const std::filesystem::path& dir,
                int count, bool& ok, bool programLayout = false)
{
    using namespace KorvelMessaging;
    const std::filesystem::path dbDir = programLayout ? dir / "messaging" : dir / "db",
                                attachDir = programLayout ? dbDir / "attachments" : dir / "attachments";
    std::filesystem::create_directories(dbDir);
    std::filesystem::create_directories(attachDir);
    // The store is seeded with account and token through a DbManager of its own, which is deleted
    // before the client opens the same folder. All of this happens before the clock starts.
    Db::DbManager* db = Db::DbManager::getInstance();
    db->init(dbDir.string(), Key);
    db->updateQroConfigMdnLoginToken(Own, Token);
    db->updateQroConfigStorage("MSA", -1, "");
    Db::DbManager::deleteInstance();
    KrMessagingClient* client = KrMessagingClient::getInstance({{Enums::ConfigKey::DbDirectory, dbDir.string()},
                                                                {Enums::ConfigKey::CryptoKey, Key},
                                                                {Enums::ConfigKey::AttachmentDirectory, attachDir.string()}});
    client->notifyProvisioningEvent(Enums::ProvisioningState::Provisioned, Enums::ProvisioningCode::Ok, "", "");
    // These are static settings of ImapAgent, so they have to be in place before
    // startAllConnections; they are cleared again at the end of the run.
    Imap::ImapAgent::setImapServerUrl("127.0.0.1");
    Imap::ImapAgent::setImapServerPort(gateway.port);
    Imap::ImapAgent::setCertAuthLocation(gateway.caFile);
    const std::size_t pictures = static_cast<std::size_t>(count / 10);
    // stoul stops at the space, so "7 1" gives 7.
    const uint32_t marks = static_cast<uint32_t>(std::stoul(Marks));

    LineRun run;
    std::size_t processes = 0;
    // Also records how many dovecot processes exist before the run, the number
    // waitForDovecotProcesses is given after it.
    const double dovecot = dovecotCpu(&processes);
    const double gatewayCpu = processCpu(gateway.pid);
    const double cpu = ownCpu();
    const auto start = Clock::now();
    Imap::ImapConnectionManager* manager = Imap::ImapConnectionManager::getInstance();
    manager->init(Own, Token);
    manager->startAllConnections();
    // Done when the walk has stored its marks (every text stored) and every picture's file is written.
    Db::DbManager* store = Db::DbManager::getInstance();
    bool done = false;
    static const bool trace = std::getenv("IMAP_STORE_BENCH_TRACE") != nullptr;
    bool marked = false;
    // After an hour the loop gives up with done still false, and the run is reported as not
    // complete.
    while (!done && seconds(Clock::now() - start) < 3600) {
        // Completion is noticed at the next look, so the wall time may be too long by about 20 ms
        // plus the time of one check. The checks run in this process and count towards its CPU
        // time.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const bool nowMarked = store->getImapConfig().getMaxPrimaryXmcr() == marks;
        if (trace && nowMarked && !marked)
            std::fprintf(stderr, "%.3f marks stored, %zu files\n", seconds(Clock::now().time_since_epoch()), filesIn(attachDir));
        marked = nowMarked;
        // The files are counted only after the marks are stored, so the folder is not listed on
        // each pass while the texts are still coming in.
        done = marked && filesIn(attachDir) >= pictures;
    }
    if (trace)
        std::fprintf(stderr, "%.3f started, %.3f done\n", seconds(start.time_since_epoch()), seconds(Clock::now().time_since_epoch()));
    // Wall and CPU time are taken before the connections are stopped, so shutting down is not
    // charged to the line.
    run.wall = seconds(Clock::now() - start);
    run.cpu = ownCpu() - cpu;
    manager->stopAllConnections(false);
    KrMessagingClient::deleteInstance();
    // Dovecot's CPU is read after the line's connections are closed and its processes have been
    // waited for, so that the work of the sessions is in the reading.
    waitForDovecotProcesses(processes);
    run.dovecot = dovecotCpu() - dovecot;
    run.gateway = processCpu(gateway.pid) - gatewayCpu;
    Imap::ImapAgent::setImapServerUrl("");
    Imap::ImapAgent::setImapServerPort(0);
    Imap::ImapAgent::setCertAuthLocation("");
    // The result is checked by a separate tool on the closed database, not by the library being
    // measured. grep removes the "ok" that setting the key prints, so the count is the first line
    // left for atoi.
    const std::string rows = TestSupport::runTool("sqlcipher '" + (dbDir / "krm.db").string() + "' \"PRAGMA key = '" +
                                                  Key + "';\" 'SELECT count(DISTINCT Uid) FROM KrMail;' | grep -v '^ok$'");
    const std::size_t files = filesIn(attachDir);
    // Stricter than the loop above, which accepts more files than expected: here distinct UIDs and
    // picture files must match exactly.
    ok = done && std::atoi(rows.c_str()) == count && files == pictures;
    if (!ok)
        std::printf("line: %s, %s messages stored, %zu picture files of %zu\n", done ? "done" : "NOT DONE",
                    rows.empty() ? "?" : rows.substr(0, rows.find('\n')).c_str(), files, pictures);
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    // Stands before everything else: the child must not start a dovecot and fill a mailbox itself.
    if (argc > 6 && std::string(argv[1]) == "--gateway")
        return runGateway(argv);
    ::signal(SIGPIPE, SIG_IGN);
    // At least 10 messages, so that there is a picture to wait for. Text that is no number reads
    // as 0 and becomes 10 as well.
    const int count = argc > 1 ? std::max(10, std::atoi(argv[1])) : 10000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const bool lineAlone = argc > 3 && std::string(argv[3]) == "line";
    // Looks at argv[2], where the number of rounds stands otherwise, and needs the folder as
    // argv[3]. rounds then becomes 1, since "keep" reads as 0, and is not used.
    const bool keep = argc > 3 && std::string(argv[2]) == "keep";
    TestSupport::Dovecot server;
    TestSupport::TempDir work{"tessel-imap-store-bench"};
    const auto fillStart = Clock::now();
    std::printf("filling INBOX with %d messages (%d with a picture of %zu bytes) ...\n", count, count / 10, ImageBytes);
    std::fflush(stdout);
    fill(server, count, work.path(), [count](int i) { return storeMessage(i, count); });
    // Without this check a partly filled mailbox would surface only as a run that waits for its
    // full hour.
    const std::size_t onServer = server.uids("INBOX").size();
    if (onServer != static_cast<std::size_t>(count)) {
        std::printf("the server holds %zu messages, not %d\n", onServer, count);
        return 1;
    }
    Gateway gateway(server, work.path());
    std::printf("filled in %.1f s; the gateway indexed %zu messages in %zu conversations\n",
                seconds(Clock::now() - fillStart), gateway.indexed, static_cast<std::size_t>(std::max(1, count / PerConversation)));
    if (gateway.indexed != static_cast<std::size_t>(count))
        return 1;

    // Goes through the same runLine, with the program's folder layout and a folder that is not
    // deleted afterwards. No mbsync run takes place.
    if (keep) {
        const std::filesystem::path folder = std::filesystem::absolute(argv[3]);
        std::filesystem::create_directories(folder);
        bool ok = false;
        const LineRun line = runLine(server, gateway, folder, count, ok, true);
        TestSupport::writeTextFile((folder / "store.ini").string(),
                                   "[store]\nnumber=" + Own + "\ntoken=" + Token + "\nkey=" + Key + "\nmessages=" +
                                       std::to_string(count) + "\n");
        std::printf("%s: %d messages synchronised in %.2f s into %s\n", ok ? "kept" : "NOT COMPLETE", count, line.wall,
                    (folder / "messaging").c_str());
        return ok ? 0 : 1;
    }
    bool allOk = true;
    std::vector<double> lineWall, lineCpu, lineDovecot, lineGateway, mbsyncWall, mbsyncCpu, mbsyncDovecot, wallRatio,
        cpuRatio, dovecotRatio;
    std::printf("round  first   line wall / cpu / dovecot / gateway        mbsync wall / cpu / dovecot     ratios "
                "wall, cpu, dovecot   load\n");
    for (int round = 0; round < rounds; ++round) {
        LineRun line;
        Run mbsync;
        const bool lineFirst = round % 2 == 0;
        for (int turn = 0; turn < 2; ++turn) {
            // A new folder per turn gives each tool an empty store, and it is removed at the end
            // of the turn.
            TestSupport::TempDir dir{"tessel-imap-store-bench-run"};
            bool ok = false;
            // In round 0 the line runs in turn 0 and mbsync in turn 1; in round 1 the comparison
            // is false in turn 0, so mbsync goes first.
            if ((turn == 0) == lineFirst)
                line = runLine(server, gateway, dir.path(), count, ok);
            else if (!lineAlone)
                mbsync = runMbsync(server, dir.path(), count, ok);
            else
                ok = true;
            // One incomplete run makes the exit status 1, but the remaining rounds still run and
            // are printed.
            allOk = allOk && ok;
        }
        lineWall.push_back(line.wall);
        lineCpu.push_back(line.cpu);
        lineDovecot.push_back(line.dovecot);
        lineGateway.push_back(line.gateway);
        mbsyncWall.push_back(mbsync.wall);
        mbsyncCpu.push_back(mbsync.cpu);
        mbsyncDovecot.push_back(mbsync.dovecot);
        wallRatio.push_back(line.wall / mbsync.wall);
        // A CPU reading of zero gives the ratio 0 instead of a division by zero.
        cpuRatio.push_back(mbsync.cpu > 0 ? line.cpu / mbsync.cpu : 0);
        dovecotRatio.push_back(mbsync.dovecot > 0 ? line.dovecot / mbsync.dovecot : 0);
        std::printf("%5d  %-6s  %6.2f s / %6.2f s / %5.2f s / %5.2f s   %6.2f s / %5.2f s / %5.2f s   %5.2f, %5.2f, "
                    "%5.2f   %5.1f\n",
                    round + 1, lineFirst ? "line" : "mbsync", line.wall, line.cpu, line.dovecot, line.gateway,
                    mbsync.wall, mbsync.cpu, mbsync.dovecot, wallRatio.back(), cpuRatio.back(), dovecotRatio.back(),
                    loadAverage());
        std::fflush(stdout);
    }
    // The line's agents wait a fixed time before their first connection (ImapAgent::StartSleepMillis);
    // the line's wall time without it, against mbsync's.
    const double sleep = static_cast<double>(KorvelMessaging::Imap::ImapAgent::StartSleepMillis) / 1000;
    // The sleep is taken off round by round before dividing, and the median is taken of those
    // ratios, as for the other ratios; it can differ from the ratio of the two medians.
    std::vector<double> awakeRatio;
    for (std::size_t i = 0; i < lineWall.size(); ++i)
        awakeRatio.push_back((lineWall[i] - sleep) / mbsyncWall[i]);
    // Turns seconds per run into microseconds per message: with 10000 messages the factor is 100,
    // so a median of 12 s prints as 1200 us.
    const double per = 1e6 / count; // microseconds per message
    std::printf("per message (medians): line wall %.0f us, CPU %.0f us, dovecot %.0f us, gateway %.0f us; mbsync wall "
                "%.0f us, CPU %.0f us, dovecot %.0f us\n",
                median(lineWall) * per, median(lineCpu) * per, median(lineDovecot) * per, median(lineGateway) * per,
                median(mbsyncWall) * per, median(mbsyncCpu) * per, median(mbsyncDovecot) * per);
    std::printf("ratio line / mbsync, median of the rounds: wall %.2f (goal: at most 1.0), client CPU %.2f (goal: at "
                "most 3), dovecot's CPU %.2f (goal: at most 1.5)\n",
                median(wallRatio), median(cpuRatio), median(dovecotRatio));
    std::printf("the line's wall time less its agents' start sleep of %.1f s: %.2f s, %.0f us per message, ratio %.2f\n",
                sleep, median(lineWall) - sleep, (median(lineWall) - sleep) * per, median(awakeRatio));
    return allOk ? 0 : 1;
}
