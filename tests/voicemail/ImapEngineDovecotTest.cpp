// The IMAP engine against a real dovecot, driven through the real client as a host drives it:
// notification texts and synchronisation requests bring voicemails and greetings (with their
// audio, encrypted) into the store, later server changes are followed, and the events say so.
#include "tests/support/Dovecot.h"
#include "tests/support/RunTool.h"
#include "tests/support/TextFile.h"
#include "tests/voicemail/EngineFixture.h"
#include "tests/voicemail/VoicemailLogCapture.h"
#include "voicemail/api/VisualVoicemailUtils.h"
#include "voicemail/imap/VVMCtCoreAccount.h"

#include <map>
#include <set>

using namespace EngineTest;
using Enums::MailboxType;
using Enums::ServerFlag;
using TestSupport::Dovecot;

namespace {

// Each test gets a dovecot server, a temporary folder and a client of its own. A test changes the
// mailbox with add() or expunge(), which bypass the client, then starts a synchronisation and
// waits for its end event and for the engine to fall idle before it looks at anything. Results are
// compared from several sides: the store's records, the recorded events, the files in the
// attachment folder and, through the sqlcipher tool, the raw table rows. The recorder keeps events
// until clear(), so a test that waits for the same event a second time clears it first.
class EngineDovecot : public ::testing::Test {
protected:
    void SetUp() override
    {
        vvm = std::make_unique<ClientOnServer>(server.caFile(), server.host(), server.imapPort(), server.user(),
                                               server.password(), dir);
    }
    // The client goes while its server and folder still exist. Tests that have already reset it
    // are unaffected, since resetting an empty unique_ptr does nothing.
    void TearDown() override { vvm.reset(); }

    // A connection of the test's own to change the mailbox behind the client's back.
    std::unique_ptr<KorvelVisualVoicemail::Ct::VVMCtCoreAccount> account(MailboxType mailbox)
    {
        auto made = std::make_unique<KorvelVisualVoicemail::Ct::VVMCtCoreAccount>(mailbox, server.caFile(), false);
        // EXPECT rather than ASSERT, because ASSERT macros return without a value and so compile
        // only in void functions. After a failed connect the caller still gets a non-null object,
        // and the failure shows the account's last error.
        EXPECT_TRUE(made->connectToServer(server.host(), server.imapPort(), server.caFile(), 1, 7, server.user(),
                                          server.password()))
            << made->getLastError().text;
        return made;
    }
    // Two steps, as IMAP requires: EXPUNGE removes only messages that carry the \Deleted flag, so
    // the flag has to be set on the uids first. Any other message already flagged in that mailbox
    // would go with them.
    void expunge(MailboxType mailbox, std::vector<std::uint32_t> uids)
    {
        auto connection = account(mailbox);
        connection->updateFlag(uids, ServerFlag::Deleted, true, mailbox);
        connection->expunge(mailbox);
        connection->disconnect();
    }
    std::uint32_t add(const std::string& mailbox, const std::string& message, const std::string& flags = "")
    {
        // IMAP uids are unsigned 32-bit numbers, which is the type the store's look-ups take.
        return static_cast<std::uint32_t>(server.addMessage(mailbox, message, flags));
    }
    // Hands the client a notification text and waits for the synchronisation's end.
    void syncText(const std::string& text, const std::string& endEvent)
    {
        // The order matters: the text must be accepted, then the end event seen, then the engine
        // idle, so that no run is still writing when the caller reads the store. A failed ASSERT
        // leaves only this helper; the calling test goes on with its next line.
        ASSERT_TRUE(vvm->client->submitSetIncomingMessageAsync(text).get().isConsumed());
        ASSERT_TRUE(vvm->recorder.waitFor(endEvent)) << ::testing::PrintToString(vvm->recorder.all());
        ASSERT_TRUE(engineIdle());
    }
    // Keyed and therefore iterated in ascending uid order. emplace keeps the first record of a
    // uid, so the size counts distinct uids, not rows. Callers that index a non-const result with
    // [] get an empty voicemail for a missing uid, which then fails the comparison instead of
    // crashing.
    std::map<std::uint32_t, Data::KrVoicemailInternal> voicemailsByUid()
    {
        std::map<std::uint32_t, Data::KrVoicemailInternal> found;
        for (const auto& voicemail : vvm->store().getAllVoicemailMessages())
            found.emplace(voicemail.getUid(), voicemail);
        return found;
    }
    // Asks the database itself, so rows that no voicemail or greeting refers to are counted as
    // well. A count above the number of stored messages with audio therefore reveals a left-over
    // progress row or a copy.
    int attachmentRows()
    {
        const std::string out = TestSupport::runTool("sqlcipher '" + (dir / "vvm.db").string() + "' \"PRAGMA key = '" +
                                                     ClientOnServer::StoreKey +
                                                     "';\" 'SELECT COUNT(*) FROM KrAttachment;' 2>&1");
        // Takes the last run of digits, whatever the tool prints before it. For "ok\n12\n" digits
        // is 4 and start is 2, so substr(3, 2) gives "12". If the output begins with the number,
        // start is npos and the unsigned subtraction wraps round to digits + 1, again the right
        // length. Output without a digit makes stoi throw.
        const std::size_t digits = out.find_last_of("0123456789");
        const std::size_t start = out.find_last_not_of("0123456789", digits);
        return std::stoi(out.substr(start == std::string::npos ? 0 : start + 1, digits - start));
    }

