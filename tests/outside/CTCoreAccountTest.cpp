// The common library's IMAP account against a real dovecot: TLS and STARTTLS, the certificate and
// host-name checks made before any secret leaves, login failures, folder sessions and the raw
// command and append extensions.
#include "outside/KorvelCommon/Ct/CTCoreAccount.h"
#include "outside/KorvelCommon/Ct/MailCoreUtilities.h"
#include "outside/KorvelCommon/Etpan/SessionExtension.h"
#include "tests/support/Dovecot.h"
#include "tests/support/Environment.h"
#include "tests/support/ScriptedImapServer.h"
#include "tests/support/SecretSearch.h"
#include "tests/support/ServerProcess.h"
#include "tests/support/TempDir.h"

#include <Poco/Net/Context.h>
#include <Poco/Net/SecureServerSocket.h>
#include <Poco/Net/SecureStreamSocket.h>
#include <Poco/Net/SSLManager.h>
#include <gtest/gtest.h>
#include <libetpan/libetpan.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

using TestSupport::Dovecot;

namespace {

constexpr int kStartTls = 1;
// Unlike kind 1, which starts on the plain IMAP port and upgrades there, this kind goes to the
// IMAPS port and speaks TLS from the first byte.
constexpr int kTls = 3;
constexpr int kVoicemailAuth = 7;

// Gives the tests the session that the account keeps for its subclasses.
class Account : public Ct::CTCoreAccount {
public:
    using Ct::CTCoreAccount::CTCoreAccount;
    // Set after connectToServer(). It is null after disconnect(), and also after initToServer(),
    // whose connection hangs off folderStruct instead.
    mailimap* session() const { return getSession(); }

    std::string raw(const std::string& command)
    {
        std::string response, error;
        // EXPECT records a failure without leaving the method, so the caller still gets whatever
        // response holds and its own checks run too.
        EXPECT_TRUE(sendCustomCommand(command, response, error, "", 0, 0, nullptr)) << error;
        return response;
    }
};

std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Everything the mail layer logs for one module while the object lives.
class LogCapture {
public:
    explicit LogCapture(const std::string& module) : m_Module(module)
    {
        Ct::MailCoreUtilities::RegisterModule(module);
        // Log and error lines share this one callback, so they land in a single text in order of
        // arrival. It holds a pointer to this object, which therefore must not move while
        // registered. The lock is needed because accounts log from whichever thread they run on.
        auto add = [this](const char* text) {
            TestSupport::SecretSearch::inspect(text, "mail layer log line");
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Text += text;
            m_Text += '\n';
        };
        Ct::MailCoreUtilities::RegisterLogMethod(module, add);
        Ct::MailCoreUtilities::RegisterErrorMethod(module, add);
    }
    ~LogCapture()
    {
        // Both callbacks are taken out before the members they write to are destroyed.
        Ct::MailCoreUtilities::UnregisterLogMethod(m_Module);
        Ct::MailCoreUtilities::UnregisterErrorMethod(m_Module);
        Ct::MailCoreUtilities::UnregisterModule();
    }
    std::string text()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Text;
    }

private:
    std::string m_Module;
    std::mutex m_Mutex;
    std::string m_Text;
};

// A TLS server that presents a given certificate, greets like IMAP and records what it is sent.
class TlsGreeter {
public:
    // Port 0 lets the system pick a free port, which port() reads back. VERIFY_NONE means that the
    // client is not asked for a certificate of its own; the checks under test are the client's.
    TlsGreeter(const std::string& certFile, const std::string& keyFile)
        : m_Context(new Poco::Net::Context(Poco::Net::Context::TLS_SERVER_USE, keyFile, certFile, "",
                                           Poco::Net::Context::VERIFY_NONE)),
          m_Server(Poco::Net::SocketAddress("127.0.0.1", 0), 64, m_Context)
    {
        // Started in the constructor's body rather than its initialiser list, because the thread
        // uses m_Mutex and m_Received, which are declared after m_Thread and would not exist yet.
        // It serves one connection and then ends.
        m_Thread = std::thread([this] {
            // The client under test may refuse the certificate and close while this writes.
            TestSupport::blockSigpipeInThisThread();
            // A client that refuses the certificate makes the TLS calls here throw, which is an
            // expected outcome. An exception that left the thread function would end the whole
            // test program.
            try {
                Poco::Net::SecureStreamSocket client = m_Server.acceptConnection();
                client.sendBytes("* OK ready\r\n", 12);
                char buffer[1024];
                client.setReceiveTimeout(Poco::Timespan(5, 0));
                // Records until the client closes or stays silent for five seconds, when the
                // receive timeout throws and ends the thread. The lock is taken per piece, so
                // received() can read in between.
                for (int n; (n = client.receiveBytes(buffer, sizeof buffer)) > 0;) {
                    std::lock_guard<std::mutex> lock(m_Mutex);
                    m_Received.append(buffer, static_cast<std::size_t>(n));
                }
            } catch (...) {
            }
        });
    }
    ~TlsGreeter()
    {
        m_Server.close();
        m_Thread.join();
    }
    int port() const { return m_Server.address().port(); }
    std::string received()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Received;
    }

