// The host's voicemail and greeting operations through the real client against a real dovecot:
// reads answered from the store, seen flags, deletions and the active greeting changed on the
// server first, then in the store, with the events the host expects.
#include "tests/support/Dovecot.h"
#include "tests/voicemail/EngineFixture.h"
#include "voicemail/imap/VVMCtCoreAccount.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

using namespace EngineTest;
using Enums::GreetingType;
using Enums::MailboxType;
using Enums::ServerFlag;
using TestSupport::Dovecot;

namespace {

class VoicemailOperations : public ::testing::Test {
protected:
    void SetUp() override
    {
        u1 = add("INBOX", voicemailMessage(audio(1)));
        u2 = add("INBOX", voicemailMessage(audio(2)));
        g1 = add("GREETINGS", greetingMessage("normal-greeting", audio(10)), "$CNS-Greeting-On");
        g2 = add("GREETINGS", greetingMessage("voice-signature", audio(11)));
        vvm = std::make_unique<ClientOnServer>(server.caFile(), server.host(), server.imapPort(), server.user(),
                                               server.password(), dir);
        ASSERT_TRUE(vvm->client->submitBeginVoicemailServerSynchronizationAsync(Enums::SynchType::All).get());
        ASSERT_TRUE(vvm->recorder.waitFor("conn SyncEnd SyncServerMessages"));
        ASSERT_TRUE(engineIdle());
        ASSERT_EQ(vvm->store().getAllVoicemailMessages().size(), 2u);
        ASSERT_EQ(vvm->store().getAllVoicemailGreetings().size(), 3u); // with the PhoneNumber greeting
        vvm->recorder.clear();
    }
    void TearDown() override { vvm.reset(); }

    std::unique_ptr<KorvelVisualVoicemail::Ct::VVMCtCoreAccount> account(MailboxType mailbox)
    {
        auto made = std::make_unique<KorvelVisualVoicemail::Ct::VVMCtCoreAccount>(mailbox, server.caFile(), false);
        EXPECT_TRUE(made->connectToServer(server.host(), server.imapPort(), server.caFile(), 1, 7, server.user(),
                                          server.password()))
            << made->getLastError().text;
        return made;
    }
    std::uint32_t add(const std::string& mailbox, const std::string& message, const std::string& flags = "")
    {
        return static_cast<std::uint32_t>(server.addMessage(mailbox, message, flags));
    }
    // The server's flags of each message of the mailbox, by uid.
    std::map<std::uint32_t, std::set<std::string>> serverFlags(MailboxType mailbox)
    {
        auto connection = account(mailbox);
        std::map<std::uint32_t, std::set<std::string>> flags;
        const auto uids = connection->getUidsSince(1, mailbox);
        if (!uids.empty())
            for (const auto& message : connection->fetchUidsFlagsHeaders(uids, mailbox))
                flags[message.getUid()] = message.getFlags();
        connection->disconnect();
        return flags;
    }
    std::string idOfUid(std::uint32_t uid) { return vvm->store().getVoicemailMessage(uid).getId(); }
    template <class T>
    std::string failure(std::future<T> future)
    {
        try {
            future.get();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "no failure";
    }

    Dovecot server;
    TestSupport::TempDir dir{"tessel-vvm-ops"};
    std::unique_ptr<ClientOnServer> vvm;
    std::uint32_t u1 = 0, u2 = 0, g1 = 0, g2 = 0;
};

} // namespace

TEST_F(VoicemailOperations, ReadsVoicemailsAttachmentsAndTheUnseenCountFromTheStore)
{
    EXPECT_EQ(vvm->client->getUnseenVoicemailMessageCountAsync().get(), 2);
    const auto all = vvm->client->getVoicemailMessagesAsync(0, UINT64_MAX / 2, Enums::TimestampType::Initial,
                                                            Enums::OrderByType::Descending)
                         .get();
    ASSERT_EQ(all.size(), 2u);
    const std::uint64_t at = all.front().getInitialTimeSecs();
    const auto exact = vvm->client->getVoicemailMessagesAsync(at, at, Enums::TimestampType::Initial,
                                                              Enums::OrderByType::Ascending)
                           .get();
    EXPECT_FALSE(exact.empty());
    for (const auto& v : exact)
        EXPECT_EQ(v.getInitialTimeSecs(), at);
    EXPECT_TRUE(vvm->client->getVoicemailMessagesAsync(0, 1, Enums::TimestampType::Update,
                                                       Enums::OrderByType::Ascending)
                    .get()
                    .empty());
    EXPECT_THROW(vvm->client->getVoicemailMessagesAsync(5, 4, Enums::TimestampType::Initial,
                                                        Enums::OrderByType::Ascending),
                 std::invalid_argument);

    // The audio comes back decrypted, as the server sent it.
    const Data::KrVoicemailInternal first = vvm->store().getVoicemailMessage(u1);
    const auto bytes = vvm->client->getAttachmentContentAsync(first.getAttachmentId()).get();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), audio(1));
    EXPECT_EQ(vvm->client->getAttachmentAsync(first.getAttachmentId()).get().getId(), first.getAttachmentId());

    // Ids refused by the slot, and ids the store does not hold.
    for (const std::string id : {"", "va_1", "XA_1"}) {
        try {
            vvm->client->getAttachmentAsync(id);
            ADD_FAILURE() << id;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), "AttachmentId Invalid [" + id + "]");
        }
    }
    EXPECT_EQ(failure(vvm->client->getAttachmentAsync("VA_none")), "AttachmentId Not Found [VA_none]");
    EXPECT_EQ(failure(vvm->client->getAttachmentContentAsync("VA_none")), "AttachmentId Not Found [VA_none]");
    // A file removed from disk is a missing attachment, not a missing row.
    const Data::KrAttachmentInternal row = vvm->store().getAttachment(first.getAttachmentId());
    ASSERT_TRUE(std::filesystem::remove(std::filesystem::path(row.getPath()) /
                                        (row.getFilename() + Utils::CryptoUtils::GetEncryptedFileExtension())));
    EXPECT_EQ(failure(vvm->client->getAttachmentContentAsync(row.getId())),
              "Attachment Not Found [" + row.getId() + "]");
}