    // Runs statements on the keyed store from outside, as sqlcipher's shell does.
    void sqlcipher(const std::vector<std::string>& statements)
    {
        // The key has to come before any statement that touches the tables, as SQLCipher cannot
        // read an encrypted database until it is set.
        std::string script = std::string("PRAGMA key = '") + ClientOnServer::StoreKey + "';\n";
        for (const std::string& statement : statements)
            script += statement + ";\n";
        // The statements travel through a file, so the single quotes they contain need no escaping
        // for the shell.
        const std::string file = (dir / "statements.sql").string();
        TestSupport::writeTextFile(file, script);
        // With -bail the shell stops at the first failing statement, so later ones never run on a
        // half-prepared store.
        const std::string out = TestSupport::runTool("sqlcipher -bail '" + (dir / "vvm.db").string() + "' < '" +
                                                     file + "' 2>&1");
        // "rror" matches both "Error" and "error".
        EXPECT_EQ(out.find("rror"), std::string::npos) << out;
    }

    // Members are destroyed in reverse order, client first and server last; keep the client
    // declared after the two things it uses.
    Dovecot server;
    TestSupport::TempDir dir{"tessel-vvm-engine"};
    std::unique_ptr<ClientOnServer> vvm;
};

} // namespace

TEST_F(EngineDovecot, SynchronisesInboxAndGreetingsAndFollowsTheServersChanges)
{
    // The text ends in a closing parenthesis, the character that also ends a FETCH response, to
    // show that message content is not taken for protocol syntax.
    const std::uint32_t u1 = add("INBOX", voicemailMessage(audio(1), "audio/amr", "Call me back)", ""));
    // Already read on the server, so it must arrive with its unseen flag off, unlike the first.
    const std::uint32_t u2 = add("INBOX", voicemailMessage(audio(2)), "\\Seen");
    const std::uint32_t g1 = add("GREETINGS", greetingMessage("normal-greeting", audio(10)), "$CNS-Greeting-On");
    add("GREETINGS", greetingMessage("", audio(11)));
    add("GREETINGS", greetingMessage("busy-greeting", audio(12)));

    // A mailbox update: the inbox alone, every server voicemail new.
    syncText("//KRWVVM:SYNC:ev=MBU", "conn SyncEnd SyncServerMessageVoicemails");
    auto stored = voicemailsByUid();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(vvm->audioOf(stored[u1].getAttachmentId()), audio(1));
    EXPECT_EQ(vvm->audioOf(stored[u2].getAttachmentId()), audio(2));
    EXPECT_TRUE(stored[u1].isUnseenFlag());
    EXPECT_FALSE(stored[u2].isUnseenFlag());
    EXPECT_EQ(stored[u1].getTranscriptionText(), "Call me back)");
    // Record and attachment point at each other: the voicemail holds the attachment's id, and the
    // attachment's content id holds the voicemail's. The file name is built from the attachment id
    // and the audio subtype.
    const Data::KrAttachmentInternal attachment = vvm->store().getAttachment(stored[u1].getAttachmentId());
    EXPECT_EQ(attachment.getFilename(), attachment.getId() + "_Audio.amr");
    EXPECT_EQ(attachment.getContentId(), stored[u1].getId());
    EXPECT_EQ(attachment.getUid(), u1);
    // Two files and two rows although the server also holds three greetings: this notification
    // must not touch the greetings mailbox.
    EXPECT_EQ(vvm->files().size(), 2u);
    EXPECT_EQ(attachmentRows(), 2);
    // Events are delivered on threads of their own and may trail the store. Both kinds are awaited
    // here because a late "vm Add" arriving after the clear() below would spoil the later check
    // that nothing was added.
    ASSERT_TRUE(vvm->recorder.waitFor("vm Add", 2));
    ASSERT_TRUE(vvm->recorder.waitFor("att Add", 2));
    EXPECT_EQ(vvm->recorder.count("conn SynchBegin SyncServerMessageVoicemails"), 1u);
    EXPECT_GT(vvm->recorder.progressEvents(), 0);

    // The server replaces the first voicemail by one with its transcription and marks the second
    // unseen again; a full synchronisation of both mailboxes follows.
    const std::string firstId = stored[u1].getId();
    expunge(MailboxType::Inbox, {u1});
    // The last argument names the uid this message replaces. The engine uses it to recognise the
    // stored record, which keeps its id and takes over the new uid and text.
    const std::uint32_t u3 = add("INBOX", voicemailMessage(audio(1), "audio/amr", "Call me back at five",
                                                            std::to_string(u1)));
    {
        auto connection = account(MailboxType::Inbox);
        connection->updateFlag({u2}, ServerFlag::Seen, false, MailboxType::Inbox);
    }
    vvm->recorder.clear();
    ASSERT_TRUE(vvm->client->submitBeginVoicemailServerSynchronizationAsync(Enums::SynchType::All).get());
    ASSERT_TRUE(vvm->recorder.waitFor("conn SyncEnd SyncServerMessages"));
    ASSERT_TRUE(engineIdle());
    stored = voicemailsByUid();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[u3].getId(), firstId) << "moved, not added";
    EXPECT_EQ(stored[u3].getOriginalUid(), u1);
    EXPECT_EQ(stored[u3].getTranscriptionText(), "Call me back at five");
    EXPECT_TRUE(stored[u2].isUnseenFlag());
    // u1 has vanished from the server and u3 is new to it, yet the host must see neither a delete
    // nor an add, only an update for each of the two voicemails.
    EXPECT_EQ(vvm->recorder.count("vm Delete"), 0u);
    EXPECT_EQ(vvm->recorder.count("vm Add"), 0u);
    EXPECT_TRUE(vvm->recorder.waitFor("vm Update", 2));
    // Both mailboxes are synchronised, but the host is told of one beginning and one end for the
    // whole request.
    EXPECT_EQ(vvm->recorder.count("conn SynchBegin"), 1u);
    EXPECT_EQ(vvm->recorder.count("conn SyncEnd"), 1u);

    // Greetings: only the one of a known type was fetched; it is active, the phone-number greeting
    // (uid 0, on no server) stays, no longer active.
    auto greetings = vvm->store().getAllVoicemailGreetings();
    ASSERT_EQ(greetings.size(), 2u);
    const auto phone = vvm->store().getVoicemailGreetings(Enums::GreetingType::PhoneNumber);
    ASSERT_EQ(phone.size(), 1u);
    EXPECT_EQ(phone.front().getUid(), 0u);
    EXPECT_FALSE(phone.front().getActiveFlag());
    const Data::KrGreetingInternal greeting = vvm->store().getVoicemailGreeting(g1);
    ASSERT_TRUE(greeting.hasId());
    EXPECT_TRUE(greeting.getActiveFlag());
    EXPECT_EQ(vvm->audioOf(greeting.getAttachmentId()), audio(10));
    EXPECT_TRUE(vvm->recorder.waitFor("greeting Add " + greeting.getId() + " active=1"));
    EXPECT_TRUE(vvm->recorder.waitFor("greeting Update " + phone.front().getId() + " active=0"));

    // The active greeting leaves the server: deleted here with its file, the phone-number greeting
    // becomes the active one.
    expunge(MailboxType::Greetings, {g1});
    vvm->recorder.clear();
    syncText("//KRWVVM:SYNC:ev=GU", "conn SyncEnd SyncServerMessageGreetings");
    EXPECT_FALSE(vvm->store().getVoicemailGreeting(g1).hasId());
    EXPECT_TRUE(vvm->store().getVoicemailGreetings(Enums::GreetingType::PhoneNumber).front().getActiveFlag());
    EXPECT_TRUE(vvm->recorder.waitFor("att Delete " + greeting.getAttachmentId()));
    EXPECT_TRUE(vvm->recorder.waitFor("greeting Delete " + greeting.getId()));
    EXPECT_TRUE(vvm->recorder.waitFor("greeting Update " + phone.front().getId() + " active=1"));
    // Three files less the greeting's: those of the two voicemails remain.
    EXPECT_EQ(vvm->files().size(), 2u);
    EXPECT_EQ(attachmentRows(), 2);
}

