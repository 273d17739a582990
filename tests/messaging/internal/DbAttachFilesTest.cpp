// Attachment files in real temp folders, with and without the store's key, and the account values
// that the utilities read from the store.
#include "tests/messaging/internal/StoreTestSupport.h"

#include "messaging/api/Utils/MessagingUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include <unistd.h>

using KorvelMessaging::MessagingUtils;
using KorvelMessaging::Data::KrAttach;
using KorvelMessaging::Db::DbEncryptResult;
using namespace StoreTest;

namespace {

std::vector<uint8_t> bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Gives each test a store and an attachment folder. A test calls open first, with a key for
// encrypted files or an empty text for plain ones; callers name files without ".enc" in both
// cases.
class DbAttachFiles : public StoreFixture {
protected:
    void open(const std::string& key)
    {
        // Only a newly created store passes, so open is for one call per test; a later change of
        // key goes through openStore directly.
        const DbEncryptResult opened = openStore(key);
        ASSERT_TRUE(opened == DbEncryptResult::OkStartYes || opened == DbEncryptResult::OkStartNo);
        std::filesystem::create_directory(files);
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(files / name); }

    std::filesystem::path files = dir / "attachments";
    // Every byte value, and more than one cipher block.
    std::string content = [] {
        // 600 bytes hold each value at least twice (2 * 256 + 88), and at 16 bytes a block they
        // end inside the 38th block.
        std::string text;
        for (int i = 0; i < 600; ++i)
            text += static_cast<char>(i % 256);
        return text;
    }();
};

TEST_F(DbAttachFiles, EncryptedRoundTrip)
{
    open("k");
    ASSERT_TRUE(db()->writeAttachFile(bytes(content), files.string(), "A_1_Image.jpg"));
    EXPECT_FALSE(exists("A_1_Image.jpg"));
    ASSERT_TRUE(exists("A_1_Image.jpg.enc"));
    // This 64-byte piece of the content, bytes 0x40 to 0x7f, would be found if the body had been
    // written in clear under the encrypted name.
    EXPECT_EQ(readTextFile(files / "A_1_Image.jpg.enc").find(content.substr(64, 64)), std::string::npos);
    EXPECT_EQ(db()->readAttachFile(files.string(), "A_1_Image.jpg"), bytes(content));

    writeTextFile(dir / "source.png", content);
    ASSERT_TRUE(db()->copyAttachFile(dir.str(), "source.png", files.string(), "A_2_Thumbnail.png"));
    EXPECT_FALSE(exists("A_2_Thumbnail.png"));
    EXPECT_EQ(db()->readAttachFile(files.string(), "A_2_Thumbnail.png"), bytes(content));
    EXPECT_EQ(readTextFile(dir / "source.png"), content) << "the host's file is left as it was";
    // A missing source is a plain false and a missing attachment an empty result; neither throws.
    EXPECT_FALSE(db()->copyAttachFile(dir.str(), "missing.png", files.string(), "A_3.png"));
    EXPECT_TRUE(db()->readAttachFile(files.string(), "never-written").empty());
}

TEST_F(DbAttachFiles, ACopyThatFailsLeavesNoFile)
{
    // Without a key the copy is a plain one. /proc/self/mem can be opened, but address 0, where
    // reading starts, is not mapped, so the failure comes with the first read and not with the
    // opening.
    open("");
    // A source that exists but cannot be read through: the copy fails half-way.
    EXPECT_ANY_THROW(db()->copyAttachFile("/proc/self", "mem", files.string(), "A_4_Image.png"));
    EXPECT_FALSE(exists("A_4_Image.png"));
    // The whole folder is looked at, so a partial file under some other name would show too.
    EXPECT_TRUE(std::filesystem::is_empty(files));
}

// A damaged or foreign ".enc" file is an error for the caller: never a crash, never half a body.
TEST_F(DbAttachFiles, DamagedEncryptedFilesReadAsErrors)
{
    open("k");
    ASSERT_TRUE(db()->writeAttachFile(bytes(content), files.string(), "good"));
    const std::string encrypted = readTextFile(files / "good.enc");
    const std::vector<std::pair<const char*, std::string>> cases{
        {"empty", ""},
        {"shorter than the salt", encrypted.substr(0, 10)},
        {"salt only", encrypted.substr(0, 16)},
        {"cut inside a block", encrypted.substr(0, encrypted.size() - 5)},
        {"plain file under the name", content},
        {"text", "hello, this is no attachment of ours"},
    };
    // None of these cases depends on padding that happens to be wrong: the first two lack a whole
    // salt, the third has no block after it, and the others end in a broken block. The 600 plain
    // bytes leave 584 after the salt and the 36 of the text leave 20, neither a multiple of 16. An
    // existing but empty file is an error, while a missing one reads as empty.
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        writeTextFile(files / "bad.enc", text);
        EXPECT_THROW(db()->readAttachFile(files.string(), "bad"), std::logic_error);
    }
    // Another key never gives the content back. The file format has no integrity check, so about one
    // wrong key in 256 meets a valid padding by chance and reads as garbage instead of an error.
    openStore("other");
    // Garbage and a logic_error are both accepted; the right content is not, and another kind of
    // exception fails the test.
    try {
        EXPECT_NE(db()->readAttachFile(files.string(), "good"), bytes(content));
    } catch (const std::logic_error&) {
    }
}