TEST_F(VoicemailOperations, MarksSeenAndDeletesOnTheServerThenInTheStore)
{
    const std::string id1 = idOfUid(u1);
    ASSERT_TRUE(vvm->client->markVoicemailMessageSeenAsync(id1).get());
    EXPECT_TRUE(serverFlags(MailboxType::Inbox)[u1].count("\\Seen"));
    EXPECT_FALSE(vvm->store().getVoicemailMessage(u1).isUnseenFlag());
    EXPECT_TRUE(vvm->recorder.waitFor("vm Update " + id1));
    EXPECT_EQ(vvm->client->getUnseenVoicemailMessageCountAsync().get(), 1);
    // Already seen: nothing is sent and no event follows.
    vvm->recorder.clear();
    EXPECT_FALSE(vvm->client->markVoicemailMessageSeenAsync(id1).get());
    EXPECT_EQ(vvm->recorder.count("vm"), 0u);

    // A message another session flagged deleted (and may still take back) survives our delete: only
    // the deleted voicemail's uid is expunged.
    const std::uint32_t other = add("INBOX", voicemailMessage(audio(3)), "\\Deleted");
    const Data::KrVoicemailInternal second = vvm->store().getVoicemailMessage(u2);
    ASSERT_TRUE(vvm->client->deleteVoicemailMessageAsync(second.getId()).get());
    const auto flags = serverFlags(MailboxType::Inbox);
    EXPECT_EQ(flags.count(u2), 0u);
    EXPECT_EQ(flags.count(other), 1u);
    EXPECT_FALSE(vvm->store().getVoicemailMessage(u2).hasId());
    EXPECT_FALSE(vvm->store().getAttachment(second.getAttachmentId()).hasId());
    EXPECT_TRUE(vvm->recorder.waitFor("att Delete " + second.getAttachmentId()));
    EXPECT_TRUE(vvm->recorder.waitFor("vm Delete " + second.getId()));
    EXPECT_EQ(vvm->files().size(), 3u); // two greetings and the first voicemail

    // The submit form hands the request over and reports through the events.
    ASSERT_TRUE(vvm->client->submitDeleteVoicemailMessageAsync(id1).get());
    EXPECT_TRUE(vvm->recorder.waitFor("vm Delete " + id1));
    EXPECT_TRUE(engineIdle());
    EXPECT_EQ(serverFlags(MailboxType::Inbox).count(u1), 0u);

    EXPECT_EQ(failure(vvm->client->deleteVoicemailMessageAsync("nope")),
              "Parameter verification error, voicemailMessageId invalid [nope], Voicemail message not found");
    EXPECT_THROW(vvm->client->deleteVoicemailMessageAsync(""), std::invalid_argument);
}

