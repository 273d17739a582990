// The IMAP engine's tasks against a scripted server, for what no real server does on demand:
// answers cut off or garbled, unsolicited news inside an answer, refused logins, and replies held
// until the test has cancelled the run.
#include "tests/support/Certificates.h"
#include "tests/support/RunTool.h"
#include "tests/support/ScriptedImapServer.h"
#include "tests/support/WaitScale.h"
#include "tests/voicemail/EngineFixture.h"
#include "voicemail/api/StatusConfig.h"
#include "voicemail/imap/ImapAppendTask.h"
#include "voicemail/imap/ImapTask.h"
#include "voicemail/imap/ImapSyncServerMessageTask.h"
#include "voicemail/imap/ImapUpdateFlagTask.h"

#include <cstdlib>
#include <future>

using namespace EngineTest;
using Enums::MailboxType;
using Enums::ServerTask;
using KorvelVisualVoicemail::Data::StatusConfig;
using KorvelVisualVoicemail::Imap::ImapSyncServerMessageTask;
using TestSupport::ScriptedImapServer;

namespace {

const std::string Password = "scripted-Pw-31";

std::string literal(const std::string& data) { return "{" + std::to_string(data.size()) + "}\r\n" + data; }

// Greeting, STARTTLS, login and SELECT of INBOX (UIDVALIDITY 7 unless given).
void scriptLogin(ScriptedImapServer& server, int uidValidity = 7)
{
    server.sendLine("* OK [CAPABILITY IMAP4rev1 STARTTLS] ready")
        .expectLine("<tag> STARTTLS")
        .sendLine("<tag> OK begin TLS")
        .startTls()
        .expectLine("<tag> LOGIN alice " + Password)
        .sendLine("<tag> OK logged in")
        .expectLine("<tag> SELECT INBOX")
        .sendLine("* 2 EXISTS")
        .sendLine("* OK [UIDVALIDITY " + std::to_string(uidValidity) + "] uids valid")
        .sendLine("<tag> OK [READ-WRITE] selected");
}

// The answer to the CAPABILITY command a task sends before it relies on an extension.
void scriptCapabilities(ScriptedImapServer& server, const std::string& names = "IMAP4rev1 METADATA QUOTA UIDPLUS")
{
    server.expectLine("<tag> CAPABILITY").sendLine("* CAPABILITY " + names).sendLine("<tag> OK done");
}

std::string fetchAnswer(std::uint32_t uid, const std::string& message)
{
    return "* 1 FETCH (UID " + std::to_string(uid) + " FLAGS () BODY[] " + literal(message) + ")";
}

// One full synchronisation of INBOX with an empty store, run on a thread of the test's.
std::future<void> runSync(std::atomic<bool>& cancel)
{
    return std::async(std::launch::async, [&cancel] {
        ImapSyncServerMessageTask task({}, {}, MailboxType::Inbox, MailboxType::None,
                                       ServerTask::SyncServerMessageVoicemails, true);
        task.call(cancel);
    });
}

bool received(ScriptedImapServer& server, const std::string& part)
{
    return eventually([&] { return server.received().find(part) != std::string::npos; });
}

} // namespace

