#include "common/StoreGuard.h"
#include "tests/support/Environment.h"
#include "tests/support/RunTool.h"
#include "tests/support/TempDir.h"

#include <Poco/Data/SQLite/Connector.h>
#include <Poco/Data/Session.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace Poco::Data::Keywords;

namespace {

using TestSupport::runTool;

class StoreGuard : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Poco::Data::SQLite::Connector::registerConnector(); }

    void writeStore(const std::string& key)
    {
        Poco::Data::Session session("SQLite", path);
        session << "PRAGMA key = '" + key + "'", now;
        cipherVersion = Korvel::Shared::requireCipher(session);
        session << "CREATE TABLE t (v TEXT)", now;
        std::string value = "secret-row";
        session << "INSERT INTO t VALUES (?)", use(value), now;
    }

    TestSupport::TempDir dir;
    std::string path = (dir / "store.db").string();
    std::string cipherVersion;
};

TEST_F(StoreGuard, KeyedStoreIsEncryptedOnDisk)
{
    writeStore("k3y");
    EXPECT_FALSE(cipherVersion.empty());

    std::ifstream file(path, std::ios::binary);
    std::string header(16, '\0');
    file.read(header.data(), 16);
    ASSERT_EQ(file.gcount(), 16);
    EXPECT_NE(header, std::string("SQLite format 3\0", 16));

    EXPECT_NE(runTool("sqlite3 '" + path + "' 'SELECT v FROM t;'").find("not a database"), std::string::npos);
    EXPECT_EQ(runTool("sqlcipher '" + path + "' \"PRAGMA key = 'k3y';\" 'SELECT v FROM t;'"), "secret-row\n");
}

TEST_F(StoreGuard, WrongKeyCannotRead)
{
    writeStore("right");
    Poco::Data::Session session("SQLite", path);
    session << "PRAGMA key = 'wrong'", now;
    int count = -1;
    EXPECT_ANY_THROW((session << "SELECT count(*) FROM sqlite_master", into(count), now));
}

// The libraries a binary names, in the order the loader takes them.
std::vector<std::string> neededLibraries(const std::string& binary)
{
    std::vector<std::string> names;
    std::istringstream lines(runTool("readelf -d '" + binary + "'"));
    for (std::string line; std::getline(lines, line);) {
        const auto open = line.find("(NEEDED)");
        const auto start = line.find('[', open);
        if (open != std::string::npos && start != std::string::npos)
            names.push_back(line.substr(start + 1, line.find(']', start) - start - 1));
    }
    return names;
}

std::ptrdiff_t positionOf(const std::vector<std::string>& names, const std::string& prefix)
{
    const auto found = std::find_if(names.begin(), names.end(),
                                    [&prefix](const std::string& name) { return name.rfind(prefix, 0) == 0; });
    return found == names.end() ? -1 : found - names.begin();
}

TEST(BuiltBinaries, SqlCipherComesFirstWhereAStoreCanBeOpened)
{
    const std::string build = TestSupport::binaryDir();
    std::vector<std::string> binaries = {
        build + "/messaging/libKorvelMessaging.so",
        build + "/voicemail/libKorvelVisualVoicemail.so",
    };
    // Every test and benchmark program that reaches POCO's SQLite connector, directly or through a
    // library, loads SQLCipher ahead of it.
    for (const char* folder : {"/tests", "/bench"}) {
        if (!std::filesystem::is_directory(build + folder))
            continue;
        for (const auto& entry : std::filesystem::directory_iterator(build + folder)) {
            if (entry.is_regular_file() && (entry.status().permissions() & std::filesystem::perms::owner_exec)
                != std::filesystem::perms::none)
                binaries.push_back(entry.path().string());
        }
    }
    for (const std::string& binary : binaries) {
        const std::vector<std::string> needed = neededLibraries(binary);
        ASSERT_FALSE(needed.empty()) << binary;
        EXPECT_EQ(positionOf(needed, "libsqlite3"), -1) << binary;
        const std::ptrdiff_t connector = positionOf(needed, "libPocoDataSQLite");
        const std::ptrdiff_t library = std::max(positionOf(needed, "libKorvelMessaging"),
                                                positionOf(needed, "libKorvelVisualVoicemail"));
        if (connector < 0 && library < 0)
            continue;
        const std::ptrdiff_t cipher = positionOf(needed, "libsqlcipher");
        // A program that takes only the messaging library's records (the program's core and what
        // links it) reaches the connector through the library alone, whose own order is checked
        // above; one that links SQLCipher itself loads it ahead of any direct connector.
        if (connector < 0 && cipher < 0 && positionOf(needed, "libKorvelVisualVoicemail") < 0
            && positionOf(needed, "libPoco") < 0)
            continue;
        EXPECT_GE(cipher, 0) << binary;
        if (connector >= 0) {
            EXPECT_LT(cipher, connector) << binary;
        }
    }
}

TEST(BuiltBinaries, TheProgramLoadsOnlyWhatItUses)
{
    const std::string program = TestSupport::binaryDir() + "/bin/Tessel";
    const std::vector<std::string> needed = neededLibraries(program);
    ASSERT_FALSE(needed.empty()) << program;
    // No store, no mail and no messaging code runs in the program itself: of the messaging library it
    // takes the attachment record only, and nothing of what that library links.
    for (const char* unused : {"libKorvelVisualVoicemail", "libPoco", "libsqlcipher", "libsqlite3", "libetpan",
                               "libpaho", "libmimetic"})
        EXPECT_EQ(positionOf(needed, unused), -1) << unused;
    // And the loader finds no direct dependency without a symbol the program takes from it.
    EXPECT_EQ(runTool("ldd -u -r '" + program + "' 2>&1"), "");
}

} // namespace