TEST_F(VoicemailOperations, StoredUidsAreNotUsedAfterTheMailboxWasRenumbered)
{
    // The store believes its uids belong to another numbering of the inbox: the request must not
    // touch whatever message carries that uid now; it fails and asks for a resynchronisation.
    const std::string id1 = idOfUid(u1);
    ASSERT_TRUE(vvm->store().setUidValidity(MailboxType::Inbox, vvm->store().getUidValidity(MailboxType::Inbox) + 7));
    const std::string error = failure(vvm->client->deleteVoicemailMessageAsync(id1));
    EXPECT_NE(error.find("renumbered"), std::string::npos) << error;
    EXPECT_EQ(serverFlags(MailboxType::Inbox).count(u1), 1u);
    EXPECT_TRUE(vvm->recorder.waitFor("conn SyncEnd SyncServerMessageVoicemails"));
    EXPECT_TRUE(engineIdle());
    EXPECT_TRUE(vvm->store().getVoicemailMessage(u1).hasId());
}

TEST_F(VoicemailOperations, SwitchesTheActiveGreetingAndDeletesGreetings)
{
    const auto custom = vvm->store().getVoicemailGreeting(g1);
    const auto name = vvm->store().getVoicemailGreeting(g2);
    const auto phone = vvm->store().getVoicemailGreetings(GreetingType::PhoneNumber).front();
    ASSERT_TRUE(custom.getActiveFlag());
    ASSERT_FALSE(name.getActiveFlag());
    EXPECT_EQ(vvm->client->getVoicemailGreetingsAsync().get().size(), 3u);

    EXPECT_FALSE(vvm->client->setVoicemailGreetingActiveAsync(custom.getId()).get()) << "already active";
    ASSERT_TRUE(vvm->client->setVoicemailGreetingActiveAsync(name.getId()).get());
    auto flags = serverFlags(MailboxType::Greetings);
    EXPECT_TRUE(flags[g2].count("$CNS-Greeting-On"));
    EXPECT_FALSE(flags[g1].count("$CNS-Greeting-On"));
    EXPECT_TRUE(vvm->store().getVoicemailGreeting(g2).getActiveFlag());
    EXPECT_FALSE(vvm->store().getVoicemailGreeting(g1).getActiveFlag());
    EXPECT_TRUE(vvm->recorder.waitFor("greeting Update " + name.getId() + " active=1"));
    EXPECT_TRUE(vvm->recorder.waitFor("greeting Update " + custom.getId() + " active=0"));

    // The PhoneNumber greeting is never deleted but may be made active (it has no server message).
    EXPECT_EQ(failure(vvm->client->deleteVoicemailGreetingAsync(phone.getId())),
              "Parameter verification error, voicemailGreetingId invalid [" + phone.getId() +
                  "], GreetingType PhoneNumber cannot be deleted");
    EXPECT_EQ(failure(vvm->client->deleteVoicemailGreetingAsync("G_none")),
              "Parameter verification error, voicemailGreetingId invalid [G_none], Greeting not found");

    // Deleting the active greeting leaves the PhoneNumber greeting active.
    vvm->recorder.clear();
    ASSERT_TRUE(vvm->client->deleteVoicemailGreetingAsync(name.getId()).get());
    EXPECT_EQ(serverFlags(MailboxType::Greetings).count(g2), 0u);
    EXPECT_FALSE(vvm->store().getVoicemailGreeting(g2).hasId());
    EXPECT_TRUE(vvm->recorder.waitFor("greeting Delete " + name.getId()));
    EXPECT_TRUE(vvm->recorder.waitFor("greeting Update " + phone.getId() + " active=1"));

    // Making the custom greeting active again clears the PhoneNumber greeting's flag in the store.
    vvm->recorder.clear();
    ASSERT_TRUE(vvm->client->submitSetVoicemailGreetingActiveAsync(custom.getId()).get());
    EXPECT_TRUE(vvm->recorder.waitFor("greeting Update " + phone.getId() + " active=0"));
    EXPECT_TRUE(engineIdle());
    EXPECT_TRUE(serverFlags(MailboxType::Greetings)[g1].count("$CNS-Greeting-On"));
    EXPECT_TRUE(vvm->client->setVoicemailGreetingActiveAsync(phone.getId()).get());
    EXPECT_TRUE(vvm->store().getVoicemailGreetings(GreetingType::PhoneNumber).front().getActiveFlag());
    EXPECT_FALSE(serverFlags(MailboxType::Greetings)[g1].count("$CNS-Greeting-On"));
}