TEST_F(EngineDovecot, RefreshesInGroupsOfFiveAndDeletesWhatTheServerDropped)
{
    std::vector<std::uint32_t> uids;
    for (int i = 0; i < 12; ++i)
        uids.push_back(add("INBOX", voicemailMessage(audio(i, 600))));
    syncText("//KRWVVM:SYNC:ev=MBU", "conn SyncEnd SyncServerMessageVoicemails");
    ASSERT_EQ(voicemailsByUid().size(), 12u);
    // Copied before the next synchronisation removes the record, since its ids are needed to
    // recognise the delete events.
    const Data::KrVoicemailInternal gone = vvm->store().getVoicemailMessage(uids[3]);

    expunge(MailboxType::Inbox, {uids[3]});
    vvm->recorder.clear();
    // Created only after the first synchronisation, so the batches counted below are those of the
    // second.
    VoiceTest::VoicemailLogCapture log(Enums::LogLevel::Debug);
    syncText("//KRWVVM:SYNC:ev=MBU", "conn SyncEnd SyncServerMessageVoicemails");
    std::vector<std::size_t> batches;
    for (const std::string& line : log.texts()) {
        // The test depends on this exact log text; rewording the message in the task leaves
        // batches empty and fails the comparison.
        const std::string marker = "ImapSyncServerMessageTask::executeTask: batch updateUids = ";
        // rfind with position 0 can match only at the start of the line, so it serves as a prefix
        // test. The rest of the line is a comma-separated uid list, whose length is the batch
        // size.
        if (line.rfind(marker, 0) == 0)
            batches.push_back(KorvelVisualVoicemail::VisualVoicemailUtils::Split(line.substr(marker.size()), ",", 0).size());
    }
    // Twelve voicemails less the expunged one leave 11 to refresh: two full groups of five and one
    // of a single uid.
    EXPECT_EQ(batches, (std::vector<std::size_t>{5, 5, 1}));
    EXPECT_EQ(voicemailsByUid().size(), 11u);
    EXPECT_FALSE(vvm->store().getVoicemailMessage(uids[3]).hasId());
    EXPECT_TRUE(vvm->recorder.waitFor("att Delete " + gone.getAttachmentId()));
    EXPECT_TRUE(vvm->recorder.waitFor("vm Delete " + gone.getId()));
    EXPECT_EQ(vvm->recorder.count("vm Add"), 0u) << "nothing fetched again";
    EXPECT_EQ(vvm->files().size(), 11u);
    EXPECT_EQ(attachmentRows(), 11);
}

