// The client against dovecot set up as other standard IMAP servers are: without METADATA or QUOTA,
// with its folders below an "INBOX/" prefix, without a greetings mailbox. What a server lacks is
// left at its default and named once; what it refuses is not asked again.
#include "tests/support/Dovecot.h"
#include "tests/support/TextFile.h"
#include "tests/voicemail/EngineFixture.h"
#include "voicemail/imap/VVMCtCoreAccount.h"

#include <set>

using namespace EngineTest;
using Enums::GreetingType;
using Enums::MailboxType;
using TestSupport::Dovecot;

namespace {

std::unique_ptr<ClientOnServer> clientOn(Dovecot& server, const TestSupport::TempDir& dir)
{
    return std::make_unique<ClientOnServer>(server.caFile(), server.host(), server.imapPort(), server.user(),
                                            server.password(), dir);
}

std::string events(Recorder& recorder) { return ::testing::PrintToString(recorder.all()); }

// How often the user logged in, as dovecot's log says.
std::size_t logins(const Dovecot& server)
{
    const std::string log = server.log();
    std::size_t count = 0;
    for (std::size_t at = log.find("Login: user=<alice>"); at != std::string::npos;
         at = log.find("Login: user=<alice>", at + 1))
        ++count;
    return count;
}

} // namespace

