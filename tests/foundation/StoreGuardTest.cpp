#include "common/StoreGuard.h"
#include "tests/support/Environment.h"
#include "tests/support/RunTool.h"
#include "tests/support/TempDir.h"

#include <Poco/Data/SQLite/Connector.h>
#include <Poco/Data/Session.h>

#include <gtest/gtest.h>

#include <fstream>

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

TEST(BuiltBinaries, NoneNeedsPlainSqlite)
{
    const std::string build = TestSupport::binaryDir();
    const std::string binaries[] = {
        build + "/messaging/libKorvelMessaging.so",
        build + "/voicemail/libKorvelVisualVoicemail.so",
        build + "/bin/Tessel",
    };
    for (const auto& binary : binaries) {
        const std::string needed = runTool("readelf -d '" + binary + "'");
        ASSERT_NE(needed.find("NEEDED"), std::string::npos) << binary << ": " << needed;
        EXPECT_EQ(needed.find("libsqlite3"), std::string::npos) << binary;
    }
    const std::string libraries[] = {binaries[0], binaries[1]};
    for (const auto& library : libraries)
        EXPECT_NE(runTool("readelf -d '" + library + "'").find("libsqlcipher"), std::string::npos) << library;
}

} // namespace
