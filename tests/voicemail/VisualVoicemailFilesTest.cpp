#include "voicemail/api/VisualVoicemailUtils.h"
#include "tests/support/TempDir.h"
#include "tests/voicemail/VoicemailLogCapture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

using U = KorvelVisualVoicemail::VisualVoicemailUtils;
using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

namespace {

void writeFile(const fs::path& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary) << content;
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A file of `size` bytes that takes no room on disk.
void makeSparseFile(const fs::path& path, off_t size)
{
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, size), 0);
    ::close(fd);
}

} // namespace

class VoicemailFiles : public ::testing::Test {
protected:
    TestSupport::TempDir dir{"vvm-files"};
    std::string path(const std::string& name) const { return (dir / name).string(); }
};

TEST_F(VoicemailFiles, FileSizeKeepsSizesAboveFourGibibytesWhole)
{
    makeSparseFile(dir / "big", 4294967297LL);
    makeSparseFile(dir / "exact", 4294967296LL);
    writeFile(dir / "small", "12345");
    writeFile(dir / "empty", "");
    EXPECT_EQ(U::FileSize(path("big")), 4294967297ULL);
    EXPECT_EQ(U::FileSize(path("exact")), 4294967296ULL);
    EXPECT_EQ(U::FileSize(path("small")), 5u);
    EXPECT_EQ(U::FileSize(path("empty")), 0u);
    EXPECT_EQ(U::FileSize(dir.str()), 0u);
    EXPECT_EQ(U::FileSize(path("missing")), 0u);
    EXPECT_EQ(U::FileSize(""), 0u);
}