TEST(ServerVariants, WhatTheServerLacksKeepsItsDefaultTheRestIsReadAndTheHostHearsOnce)
{
    using Key = Enums::ServerConfigKey;
    using Used = Enums::ServerUsageKey;
    struct Case {
        const char* name;
        bool metadata;
        bool quota;
        std::string types;   // GreetingTypesAllowed
        std::string missing; // what the event names, "" for no event
    };
    const std::vector<Case> cases = {
        {"neither", false, false, "PhoneNumber", "METADATA, QUOTA"},
        {"no quota", true, false, "PhoneNumber,Custom", "QUOTA"},
        {"no metadata", false, true, "PhoneNumber", "METADATA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dovecot::Options options;
        options.metadata = c.metadata;
        options.quota = c.quota;
        Dovecot server(options);
        if (c.metadata)
            server.setServerMetadata("/private/VVM/GreetingTypesAllowed", "normal-greeting");
        TestSupport::TempDir dir{"tessel-vvm-variants"};
        auto vvm = clientOn(server, dir);

        const auto config = vvm->client->getVoicemailServerConfigAsync().get();
        EXPECT_EQ(config.at(Key::GreetingTypesAllowed), c.types);
        EXPECT_EQ(config.at(Key::MaxGreetingRecordCustomSecs), "90");
        EXPECT_EQ(config.at(Key::MaxGreetingRecordNameSecs), "8");
        EXPECT_EQ(config.count(Key::MaxInboxStorageTotalKb), c.quota ? 1u : 0u);
        if (c.quota) {
            EXPECT_EQ(config.at(Key::MaxInboxStorageTotalKb), "1048576");
            EXPECT_EQ(config.at(Key::MaxInboxMessageTotalNum), "100000") << "the MESSAGE resource";
        }
        const std::string event = "conn Error GetVoicemailServerConfig Not offered by the server|The server does "
                                  "not offer " + c.missing;
        ASSERT_TRUE(vvm->recorder.waitFor(event)) << events(vvm->recorder);

        const auto usage = vvm->client->getVoicemailServerUsageAsync().get();
        EXPECT_EQ(usage.size(), c.quota ? 2u : 0u) << "storage and messages in use";
        if (!c.quota)
            EXPECT_TRUE(vvm->recorder.waitFor("conn Error GetVoicemailServerUsage Not offered by the server|The "
                                              "server does not offer QUOTA"))
                << events(vvm->recorder);
        vvm->recorder.settle();
        EXPECT_EQ(vvm->recorder.count("conn Error"), c.quota ? 1u : 2u) << events(vvm->recorder);
        EXPECT_EQ(vvm->recorder.count("conn Error GetVoicemailServerConfig Error during processing"), 0u)
            << "nothing is learnt from a refusal";
        vvm.reset();
    }
}

// Dovecot's own quota counts the user's messages: the usage and the limit of the MESSAGE resource
// are the message counters.
TEST(ServerVariants, TheMessageQuotaIsReadBesideTheStorage)
{
    Dovecot server;
    server.addMessage("INBOX", voicemailMessage(audio(1)));
    server.addMessage("INBOX", voicemailMessage(audio(2)));
    server.addMessage("INBOX", voicemailMessage(audio(3)));
    TestSupport::TempDir dir{"tessel-vvm-variants"};
    auto vvm = clientOn(server, dir);
    const auto usage = vvm->client->getVoicemailServerUsageAsync().get();
    EXPECT_EQ(usage.at(Enums::ServerUsageKey::InboxMessageUsedNum), 3u);
    EXPECT_GT(usage.at(Enums::ServerUsageKey::InboxStorageUsedKb), 0u);
    const auto config = vvm->client->getVoicemailServerConfigAsync().get();
    EXPECT_EQ(config.at(Enums::ServerConfigKey::MaxInboxMessageTotalNum), "100000");
}

// Under a namespace prefix "INBOX/" the greetings live at "INBOX/GREETINGS": found from the server's
// list, synchronised, switched and uploaded there.
TEST(ServerVariants, GreetingsBelowAnInboxPrefixAreFoundFromTheServersList)
{
    Dovecot::Options options;
    options.namespacePrefix = "INBOX/";
    options.separator = "/";
    Dovecot server(options);
    ASSERT_EQ(server.greetingsMailbox(), "INBOX/GREETINGS");
    server.addMessage("INBOX", voicemailMessage(audio(1)));
    const auto custom = static_cast<std::uint32_t>(
        server.addMessage(server.greetingsMailbox(), greetingMessage("normal-greeting", audio(10)), "$CNS-Greeting-On"));
    const auto name =
        static_cast<std::uint32_t>(server.addMessage(server.greetingsMailbox(), greetingMessage("voice-signature", audio(11))));
    TestSupport::TempDir dir{"tessel-vvm-variants"};
    auto vvm = clientOn(server, dir);

    ASSERT_TRUE(vvm->client->submitBeginVoicemailServerSynchronizationAsync(Enums::SynchType::All).get());
    ASSERT_TRUE(vvm->recorder.waitFor("conn SyncEnd SyncServerMessages")) << events(vvm->recorder);
    ASSERT_TRUE(engineIdle());
    EXPECT_EQ(vvm->recorder.count("conn Error"), 0u) << events(vvm->recorder);
    EXPECT_EQ(vvm->store().getAllVoicemailMessages().size(), 1u);
    ASSERT_TRUE(vvm->store().getVoicemailGreeting(custom).hasId());
    ASSERT_TRUE(vvm->store().getVoicemailGreeting(name).hasId());
    EXPECT_EQ(vvm->audioOf(vvm->store().getVoicemailGreeting(name).getAttachmentId()), audio(11));

    // Switching to the Name greeting changes the flags of the messages in INBOX/GREETINGS.
    vvm->recorder.clear();
    ASSERT_TRUE(vvm->client->setVoicemailGreetingActiveAsync(vvm->store().getVoicemailGreeting(name).getId()).get());
    {
        KorvelVisualVoicemail::Ct::VVMCtCoreAccount account(MailboxType::Greetings, server.caFile(), false);
        account.setMailboxName(server.greetingsMailbox());
        ASSERT_TRUE(account.connectToServer(server.host(), server.imapPort(), server.caFile(), 1, 7, server.user(),
                                            server.password()))
            << account.getLastError().text;
        const auto messages = account.fetchUidsFlagsHeaders({custom, name}, MailboxType::Greetings);
        ASSERT_EQ(messages.size(), 2u);
        for (const auto& message : messages)
            EXPECT_EQ(message.getFlags().count("$CNS-Greeting-On"), message.getUid() == name ? 1u : 0u)
                << message.getUid();
        account.disconnect();
    }

    // An upload lands there too, under the uid the server gave it.
    const std::string folder = (dir / "recordings").string();
    std::filesystem::create_directories(folder);
    TestSupport::writeTextFile(folder + "/custom.amr", audio(20, 900));
    ASSERT_TRUE(vvm->client
                    ->setVoicemailNewGreetingActiveAsync(GreetingType::Custom,
                                                         {{Enums::GreetingKey::ContentType, "audio/amr"},
                                                          {Enums::GreetingKey::DataPath, folder},
                                                          {Enums::GreetingKey::DataFile, "custom.amr"},
                                                          {Enums::GreetingKey::ContentDuration, "10"}},
                                                         true)
                    .get());
    const auto uids = server.uids(server.greetingsMailbox());
    ASSERT_EQ(uids.size(), 2u) << "the older Custom greeting replaced";
    const auto uploaded = vvm->store().getVoicemailGreeting(static_cast<std::uint32_t>(uids.back()));
    ASSERT_TRUE(uploaded.hasId());
    EXPECT_EQ(uploaded.getType(), GreetingType::Custom);
    vvm.reset();
}

// A server without the greetings mailbox: the INBOX part of a full synchronisation is kept, the
// greetings part ends in one error under the mailbox's name, and the refusal is not tried again.
TEST(ServerVariants, AMissingGreetingsMailboxIsOneErrorUnderItsNameNeverRetried)
{
    Dovecot::Options options;
    options.greetings = false;
    Dovecot server(options);
    server.addMessage("INBOX", voicemailMessage(audio(1)));
    TestSupport::TempDir dir{"tessel-vvm-variants"};
    auto vvm = clientOn(server, dir);
    ASSERT_TRUE(vvm->client->submitBeginVoicemailServerSynchronizationAsync(Enums::SynchType::All).get());
    ASSERT_TRUE(vvm->recorder.waitFor("conn Error")) << events(vvm->recorder);
    ASSERT_TRUE(engineIdle());
    vvm->recorder.settle();
    EXPECT_EQ(vvm->store().getAllVoicemailMessages().size(), 1u);
    EXPECT_EQ(vvm->recorder.count("conn Error"), 1u) << events(vvm->recorder);
    EXPECT_EQ(vvm->recorder.count("conn Error SyncServerMessages Mailbox not found|GREETINGS"), 1u)
        << events(vvm->recorder);
    // INBOX's run and the one look-up of the greetings mailbox.
    EXPECT_EQ(logins(server), 2u) << server.log();
    vvm.reset();
}

// A login the server refuses is not tried again within the run: one failure, not three.
TEST(ServerVariants, ARefusedLoginCountsOnceAgainstTheAccount)
{
    Dovecot server;
    TestSupport::TempDir dir{"tessel-vvm-variants"};
    auto vvm = std::make_unique<ClientOnServer>(server.caFile(), server.host(), server.imapPort(), server.user(),
                                                "wrong-" + server.password(), dir);
    ASSERT_TRUE(vvm->client->submitBeginVoicemailServerSynchronizationAsync(Enums::SynchType::Voicemails).get());
    ASSERT_TRUE(vvm->recorder.waitFor("conn Error")) << events(vvm->recorder);
    ASSERT_TRUE(engineIdle());
    vvm->recorder.settle();
    EXPECT_EQ(vvm->recorder.count("conn Error SyncServerMessageVoicemails Unable to connect|"), 1u)
        << events(vvm->recorder);
    ASSERT_TRUE(eventually([&] { return server.log().find("auth failed") != std::string::npos; })) << server.log();
    const std::string log = server.log();
    std::size_t failures = 0;
    for (std::size_t at = log.find("auth failed"); at != std::string::npos; at = log.find("auth failed", at + 1))
        ++failures;
    EXPECT_EQ(failures, 1u) << log;
    vvm.reset();
}
