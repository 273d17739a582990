// A client without an attachment directory: every file operation that takes the directory refuses
// an empty one, touching nothing in the working directory or in "/". The test runs in a scratch
// working directory of its own (each test is a process of its own under ctest).
#include "tests/messaging/internal/StoreTestSupport.h"

#include "messaging/api/Data/KrAttach.h"
#include "messaging/api/Utils/MessagingUtils.h"
#include "messaging/db/DbManager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

using KorvelMessaging::MessagingUtils;
using KorvelMessaging::Data::KrAttach;
using KorvelMessaging::Db::DbEncryptResult;
using namespace StoreTest;
namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// The parameter is the key handed to openStore, so each test runs once on a store opened with an
// empty key and once with "k3y"; the refusals must not depend on encryption.
class EmptyAttachmentDirectory : public StoreFixture, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override
    {
        previous = fs::current_path();
        fs::create_directory(work);
        fs::current_path(work);
        // Either start result will do. With any other one the assertion fails here and the test
        // body is skipped.
        const DbEncryptResult opened = openStore(GetParam());
        ASSERT_TRUE(opened == DbEncryptResult::OkStartYes || opened == DbEncryptResult::OkStartNo);
    }
    void TearDown() override
    {
        // Leaves the scratch directory first, so that the base teardown runs from the original
        // working directory.
        fs::current_path(previous);
        StoreFixture::TearDown();
    }
    // No file of this name (plain or encrypted) in the working directory or in "/".
    void expectNowhere(const std::string& name)
    {
        // Joining an empty directory with a name gives "name" or "/name", depending on how the
        // separator is added, so both places are checked, each with and without the ".enc" suffix.
        for (const std::string& suffix : {std::string(), std::string(".enc")}) {
            EXPECT_FALSE(fs::exists(work / (name + suffix))) << name + suffix;
            EXPECT_FALSE(fs::exists(fs::path("/") / (name + suffix))) << name + suffix;
        }
    }
    // A file of the host's planted in the working directory under the name (and its encrypted form).
    void plant(const std::string& name)
    {
        writeTextFile(work / name, "the host's own file");
        writeTextFile(work / (name + ".enc"), "the host's own file");
    }
    bool planted(const std::string& name)
    {
        // Compares the contents, not mere existence: an overwritten file counts as touched just
        // like a deleted one.
        return readTextFile(work / name) == "the host's own file" &&
               readTextFile(work / (name + ".enc")) == "the host's own file";
    }
    std::string uniqueName(const std::string& what) const
    {
        // The process id keeps names in "/" apart between runs, and "-k" separates the two
        // parameters: "write" in process 4321 gives "tessel-empty-dir-write-4321-k" with a key.
        return "tessel-empty-dir-" + what + "-" + std::to_string(::getpid()) + (GetParam().empty() ? "" : "-k");
    }

    LogCapture log;
    fs::path previous;
    // Only the path is formed here, from the base fixture's dir; SetUp creates the directory
    // itself.
    fs::path work = dir / "work";
};

TEST_P(EmptyAttachmentDirectory, FileOperationsRefuseAndTouchNoFile)
{
    {
        SCOPED_TRACE("write");
        const std::string name = uniqueName("write");
        EXPECT_FALSE(db()->writeAttachFile(bytes("downloaded bytes"), "", name));
        expectNowhere(name);
    }
    {
        SCOPED_TRACE("read");
        const std::string name = uniqueName("read");
        // With files of that name in reach, an empty result below means a refusal and not just a
        // missing file.
        plant(name);
        EXPECT_TRUE(db()->readAttachFile("", name).empty());
        EXPECT_TRUE(MessagingUtils::ReadFileContent("", name).empty());
        EXPECT_TRUE(planted(name));
    }
    {
        SCOPED_TRACE("copy");
        const std::string name = uniqueName("copy");
        // The source is real and readable, which leaves the empty target as the reason for both
        // refusals.
        writeTextFile(dir / "source.png", "picture");
        EXPECT_FALSE(db()->copyAttachFile(dir.str(), "source.png", "", name));
        EXPECT_FALSE(MessagingUtils::CopyFileToDirectory(dir.str(), "source.png", "", name));
        expectNowhere(name);
    }
    {
        SCOPED_TRACE("delete");
        const std::string name = uniqueName("delete");
        plant(name);
        KrAttach row;
        row.setId("A_9");
        row.setFilename(name);
        row.setPath("");
        EXPECT_FALSE(MessagingUtils::DeleteAttachmentFile(row));
        EXPECT_TRUE(planted(name));
    }
    // Each operation must log the refusal under its own name.
    for (const std::string operation :
         {"DbManager::writeAttachFile", "DbManager::readAttachFile", "DbManager::copyAttachFile",
          "MessagingUtils::ReadFileContent", "MessagingUtils::CopyFileToDirectory",
          "MessagingUtils::DeleteAttachmentFile"})
        EXPECT_TRUE(log.recorder.waitForContaining(operation + ": Attachment Directory Not Set")) << operation;
}

TEST_P(EmptyAttachmentDirectory, AResetRemovesNoFileForARowWithoutItsDirectory)
{
    const std::string name = uniqueName("reset");
    plant(name);
    KrAttach row;
    row.setId("A_7");
    row.setUid(7);
    row.setMessageId("M_7");
    row.setFilename(name);
    row.setPath("");
    // File and thumbnail share the planted name, so the reset has two chances to hit it.
    row.setThumbnailFilename(name);
    row.setThumbnailPath("");
    db()->addUpdateAttach(row);
    // The missing directory must not make the reset itself fail.
    ASSERT_TRUE(db()->resetDb(true));
    EXPECT_TRUE(planted(name));
}

INSTANTIATE_TEST_SUITE_P(Store, EmptyAttachmentDirectory, ::testing::Values(std::string(), std::string("k3y")),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // googletest wants non-empty alphanumeric names, so the empty key
                             // cannot serve as its own.
                             return info.param.empty() ? std::string("WithoutKey") : std::string("WithKey");
                         });

} // namespace
