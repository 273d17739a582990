// The voicemail IMAP account against a real dovecot: voicemails stored on the server come back
// through FETCH and parse to the same audio, headers and transcription; flags, search and expunge
// change the real mailbox; a greeting built as MIME goes up by APPEND on the folder session and
// comes back whole.
#include "outside/KorvelCommon/Etpan/SessionExtension.h"
#include "tests/support/Dovecot.h"
#include "voicemail/imap/VVMCtCoreAccount.h"

#include <gtest/gtest.h>
#include <libetpan/libetpan.h>

#include <cstring>
#include <string>
#include <vector>

using KorvelVisualVoicemail::Ct::VVMCtCoreAccount;
using KorvelVisualVoicemail::Data::ServerMessage;
using TestSupport::Dovecot;
namespace Enums = KorvelVisualVoicemail::Enums;
using Enums::MailboxType;

namespace {

constexpr int kStartTls = 1;
constexpr int kAuth = 7;

// Since 37 is odd, any 256 consecutive steps run through all byte values, so NUL, CR, LF and bytes
// above 0x7f all occur in the audio. A transfer that treats it as text, or stops at a NUL, cannot
// give back the same string.
std::string audioBytes()
{
    std::string bytes = "#!AMR\n";
    for (int i = 0; i < 3000; ++i)
        bytes += static_cast<char>((i * 37 + 11) % 256);
    return bytes;
}

// Turns each group of three bytes into four characters of six bits, pads the rest with '=', and
// then breaks the result into lines.
std::string base64Lines(const std::string& bytes)
{
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8)
            | static_cast<unsigned char>(bytes[i + 2]);
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += alphabet[v & 63];
    }
    // One or two bytes are left over. The single byte "a" (0x61) gives "YQ==": two characters
    // carry its eight bits and two pads fill the group. The 3006 bytes of audioBytes() divide by
    // three and skip this branch.
    if (i < bytes.size()) {
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16)
            | (i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) << 8 : 0);
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? alphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    std::string lines;
    // MIME allows at most 76 characters in a base64 line. The last, shorter line gets its CRLF
    // too, so the boundary that follows starts on a line of its own. 3006 bytes give 4008
    // characters, which makes 52 full lines and one of 56.
    for (std::size_t at = 0; at < out.size(); at += 76)
        lines += out.substr(at, 76) + "\r\n";
    return lines;
}

// A voicemail as a carrier's server delivers it: the audio part's type written in capitals, a
// quoted-printable transcription whose lines look like headers.
std::string voicemail(const std::string& audio)
{
    // The tests below check these values, so change both together. In the transcription "=C3=A9"
    // is one UTF-8 letter, and the "=" before the line end is a soft break that vanishes on
    // decoding.
    return "From: +15551234567@vm.example\r\n"
           "To: +12125550100@vm.example\r\n"
           "Date: Tue, 15 Dec 2026 10:20:30 +0000\r\n"
           "Subject: voice mail\r\n"
           "Content-Duration: 12\r\n"
           "X-Transcription-State: Ready\r\n"
           "MIME-Version: 1.0\r\n"
           "Content-Type: multipart/mixed; boundary=\"----=_Part_77_88\"\r\n"
           "\r\n"
           "------=_Part_77_88\r\n"
           "Content-Type: AUDIO/AMR\r\n"
           "Content-Transfer-Encoding: base64\r\n"
           "Content-ID: <vm-audio>\r\n"
           "\r\n"
           + base64Lines(audio) +
           "------=_Part_77_88\r\n"
           "Content-Type: text/plain; charset=utf-8\r\n"
           "Content-Transfer-Encoding: quoted-printable\r\n"
           "X-Transcription-result: Successful\r\n"
           "X-Transcription-language: en-US\r\n"
           "\r\n"
           "Hi, it's Ren=C3=A9e. Call me back =\r\nat five)\r\n"
           "From: not a header\r\n"
           "------=_Part_77_88--\r\n";
}

