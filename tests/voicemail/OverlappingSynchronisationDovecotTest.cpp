// Synchronisations of one mailbox that overlap (several requests at once, a request or a SYNC text
// while one runs) against a real dovecot: the store holds each server message once, each plays its
// own audio, and every request gets its own SynchBegin/SyncEnd pair.
#include "tests/support/Dovecot.h"
#include "tests/voicemail/EngineFixture.h"
#include "voicemail/imap/VVMCtCoreAccount.h"

#include <map>
#include <set>

using namespace EngineTest;
using Enums::MailboxType;
using Enums::ServerFlag;
using Enums::SynchType;
using TestSupport::Dovecot;

namespace {

// Seeds run from 0 to 39. sender() pads to two digits, so a count above 100 would give numbers of
// unequal length.
constexpr int Count = 40;

// The padding keeps the numbers equally long, so none is part of another and a search for one
// cannot hit a different seed. Seed 7 gives +15551000007, seed 39 gives +15551000039.
std::string sender(int seed)
{
    return "+155510000" + std::string(seed < 10 ? "0" : "") + std::to_string(seed);
}

// Swaps the template's sender for the seed's own. Both numbers are 12 characters long, so the
// message keeps its length. If the template stopped containing this number, find would return npos
// and replace would throw std::out_of_range during SetUp.
std::string voicemailFrom(int seed)
{
    // The same seed and length must be passed to audio() in expectEachOnceWithItsAudio, or the
    // comparison there fails for every message.
    std::string text = voicemailMessage(audio(seed, 40 * 1024));
    const std::string from = "+15551234567";
    text.replace(text.find(from), from.size(), sender(seed));
    return text;
}

enum class Overlap { TwoAtOnce, SecondDuringFirst, SyncTextDuringSync, NewMessageTextDuringSync, FourAtOnce };

// An event's number is exact: the test first waits for that many and, once the engine is idle,
// compares with equality, so one pair too many fails as well.
struct Case {
    const char* name;
    Overlap overlap;
    // The connection events that every case must end with (besides those of the final checks).
    std::vector<std::pair<std::string, std::size_t>> events;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failing parameter would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class OverlappingSync : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        // The mailbox is filled before the client exists, so its first synchronisation already has
        // all 40 messages to fetch. The uid the server gave each seed is kept for the later
        // checks.
        for (int seed = 0; seed < Count; ++seed)
            uids[seed] = static_cast<std::uint32_t>(server.addMessage("INBOX", voicemailFrom(seed)));
        vvm = std::make_unique<ClientOnServer>(server.caFile(), server.host(), server.imapPort(), server.user(),
                                               server.password(), dir);
    }
    void TearDown() override { vvm.reset(); }

    // A true result is not taken as the end of the synchronisation: callers wait for SyncEnd on
    // the recorder afterwards.
    void sync(SynchType type) { EXPECT_TRUE(vvm->client->submitBeginVoicemailServerSynchronizationAsync(type).get()); }

    std::vector<Data::KrVoicemail> listed()
    {
        // The upper bound is 9223372036854775807, the largest value that still fits a signed
        // 64-bit number, so the window takes in any realistic timestamp.
        return vvm->client
            ->getVoicemailMessagesAsync(0, UINT64_MAX / 2, Enums::TimestampType::Initial, Enums::OrderByType::Ascending)
            .get();
    }

