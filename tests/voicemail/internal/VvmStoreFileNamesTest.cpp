#include "tests/voicemail/internal/VvmStoreFixture.h"

#include <filesystem>

namespace VvmStoreTest {
namespace {

using KorvelVisualVoicemail::VisualVoicemailUtils;

// An attachment is deleted in the form the store keeps it: the ".enc" file with a key, the plain
// file without; the other form is left alone.
class VvmStoreFileNames : public VvmStore {
protected:
    void makeBoth(const std::string& name)
    {
        std::filesystem::create_directories(attachDir());
        writeTextFile(attachPath(name), "plain");
        writeTextFile(attachPath(name + ".enc"), "encrypted");
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(attachPath(name)); }
};

TEST_F(VvmStoreFileNames, WithAKeyTheEncryptedFormGoes)
{
    ASSERT_TRUE(open("k3y"));
    makeBoth("VM_1_Audio.amr");
    StoreLog log;

    EXPECT_TRUE(VisualVoicemailUtils::DeleteFile(attachDir(), "VM_1_Audio.amr"));
    EXPECT_FALSE(exists("VM_1_Audio.amr.enc"));
    EXPECT_TRUE(exists("VM_1_Audio.amr"));
    EXPECT_TRUE(log.contains("VisualVoicemailUtils::DeleteFile: directory = " + attachDir() +
                             ", file = VM_1_Audio.amr"));
    EXPECT_TRUE(log.contains("VisualVoicemailUtils::DeleteFile: location = " + attachPath("VM_1_Audio.amr.enc")));
    EXPECT_FALSE(VisualVoicemailUtils::DeleteFile(attachDir(), "VM_1_Audio.amr"));
}

TEST_F(VvmStoreFileNames, WithoutAKeyThePlainFormGoes)
{
    ASSERT_TRUE(open(""));
    makeBoth("VG_2_Audio.amr");

    EXPECT_TRUE(VisualVoicemailUtils::DeleteFile(attachDir(), "VG_2_Audio.amr"));
    EXPECT_FALSE(exists("VG_2_Audio.amr"));
    EXPECT_TRUE(exists("VG_2_Audio.amr.enc"));
}

} // namespace
} // namespace VvmStoreTest
