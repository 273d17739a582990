// The client base's readers of the simulated client's test database file.

#include "tests/voicemail/internal/SimulatedVvmClient.h"
#include "voicemail/api/KrVisualVoicemailClientBase.h"

#include <Poco/Exception.h>

#include <ctime>

namespace SimulatedVvmTest {
namespace {

using Enums::ServerConfigKey;

class Base : public KrVisualVoicemailClientBase {
public:
    std::string getClientTypeName() const override { return "Test"; }
    Data::StatusConfig getStatusConfig() override { return {}; }
};

// Members are built in the order they are declared and destroyed in reverse, so the log capture
// and the folder both outlive the client under test.
class TestDbLoaders : public ::testing::Test {
protected:
    // Loads the document (its root element's name does not matter).
    void load(const std::string& body)
    {
        // The same path is used on each call, so a later load overwrites the earlier file and the
        // client then reads only the new lists.
        const std::string path = (dir / "testvvmdb.xml").string();
        writeFile(path, "<?xml version=\"1.0\"?><db>" + body + "</db>");
        base.loadTestDb(path);
    }
    std::uint64_t now() const { return static_cast<std::uint64_t>(std::time(nullptr)); }

    VoiceTest::VoicemailLogCapture log{Enums::LogLevel::Debug};
    TestSupport::TempDir dir{"tessel-vvmdb"};
    Base base;
};

// Builds one greeting entry. The default initial time of "0" and the fixed update time of 0 ask
// the loader for its own times, while a non-zero initial time is taken from the entry.
std::string greeting(const std::string& id, const std::string& type, const std::string& initial = "0",
                     const std::string& active = "false")
{
    return "<greeting><id>" + id + "</id><type>" + type + "</type><initialTimeSecs>" + initial +
           "</initialTimeSecs><updateTimeSecs>0</updateTimeSecs><durationSecs>3</durationSecs><activeFlag>" + active +
           "</activeFlag><attachmentId></attachmentId></greeting>";
}

// Builds one voicemail entry. The priority is passed as a whole element rather than a value, so
// that a caller can leave the key out entirely with an empty string. The default "urgent" is a
// word the loader does not recognise.
std::string voicemail(const std::string& id, const std::string& priority = "<priority>urgent</priority>",
                      const std::string& unseen = "yes")
{
    return "<voicemail><id>" + id +
           "</id><fromEndpoint>2125550111</fromEndpoint><toEndpoint>2125550100</toEndpoint>"
           "<initialTimeSecs>0</initialTimeSecs><updateTimeSecs>-1</updateTimeSecs><durationSecs>7</durationSecs>" +
           priority + "<sensitivity>PRIVATE</sensitivity><unseenFlag>" + unseen +
           "</unseenFlag><attachmentId>VA_1</attachmentId><transcriptionState>ready</transcriptionState>"
           "<transcriptionResult>Partial</transcriptionResult><transcriptionText>Call me ${back}</transcriptionText>"
           "</voicemail>";
}

TEST_F(TestDbLoaders, GreetingsSkipUnknownTypesAndTakeDefaultTimesByPosition)
{
    load("<greetings>" + greeting("G1", "custom") + greeting("G2", "Unknown") + greeting("G3", "NAME") +
         greeting("G4", "PhoneNumber", "-5", "1") + "</greetings>");
    // The loader reads the clock itself, so its default times can only be checked against a range:
    // the clock just before the call and just after it.
    const std::uint64_t before = now();
    const auto greetings = base.loadTestGreetings();
    const std::uint64_t after = now();

    ASSERT_EQ(greetings.size(), 3u);
    EXPECT_EQ(greetings.at("G1").getType(), GreetingType::Custom);
    EXPECT_EQ(greetings.at("G3").getType(), GreetingType::Name);
    // Four entries: position k defaults to (4 + k) hours back, the update a minute later; the skipped
    // entry still takes its position.
    for (const auto& [id, k] : {std::pair<std::string, int>{"G1", 0}, {"G3", 2}}) {
        // With four entries, G1 at position 0 lies 4 hours (14400 s) back and G3 at position 2
        // lies 6 hours (21600 s) back. Had the skipped G2 not kept its place, G3 would be only 5
        // hours back.
        SCOPED_TRACE(id);
        const std::uint64_t initial = greetings.at(id).getInitialTimeSecs();
        EXPECT_GE(initial, before - (4 + k) * 3600u);
        EXPECT_LE(initial, after - (4 + k) * 3600u);
        EXPECT_EQ(greetings.at(id).getUpdateTimeSecs(), initial + 60);
    }
    // A negative time is kept, widened with its sign; flags read as numbers too.
    EXPECT_EQ(greetings.at("G4").getInitialTimeSecs(), static_cast<std::uint64_t>(-5));
    EXPECT_TRUE(greetings.at("G4").getActiveFlag());
    // The logged count is that of the entries in the document, so it includes G2, although only
    // three greetings are returned.
    EXPECT_TRUE(log.contains("KrVisualVoicemailClientTest::loadTestGreetings: count = 4"));
    // This message numbers entries from 1, while the "create" message below uses the index from 0:
    // G2 is number 2 and G3 is greeting[2].
    EXPECT_TRUE(log.contains("KrVisualVoicemailClientTest::loadTestGreetings: Unable to parse greeting number 2: "
                             "Invalid type"));
    EXPECT_TRUE(log.contains("KrVisualVoicemailClientTest::loadTestGreetings: create greeting[2] = G3"));
}

// A key that is absent or a value that cannot be converted stops the loader at that entry: those
// before it are kept, those after it are lost. V3 is complete, yet it is not returned because V2
// before it has no priority.
TEST_F(TestDbLoaders, AMissingKeyOrUnreadableValueEndsTheList)
{
    struct Case {
        const char* name;
        std::string body;
        std::vector<std::string> ids;
    };
    const Case cases[] = {
        {"voicemail without priority", "<voicemails>" + voicemail("V1") + voicemail("V2", "") + voicemail("V3") +
                                           "</voicemails>",
         {"V1"}},
        {"voicemail with a word for a flag", "<voicemails>" + voicemail("V1", "<priority>High</priority>", "maybe") +
                                                 voicemail("V2") + "</voicemails>",
         {}},
        {"same id twice: the later wins", "<voicemails>" + voicemail("V1", "<priority>High</priority>") +
                                              voicemail("V1") + "</voicemails>",
         {"V1"}},
        {"greeting with a text for a number",
         "<greetings>" + greeting("G1", "Name") + greeting("G2", "Name", "soon") + "</greetings>", {"G1"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        load(test.body);
        // Both loaders run for each case. A body holds only one of the two lists and the other
        // loader adds nothing, so the ids can be compared as one sequence.
        std::vector<std::string> ids;
        for (const auto& entry : base.loadTestVoicemails())
            ids.push_back(entry.first);
        for (const auto& entry : base.loadTestGreetings())
            ids.push_back(entry.first);
        EXPECT_EQ(ids, test.ids);
    }
    // The first V1 has priority High and the second "urgent", so reading Unknown proves that the
    // later entry replaced the earlier. It also shows that an unrecognised priority keeps the
    // voicemail, whereas an unrecognised type drops a greeting.
    load("<voicemails>" + voicemail("V1", "<priority>High</priority>") + voicemail("V1") + "</voicemails>");
    // Taken as a copy because the map is a temporary; a reference to its element would dangle
    // after this statement.
    const Data::KrVoicemail v = base.loadTestVoicemails().at("V1");
    EXPECT_EQ(v.getPriority(), Enums::VoicemailPriority::Unknown);
    EXPECT_EQ(v.getSensitivity(), Enums::VoicemailSensitivity::Private);
    EXPECT_EQ(v.getTranscriptionState(), Enums::TranscriptionState::Ready);
    EXPECT_EQ(v.getUpdateTimeSecs(), static_cast<std::uint64_t>(-1));

    // A2 has no contentId, so reading ends there and only A1 is returned, though the logged count
    // is still 2.
    load("<attachments><attachment><id>A1</id><path>/p</path><filename>a.amr</filename>"
         "<contentType>audio/amr</contentType><size>-1</size><contentId>V1</contentId></attachment>"
         "<attachment><id>A2</id><path>/p</path><filename>b.amr</filename><contentType>audio/amr</contentType>"
         "<size>5</size></attachment></attachments>");
    const auto attachments = base.loadTestAttachments();
    ASSERT_EQ(attachments.size(), 1u);
    EXPECT_EQ(attachments.at("A1").getSize(), 0xFFFFFFFFu); // a negative size wraps around
    EXPECT_TRUE(log.contains("KrVisualVoicemailClientTest::loadTestAttachments: count = 2"));
}

TEST_F(TestDbLoaders, ServerConfigurationDefaultsAndRefusedTypes)
{
    struct Case {
        const char* name;
        std::string body;
        std::map<ServerConfigKey, std::string> expected;
        std::vector<std::string> warnings;
    };
    // Values of zero or below are replaced by defaults and positive ones are kept: 0 becomes 20, 8
    // stays, -5 becomes 1048576, 40 stays and 0 becomes 10.
    const std::string numbers = "<maxGreetingRecordCustomSecs>0</maxGreetingRecordCustomSecs>"
                                "<maxGreetingRecordNameSecs>8</maxGreetingRecordNameSecs>"
                                "<maxInboxStorageTotalKb>-5</maxInboxStorageTotalKb>"
                                "<maxInboxMessageTotalNum>40</maxInboxMessageTotalNum>"
                                "<maxGreetingsMessageTotalNum>0</maxGreetingsMessageTotalNum>";
    // The type list is split at commas without trimming, so " Custom" with its leading space is
    // refused. "NAME" counts as a repeat of "name", and the result carries the standard spelling
    // "Name". In the last case maxGreetingRecordNameSecs is absent, so the storage value 9 after
    // it is never read and gets no default either.
    const Case cases[] = {
        {"odd type list and defaulted numbers",
         "<greetingTypesAllowed>name, Custom,NAME,,foo</greetingTypesAllowed>" + numbers,
         {{ServerConfigKey::GreetingTypesAllowed, "Name"},
          {ServerConfigKey::MaxGreetingRecordCustomSecs, "20"},
          {ServerConfigKey::MaxGreetingRecordNameSecs, "8"},
          {ServerConfigKey::MaxInboxStorageTotalKb, "1048576"},
          {ServerConfigKey::MaxInboxMessageTotalNum, "40"},
          {ServerConfigKey::MaxGreetingsMessageTotalNum, "10"}},
         {"Unable to use greetingTypesAllowed value, type not parsed =  Custom",
          "Unable to use greetingTypesAllowed value, type already in list = NAME",
          "Unable to use greetingTypesAllowed value, type not parsed = foo",
          "Using default maxGreetingRecordCustomSecs values = 20", "Using default maxInboxStorageTotalKb values = 1048576",
          "Using default maxGreetingsMessageTotalNum values = 10"}},
        {"no type accepted", "<greetingTypesAllowed>,,</greetingTypesAllowed>",
         {{ServerConfigKey::GreetingTypesAllowed, "PhoneNumber,Name,Custom"}},
         {"Using default greetingTypesAllowed values = PhoneNumber,Name,Custom"}},
        {"a missing key ends the reading",
         "<greetingTypesAllowed>Custom,PhoneNumber</greetingTypesAllowed>"
         "<maxGreetingRecordCustomSecs>45</maxGreetingRecordCustomSecs>"
         "<maxInboxStorageTotalKb>9</maxInboxStorageTotalKb>",
         {{ServerConfigKey::GreetingTypesAllowed, "Custom,PhoneNumber"},
          {ServerConfigKey::MaxGreetingRecordCustomSecs, "45"}},
         {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        load("<serverconfig>" + test.body + "</serverconfig>");
        EXPECT_EQ(base.loadTestServerConfigs(), test.expected);
        for (const std::string& warning : test.warnings)
            EXPECT_TRUE(log.contains("KrVisualVoicemailClientTest::loadTestServerConfigs: " + warning)) << warning;
    }
    // Without a serverconfig element the result is empty rather than a set of defaults.
    load("<voicemails/>");
    EXPECT_TRUE(base.loadTestServerConfigs().empty());
}

// Each failed load must throw and leave the earlier document in place, which the final count of
// one greeting confirms.
TEST_F(TestDbLoaders, UnreadableFilesLeaveTheLoadedDocument)
{
    load("<greetings>" + greeting("G1", "Name") + "</greetings>");
    const std::string bad = (dir / "bad.xml").string();
    writeFile(bad, "<db><greetings>");
    EXPECT_ANY_THROW(base.loadTestDb(bad));
    EXPECT_THROW(base.loadTestDb((dir / "missing.xml").string()), Poco::Exception);
    // The oversized document is well-formed XML, so its length is the only reason to refuse it.
    std::string huge(KrVisualVoicemailClientBase::MaxTestDbFileBytes + 1, ' ');
    writeFile(bad, "<db>" + huge + "</db>");
    EXPECT_THROW(base.loadTestDb(bad), Poco::Exception);
    EXPECT_EQ(base.loadTestGreetings().size(), 1u);

    // A client that has loaded no document reports zero entries and empty maps instead of
    // throwing.
    Base empty;
    EXPECT_EQ(empty.countTestDbEntries("greetings.greeting", ".id"), 0);
    EXPECT_TRUE(empty.loadTestVoicemails().empty());
    EXPECT_TRUE(empty.loadTestServerConfigs().empty());
}

} // namespace
} // namespace SimulatedVvmTest
