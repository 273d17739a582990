// Where the client writes audio, against a real dovecot: only into the attachment folder the host
// configured (a relative one taken against the working directory at creation), and nowhere at all
// when there is none; a later client with a folder then fetches the audio it lacks.
#include "tests/support/Dovecot.h"
#include "tests/support/TextFile.h"
#include "tests/voicemail/EngineFixture.h"

#include <unistd.h>

#include <filesystem>
#include <set>

using namespace EngineTest;
using TestSupport::Dovecot;
namespace fs = std::filesystem;

namespace {

// Number of voicemails seeded on the server, and so the expected number of entries, files and
// events in the checks below.
constexpr int Count = 5;

// The error_code overload makes a folder that is missing or cannot be read give an empty set
// instead of an exception. An empty result therefore does not prove that the folder exists.
std::set<std::string> namesIn(const fs::path& folder)
{
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        names.insert(entry.path().filename().string());
    return names;
}

// Gives each test its own server and temporary folder, but the working directory and the client
// instance belong to the process, so SetUp and TearDown have to hand both back unchanged.
class AttachmentDirectory : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The seeds 60 to 64 give the messages different audio, which expectEachPlays relies on to
        // tell them apart.
        for (int seed = 0; seed < Count; ++seed)
            server.addMessage("INBOX", voicemailMessage(audio(60 + seed)));
        previous = fs::current_path();
        fs::create_directories(work.path() / "cwd");
        fs::current_path(work.path() / "cwd");
        // Taken before any client exists. A file path built from an empty folder name and a slash
        // would end up in the root folder, and comparing with this snapshot reveals it.
        rootBefore = namesIn("/");
    }
    void TearDown() override
    {
        // A test stopped by an ASSERT leaves its client behind. It has to go before the fixture's
        // members do, because it is registered with the recorder and connected to the server.
        if (KrVisualVoicemailClient::getInstance())
            KrVisualVoicemailClient::deleteInstance();
        fs::current_path(previous);
    }

    // A real client on its own store with the given attachment folder (none when empty) and key,
    // provisioned for the dovecot.
    KrVisualVoicemailClient* create(const std::string& attachmentDirectory, const std::string& key)
    {
        std::map<Enums::ConfigKey, std::string> config{{Enums::ConfigKey::DbDirectory, (work.path() / "db").string()},
                                                       {Enums::ConfigKey::CertAuthLocation, server.caFile()}};
        fs::create_directories(work.path() / "db");
        // Empty arguments leave the key out of the map altogether, so these tests cover a setting
        // that is absent, not one that is present with an empty value.
        if (!attachmentDirectory.empty())
            config[Enums::ConfigKey::AttachmentDirectory] = attachmentDirectory;
        if (!key.empty())
            config[Enums::ConfigKey::CryptoKey] = key;
        // Drops the events of an earlier client, so the counts checked after a synchronisation
        // belong to the client created here.
        recorder.clear();
        auto* client = dynamic_cast<KrVisualVoicemailClient*>(
            factory.createKrVisualVoicemailClient(Enums::ClientType::Real, config));
        client->registerVoicemailManagementEvents(&recorder);
        client->registerVoicemailServerConnectionEvents(&recorder);
        // The client learns the dovecot's host, port and login from this status message, not from
        // the configuration map. Waiting for the result below makes sure it was taken in before
        // the caller synchronises.
        const std::string status = "//KRWVVM:STATUS:st=R;rc=0;dev_t=6;srv=" + server.host() +
            ";ipt=" + std::to_string(server.imapPort()) + ";u=" + server.user() + ";pw=" + server.password() +
            ";smtp_u=" + server.user() + ";smtp_pw=x;g_len=90;vs_len=8";
        EXPECT_TRUE(client->submitSetIncomingMessageAsync(status).get().isConsumed());
        return client;
    }
    void synchronise(KrVisualVoicemailClient* client)
    {
        ASSERT_TRUE(client->submitBeginVoicemailServerSynchronizationAsync(Enums::SynchType::Voicemails).get());
        ASSERT_TRUE(recorder.waitFor("conn SyncEnd SyncServerMessageVoicemails"))
            << ::testing::PrintToString(recorder.all());
        // The end event alone is not enough: the checks that follow read the store and count
        // events, so the engine must be idle and the recorder settled first.
        ASSERT_TRUE(engineIdle());
        recorder.settle();
    }
    std::vector<Data::KrVoicemail> listed(KrVisualVoicemailClient* client)
    {
        // UINT64_MAX / 2 is 9223372036854775807, the largest upper bound that still fits a signed
        // 64-bit integer, so the range leaves no voicemail out.
        return client
            ->getVoicemailMessagesAsync(0, UINT64_MAX / 2, Enums::TimestampType::Initial, Enums::OrderByType::Ascending)
            .get();
    }
    std::string content(KrVisualVoicemailClient* client, const std::string& attachmentId)
    {
        // A failure comes back as text, so callers can look for its reason in the same string that
        // would otherwise hold the audio.
        try {
            const auto bytes = client->getAttachmentContentAsync(attachmentId).get();
            return std::string(bytes.begin(), bytes.end());
        } catch (const std::exception& e) {
            return std::string("failed: ") + e.what();
        }
    }
    // Every voicemail plays its own seed's audio (the seeds in the order of the server's uids).
    void expectEachPlays(KrVisualVoicemailClient* client)
    {
        const auto voicemails = listed(client);
        ASSERT_EQ(voicemails.size(), static_cast<std::size_t>(Count));
        // Sets ignore the listing order but still catch a mix-up: if two voicemails played the
        // same audio, only four entries would face the five seeded ones.
        std::set<std::string> audios;
        for (const auto& voicemail : voicemails)
            audios.insert(content(client, voicemail.getAttachmentId()));
        std::set<std::string> seeded;
        for (int seed = 0; seed < Count; ++seed)
            seeded.insert(audio(60 + seed));
        // Compared inside EXPECT_TRUE so that a failure does not print the binary audio.
        EXPECT_TRUE(audios == seeded);
    }
    // No audio written anywhere: the voicemails are listed without any.
    void expectNoAudioAnywhere(KrVisualVoicemailClient* client)
    {
        EXPECT_TRUE(namesIn(work.path() / "cwd").empty());
        EXPECT_EQ(namesIn("/"), rootBefore);
        const auto voicemails = listed(client);
        EXPECT_EQ(voicemails.size(), static_cast<std::size_t>(Count));
        for (const auto& voicemail : voicemails) {
            // The voicemail still names an attachment, but neither the content request nor the
            // database knows that id. This is the state from which a later client can fetch the
            // audio.
            EXPECT_FALSE(voicemail.getAttachmentId().empty());
            const std::string played = content(client, voicemail.getAttachmentId());
            EXPECT_NE(played.find("AttachmentId Not Found"), std::string::npos) << played.substr(0, 200);
        }
        for (const auto& voicemail : Db::DbManager::getInstance()->getAllVoicemailMessages())
            EXPECT_FALSE(Db::DbManager::getInstance()->getAttachment(voicemail.getAttachmentId()).hasId());
        // Holds only for a client that started on an empty store, since a voicemail already stored
        // would not be added again.
        EXPECT_EQ(recorder.count("vm Add"), static_cast<std::size_t>(Count));
        EXPECT_EQ(recorder.count("att Add"), 0u);
    }

    Dovecot server;
    TestSupport::TempDir work{"tessel-vvm-attdir"};
    fs::path previous;
    std::set<std::string> rootBefore;
    KrVisualVoicemailClientFactory factory;
    Recorder recorder;
};

} // namespace