TEST_F(EngineDovecot, PartialAndSingleFetchesAddOnlyTheNewMessages)
{
    const std::uint32_t first = add("INBOX", voicemailMessage(audio(1)));
    // A new store has no last uid: everything from uid 1 on.
    Imap::ImapConnectionManager::getInstance()->submitGetServerMessagesSinceAsync({}, MailboxType::Inbox);
    ASSERT_TRUE(vvm->recorder.waitFor("conn SyncEnd GetServerMessageVoicemailsSince"));
    ASSERT_TRUE(engineIdle());
    ASSERT_TRUE(vvm->store().getVoicemailMessage(first).hasId());

    const std::uint32_t second = add("INBOX", voicemailMessage(audio(2)));
    const std::uint32_t third = add("INBOX", voicemailMessage(audio(3)));
    vvm->recorder.clear();
    // Only the third message is named, but with c=2 the client fetches everything since the last
    // stored uid, which brings in the second too. The end event differs accordingly from that of
    // the c=1 text further down.
    syncText("//KRWVVM:SYNC:ev=NM;id=" + std::to_string(third) + ";c=2;t=v;s=5551230000;dt=x;l=12",
             "conn SyncEnd GetServerMessageVoicemailsSince");
    EXPECT_EQ(voicemailsByUid().size(), 3u);
    EXPECT_EQ(vvm->audioOf(vvm->store().getVoicemailMessage(second).getAttachmentId()), audio(2));
    EXPECT_TRUE(vvm->recorder.waitFor("vm Add", 2));

    // One new message announced alone: fetched singly, its progress row becomes its attachment.
    const std::uint32_t fourth = add("INBOX", voicemailMessage(audio(4, 60000), "audio/..\\..\\evil"));
    // Needed for more than the counts: the end event awaited next is also the beginning of the
    // "Since" event recorded by the previous step.
    vvm->recorder.clear();
    syncText("//KRWVVM:SYNC:ev=NM;id=" + std::to_string(fourth) + ";c=1;t=v;s=5551230000;dt=x;l=12",
             "conn SyncEnd GetServerMessageVoicemails");
    const Data::KrVoicemailInternal single = vvm->store().getVoicemailMessage(fourth);
    ASSERT_TRUE(single.hasId());
    const Data::KrAttachmentInternal att = vvm->store().getAttachment(single.getAttachmentId());
    EXPECT_EQ(att.getId().rfind("VA", 0), 0u);
    EXPECT_EQ(att.getContentId(), single.getId());
    EXPECT_EQ(att.getFilename(), att.getId() + "_Audio.data") << "a hostile subtype never names the file";
    EXPECT_EQ(att.getPath(), vvm->attachments());
    EXPECT_EQ(vvm->audioOf(att.getId()), audio(4, 60000));
    EXPECT_TRUE(vvm->recorder.waitFor("att Add " + att.getId()));
    EXPECT_GT(vvm->recorder.progressEvents(), 0);
    // Four voicemails and four rows: the progress row was turned into the attachment's row, not
    // left beside a new one.
    EXPECT_EQ(attachmentRows(), 4);
    EXPECT_EQ(vvm->files().size(), 4u);
}