    // Every seeded voicemail listed once, under its own uid, playing its own audio.
    void expectEachOnceWithItsAudio()
    {
        const auto voicemails = listed();
        EXPECT_EQ(voicemails.size(), static_cast<std::size_t>(Count));
        std::set<std::string> senders;
        for (const auto& voicemail : voicemails) {
            int seed = -1;
            // substr(2) drops the "+1", so +15551000007 is searched as 5551000007 and is found
            // with or without the country code. A seed left at -1 means that no seeded sender
            // matched.
            for (int s = 0; s < Count; ++s)
                if (voicemail.getFromEndpoint().find(sender(s).substr(2)) != std::string::npos)
                    seed = s;
            // An ASSERT in this helper leaves only the helper; the calling test carries on with
            // its later phases.
            ASSERT_GE(seed, 0) << voicemail.getFromEndpoint();
            // With 40 entries, no sender repeated and each one matched to a seed, no seeded
            // message can be absent from the list.
            EXPECT_TRUE(senders.insert(voicemail.getFromEndpoint()).second) << "twice: " << voicemail.getFromEndpoint();
            ASSERT_FALSE(voicemail.getAttachmentId().empty()) << voicemail.getFromEndpoint();
            const auto bytes = vvm->client->getAttachmentContentAsync(voicemail.getAttachmentId()).get();
            // Compared inside EXPECT_TRUE so that a mismatch prints the sender instead of two 40
            // KiB binary strings.
            EXPECT_TRUE(std::string(bytes.begin(), bytes.end()) == audio(seed, 40 * 1024))
                << "audio of " << voicemail.getFromEndpoint();
        }
        // This looks at the stored rows rather than at the client's listing, so two rows with one
        // uid show up here even if their senders differ.
        std::set<std::uint32_t> storedUids;
        for (const auto& row : vvm->store().getAllVoicemailMessages())
            EXPECT_TRUE(storedUids.insert(row.getUid()).second) << "uid twice: " << row.getUid();
        for (const auto& [seed, uid] : uids)
            EXPECT_EQ(storedUids.count(uid), 1u) << "uid " << uid;
    }

    // Members are destroyed in reverse order, so the server and the directory outlive the client
    // that uses them.
    Dovecot server;
    TestSupport::TempDir dir{"tessel-vvm-overlap"};
    std::map<int, std::uint32_t> uids;
    std::unique_ptr<ClientOnServer> vvm;
};

} // namespace

