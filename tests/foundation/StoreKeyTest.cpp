/*
 * Checks the store's key derivation against published vectors and OpenSSL, then checks that
 * connections keyed with it open the same files as the sqlcipher tool. The fixture writes a store
 * with the tool, and the tests open it through a session pool or a bare SQLite handle and read a
 * row back. The salt in the file's first 16 bytes ties the two halves together: a derived key fits
 * only the file whose salt it was made from, so replacing the file calls for a new derivation.
 */
#include "common/DbSessionPool.h"
#include "common/StoreKey.h"
#include "tests/support/RunTool.h"
#include "tests/support/TempDir.h"

#include <Poco/Data/SQLite/Connector.h>
#include <Poco/Data/Session.h>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace Poco::Data::Keywords;
using TestSupport::runTool;

namespace {

std::string hex(const std::vector<unsigned char>& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

// The requested length sets the number of SHA-1 blocks: 20 bytes take one, 32 take two with the
// second cut to 12 bytes.
std::vector<unsigned char> derived(const std::string& passphrase, const std::vector<unsigned char>& salt,
                                   unsigned rounds, std::size_t length)
{
    std::vector<unsigned char> out(length);
    Korvel::Shared::pbkdf2HmacSha1(passphrase, salt.data(), salt.size(), rounds, out.data(), out.size());
    return out;
}

TEST(StoreKeyDerivation, GivesPbkdf2HmacSha1)
{
    // RFC 6070's vectors, then OpenSSL's KDF over passphrases around the hash's block size (a
    // longer one is hashed first), salts of SQLCipher's size and others, and keys of one, two and
    // three blocks.
    EXPECT_EQ(hex(derived("password", {'s', 'a', 'l', 't'}, 1, 20)), "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6");
    EXPECT_EQ(hex(derived("password", {'s', 'a', 'l', 't'}, 4096, 20)), "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633");
    const std::string longSalt = "saltSALTsaltSALTsaltSALTsaltSALTsalt";
    EXPECT_EQ(hex(derived("passwordPASSWORDpassword", std::vector<unsigned char>(longSalt.begin(), longSalt.end()),
                          4096, 25)),
              "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038");

    // Passphrase, salt and key are lengths in bytes; the contents are random for each run.
    struct Case {
        std::size_t passphrase, salt;
        unsigned rounds;
        std::size_t key;
    };
    const Case cases[] = {{1, 16, 64000, 32}, {14, 16, 2, 32}, {63, 16, 1000, 32}, {64, 16, 1000, 32},
                          {65, 16, 1000, 32}, {300, 16, 10, 32}, {20, 0, 5, 20},     {20, 8, 5, 60},
                          {20, 16, 1000, 60}};
    for (const Case& c : cases) {
        std::string passphrase(c.passphrase, '\0');
        std::vector<unsigned char> salt(c.salt);
        // Random bytes may include NULs, so the derivation has to go by the passphrase's length
        // and not stop at a terminator.
        RAND_bytes(reinterpret_cast<unsigned char*>(passphrase.data()), static_cast<int>(passphrase.size()));
        if (!salt.empty())
            RAND_bytes(salt.data(), static_cast<int>(salt.size()));
        std::vector<unsigned char> expected(c.key);
        ASSERT_EQ(PKCS5_PBKDF2_HMAC_SHA1(passphrase.data(), static_cast<int>(passphrase.size()), salt.data(),
                                         static_cast<int>(salt.size()), static_cast<int>(c.rounds),
                                         static_cast<int>(expected.size()), expected.data()),
                  1);
        EXPECT_EQ(hex(derived(passphrase, salt, c.rounds, c.key)), hex(expected))
            << c.passphrase << "-byte passphrase, " << c.salt << "-byte salt, " << c.rounds << " rounds";
    }
}

// A pool over store files that the command-line tool writes, as another program or an earlier
// version would.
class StoreKeyPool : public ::testing::Test {
protected:
    // The "SQLite" connector must be registered before a session or pool can be made by that name.
    static void SetUpTestSuite() { Poco::Data::SQLite::Connector::registerConnector(); }

    // A new file (a new salt) with one row.
    void writeWithTool(const std::string& key, const std::string& row)
    {
        // With the old file gone, the tool creates a store with a new random salt, and CREATE
        // TABLE can't meet an existing table. A missing file is no error here.
        std::filesystem::remove(path);
        std::string quoted;
        // A single quote is doubled for the SQL literal: it's becomes it''s.
        for (char c : key)
            quoted += c == '\'' ? std::string("''") : std::string(1, c);
        ASSERT_EQ(runTool("sqlcipher '" + path + "' \"PRAGMA key = '" + quoted + "';\" 'CREATE TABLE t (v TEXT);' "
                          "\"INSERT INTO t VALUES ('" + row + "');\" 2>&1"),
                  "");
    }

    // SQLCipher keeps the salt unencrypted in the first 16 bytes of the file, so it can be read
    // without the key.
    std::string salt() const
    {
        std::ifstream file(path, std::ios::binary);
        std::vector<unsigned char> bytes(16);
        file.read(reinterpret_cast<char*>(bytes.data()), 16);
        return hex(bytes);
    }

    // Returns the oldest row, so a row inserted later doesn't change the result. With a key that
    // doesn't fit the file, the query throws.
    static std::string read(Poco::Data::Session session)
    {
        std::string value;
        session << "SELECT v FROM t ORDER BY rowid LIMIT 1", into(value), now;
        return value;
    }

    TestSupport::TempDir dir;
    std::string path = (dir / "store.db").string();
};

TEST_F(StoreKeyPool, SessionsOpenTheFileAndFollowANewSalt)
{
    writeWithTool("it's a k3y", "first");
    Korvel::Shared::DbSessionPool pool("SQLite", path, "it's a k3y");
    {
        // Several sessions at once: the first derives the key, the others take it.
        Poco::Data::Session a = pool.get(), b = pool.get(), c = pool.get();
        EXPECT_EQ(read(a), "first");
        EXPECT_EQ(read(b), "first");
        EXPECT_EQ(read(c), "first");
        std::string value = "written";
        b << "INSERT INTO t VALUES (?)", use(value), now;
    }
    // Two rows, "first" and "written": what a pooled session wrote can be read by the tool with
    // the passphrase alone.
    EXPECT_EQ(runTool("sqlcipher '" + path + "' \"PRAGMA key = 'it''s a k3y';\" 'SELECT count(*) FROM t;'"), "2\n");

    // The file made anew, with another salt: the pool's next session derives again.
    const std::string before = salt();
    pool.shutdown();
    Korvel::Shared::DbSessionPool again("SQLite", path, "it's a k3y");
    EXPECT_EQ(read(again.get()), "first");
    writeWithTool("it's a k3y", "second");
    // With the same salt the old key would still fit, and the read below would prove nothing about
    // a new derivation.
    ASSERT_NE(salt(), before);
    {
        // Both are held at once, so if the pool hands back the session used for the earlier read,
        // held takes it and fresh is another one.
        Poco::Data::Session held = again.get(), fresh = again.get();
        EXPECT_EQ(read(fresh), "second");
    }
}

TEST_F(StoreKeyPool, TheKeyIsDerivedHereAndKeptOnlyWhenItOpensTheFile)
{
    writeWithTool("right", "secret");
    std::array<unsigned char, 16> salt{};
    {
        std::ifstream file(path, std::ios::binary);
        file.read(reinterpret_cast<char*>(salt.data()), 16);
    }
    std::vector<unsigned char> expected(32);
    // The reference key: the 5-byte passphrase, the file's own salt, 64000 rounds and 32 bytes of
    // output.
    ASSERT_EQ(PKCS5_PBKDF2_HMAC_SHA1("right", 5, salt.data(), 16, 64000, 32, expected.data()), 1);
    for (const char* passphrase : {"right", "wrong"}) {
        sqlite3* handle = nullptr;
        ASSERT_EQ(sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        // A new memo for each passphrase, so the key kept for "right" can't show up in the run for
        // "wrong".
        Korvel::Shared::StoreKeyMemo memo;
        // Keying succeeds for the wrong passphrase as well; a key that doesn't fit shows only when
        // a page is read, which the SELECT below does.
        EXPECT_EQ(Korvel::Shared::keyStoreConnection(handle, passphrase, &memo), SQLITE_OK);
        const bool opens = sqlite3_exec(handle, "SELECT v FROM t", nullptr, nullptr, nullptr) == SQLITE_OK;
        std::array<unsigned char, 32> kept{};
        // The memo is asked by salt and round count, and must hold a key exactly when the SELECT
        // succeeded.
        const bool held = memo.take(salt, 64000, kept);
        EXPECT_EQ(opens, std::string(passphrase) == "right") << passphrase;
        EXPECT_EQ(held, opens) << passphrase;
        if (held)
            EXPECT_EQ(hex(std::vector<unsigned char>(kept.begin(), kept.end())), hex(expected));
        sqlite3_close(handle);
    }
}

TEST_F(StoreKeyPool, AWrongPassphraseStillCannotRead)
{
    writeWithTool("right", "secret");
    Korvel::Shared::DbSessionPool pool("SQLite", path, "wrong");
    EXPECT_ANY_THROW(read(pool.get()));
    // Nor does the next session, nor does the right key then fail.
    EXPECT_ANY_THROW(read(pool.get()));
    // A separate pool on the same file: the failed attempts must leave the store readable with its
    // right passphrase.
    Korvel::Shared::DbSessionPool right("SQLite", path, "right");
    EXPECT_EQ(read(right.get()), "secret");
}

TEST_F(StoreKeyPool, NewFilesAndRawKeysGoToSqlCipherAsTheyAre)
{
    // A new file takes SQLCipher's own salt; the tool reads it with the passphrase.
    {
        // No file exists yet, so there is no salt to derive from beforehand.
        Korvel::Shared::DbSessionPool pool("SQLite", path, "fresh");
        Poco::Data::Session session = pool.get();
        session << "CREATE TABLE t (v TEXT)", now;
        session << "INSERT INTO t VALUES ('made here')", now;
    }
    EXPECT_EQ(runTool("sqlcipher '" + path + "' \"PRAGMA key = 'fresh';\" 'SELECT v FROM t;'"), "made here\n");

    // A passphrase written as SQLCipher's raw key is SQLCipher's raw key.
    std::filesystem::remove(path);
    const std::string raw = "x'" + std::string(64, 'a') + "'";
    ASSERT_EQ(runTool("sqlcipher '" + path + "' \"PRAGMA key = \\\"" + raw + "\\\";\" 'CREATE TABLE t (v TEXT);' "
                      "\"INSERT INTO t VALUES ('raw');\" 2>&1"),
              "");
    Korvel::Shared::DbSessionPool pool("SQLite", path, raw);
    EXPECT_EQ(read(pool.get()), "raw");
    // A second get() must work too, whether it reuses the session or opens another.
    EXPECT_EQ(read(pool.get()), "raw");
}

} // namespace