TEST_F(EngineDovecot, ARenumberedMailboxIsFetchedAfreshNeverMatchedByOldUids)
{
    for (int i = 0; i < 3; ++i)
        add("INBOX", voicemailMessage(audio(i)));
    syncText("//KRWVVM:SYNC:ev=MBU", "conn SyncEnd SyncServerMessageVoicemails");
    const auto before = voicemailsByUid();
    ASSERT_EQ(before.size(), 3u);
    const std::uint32_t validity = vvm->store().getUidValidity(MailboxType::Inbox);
    // Zero would mean that no validity had been stored, and then the change below would not
    // imitate a renumbering.
    ASSERT_NE(validity, 0u);

    // As if the server had renumbered the mailbox since the uids were stored.
    ASSERT_TRUE(vvm->store().setUidValidity(MailboxType::Inbox, validity + 1));
    // The server's value has not changed, the stored one has. If the server says 7, the store now
    // says 8, and this mismatch alone must make the engine distrust its stored uids.
    vvm->recorder.clear();
    syncText("//KRWVVM:SYNC:ev=MBU", "conn SyncEnd SyncServerMessageVoicemails");
    const auto after = voicemailsByUid();
    ASSERT_EQ(after.size(), 3u);
    int i = 0;
    // The server's uids are really the same, so before.at(uid) finds each one; only a new record
    // id proves that the message was stored again. Iteration by ascending uid follows the order in
    // which the messages were added, so i picks the matching audio.
    for (const auto& [uid, voicemail] : after) {
        EXPECT_NE(voicemail.getId(), before.at(uid).getId()) << "stored afresh";
        EXPECT_EQ(vvm->audioOf(voicemail.getAttachmentId()), audio(i++));
    }
    EXPECT_TRUE(vvm->recorder.waitFor("vm Delete", 3));
    EXPECT_TRUE(vvm->recorder.waitFor("vm Add", 3));
    // The run must also put the server's value back, or the next synchronisation would take the
    // mailbox for renumbered again.
    EXPECT_EQ(vvm->store().getUidValidity(MailboxType::Inbox), validity);
    EXPECT_EQ(vvm->files().size(), 3u);
    EXPECT_EQ(attachmentRows(), 3);
}