// Runs in three phases: the overlap itself, a synchronisation with nothing to do, and one after a
// deletion on the server. The recorder is cleared between them, so the counts of a phase start
// from zero.
TEST_P(OverlappingSync, StoresEachServerMessageOnceAndGivesEachRequestItsOwnEvents)
{
    const Case& c = GetParam();
    switch (c.overlap) {
    case Overlap::TwoAtOnce:
    case Overlap::FourAtOnce: {
        const int requests = c.overlap == Overlap::TwoAtOnce ? 2 : 4;
        // The type decides the event names to expect: Voicemails reports
        // SyncServerMessageVoicemails, All reports SyncServerMessages.
        const SynchType type = c.overlap == Overlap::TwoAtOnce ? SynchType::Voicemails : SynchType::All;
        std::vector<std::thread> threads;
        // The threads use type by reference, which holds because they are joined before this block
        // ends.
        for (int i = 0; i < requests; ++i)
            threads.emplace_back([&] { sync(type); });
        for (auto& thread : threads)
            thread.join();
        break;
    }
    case Overlap::SecondDuringFirst:
        sync(SynchType::Voicemails);
        // The first "vm Add" shows that the first run is already storing messages, so the second
        // request comes while it is at work and not before it started.
        ASSERT_TRUE(vvm->recorder.waitFor("vm Add"));
        sync(SynchType::Voicemails);
        break;
    case Overlap::SyncTextDuringSync:
        sync(SynchType::Voicemails);
        ASSERT_TRUE(vvm->recorder.waitFor("vm Add"));
        ASSERT_TRUE(vvm->client->submitSetIncomingMessageAsync("//KRWVVM:SYNC:ev=MBU").get().isConsumed());
        break;
    case Overlap::NewMessageTextDuringSync:
        sync(SynchType::All);
        ASSERT_TRUE(vvm->recorder.waitFor("vm Add"));
        // The text names the last seeded message, which the running synchronisation fetches too.
        // Both paths reach the same uid, yet the total of "vm Add" must stay at 40.
        ASSERT_TRUE(vvm->client
                        ->submitSetIncomingMessageAsync("//KRWVVM:SYNC:ev=NM;id=" + std::to_string(uids[Count - 1]) +
                                                        ";c=1;t=v;s=5551230000;dt=x;l=12")
                        .get()
                        .isConsumed());
        break;
    }
    // Waiting comes first and exact counting after the engine is idle and the recorder has
    // settled. Counting straight after the wait could miss a surplus event that arrives late.
    for (const auto& [event, n] : c.events)
        ASSERT_TRUE(vvm->recorder.waitFor(event, n)) << ::testing::PrintToString(vvm->recorder.all());
    ASSERT_TRUE(engineIdle());
    vvm->recorder.settle();
    for (const auto& [event, n] : c.events)
        EXPECT_EQ(vvm->recorder.count(event), n) << event;
    EXPECT_EQ(vvm->recorder.count("vm Add"), static_cast<std::size_t>(Count));
    EXPECT_EQ(vvm->recorder.count("conn Error"), 0u) << ::testing::PrintToString(vvm->recorder.all());
    expectEachOnceWithItsAudio();

    // A further synchronisation finds nothing new.
    vvm->recorder.clear();
    // The recorder had to be cleared first; otherwise a SyncEnd from the overlap phase would
    // satisfy the wait below at once.
    sync(SynchType::Voicemails);
    ASSERT_TRUE(vvm->recorder.waitFor("conn SyncEnd SyncServerMessageVoicemails"));
    ASSERT_TRUE(engineIdle());
    vvm->recorder.settle();
    EXPECT_EQ(vvm->recorder.count("vm Add"), 0u);
    EXPECT_EQ(listed().size(), static_cast<std::size_t>(Count));

    // One message leaves the server: the next synchronisation removes exactly that one.
    {
        // A second, independent connection changes the mailbox behind the client's back. It is
        // disconnected before the client synchronises again.
        KorvelVisualVoicemail::Ct::VVMCtCoreAccount account(MailboxType::Inbox, server.caFile(), false);
        ASSERT_TRUE(account.connectToServer(server.host(), server.imapPort(), server.caFile(), 1, 7, server.user(),
                                            server.password()));
        // In IMAP the Deleted flag only marks a message; it leaves the mailbox with the expunge
        // that follows.
        account.updateFlag({uids[7]}, ServerFlag::Deleted, true, MailboxType::Inbox);
        account.expunge(MailboxType::Inbox);
        account.disconnect();
    }
    vvm->recorder.clear();
    sync(SynchType::Voicemails);
    ASSERT_TRUE(vvm->recorder.waitFor("conn SyncEnd SyncServerMessageVoicemails"));
    ASSERT_TRUE(engineIdle());
    vvm->recorder.settle();
    EXPECT_EQ(vvm->recorder.count("vm Delete"), 1u);
    EXPECT_EQ(listed().size(), static_cast<std::size_t>(Count - 1));
    EXPECT_FALSE(vvm->store().getVoicemailMessage(uids[7]).hasId());
}

// The text about a new message reports under GetServerMessageVoicemails, so that case expects one
// pair of each kind instead of two full synchronisations. The case names become part of the test
// names and must be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases, OverlappingSync,
    ::testing::Values(
        Case{"TwoAtOnce", Overlap::TwoAtOnce,
             {{"conn SynchBegin SyncServerMessageVoicemails", 2}, {"conn SyncEnd SyncServerMessageVoicemails", 2}}},
        Case{"SecondDuringFirst", Overlap::SecondDuringFirst,
             {{"conn SynchBegin SyncServerMessageVoicemails", 2}, {"conn SyncEnd SyncServerMessageVoicemails", 2}}},
        Case{"SyncTextDuringSync", Overlap::SyncTextDuringSync,
             {{"conn SynchBegin SyncServerMessageVoicemails", 2}, {"conn SyncEnd SyncServerMessageVoicemails", 2}}},
        Case{"NewMessageTextDuringSync", Overlap::NewMessageTextDuringSync,
             {{"conn SynchBegin SyncServerMessages", 1},
              {"conn SyncEnd SyncServerMessages", 1},
              {"conn SynchBegin GetServerMessageVoicemails", 1},
              {"conn SyncEnd GetServerMessageVoicemails", 1}}},
        Case{"FourAtOnce", Overlap::FourAtOnce,
             {{"conn SynchBegin SyncServerMessages", 4}, {"conn SyncEnd SyncServerMessages", 4}}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
