#include "tests/support/ImapMailbox.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <set>
#include <sstream>

namespace TestSupport {

namespace {

std::vector<std::string> words(const std::string& line)
{
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string word; in >> word;)
        out.push_back(word);
    return out;
}

std::string upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

std::string base64(const std::string& bytes)
{
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8 | (unsigned char)bytes[i + 2];
        out += {alphabet[v >> 18], alphabet[(v >> 12) & 63], alphabet[(v >> 6) & 63], alphabet[v & 63]};
        if (out.size() % 78 == 76)
            out += "\r\n";
    }
    if (i + 1 == bytes.size()) {
        const unsigned v = (unsigned char)bytes[i] << 16;
        out += {alphabet[v >> 18], alphabet[(v >> 12) & 63], '=', '='};
    } else if (i + 2 == bytes.size()) {
        const unsigned v = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8;
        out += {alphabet[v >> 18], alphabet[(v >> 12) & 63], alphabet[(v >> 6) & 63], '='};
    }
    return out;
}

// A UID set as a client writes it: "5", "7,6,5", "3:9", "1:*".
std::set<uint32_t> uidSet(const std::string& text)
{
    std::set<uint32_t> uids;
    std::istringstream in(text);
    for (std::string item; std::getline(in, item, ',');) {
        const size_t colon = item.find(':');
        const auto number = [](const std::string& n) -> uint32_t {
            return n == "*" ? std::numeric_limits<uint32_t>::max() : uint32_t(std::strtoul(n.c_str(), nullptr, 10));
        };
        if (colon == std::string::npos) {
            uids.insert(number(item));
            continue;
        }
        uint32_t low = number(item.substr(0, colon)), high = number(item.substr(colon + 1));
        if (low > high)
            std::swap(low, high);
        for (uint64_t uid = low; uid <= high && uids.size() < 100000; ++uid)
            uids.insert(uint32_t(uid));
    }
    return uids;
}

} // namespace

ImapMailbox::ImapMailbox(std::string user, std::string password, std::string marks)
    : m_User(std::move(user)), m_Password(std::move(password)), m_Marks(std::move(marks))
{
    m_LastMark = static_cast<uint32_t>(std::strtoul(m_Marks.c_str(), nullptr, 10));
}

uint32_t ImapMailbox::deliver(Message message)
{
    std::lock_guard lock(m_Mutex);
    message.uid = m_Messages.empty() ? 1 : m_Messages.rbegin()->first + 1;
    if (message.date.empty()) {
        const std::time_t now = std::time(nullptr);
        std::tm utc{};
        char text[40];
        if (gmtime_r(&now, &utc) && std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &utc))
            message.date = text;
    }
    const uint32_t uid = message.uid;
    m_ChangeMarks[uid] = ++m_LastMark;
    m_Messages[uid] = std::move(message);
    ++m_Deliveries;
    return uid;
}

std::string ImapMailbox::news(const std::string& lastLine)
{
    const std::vector<std::string> w = words(lastLine);
    if (w.size() < 2 || upper(w[1]) != "XIDLE")
        return {};
    std::lock_guard lock(m_Mutex);
    if (m_DeliveriesTold == m_Deliveries)
        return {};
    m_DeliveriesTold = m_Deliveries;
    return "* XUPDATE\r\n";
}

void ImapMailbox::add(Message message)
{
    std::lock_guard lock(m_Mutex);
    m_Added.insert(message.uid);
    m_Messages[message.uid] = std::move(message);
}

// "store <last mark>\n", then per message a line "<uid> <mark> <sizes of its six texts>\n"
// followed by the texts themselves.
std::string ImapMailbox::save() const
{
    std::lock_guard lock(m_Mutex);
    std::string out = "store " + std::to_string(m_LastMark) + "\n";
    for (const auto& [uid, message] : m_Messages) {
        if (m_Added.count(uid) || !message.media.empty())
            continue;
        const auto mark = m_ChangeMarks.find(uid);
        out += std::to_string(uid) + " " + std::to_string(mark == m_ChangeMarks.end() ? 0 : mark->second);
        for (const std::string* text :
             {&message.conversation, &message.from, &message.to, &message.text, &message.raw, &message.date})
            out += " " + std::to_string(text->size());
        out += "\n" + message.conversation + message.from + message.to + message.text + message.raw + message.date;
    }
    return out;
}