TEST_F(EngineDovecot, AKnownVoicemailWhoseAudioWasNeverStoredIsFetchedAgain)
{
    const std::uint32_t uid = add("INBOX", voicemailMessage(audio(7)));
    // As a run cut off between the record and its audio leaves it: the record names an attachment
    // row that holds no file.
    Data::KrVoicemailInternal voicemail("VM_1_cut");
    // Carries the uid of the message on the server, so the synchronisation meets it as a known
    // voicemail.
    voicemail.setUid(uid);
    voicemail.setAttachmentId("VA_1_cut");
    voicemail.setInitialTimeSecs(1797416430);
    voicemail.setUpdateTimeSecs(1797416430);
    voicemail.setUnseenFlag(true);
    ASSERT_TRUE(vvm->store().addVoicemailMessage(voicemail));

    VoiceTest::VoicemailLogCapture log(Enums::LogLevel::Debug);
    syncText("//KRWVVM:SYNC:ev=MBU", "conn SyncEnd SyncServerMessageVoicemails");
    // BODY.PEEK[] asks for the whole message. A voicemail whose audio is present is refreshed with
    // its header alone, so this line shows that the missing audio was noticed.
    EXPECT_TRUE(log.contains("UID FETCH " + std::to_string(uid) + " (FLAGS BODY.PEEK[])"));
    const Data::KrAttachmentInternal att = vvm->store().getAttachment("VA_1_cut");
    ASSERT_TRUE(att.hasId());
    // The audio is filed under the attachment id the record already named, and the record keeps
    // its own id; no second voicemail appears for the uid.
    EXPECT_EQ(att.getContentId(), "VM_1_cut");
    EXPECT_EQ(vvm->audioOf("VA_1_cut"), audio(7));
    EXPECT_EQ(voicemailsByUid().size(), 1u);
    EXPECT_TRUE(vvm->recorder.waitFor("att Add VA_1_cut"));
    EXPECT_EQ(attachmentRows(), 1);
    EXPECT_EQ(vvm->files().size(), 1u);
}

