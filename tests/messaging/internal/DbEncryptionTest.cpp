/*
 * Starts the store on database files in many states and fixes which DbEncryptResult comes out and
 * what is left on disk. Tests prepare a file, often with makePlainStoreWithAttachment, open it
 * through the store, close it with deleteInstance and then look at the file itself, by its bytes
 * or with the sqlite3 and sqlcipher command-line tools. Closing matters because commits can sit in
 * a write-ahead log beside the file until then. The results tell apart new stores, reopened ones,
 * a conversion at this start, and errors, which must leave the file as it was.
 */
#include "common/CryptoUtils.h"
#include "tests/messaging/internal/StoreTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using Korvel::Shared::CryptoUtils;
using KorvelMessaging::Db::DbEncryptResult;
using namespace StoreTest;
namespace fs = std::filesystem;

namespace {

// KrAttachRefused: the downloads the server refused for good, kept apart from the attachment rows;
// KrMailPublished: the cloud-store messages the push broker took.
const std::vector<std::string> AllTables{"ImapConfig", "KrAttach", "KrAttachRefused", "KrConv", "KrMail",
                                         "KrMailPublished", "QroConfig"};

// Key and query are pasted into a shell command, the key inside double quotes and an SQL text, the
// query inside single quotes. So this is only for keys without quotes or shell signs and for
// queries without a single quote; the test with a quoted key builds its own command.
std::string sqlcipherRead(const std::string& path, const std::string& key, const std::string& query)
{
    return runTool("sqlcipher '" + path + "' \"PRAGMA key = '" + key + "';\" '" + query + "'");
}

class DbEncryption : public StoreFixture {
protected:
    // A plain store of the current format with one message and one attachment row whose content and
    // thumbnail files exist as plain files in the attachment folder.
    void makePlainStoreWithAttachment()
    {
        ASSERT_TRUE(reopen(""));
        ASSERT_TRUE(db()->updateQroConfigMdnLoginToken("5551234567", "token-1"));
        KorvelMessaging::Db::DbManager::deleteInstance();
        fs::create_directory(attachDir());
        writeTextFile(attachPath("A_1_Image.jpg"), "jpeg bytes");
        writeTextFile(attachPath("A_1_Thumbnail.png"), "png bytes");
        exec(dbFile(), {"INSERT INTO KrMail (Mid, Body) VALUES ('M_1', 'hello')",
                        "INSERT INTO KrAttach (Aid, MessageId, Path, Filename, ThumbnailPath, ThumbnailFilename) VALUES "
                        "('A_1', 'K_1', '" + attachDir() + "', 'A_1_Image.jpg', '" + attachDir() + "', 'A_1_Thumbnail.png')"});
    }