namespace {

// A recorded greeting as the host hands it over: an AMR file in a folder of its own.
std::map<Enums::GreetingKey, std::string> recording(const TestSupport::TempDir& dir, const std::string& name,
                                                    const std::string& bytes, const std::string& duration)
{
    std::filesystem::create_directories(dir / "recordings");
    std::ofstream(dir / "recordings" / name, std::ios::binary) << bytes;
    return {{Enums::GreetingKey::ContentType, "audio/amr"},
            {Enums::GreetingKey::DataPath, (dir / "recordings").string()},
            {Enums::GreetingKey::DataFile, name},
            {Enums::GreetingKey::ContentDuration, duration}};
}

} // namespace

TEST_F(VoicemailOperations, UploadsANewActiveGreetingAndAlignsTheServerWithTheStore)
{
    const auto oldCustom = vvm->store().getVoicemailGreeting(g1);
    const auto name = vvm->store().getVoicemailGreeting(g2);
    const std::string oldCustomFile = vvm->store().getAttachment(oldCustom.getAttachmentId()).getFilename();
    const std::string bytes = audio(20, 5000);

    // A new Custom greeting replaces the older Custom one (deleteGreetingsOfSameTypeFlag).
    ASSERT_TRUE(vvm->client->setVoicemailNewGreetingActiveAsync(GreetingType::Custom,
                                                                 recording(dir, "custom.amr", bytes, "10"), true)
                    .get());
    auto flags = serverFlags(MailboxType::Greetings);
    EXPECT_EQ(flags.count(g1), 0u) << "the older Custom greeting is expunged";
    ASSERT_EQ(flags.size(), 2u);
    const std::uint32_t newUid = flags.rbegin()->first;
    EXPECT_GT(newUid, g2);
    EXPECT_TRUE(flags[newUid].count("$CNS-Greeting-On"));

    const auto custom = vvm->store().getVoicemailGreeting(newUid);
    ASSERT_TRUE(custom.hasId());
    EXPECT_EQ(custom.getType(), GreetingType::Custom);
    EXPECT_TRUE(custom.getActiveFlag());
    EXPECT_EQ(custom.getDurationSecs(), 10);
    const auto attachment = vvm->store().getAttachment(custom.getAttachmentId());
    EXPECT_EQ(attachment.getUid(), newUid);
    EXPECT_EQ(attachment.getContentId(), custom.getId());
    EXPECT_EQ(attachment.getSize(), bytes.size());
    EXPECT_EQ(attachment.getContentType(), "audio/amr");
    EXPECT_EQ(attachment.getFilename().rfind("VA_", 0), 0u);
    EXPECT_EQ(vvm->audioOf(attachment.getId()), bytes) << "stored encrypted, as the store keeps every attachment";
    EXPECT_FALSE(vvm->store().getVoicemailGreeting(g1).hasId());
    EXPECT_FALSE(vvm->store().getAttachment(oldCustom.getAttachmentId()).hasId());
    const auto files = vvm->files();
    EXPECT_EQ(std::count_if(files.begin(), files.end(),
                            [&](const std::string& f) { return f.rfind(oldCustomFile, 0) == 0; }),
              0);

    EXPECT_TRUE(vvm->recorder.waitFor("greeting Delete " + oldCustom.getId()));
    EXPECT_TRUE(vvm->recorder.waitFor("att Delete " + oldCustom.getAttachmentId()));
    EXPECT_TRUE(vvm->recorder.waitFor("greeting Add " + custom.getId() + " active=1"));
    EXPECT_TRUE(vvm->recorder.waitFor("att Add " + attachment.getId()));
    EXPECT_GE(vvm->recorder.progressEvents(), 1);

    // What the server holds is the recording, with the headers the host's type asks for.
    {
        auto connection = account(MailboxType::Greetings);
        const auto message = connection->fetchUid(newUid, MailboxType::Greetings, 0, 0, nullptr, "");
        EXPECT_EQ(message.getAttachmentData(), bytes);
        EXPECT_EQ(message.getXCnsGreetingTypeHeader(), "normal-greeting");
        EXPECT_EQ(message.getSubjectHeader(), "append normal greeting");
        EXPECT_EQ(message.getContentDurationHeader(), "10");
        connection->disconnect();
    }

    // A new Name greeting that keeps the older Name one: that one stays, switched off; the Custom
    // greeting loses its active flag on the server too. The submit form reports through events.
    vvm->recorder.clear();
    ASSERT_TRUE(vvm->client->submitSetVoicemailNewGreetingActiveAsync(
                               GreetingType::Name, recording(dir, "name.amr", audio(21, 800), "3"), false)
                    .get());
    EXPECT_TRUE(vvm->recorder.waitFor("greeting Add "));
    EXPECT_TRUE(engineIdle());
    flags = serverFlags(MailboxType::Greetings);
    ASSERT_EQ(flags.size(), 3u);
    const std::uint32_t nameUid = flags.rbegin()->first;
    EXPECT_TRUE(flags[nameUid].count("$CNS-Greeting-On"));
    EXPECT_FALSE(flags[newUid].count("$CNS-Greeting-On"));
    EXPECT_FALSE(flags[g2].count("$CNS-Greeting-On"));
    EXPECT_TRUE(vvm->recorder.waitFor("greeting Update " + custom.getId() + " active=0"));
    EXPECT_EQ(vvm->store().getVoicemailGreeting(nameUid).getType(), GreetingType::Name);
    EXPECT_TRUE(vvm->store().getVoicemailGreeting(g2).hasId());
    EXPECT_EQ(vvm->store().getVoicemailGreeting(name.getId()).getActiveFlag(), false);
}