void ImapMailbox::restore(const std::string& saved)
{
    constexpr size_t MaxText = 16u << 20;
    std::map<uint32_t, Message> messages;
    std::map<uint32_t, uint32_t> marks;
    size_t at = saved.find('\n');
    if (saved.rfind("store ", 0) != 0 || at == std::string::npos)
        return;
    const uint32_t lastMark = uint32_t(std::strtoul(saved.c_str() + 6, nullptr, 10));
    ++at;
    while (at < saved.size()) {
        const size_t end = saved.find('\n', at);
        if (end == std::string::npos)
            return;
        std::istringstream head(saved.substr(at, end - at));
        uint32_t uid = 0, mark = 0;
        size_t sizes[6] = {};
        head >> uid >> mark;
        for (size_t& size : sizes)
            head >> size;
        if (!head || uid == 0)
            return;
        at = end + 1;
        Message message;
        message.uid = uid;
        for (auto [text, size] : {std::pair{&message.conversation, sizes[0]}, {&message.from, sizes[1]},
                                  {&message.to, sizes[2]}, {&message.text, sizes[3]}, {&message.raw, sizes[4]},
                                  {&message.date, sizes[5]}}) {
            if (size > MaxText || size > saved.size() - at)
                return;
            *text = saved.substr(at, size);
            at += size;
        }
        if (mark != 0)
            marks[uid] = mark;
        messages[uid] = std::move(message);
    }
    std::lock_guard lock(m_Mutex);
    for (auto& [uid, message] : messages)
        if (!m_Added.count(uid))
            m_Messages[uid] = std::move(message);
    for (const auto& [uid, mark] : marks)
        if (!m_Added.count(uid))
            m_ChangeMarks[uid] = mark;
    m_LastMark = std::max(m_LastMark, lastMark);
}

void ImapMailbox::breakTextFetches(uint32_t uid, std::vector<Fault> faults)
{
    std::lock_guard lock(m_Mutex);
    m_BrokenUid = uid;
    m_Faults = std::move(faults);
}

ScriptedImapServer::Responder ImapMailbox::responder()
{
    return [this](const std::string& line) { return answer(line); };
}

std::string ImapMailbox::messageId(uint32_t uid) { return "<m" + std::to_string(uid) + "@store>"; }

std::string ImapMailbox::text(const Message& message) const
{
    if (!message.raw.empty()) {
        std::string raw = message.raw;
        const size_t at = raw.find("Message-ID: ");
        if (at != std::string::npos) {
            const size_t end = raw.find("\r\n", at);
            raw.replace(at, (end == std::string::npos ? raw.size() : end) - at, "Message-ID: " + messageId(message.uid));
        }
        return raw;
    }
    return "Date: " + (message.date.empty() ? std::string("Thu, 17 Dec 2026 10:00:00 GMT") : message.date) + "\r\n"
           "From: " + message.from + "\r\n"
           "To: " + message.to + "\r\n"
           "Message-ID: " + messageId(message.uid) + "\r\n"
           "Content-Type: multipart/mixed; boundary=\"----=_Part_7_1\"\r\n"
           "\r\n"
           "------=_Part_7_1\r\n"
           "Content-Type: text/plain; charset=utf-8\r\n"
           "Content-Transfer-Encoding: 7bit\r\n"
           "\r\n" + message.text + "\r\n"
           "------=_Part_7_1--\r\n";
}

std::string ImapMailbox::media(const Message& message) const
{
    std::string body = "Content-Type: multipart/related; boundary=\"----=_Part_9_9\"\r\n\r\n";
    body += "------=_Part_9_9\r\nContent-Type: text/plain\r\n\r\n" + message.text + "\r\n";
    int id = 0;
    for (const Media& part : message.media)
        body += "------=_Part_9_9\r\nContent-Type: " + part.contentType +
                "\r\nContent-Transfer-Encoding: base64\r\nContent-ID: <p" + std::to_string(++id) + ">\r\n\r\n" +
                base64(part.bytes) + "\r\n";
    return body + "------=_Part_9_9--\r\n";
}

ScriptedImapServer::Answer ImapMailbox::fetch(const std::string& tag, const std::string& set, bool attachments)
{
    std::string out;
    int number = 0;
    const std::set<uint32_t> uids = uidSet(set);
    std::optional<Fault> fault;
    if (!attachments && !m_Faults.empty() && uids.count(m_BrokenUid)) {
        fault = m_Faults.front();
        m_Faults.erase(m_Faults.begin());
    }
    if (fault == Fault::Refused)
        return {tag + " NO [500] UID FETCH refused\r\n"};
    for (uint32_t uid : uids) {
        const auto found = m_Messages.find(uid);
        if (found == m_Messages.end())
            continue;
        const Message& message = found->second;
        const std::string flags = message.media.empty() ? (message.seen ? "(\\Seen)" : "()")
                                                        : (message.seen ? "(\\Seen Image)" : "(Image)");
        const std::string body = attachments ? media(message) : text(message);
        (attachments ? m_MediaFetches : m_TextFetches)[uid]++;
        out += "* " + std::to_string(++number) + " FETCH (UID " + std::to_string(uid) + " XMCR (" + m_Marks +
               ") FLAGS " + flags + (attachments ? " BODY[ATTACHMENTS] {" : " BODY[HEADER+TEXT] {") +
               std::to_string(body.size()) + "}\r\n";
        if (fault == Fault::CutInLiteral && uid == m_BrokenUid)
            return {out + body.substr(0, body.size() / 2), true};
        out += body + ")\r\n";
        if (fault == Fault::Garbage && uid == m_BrokenUid)
            out += std::string("\x01\xfe%% UID ") + std::to_string(uid) + " ))) {\r\n";
    }
    return {out + tag + " OK [200] UID FETCH completed\r\n"};
}