TEST(EngineScripted, BadAnswersEndInAnErrorAndLeaveTheStoreAsItWas)
{
    const std::string message = voicemailMessage(audio(5));
    struct Case {
        const char* name;
        std::function<void(ScriptedImapServer&)> answer; // the reply to the fetch of uid 5
        bool stored;                                      // the voicemail arrives whole
        std::string error;                                // the Error event's text ("" for none)
    };
    const std::vector<Case> cases = {
        {"cut mid-literal",
         [&](ScriptedImapServer& s) {
             s.send("* 1 FETCH (UID 5 FLAGS () BODY[] {" + std::to_string(message.size()) + "}\r\n" +
                    message.substr(0, 400))
                 .closeConnection();
         },
         false, "conn Error SyncServerMessageVoicemails Error during processing|"},
        {"garbage, then the line drops",
         [&](ScriptedImapServer& s) { s.send("\x01\x02 ))(( {99999999999}\r\n\xff garbage").closeConnection(); },
         false, "conn Error SyncServerMessageVoicemails Error during processing|"},
        {"a server that says NO",
         [&](ScriptedImapServer& s) { s.sendLine("<tag> NO [SERVERBUG] fetch failed"); }, false,
         "conn Error SyncServerMessageVoicemails Error during processing|IMAP Error: "},
        {"mailbox news around and inside the answer",
         [&](ScriptedImapServer& s) {
             s.sendLine("* 3 EXISTS")
                 .sendLine(fetchAnswer(5, message))
                 .sendLine("* 2 EXPUNGE")
                 .sendLine("* 4 FETCH (FLAGS (\\Seen))")
                 .sendLine("<tag> OK done");
         },
         true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedImapServer server;
        TestSupport::TempDir dir{"tessel-vvm-scripted"};
        ClientOnServer vvm(server.caFile(), server.host(), server.port(), "alice", Password, dir);
        scriptLogin(server);
        server.expectLine("<tag> UID SEARCH UID 1:*").sendLine("* SEARCH 5").sendLine("<tag> OK done");
        server.expectLine("<tag> UID FETCH 5 (FLAGS BODY.PEEK[])");
        c.answer(server);

        std::atomic<bool> cancel{false};
        runSync(cancel).get();
        const Data::KrVoicemailInternal voicemail = vvm.store().getVoicemailMessage(5u);
        EXPECT_EQ(voicemail.hasId(), c.stored);
        if (c.stored) {
            EXPECT_EQ(vvm.audioOf(voicemail.getAttachmentId()), audio(5));
            EXPECT_TRUE(vvm.recorder.waitFor("conn SyncEnd SyncServerMessageVoicemails"));
            EXPECT_EQ(vvm.files().size(), 1u);
        } else {
            EXPECT_FALSE(vvm.store().getAttachmentForVoicemail(5u).hasId()) << "no progress row left behind";
            EXPECT_TRUE(vvm.files().empty());
        }
        if (!c.error.empty()) {
            ASSERT_TRUE(vvm.recorder.waitFor("conn Error")) << ::testing::PrintToString(vvm.recorder.all());
            const auto events = vvm.recorder.all();
            const auto error = std::find_if(events.begin(), events.end(),
                                            [](const std::string& e) { return e.rfind("conn Error", 0) == 0; });
            EXPECT_EQ(error->rfind(c.error, 0), 0u) << *error;
            EXPECT_EQ(vvm.recorder.count("conn SyncEnd"), 0u);
            // The next synchronisation completes.
            vvm.recorder.clear();
            scriptLogin(server);
            server.expectLine("<tag> UID SEARCH UID 1:*").sendLine("* SEARCH 5").sendLine("<tag> OK done");
            server.expectLine("<tag> UID FETCH 5 (FLAGS BODY.PEEK[])")
                .sendLine(fetchAnswer(5, message))
                .sendLine("<tag> OK done");
            runSync(cancel).get();
            const Data::KrVoicemailInternal later = vvm.store().getVoicemailMessage(5u);
            ASSERT_TRUE(later.hasId());
            EXPECT_EQ(vvm.audioOf(later.getAttachmentId()), audio(5));
            EXPECT_TRUE(vvm.recorder.waitFor("conn SyncEnd SyncServerMessageVoicemails"));
            EXPECT_EQ(vvm.files().size(), 1u);
        } else {
            EXPECT_EQ(vvm.recorder.count("conn Error"), 0u);
        }
    }
}

// The new messages' fetches are in flight while the ones before are stored: a connection that breaks
// in the middle of the next answer still leaves the one before stored whole, and nothing of the
// broken one or of the one asked for after it.
TEST(EngineScripted, AConnectionCutInTheNextAnswerKeepsTheMessageStoredBeforeIt)
{
    const std::string broken = voicemailMessage(audio(5));
    ScriptedImapServer server;
    TestSupport::TempDir dir{"tessel-vvm-scripted"};
    ClientOnServer vvm(server.caFile(), server.host(), server.port(), "alice", Password, dir);
    scriptLogin(server);
    server.expectLine("<tag> UID SEARCH UID 1:*").sendLine("* SEARCH 4 5 6").sendLine("<tag> OK done");
    server.expectLine("<tag> UID FETCH 4 (FLAGS BODY.PEEK[])")
        .sendLine(fetchAnswer(4, voicemailMessage(audio(4))))
        .sendLine("<tag> OK done");
    server.expectLine("<tag> UID FETCH 5 (FLAGS BODY.PEEK[])")
        .send("* 2 FETCH (UID 5 FLAGS () BODY[] {" + std::to_string(broken.size()) + "}\r\n" + broken.substr(0, 400))
        .closeConnection();
    std::atomic<bool> cancel{false};
    runSync(cancel).get();
    const Data::KrVoicemailInternal stored = vvm.store().getVoicemailMessage(4u);
    ASSERT_TRUE(stored.hasId());
    EXPECT_EQ(vvm.audioOf(stored.getAttachmentId()), audio(4));
    EXPECT_FALSE(vvm.store().getVoicemailMessage(5u).hasId());
    EXPECT_FALSE(vvm.store().getAttachmentForVoicemail(5u).hasId()) << "no progress row left behind";
    EXPECT_EQ(vvm.store().getAllVoicemailMessages().size(), 1u);
    EXPECT_EQ(vvm.files().size(), 1u);
    EXPECT_FALSE(vvm.store().getAttachmentForVoicemail(6u).hasId());
    EXPECT_EQ(server.connections(), 1);
    ASSERT_TRUE(vvm.recorder.waitFor("conn Error SyncServerMessageVoicemails Error during processing|"))
        << ::testing::PrintToString(vvm.recorder.all());
    EXPECT_EQ(vvm.recorder.count("conn SyncEnd"), 0u);
}

// A login the server refuses is final: another attempt would only count one more failure against
// the account (servers lock accounts after a few). A connection that breaks is tried three times.
TEST(EngineScripted, ARefusedLoginIsTriedOnceAConnectionCutAtTheLoginThreeTimes)
{
    struct Case {
        const char* name;
        bool refused;
        int connections;
        const char* description;
    };
    for (const Case& c : {Case{"refused", true, 1, "Authentication failed"}, Case{"cut", false, 3, "Stream error"}}) {
        SCOPED_TRACE(c.name);
        ScriptedImapServer server;
        TestSupport::TempDir dir{"tessel-vvm-scripted"};
        ClientOnServer vvm(server.caFile(), server.host(), server.port(), "alice", Password, dir);
        for (int attempt = 0; attempt < 3; ++attempt) {
            server.sendLine("* OK [CAPABILITY IMAP4rev1 STARTTLS] ready")
                .expectLine("<tag> STARTTLS")
                .sendLine("<tag> OK begin TLS")
                .startTls()
                .expectLine("<tag> LOGIN alice " + Password);
            if (c.refused)
                server.sendLine("<tag> NO [AUTHENTICATIONFAILED] Authentication failed");
            server.closeConnection();
        }
        std::atomic<bool> cancel{false};
        runSync(cancel).get();
        EXPECT_EQ(server.connections(), c.connections);
        ASSERT_TRUE(vvm.recorder.waitFor("conn Error"));
        const std::string error = vvm.recorder.all().front();
        EXPECT_EQ(error.rfind("conn Error SyncServerMessageVoicemails Unable to connect|", 0), 0u) << error;
        EXPECT_NE(error.find(c.description), std::string::npos) << error;
        EXPECT_EQ(vvm.recorder.all().size(), 1u);
    }
}

TEST(EngineScripted, ACancelDuringTheSecondAttemptEndsTheRunWithoutAnEvent)
{
    ScriptedImapServer server;
    TestSupport::TempDir dir{"tessel-vvm-scripted"};
    ClientOnServer vvm(server.caFile(), server.host(), server.port(), "alice", Password, dir);
    server.setStepTimeout(std::chrono::seconds(60));
    // The first attempt fails at once. The server refuses on a connection it has taken: a close
    // scripted before the client connects would find no connection and leave the first one open.
    server.sendLine("garbage").closeConnection();
    std::atomic<bool> cancel{false};
    auto run = runSync(cancel);
    // The second attempt waits for the server's greeting: cancelled meanwhile, it still connects,
    // then stops before any work.
    const bool second = eventually([&] { return server.connections() == 2; });
    if (!second) {
        cancel = true;
        scriptLogin(server);
    }
    ASSERT_TRUE(second) << "connections = " << server.connections() << ", problem = " << server.problem();
    cancel = true;
    scriptLogin(server);
    run.get();
    EXPECT_EQ(server.connections(), 2);
    EXPECT_EQ(server.received().find("UID SEARCH"), std::string::npos);
    std::this_thread::sleep_for(200ms); // events are delivered on threads of their own
    EXPECT_TRUE(vvm.recorder.all().empty()) << ::testing::PrintToString(vvm.recorder.all());
}

TEST(EngineScripted, ACancelDuringARunKeepsWhatWasStoredAndStillEndsTheSync)
{
    ScriptedImapServer server;
    TestSupport::TempDir dir{"tessel-vvm-scripted"};
    ClientOnServer vvm(server.caFile(), server.host(), server.port(), "alice", Password, dir);
    scriptLogin(server);
    server.expectLine("<tag> UID SEARCH UID 1:*").sendLine("* SEARCH 5 6 7").sendLine("<tag> OK done");
    server.expectLine("<tag> UID FETCH 5 (FLAGS BODY.PEEK[])")
        .sendLine(fetchAnswer(5, voicemailMessage(audio(5))))
        .sendLine("<tag> OK done")
        .expectLine("<tag> UID FETCH 6 (FLAGS BODY.PEEK[])");
    std::atomic<bool> cancel{false};
    auto run = runSync(cancel);
    ASSERT_TRUE(received(server, "UID FETCH 6 "));
    // The fetches of 6 and 7 went out with the one of 5; 5 is stored while the answer for 6 is held.
    ASSERT_TRUE(eventually([&] { return vvm.store().getVoicemailMessage(5u).hasId(); }));
    cancel = true;
    const std::size_t sentBeforeTheCancel = server.received().size();
    server.sendLine(fetchAnswer(6, voicemailMessage(audio(6)))).sendLine("<tag> OK done");
    run.get();
    EXPECT_TRUE(vvm.store().getVoicemailMessage(5u).hasId());
    EXPECT_FALSE(vvm.store().getVoicemailMessage(6u).hasId());
    EXPECT_FALSE(vvm.store().getAttachmentForVoicemail(6u).hasId()) << "its progress row is gone";
    EXPECT_FALSE(vvm.store().getVoicemailMessage(7u).hasId());
    EXPECT_FALSE(vvm.store().getAttachmentForVoicemail(7u).hasId());
    EXPECT_EQ(server.received().find("UID FETCH", sentBeforeTheCancel), std::string::npos)
        << "nothing is asked for after the cancel";
    EXPECT_TRUE(vvm.recorder.waitFor("conn SyncEnd SyncServerMessageVoicemails"));
    EXPECT_EQ(vvm.recorder.count("conn Error"), 0u);
    EXPECT_EQ(vvm.files().size(), 1u);
}

// The server stops answering: the connection's own time-out (a minute) ends the run with an error.
TEST(EngineScripted, AnAnswerThatNeverComesEndsInAnErrorSlow)
{
    ScriptedImapServer server;
    server.setStepTimeout(std::chrono::minutes(3));
    TestSupport::TempDir dir{"tessel-vvm-scripted"};
    ClientOnServer vvm(server.caFile(), server.host(), server.port(), "alice", Password, dir);
    scriptLogin(server);
    server.expectLine("<tag> UID SEARCH UID 1:*");
    std::atomic<bool> cancel{false};
    runSync(cancel).get();
    ASSERT_TRUE(vvm.recorder.waitFor("conn Error SyncServerMessageVoicemails Error during processing|"))
        << ::testing::PrintToString(vvm.recorder.all());
    EXPECT_EQ(vvm.recorder.count("conn SyncEnd"), 0u);
    EXPECT_TRUE(vvm.store().getAllVoicemailMessages().empty());
}

// A delete cancelled while the server's answer to the deleted flag is held takes the flag back and
// expunges nothing.
TEST(EngineScripted, ACancelledDeleteTakesItsFlagBackAndExpungesNothing)
{
    ScriptedImapServer server;
    TestSupport::TempDir dir{"tessel-vvm-scripted"};
    ClientOnServer vvm(server.caFile(), server.host(), server.port(), "alice", Password, dir);
    scriptLogin(server);
    server.expectLine("<tag> UID STORE 5 +FLAGS (\\Deleted)");
    std::atomic<bool> cancel{false};
    auto run = std::async(std::launch::async, [&cancel] {
        Imap::ImapDeleteTask task(5, ServerTask::DeleteVoicemail, MailboxType::Inbox);
        return task.call(cancel);
    });
    ASSERT_TRUE(received(server, "UID STORE 5 +FLAGS"));
    cancel = true;
    server.sendLine("* 1 FETCH (UID 5 FLAGS (\\Deleted))")
        .sendLine("<tag> OK done")
        .expectLine("<tag> UID STORE 5 -FLAGS (\\Deleted)")
        .sendLine("* 1 FETCH (UID 5 FLAGS ())")
        .sendLine("<tag> OK done");
    EXPECT_FALSE(run.get());
    EXPECT_TRUE(server.waitUntilPlayed());
    EXPECT_EQ(server.received().find("EXPUNGE"), std::string::npos);
}


// The server holds its answer past the client's 40 s wait: the caller gets the time-out, the engine
// future is parked, the run (told to give up) takes its flag back when the answer comes, and the
// parked future is swept once it has ended. The row stays, as the server's message does.
TEST(EngineScripted, AnAnswerHeldPastTheClientsWaitIsParkedAndSweptSlow)
{
    ScriptedImapServer server;
    server.setStepTimeout(std::chrono::minutes(3));
    TestSupport::TempDir dir{"tessel-vvm-scripted"};
    ClientOnServer vvm(server.caFile(), server.host(), server.port(), "alice", Password, dir);
    Data::KrVoicemailInternal row;
    row.setId("VM_held");
    row.setUid(5);
    row.setInitialTimeSecs(1000);
    row.setUpdateTimeSecs(1000);
    ASSERT_TRUE(vvm.store().addVoicemailMessage(row));
    scriptLogin(server);
    server.expectLine("<tag> UID STORE 5 +FLAGS (\\Deleted)");
    auto result = vvm.client->deleteVoicemailMessageAsync("VM_held");
    try {
        result.get();
        ADD_FAILURE() << "no time-out";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Timeout error: Timeout waiting for IMAP response, Timeout after 40 secs");
    }
    EXPECT_EQ(vvm.client->getPendingSizes().futures, 1u);
    server.sendLine("* 1 FETCH (UID 5 FLAGS (\\Deleted))")
        .sendLine("<tag> OK done")
        .expectLine("<tag> UID STORE 5 -FLAGS (\\Deleted)")
        .sendLine("* 1 FETCH (UID 5 FLAGS ())")
        .sendLine("<tag> OK done");
    EXPECT_TRUE(server.waitUntilPlayed());
    EXPECT_TRUE(eventually([&] {
        vvm.client->removeReadyFuturesMain();
        return vvm.client->getPendingSizes().futures == 0;
    }));
    EXPECT_EQ(server.received().find("EXPUNGE"), std::string::npos);
    EXPECT_TRUE(vvm.store().getVoicemailMessage(5u).hasId());
}

namespace {

// The connection that looks up where the server keeps its greetings, once per account: greeting,
// STARTTLS, login, LIST and logout.
void scriptGreetingsLookup(ScriptedImapServer& server, const std::string& capabilities = "IMAP4rev1 STARTTLS UIDPLUS")
{
    server.sendLine("* OK [CAPABILITY " + capabilities + "] ready")
        .expectLine("<tag> STARTTLS")
        .sendLine("<tag> OK begin TLS")
        .startTls()
        .expectLine("<tag> LOGIN alice " + Password)
        .sendLine("<tag> OK logged in")
        .expectLine("<tag> LIST \"\" \"*GREETINGS\"")
        .sendLine("* LIST (\\HasNoChildren) \"/\" GREETINGS")
        .sendLine("<tag> OK listed")
        .expectLine("<tag> LOGOUT")
        .sendLine("* BYE logging out")
        .sendLine("<tag> OK done")
        .closeConnection();
}

// Greeting, STARTTLS, login and SELECT of GREETINGS, as the upload's folder session opens it
// (after the look-up of the mailbox's name when lookUp).
void scriptGreetingsLogin(ScriptedImapServer& server, bool lookUp = true)
{
    if (lookUp)
        scriptGreetingsLookup(server);
    server.sendLine("* OK [CAPABILITY IMAP4rev1 STARTTLS UIDPLUS] ready")
        .expectLine("<tag> STARTTLS")
        .sendLine("<tag> OK begin TLS")
        .startTls()
        .expectLine("<tag> LOGIN alice " + Password)
        .sendLine("<tag> OK logged in")
        .expectLine("<tag> SELECT GREETINGS")
        .sendLine("* 1 EXISTS")
        .sendLine("* OK [UIDVALIDITY 9] uids valid")
        .sendLine("<tag> OK [READ-WRITE] selected");
}

// A recorded greeting already placed in the attachment store, and the upload task for it.
struct Upload {
    Upload(ClientOnServer& vvm, const std::string& attachmentId)
        : vvm(vvm), attachmentId(attachmentId), filename(attachmentId + "_Audio.amr")
    {
        EXPECT_TRUE(vvm.store().writeAttachmentFile(audio(30, 900), vvm.attachments(), filename));
    }
    bool run(const std::atomic<bool>& cancel)
    {
        Imap::ImapAppendTask task(attachmentId,
                                  {{"X-CNS-Greeting-Type", "normal-greeting"},
                                   {"Subject", "append normal greeting"},
                                   {"Content-Duration", "4"}},
                                  vvm.attachments(), filename,
                                  {{"Content-Type", "audio/amr"}, {"Content-Transfer-Encoding", "base64"}}, false,
                                  {Enums::ServerFlag::GreetingActive}, ServerTask::NewGreetingActive,
                                  MailboxType::Greetings);
        return task.call(cancel);
    }
    ClientOnServer& vvm;
    std::string attachmentId;
    std::string filename;
};

const std::string AppendLine = "<tag> APPEND GREETINGS ($CNS-Greeting-On) {*}";

} // namespace

TEST(EngineScripted, GreetingUploadAnswersWithAndWithoutAUid)
{
    struct Case {
        const char* name;
        std::string answer;     // the server's completion of the APPEND
        std::uint32_t uid;      // the greeting stored under it (0: none)
        std::string exception;  // what the call throws ("" for none)
    };
    const std::vector<Case> cases = {
        {"APPENDUID", "<tag> OK [APPENDUID 9 119] APPEND completed", 119, ""},
        // Without a Message-ID to search for, the message cannot be found again.
        {"no APPENDUID", "<tag> OK APPEND completed", 0, ""},
        {"a uid that is no number", "<tag> OK [APPENDUID 9 x7] APPEND completed", 0, ""},
        {"refused", "<tag> NO [OVERQUOTA] mailbox full", 0, "IMAP Error: appendServerMessage: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedImapServer server;
        TestSupport::TempDir dir{"tessel-vvm-scripted"};
        ClientOnServer vvm(server.caFile(), server.host(), server.port(), "alice", Password, dir);
        Upload upload(vvm, "VA_1_scripted");
        scriptGreetingsLogin(server);
        server.expectLiteral(AppendLine).sendLine(c.answer);
        std::atomic<bool> cancel{false};
        std::string thrown;
        bool uploaded = false;
        try {
            uploaded = upload.run(cancel);
        } catch (const std::logic_error& e) {
            thrown = e.what();
        }
        EXPECT_EQ(thrown.rfind(c.exception, 0), 0u) << thrown;
        EXPECT_EQ(thrown.empty(), c.exception.empty()) << thrown;
        EXPECT_EQ(uploaded, c.uid != 0);
        ASSERT_EQ(server.literals().size(), 1u);
        EXPECT_NE(server.literals().front().find("X-CNS-Greeting-Type: normal-greeting"), std::string::npos);
        const Data::KrAttachmentInternal attachment = vvm.store().getAttachment(upload.attachmentId);
        if (c.uid != 0) {
            const Data::KrGreetingInternal greeting = vvm.store().getVoicemailGreeting(c.uid);
            ASSERT_TRUE(greeting.hasId());
            EXPECT_TRUE(greeting.getActiveFlag());
            EXPECT_EQ(greeting.getDurationSecs(), 4);
            EXPECT_EQ(attachment.getUid(), c.uid);
            // The PhoneNumber greeting is switched off in the store alone: no command for it.
            EXPECT_TRUE(vvm.recorder.waitFor("greeting Update "));
            EXPECT_TRUE(vvm.recorder.waitFor("greeting Add " + greeting.getId()));
        } else {
            // Nothing stored; the row of the upload keeps uid 0 until the store's next start.
            EXPECT_EQ(vvm.store().getAllVoicemailGreetings().size(), 1u);
            EXPECT_EQ(attachment.getUid(), 0u);
            EXPECT_EQ(vvm.recorder.count("greeting"), 0u);
        }
        EXPECT_EQ(server.received().find("STORE"), std::string::npos);
    }
}

// A cancel while the APPEND's answer is held: once the answer names the uid, the uploaded message is
// deleted again (flag, then the expunge of that uid) and the local attachment row and file go.
TEST(EngineScripted, ACancelledGreetingUploadIsTakenBackOnTheServerAndLocally)
{
    ScriptedImapServer server;
    TestSupport::TempDir dir{"tessel-vvm-scripted"};
    ClientOnServer vvm(server.caFile(), server.host(), server.port(), "alice", Password, dir);
    Upload upload(vvm, "VA_2_scripted");
    scriptGreetingsLogin(server);
    server.expectLiteral(AppendLine);
    std::atomic<bool> cancel{false};
    auto run = std::async(std::launch::async, [&] { return upload.run(cancel); });
    ASSERT_TRUE(server.waitUntilPlayed());
    cancel = true;
    server.sendLine("<tag> OK [APPENDUID 9 120] APPEND completed")
        .expectLine("<tag> UID STORE 120 +FLAGS (\\Deleted)")
        .sendLine("* 2 FETCH (UID 120 FLAGS (\\Deleted))")
        .sendLine("<tag> OK done");
    scriptCapabilities(server);
    server.expectLine("<tag> UID EXPUNGE 120")
        .sendLine("* 2 EXPUNGE")
        .sendLine("<tag> OK done");
    EXPECT_TRUE(run.get()) << "the server took the upload, which the run then took back";
    EXPECT_TRUE(server.waitUntilPlayed());
    EXPECT_FALSE(vvm.store().getAttachment(upload.attachmentId).hasId());
    EXPECT_TRUE(vvm.files().empty());
    EXPECT_FALSE(vvm.store().getVoicemailGreeting(120u).hasId());
    EXPECT_EQ(vvm.recorder.count("greeting"), 0u);
}

// The configuration query against the forms a server may answer with, and a refused GETMETADATA.
TEST(EngineScripted, ServerConfigurationFromMetadataAndQuotaAnswers)
{
    using Key = Enums::ServerConfigKey;
    struct Case {
        const char* name;
        std::function<void(ScriptedImapServer&)> metadata;
        std::string types; // "" when the key is absent
        bool quota;        // the quota command follows
    };
    const std::string head = "* METADATA \"\" (/private/VVM/GreetingTypesAllowed ";
    const std::vector<Case> cases = {
        {"NIL", [&](ScriptedImapServer& s) { s.sendLine(head + "NIL)").sendLine("<tag> OK done"); }, "PhoneNumber",
         true},
        {"atom", [&](ScriptedImapServer& s) { s.sendLine(head + "voice-signature)").sendLine("<tag> OK done"); },
         "PhoneNumber,Name", true},
        {"literal",
         [&](ScriptedImapServer& s) {
             s.send(head + "{31}\r\nnormal-greeting,voice-signature)\r\n").sendLine("<tag> OK done");
         },
         "PhoneNumber,Custom,Name", true},
        {"refused", [&](ScriptedImapServer& s) { s.sendLine("<tag> NO [NONEXISTENT] no metadata"); }, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedImapServer server;
        TestSupport::TempDir dir{"tessel-vvm-scripted"};
        ClientOnServer vvm(server.caFile(), server.host(), server.port(), "alice", Password, dir);
        scriptLogin(server);
        scriptCapabilities(server);
        server.expectLine("<tag> GETMETADATA \"\" /private/VVM/GreetingTypesAllowed");
        c.metadata(server);
        if (c.quota)
            server.expectLine("<tag> GETQUOTAROOT INBOX")
                .sendLine("* QUOTAROOT INBOX \"\"")
                .sendLine("* QUOTA \"\" (STORAGE 120 1024 voice 3 40 x-voice-greeting 1 5 odd 1)")
                .sendLine("<tag> OK done");
        const auto config = vvm.client->getVoicemailServerConfigAsync().get();
        EXPECT_TRUE(server.waitUntilPlayed());
        EXPECT_EQ(config.at(Key::MaxGreetingRecordCustomSecs), "90");
        EXPECT_EQ(config.at(Key::MaxGreetingRecordNameSecs), "8");
        if (c.quota) {
            EXPECT_EQ(config.at(Key::GreetingTypesAllowed), c.types);
            EXPECT_EQ(config.at(Key::MaxInboxStorageTotalKb), "1024");
            EXPECT_EQ(config.at(Key::MaxInboxMessageTotalNum), "40");
            EXPECT_EQ(config.at(Key::MaxGreetingsMessageTotalNum), "5");
            EXPECT_EQ(config.size(), 6u);
        } else {
            EXPECT_EQ(config.size(), 2u) << "only the greeting lengths";
            EXPECT_TRUE(vvm.recorder.waitFor("conn Error GetVoicemailServerConfig Error during processing|IMAP Error: "
                                             "getMetaData: Did not get ok result: "))
                << ::testing::PrintToString(vvm.recorder.all());
        }
        EXPECT_EQ(vvm.recorder.count("conn SynchBegin"), 0u);
    }
}

// The configuration query's answer held past the client's 20 s wait: the caller gets the time-out,
// the engine future is parked in its own list, the run (told to give up) stops before the quota
// command once the answer comes, and the parked future is swept after it has ended.
TEST(EngineScripted, AConfigurationAnswerHeldPastTheClientsWaitIsParkedAndSweptSlow)
{
    ScriptedImapServer server;
    server.setStepTimeout(std::chrono::minutes(3));
    TestSupport::TempDir dir{"tessel-vvm-scripted"};
    ClientOnServer vvm(server.caFile(), server.host(), server.port(), "alice", Password, dir);
    scriptLogin(server);
    scriptCapabilities(server);
    server.expectLine("<tag> GETMETADATA \"\" /private/VVM/GreetingTypesAllowed");
    auto result = vvm.client->getVoicemailServerConfigAsync();
    try {
        result.get();
        ADD_FAILURE() << "no time-out";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Timeout error: Timeout waiting for IMAP response, Timeout after 20 secs");
    }
    EXPECT_EQ(vvm.client->getPendingSizes().serverConfigFutures, 1u);
    server.sendLine("* METADATA \"\" (/private/VVM/GreetingTypesAllowed NIL)").sendLine("<tag> OK done");
    EXPECT_TRUE(server.waitUntilPlayed());
    EXPECT_TRUE(eventually([&] { return vvm.client->getPendingSizes().serverConfigFutures == 0; }))
        << "swept by the run's own scheduled sweep";
    EXPECT_EQ(server.received().find("GETQUOTAROOT"), std::string::npos);
}

// A delete the server answers with "not found": the run fails with the server's text and asks for
// a resynchronisation of the mailbox, which drops the stored voicemail the server no longer has.
TEST(EngineScripted, ANotFoundAnswerResynchronisesTheMailbox)
{
    ScriptedImapServer server;
    TestSupport::TempDir dir{"tessel-vvm-scripted"};
    ClientOnServer vvm(server.caFile(), server.host(), server.port(), "alice", Password, dir);
    Data::KrVoicemailInternal row;
    row.setId("VM_gone");
    row.setUid(5);
    row.setInitialTimeSecs(1000);
    row.setUpdateTimeSecs(1000);
    ASSERT_TRUE(vvm.store().addVoicemailMessage(row));
    scriptLogin(server);
    server.expectLine("<tag> UID STORE 5 +FLAGS (\\Deleted)")
        .sendLine("<tag> NO [NONEXISTENT] message not found")
        .expectLine("<tag> LOGOUT")
        .sendLine("* BYE")
        .sendLine("<tag> OK bye")
        .closeConnection();
    scriptLogin(server);
    server.expectLine("<tag> UID SEARCH UID 1:*").sendLine("* SEARCH").sendLine("<tag> OK done");

    try {
        vvm.client->deleteVoicemailMessageAsync("VM_gone").get();
        ADD_FAILURE() << "no failure";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("message not found"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(vvm.recorder.waitFor("vm Delete VM_gone")) << ::testing::PrintToString(vvm.recorder.all());
    EXPECT_TRUE(vvm.recorder.waitFor("conn SyncEnd SyncServerMessageVoicemails"));
    EXPECT_TRUE(server.waitUntilPlayed());
    EXPECT_FALSE(vvm.store().getVoicemailMessage(5u).hasId());
    EXPECT_EQ(server.received().find("EXPUNGE"), std::string::npos);
}

// The host deletes the client while a run waits for a server that has stopped answering: the
// delete cuts the wait short, leaves no run behind, and nothing of the old run reaches the client
// that the host makes next (on another store).
TEST(EngineScripted, DeletingTheClientEndsARunStalledOnTheServerAtOnce)
{
    const std::string message = voicemailMessage(audio(5));
    struct Case {
        const char* name;
        std::function<void(ScriptedImapServer&)> stall;     // the script up to the stall
        std::function<std::future<bool>(ClientOnServer&)> request;
    };
    const std::vector<Case> cases = {
        {"synchronisation, in the middle of a FETCH literal",
         [&](ScriptedImapServer& s) {
             s.expectLine("<tag> UID SEARCH UID 1:*").sendLine("* SEARCH 5").sendLine("<tag> OK done");
             s.expectLine("<tag> UID FETCH 5 (FLAGS BODY.PEEK[])")
                 .send("* 1 FETCH (UID 5 FLAGS () BODY[] {" + std::to_string(message.size()) + "}\r\n" +
                       message.substr(0, 400));
         },
         [](ClientOnServer& vvm) {
             return vvm.client->submitBeginVoicemailServerSynchronizationAsync(Enums::SynchType::Voicemails);
         }},
        {"awaited delete, after its UID STORE",
         [](ScriptedImapServer& s) { s.expectLine("<tag> UID STORE 5 +FLAGS (\\Deleted)"); },
         [](ClientOnServer& vvm) {
             Data::KrVoicemailInternal voicemail("VM_1_stall");
             voicemail.setUid(5);
             voicemail.setInitialTimeSecs(1797416430);
             voicemail.setUpdateTimeSecs(1797416430);
             EXPECT_TRUE(vvm.store().addVoicemailMessage(voicemail));
             return vvm.client->deleteVoicemailMessageAsync("VM_1_stall");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedImapServer server;
        server.setStepTimeout(std::chrono::minutes(2));
        TestSupport::TempDir dir{"tessel-vvm-scripted"};
        auto vvm = std::make_unique<ClientOnServer>(server.caFile(), server.host(), server.port(), "alice", Password,
                                                    dir);
        scriptLogin(server);
        c.stall(server);
        server.expectLine("<tag> never sent"); // the server waits for the client from here
        std::future<bool> request = c.request(*vvm);
        ASSERT_TRUE(eventually([&] { return server.receivedLines().size() >= 4 && server.problem().empty() &&
                                            (server.received().find("UID FETCH 5") != std::string::npos ||
                                             server.received().find("UID STORE 5") != std::string::npos); }));
        std::this_thread::sleep_for(200ms); // the run is now in its read

        const auto before = std::chrono::steady_clock::now();
        KrVisualVoicemailClient::deleteInstance();
        EXPECT_LT(std::chrono::steady_clock::now() - before, 1s);
        EXPECT_EQ(Imap::ImapConnectionManager::getInstance()->submittedTaskCount(), 0u);
        EXPECT_EQ(Imap::ImapConnectionManager::getInstance()->awaitedTaskCount(), 0u);
        EXPECT_TRUE(eventually([&] { return !server.problem().empty(); })) << "the server sees the connection end";
        EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::minutes(2))
            << "the stop waited for the held answers";
        try {
            request.get();
        } catch (const std::exception&) {
            // the awaited form fails: its client went away
        }
        vvm.reset(); // its client is gone already

        // The next client, on a store of its own, hears nothing of the old run.
        TestSupport::TempDir other{"tessel-vvm-scripted-next"};
        ClientOnServer next(server.caFile(), server.host(), server.port(), "alice", Password, other);
        std::this_thread::sleep_for(3s);
        EXPECT_TRUE(next.recorder.all().empty()) << ::testing::PrintToString(next.recorder.all());
        EXPECT_TRUE(next.store().getAllVoicemailMessages().empty());
        EXPECT_TRUE(next.files().empty());
    }
}

namespace {

// The audio of the stored voicemail of uid, "" when none is stored.
std::string storedAudio(ClientOnServer& vvm, std::uint32_t uid)
{
    const Data::KrVoicemailInternal voicemail = vvm.store().getVoicemailMessage(uid);
    return voicemail.hasId() && voicemail.getUid() == uid ? vvm.audioOf(voicemail.getAttachmentId()) : "";
}

// A synchronisation of INBOX as the host asks for it (the stored voicemails are compared with the
// server's); true once it has ended with its SyncEnd event.
bool syncThroughTheClient(ClientOnServer& vvm)
{
    vvm.recorder.clear();
    return vvm.client->submitBeginVoicemailServerSynchronizationAsync(Enums::SynchType::Voicemails).get() &&
        vvm.recorder.waitFor("conn SyncEnd SyncServerMessageVoicemails");
}

} // namespace

// The fetches of a full synchronisation are in flight together (sent in one write), and a server may
// answer them in any order: completions out of order, a message's responses before those of the
// one asked for first, news in between. Each message is stored once
// with its own audio.
TEST(EngineScripted, FetchesInFlightAnsweredOutOfOrderAreEachStoredOnceWithTheirOwnAudio)
{
    ScriptedImapServer server;
    TestSupport::TempDir dir{"tessel-vvm-scripted"};
    ClientOnServer vvm(server.caFile(), server.host(), server.port(), "alice", Password, dir);
    scriptLogin(server);
    server.expectLine("<tag> UID SEARCH UID 1:*").sendLine("* SEARCH 4 5 6").sendLine("<tag> OK done");
    const std::string five = voicemailMessage(audio(5));
    // <tag-2>, <tag-1> and <tag> are the fetches of 4, 5 and 6.
    server.expectLine("<tag> UID FETCH 4 (FLAGS BODY.PEEK[])")
        .expectLine("<tag> UID FETCH 5 (FLAGS BODY.PEEK[])")
        .expectLine("<tag> UID FETCH 6 (FLAGS BODY.PEEK[])")
        .sendLine("* 3 FETCH (UID 6 FLAGS () BODY[] " + literal(voicemailMessage(audio(6))) + ")")
        .sendLine("* 4 EXISTS")
        .sendLine("<tag> OK fetched 6")
        .sendLine("* 2 FETCH (UID 5 FLAGS (\\Seen) BODY[] " + literal(five) + ")")
        .sendLine("* 1 FETCH (UID 4 FLAGS () BODY[] " + literal(voicemailMessage(audio(4))) + ")")
        .sendLine("<tag-2> OK fetched 4")
        .sendLine("<tag-1> OK fetched 5");
    std::atomic<bool> cancel{false};
    runSync(cancel).get();
    EXPECT_TRUE(server.waitUntilPlayed()) << server.problem();
    for (std::uint32_t uid : {4u, 5u, 6u})
        EXPECT_TRUE(storedAudio(vvm, uid) == audio(static_cast<int>(uid))) << "uid " << uid;
    EXPECT_FALSE(vvm.store().getVoicemailMessage(5u).isUnseenFlag()) << "its own flags";
    EXPECT_TRUE(vvm.store().getVoicemailMessage(4u).isUnseenFlag());
    EXPECT_EQ(vvm.store().getAllVoicemailMessages().size(), 3u);
    EXPECT_EQ(vvm.files().size(), 3u);
    ASSERT_TRUE(vvm.recorder.waitFor("conn SyncEnd SyncServerMessageVoicemails"))
        << ::testing::PrintToString(vvm.recorder.all());
    EXPECT_EQ(vvm.recorder.count("conn Error"), 0u);
    EXPECT_TRUE(vvm.recorder.waitFor("vm Add", 3));
    vvm.recorder.settle(); // events come on threads of their own
    EXPECT_EQ(vvm.recorder.count("vm Add"), 3u);
}

// A server may send the items of a FETCH response in any order: the UID after the flags, after a
// list of its own that names other numbers, in lower case. Each message is stored under its own uid with its
// own flags and audio; none is skipped for want of a UID first.
TEST(EngineScripted, FetchItemsInAnyOrderStoreEachMessageUnderItsUid)
{
    struct Case {
        std::uint32_t uid;
        std::string items; // the response's items before its BODY[] literal
        bool seen;
    };
    const std::vector<Case> cases = {
        {4, "FLAGS () UID 4", false},
        {5, "FLAGS (\\Seen $CNS-Uid) RFC822.SIZE 3120 uid 5", true},
        {6, "X-LABELS (\"UID 9\" (UID 8) \"a) UID 7\") FLAGS () UID 6", false},
    };
    ScriptedImapServer server;
    TestSupport::TempDir dir{"tessel-vvm-scripted"};
    ClientOnServer vvm(server.caFile(), server.host(), server.port(), "alice", Password, dir);
    scriptLogin(server);
    server.expectLine("<tag> UID SEARCH UID 1:*").sendLine("* SEARCH 4 5 6").sendLine("<tag> OK done");
    for (const Case& c : cases) {
        server.expectLine("<tag> UID FETCH " + std::to_string(c.uid) + " (FLAGS BODY.PEEK[])")
            .sendLine("* " + std::to_string(c.uid - 3) + " FETCH (" + c.items + " BODY[] " +
                      literal(voicemailMessage(audio(static_cast<int>(c.uid)))) + ")")
            .sendLine("<tag> OK fetched");
    }
    std::atomic<bool> cancel{false};
    runSync(cancel).get();
    EXPECT_TRUE(server.waitUntilPlayed()) << server.problem();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        EXPECT_TRUE(storedAudio(vvm, c.uid) == audio(static_cast<int>(c.uid)));
        EXPECT_EQ(vvm.store().getVoicemailMessage(c.uid).isUnseenFlag(), !c.seen);
    }
    EXPECT_EQ(vvm.store().getAllVoicemailMessages().size(), cases.size());
    EXPECT_EQ(vvm.files().size(), cases.size());
    ASSERT_TRUE(vvm.recorder.waitFor("conn SyncEnd SyncServerMessageVoicemails"))
        << ::testing::PrintToString(vvm.recorder.all());
    EXPECT_EQ(vvm.recorder.count("conn Error"), 0u);
}

// Sets the client's answer time-out for one test, the earlier one back afterwards.
class AnswerTimeout {
public:
    explicit AnswerTimeout(std::chrono::seconds timeout) : before(Imap::ImapTask::getAnswerTimeoutSeconds())
    {
        Imap::ImapTask::setAnswerTimeoutSeconds(static_cast<int>(timeout.count()));
    }
    ~AnswerTimeout() { Imap::ImapTask::setAnswerTimeoutSeconds(before); }
    AnswerTimeout(const AnswerTimeout&) = delete;
    AnswerTimeout& operator=(const AnswerTimeout&) = delete;

private:
    int before;
};

// A run stopped while fetches are in flight ends at once: the connection is cut instead of being
// read to its end (the server holds the rest of its answers), nothing more is asked for, what was
// fetched and stored stays, once, and the next synchronisation fetches the rest.
TEST(EngineScripted, AStopWhileFetchesAreInFlightCutsTheConnectionAndTheNextSyncFetchesTheRest)
{
    struct Case {
        const char* name;
        bool deleteClient; // the host deletes the client; else the run's own flag is set
    };
    for (const Case& c : {Case{"the run cancelled", false}, Case{"the client deleted", true}}) {
        SCOPED_TRACE(c.name);
        ScriptedImapServer server;
        // Neither the server nor the client gives up on the held answers within the test: a run
        // that waited for them could only end by one of these time-outs.
        server.setStepTimeout(std::chrono::minutes(5));
        const AnswerTimeout answerTimeout(std::chrono::minutes(10));
        TestSupport::TempDir dir{"tessel-vvm-scripted"};
        auto vvm =
            std::make_unique<ClientOnServer>(server.caFile(), server.host(), server.port(), "alice", Password, dir);
        scriptLogin(server);
        server.expectLine("<tag> UID SEARCH UID 1:*").sendLine("* SEARCH 4 5 6 7 8").sendLine("<tag> OK done");
        for (std::uint32_t uid = 4; uid <= 8; ++uid)
            server.expectLine("<tag> UID FETCH " + std::to_string(uid) + " (FLAGS BODY.PEEK[])");
        // 4 is answered whole (<tag-4>); of 5 only a part comes, then the server holds the rest.
        const std::string five = voicemailMessage(audio(5));
        server.sendLine(fetchAnswer(4, voicemailMessage(audio(4))))
            .sendLine("<tag-4> OK done")
            .send("* 2 FETCH (UID 5 FLAGS () BODY[] {" + std::to_string(five.size()) + "}\r\n" + five.substr(0, 300));
        // The script ends here: the server holds the rest and waits for the client.
        std::atomic<bool> cancel{false};
        std::future<void> run;
        if (c.deleteClient)
            ASSERT_TRUE(vvm->client->submitBeginVoicemailServerSynchronizationAsync(Enums::SynchType::Voicemails).get());
        else
            run = runSync(cancel);
        ASSERT_TRUE(eventually([&] { return vvm->store().getVoicemailMessage(4u).hasId(); }))
            << server.problem() << ::testing::PrintToString(vvm->recorder.all());
        ASSERT_TRUE(received(server, "UID FETCH 8 "));
        const std::size_t sentBeforeTheStop = server.received().size();
        const auto before = std::chrono::steady_clock::now();
        if (c.deleteClient) {
            KrVisualVoicemailClient::deleteInstance();
            EXPECT_EQ(Imap::ImapConnectionManager::getInstance()->submittedTaskCount(), 0u);
        } else {
            cancel = true;
            // A run in the read of 5's answer is not cut short by the flag: the rest of it comes, and
            // the run then ends without waiting for the answers of 6 to 8. A run that sees the flag
            // before it reads 5's answer cuts the connection at once: the rest is then dropped, not
            // left for the next connection in the place of its greeting.
            server.sendOnThisConnection(five.substr(300) + ")\r\n").sendLineOnThisConnection("<tag-3> OK done");
            run.get();
        }
        EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::minutes(2))
            << "the stop waited for the held answers";
        EXPECT_TRUE(eventually([&] { return server.connectionsEndedByTheClient() == 1; }))
            << "the server sees the connection end";
        EXPECT_TRUE(server.problem().empty()) << server.problem();
        EXPECT_EQ(server.received().find("UID FETCH", sentBeforeTheStop), std::string::npos);
        EXPECT_EQ(server.received().find("LOGOUT", sentBeforeTheStop), std::string::npos)
            << "a cut connection gets no word more";
        if (c.deleteClient) {
            vvm.reset(); // its client is gone already
            vvm = std::make_unique<ClientOnServer>(server.caFile(), server.host(), server.port(), "alice", Password,
                                                   dir);
        }
        EXPECT_TRUE(storedAudio(*vvm, 4u) == audio(4));
        for (std::uint32_t uid = 5; uid <= 8; ++uid) {
            EXPECT_FALSE(vvm->store().getVoicemailMessage(uid).hasId()) << "uid " << uid;
            EXPECT_FALSE(vvm->store().getAttachmentForVoicemail(uid).hasId()) << "uid " << uid;
        }
        EXPECT_EQ(vvm->files().size(), 1u);

        // The next synchronisation (a new connection) refreshes 4 and asks for the rest only.
        scriptLogin(server);
        server.expectLine("<tag> UID SEARCH UID 1:*").sendLine("* SEARCH 4 5 6 7 8").sendLine("<tag> OK done");
        server.expectLine("<tag> UID FETCH 4 (FLAGS BODY.PEEK[HEADER])").sendLine("<tag> OK done");
        for (std::uint32_t uid = 5; uid <= 8; ++uid)
            server.expectLine("<tag> UID FETCH " + std::to_string(uid) + " (FLAGS BODY.PEEK[])");
        for (std::uint32_t uid = 5; uid <= 8; ++uid)
            server.sendLine(fetchAnswer(uid, voicemailMessage(audio(static_cast<int>(uid)))))
                .sendLine(uid == 8 ? "<tag> OK done" : "<tag-" + std::to_string(8 - uid) + "> OK done");
        EXPECT_TRUE(syncThroughTheClient(*vvm)) << ::testing::PrintToString(vvm->recorder.all());
        EXPECT_TRUE(server.waitUntilPlayed()) << server.problem();
        for (std::uint32_t uid = 4; uid <= 8; ++uid)
            EXPECT_TRUE(storedAudio(*vvm, uid) == audio(static_cast<int>(uid))) << "uid " << uid;
        EXPECT_EQ(vvm->store().getAllVoicemailMessages().size(), 5u);
        EXPECT_EQ(vvm->files().size(), 5u);
    }
}

// A server that sends more than the fetches in flight asked for: the body of a message nobody
// asked for and a second body for an asked one. Neither is kept with the answers waiting to be
// read (what the server sends beyond the requests never piles up) nor stored; each asked message
// is stored once, with its own audio.
TEST(EngineScripted, FetchesInFlightKeepOnlyWhatTheyAskedFor)
{
    ScriptedImapServer server;
    TestSupport::TempDir dir{"tessel-vvm-scripted"};
    ClientOnServer vvm(server.caFile(), server.host(), server.port(), "alice", Password, dir);
    scriptLogin(server);
    server.expectLine("<tag> UID SEARCH UID 1:*").sendLine("* SEARCH 4 5 6 7 8").sendLine("<tag> OK done");
    for (std::uint32_t uid = 4; uid <= 8; ++uid)
        server.expectLine("<tag> UID FETCH " + std::to_string(uid) + " (FLAGS BODY.PEEK[])");
    // The answers of the later fetches come first, each after a body of message 99 (never asked
    // for) and a second body of the message of the fetch before it.
    const std::string stranger = voicemailMessage(audio(99));
    for (std::uint32_t uid = 8; uid >= 4; --uid) {
        server.sendLine("* 9 FETCH (UID 99 FLAGS () BODY[] " + literal(stranger) + ")");
        if (uid < 8)
            server.sendLine(fetchAnswer(uid + 1, voicemailMessage(audio(static_cast<int>(uid) + 50))));
        server.sendLine(fetchAnswer(uid, voicemailMessage(audio(static_cast<int>(uid)))))
            .sendLine(uid == 8 ? "<tag> OK done" : "<tag-" + std::to_string(8 - uid) + "> OK done");
    }
    std::atomic<bool> cancel{false};
    runSync(cancel).get();
    EXPECT_TRUE(server.waitUntilPlayed()) << server.problem();
    for (std::uint32_t uid = 4; uid <= 8; ++uid)
        EXPECT_TRUE(storedAudio(vvm, uid) == audio(static_cast<int>(uid))) << "uid " << uid;
    EXPECT_FALSE(vvm.store().getVoicemailMessage(99u).hasId());
    EXPECT_EQ(vvm.store().getAllVoicemailMessages().size(), 5u);
    EXPECT_EQ(vvm.files().size(), 5u);
    EXPECT_EQ(vvm.recorder.count("conn Error"), 0u) << ::testing::PrintToString(vvm.recorder.all());
}

// A connection cut in the middle of a window of fetches: the answers read before the cut are stored,
// nothing of the one cut or of those after it, no row or file is left, the run reports the error,
// and the next synchronisation fetches what is missing.
TEST(EngineScripted, AConnectionCutInAWindowOfFetchesKeepsWhatCameAndTheNextSyncFetchesTheRest)
{
    ScriptedImapServer server;
    TestSupport::TempDir dir{"tessel-vvm-scripted"};
    ClientOnServer vvm(server.caFile(), server.host(), server.port(), "alice", Password, dir);
    scriptLogin(server);
    server.expectLine("<tag> UID SEARCH UID 1:*").sendLine("* SEARCH 4 5 6 7").sendLine("<tag> OK done");
    for (std::uint32_t uid = 4; uid <= 7; ++uid)
        server.expectLine("<tag> UID FETCH " + std::to_string(uid) + " (FLAGS BODY.PEEK[])");
    const std::string six = voicemailMessage(audio(6));
    // 4 and 5 come whole, 7's message arrives before 6's (held back), then the line drops in 6's.
    server.sendLine(fetchAnswer(4, voicemailMessage(audio(4))))
        .sendLine("<tag-3> OK done")
        .sendLine(fetchAnswer(5, voicemailMessage(audio(5))))
        .sendLine("<tag-2> OK done")
        .sendLine("* 4 FETCH (UID 7 FLAGS () BODY[] " + literal(voicemailMessage(audio(7))) + ")")
        .send("* 3 FETCH (UID 6 FLAGS () BODY[] {" + std::to_string(six.size()) + "}\r\n" + six.substr(0, 500))
        .closeConnection();
    std::atomic<bool> cancel{false};
    runSync(cancel).get();
    EXPECT_TRUE(storedAudio(vvm, 4u) == audio(4));
    EXPECT_TRUE(storedAudio(vvm, 5u) == audio(5));
    for (std::uint32_t uid : {6u, 7u}) {
        EXPECT_FALSE(vvm.store().getVoicemailMessage(uid).hasId()) << "uid " << uid;
        EXPECT_FALSE(vvm.store().getAttachmentForVoicemail(uid).hasId()) << "uid " << uid;
    }
    EXPECT_EQ(vvm.files().size(), 2u);
    ASSERT_TRUE(vvm.recorder.waitFor("conn Error SyncServerMessageVoicemails Error during processing|"))
        << ::testing::PrintToString(vvm.recorder.all());
    EXPECT_EQ(vvm.recorder.count("conn SyncEnd"), 0u);

    scriptLogin(server);
    server.expectLine("<tag> UID SEARCH UID 1:*").sendLine("* SEARCH 4 5 6 7").sendLine("<tag> OK done");
    server.expectLine("<tag> UID FETCH 4,5 (FLAGS BODY.PEEK[HEADER])").sendLine("<tag> OK done");
    server.expectLine("<tag> UID FETCH 6 (FLAGS BODY.PEEK[])")
        .expectLine("<tag> UID FETCH 7 (FLAGS BODY.PEEK[])")
        .sendLine(fetchAnswer(6, six))
        .sendLine("<tag-1> OK done")
        .sendLine(fetchAnswer(7, voicemailMessage(audio(7))))
        .sendLine("<tag> OK done");
    EXPECT_TRUE(syncThroughTheClient(vvm)) << ::testing::PrintToString(vvm.recorder.all());
    EXPECT_TRUE(server.waitUntilPlayed()) << server.problem();
    for (std::uint32_t uid = 4; uid <= 7; ++uid)
        EXPECT_TRUE(storedAudio(vvm, uid) == audio(static_cast<int>(uid))) << "uid " << uid;
    EXPECT_EQ(vvm.store().getAllVoicemailMessages().size(), 4u);
    EXPECT_EQ(vvm.files().size(), 4u);
}

// A server that accepts the connection and never greets is reported as such after the engine's
// connect time-out (three attempts), not after the time-out of an answer.
TEST(EngineScripted, AServerThatNeverGreetsIsReportedAfterTheConnectTimeOut)
{
    ScriptedImapServer server;
    server.setStepTimeout(std::chrono::seconds(30));
    TestSupport::TempDir dir{"tessel-vvm-scripted"};
    ClientOnServer vvm(server.caFile(), server.host(), server.port(), "alice", Password, dir);
    server.expectLine("<tag> never sent");
    const int before = Imap::ImapTask::getConnectTimeoutSeconds();
    Imap::ImapTask::setConnectTimeoutSeconds(1);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(vvm.client->submitBeginVoicemailServerSynchronizationAsync(Enums::SynchType::Voicemails).get());
    const bool reported = vvm.recorder.waitFor("conn Error SyncServerMessageVoicemails Unable to connect|");
    const auto took = std::chrono::steady_clock::now() - start;
    Imap::ImapTask::setConnectTimeoutSeconds(before);
    ASSERT_TRUE(reported) << ::testing::PrintToString(vvm.recorder.all());
    EXPECT_LT(took, 4s);
    const auto events = vvm.recorder.all();
    const auto error = std::find_if(events.begin(), events.end(),
                                    [](const std::string& e) { return e.rfind("conn Error", 0) == 0; });
    EXPECT_NE(error->find("no greeting from 127.0.0.1:"), std::string::npos) << *error;
}

// A server without UIDPLUS: a delete sends the plain EXPUNGE only while no other message is marked
// deleted (it would remove that one too), and an upload finds its new uid by its Message-ID.
TEST(EngineScripted, WithoutUidplusADeleteExpungesOnlyItsOwnMessageAndAnUploadFindsItsUid)
{
    struct Case {
        const char* name;
        std::string flagged; // the server's answer to the search for messages marked deleted
        bool expunged;
    };
    for (const Case& c : {Case{"only this one", "* SEARCH 5", true}, Case{"another one too", "* SEARCH 5 9", false}}) {
        SCOPED_TRACE(c.name);
        ScriptedImapServer server;
        TestSupport::TempDir dir{"tessel-vvm-scripted"};
        ClientOnServer vvm(server.caFile(), server.host(), server.port(), "alice", Password, dir);
        scriptLogin(server);
        server.expectLine("<tag> UID STORE 5 +FLAGS (\\Deleted)")
            .sendLine("* 1 FETCH (UID 5 FLAGS (\\Deleted))")
            .sendLine("<tag> OK done");
        scriptCapabilities(server, "IMAP4rev1");
        server.expectLine("<tag> UID SEARCH DELETED").sendLine(c.flagged).sendLine("<tag> OK done");
        if (c.expunged)
            server.expectLine("<tag> EXPUNGE").sendLine("* 1 EXPUNGE").sendLine("<tag> OK done");
        std::string thrown;
        try {
            const std::atomic<bool> cancel{false};
            Imap::ImapDeleteTask task(5, ServerTask::DeleteVoicemail, MailboxType::Inbox);
            EXPECT_TRUE(task.call(cancel));
        } catch (const std::logic_error& e) {
            thrown = e.what();
        }
        EXPECT_TRUE(server.waitUntilPlayed()) << server.problem();
        EXPECT_EQ(server.received().find("UID EXPUNGE"), std::string::npos);
        if (c.expunged) {
            EXPECT_EQ(thrown, "");
        } else {
            EXPECT_NE(thrown.find("no UIDPLUS"), std::string::npos) << thrown;
            EXPECT_EQ(server.received().find(" EXPUNGE\r\n"), std::string::npos);
        }
    }

    ScriptedImapServer server;
    TestSupport::TempDir dir{"tessel-vvm-scripted"};
    ClientOnServer vvm(server.caFile(), server.host(), server.port(), "alice", Password, dir);
    const std::string filename = "VA_3_scripted_Audio.amr";
    ASSERT_TRUE(vvm.store().writeAttachmentFile(audio(31, 900), vvm.attachments(), filename));
    scriptGreetingsLookup(server, "IMAP4rev1 STARTTLS");
    scriptGreetingsLogin(server, false);
    server.expectLiteral(AppendLine).sendLine("<tag> OK Append completed.");
    scriptCapabilities(server, "IMAP4rev1");
    server.expectLine("<tag> UID SEARCH HEADER Message-ID <greeting-3@tessel.example>")
        .sendLine("* SEARCH 121")
        .sendLine("<tag> OK done");
    const std::atomic<bool> cancel{false};
    Imap::ImapAppendTask task("VA_3_scripted",
                              {{"X-CNS-Greeting-Type", "normal-greeting"},
                               {"Subject", "append normal greeting"},
                               {"Message-ID", "<greeting-3@tessel.example>"},
                               {"Content-Duration", "4"}},
                              vvm.attachments(), filename,
                              {{"Content-Type", "audio/amr"}, {"Content-Transfer-Encoding", "base64"}}, false,
                              {Enums::ServerFlag::GreetingActive}, ServerTask::NewGreetingActive, MailboxType::Greetings);
    EXPECT_TRUE(task.call(cancel));
    EXPECT_TRUE(server.waitUntilPlayed()) << server.problem();
    const Data::KrGreetingInternal greeting = vvm.store().getVoicemailGreeting(121u);
    ASSERT_TRUE(greeting.hasId());
    EXPECT_TRUE(greeting.getActiveFlag());
    EXPECT_EQ(vvm.store().getAttachment("VA_3_scripted").getUid(), 121u);
}

// The partial synchronisation after the highest uid a server can give: nothing can be newer, so
// nothing is searched (the next number would wrap to 0) and the run ends as an empty one does.
TEST(EngineScripted, APartialSyncAfterTheHighestUidAsksForNothing)
{
    ScriptedImapServer server;
    TestSupport::TempDir dir{"tessel-vvm-scripted"};
    ClientOnServer vvm(server.caFile(), server.host(), server.port(), "alice", Password, dir);
    scriptLogin(server);
    const std::atomic<bool> cancel{false};
    Imap::ImapGetServerMessagesSinceTask task({7, 4294967295u}, ServerTask::SyncServerMessageVoicemails,
                                              MailboxType::Inbox);
    task.call(cancel);
    EXPECT_TRUE(server.waitUntilPlayed()) << server.problem();
    ASSERT_TRUE(vvm.recorder.waitFor("conn SyncEnd SyncServerMessageVoicemails")) << ::testing::PrintToString(vvm.recorder.all());
    EXPECT_EQ(vvm.recorder.count("conn Error"), 0u) << ::testing::PrintToString(vvm.recorder.all());
    EXPECT_EQ(server.received().find("SEARCH"), std::string::npos) << server.received();
}

// A renumbered mailbox whose fetch breaks (a literal longer than what follows, then the line cut):
// the stored voicemail and its audio stay, under the old UIDVALIDITY, until a fetch succeeds.
TEST(EngineScripted, ARenumberedMailboxWhoseFetchFailsKeepsTheStoredList)
{
    ScriptedImapServer server;
    TestSupport::TempDir dir{"tessel-vvm-scripted"};
    ClientOnServer vvm(server.caFile(), server.host(), server.port(), "alice", Password, dir);
    const std::string message = voicemailMessage(audio(5));
    scriptLogin(server);
    server.expectLine("<tag> UID SEARCH UID 1:*").sendLine("* SEARCH 5").sendLine("<tag> OK done");
    server.expectLine("<tag> UID FETCH 5 (FLAGS BODY.PEEK[])").sendLine(fetchAnswer(5, message)).sendLine("<tag> OK done");
    std::atomic<bool> cancel{false};
    runSync(cancel).get();
    const Data::KrVoicemailInternal before = vvm.store().getVoicemailMessage(5u);
    ASSERT_TRUE(before.hasId());
    ASSERT_EQ(vvm.store().getUidValidity(MailboxType::Inbox), 7u);
    ASSERT_TRUE(vvm.recorder.waitFor("conn SyncEnd"));
    vvm.recorder.clear();

    scriptLogin(server, 8);
    server.expectLine("<tag> UID SEARCH UID 1:*").sendLine("* SEARCH 1").sendLine("<tag> OK done");
    server.expectLine("<tag> UID FETCH 1 (FLAGS BODY.PEEK[])")
        .send("* 1 FETCH (UID 1 FLAGS () BODY[] {5000}\r\nshort")
        .closeConnection();
    runSync(cancel).get();
    ASSERT_TRUE(vvm.recorder.waitFor("conn Error")) << ::testing::PrintToString(vvm.recorder.all());
    EXPECT_EQ(vvm.recorder.count("vm Delete"), 0u) << ::testing::PrintToString(vvm.recorder.all());
    const auto kept = vvm.store().getAllVoicemailMessages();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept.front().getId(), before.getId());
    EXPECT_EQ(vvm.audioOf(before.getAttachmentId()), audio(5));
    EXPECT_EQ(vvm.store().getUidValidity(MailboxType::Inbox), 7u);

    // Fetched whole, the renumbered mailbox takes the stored one's place.
    vvm.recorder.clear();
    scriptLogin(server, 8);
    server.expectLine("<tag> UID SEARCH UID 1:*").sendLine("* SEARCH 1").sendLine("<tag> OK done");
    server.expectLine("<tag> UID FETCH 1 (FLAGS BODY.PEEK[])")
        .sendLine(fetchAnswer(1, voicemailMessage(audio(6))))
        .sendLine("<tag> OK done");
    runSync(cancel).get();
    EXPECT_TRUE(vvm.recorder.waitFor("conn SyncEnd")) << ::testing::PrintToString(vvm.recorder.all());
    const auto after = vvm.store().getAllVoicemailMessages();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after.front().getUid(), 1u);
    EXPECT_EQ(vvm.audioOf(after.front().getAttachmentId()), audio(6));
    EXPECT_EQ(vvm.store().getUidValidity(MailboxType::Inbox), 8u);
    EXPECT_EQ(vvm.files().size(), 1u);
}

// A renumbered mailbox far larger than what is worth holding in memory (26 voicemails of 5.2 MiB,
// fetched five at a time) is still fetched whole before anything stored goes: a fetch that breaks
// at its last message leaves the stored voicemail, its audio and the old UIDVALIDITY; fetched whole,
// every new voicemail comes in with its own audio, and nothing fetched ahead is left on disk.
TEST(EngineScripted, ARenumberedMailboxOfAnySizeIsFetchedWholeBeforeTheStoredListGoes)
{
    constexpr std::uint32_t Count = 26;
    constexpr std::size_t AudioSize = 5u * 1024u * 1024u + 200u * 1024u;
    ScriptedImapServer server;
    server.setStepTimeout(TestSupport::scaled(std::chrono::seconds(120)));
    TestSupport::TempDir dir{"tessel-vvm-scripted"};
    ClientOnServer vvm(server.caFile(), server.host(), server.port(), "alice", Password, dir);
    scriptLogin(server);
    server.expectLine("<tag> UID SEARCH UID 1:*").sendLine("* SEARCH 5").sendLine("<tag> OK done");
    server.expectLine("<tag> UID FETCH 5 (FLAGS BODY.PEEK[])")
        .sendLine(fetchAnswer(5, voicemailMessage(audio(5))))
        .sendLine("<tag> OK done");
    std::atomic<bool> cancel{false};
    runSync(cancel).get();
    const Data::KrVoicemailInternal before = vvm.store().getVoicemailMessage(5u);
    ASSERT_TRUE(before.hasId());
    ASSERT_TRUE(vvm.recorder.waitFor("conn SyncEnd"));

    std::string search = "* SEARCH";
    for (std::uint32_t uid = 1; uid <= Count; ++uid)
        search += " " + std::to_string(uid);
    // The renumbered mailbox, five messages a fetch; breakLast: the last message's literal is cut.
    const auto renumbered = [&](bool breakLast) {
        scriptLogin(server, 8);
        server.expectLine("<tag> UID SEARCH UID 1:*").sendLine(search).sendLine("<tag> OK done");
        for (std::uint32_t first = 1; first <= Count; first += 5) {
            std::string uids;
            for (std::uint32_t uid = first; uid < first + 5 && uid <= Count; ++uid)
                uids += (uids.empty() ? "" : ",") + std::to_string(uid);
            server.expectLine("<tag> UID FETCH " + uids + " (FLAGS BODY.PEEK[])");
            if (breakLast && first + 5 > Count) {
                server.send("* 1 FETCH (UID " + std::to_string(Count) + " FLAGS () BODY[] {5000}\r\nshort")
                    .closeConnection();
                return;
            }
            std::string answer;
            for (std::uint32_t uid = first; uid < first + 5 && uid <= Count; ++uid)
                answer += fetchAnswer(uid, voicemailMessage(audio(static_cast<int>(uid) + 20, AudioSize))) + "\r\n";
            server.send(answer).sendLine("<tag> OK done");
        }
    };

    vvm.recorder.clear();
    renumbered(true);
    runSync(cancel).get();
    ASSERT_TRUE(vvm.recorder.waitFor("conn Error")) << ::testing::PrintToString(vvm.recorder.all());
    EXPECT_TRUE(server.waitUntilPlayed()) << server.problem();
    EXPECT_EQ(vvm.recorder.count("vm "), 0u) << ::testing::PrintToString(vvm.recorder.all());
    const auto kept = vvm.store().getAllVoicemailMessages();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept.front().getId(), before.getId());
    EXPECT_EQ(vvm.audioOf(before.getAttachmentId()), audio(5));
    EXPECT_EQ(vvm.store().getUidValidity(MailboxType::Inbox), 7u);
    EXPECT_EQ(vvm.files().size(), 1u) << ::testing::PrintToString(vvm.files());

    vvm.recorder.clear();
    renumbered(false);
    runSync(cancel).get();
    EXPECT_TRUE(server.waitUntilPlayed()) << server.problem();
    EXPECT_TRUE(vvm.recorder.waitFor("conn SyncEnd")) << ::testing::PrintToString(vvm.recorder.all());
    const auto after = vvm.store().getAllVoicemailMessages();
    ASSERT_EQ(after.size(), Count);
    for (const auto& voicemail : after) {
        ASSERT_GE(voicemail.getUid(), 1u);
        ASSERT_LE(voicemail.getUid(), Count);
        EXPECT_TRUE(vvm.audioOf(voicemail.getAttachmentId()) == audio(static_cast<int>(voicemail.getUid()) + 20, AudioSize))
            << voicemail.toString();
    }
    EXPECT_EQ(vvm.store().getUidValidity(MailboxType::Inbox), 8u);
    EXPECT_EQ(vvm.recorder.count("vm Delete"), 1u) << ::testing::PrintToString(vvm.recorder.all());
    EXPECT_EQ(vvm.files().size(), std::size_t{Count}) << ::testing::PrintToString(vvm.files());
}

// The swap of a renumbered mailbox, fetched whole, is one transaction: a store failure on the way
// (here the insert of the second new voicemail, refused by a trigger the test put in the store)
// leaves the stored list, its audio and the old UIDVALIDITY as they were, and the host hears of no
// change. The next synchronisation, the failure gone, swaps the whole list.
TEST(EngineScripted, ARenumberedMailboxWhoseSwapFailsHalfwayKeepsTheStoredList)
{
    ScriptedImapServer server;
    TestSupport::TempDir dir{"tessel-vvm-scripted"};
    ClientOnServer vvm(server.caFile(), server.host(), server.port(), "alice", Password, dir);
    scriptLogin(server);
    server.expectLine("<tag> UID SEARCH UID 1:*").sendLine("* SEARCH 5 6 7").sendLine("<tag> OK done");
    for (std::uint32_t uid = 5; uid <= 7; ++uid)
        server.expectLine("<tag> UID FETCH " + std::to_string(uid) + " (FLAGS BODY.PEEK[])");
    for (std::uint32_t uid = 5; uid <= 7; ++uid)
        server.sendLine(fetchAnswer(uid, voicemailMessage(audio(static_cast<int>(uid)))))
            .sendLine(uid == 7 ? "<tag> OK done" : "<tag-" + std::to_string(7 - uid) + "> OK done");
    std::atomic<bool> cancel{false};
    runSync(cancel).get();
    ASSERT_TRUE(server.waitUntilPlayed()) << server.problem();
    const auto before = vvm.store().getAllVoicemailMessages();
    ASSERT_EQ(before.size(), 3u);
    ASSERT_TRUE(vvm.recorder.waitFor("conn SyncEnd"));
    vvm.recorder.clear();

    const auto sql = [&](const std::string& statement) {
        return TestSupport::runTool("sqlcipher '" + (dir / "vvm.db").string() + "' \"PRAGMA key = '" +
                                    ClientOnServer::StoreKey + "';\" \"" + statement + "\" 2>&1");
    };
    const std::string made = sql("CREATE TRIGGER refuse_second BEFORE INSERT ON KrVoicemail WHEN CAST(NEW.Uid AS INTEGER) = 2 "
                                 "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END; "
                                 "SELECT name FROM sqlite_master WHERE type = 'trigger';");
    ASSERT_NE(made.find("refuse_second"), std::string::npos) << made;
    const auto renumbered = [&] {
        scriptLogin(server, 8);
        server.expectLine("<tag> UID SEARCH UID 1:*").sendLine("* SEARCH 1 2 3").sendLine("<tag> OK done");
        server.expectLine("<tag> UID FETCH 1,2,3 (FLAGS BODY.PEEK[])");
        for (std::uint32_t uid = 1; uid <= 3; ++uid)
            server.sendLine(fetchAnswer(uid, voicemailMessage(audio(static_cast<int>(uid) + 10))));
        server.sendLine("<tag> OK done");
    };
    renumbered();
    runSync(cancel).get();
    EXPECT_TRUE(server.waitUntilPlayed()) << server.problem();
    EXPECT_EQ(vvm.recorder.count("vm "), 0u) << ::testing::PrintToString(vvm.recorder.all());
    const auto kept = vvm.store().getAllVoicemailMessages();
    ASSERT_EQ(kept.size(), 3u);
    for (const auto& voicemail : kept) {
        EXPECT_GE(voicemail.getUid(), 5u) << voicemail.toString();
        EXPECT_TRUE(vvm.audioOf(voicemail.getAttachmentId()) == audio(static_cast<int>(voicemail.getUid())))
            << voicemail.toString();
    }
    EXPECT_EQ(vvm.store().getUidValidity(MailboxType::Inbox), 7u);

    sql("DROP TRIGGER refuse_second;");
    vvm.recorder.clear();
    renumbered();
    runSync(cancel).get();
    EXPECT_TRUE(server.waitUntilPlayed()) << server.problem();
    const auto after = vvm.store().getAllVoicemailMessages();
    ASSERT_EQ(after.size(), 3u);
    for (const auto& voicemail : after)
        EXPECT_TRUE(vvm.audioOf(voicemail.getAttachmentId()) == audio(static_cast<int>(voicemail.getUid()) + 10))
            << voicemail.toString();
    EXPECT_EQ(vvm.store().getUidValidity(MailboxType::Inbox), 8u);
    EXPECT_TRUE(vvm.recorder.waitFor("vm Delete", 3)) << ::testing::PrintToString(vvm.recorder.all());
    EXPECT_TRUE(vvm.recorder.waitFor("vm Add", 3)) << ::testing::PrintToString(vvm.recorder.all());
    EXPECT_EQ(vvm.files().size(), 3u) << ::testing::PrintToString(vvm.files());
}

// An awaited request takes its mailbox's turn like every other run: while a synchronisation of
// INBOX holds it, an awaited delete of a voicemail waits; a client deleted meanwhile leaves it with
// nothing to do, so it never connects and its caller gets false.
TEST(EngineScripted, AnAwaitedRequestWaitsForItsMailboxsTurnAndNeverOutlivesItsClient)
{
    const std::string message = voicemailMessage(audio(5));
    ScriptedImapServer server;
    server.setStepTimeout(std::chrono::minutes(2));
    TestSupport::TempDir dir{"tessel-vvm-scripted"};
    auto vvm = std::make_unique<ClientOnServer>(server.caFile(), server.host(), server.port(), "alice", Password, dir);
    Data::KrVoicemailInternal voicemail("VM_1_waiting");
    voicemail.setUid(9);
    voicemail.setInitialTimeSecs(1797416430);
    voicemail.setUpdateTimeSecs(1797416430);
    ASSERT_TRUE(vvm->store().addVoicemailMessage(voicemail));
    scriptLogin(server);
    server.expectLine("<tag> UID SEARCH UID 1:*").sendLine("* SEARCH 5 9").sendLine("<tag> OK done");
    server.expectLine("<tag> UID FETCH 9 (FLAGS BODY.PEEK[HEADER])");
    server.expectLine("<tag> never sent"); // the synchronisation waits for the server from here
    ASSERT_TRUE(vvm->client->submitBeginVoicemailServerSynchronizationAsync(Enums::SynchType::Voicemails).get());
    ASSERT_TRUE(eventually([&] { return server.received().find("UID FETCH 9") != std::string::npos; }));

    std::future<bool> request = vvm->client->deleteVoicemailMessageAsync("VM_1_waiting");
    EXPECT_EQ(request.wait_for(300ms), std::future_status::timeout) << "waits for the synchronisation";
    EXPECT_EQ(server.connections(), 1);

    KrVisualVoicemailClient::deleteInstance();
    bool deleted = true;
    try {
        deleted = request.get();
    } catch (const std::exception&) {
        deleted = false; // the awaited form may fail: its client went away
    }
    EXPECT_FALSE(deleted);
    EXPECT_TRUE(eventually([&] { return !server.problem().empty(); })) << "the synchronisation's connection ends";
    std::this_thread::sleep_for(500ms); // a connection of the delete would be accepted by now
    EXPECT_EQ(server.connections(), 1);
    EXPECT_EQ(server.received().find("UID STORE"), std::string::npos);
    vvm.reset();
}

// The Test environment's host table sends a host name to an address: the connection goes there, and
// the server's certificate is checked against the host's name (which it carries), not the address.
TEST(EngineScripted, AMappedTestHostIsCheckedAgainstItsNameNotItsAddress)
{
    setenv(StatusConfig::TestServerHostSetting, TestSupport::Certificates::WrongHostName, 1);
    setenv(StatusConfig::TestServerAddressSetting, "127.0.0.1", 1);
    ScriptedImapServer server(ScriptedImapServer::Security::Plain, ScriptedImapServer::Identity::WrongHost);
    TestSupport::TempDir dir{"tessel-vvm-scripted"};
    ClientOnServer vvm(server.caFile(), TestSupport::Certificates::WrongHostName, server.port(), "alice", Password, dir,
                       {{Enums::ConfigKey::EnvironmentType, "Test"}});
    ASSERT_EQ(vvm.store().getStatusConfig().getServer(), "127.0.0.1");
    scriptLogin(server);
    server.expectLine("<tag> UID SEARCH UID 1:*").sendLine("* SEARCH").sendLine("<tag> OK done");
    ASSERT_TRUE(vvm.client->submitBeginVoicemailServerSynchronizationAsync(Enums::SynchType::Voicemails).get());
    ASSERT_TRUE(vvm.recorder.waitFor("conn SyncEnd")) << ::testing::PrintToString(vvm.recorder.all())
                                                      << server.problem();
    EXPECT_EQ(server.tlsHandshakeFailures(), 0);
    EXPECT_NE(server.received().find("LOGIN alice"), std::string::npos);
}