private:
    Poco::Net::Context::Ptr m_Context;
    Poco::Net::SecureServerSocket m_Server;
    std::thread m_Thread;
    std::mutex m_Mutex;
    std::string m_Received;
};

class CTCoreAccountTest : public ::testing::Test {
protected:
    // One dovecot serves the whole suite, so its log and the mail that tests append carry over
    // from one test to the next. A test must not count on an empty mailbox or an empty log.
    static void SetUpTestSuite() { s_Server = new Dovecot(); }
    static void TearDownTestSuite()
    {
        delete s_Server;
        s_Server = nullptr;
    }
    static Dovecot& server() { return *s_Server; }
    // Any kind other than kTls gets the plain IMAP port, which is also where STARTTLS begins.
    static int port(int kind) { return kind == kTls ? server().imapsPort() : server().imapPort(); }

    static Dovecot* s_Server;
};
Dovecot* CTCoreAccountTest::s_Server = nullptr;

// The body has a lone ")" and a "{5}" on lines of their own, which look like the end of a FETCH
// reply and the start of an IMAP literal. A reader that searched for such marks instead of
// counting the literal's bytes would cut the message short.
const char* kMessage = "From: a@example.com\r\nSubject: hello\r\n\r\nbody line\r\n)\r\n{5}\r\nend\r\n";

} // namespace

// Makes four logins with a new account each: both TLS kinds, each with the CA as a path and as PEM
// text. A success must leave no mail error and no TLS error behind, and disconnect() must take the
// session away.
TEST_F(CTCoreAccountTest, ConnectsOverTlsAndStartTlsWithTheCaAsFileOrData)
{
    const std::string pem = readFile(server().caFile());
    for (int kind : {kTls, kStartTls}) {
        for (const std::string& ca : {server().caFile(), pem}) {
            SCOPED_TRACE(std::to_string(kind) + (ca == pem ? " PEM data" : " file"));
            Account account("INBOX", ca);
            ASSERT_TRUE(account.connectToServer(server().host(), port(kind), ca, kind, kVoicemailAuth,
                                                server().user(), server().password()))
                << account.getLastError().text << " / " << account.getLastSSLError();
            EXPECT_TRUE(account.isConnected());
            EXPECT_NE(account.session(), nullptr);
            EXPECT_EQ(account.getLastError().code, 0);
            EXPECT_EQ(account.getLastSSLError(), "");
            // A tagged completion reads "<tag> OK ...", so the search includes the spaces on both
            // sides of the word.
            EXPECT_NE(account.raw("NOOP").find(" OK "), std::string::npos);
            account.disconnect();
            EXPECT_FALSE(account.isConnected());
            EXPECT_EQ(account.session(), nullptr);
        }
    }
}

TEST_F(CTCoreAccountTest, RefusesAServerSignedByAnotherCaBeforeTheSecretIsSent)
{
    // Earlier tests may have logged in to the same dovecot. Only the log text after this offset
    // belongs to this test.
    const std::size_t logBefore = server().log().size();
    for (int kind : {kTls, kStartTls}) {
        SCOPED_TRACE(kind);
        LogCapture log("CoreAccountTest");
        // The account trusts only an authority that did not sign dovecot's certificate, so the
        // user and password are right and the TLS check alone can stop the login.
        Account account("INBOX", server().certificates().otherCaFile());
        EXPECT_FALSE(account.connectToServer(server().host(), port(kind), server().certificates().otherCaFile(),
                                             kind, kVoicemailAuth, server().user(), server().password()));
        EXPECT_EQ(account.getLastError().code, MAIL_ERROR_SSL);
        EXPECT_NE(account.getLastSSLError().find("certificate verify failed"), std::string::npos)
            << account.getLastSSLError();
        EXPECT_FALSE(account.isConnected());
        EXPECT_EQ(log.text().find(server().password()), std::string::npos);
    }
    // dovecot saw no login at all.
    const std::string serverLog = server().log().substr(logBefore);
    EXPECT_EQ(serverLog.find("Login: user=<"), std::string::npos) << serverLog;
}