TEST_F(AttachmentDirectory, WithoutAUsableFolderNoAudioIsWrittenAnywhere)
{
    struct Case {
        const char* name;
        std::string folder;
        std::string key;
    };
    const std::string missing = (work.path() / "missing").string();
    for (const Case& c : std::vector<Case>{{"no folder, key", "", "k3y-attdir"},
                                           {"no folder, no key", "", ""},
                                           {"missing absolute folder, key", missing, "k3y-attdir"}}) {
        SCOPED_TRACE(c.name);
        // Each case starts on an empty store; with the voicemails of the case before, the five
        // expected "vm Add" events would not come.
        fs::remove_all(work.path() / "db");
        KrVisualVoicemailClient* client = create(c.folder, c.key);
        synchronise(client);
        expectNoAudioAnywhere(client);
        EXPECT_FALSE(fs::exists(missing)) << "not created";
        // Deleted inside the loop so that the next case can remove the database folder and create
        // a client with another configuration.
        KrVisualVoicemailClient::deleteInstance();
    }
}

TEST_F(AttachmentDirectory, ARelativeFolderIsTakenAgainstTheWorkingDirectoryAtCreation)
{
    fs::create_directories(work.path() / "cwd" / "att");
    KrVisualVoicemailClient* client = create("att", "k3y-attdir");
    synchronise(client);
    EXPECT_EQ(namesIn(work.path() / "cwd" / "att").size(), static_cast<std::size_t>(Count));
    for (const auto& voicemail : Db::DbManager::getInstance()->getAllVoicemailMessages())
        EXPECT_EQ(Db::DbManager::getInstance()->getAttachment(voicemail.getAttachmentId()).getPath(),
                  (work.path() / "cwd" / "att").string());
    // Playing from another working directory shows that the folder was resolved once: a path kept
    // as "att" would now point to work/att, which does not exist.
    fs::current_path(work.path());
    expectEachPlays(client);
}