    std::string attachDir() const { return (dir / "attachments").string(); }
    std::string attachPath(const std::string& name) const { return attachDir() + "/" + name; }
    // Reads through CryptoUtils and not through the store, so no store has to be open, and the
    // name is given without ".enc".
    std::string decrypted(const std::string& name, const std::string& key) const
    {
        const auto bytes = CryptoUtils::DecryptFile(attachDir(), name, key);
        return std::string(bytes.begin(), bytes.end());
    }
};

TEST_F(DbEncryption, NewStoreWithoutKeyIsPlainOwnerOnlyAndWarns)
{
    LogCapture log;
    bool ok = false;
    EXPECT_EQ(openStore("", &ok), DbEncryptResult::OkStartNo);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(startsWithPlainHeader(dbFile()));
    EXPECT_EQ(fileMode(dbFile()), 0600u);
    // The whole list is compared, order included, so a new table must also go into AllTables, at
    // the place where tableNames returns it.
    EXPECT_EQ(tableNames(dbFile()), AllTables);
    EXPECT_TRUE(log.contains("DbManager::init: no CryptoKey"));
    EXPECT_TRUE(log.contains("DbManager::init: dbEncryptionState = OkStartNo"));

    // The same empty key on the existing plain store gives OkNone; OkStartNo was for the start
    // that created it.
    EXPECT_EQ(openStore(""), DbEncryptResult::OkNone);
}

TEST_F(DbEncryption, StoreWithoutKeyKeepsItsFilesOwnerOnly)
{
    // The helper leaves the store closed, so the modes can be loosened and the next start has to
    // tighten them again, for the database and for the attachment files named in its rows.
    makePlainStoreWithAttachment();
    for (const std::string& file : {dbFile(), attachPath("A_1_Image.jpg"), attachPath("A_1_Thumbnail.png")})
        fs::permissions(file, fs::perms(0644));
    EXPECT_EQ(openStore(""), DbEncryptResult::OkNone);
    for (const std::string& file : {dbFile(), attachPath("A_1_Image.jpg"), attachPath("A_1_Thumbnail.png")})
        EXPECT_EQ(fileMode(file), 0600u) << file;
    EXPECT_EQ(readTextFile(attachPath("A_1_Image.jpg")), "jpeg bytes");
}

TEST_F(DbEncryption, NewStoreWithKeyIsEncryptedOnDisk)
{
    // The key has both kinds of quotes. In the sqlcipher command further down the single quote is
    // doubled for SQL, and each double quote steps out of the shell's quoted text as \".
    const std::string key = "it's \"quoted\"";
    bool ok = false;
    EXPECT_EQ(openStore(key, &ok), DbEncryptResult::OkStartYes);
    EXPECT_TRUE(ok);
    ASSERT_TRUE(db()->updateQroConfigMdnLoginToken("5551234567", "token-1"));
    KorvelMessaging::Db::DbManager::deleteInstance();

    EXPECT_FALSE(startsWithPlainHeader(dbFile()));
    EXPECT_NE(runTool("sqlite3 '" + dbFile() + "' 'SELECT Mdn FROM QroConfig;'").find("not a database"), std::string::npos);
    // The key reaches SQLCipher as the passphrase itself: the independent tool opens the file with it.
    EXPECT_EQ(runTool("sqlcipher '" + dbFile() + "' \"PRAGMA key = 'it''s \"\\\"\"quoted\"\\\"\"';\" 'SELECT Mdn FROM QroConfig;'"),
              "5551234567\n");
    EXPECT_EQ(tableNames(dbFile(), key), AllTables);

    EXPECT_EQ(openStore(key), DbEncryptResult::Ok);
    EXPECT_EQ(db()->getQroConfig().getLoginToken(), "token-1");
}

TEST_F(DbEncryption, KeyErrorsLeaveTheFileUntouched)
{
    ASSERT_EQ(openStore("right"), DbEncryptResult::OkStartYes);
    KorvelMessaging::Db::DbManager::deleteInstance();
    // The bytes are taken with the store closed, here and after each attempt, so that the
    // comparison sees a file at rest.
    const std::string before = readTextFile(dbFile());

    struct Case {
        std::string key;
        DbEncryptResult expected;
    };
    // The store tells a key that does not fit from no key at all, and gives each its own error.
    for (const Case& c : {Case{"wrong", DbEncryptResult::ErrorInvalidKey}, Case{"", DbEncryptResult::ErrorNoKey}}) {
        SCOPED_TRACE(c.key);
        bool ok = true;
        EXPECT_EQ(openStore(c.key, &ok), c.expected);
        EXPECT_FALSE(ok);
        KorvelMessaging::Db::DbManager::deleteInstance();
        EXPECT_EQ(readTextFile(dbFile()), before);
    }
    EXPECT_EQ(openStore("right"), DbEncryptResult::Ok);
}

TEST_F(DbEncryption, PlainStoreMeetingAKeyIsConvertedWithItsAttachments)
{
    makePlainStoreWithAttachment();
    ASSERT_TRUE(startsWithPlainHeader(dbFile()));
    bool ok = false;
    EXPECT_EQ(openStore("k3y", &ok), DbEncryptResult::OkNow);
    EXPECT_TRUE(ok);
    EXPECT_EQ(db()->getQroConfig().getMdn(), "5551234567");
    KorvelMessaging::Db::DbManager::deleteInstance();

    EXPECT_FALSE(startsWithPlainHeader(dbFile()));
    // The conversion works on a copy named ".enc" beside the database; once that is moved into
    // place, nothing of the name is left.
    EXPECT_FALSE(fs::exists(dbFile() + ".enc"));
    EXPECT_EQ(sqlcipherRead(dbFile(), "k3y", "SELECT Body FROM KrMail;"), "hello\n");
    EXPECT_NE(runTool("sqlite3 '" + dbFile() + "' 'SELECT Body FROM KrMail;'").find("not a database"), std::string::npos);

    EXPECT_FALSE(fs::exists(attachPath("A_1_Image.jpg")));
    EXPECT_FALSE(fs::exists(attachPath("A_1_Thumbnail.png")));
    EXPECT_EQ(decrypted("A_1_Image.jpg", "k3y"), "jpeg bytes");
    EXPECT_EQ(decrypted("A_1_Thumbnail.png", "k3y"), "png bytes");
    EXPECT_EQ(openStore("k3y"), DbEncryptResult::Ok);
}

TEST_F(DbEncryption, ConversionTakesAnyKeyTextAsItIs)
{
    // The key reaches SQL only as a bound value, so quotes and SQL text in it are just key bytes.
    const std::string key = "k'); DROP TABLE KrMail; --\"";
    makePlainStoreWithAttachment();
    EXPECT_EQ(openStore(key), DbEncryptResult::OkNow);
    KorvelMessaging::Db::DbManager::deleteInstance();
    // KrMail still in the list shows that the DROP inside the key was never run.
    EXPECT_EQ(tableNames(dbFile(), key), AllTables);
    EXPECT_EQ(decrypted("A_1_Image.jpg", key), "jpeg bytes");
    EXPECT_EQ(openStore(key), DbEncryptResult::Ok);
    // The key counts to its last character: if it were cut at a quote or semicolon, this longer
    // one would open the store too.
    EXPECT_EQ(openStore(key + "x"), DbEncryptResult::ErrorInvalidKey);
}

TEST_F(DbEncryption, LeftoverCopyFromAnInterruptedConversionIsReplaced)
{
    makePlainStoreWithAttachment();
    // A crash between export and move leaves a complete encrypted copy (here of other content)
    // beside the plain file; a crash during the export leaves a broken one.
    for (const std::string& leftover : {std::string("garbage that is no database"), std::string()}) {
        // The empty text stands for the second round and not for an empty leftover: there a
        // complete encrypted copy with the body 'stale' is built from the plain store. Only a
        // conversion that starts afresh from the plain file gives 'hello' in the end.
        if (leftover.empty()) {
            fs::copy_file(dbFile(), (dir / "other.db").string());
            exec((dir / "other.db").string(), {"UPDATE KrMail SET Body = 'stale'"});
            exec((dir / "other.db").string(),
                 {"ATTACH DATABASE '" + dbFile() + ".enc' AS encrypted KEY 'k3y'", "SELECT sqlcipher_export('encrypted')",
                  "DETACH DATABASE encrypted"});
        } else {
            writeTextFile(dbFile() + ".enc", leftover);
        }
        ASSERT_TRUE(fs::exists(dbFile() + ".enc"));
        EXPECT_EQ(openStore("k3y"), DbEncryptResult::OkNow);
        KorvelMessaging::Db::DbManager::deleteInstance();
        EXPECT_FALSE(fs::exists(dbFile() + ".enc"));
        EXPECT_EQ(sqlcipherRead(dbFile(), "k3y", "SELECT Body FROM KrMail;"), "hello\n");
        if (!leftover.empty()) {
            // Back to a plain store for the second round.
            exec(dbFile(), {"ATTACH DATABASE '" + (dir / "plain.db").string() + "' AS plain KEY ''",
                            "SELECT sqlcipher_export('plain')", "DETACH DATABASE plain"},
                 "k3y");
            // The rename replaces the encrypted file. Only the database goes back to plain; the
            // attachments stay encrypted from the first round, and the second conversion still
            // reports OkNow.
            fs::rename(dir / "plain.db", dbFile());
        }
    }
}

TEST_F(DbEncryption, ZeroLengthStoreCountsAsMissing)
{
    for (const std::string& key : {std::string(), std::string("k")}) {
        SCOPED_TRACE(key);
        // The file left by the round before would be a real store, so it is replaced by one of
        // zero bytes.
        fs::remove(dbFile());
        writeTextFile(dbFile(), "");
        bool ok = false;
        EXPECT_EQ(openStore(key, &ok), key.empty() ? DbEncryptResult::OkStartNo : DbEncryptResult::OkStartYes);
        EXPECT_TRUE(ok);
        EXPECT_EQ(db()->getQroConfig().getMsgStorageType(), "MSA");
        KorvelMessaging::Db::DbManager::deleteInstance();
        EXPECT_EQ(startsWithPlainHeader(dbFile()), key.empty());
    }
}

TEST_F(DbEncryption, DamagedStoreGivesAnErrorStateAndChangesNothing)
{
    makePlainStoreWithAttachment();
    const std::string plain = readTextFile(dbFile());
    // The damage below blanks everything after the first 4096 bytes, so the file must be longer
    // than that; with a shorter one the unsigned size difference would wrap around.
    ASSERT_GT(plain.size(), 4096u);

    // Not a database at all: it reads like a file encrypted with another key.
    writeTextFile(dbFile(), std::string(4096, 'x'));
    EXPECT_EQ(openStore(""), DbEncryptResult::ErrorNoKey);
    EXPECT_EQ(openStore("k3y"), DbEncryptResult::ErrorInvalidKey);

    // A plain store cut short: its first page still lists the tables, but it cannot be exported.
    writeTextFile(dbFile(), plain.substr(0, 4096) + std::string(plain.size() - 4096, '\0'));
    const std::string damaged = readTextFile(dbFile());
    bool ok = true;
    // The plain header is intact, so the state is neither a missing nor a wrong key but Error.
    // Database and attachment stay as they were, and no half-made ".enc" copy is left.
    EXPECT_EQ(openStore("k3y", &ok), DbEncryptResult::Error);
    EXPECT_FALSE(ok);
    KorvelMessaging::Db::DbManager::deleteInstance();
    EXPECT_EQ(readTextFile(dbFile()), damaged);
    EXPECT_FALSE(fs::exists(dbFile() + ".enc"));
    EXPECT_EQ(readTextFile(attachPath("A_1_Image.jpg")), "jpeg bytes");

    // An encrypted store cut inside its first page.
    fs::remove(dbFile());
    ASSERT_EQ(openStore("k3y"), DbEncryptResult::OkStartYes);
    KorvelMessaging::Db::DbManager::deleteInstance();
    // What is left cannot be decrypted as a page, which looks the same as a wrong key; the size
    // afterwards shows that no new store was written over it.
    writeTextFile(dbFile(), readTextFile(dbFile()).substr(0, 700));
    EXPECT_EQ(openStore("k3y"), DbEncryptResult::ErrorInvalidKey);
    EXPECT_EQ(readTextFile(dbFile()).size(), 700u);
}

TEST_F(DbEncryption, AttachmentConversionGoesOnPastFailuresAndResumesAtTheNextStart)
{
    makePlainStoreWithAttachment();
    writeTextFile(attachPath("A_2_Image.jpg"), "second");
    writeTextFile(attachPath("A_3_Image.jpg"), "third");
    exec(dbFile(), {"INSERT INTO KrAttach (Aid, Path, Filename) VALUES ('A_2', '" + attachDir() + "', 'A_2_Image.jpg')",
                    "INSERT INTO KrAttach (Aid, Path, Filename) VALUES ('A_3', '" + attachDir() + "', 'A_3_Image.jpg')",
                    "INSERT INTO KrAttach (Aid, Path, Filename) VALUES ('A_4', '" + attachDir() + "', 'gone.jpg')"});
    // The encrypted copy of A_2 cannot be written (a folder stands in its place).
    fs::create_directory(attachPath("A_2_Image.jpg.enc"));

    bool ok = false;
    // Single attachments that fail do not spoil the start: the database itself is converted, so
    // the result is OkNow and ok is true.
    EXPECT_EQ(openStore("k3y", &ok), DbEncryptResult::OkNow);
    EXPECT_TRUE(ok);
    EXPECT_EQ(readTextFile(attachPath("A_2_Image.jpg")), "second") << "kept while its copy failed";
    EXPECT_FALSE(fs::exists(attachPath("A_3_Image.jpg")));
    EXPECT_EQ(decrypted("A_3_Image.jpg", "k3y"), "third");

    // The next start finishes it; so it does for a plain file whose earlier copy was cut short.
    fs::remove(attachPath("A_2_Image.jpg.enc"));
    writeTextFile(attachPath("A_3_Image.jpg"), "third");
    // 20 bytes are the 16 salt characters and 4 bytes of a block, which cannot be decrypted. As
    // long as the plain file exists it is the source, and its ".enc" twin is written anew.
    writeTextFile(attachPath("A_3_Image.jpg.enc"), readTextFile(attachPath("A_3_Image.jpg.enc")).substr(0, 20));
    // Ok and not OkNow: the database was encrypted already, but files still plain are picked up at
    // this start too.
    EXPECT_EQ(openStore("k3y"), DbEncryptResult::Ok);
    EXPECT_FALSE(fs::exists(attachPath("A_2_Image.jpg")));
    EXPECT_EQ(decrypted("A_2_Image.jpg", "k3y"), "second");
    EXPECT_FALSE(fs::exists(attachPath("A_3_Image.jpg")));
    EXPECT_EQ(decrypted("A_3_Image.jpg", "k3y"), "third");
    EXPECT_EQ(decrypted("A_1_Image.jpg", "k3y"), "jpeg bytes");
}

TEST_F(DbEncryption, ResetDbEmptiesTheStoreAndOptionallyItsFiles)
{
    makePlainStoreWithAttachment();
    for (bool deleteFiles : {false, true}) {
        SCOPED_TRACE(deleteFiles);
        ASSERT_EQ(openStore("k3y"), deleteFiles ? DbEncryptResult::Ok : DbEncryptResult::OkNow);
        ASSERT_TRUE(db()->updateQroConfigStorage("NIM", 5, "https://sync"));
        KorvelMessaging::Imap::ImapConfig marks;
        marks.setMaxLastUid(9);
        ASSERT_TRUE(db()->updateImapConfig(marks));
        ASSERT_TRUE(db()->resetDb(deleteFiles));
        const auto config = db()->getQroConfig();
        // After the reset the record equals a fresh one with type "MSA". toString shows a token
        // only as set, so the token is also compared on its own.
        KorvelMessaging::Qro::QroConfig initial;
        initial.setMsgStorageType("MSA");
        EXPECT_EQ(config.toString(), initial.toString());
        EXPECT_EQ(config.getLoginToken(), "");
        EXPECT_EQ(db()->getImapConfig().getMaxLastUid(), 0u);
        KorvelMessaging::Db::DbManager::deleteInstance();
        EXPECT_EQ(sqlcipherRead(dbFile(), "k3y", "SELECT (SELECT COUNT(*) FROM KrMail) + (SELECT COUNT(*) FROM KrAttach);"), "0\n");
        EXPECT_EQ(fs::exists(attachPath("A_1_Image.jpg.enc")), !deleteFiles);
        EXPECT_EQ(fs::exists(attachPath("A_1_Thumbnail.png.enc")), !deleteFiles);
        // The first pass deletes the row and keeps the files, so the row is put back for the
        // second reset to meet both again.
        if (!deleteFiles)
            exec(dbFile(), {"INSERT INTO KrAttach (Aid, Path, Filename, ThumbnailPath, ThumbnailFilename) VALUES "
                            "('A_1', '" + attachDir() + "', 'A_1_Image.jpg', '" + attachDir() + "', 'A_1_Thumbnail.png')"},
                 "k3y");
    }
}

// The store commits through a write-ahead log beside it. While the store is open: the log holds
// the commits, encrypted like the file and owner-only like it; the command-line tool reads them
// (it opens the same log); and when the last connection closes, the log goes back into the file.
TEST_F(DbEncryption, WriteAheadLogIsEncryptedOwnerOnlyReadableAndFoldedBackOnClose)
{
    const std::string body = "plaintext-canary-7f3a9c the body of a message";
    for (const std::string key : {"k3y", ""}) {
        SCOPED_TRACE(key.empty() ? "plain" : "keyed");
        // Both passes use the same path, so the second needs an empty folder: otherwise the empty
        // key would meet an encrypted store.
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        ASSERT_TRUE(reopen(key));
        KorvelMessaging::Data::KrMail mail("<wal@x>");
        mail.setParticipants("5551234567;5550001111");
        mail.setMailFrom("5550001111");
        mail.setBody(body);
        ASSERT_TRUE(db()->addUpdateMail(mail, "").mailAdded);

        ASSERT_TRUE(fs::exists(dbFile() + "-wal"));
        for (const std::string suffix : {"", "-wal", "-shm"})
            EXPECT_EQ(fileMode(dbFile() + suffix), 0600u) << suffix;
        const std::string log = readTextFile(dbFile() + "-wal");
        EXPECT_GT(log.size(), 0u);
        // Two truth values are compared: with a key the canary must be absent from the log,
        // without one it must be there, which also proves that the search can find it.
        EXPECT_EQ(log.find("plaintext-canary") == std::string::npos, !key.empty());
        // The body is not in the main file yet, and the plain pass shows this best: the commit is
        // still in the log alone.
        EXPECT_EQ(readTextFile(dbFile()).find("plaintext-canary"), std::string::npos);
        // The first line of the answer is the journal mode, the second the body, which the tool
        // can only have from the log.
        EXPECT_EQ(sqlcipherRead(dbFile(), key, "PRAGMA journal_mode; SELECT Body FROM KrMail;"), "wal\n" + body + "\n");

        KorvelMessaging::Db::DbManager::deleteInstance();
        for (const std::string suffix : {"-wal", "-shm", "-journal"})
            EXPECT_FALSE(fs::exists(dbFile() + suffix)) << suffix;
        EXPECT_EQ(sqlcipherRead(dbFile(), key, "SELECT Body FROM KrMail;"), body + "\n");
    }
}

// A plain store left with its log beside it (the process was killed before the log went back into
// the file) meets a key: the conversion takes the log's commits and nothing plain stays behind.
TEST_F(DbEncryption, ConversionTakesThePlainStoresLeftoverLogAndLeavesNoPlainFile)
{
    const std::string body = "plaintext-canary-51b0 left in the log";
    TestSupport::TempDir copy{"tessel-store-copy"};
    ASSERT_TRUE(reopen(""));
    KorvelMessaging::Data::KrMail mail("<left@x>");
    mail.setParticipants("5551234567;5550001111");
    mail.setBody(body);
    ASSERT_TRUE(db()->addUpdateMail(mail, "").mailAdded);
    // The files as a killed process leaves them: copied while the store is open.
    for (const std::string suffix : {"", "-wal", "-shm"})
        fs::copy_file(dbFile() + suffix, copy.path() / ("krm.db" + suffix));
    KorvelMessaging::Db::DbManager::deleteInstance();
    // This is the premise of the test: the copied log really holds the body in clear, or the
    // searches below would prove nothing.
    ASSERT_NE(readTextFile((copy.path() / "krm.db-wal").string()).find("plaintext-canary"), std::string::npos);

    // init is called directly because the store to open is the copy and not the fixture's own.
    // Closing the original folded back only its own log, so the copy still has the commit beside
    // its file.
    ASSERT_TRUE(KorvelMessaging::Db::DbManager::getInstance()->init(copy.str(), "k3y"));
    EXPECT_EQ(db()->getDbEncryptResult(), DbEncryptResult::OkNow);
    EXPECT_EQ(db()->getMailById("<left@x>").getBody(), body);
    KorvelMessaging::Db::DbManager::deleteInstance();
    // Each regular file in the folder is searched, whatever its name, so a forgotten log or plain
    // copy would show.
    for (const auto& entry : fs::directory_iterator(copy.path())) {
        if (entry.is_regular_file()) {
            EXPECT_EQ(readTextFile(entry.path().string()).find("plaintext-canary"), std::string::npos) << entry.path();
        }
    }
    EXPECT_EQ(sqlcipherRead((copy.path() / "krm.db").string(), "k3y", "SELECT Body FROM KrMail;"), body + "\n");
}

} // namespace