// Without a key the files are plain, named exactly as given, and readable by their owner only.
TEST_F(DbAttachFiles, PlainFilesAreOwnerOnly)
{
    open("");
    ASSERT_TRUE(db()->writeAttachFile(bytes(content), files.string(), "A_1_Image.jpg"));
    EXPECT_EQ(readTextFile(files / "A_1_Image.jpg"), content);
    EXPECT_EQ(fileMode((files / "A_1_Image.jpg").string()), 0600u);
    EXPECT_EQ(db()->readAttachFile(files.string(), "A_1_Image.jpg"), bytes(content));

    writeTextFile(dir / "source.png", content);
    // The source is made readable for everyone to show that the copy does not take over its mode.
    std::filesystem::permissions(dir / "source.png", std::filesystem::perms(0644));
    ASSERT_TRUE(db()->copyAttachFile(dir.str(), "source.png", files.string(), "A_2.png"));
    EXPECT_EQ(readTextFile(files / "A_2.png"), content);
    EXPECT_EQ(fileMode((files / "A_2.png").string()), 0600u);
    EXPECT_FALSE(db()->copyAttachFile(dir.str(), "missing.png", files.string(), "A_3.png"));
    EXPECT_FALSE(exists("A_3.png")) << "no empty file is left for a missing source";

    // A missing folder gives false and no exception.
    EXPECT_FALSE(db()->writeAttachFile(bytes(content), (dir / "no-such-folder").string(), "x"));
}

TEST_F(DbAttachFiles, DeleteAttachmentFileRemovesOnlyTheStoresFiles)
{
    open("k");
    KrAttach attach;
    attach.setId("A_1");
    attach.setPath(files.string());
    attach.setFilename("A_1_Image.jpg");
    attach.setThumbnailPath(files.string());
    attach.setThumbnailFilename("A_1_Thumbnail.png");
    db()->writeAttachFile(bytes(content), files.string(), "A_1_Image.jpg");
    db()->writeAttachFile(bytes(content), files.string(), "A_1_Thumbnail.png");
    // Plain files under the bare names stand beside the encrypted ones. With a key in use the
    // store's own files are the ".enc" ones, so these twins must outlive the deletion.
    writeTextFile(files / "A_1_Image.jpg", "plain twin");
    writeTextFile(files / "A_1_Thumbnail.png", "plain twin");

    LogCapture log;
    EXPECT_TRUE(MessagingUtils::DeleteAttachmentFile(attach));
    EXPECT_FALSE(exists("A_1_Image.jpg.enc"));
    EXPECT_FALSE(exists("A_1_Thumbnail.png.enc"));
    EXPECT_TRUE(exists("A_1_Image.jpg"));
    EXPECT_TRUE(exists("A_1_Thumbnail.png"));
    const auto lines = log.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "MessagingUtils::DeleteAttachmentFile: deleted attachment file [" + attach.toString() + "]"),
              lines.end());

    // Already gone, and no thumbnail named: still true.
    attach.setThumbnailFilename("");
    EXPECT_TRUE(MessagingUtils::DeleteAttachmentFile(attach));

    // A file that cannot be removed (its folder is read-only) leaves false.
    db()->writeAttachFile(bytes(content), files.string(), "A_1_Image.jpg");
    // Removing a file needs write permission on its folder, not on the file.
    std::filesystem::permissions(files, std::filesystem::perms(0500));
    const bool removed = MessagingUtils::DeleteAttachmentFile(attach);
    // The rights come back before the check, so that the temporary folder can be cleaned up
    // whatever the result.
    std::filesystem::permissions(files, std::filesystem::perms(0700));
    // Root is not held back by permission bits, so the result proves nothing there.
    if (::geteuid() != 0) {
        EXPECT_FALSE(removed);
    }
}