// The tests share one server, so messages left by one test are still in the mailbox when the next
// runs. They therefore find their own messages by uid and make no claim about the mailbox's total
// count.
class VoicemailDovecotTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_Server = new Dovecot(); }
    static void TearDownTestSuite()
    {
        delete s_Server;
        s_Server = nullptr;
    }
    // Valid only between SetUpTestSuite and TearDownTestSuite, as it dereferences the shared
    // pointer.
    static Dovecot& server() { return *s_Server; }

    // Opens a new connection for the given mailbox, by initToServer for a folder session and by
    // connectToServer otherwise. A failed login is recorded as a test failure, but the account is
    // still returned and belongs to the caller.
    std::unique_ptr<VVMCtCoreAccount> connected(MailboxType mailbox, bool folderSession)
    {
        auto account = std::make_unique<VVMCtCoreAccount>(mailbox, server().caFile(), folderSession);
        const bool ok = folderSession
            ? account->initToServer(server().host(), server().imapPort(), server().caFile(), kStartTls, kAuth,
                                    server().user(), server().password())
            : account->connectToServer(server().host(), server().imapPort(), server().caFile(), kStartTls, kAuth,
                                       server().user(), server().password());
        EXPECT_TRUE(ok) << account->getLastError().text << " / " << account->getLastSSLError();
        return account;
    }

    // APPENDs a message through a new folder session of the mailbox and returns its new uid.
    std::uint32_t append(MailboxType mailbox, const std::string& text)
    {
        auto account = connected(mailbox, true);
        return append(*account, text, nullptr);
    }

    // The same on the folder session of a connected account.
    static std::uint32_t append(VVMCtCoreAccount& account, const std::string& text, const char* flag)
    {
        // mail_flags_free releases the list together with its strings, so the flag is duplicated
        // with strdup rather than passed as a literal. A null flag leaves the list empty and the
        // message is stored without a keyword.
        clist* list = clist_new();
        if (flag != nullptr)
            clist_insert_after(list, clist_end(list), strdup(flag));
        mail_flags* flags = mail_flags_new(0, list);
        const int r = mailfolder_append_message_flags_progress(account.folderStruct, text.data(), text.size(),
                                                               flags, "a", 10, 1, nullptr);
        mail_flags_free(flags);
        EXPECT_EQ(r, MAIL_NO_ERROR);
        // The tagged completion line: "<tag> OK [APPENDUID <validity> <uid>] ...".
        mailimap* imap = account.getFolderImapSession();
        // The buffer is libetpan's and is reused by the session, so its text is copied out before
        // another command runs.
        const std::string completion(imap->imap_stream_buffer->str, imap->imap_stream_buffer->len);
        const std::size_t code = completion.find("[APPENDUID ");
        EXPECT_NE(code, std::string::npos) << completion;
        // EXPECT_NE does not leave the function, so this return keeps the parsing below off a
        // missing code. IMAP uids start at 1, which makes 0 a clear "none".
        if (code == std::string::npos)
            return 0;
        // "[APPENDUID " is 11 characters long, so the search for a blank starts at the validity
        // number and finds the one after it. For "[APPENDUID 5 42]" the text from "42]" on is
        // parsed, and stoul stops at the bracket.
        return static_cast<std::uint32_t>(std::stoul(completion.substr(completion.find(' ', code + 11) + 1)));
    }

    static Dovecot* s_Server;
};
Dovecot* VoicemailDovecotTest::s_Server = nullptr;

// The progress lambda captures nothing and writes here instead; clear it before a fetch whose
// progress is checked.
std::vector<int> g_Percents;

} // namespace