// Kind 1 is STARTTLS, but TLS from the first byte for a server the host named as implicit TLS:
// dovecot's IMAPS port is reached under kind 1 only while it is named so, its STARTTLS port only
// while it is not.
TEST_F(CTCoreAccountTest, KindOneSpeaksImplicitTlsToAServerNamedSo)
{
    struct Case {
        const char* name;
        unsigned short port;
        bool implicit;
        bool connects;
    } cases[] = {{"IMAPS port named implicit", server().imapsPort(), true, true},
                 {"STARTTLS port named implicit", server().imapPort(), true, false},
                 {"STARTTLS port", server().imapPort(), false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The naming is static and goes by host and port, so it is made before the account
        // connects and outlives that account. In the second case the client starts a TLS handshake
        // on a port that speaks plain IMAP first, hence the handshake failure expected below.
        Account::setImplicitTls(server().host(), c.port, c.implicit);
        Account account("INBOX", server().caFile());
        account.setConnectTimeout(10);
        EXPECT_EQ(account.connectToServer(server().host(), c.port, server().caFile(), kStartTls, kVoicemailAuth,
                                          server().user(), server().password()),
                  c.connects)
            << account.getLastError().text << " / " << account.getLastSSLError();
        if (!c.connects)
            EXPECT_EQ(account.getLastSSLError(), "TLS handshake failed");
        // Taken back after each case. Otherwise the STARTTLS port would still count as implicit
        // TLS in the third case and in the other tests that use kind 1 on it.
        Account::setImplicitTls(server().host(), c.port, false);
    }
}

TEST_F(CTCoreAccountTest, ChecksTheNameOrAddressDialledAndTrustsOnlyTheGivenAuthority)
{
    // The certificate names localhost and 127.0.0.1: both pass.
    for (const std::string& host : {std::string("localhost"), std::string("127.0.0.1")}) {
        Account account("INBOX", server().caFile());
        EXPECT_TRUE(account.connectToServer(host, server().imapsPort(), server().caFile(), kTls, kVoicemailAuth,
                                            server().user(), server().password()))
            << host << ": " << account.getLastError().text << " / " << account.getLastSSLError();
    }
    // No authority given: the system's, which never signed the test server.
    Account system("INBOX", "");
    EXPECT_FALSE(system.connectToServer(server().host(), server().imapsPort(), "", kTls, kVoicemailAuth,
                                        server().user(), server().password()));
    // The server is up and the password is right, so the code must name TLS as the cause, not the
    // connection or the login.
    EXPECT_EQ(system.getLastError().code, MAIL_ERROR_SSL);
    // A file that is not there, and data without a certificate, trust nobody.
    for (const std::string& ca : {std::string("/nonexistent/ca.pem"),
                                  std::string("-----BEGIN CERTIFICATE-----\nnot base64\n-----END CERTIFICATE-----\n")}) {
        Account account("INBOX", ca);
        EXPECT_FALSE(account.connectToServer(server().host(), server().imapsPort(), ca, kTls, kVoicemailAuth,
                                             server().user(), server().password()));
        EXPECT_EQ(account.getLastError().code, MAIL_ERROR_SSL);
        // The exact text is left open, because a missing file and unreadable PEM data fail for
        // different reasons. It only has to say something.
        EXPECT_NE(account.getLastSSLError(), "");
    }
}

TEST_F(CTCoreAccountTest, TrustsABundleOfTwoInEitherOrderAndEveryAcceptedForm)
{
    // Strips the line ends after the last certificate, so that the ":" of the joined form directly
    // follows "-----END CERTIFICATE-----".
    auto trimmed = [](std::string pem) {
        while (!pem.empty() && (pem.back() == '\n' || pem.back() == '\r'))
            pem.pop_back();
        return pem;
    };
    // Puts a '\r' before every '\n', so "a\nb" becomes "a\r\nb". The input must have bare '\n'
    // line ends, or they would come out as "\r\r\n".
    auto crlf = [](const std::string& text) {
        std::string out;
        for (char c : text) {
            if (c == '\n')
                out += '\r';
            out += c;
        }
        return out;
    };
    const std::string ours = readFile(server().caFile());
    const std::string other = readFile(server().certificates().otherCaFile());
    TestSupport::TempDir dir("tessel-ca-bundle");
    int files = 0;
    // Both orders are needed: code that read only the first certificate of a bundle would pass
    // with ours first and fail with ours second.
    for (const auto& [first, second] : {std::pair{ours, other}, std::pair{other, ours}}) {
        const std::string bundle = first + second;
        const std::string bundleFile = (dir / ("bundle" + std::to_string(++files) + ".pem")).string();
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before an account reads it.
        std::ofstream(bundleFile) << bundle;
        // A plain bundle, with CRLF line ends, the libraries' ":"-joined form, and a file.
        for (const std::string& ca : {bundle, crlf(bundle), trimmed(first) + ":" + trimmed(second), bundleFile}) {
            SCOPED_TRACE(ca.substr(0, 40) + (first == ours ? " (ours first)" : " (ours second)"));
            Account account("INBOX", ca);
            EXPECT_TRUE(account.connectToServer(server().host(), server().imapsPort(), ca, kTls, kVoicemailAuth,
                                                server().user(), server().password()))
                << account.getLastError().text << " / " << account.getLastSSLError();
        }
    }
    // A configured CA that gives no certificate never falls back to the system's authorities, and
    // a bundle of only other authorities is refused.
    const std::string emptyFile = (dir / "empty.pem").string();
    std::ofstream(emptyFile) << "\n";
    // The first entry holds no certificate at all. The second holds the wrong authority twice, and
    // the third holds it once, followed by text that is no certificate.
    for (const std::string& ca : {emptyFile, other + other, trimmed(other) + ":garbage"}) {
        Account account("INBOX", ca);
        EXPECT_FALSE(account.connectToServer(server().host(), server().imapsPort(), ca, kTls, kVoicemailAuth,
                                             server().user(), server().password()));
        EXPECT_EQ(account.getLastError().code, MAIL_ERROR_SSL);
    }
}

TEST_F(CTCoreAccountTest, RefusesACertificateForAnotherHost)
{
    const auto& certs = server().certificates();
    // Unlike dovecot, the greeter keeps the bytes it is sent, so the test can look for the secret
    // and the LOGIN command in them directly.
    TlsGreeter greeter(certs.wrongHostCertFile(), certs.wrongHostKeyFile());
    Account account("INBOX", certs.caFile());
    EXPECT_FALSE(account.connectToServer("127.0.0.1", greeter.port(), certs.caFile(), kTls, kVoicemailAuth,
                                         "bob", "never-sent-secret"));
    EXPECT_EQ(account.getLastError().code, MAIL_ERROR_SSL);
    // OpenSSL describes a wrong name as a hostname or IP address mismatch. Looking for that word
    // shows that the name was the reason, and not an untrusted signer.
    EXPECT_NE(account.getLastSSLError().find("mismatch"), std::string::npos) << account.getLastSSLError();
    EXPECT_EQ(greeter.received().find("never-sent-secret"), std::string::npos);
    EXPECT_EQ(greeter.received().find("LOGIN"), std::string::npos);
}

TEST_F(CTCoreAccountTest, ReportsAWrongPasswordAndAMissingMailboxAndNeverLogsTheSecret)
{
    TestSupport::SecretSearch::remember("not-the-password");
    LogCapture log("CoreAccountTest");
    Account wrong("INBOX", server().caFile());
    EXPECT_FALSE(wrong.connectToServer(server().host(), server().imapsPort(), server().caFile(), kTls,
                                       kVoicemailAuth, server().user(), "not-the-password"));
    EXPECT_EQ(wrong.getLastError().code, MAIL_ERROR_LOGIN);
    // The TLS part went well before the password was refused, so a login failure must leave the
    // TLS error text empty.
    EXPECT_EQ(wrong.getLastSSLError(), "");
    EXPECT_FALSE(wrong.isConnected());

    // The name of mailbox type 0 (an empty quoted name) is no mailbox: refused cleanly.
    for (const std::string& mailbox : {std::string("\"\""), std::string("Unknown")}) {
        // Each missing mailbox is tried in both forms. The direct form must report that the folder
        // was not found, and the folder form must leave folderStruct null so that no caller can
        // use a half-opened folder.
        Account none(mailbox, server().caFile());
        EXPECT_FALSE(none.connectToServer(server().host(), server().imapsPort(), server().caFile(), kTls,
                                          kVoicemailAuth, server().user(), server().password()));
        EXPECT_EQ(none.getLastError().code, MAIL_ERROR_FOLDER_NOT_FOUND) << none.getLastError().text;
        Account noneFolder(mailbox, server().caFile());
        EXPECT_FALSE(noneFolder.initToServer(server().host(), server().imapsPort(), server().caFile(), kTls,
                                             kVoicemailAuth, server().user(), server().password()));
        EXPECT_EQ(noneFolder.folderStruct, nullptr);
    }

    // Kind 0 is neither of the TLS kinds. Even though dovecot listens on this port and the
    // password is right, the attempt must end as a connection error.
    Account plain("INBOX", server().caFile());
    EXPECT_FALSE(plain.connectToServer(server().host(), server().imapPort(), server().caFile(), 0, kVoicemailAuth,
                                       server().user(), server().password()));
    EXPECT_EQ(plain.getLastError().code, MAIL_ERROR_CONNECT);

    // Nobody listens on the free port, so the connection itself fails. This must be told apart
    // from the TLS failure that the same kind can give.
    Account refused("INBOX", server().caFile());
    EXPECT_FALSE(refused.connectToServer(server().host(), TestSupport::freeLoopbackPort(), server().caFile(), kTls,
                                         kVoicemailAuth, server().user(), server().password()));
    EXPECT_EQ(refused.getLastError().code, MAIL_ERROR_CONNECT);

    // Built on a thread of the module, run on one that never registered: the lines still reach it.
    Account elsewhere("INBOX", server().caFile());
    // Joined at once, because the lambda refers to the locals here and its lines must be in the
    // log before the text is read below.
    std::thread([&] {
        EXPECT_FALSE(elsewhere.connectToServer(server().host(), server().imapsPort(), server().caFile(), kTls,
                                               kVoicemailAuth, "someone-else", "not-the-password"));
    }).join();

    // The lines that must be present are checked first: they prove that the capture worked. On an
    // empty log the two searches for passwords would pass without showing anything.
    const std::string logged = log.text();
    EXPECT_NE(logged.find("CTCoreAccount::connectToServer: server = 127.0.0.1"), std::string::npos);
    EXPECT_NE(logged.find("user = someone-else"), std::string::npos) << logged;
    EXPECT_NE(logged.find("CTCoreAccount: [" + std::to_string(MAIL_ERROR_LOGIN) + "]"), std::string::npos) << logged;
    EXPECT_EQ(logged.find(server().password()), std::string::npos);
    EXPECT_EQ(logged.find("not-the-password"), std::string::npos);
}

TEST_F(CTCoreAccountTest, FolderSessionAppendsWithProgressAndRawCommandsStayInStep)
{
    Account account("GREETINGS", server().caFile());
    ASSERT_TRUE(account.initToServer(server().host(), server().imapPort(), server().caFile(), kStartTls,
                                     kVoicemailAuth, server().user(), server().password()))
        << account.getLastError().text << " / " << account.getLastSSLError();
    ASSERT_NE(account.folderStruct, nullptr);
    EXPECT_EQ(mailfolder_connect(account.folderStruct), MAIL_NO_ERROR); // already open: nothing more
    EXPECT_EQ(account.session(), nullptr);                                 // no direct session in this form

    // Static because the progress callback is a plain function pointer: its lambda cannot capture
    // locals. The list survives a repeated run of the test, hence the clear().
    static std::vector<int> percents;
    percents.clear();
    std::string big(300000, 'x');
    const std::string message = std::string(kMessage) + big + "\r\n";
    clist* flagList = clist_new();
    // The flag is copied with strdup because mail_flags_new takes over the list and its strings,
    // and mail_flags_free frees them all. A string literal here would be passed to free().
    clist_insert_after(flagList, clist_end(flagList), strdup("$CNS-Greeting-On"));
    mail_flags* flags = mail_flags_new(0, flagList);
    const int r = mailfolder_append_message_flags_progress(
        account.folderStruct, message.data(), message.size(), flags, "ctx", 1, 0,
        [](const char* contextId, int percent) {
            EXPECT_STREQ(contextId, "ctx");
            percents.push_back(percent);
        });
    // Freed before the result is checked, since a failing ASSERT returns from the test at once and
    // would leak the flags.
    mail_flags_free(flags);
    ASSERT_EQ(r, MAIL_NO_ERROR);
    EXPECT_FALSE(percents.empty());
    // The append was given a step of 1 after the context, so each report must be at least one
    // percent above the last: no value comes twice and none goes back.
    for (std::size_t i = 1; i < percents.size(); ++i)
        EXPECT_GE(percents[i] - percents[i - 1], 1);

    // The folder's IMAP connection, as the voicemail account finds it.
    mailimap* imap = static_cast<imap_session_state_data*>(account.folderStruct->fld_session->sess_data)->imap_session;
    // The stream buffer still holds the end of the append's reply. It has to be copied before the
    // next command on this connection replaces it.
    const std::string completion(imap->imap_stream_buffer->str, imap->imap_stream_buffer->len);
    EXPECT_NE(completion.find("OK [APPENDUID "), std::string::npos) << completion;

    // Raw commands on that connection, before and after libetpan's own, keep the tags in step.
    char* buffer = nullptr;
    size_t length = 0;
    // On success the reply comes in a malloc'd buffer that the caller frees, so it is copied into
    // a string by its length first.
    ASSERT_EQ(mailimap_executeSimpleCmd(imap, "UID SEARCH ALL", &buffer, &length), 0);
    const std::string search(buffer, length);
    free(buffer);
    EXPECT_EQ(search.rfind("* SEARCH ", 0), 0u) << search;
    // "* SEARCH " is 9 characters long, so the first UID starts at index 9 and ends before the
    // next space or CR. In "* SEARCH 12 13\r\n" the search finds index 11, the length is 2 and the
    // result is "12".
    const std::string uid = search.substr(9, search.find_first_of(" \r", 9) - 9);
    EXPECT_EQ(mailimap_noop(imap), MAILIMAP_NO_ERROR);

    static std::vector<int> fetchPercents;
    fetchPercents.clear();
    // BODY.PEEK[] fetches the whole message without setting its \Seen flag. The step is 10 this
    // time, which the loop over fetchPercents checks.
    ASSERT_EQ(mailimap_executeSimpleCmdProgress(imap, ("UID FETCH " + uid + " (FLAGS BODY.PEEK[])").c_str(),
                                                &buffer, &length, "f", 10, 0,
                                                [](const char*, int percent) { fetchPercents.push_back(percent); }),
              0);
    const std::string fetched(buffer, length);
    free(buffer);
    EXPECT_NE(fetched.find("$CNS-Greeting-On"), std::string::npos);
    // The literal must announce the exact size and then hold every byte. kMessage has 63 bytes,
    // the filler 300000 and the last line end 2, so the text looked for starts with "{300065}".
    // The ")" and "{5}" lines inside must not end it early.
    EXPECT_NE(fetched.find("{" + std::to_string(message.size()) + "}\r\n" + message), std::string::npos);
    EXPECT_NE(fetched.find(" OK "), std::string::npos);
    EXPECT_FALSE(fetchPercents.empty());
    for (std::size_t i = 1; i < fetchPercents.size(); ++i)
        EXPECT_GE(fetchPercents[i] - fetchPercents[i - 1], 10);
    EXPECT_EQ(mailimap_noop(imap), MAILIMAP_NO_ERROR);

    // A command that holds a line break is refused without sending anything.
    ASSERT_NE(mailimap_executeSimpleCmd(imap, "NOOP\r\nA1 LOGOUT", &buffer, &length), 0);
    free(buffer);
    // If the second line of the refused command had reached the server, its LOGOUT would have
    // closed the connection and this NOOP would fail.
    EXPECT_EQ(mailimap_noop(imap), MAILIMAP_NO_ERROR);
    // The imap pointer belongs to the folder's session, so it must not be used after this call.
    account.disconnect();
    EXPECT_EQ(account.folderStruct, nullptr);
}

TEST_F(CTCoreAccountTest, MessagingFormConnectsAppendsIdlesAndCancels)
{
    // This constructor takes the server and the login but opens nothing. The connection starts
    // with reconnectServer().
    Account account(server().host(), server().imapsPort(), server().caFile(), kTls, 0, server().user(),
                    server().password());
    EXPECT_FALSE(account.isConnected());
    ASSERT_TRUE(account.reconnectServer()) << account.getLastError().text;
    std::string response, error;
    ASSERT_TRUE(account.sendAppendCommand(kMessage, response, error, "", 0, 0, nullptr)) << error;
    EXPECT_NE(response.find("OK [APPENDUID"), std::string::npos) << response;
    // Connects again after the append, so the mailbox is known to hold at least one message and
    // its highest UID cannot be below 1.
    ASSERT_TRUE(account.reconnectServer());
    EXPECT_GE(account.getMaxLastUid(), 1u);

    ASSERT_TRUE(account.idleCommand("IDLE"));
    server().addMessage("INBOX", "Subject: pushed\r\n\r\nx\r\n");
    std::string pushed;
    // One read() may bring other untagged news before the EXISTS line, so up to five are tried.
    // The limit keeps the loop from going on for ever when the line never comes.
    for (int i = 0; i < 5 && pushed.find("EXISTS") == std::string::npos; ++i)
        pushed = account.read();
    EXPECT_NE(pushed.find("EXISTS"), std::string::npos) << pushed;
    // Ending the IDLE only writes its end: the server's confirmation is the next read().
    EXPECT_TRUE(account.idleAbort());
    EXPECT_FALSE(account.idleAbort()); // nothing left to end
    std::string completion;
    for (int i = 0; i < 5 && (completion.empty() || completion[0] == '*'); ++i)
        completion = account.read(); // untagged news may come first
    EXPECT_NE(completion.find(" OK "), std::string::npos) << completion;

    // From another thread while read() blocks: that read() gets the confirmation.
    ASSERT_TRUE(account.idleCommand("IDLE"));
    // The result is carried out of the thread and checked after the join. It is atomic because one
    // thread writes it and the other reads it.
    std::atomic<bool> aborted{false};
    std::thread aborter([&] {
        // The pause gives the main thread time to block in read(), which is the case to be tested.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        aborted = account.idleAbort();
    });
    completion = account.read();
    aborter.join();
    EXPECT_TRUE(aborted.load());
    EXPECT_NE(completion.find(" OK "), std::string::npos) << completion;
    EXPECT_NE(account.raw("NOOP").find(" OK "), std::string::npos); // and the session goes on

    // cancel() from another thread ends a read that would block for good.
    ASSERT_TRUE(account.idleCommand("IDLE"));
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        account.cancel();
    });
    // A cancelled read gives an empty string, unlike the read ended by idleAbort(), which still
    // gets the server's confirmation. The session is over after this, so only disconnect()
    // follows.
    EXPECT_EQ(account.read(), "");
    canceller.join();
    account.disconnect();
}