TEST_F(DbAttachFiles, AccountValuesComeFromTheStoreOnEveryCall)
{
    open("k");
    EXPECT_EQ(MessagingUtils::GetMdn(), "");
    EXPECT_EQ(MessagingUtils::GetMessageStorageType(), 1);
    EXPECT_FALSE(MessagingUtils::IsNimStorage());
    EXPECT_FALSE(MessagingUtils::HasNimSubscriber());
    EXPECT_TRUE(MessagingUtils::StillSyncMsaStorage()) << "no cloud-store start time yet";

    ASSERT_TRUE(db()->updateQroConfigMdnLoginToken("5551234567", "tok"));
    // 91 days back here against 89 days further down: the limit for StillSyncMsaStorage lies
    // between them. The LL suffix is needed, as 91 * 86400000 = 7862400000 does not fit a 32-bit
    // int.
    ASSERT_TRUE(db()->updateQroConfigStorage("nim", MessagingUtils::GetCurrentTimeMillis() - 91LL * 86400000, "s"));
    ASSERT_TRUE(db()->updateQroConfigId("sub", "dev", "pw", 5));
    ASSERT_TRUE(db()->updateQroConfigConfig("api", "mqtt", 6));
    EXPECT_EQ(MessagingUtils::GetMdn(), "5551234567");
    EXPECT_EQ(MessagingUtils::GetLoginToken(), "tok");
    EXPECT_EQ(MessagingUtils::GetNimId(), "sub");
    EXPECT_EQ(MessagingUtils::GetNimDeviceId(), "dev");
    EXPECT_EQ(MessagingUtils::GetNimDevicePassword(), "pw");
    EXPECT_EQ(MessagingUtils::GetNimApiBaseUri(), "api");
    EXPECT_EQ(MessagingUtils::GetNimMqttBaseUri(), "mqtt");
    EXPECT_EQ(MessagingUtils::GetNimSyncBaseUri(), "s");
    // The stored type text is mapped to a number: "nim" in lower case gives 2, and "other" below
    // gives 0.
    EXPECT_EQ(MessagingUtils::GetMessageStorageType(), 2);
    EXPECT_TRUE(MessagingUtils::IsNimStorage());
    EXPECT_TRUE(MessagingUtils::HasNimSubscriber());
    EXPECT_EQ(MessagingUtils::GetNimAuthorization(), MessagingUtils::GetNimBasicAuthorization("sub", "dev", "pw"));
    EXPECT_FALSE(MessagingUtils::StillSyncMsaStorage());
    ASSERT_TRUE(db()->updateQroConfigStorage("other", MessagingUtils::GetCurrentTimeMillis() - 89LL * 86400000, ""));
    EXPECT_TRUE(MessagingUtils::StillSyncMsaStorage());
    EXPECT_EQ(MessagingUtils::GetMessageStorageType(), 0);
}

} // namespace