TEST_F(VoicemailDovecotTest, FetchesAndParsesARealVoicemail)
{
    const std::string audio = audioBytes();
    // Stored over a connection of its own before the reading account selects the mailbox, so the
    // message is already there when that account looks.
    const std::uint32_t uid = append(MailboxType::Inbox, voicemail(audio));
    auto account = connected(MailboxType::Inbox, false);

    g_Percents.clear();
    const ServerMessage whole = account->fetchUid(uid, MailboxType::Inbox, 10, 1, [](const char* contextId, int percent) {
        EXPECT_STREQ(contextId, "7:V");
        g_Percents.push_back(percent);
    }, "7:V");
    EXPECT_EQ(whole.getUid(), uid);
    EXPECT_TRUE(whole.getContainsAttachment());
    EXPECT_EQ(whole.getAttachmentData(), audio);
    EXPECT_EQ(whole.getAttContentTypeHeader(), "audio/amr");
    // The soft break has joined two lines, the CRLF inside the text has become LF and the last
    // line end is gone. The literal is split after \xA9 because a hex escape takes in all hex
    // digits that follow, and the "e" would be one of them.
    EXPECT_EQ(whole.getTranscriptionText(), "Hi, it's Ren\xC3\xA9" "e. Call me back at five)\nFrom: not a header");
    EXPECT_FALSE(g_Percents.empty()); // one message with progress asked for
    EXPECT_EQ(whole.getFromHeader(), "+15551234567@vm.example");
    EXPECT_EQ(whole.getContentTypeHeader(), "multipart/mixed; boundary=\"----=_Part_77_88\"");
    const auto row = whole.toKrVoicemailInternal();
    // The row keeps the bare ten digits: the "+1" and the domain of the From header are dropped.
    EXPECT_EQ(row.getFromEndpoint(), "5551234567");
    EXPECT_EQ(row.getDurationSecs(), 12);
    EXPECT_EQ(row.getTranscriptionState(), Enums::TranscriptionState::Ready);
    EXPECT_EQ(row.getTranscriptionResult(), Enums::TranscriptionResult::Successful);
    // The message was appended without a flag, and fetching it above has not marked it as seen.
    EXPECT_TRUE(row.isUnseenFlag());

    // Headers and flags only; the transcription comes from the part fetches and is merged in.
    const auto headers = account->fetchUidsFlagsHeaders({uid}, MailboxType::Inbox);
    ASSERT_EQ(headers.size(), 1u);
    EXPECT_FALSE(headers[0].getContainsAttachment());
    EXPECT_TRUE(headers[0].getHasTranscriptionHeaders());
    EXPECT_EQ(headers[0].getTranscriptionText(), whole.getTranscriptionText());
    EXPECT_EQ(headers[0].getTranscriptionXTranscriptionResultHeader(), "Successful");

    const auto certain = account->fetchUidsCertainHeaders({uid}, {"Content-Duration", "From"}, MailboxType::Inbox);
    ASSERT_EQ(certain.size(), 1u);
    EXPECT_EQ(certain[0].getContentDurationHeader(), "12");
    // The stored message does have a subject, but it was not asked for, so the field stays empty.
    EXPECT_EQ(certain[0].getSubjectHeader(), "");
}

TEST_F(VoicemailDovecotTest, SearchesFlagsAndExpungesTheRealMailbox)
{
    // A server gives out uids in rising order within a mailbox, so first is smaller than second
    // and the search below can name both in that order.
    const auto first = static_cast<std::uint32_t>(server().addMessage("INBOX", voicemail("a")));
    const auto second = static_cast<std::uint32_t>(server().addMessage("INBOX", voicemail("b")));
    auto account = connected(MailboxType::Inbox, false);

    EXPECT_EQ(account->getUidsSince(first, MailboxType::Inbox), (std::vector<std::uint32_t>{first, second}));
    // In IMAP a range "n:*" takes in the newest message even when its uid is below n. The server
    // may thus answer with second here, and the account has to drop it.
    EXPECT_EQ(account->getUidsSince(second + 5, MailboxType::Inbox), std::vector<std::uint32_t>{});

    EXPECT_TRUE(account->updateFlag({first, second}, Enums::ServerFlag::Seen, true, MailboxType::Inbox));
    EXPECT_TRUE(account->fetchUid(first, MailboxType::Inbox, 0, 0, nullptr, "").hasFlag(Enums::ServerFlag::Seen));
    EXPECT_TRUE(account->updateFlag({first}, Enums::ServerFlag::Seen, false, MailboxType::Inbox));
    // This also shows that fetching a whole message does not set Seen: the fetch two lines up
    // would otherwise have put the flag back or this one would find it.
    EXPECT_FALSE(account->fetchUid(first, MailboxType::Inbox, 0, 0, nullptr, "").hasFlag(Enums::ServerFlag::Seen));

    EXPECT_TRUE(account->updateFlag({first}, Enums::ServerFlag::Deleted, true, MailboxType::Inbox));
    // Expunge removes the messages marked Deleted. The second one carries just Seen and has to
    // survive, which is checked against the server's own list rather than the account's view.
    EXPECT_TRUE(account->expunge(MailboxType::Inbox));
    const auto left = server().uids("INBOX");
    EXPECT_EQ(std::count(left.begin(), left.end(), first), 0);
    EXPECT_EQ(std::count(left.begin(), left.end(), second), 1);
    EXPECT_EQ(account->fetchUid(first, MailboxType::Inbox, 0, 0, nullptr, "").getUid(), 0u); // gone: no message
}