TEST_F(VoicemailOperations, RefusesGreetingRecordingsItCannotUpload)
{
    const auto refusal = [&](GreetingType type, std::map<Enums::GreetingKey, std::string> map) {
        try {
            vvm->client->setVoicemailNewGreetingActiveAsync(type, map, true).get();
        } catch (const std::logic_error& e) {
            return std::string(e.what());
        }
        return std::string("accepted");
    };
    // Empty and too long for the account's settings (g_len=90, vs_len=8): refused by the slot.
    EXPECT_NE(refusal(GreetingType::Custom, recording(dir, "empty.amr", "", "5")).find("DataFile size cannot be 0"),
              std::string::npos);
    EXPECT_NE(refusal(GreetingType::Name, recording(dir, "long.amr", audio(1), "9")).find("must be < 8"),
              std::string::npos);
    // Too large to upload (a sparse file of 32 MiB costs no disk): refused before anything is copied
    // into the attachment store; one of 4 GiB and one byte is refused by the parameter check.
    auto beyond = recording(dir, "beyond.amr", "", "5");
    std::filesystem::resize_file(dir / "recordings" / "beyond.amr", (std::uintmax_t{1} << 32) + 1);
    EXPECT_EQ(refusal(GreetingType::Custom, beyond),
              "Parameter validation error, {greetingMap Invalid: DataFile size must be < 4 GiB}");
    auto huge = recording(dir, "huge.amr", "", "5");
    std::filesystem::resize_file(dir / "recordings" / "huge.amr", std::uintmax_t{32} << 20);
    const auto before = vvm->files();
    std::set<std::string> stored;
    for (const auto& greeting : vvm->store().getAllVoicemailGreetings())
        stored.insert(greeting.getId());
    EXPECT_EQ(refusal(GreetingType::Custom, huge), "Internal error: Processing inputs, Data file too large");
    EXPECT_EQ(vvm->files(), before);
    // Events of the first synchronisation may still arrive (each is delivered on a thread of its
    // own); none may name a greeting that was not stored before.
    for (const auto& event : vvm->recorder.all()) {
        if (event.rfind("greeting ", 0) != 0)
            continue;
        const auto id = event.substr(event.find(' ', 9) + 1, event.rfind(" active=") - event.find(' ', 9) - 1);
        EXPECT_TRUE(stored.count(id)) << event;
    }
    EXPECT_EQ(vvm->store().getAllVoicemailGreetings().size(), stored.size());
    EXPECT_EQ(serverFlags(MailboxType::Greetings).size(), 2u);
}