std::string ImapMailbox::list(const std::string& tag, const std::string& from, size_t count) const
{
    const uint32_t below = from == "*" ? std::numeric_limits<uint32_t>::max() : uint32_t(std::strtoul(from.c_str(), nullptr, 10));
    // A conversation is listed under its newest message that was not appended: an APPEND during a
    // walk does not move its conversation past the walk's pages (a carrier's store reports such a
    // change through CHANGEDSINCEMCR, which this store does not answer). One with appended
    // messages only is listed under its newest.
    std::map<std::string, uint32_t> newest, newestAppended;
    for (const auto& [uid, message] : m_Messages) {
        auto& mark = message.raw.empty() ? newest[message.conversation] : newestAppended[message.conversation];
        mark = std::max(mark, uid);
    }
    for (const auto& [participant, uid] : newestAppended)
        newest.emplace(participant, uid);
    std::vector<std::pair<uint32_t, std::string>> order;
    for (const auto& [participant, uid] : newest)
        if (uid <= below)
            order.emplace_back(uid, participant);
    std::sort(order.rbegin(), order.rend());
    std::string out;
    for (size_t i = 0; i < order.size() && i < count; ++i)
        out += "* " + std::to_string(i + 1) + " XCONV PARTICIPANTID " + order[i].second + " UID " +
               std::to_string(order[i].first) + "\r\n";
    return out + tag + " OK [200] XCONV LIST completed\r\n";
}

std::string ImapMailbox::conversation(const std::string& tag, const std::string& participant, const std::string& from,
                                      size_t count) const
{
    const uint32_t below = uint32_t(std::strtoul(from.c_str(), nullptr, 10));
    std::string out;
    size_t listed = 0;
    for (auto it = m_Messages.rbegin(); it != m_Messages.rend() && listed < count; ++it)
        if (it->first <= below && it->second.conversation == participant)
            out += "* " + std::to_string(++listed) + " XCONV FETCH PARTICIPANTID " + participant + " UID " +
                   std::to_string(it->first) + "\r\n";
    return out + tag + " OK [200] XCONV FETCH completed\r\n";
}

