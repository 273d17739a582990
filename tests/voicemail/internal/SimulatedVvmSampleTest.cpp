// The shipped sample test database, laid into an attachment directory, used end to end through the
// client interface; its audio decodes as AMR-NB.

#include "tests/support/RunTool.h"
#include "tests/voicemail/internal/SimulatedVvmClient.h"

#include <opencore-amrnb/interf_dec.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace SimulatedVvmTest {
namespace {

// The number of 20 ms frames of an AMR-NB file ("#!AMR\n" storage format) and its loudest sample;
// 0 frames when it does not decode.
struct Decoded {
    // Zero also stands for failure, so callers need only a lower bound on the frames to reject a
    // damaged file. The peak is not reset when a truncated frame is found.
    int frames = 0;
    int peak = 0;
};

// Walks the file frame by frame after the 6-byte magic, taking each frame's length from its own
// header byte. A file with nothing after the magic gives 0 frames.
Decoded decodeAmr(const std::vector<unsigned char>& bytes)
{
    // Frame sizes by mode (the 4 bits after the first one of the frame header).
    static const int sizes[16] = {12, 13, 15, 17, 19, 20, 26, 31, 5, 6, 5, 5, 0, 0, 0, 0};
    Decoded result;
    // The length test must come first, or building the string would read past the end of a short
    // file.
    if (bytes.size() < 6 || std::string(bytes.begin(), bytes.begin() + 6) != "#!AMR\n")
        return result;
    void* decoder = Decoder_Interface_init();
    // One 20 ms frame at 8000 samples a second is 160 samples.
    short pcm[160];
    for (std::size_t at = 6; at < bytes.size();) {
        const int size = sizes[(bytes[at] >> 3) & 0x0F];
        // The decoder is given no length, so a cut-off last frame has to be caught before the
        // call. Leaving by break, not return, still releases the decoder below.
        if (at + 1 + size > bytes.size()) {
            result.frames = 0;
            break;
        }
        Decoder_Interface_Decode(decoder, bytes.data() + at, pcm, 0);
        for (short sample : pcm)
            result.peak = std::max(result.peak, std::abs(static_cast<int>(sample)));
        ++result.frames;
        at += 1 + size;
    }
    Decoder_Interface_exit(decoder);
    return result;
}

class SampleDatabase : public SimulatedVvm {
protected:
    // The echo runs only when the script succeeds, so its word in the output serves as the success
    // signal. The fatal assertion keeps the test body from running on a half-laid database.
    void SetUp() override
    {
        const std::string script = std::string(TESSEL_SOURCE_DIR) + "/scripts/lay-voicemail-testdb";
        const std::string output = TestSupport::runTool("bash '" + script + "' '" + dir.str() + "' && echo laid-out");
        ASSERT_NE(output.find("laid-out"), std::string::npos) << output;
    }
};

TEST_F(SampleDatabase, ProvisionListReadMarkSeenAndUploadAGreeting)
{
    start("SI;S;0,IP;S;0,VC;S;0,VU;S;0,MS;S;0,GA;S;0,VM;S;0,AT;S;0,UC;S;0,VG;S;0,AC;S;0");
    provision();
    EXPECT_TRUE(client->isProvisionedAsync().get());

    // Voicemails over several days, newest first; two of them unseen.
    const auto voicemails = client->getVoicemailMessagesAsync(0, static_cast<std::uint64_t>(std::time(nullptr)),
                                                              Enums::TimestampType::Initial,
                                                              Enums::OrderByType::Descending).get();
    // Fatal because front() and back() below need a list that is not empty.
    ASSERT_EQ(voicemails.size(), 4u);
    for (std::size_t i = 1; i < voicemails.size(); ++i)
        EXPECT_GT(voicemails[i - 1].getInitialTimeSecs(), voicemails[i].getInitialTimeSecs());
    // The times are unsigned, so the subtraction relies on the newest-first order just checked.
    // The sample must span more than 172800 s.
    EXPECT_GT(voicemails.front().getInitialTimeSecs() - voicemails.back().getInitialTimeSecs(), 2 * 86400u);
    EXPECT_EQ(client->getUnseenVoicemailMessageCountAsync().get(), 2);
    EXPECT_FALSE(voicemails.front().getTranscriptionText().empty());

    // Every voicemail's audio is a few seconds of AMR-NB speech.
    for (const Data::KrVoicemail& voicemail : voicemails) {
        SCOPED_TRACE(voicemail.getId());
        const Data::KrAttachment attachment = client->getAttachmentAsync(voicemail.getAttachmentId()).get();
        EXPECT_EQ(attachment.getContentType(), "audio/amr");
        const auto audio = client->getAttachmentContentAsync(voicemail.getAttachmentId()).get();
        EXPECT_EQ(audio.size(), attachment.getSize());
        const Decoded decoded = decodeAmr(audio);
        // At 50 frames a second the accepted range is 100 to 500 frames, which is 2 to 10 seconds.
        EXPECT_GE(decoded.frames, 2 * 50); // at least two seconds
        EXPECT_LE(decoded.frames, 10 * 50);
        EXPECT_GT(decoded.peak, 1000); // speech, not silence
    }

    const auto config = client->getVoicemailServerConfigAsync().get();
    EXPECT_EQ(config.at(Enums::ServerConfigKey::GreetingTypesAllowed), "PhoneNumber,Name,Custom");
    const auto usage = client->getVoicemailServerUsageAsync().get();
    EXPECT_EQ(usage.at(Enums::ServerUsageKey::InboxMessageUsedNum), 4u);
    // Two are counted here although the greeting list below has three entries, so this figure is
    // not the length of that list.
    EXPECT_EQ(usage.at(Enums::ServerUsageKey::GreetingsMessageUsedNum), 2u);

    // Mark the newest seen: the blocking twin answers once the change is applied.
    const std::string newest = voicemails.front().getId();
    // The newest must start unseen, or marking it would change nothing. The count then drops from
    // 2 to 1, and marking it a second time answers false.
    ASSERT_TRUE(voicemails.front().isUnseenFlag());
    EXPECT_TRUE(client->markVoicemailMessageSeenAsync(newest).get());
    EXPECT_EQ(client->getUnseenVoicemailMessageCountAsync().get(), 1);
    EXPECT_FALSE(client->markVoicemailMessageSeenAsync(newest).get());

    // Upload a new custom greeting over the old one.
    std::vector<Data::KrGreeting> greetings = client->getVoicemailGreetingsAsync().get();
    ASSERT_EQ(greetings.size(), 3u);
    const auto custom = std::find_if(greetings.begin(), greetings.end(),
                                     [](const Data::KrGreeting& g) { return g.getType() == GreetingType::Custom; });
    ASSERT_NE(custom, greetings.end());
    // Copied because the iterator points into the vector that is reassigned after the upload.
    const Data::KrGreeting oldCustom = *custom;
    // Fetched before the upload, since the old file's path is needed afterwards to check that the
    // file is gone.
    const Data::KrAttachment oldAudio = client->getAttachmentAsync(oldCustom.getAttachmentId()).get();
    const std::string source = TESSEL_SOURCE_DIR "/voicemail/test/sample/media";
    const IKrVisualVoicemailClient::GreetingMap map{{Enums::GreetingKey::DataPath, source},
                                                    {Enums::GreetingKey::DataFile, "greeting-custom.amr"},
                                                    {Enums::GreetingKey::ContentType, "audio/amr"},
                                                    {Enums::GreetingKey::ContentDuration, "5"}};
    EXPECT_TRUE(client->setVoicemailNewGreetingActiveAsync(GreetingType::Custom, map, true).get());
    greetings = client->getVoicemailGreetingsAsync().get();
    // Still three greetings, and the custom one has a new id: the upload replaces the entry rather
    // than adding to it or editing it in place.
    ASSERT_EQ(greetings.size(), 3u);
    const auto newCustom = std::find_if(greetings.begin(), greetings.end(),
                                        [](const Data::KrGreeting& g) { return g.getType() == GreetingType::Custom; });
    ASSERT_NE(newCustom, greetings.end());
    EXPECT_NE(newCustom->getId(), oldCustom.getId());
    EXPECT_TRUE(newCustom->getActiveFlag());
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(oldAudio.getPath()) / oldAudio.getFilename()));
    const auto uploaded = client->getAttachmentContentAsync(newCustom->getAttachmentId()).get();
    EXPECT_GE(decodeAmr(uploaded).frames, 50);
    EXPECT_EQ(std::count_if(greetings.begin(), greetings.end(), [](const Data::KrGreeting& g) { return g.getActiveFlag(); }),
              1);
}

} // namespace
} // namespace SimulatedVvmTest
