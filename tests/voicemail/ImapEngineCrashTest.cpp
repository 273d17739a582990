// A host killed (SIGKILL) at a random moment of its full synchronisation, round after round, then
// the store reopened and synchronised again: every server voicemail is there exactly once with the
// server's audio, and no row or file is left over.
#include "tests/support/Dovecot.h"
#include "tests/support/RunTool.h"
#include "tests/support/ServerProcess.h"
#include "tests/voicemail/EngineFixture.h"
#include "voicemail/api/VisualVoicemailUtils.h"
#include "voicemail/imap/VVMCtCoreAccount.h"

#include <map>
#include <random>

using namespace EngineTest;
using TestSupport::Dovecot;

namespace {

std::string sqlCount(const std::filesystem::path& db, const std::string& table)
{
    const std::string out = TestSupport::runTool("sqlcipher '" + db.string() + "' \"PRAGMA key = '" +
                                                 ClientOnServer::StoreKey + "';\" 'SELECT COUNT(*) FROM " + table +
                                                 ";' 2>&1");
    const std::size_t digits = out.find_last_of("0123456789");
    if (digits == std::string::npos)
        return out;
    const std::size_t start = out.find_last_not_of("0123456789", digits);
    return out.substr(start == std::string::npos ? 0 : start + 1, digits - start);
}

} // namespace

TEST(EngineCrash, AHostKilledMidSynchronisationLeavesAStoreThatTheNextSyncCompletes)
{
    Dovecot server;
    std::map<std::uint32_t, std::string> audioByUid;
    for (int i = 0; i < 40; ++i) {
        const std::string bytes = audio(i, 40000);
        audioByUid[static_cast<std::uint32_t>(server.addMessage("INBOX", voicemailMessage(bytes)))] = bytes;
    }
    const std::uint32_t greetingUid = static_cast<std::uint32_t>(
        server.addMessage("GREETINGS", greetingMessage("voice-signature", audio(99)), "$CNS-Greeting-On"));

    TestSupport::TempDir dir{"tessel-vvm-crash"};
    const unsigned seed = std::random_device{}();
    std::cout << "crash test seed = " << seed << std::endl;
    RecordProperty("seed", std::to_string(seed));
    std::mt19937 random(seed);
    // The host starts, opens its store and connects in 100 to 300 ms; a synchronisation of the 27 moved
    // voicemails (their fetches in flight together) takes a few hundred more.
    std::uniform_int_distribution<int> moment(150, 650);
    TestSupport::SecretSearch::remember(server.password());
    for (int round = 0; round < 8; ++round) {
        // Two thirds of the voicemails are delivered again under new uids and the old ones are expunged,
        // as a server that moves messages does: what a killed fetch of an old uid left is never
        // fetched again under that uid.
        {
            std::vector<std::uint32_t> moved;
            for (const auto& [uid, bytes] : audioByUid)
                if (moved.size() < audioByUid.size() * 2 / 3)
                    moved.push_back(uid);
            for (std::uint32_t uid : moved) {
                audioByUid[static_cast<std::uint32_t>(server.addMessage("INBOX", voicemailMessage(audioByUid[uid])))] =
                    audioByUid[uid];
                audioByUid.erase(uid);
            }
            KorvelVisualVoicemail::Ct::VVMCtCoreAccount account(Enums::MailboxType::Inbox, server.caFile(), false);
            ASSERT_TRUE(account.connectToServer(server.host(), server.imapPort(), server.caFile(), 1, 7, server.user(),
                                                server.password()));
            account.updateFlag(moved, Enums::ServerFlag::Deleted, true, Enums::MailboxType::Inbox);
            account.expunge(Enums::MailboxType::Inbox);
            account.disconnect();
        }
        TestSupport::ServerProcess host({TESSEL_VOICEMAIL_SYNC_HOST, dir.str(), server.caFile(), server.host(),
                                         std::to_string(server.imapPort()), server.user(), server.password(),
                                         ClientOnServer::StoreKey},
                                        dir / ("host-" + std::to_string(round) + ".log"));
        host.start();
        const int ms = moment(random);
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        const bool wasRunning = host.running();
        host.kill();
        std::cout << "round " << round << ": killed after " << ms << " ms, " << (wasRunning ? "running" : "ended")
                  << ", stored voicemails = " << sqlCount(dir / "vvm.db", "KrVoicemail") << std::endl;
    }

    // The store opens again and a synchronisation completes it.
    // When every kill landed before the first start had made the store, the file is missing or empty and
    // the store starts anew (keyed); otherwise the keyed store opens as it was left.
    ClientOnServer vvm(server.caFile(), server.host(), server.imapPort(), server.user(), server.password(), dir);
    const Enums::DbEncryptionState state = vvm.store().getDbEncryptionState();
    EXPECT_TRUE(state == Enums::DbEncryptionState::Ok || state == Enums::DbEncryptionState::OkStartYes)
        << VisualVoicemailUtils::DbEncryptionStateToString(state);
    ASSERT_TRUE(vvm.client->submitBeginVoicemailServerSynchronizationAsync(Enums::SynchType::All).get());
    ASSERT_TRUE(vvm.recorder.waitFor("conn SyncEnd SyncServerMessages")) << ::testing::PrintToString(vvm.recorder.all());
    ASSERT_TRUE(engineIdle());

    const auto voicemails = vvm.store().getAllVoicemailMessages();
    std::map<std::uint32_t, int> seen;
    for (const auto& voicemail : voicemails) {
        ++seen[voicemail.getUid()];
        ASSERT_TRUE(audioByUid.count(voicemail.getUid())) << voicemail.toString();
        EXPECT_EQ(vvm.audioOf(voicemail.getAttachmentId()), audioByUid[voicemail.getUid()]) << voicemail.toString();
    }
    EXPECT_EQ(voicemails.size(), audioByUid.size());
    for (const auto& [uid, count] : seen)
        EXPECT_EQ(count, 1) << "uid " << uid;
    const Data::KrGreetingInternal greeting = vvm.store().getVoicemailGreeting(greetingUid);
    ASSERT_TRUE(greeting.hasId());
    EXPECT_EQ(vvm.audioOf(greeting.getAttachmentId()), audio(99));
    EXPECT_EQ(vvm.store().getAllVoicemailGreetings().size(), 2u);

    // One attachment row and one file per stored audio, nothing else.
    EXPECT_EQ(sqlCount(dir / "vvm.db", "KrAttachment"), std::to_string(audioByUid.size() + 1));
    EXPECT_EQ(vvm.files().size(), audioByUid.size() + 1) << ::testing::PrintToString(vvm.files());
}