TEST_F(VoicemailDovecotTest, UploadsAGreetingOnTheFolderSessionAndReadsItBack)
{
    // A folder session is needed here, because both the APPEND and the session swap below work on
    // folderStruct.
    auto account = connected(MailboxType::Greetings, true);
    mailimap* folderImap = account->getFolderImapSession();
    ASSERT_NE(folderImap, nullptr);

    // A cached session (driver name in any case) leads to its ancestor's connection.
    mailsession* real = account->folderStruct->fld_session;
    // Copies the real driver and changes its name alone, so the fake session differs from the real
    // one just in what the lookup reads: the name and the ancestor.
    mailsession_driver cachedDriver = *real->sess_driver;
    char cachedName[] = "IMAP-CACHED";
    cachedDriver.sess_name = cachedName;
    imap_cached_session_state_data cachedData{};
    cachedData.imap_ancestor = real;
    mailsession cached{&cachedData, &cachedDriver};
    account->folderStruct->fld_session = &cached;
    EXPECT_EQ(account->getFolderImapSession(), folderImap);
    // The fake session lives on this stack frame, and the APPEND below needs the real connection,
    // so the folder must get its own session back first.
    account->folderStruct->fld_session = real;

    ServerMessage greeting(MailboxType::Greetings, Enums::MessageDeviceType::PrimaryAndroidBasic);
    greeting.setHeaders({{"X-CNS-Greeting-Type", "voice-signature"}, {"Subject", "append voice signature"},
                         {"MIME-Version", "1.0"}, {"Message-ID", "KRM_1797330030_abcdefghijklmno"},
                         {"Content-Duration", "3"}});
    greeting.setPartHeaders({{"Content-Type", "audio/amr"}, {"Content-Transfer-Encoding", "base64"}});
    const std::string audio = audioBytes();
    greeting.setAttachmentData(audio);
    // The audio is set as raw bytes; toData builds the MIME text, with the part headers above
    // announcing base64.
    const std::string text = greeting.toData();

    // The keyword goes along with the APPEND itself and is read back below as GreetingActive,
    // without a separate flag command.
    const std::uint32_t uid = append(*account, text, "$CNS-Greeting-On");
    const auto back = account->fetchUidsFlagsHeadersBody({uid}, MailboxType::Greetings, 0, 0, nullptr, "");
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].getAttachmentData(), audio);
    EXPECT_TRUE(back[0].hasFlag(Enums::ServerFlag::GreetingActive));
    const auto row = back[0].toKrGreetingInternal();
    // The type comes from the "voice-signature" header, not from the subject.
    EXPECT_EQ(row.getType(), Enums::GreetingType::Name);
    EXPECT_TRUE(row.getActiveFlag());
    EXPECT_EQ(row.getDurationSecs(), 3);
    EXPECT_EQ(row.getUid(), uid);

    EXPECT_TRUE(account->updateFlag({uid}, Enums::ServerFlag::GreetingActive, false, MailboxType::Greetings));
    EXPECT_FALSE(account->fetchUidsFlagsHeaders({uid}, MailboxType::Greetings)[0].hasFlag(
        Enums::ServerFlag::GreetingActive));
}