TEST_F(VoicemailFiles, PathQueries)
{
    writeFile(dir / "file", "x");
    struct Case {
        std::string location;
        bool exists, isDirectory, isFile;
    };
    const Case cases[] = {
        {path("file"), true, false, true},
        {dir.str(), true, true, false},
        {path("missing"), false, false, false},
        {path("file") + "/below", false, false, false},
        {"", false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(U::ExistsPath(c.location), c.exists) << c.location;
        EXPECT_EQ(U::IsDirectory(c.location), c.isDirectory) << c.location;
        EXPECT_EQ(U::IsFile(c.location), c.isFile) << c.location;
    }
}

TEST_F(VoicemailFiles, ExistsDirectoryCreatesOneLevelOnlyWhenAsked)
{
    EXPECT_FALSE(U::ExistsDirectory(path("new"), false));
    EXPECT_FALSE(fs::exists(dir / "new"));
    EXPECT_TRUE(U::ExistsDirectory(path("new"), true));
    EXPECT_TRUE(fs::is_directory(dir / "new"));
    EXPECT_TRUE(U::ExistsDirectory(path("new"), false));
    EXPECT_FALSE(U::ExistsDirectory(path("a/b"), true));
    EXPECT_FALSE(U::ExistsDirectory("", true));
    writeFile(dir / "file", "x");
    EXPECT_TRUE(U::ExistsDirectory(path("file"), false));
    // Below a regular file nothing can be created: the file library's failure gives false.
    EXPECT_FALSE(U::ExistsDirectory(path("file") + "/sub", true));
}

TEST_F(VoicemailFiles, CopyFileReplacesTheTargetAndRefusesWhatIsNotAFile)
{
    writeFile(dir / "src.amr", std::string("\0\x01audio", 7));
    fs::create_directory(dir / "out");
    writeFile(dir / "out" / "dst.amr", "old content that is longer");

    EXPECT_TRUE(U::CopyFile(dir.str(), "src.amr", path("out"), "dst.amr"));
    EXPECT_EQ(readFile(dir / "out" / "dst.amr"), std::string("\0\x01audio", 7));

    EXPECT_FALSE(U::CopyFile(dir.str(), "missing", path("out"), "x"));
    EXPECT_FALSE(U::CopyFile(dir.str(), "out", path("out"), "x"));
    EXPECT_FALSE(U::CopyFile("", "src.amr", path("out"), "x"));
    EXPECT_FALSE(U::CopyFile(dir.str(), "src.amr", path("out"), ""));
    EXPECT_FALSE(fs::exists(dir / "out" / "x"));
    // A target below a regular file fails inside the file library: false, no exception.
    EXPECT_FALSE(U::CopyFile(dir.str(), "src.amr", path("src.amr"), "x"));
}

TEST_F(VoicemailFiles, DeleteFileRemovesRegularFilesOnly)
{
    writeFile(dir / "file", "x");
    fs::create_directory(dir / "sub");
    EXPECT_FALSE(U::DeleteFile(path("sub")));
    EXPECT_TRUE(fs::is_directory(dir / "sub"));
    EXPECT_TRUE(U::DeleteFile(path("file")));
    EXPECT_FALSE(fs::exists(dir / "file"));
    EXPECT_FALSE(U::DeleteFile(path("file")));
    EXPECT_FALSE(U::DeleteFile(""));
}

TEST_F(VoicemailFiles, FullPathJoinsDirectoryAndName)
{
    EXPECT_EQ(U::GetFullPath("/data/att", "VA_1_x_Audio.amr"), "/data/att/VA_1_x_Audio.amr");
    EXPECT_EQ(U::GetFullPath("/data/att/", "f"), "/data/att/f");
    EXPECT_EQ(U::GetFullPath("", "f"), "");
    EXPECT_EQ(U::GetFullPath("/d", ""), "");
}

TEST_F(VoicemailFiles, StoredContentReadsBackByteForByte)
{
    U::Bytes content;
    for (int i = 0; i < 70000; ++i)
        content.push_back(static_cast<unsigned char>(i * 31));
    EXPECT_TRUE(U::StoreAttachmentContent(content, dir.str(), "a.amr"));
    EXPECT_EQ(U::ReadFileContent(dir.str(), "a.amr"), content);
    EXPECT_TRUE(U::StoreAttachmentContent({1, 2}, dir.str(), "a.amr"));
    EXPECT_EQ(U::ReadFileContent(dir.str(), "a.amr"), (U::Bytes{1, 2}));
    EXPECT_TRUE(U::ReadFileContent(dir.str(), "missing").empty());
    EXPECT_FALSE(U::StoreAttachmentContent(content, path("a.amr"), "below-a-file"));
    EXPECT_FALSE(U::StoreAttachmentContent(content, path("no/such/dir"), "x"));
}

TEST_F(VoicemailFiles, EachOperationLogsItsArgumentsAndResult)
{
    VoiceTest::VoicemailLogCapture log;
    writeFile(dir / "src", "abc");
    const std::string d = dir.str();

    U::CopyFile(d, "src", d, "dst");
    EXPECT_EQ(log.take(),
              (Lines{"VisualVoicemailUtils::CopyFile: srcDirectory = " + d + ", srcFile = src, dstDirectory = " + d +
                         ", dstFile = dst",
                     "VisualVoicemailUtils::CopyFile: ret = 1"}));
    U::FileSize(path("dst"));
    EXPECT_EQ(log.take(),
              (Lines{"VisualVoicemailUtils::FileSize: location = " + path("dst"),
                     "VisualVoicemailUtils::FileSize: ret = 3"}));
    U::GetFullPath(d, "f");
    EXPECT_EQ(log.take(),
              (Lines{"VisualVoicemailUtils::GetFullPath: directory = " + d + ", file = f",
                     "VisualVoicemailUtils::GetFullPath: ret = " + path("f")}));
    U::DeleteFile(path("dst"));
    U::ExistsPath("");
    U::IsDirectory(d);
    U::IsFile(d);
    EXPECT_EQ(log.take(),
              (Lines{"VisualVoicemailUtils::DeleteFile: location = " + path("dst"),
                     "VisualVoicemailUtils::DeleteFile: ret = 1",
                     "VisualVoicemailUtils::ExistsPath: location = ", "VisualVoicemailUtils::ExistsPath: ret = 0",
                     "VisualVoicemailUtils::IsDirectory: location = " + d, "VisualVoicemailUtils::IsDirectory: ret = 1",
                     "VisualVoicemailUtils::IsFile: location = " + d, "VisualVoicemailUtils::IsFile: ret = 0"}));
}

TEST_F(VoicemailFiles, AFileSystemFailureIsLoggedAsAnErrorAndGivesTheFailureValue)
{
    VoiceTest::VoicemailLogCapture log;
    writeFile(dir / "file", "x");
    EXPECT_FALSE(U::ExistsDirectory(path("file") + "/sub", true));
    const Lines lines = log.take();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "VisualVoicemailUtils::ExistsDirectory: directory = " + path("file") + "/sub");
    EXPECT_EQ(lines[1].rfind("VisualVoicemailUtils::ExistsDirectory: error caught = ", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2], "VisualVoicemailUtils::ExistsDirectory: ret = 0");

    EXPECT_FALSE(U::StoreAttachmentContent({1}, path("file"), "x"));
    const Lines stored = log.take();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].rfind("VisualVoicemailUtils::StoreAttachmentContent: error storing attachment file [" +
                                  path("file") + "/x] = ",
                              0),
              0u)
        << stored[0];
}

TEST_F(VoicemailFiles, FileLinesAreDebugLines)
{
    VoiceTest::VoicemailLogCapture log(KorvelVisualVoicemail::Enums::LogLevel::Info);
    U::FileSize(dir.str());
    EXPECT_TRUE(log.take().empty());
}
