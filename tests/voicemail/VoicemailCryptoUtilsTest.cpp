#include "voicemail/api/CryptoUtils.h"
#include "tests/support/TempDir.h"
#include "tests/voicemail/VoicemailLogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using KorvelVisualVoicemail::Utils::CryptoUtils;
using Lines = std::vector<std::string>;

// The shared file encryption, reached in this library's namespace, logs to this library's listener.
TEST(VoicemailCryptoUtils, EncryptsAttachmentFilesAndLogsToTheVoicemailListener)
{
    TestSupport::TempDir dir("vvm-crypto");
    VoiceTest::VoicemailLogCapture log;
    const std::string audio("#!AMR\n\0\x01\x02\xff", 10);
    std::ofstream(dir / "a.amr", std::ios::binary) << audio;

    EXPECT_EQ(CryptoUtils::GetEncryptedFileExtension(), ".enc");
    EXPECT_TRUE(CryptoUtils::EncryptFileSave(dir.str(), "a.amr", "store key", "", ""));
    ASSERT_TRUE(std::filesystem::exists(dir / "a.amr.enc"));
    EXPECT_EQ(CryptoUtils::DecryptFile(dir.str(), "a.amr", "store key"),
              std::vector<unsigned char>(audio.begin(), audio.end()));
    EXPECT_TRUE(CryptoUtils::DecryptFile(dir.str(), "missing.amr", "store key").empty());
    EXPECT_FALSE(CryptoUtils::EncryptFileSave(dir.str(), "missing.amr", "store key", "", ""));

    const std::string source = (dir / "a.amr").string();
    const Lines lines = log.take();
    EXPECT_EQ(lines, (Lines{"CryptoUtils::EncryptFileSave: " + source + ", save to " + source + ".enc",
                            "CryptoUtils::DecryptFile: " + source + ".enc",
                            "CryptoUtils::DecryptFile: File not found: " + (dir / "missing.amr.enc").string(),
                            "CryptoUtils::EncryptFileSave: File not found: " + (dir / "missing.amr").string()}));
}