// A store in which an earlier build kept copies of server messages is repaired when the client
// opens it: each voicemail is listed once with its own audio, the copies' rows and files are gone,
// and synchronisations from then on neither add nor miss anything.
TEST_F(EngineDovecot, CopiesLeftByAnEarlierBuildAreMergedWhenTheClientOpensTheStore)
{
    std::vector<std::uint32_t> uids;
    for (int i = 0; i < 6; ++i)
        uids.push_back(add("INBOX", voicemailMessage(audio(40 + i))));
    const std::uint32_t g1 = add("GREETINGS", greetingMessage("normal-greeting", audio(50)), "$CNS-Greeting-On");
    add("GREETINGS", greetingMessage("busy-greeting", audio(51)));
    ASSERT_TRUE(vvm->client->submitBeginVoicemailServerSynchronizationAsync(Enums::SynchType::All).get());
    ASSERT_TRUE(vvm->recorder.waitFor("conn SyncEnd SyncServerMessages"));
    ASSERT_TRUE(engineIdle());
    // These values describe the genuine record and its file. They are read now because the client
    // is closed before the copies are made.
    const Data::KrVoicemailInternal first = vvm->store().getVoicemailMessage(uids[0]);
    const Data::KrAttachmentInternal firstAudio = vvm->store().getAttachment(first.getAttachmentId());
    ASSERT_TRUE(firstAudio.hasId());
    const std::size_t filesBefore = vvm->files().size();
    // Closes the store before the outside tool alters it; the repair is then exercised by the
    // client opened further down.
    vvm.reset();

    // As an earlier build left them: no unique keys, u1 three times (one copy with an attachment row
    // and file of its own, one without audio), u2 twice, g1 twice.
    const std::string u1 = std::to_string(uids[0]);
    const std::string u2 = std::to_string(uids[1]);
    const std::string columns = "FromEndpoint, ToEndpoint, InitialTimeSecs, UpdateTimeSecs, DurationSecs, Priority, "
                                "Sensitivity, UnseenFlag";
    const std::string tail = "TranscriptionState, TranscriptionResult, TranscriptionText, Uid, OriginalUid";
    // Builds an INSERT that clones the voicemail of a uid, replacing only its id and attachment
    // id. The column lists serve as both target and source, so they must stay in the same order.
    // LIMIT 1 matters for the second copy of u1: two rows carry that uid by then, and without it
    // both would be selected and inserted under one id.
    const auto copy = [&](const std::string& id, const std::string& attachmentId, const std::string& uid) {
        return "INSERT INTO KrVoicemail(Id, " + columns + ", AttachmentId, " + tail + ") SELECT '" + id + "', " +
            columns + ", '" + attachmentId + "', " + tail + " FROM KrVoicemail WHERE Uid = '" + uid + "' LIMIT 1";
    };
    // The encrypted file is duplicated as it stands, under the file name given to the VA_copy row
    // below plus the ".enc" ending used on disk.
    std::filesystem::copy_file(firstAudio.getPath() + "/" + firstAudio.getFilename() + ".enc",
                               firstAudio.getPath() + "/VA_copy_Audio.amr.enc");
    // The unique indexes go first, since they would refuse the duplicate uids inserted after them.
    sqlcipher({"DROP INDEX KrVoicemailUniqueUid", "DROP INDEX KrGreetingUniqueUid",
                       "DROP INDEX KrAttachmentUniqueUidKind", copy("VM_copy_audio", "VA_copy", u1),
                       "INSERT INTO KrAttachment(Id, Path, Filename, ContentType, Size, ContentId, Uid) SELECT "
                       "'VA_copy', Path, 'VA_copy_Audio.amr', ContentType, Size, 'VM_copy_audio', Uid FROM "
                       "KrAttachment WHERE Id = '" + firstAudio.getId() + "'",
                       copy("VM_copy_none", "", u1), copy("VM_copy_u2", "", u2),
                       "INSERT INTO KrGreeting(Id, Type, InitialTimeSecs, UpdateTimeSecs, DurationSecs, ActiveFlag, "
                       "AttachmentId, Uid) SELECT 'VG_copy', Type, InitialTimeSecs, UpdateTimeSecs, DurationSecs, "
                       "ActiveFlag, '', Uid FROM KrGreeting WHERE Uid = '" + std::to_string(g1) + "'"});
    ASSERT_EQ(vvm == nullptr, true);
    vvm = std::make_unique<ClientOnServer>(server.caFile(), server.host(), server.imapPort(), server.user(),
                                           server.password(), dir);

    // The range runs from 0 to the largest signed 64-bit value, so no voicemail is left out
    // because of its time.
    const auto listed = vvm->client
                            ->getVoicemailMessagesAsync(0, UINT64_MAX / 2, Enums::TimestampType::Initial,
                                                        Enums::OrderByType::Ascending)
                            .get();
    ASSERT_EQ(listed.size(), 6u);
    // Six entries with six different ids rule out a voicemail listed twice.
    std::set<std::string> ids;
    for (const auto& voicemail : listed)
        ids.insert(voicemail.getId());
    EXPECT_EQ(ids.size(), 6u);
    EXPECT_EQ(ids.count("VM_copy_audio") + ids.count("VM_copy_none") + ids.count("VM_copy_u2"), 0u);
    for (std::size_t i = 0; i < uids.size(); ++i) {
        const Data::KrVoicemailInternal stored = vvm->store().getVoicemailMessage(uids[i]);
        ASSERT_TRUE(stored.hasId()) << "uid " << uids[i];
        const auto bytes = vvm->client->getAttachmentContentAsync(stored.getAttachmentId()).get();
        // Compared inside EXPECT_TRUE so that a mismatch prints the uid rather than the raw audio
        // bytes.
        EXPECT_TRUE(std::string(bytes.begin(), bytes.end()) == audio(40 + static_cast<int>(i))) << "uid " << uids[i];
    }
    EXPECT_FALSE(vvm->store().getAttachment("VA_copy").hasId());
    EXPECT_FALSE(std::filesystem::exists(firstAudio.getPath() + "/VA_copy_Audio.amr.enc"));
    EXPECT_EQ(vvm->files().size(), filesBefore);
    EXPECT_EQ(vvm->store().getVoicemailGreeting(g1).getId() == "VG_copy", false);

    ASSERT_TRUE(vvm->client->submitBeginVoicemailServerSynchronizationAsync(Enums::SynchType::All).get());
    ASSERT_TRUE(vvm->recorder.waitFor("conn SyncEnd SyncServerMessages"));
    ASSERT_TRUE(engineIdle());
    // A count of zero means something only once late events have had time to arrive.
    vvm->recorder.settle();
    EXPECT_EQ(vvm->recorder.count("vm Add"), 0u);
    EXPECT_EQ(vvm->recorder.count("greeting Add"), 0u);

    expunge(MailboxType::Inbox, {uids[0]});
    vvm->recorder.clear();
    syncText("//KRWVVM:SYNC:ev=MBU", "conn SyncEnd SyncServerMessageVoicemails");
    EXPECT_FALSE(vvm->store().getVoicemailMessage(uids[0]).hasId());
    // After the merge the surviving record still owns its original file, so deleting the voicemail
    // removes that file too.
    EXPECT_FALSE(std::filesystem::exists(firstAudio.getPath() + "/" + firstAudio.getFilename() + ".enc"));
    EXPECT_TRUE(vvm->recorder.waitFor("vm Delete " + first.getId()));
    EXPECT_EQ(voicemailsByUid().size(), 5u);
}