TEST_F(CTCoreAccountTest, ManyAccountsConnectAtOnceOnTheirOwnThreads)
{
    // Every voicemail task owns an account on its own thread; they share nothing.
    std::atomic<int> succeeded{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        // The loop's i is captured by value, because it changes while the threads run. The account
        // lives inside the lambda, so it is built, used and destroyed on one thread.
        threads.emplace_back([&, i] {
            Account account(i % 2 ? "GREETINGS" : "INBOX", server().caFile());
            // Threads 0, 3 and 6 use STARTTLS and the others TLS, while odd numbers open a folder
            // session and even ones a direct one. Together the eight cover all four combinations:
            // for example 0 is direct with STARTTLS and 3 is a folder with STARTTLS.
            const int kind = i % 3 ? kTls : kStartTls;
            const bool ok = i % 2
                ? account.initToServer(server().host(), port(kind), server().caFile(), kind, kVoicemailAuth,
                                       server().user(), server().password())
                : account.connectToServer(server().host(), port(kind), server().caFile(), kind, kVoicemailAuth,
                                          server().user(), server().password());
            if (ok)
                ++succeeded;
        });
    }
    // All threads must end before the count is read, and before the locals they refer to are gone.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(succeeded.load(), 8);
}

TEST(CTCoreAccountRefusalTest, ALoginRefusalCarriesTheServersOwnCode)
{
    // A server may number its refusal ("NO [479] ..."); callers tell such codes apart, so the code
    // becomes the last error's. Anything else stays a login error.
    struct Case {
        std::string reply;
        int code;
    };
    // The number counts only when it stands in closed brackets right after the status word, whose
    // case does not matter. "NO [479] Login failed" gives 479, while a word in the brackets, a
    // missing "]" or a number at the end of the text gives MAIL_ERROR_LOGIN.
    for (const Case& c : std::vector<Case>{{"<tag> NO [479] Login failed", 479},
                                           {"<tag> NO [450] Not a subscriber", 450},
                                           {"<tag> bad [400] Missing token", 400},
                                           {"<tag> NO [AUTHENTICATIONFAILED] Wrong password", MAIL_ERROR_LOGIN},
                                           {"<tag> NO [479 Login failed", MAIL_ERROR_LOGIN},
                                           {"<tag> NO Login failed [479]", MAIL_ERROR_LOGIN}}) {
        SCOPED_TRACE(c.reply);
        TestSupport::ScriptedImapServer server(TestSupport::ScriptedImapServer::Security::ImplicitTls);
        // The script ends with the refusal. No SELECT is expected, because a refused login must go
        // no further.
        server.sendLine("* OK ready").expectLine("<tag> LOGIN alice secret").sendLine(c.reply);
        Account account("INBOX", server.caFile());
        account.setTimeout(30);
        EXPECT_FALSE(account.connectToServer(server.host(), server.port(), server.caFile(), kTls, 0, "alice",
                                             "secret"));
        EXPECT_EQ(account.getLastError().code, c.code) << account.getLastError().text;
        EXPECT_EQ(account.getLastSSLError(), "");
        EXPECT_TRUE(server.waitUntilPlayed()) << server.problem();
    }
}