TEST_F(VoicemailOperations, ReadsTheServersConfigurationAndUsage)
{
    using Key = Enums::ServerConfigKey;
    using Used = Enums::ServerUsageKey;
    // No METADATA entry: only the PhoneNumber greeting is offered.
    auto config = vvm->client->getVoicemailServerConfigAsync().get();
    EXPECT_EQ(config.at(Key::GreetingTypesAllowed), "PhoneNumber");
    EXPECT_EQ(config.at(Key::MaxGreetingRecordCustomSecs), "90");
    EXPECT_EQ(config.at(Key::MaxGreetingRecordNameSecs), "8");
    EXPECT_EQ(config.at(Key::MaxInboxStorageTotalKb), "1048576");
    EXPECT_EQ(config.at(Key::MaxInboxMessageTotalNum), "100000") << "dovecot's MESSAGE resource counts messages";

    server.setServerMetadata("/private/VVM/GreetingTypesAllowed", "normal-greeting,voice-signature,other");
    config = vvm->client->getVoicemailServerConfigAsync().get();
    EXPECT_EQ(config.at(Key::GreetingTypesAllowed), "PhoneNumber,Custom,Name");
    EXPECT_EQ(vvm->recorder.count("conn"), 0u) << "the queries raise no synchronisation events";

    const auto usage = vvm->client->getVoicemailServerUsageAsync().get();
    ASSERT_EQ(usage.count(Used::InboxStorageUsedKb), 1u);
    EXPECT_GT(usage.at(Used::InboxStorageUsedKb), 0u);
    EXPECT_EQ(usage.at(Used::InboxMessageUsedNum), 4u) << "the user's quota counts the voicemails and greetings";

    // On a PrimaryIos account the STORAGE resource counts messages.
    Data::StatusConfig settings = vvm->store().getStatusConfig();
    settings.setMessageDeviceType(Enums::MessageDeviceType::PrimaryIos);
    ASSERT_TRUE(vvm->store().updateStatusConfig(settings));
    const auto iosUsage = vvm->client->getVoicemailServerUsageAsync().get();
    EXPECT_EQ(iosUsage.count(Used::InboxStorageUsedKb), 0u);
    EXPECT_EQ(iosUsage.at(Used::InboxMessageUsedNum), usage.at(Used::InboxStorageUsedKb));
    const auto iosConfig = vvm->client->getVoicemailServerConfigAsync().get();
    EXPECT_EQ(iosConfig.count(Key::MaxInboxStorageTotalKb), 0u);
    EXPECT_EQ(iosConfig.at(Key::MaxInboxMessageTotalNum), "1048576");
}

// A request that the server refuses (here the login) is reported once, by its own task.
TEST_F(VoicemailOperations, ARefusedRequestRaisesOneErrorUnderItsOwnTask)
{
    const std::string status = "//KRWVVM:STATUS:st=R;rc=0;dev_t=6;srv=" + server.host() +
        ";ipt=" + std::to_string(server.imapPort()) + ";u=" + server.user() + ";pw=wrong-" + server.password() +
        ";smtp_u=" + server.user() + ";smtp_pw=x;g_len=90;vs_len=8";
    ASSERT_TRUE(vvm->client->submitSetIncomingMessageAsync(status).get().isConsumed());
    const std::string greetingId = vvm->store().getVoicemailGreeting(g2).getId();
    struct Case {
        const char* task;
        std::function<std::future<bool>()> request;
    };
    const std::vector<Case> cases = {
        {"DeleteVoicemail", [&] { return vvm->client->submitDeleteVoicemailMessageAsync(idOfUid(u1)); }},
        {"UpdateVoicemailSeen", [&] { return vvm->client->submitMarkVoicemailMessageSeenAsync(idOfUid(u2)); }},
        {"UpdateGreetingActive", [&] { return vvm->client->submitSetVoicemailGreetingActiveAsync(greetingId); }},
        {"NewGreetingActive",
         [&] {
             return vvm->client->submitSetVoicemailNewGreetingActiveAsync(
                 GreetingType::Name, recording(dir, "refused.amr", audio(22, 800), "3"), false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.task);
        vvm->recorder.clear();
        EXPECT_TRUE(c.request().get());
        ASSERT_TRUE(vvm->recorder.waitFor("conn Error")) << ::testing::PrintToString(vvm->recorder.all());
        ASSERT_TRUE(engineIdle());
        vvm->recorder.settle();
        EXPECT_EQ(vvm->recorder.count("conn Error"), 1u) << ::testing::PrintToString(vvm->recorder.all());
        EXPECT_EQ(vvm->recorder.count(std::string("conn Error ") + c.task + " Unable to connect"), 1u)
            << ::testing::PrintToString(vvm->recorder.all());
        EXPECT_EQ(vvm->recorder.count("conn Error Unknown"), 0u);
    }
}