ScriptedImapServer::Answer ImapMailbox::answer(const std::string& line)
{
    if (line.empty())
        return {"* OK [CAPABILITY " + std::string(Capabilities) + "] ready\r\n"};
    std::lock_guard lock(m_Mutex);
    if (upper(line) == "DONE")
        return {m_IdleTag + " OK XIDLE [200] Command successful\r\n"};
    const std::vector<std::string> w = words(line.substr(0, line.find("\r\n")));
    if (w.size() < 2)
        return {"* BAD no command\r\n"};
    const std::string& tag = w[0];
    const std::string command = upper(w[1]);
    const auto ok = [&](const std::string& text) { return ScriptedImapServer::Answer{tag + " OK " + text + "\r\n"}; };
    if (command == "LOGIN")
        return w.size() == 4 && w[2] == m_User && w[3] == m_Password ? ok("logged in")
                                                                     : ScriptedImapServer::Answer{tag + " NO login failed\r\n"};
    if (command == "SELECT") {
        const uint32_t next = m_Messages.empty() ? 1 : m_Messages.rbegin()->first + 1;
        return {"* " + std::to_string(m_Messages.size()) + " EXISTS\r\n* OK [UIDNEXT " + std::to_string(next) +
                "] next\r\n" + tag + " OK [READ-WRITE] SELECT completed XMCR " + m_Marks + "\r\n"};
    }
    if (command == "LOGOUT")
        return {"* BYE logging out\r\n" + tag + " OK LOGOUT completed\r\n", true};
    if (command == "XCONV" && w.size() >= 7 && upper(w[2]) == "LIST")
        return {list(tag, w[4], std::strtoul(w[6].c_str(), nullptr, 10))};
    if (command == "XCONV" && w.size() >= 9 && upper(w[2]) == "FETCH")
        return {conversation(tag, w[4], w[6], std::strtoul(w[8].c_str(), nullptr, 10))};
    if (command == "UID" && w.size() >= 4 && upper(w[2]) == "FETCH" && !m_RefusedItem.empty() &&
        line.find(m_RefusedItem) != std::string::npos) {
        ++m_Refusals;
        return {tag + " BAD Error in IMAP command UID FETCH: Invalid fetch item " + m_RefusedItem + "\r\n"};
    }
    if (command == "UID" && w.size() >= 4 && upper(w[2]) == "FETCH") {
        if (const size_t at = line.find("(CHANGEDSINCEMCR ("); at != std::string::npos) {
            // The messages delivered since the client's primary mark.
            const auto since = std::strtoul(line.c_str() + at + 18, nullptr, 10);
            std::string out;
            for (const auto& [uid, mark] : m_ChangeMarks)
                if (mark > since && m_Messages.count(uid))
                    out += "* " + std::to_string(uid) + " FETCH (UID " + std::to_string(uid) + " XMCR (" +
                           std::to_string(mark) + " " + std::to_string(mark) + ") Message-ID (" + messageId(uid) +
                           "))\r\n";
            return {out + tag + " OK [200] FETCH completed\r\n"};
        }
        return fetch(tag, w[3], line.find("[ATTACHMENTS]") != std::string::npos);
    }
    if (command == "UID" && w.size() >= 6 && upper(w[2]) == "SEARCH" && upper(w[3]) == "HEADER" &&
        upper(w[4]) == "MESSAGE-ID") {
        // The appended messages that carry this Message-ID header.
        std::string wanted = w[5];
        if (wanted.size() >= 2 && wanted.front() == '"' && wanted.back() == '"')
            wanted = wanted.substr(1, wanted.size() - 2);
        std::string found;
        for (const auto& [uid, message] : m_Messages)
            if (!wanted.empty() && message.raw.find("\r\nMessage-ID: " + wanted + "\r\n") != std::string::npos)
                found += " " + std::to_string(uid);
        return {"* SEARCH" + found + "\r\n" + tag + " OK [200] SEARCH completed\r\n"};
    }
    if (command == "UID" && w.size() >= 6 && upper(w[2]) == "STORE" && upper(w[4]) == "+FLAGS" &&
        line.find("\\Seen") != std::string::npos) {
        // The store keeps the mark as a change of the message, as the carrier's store does.
        const uint32_t uid = uint32_t(std::strtoul(w[3].c_str(), nullptr, 10));
        const auto found = m_Messages.find(uid);
        if (found != m_Messages.end() && !found->second.seen) {
            found->second.seen = true;
            m_ChangeMarks[uid] = ++m_LastMark;
            ++m_Deliveries;
        }
        return ok("[200] STORE completed");
    }
    if (command == "XIDLE") {
        m_IdleTag = tag;
        return {"+ idling\r\n"};
    }
    if (command == "APPEND") {
        // The store keeps the message under a UID and a Message-ID of its own, and names the id.
        const size_t end = line.find("\r\n");
        const std::string raw = end == std::string::npos ? "" : line.substr(end + 2);
        m_Appended.push_back(raw);
        const auto header = [&raw](const std::string& name) {
            const size_t at = raw.find("\r\n" + name + ": ");
            if (at == std::string::npos)
                return std::string();
            const size_t from = at + name.size() + 4;
            return raw.substr(from, raw.find("\r\n", from) - from);
        };
        Message kept;
        kept.uid = (m_Messages.empty() ? 0 : m_Messages.rbegin()->first) + 1;
        kept.from = header("From");
        kept.to = header("To");
        kept.raw = raw;
        std::vector<std::string> numbers{kept.from};
        std::istringstream to(kept.to);
        for (std::string number; std::getline(to, number, ',');)
            numbers.push_back(number);
        std::sort(numbers.begin(), numbers.end());
        numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
        for (const std::string& number : numbers)
            kept.conversation += (kept.conversation.empty() ? "" : ";") + number;
        const uint32_t uid = kept.uid;
        m_Messages[uid] = std::move(kept);
        return ok("[Message-ID " + messageId(uid) + "] [200] APPEND completed");
    }
    return ok("[200] done");
}

std::map<uint32_t, int> ImapMailbox::textFetches() const
{
    std::lock_guard lock(m_Mutex);
    return m_TextFetches;
}

std::map<uint32_t, int> ImapMailbox::mediaFetches() const
{
    std::lock_guard lock(m_Mutex);
    return m_MediaFetches;
}

void ImapMailbox::refuseFetchItem(const std::string& item)
{
    std::lock_guard lock(m_Mutex);
    m_RefusedItem = item;
}

int ImapMailbox::refusals() const
{
    std::lock_guard lock(m_Mutex);
    return m_Refusals;
}

std::vector<std::string> ImapMailbox::appended() const
{
    std::lock_guard lock(m_Mutex);
    return m_Appended;
}

} // namespace TestSupport
