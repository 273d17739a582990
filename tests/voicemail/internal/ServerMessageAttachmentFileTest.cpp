// A server message's audio to and from the store's attachment files, plain and under a store key.
#include "tests/voicemail/internal/VvmStoreFixture.h"
#include "voicemail/imap/ServerMessage.h"

#include <filesystem>

using KorvelVisualVoicemail::Data::ServerMessage;
namespace Enums = KorvelVisualVoicemail::Enums;

namespace VvmStoreTest {

class ServerMessageAttachmentFile : public VvmStore {};

TEST_F(ServerMessageAttachmentFile, WritesAndReadsTheAudioWithAndWithoutAKey)
{
    const std::string audio = std::string("#!AMR\n\0\x01\x02\xff", 10) + std::string(5000, 'a');
    for (const std::string& key : {std::string(), std::string("a 'quoted' key")}) {
        SCOPED_TRACE(key.empty() ? "plain" : "with key");
        ASSERT_TRUE(open(key));
        std::filesystem::create_directories(attachDir());

        ServerMessage fetched(Enums::MailboxType::Greetings, Enums::MessageDeviceType::Unknown);
        fetched.setAttachmentData(audio);
        EXPECT_EQ(fetched.writeAttachment(attachDir(), "VG_1_x_Audio.amr"), audio.size());
        EXPECT_EQ(std::filesystem::exists(attachPath("VG_1_x_Audio.amr.enc")), !key.empty());
        EXPECT_EQ(std::filesystem::exists(attachPath("VG_1_x_Audio.amr")), key.empty());

        ServerMessage upload(Enums::MailboxType::Greetings, Enums::MessageDeviceType::Unknown);
        EXPECT_TRUE(upload.parseAttFile(attachDir(), "VG_1_x_Audio.amr"));
        EXPECT_EQ(upload.getAttachmentData(), audio);
        EXPECT_EQ(upload.getAttachmentSize(), audio.size());
        EXPECT_TRUE(upload.getContainsAttachment());

        ServerMessage missing(Enums::MailboxType::Greetings, Enums::MessageDeviceType::Unknown);
        EXPECT_FALSE(missing.parseAttFile(attachDir(), "nothing-here.amr"));
        EXPECT_FALSE(missing.parseAttFile("", "VG_1_x_Audio.amr"));
        EXPECT_FALSE(missing.getContainsAttachment());
        // A folder that cannot exist (below a regular file): 0 for a plain write; an encrypted write
        // that fails reaches the caller, as the store reports it.
        const std::string badFolder = attachPath("VG_1_x_Audio.amr") + (key.empty() ? "" : ".enc") + "/sub";
        if (key.empty())
            EXPECT_EQ(fetched.writeAttachment(badFolder, "f"), 0u);
        else
            EXPECT_THROW(fetched.writeAttachment(badFolder, "f"), std::logic_error);
        std::filesystem::remove_all(attachDir());
    }
}

} // namespace VvmStoreTest