TEST(CTCoreAccountCutTest, AConnectionEndingInsideALiteralEndsEveryStepOfTheLogin)
{
    // libetpan parses the greeting, LOGIN and SELECT itself; a literal the server never finishes must
    // end each of them as a failure, not as a read that waits for ever.
    using Server = TestSupport::ScriptedImapServer;
    // The literal announces 10 bytes but only "abc" follows, so the parser still waits for 7 more
    // when the connection closes.
    const std::string cut = "* 1 FETCH (BODY[] {10}\r\nabc";
    struct Case {
        const char* name;
        Server::Security security;
        int kind;
        // Kept as a function because each case gets its own server, which is made only in the
        // loop. The lambdas refer to cut, so it has to outlive the list of cases.
        std::function<void(Server&)> script;
    };
    const std::vector<Case> cases{
        {"greeting", Server::Security::ImplicitTls, kTls, [&](Server& s) { s.send(cut).closeConnection(); }},
        // Before TLS the end of the connection is a plain read of nothing.
        {"greeting before STARTTLS", Server::Security::Plain, kStartTls,
         [&](Server& s) { s.send(cut).closeConnection(); }},
        {"STARTTLS", Server::Security::Plain, kStartTls,
         [&](Server& s) {
             // The greeting already lists the capabilities, and the script expects STARTTLS
             // straight after it, with no CAPABILITY command in between.
             s.sendLine("* OK [CAPABILITY IMAP4rev1 STARTTLS] ready")
                 .expectLine("<tag> STARTTLS")
                 .send(cut)
                 .closeConnection();
         }},
        {"greeting that is no greeting", Server::Security::ImplicitTls, kTls,
         [&](Server& s) { s.sendLine("garbage").closeConnection(); }},
        {"LOGIN", Server::Security::ImplicitTls, kTls,
         [&](Server& s) { s.sendLine("* OK ready").expectLine("<tag> LOGIN alice secret").send(cut).closeConnection(); }},
        {"SELECT", Server::Security::ImplicitTls, kTls,
         [&](Server& s) {
             // In this case the login itself succeeds and the cut comes while INBOX is being
             // opened. The account must still end up not connected.
             s.sendLine("* OK ready")
                 .expectLine("<tag> LOGIN alice secret")
                 .sendLine("<tag> OK in")
                 .expectLine("<tag> SELECT INBOX")
                 .send(cut)
                 .closeConnection();
         }},
        {"LOGIN after STARTTLS", Server::Security::Plain, kStartTls,
         [&](Server& s) {
             // Here the cut reaches the parser through the TLS layer that STARTTLS added. The
             // script expects the password only after startTls(), never on the plain connection.
             s.sendLine("* OK [CAPABILITY IMAP4rev1 STARTTLS] ready")
                 .expectLine("<tag> STARTTLS")
                 .sendLine("<tag> OK begin TLS")
                 .startTls()
                 .expectLine("<tag> LOGIN alice secret")
                 .send(cut)
                 .closeConnection();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Server server(c.security);
        // The script is set up before the account connects, so the server has its greeting ready
        // when the connection arrives.
        c.script(server);
        Account account("INBOX", server.caFile());
        account.setTimeout(30);
        EXPECT_FALSE(account.connectToServer(server.host(), server.port(), server.caFile(), c.kind, 0, "alice",
                                             "secret"));
        EXPECT_FALSE(account.isConnected());
        // Only a nonzero code is required, since the cases fail at different steps of the login.
        EXPECT_NE(account.getLastError().code, 0);
        EXPECT_TRUE(server.waitUntilPlayed()) << server.problem();
    }
}