// What a process ended in the middle of a fetch leaves behind (a progress row with its file, a file
// that no row names) goes when the next client opens the store; every other file stays.
TEST_F(EngineDovecot, AnUnfinishedFetchsRowAndFilesGoWhenTheNextClientOpens)
{
    const std::uint32_t uid = add("INBOX", voicemailMessage(audio(80)));
    syncText("//KRWVVM:SYNC:ev=MBU", "conn SyncEnd SyncServerMessageVoicemails");
    const Data::KrVoicemailInternal kept = vvm->store().getVoicemailMessage(uid);
    ASSERT_TRUE(kept.hasId());
    const std::string folder = vvm->attachments();
    vvm.reset();

    // Two kinds of remains: stale gets both a row and a file, stray only a file.
    const std::string stale = "VA_1797416430_abcdefghijKLMNO";
    const std::string stray = "VA_1797416431_PQRSTuvwxyz1234";
    // The row has no path or file name and its content id names no stored voicemail, so nothing in
    // the row leads to the file on disk.
    sqlcipher({"INSERT INTO KrAttachment(Id, Path, Filename, ContentType, Size, ContentId, Uid) VALUES('" + stale +
               "', '', '', '', 0, 'VM_', '77')"});
    // The first two must go. The other two must stay: one is unrelated, and the other begins with
    // VA_ but lacks the full form of an attachment's encrypted file, so the prefix alone must not
    // condemn a file.
    for (const std::string& name : std::vector<std::string>{stale + "_Audio.amr.enc", stray + "_Audio.amr.enc",
                                                             "notes.txt", "VA_x.amr"})
        TestSupport::writeTextFile(std::filesystem::path(folder) / name, "bytes of " + name);

    vvm = std::make_unique<ClientOnServer>(server.caFile(), server.host(), server.imapPort(), server.user(),
                                           server.password(), dir);
    EXPECT_FALSE(vvm->store().getAttachment(stale).hasId());
    const auto files = vvm->files();
    // Compared as sets because the order of a folder listing does not matter. The exact match
    // catches a file wrongly kept as well as one wrongly removed.
    EXPECT_EQ(std::set<std::string>(files.begin(), files.end()),
              (std::set<std::string>{kept.getAttachmentId() + "_Audio.amr.enc", "notes.txt", "VA_x.amr"}));
    const auto bytes = vvm->client->getAttachmentContentAsync(kept.getAttachmentId()).get();
    EXPECT_TRUE(std::string(bytes.begin(), bytes.end()) == audio(80));
}