TEST_F(AttachmentDirectory, AClientWithAFolderFetchesTheAudioThatAnEarlierOneCouldNotStore)
{
    KrVisualVoicemailClient* client = create("", "k3y-attdir");
    synchronise(client);
    expectNoAudioAnywhere(client);
    KrVisualVoicemailClient::deleteInstance();

    // The database folder is kept on purpose, so the second client finds the five voicemails
    // without audio. It reports five updates and five new attachments, and no new voicemail.
    fs::create_directories(work.path() / "att");
    client = create((work.path() / "att").string(), "k3y-attdir");
    synchronise(client);
    EXPECT_EQ(recorder.count("vm Update"), static_cast<std::size_t>(Count)) << ::testing::PrintToString(recorder.all());
    EXPECT_EQ(recorder.count("att Add"), static_cast<std::size_t>(Count));
    EXPECT_EQ(recorder.count("vm Add"), 0u);
    expectEachPlays(client);
}

TEST_F(AttachmentDirectory, AGreetingUploadWithoutAFolderIsRefusedBeforeAnythingIsCopied)
{
    for (const std::string key : {"k3y-attdir", ""}) {
        SCOPED_TRACE(key.empty() ? "no key" : "key");
        fs::remove_all(work.path() / "db");
        KrVisualVoicemailClient* client = create("", key);
        fs::create_directories(work.path() / "recordings");
        TestSupport::writeTextFile(work.path() / "recordings" / "name.amr", audio(70, 800));
        const std::map<Enums::GreetingKey, std::string> recording{
            {Enums::GreetingKey::DataPath, (work.path() / "recordings").string()},
            {Enums::GreetingKey::DataFile, "name.amr"},
            {Enums::GreetingKey::ContentType, "audio/amr"},
            {Enums::GreetingKey::ContentDuration, "3"}};
        // The refusal may be thrown by the call itself or come out of the future through get();
        // both end in the same handler.
        try {
            client->setVoicemailNewGreetingActiveAsync(Enums::GreetingType::Name, recording, false).get();
            ADD_FAILURE() << "accepted";
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), "Internal error: Processing inputs, Cannot copy data file");
        }
        // The source folder still holds just the original recording, so no copy was left beside it
        // either.
        EXPECT_EQ(namesIn(work.path() / "recordings"), std::set<std::string>{"name.amr"});
        EXPECT_TRUE(namesIn(work.path() / "cwd").empty());
        EXPECT_TRUE(server.uids("GREETINGS").empty()) << "nothing appended";
        KrVisualVoicemailClient::deleteInstance();
    }
}
