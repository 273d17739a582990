#include "tests/messaging/internal/StoreTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

using KorvelMessaging::Db::DbEncryptResult;
using KorvelMessaging::Db::DbManager;
using namespace StoreTest;

namespace {

// Rows of a query as the independent command-line tool prints them ("a|b" per line).
std::string query(const std::string& path, const std::string& key, const std::string& sql)
{
    const std::string keying = key.empty() ? "" : "\"PRAGMA key = '" + key + "';\" ";
    // The statements go to the shell in single quotes: their own quotes are closed and reopened.
    std::string quoted;
    for (char c : sql)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return runTool("sqlcipher '" + path + "' " + keying + "'" + quoted + "'");
}

// The column names of a table in order, each followed by ",".
std::string columnNames(const std::string& path, const std::string& key, const std::string& table)
{
    // "cid|name|type|notnull|dflt|pk" per line: keep the names.
    std::istringstream lines(query(path, key, "PRAGMA table_info(" + table + ");"));
    std::string result, line;
    while (std::getline(lines, line)) {
        const auto first = line.find('|');
        result += line.substr(first + 1, line.find('|', first + 1) - first - 1) + ",";
    }
    return result;
}

const char* const OldKrMailColumns =
    "Mid VARCHAR PRIMARY KEY, MessageId VARCHAR, XMessageId VARCHAR, DeletePending INTEGER, Body VARCHAR, "
    "Participants VARCHAR, MailFrom VARCHAR, MailTo VARCHAR, Subject VARCHAR, InitialTimeSecs INTEGER, "
    "UpdateTimeSecs INTEGER, SendState VARCHAR, DeliveryStatus VARCHAR";
const char* const OldKrMailTail = ", Read INTEGER, Uid VARCHAR, PrimaryXmcr INTEGER, SecondaryXmcr INTEGER";
const std::string KrMailBeforeMessageSource =
    std::string("CREATE TABLE KrMail (") + OldKrMailColumns + ", Attachments VARCHAR" + OldKrMailTail + ")";
const std::string KrMailOldest =
    std::string("CREATE TABLE KrMail (") + OldKrMailColumns + ", HasAttachments INTEGER" + OldKrMailTail + ")";
const std::string KrAttachOldest =
    "CREATE TABLE KrAttach (Aid VARCHAR PRIMARY KEY, MessageId VARCHAR, ContentId VARCHAR, ContentLocation VARCHAR, "
    "ContentType VARCHAR, Path VARCHAR, Filename VARCHAR, Size INTEGER, Uid VARCHAR)";
const std::string KrConvBeforeGroupId =
    "CREATE TABLE KrConv (Cid VARCHAR PRIMARY KEY, Participants VARCHAR, UpdateTimeSecs INTEGER, UnreadCount INTEGER, "
    "LastMessage VARCHAR, LastSubject VARCHAR, LastAttachment INTEGER)";

struct MigrationCase {
    const char* name;
    std::vector<std::string> oldStore; // plain SQL building the older file
    std::string check;                 // query read after the upgrade
    std::string expected;
    std::string logLine; // a line the upgrade logs
};

const std::vector<MigrationCase>& migrationCases()
{
    static const std::vector<MigrationCase> cases{
        {"KrMail before MessageSource",
         {KrMailBeforeMessageSource,
          "INSERT INTO KrMail (Mid, Body, Attachments, Read) VALUES ('M_1', 'one', 'A_1', 1), ('M_2', 'two', '', 0)"},
         "SELECT Mid, Body, Attachments, Read, MessageSource FROM KrMail ORDER BY Mid;",
         "M_1|one|A_1|1|9\nM_2|two||0|9\n",
         "DbManager::init: extending KrMail, MessageSource"},
        {"KrMail with HasAttachments",
         {KrMailOldest, "INSERT INTO KrMail (Mid, Body, HasAttachments) VALUES ('M_1', 'one', 1)"},
         "SELECT Mid, Body, Attachments, IFNULL(MessageSource, \"null\") FROM KrMail;",
         "M_1|one||null\n",
         "DbManager::init: converting KrMail, HasAttachments to Attachments"},
        {"XMessageId null values",
         {"INSERT INTO KrMail (Mid, XMessageId) VALUES ('M_1', 'abc-null'), ('M_2', 'a-null-b'), ('M_3', 'x'), "
          "('M_4', 'DEF-NULL'), ('M_5', '-null')"},
         "SELECT Mid, XMessageId FROM KrMail ORDER BY Mid;",
         "M_1|\nM_2|a-null-b\nM_3|x\nM_4|\nM_5|\n",
         "DbManager::init: clearing KrMail, XMessageId null values"},
        {"QroConfig before MsgStorageType",
         {"CREATE TABLE QroConfig (Mdn VARCHAR, LoginToken VARCHAR)",
          "INSERT INTO QroConfig VALUES ('5551234567', 'tok')"},
         "SELECT * FROM QroConfig;",
         "1|5551234567|tok|MSA|-1||||-1|-1||||-1\n",
         "DbManager::init: extending QroConfig, MsgStorageType/"},
        {"KrAttach before thumbnails",
         {KrAttachOldest, "INSERT INTO KrAttach (Aid, Filename, Size) VALUES ('A_1', 'f.jpg', 10)"},
         "SELECT Aid, Filename, Size, ThumbnailContentType, ThumbnailPath, ThumbnailFilename, ThumbnailSize, "
         "IFNULL(DownloadUrl, \"null\") FROM KrAttach;",
         "A_1|f.jpg|10||||0|null\n",
         "DbManager::init: extending KrAttach, ThumbnailContentType/"},
        {"KrAttach before DownloadUrl",
         {"CREATE TABLE KrAttach (Aid VARCHAR PRIMARY KEY, MessageId VARCHAR, ContentId VARCHAR, ContentLocation "
          "VARCHAR, ContentType VARCHAR, Path VARCHAR, Filename VARCHAR, Size INTEGER, ThumbnailContentType VARCHAR, "
          "ThumbnailPath VARCHAR, ThumbnailFilename VARCHAR, ThumbnailSize INTEGER, Uid VARCHAR)",
          "INSERT INTO KrAttach (Aid, ThumbnailFilename, ThumbnailSize) VALUES ('A_1', 't.png', 3)"},
         "SELECT Aid, ThumbnailFilename, ThumbnailSize, IFNULL(DownloadUrl, \"null\") FROM KrAttach;",
         "A_1|t.png|3|\n",
         "DbManager::init: extending KrAttach, DownloadUrl"},
        {"KrConv before GroupId",
         {KrConvBeforeGroupId, "INSERT INTO KrConv (Cid, Participants, UnreadCount) VALUES ('C_1', '555', 2)"},
         "SELECT Cid, Participants, UnreadCount, IFNULL(GroupId, \"null\") FROM KrConv;",
         "C_1|555|2|\n",
         "DbManager::init: extending KrConv, GroupId"},
    };
    return cases;
}

const char* const CurrentKrMail =
    "Mid,MessageId,XMessageId,DeletePending,Body,Participants,MailFrom,MailTo,Subject,InitialTimeSecs,UpdateTimeSecs,"
    "SendState,DeliveryStatus,Attachments,Read,Uid,PrimaryXmcr,SecondaryXmcr,MessageSource,";

// The indexes of the lookups, by name.
const std::string IndexNames =
    "SELECT name FROM sqlite_master WHERE type = \"index\" AND name NOT LIKE \"sqlite_%\" ORDER BY name;";
const std::string LookupIndexes =
    "KrConvByParticipants\nKrMailByMessageId\nKrMailByParticipants\nKrMailNullXMessageIds\n";

class DbMigration : public ::testing::Test {
protected:
    void TearDown() override { DbManager::deleteInstance(); }

    // A store of the current format with a plain file, then changed by the given statements.
    static void buildOldStore(const std::string& directory, const std::vector<std::string>& statements)
    {
        const std::string path = directory + "/krm.db";
        bool hasOwnTable = false;
        for (const std::string& statement : statements)
            hasOwnTable |= statement.rfind("CREATE TABLE", 0) == 0;
        if (hasOwnTable) {
            exec(path, statements);
            return;
        }
        ASSERT_TRUE(DbManager::getInstance()->init(directory, ""));
        DbManager::deleteInstance();
        exec(path, statements);
    }

    static bool open(const std::string& directory, const std::string& key)
    {
        DbManager::deleteInstance();
        const bool ok = DbManager::getInstance()->init(directory, key);
        DbManager::deleteInstance();
        return ok;
    }
};

TEST_F(DbMigration, EveryOlderFormatIsUpgradedWithItsRows)
{
    for (const std::string key : {"", "k"}) {
        for (const MigrationCase& c : migrationCases()) {
            SCOPED_TRACE(std::string(c.name) + (key.empty() ? ", no key" : ", with key"));
            TestSupport::TempDir dir("tessel-migration");
            const std::string path = (dir / "krm.db").string();
            buildOldStore(dir.str(), c.oldStore);

            {
                LogCapture log;
                ASSERT_TRUE(open(dir.str(), key));
                EXPECT_TRUE(log.contains(c.logLine));
                EXPECT_FALSE(log.contains("Exception"));
            }
            EXPECT_EQ(query(path, key, c.check), c.expected);
            EXPECT_EQ(columnNames(path, key, "KrMail"), CurrentKrMail);
            EXPECT_EQ(query(path, key, "SELECT name FROM sqlite_master WHERE name LIKE \"%_Orig\";"), "");
            EXPECT_EQ(query(path, key, IndexNames), LookupIndexes);

            // A second start finds nothing to do.
            const std::string dump = query(path, key, ".dump");
            LogCapture again;
            ASSERT_TRUE(open(dir.str(), key));
            EXPECT_TRUE(again.contains("DbManager::init: NOT extending KrConv, GroupId"));
            EXPECT_EQ(query(path, key, ".dump"), dump);
        }
    }
}

// A store of the last version has its tables but not the indexes of the lookups that each added
// message makes: the next start adds them and leaves every row as it was.
TEST_F(DbMigration, StoreWithoutTheLookupIndexesGetsThemAndKeepsItsRows)
{
    TestSupport::TempDir dir("tessel-migration");
    const std::string path = (dir / "krm.db").string();
    buildOldStore(dir.str(), {"DROP INDEX KrMailByMessageId", "DROP INDEX KrMailByParticipants",
                              "DROP INDEX KrConvByParticipants", "DROP INDEX KrMailNullXMessageIds",
                              "INSERT INTO KrMail (Mid, MessageId, Participants, InitialTimeSecs, Body) VALUES "
                              "('M_1', '<1@x>', 'a;b', 10, 'one'), ('M_2', '<2@x>', 'a;b', 30, 'two'), "
                              "('M_3', '<3@x>', 'a;c', 20, 'three')",
                              "INSERT INTO KrConv (Cid, Participants, UnreadCount) VALUES ('C_1', 'a;b', 2)"});
    ASSERT_EQ(query(path, "", IndexNames), "");
    const std::string rows = "SELECT * FROM KrMail ORDER BY Mid; SELECT * FROM KrConv ORDER BY Cid;";
    const std::string before = query(path, "", rows);

    ASSERT_TRUE(open(dir.str(), ""));
    EXPECT_EQ(query(path, "", IndexNames), LookupIndexes);
    EXPECT_EQ(query(path, "", rows), before);
    // The lookups of an added message search an index instead of reading the table.
    for (const auto& [lookup, index] : std::vector<std::pair<std::string, std::string>>{
             {"SELECT EXISTS (SELECT 1 FROM KrMail WHERE MessageId = \"<2@x>\" LIMIT 1)", "KrMailByMessageId"},
             {"SELECT * FROM KrMail WHERE Participants = \"a;b\" ORDER BY InitialTimeSecs DESC LIMIT 1",
              "KrMailByParticipants"},
             {"SELECT Cid FROM KrConv WHERE Participants = \"a;b\"", "KrConvByParticipants"},
             // Each start's look for "-null" ids, and their clearing.
             {"SELECT XMessageId FROM KrMail WHERE XMessageId LIKE '%-null' LIMIT 1", "KrMailNullXMessageIds"},
             {"UPDATE KrMail SET XMessageId='' WHERE XMessageId LIKE '%-null'", "KrMailNullXMessageIds"}}) {
        const std::string plan = query(path, "", "EXPLAIN QUERY PLAN " + lookup + ";");
        EXPECT_NE(plan.find("INDEX " + index), std::string::npos) << lookup << ": " << plan;
    }
    ASSERT_TRUE(DbManager::getInstance()->init(dir.str(), ""));
    const auto newest = DbManager::getInstance()->getMailForParticipants(
        "a;b", KorvelMessaging::Enums::TimestampType::Initial, KorvelMessaging::Enums::OrderByType::Descending, 1);
    ASSERT_EQ(newest.size(), 1u);
    EXPECT_EQ(newest.front().getMid(), "M_2");
    EXPECT_EQ(DbManager::getInstance()->getMailById("<3@x>").getBody(), "three");
}

TEST_F(DbMigration, NewStoreHasTheInitialRowsAndColumnOrder)
{
    TestSupport::TempDir dir("tessel-migration");
    const std::string path = (dir / "krm.db").string();
    ASSERT_TRUE(open(dir.str(), ""));
    EXPECT_EQ(query(path, "", "SELECT * FROM QroConfig;"), "1|||MSA|-1||||-1|-1||||-1\n");
    EXPECT_EQ(query(path, "", "SELECT * FROM ImapConfig;"), "1|0|0|0\n");
    EXPECT_EQ(columnNames(path, "", "KrMail"), CurrentKrMail);
    EXPECT_EQ(columnNames(path, "", "KrConv"),
              "Cid,Participants,UpdateTimeSecs,UnreadCount,LastMessage,LastSubject,LastAttachment,GroupId,");
    EXPECT_EQ(columnNames(path, "", "KrAttach"),
              "Aid,MessageId,ContentId,ContentLocation,ContentType,Path,Filename,Size,ThumbnailContentType,"
              "ThumbnailPath,ThumbnailFilename,ThumbnailSize,Uid,DownloadUrl,");
}

TEST_F(DbMigration, FailedUpgradeIsRolledBackAndKeepsTheRowsInView)
{
    TestSupport::TempDir dir("tessel-migration");
    const std::string path = (dir / "krm.db").string();
    // An old table without a primary key holding two rows of one Mid: the copy into the new table
    // fails half-way through the upgrade.
    exec(path, {std::string("CREATE TABLE KrMail (Mid VARCHAR, MessageId VARCHAR, XMessageId VARCHAR, DeletePending "
                            "INTEGER, Body VARCHAR, Participants VARCHAR, MailFrom VARCHAR, MailTo VARCHAR, Subject "
                            "VARCHAR, InitialTimeSecs INTEGER, UpdateTimeSecs INTEGER, SendState VARCHAR, "
                            "DeliveryStatus VARCHAR, Attachments VARCHAR")
                    + OldKrMailTail + ")",
                "INSERT INTO KrMail (Mid, Body) VALUES ('M_1', 'first'), ('M_1', 'second')"});
    for (int start = 0; start < 2; ++start) {
        LogCapture log;
        ASSERT_TRUE(open(dir.str(), ""));
        EXPECT_TRUE(log.contains("DbManager::init: Exception caught extending KrMail, MessageSource: "));
        EXPECT_EQ(query(path, "", "SELECT Body FROM KrMail ORDER BY Body;"), "first\nsecond\n");
        EXPECT_EQ(query(path, "", "SELECT COUNT(*) FROM sqlite_master WHERE name = \"KrMail_Orig\";"), "0\n");
    }
}

TEST_F(DbMigration, LeftoverOfAnInterruptedUpgradeIsFinished)
{
    struct Case {
        const char* name;
        std::vector<std::string> statements; // applied to a fresh store of the current format
        std::string check;
        std::string expected;
    };
    const std::vector<Case> cases{
        {"old table renamed, no new table",
         {"DROP TABLE KrConv", KrConvBeforeGroupId, "INSERT INTO KrConv (Cid, UnreadCount) VALUES ('C_1', 4)",
          "ALTER TABLE KrConv RENAME TO KrConv_Orig"},
         "SELECT Cid, UnreadCount, IFNULL(GroupId, \"null\") FROM KrConv;", "C_1|4|\n"},
        {"new table empty or already written to",
         {"DROP TABLE KrMail", KrMailBeforeMessageSource,
          "INSERT INTO KrMail (Mid, Body) VALUES ('M_1', 'old one'), ('M_2', 'old two')",
          "ALTER TABLE KrMail RENAME TO KrMail_Orig",
          "CREATE TABLE KrMail (Mid VARCHAR PRIMARY KEY, MessageId VARCHAR, XMessageId VARCHAR, DeletePending INTEGER, "
          "Body VARCHAR, Participants VARCHAR, MailFrom VARCHAR, MailTo VARCHAR, Subject VARCHAR, InitialTimeSecs "
          "INTEGER, UpdateTimeSecs INTEGER, SendState VARCHAR, DeliveryStatus VARCHAR, Attachments VARCHAR, Read "
          "INTEGER, Uid VARCHAR, PrimaryXmcr INTEGER, SecondaryXmcr INTEGER, MessageSource VARCHAR)",
          "INSERT INTO KrMail (Mid, Body, MessageSource) VALUES ('M_2', 'new two', '6'), ('M_3', 'new', '6')"},
         "SELECT Mid, Body, MessageSource FROM KrMail ORDER BY Mid;", "M_1|old one|9\nM_2|new two|6\nM_3|new|6\n"},
        {"account row left behind",
         {"DROP TABLE QroConfig", "CREATE TABLE QroConfig_Orig (Mdn VARCHAR, LoginToken VARCHAR)",
          "INSERT INTO QroConfig_Orig VALUES ('5551234567', 'tok')"},
         "SELECT * FROM QroConfig;", "1|5551234567|tok|MSA|-1||||-1|-1||||-1\n"},
        {"attachments left behind",
         {"CREATE TABLE KrAttach_Orig (Aid VARCHAR PRIMARY KEY, MessageId VARCHAR, ContentId VARCHAR, ContentLocation "
          "VARCHAR, ContentType VARCHAR, Path VARCHAR, Filename VARCHAR, Size INTEGER, Uid VARCHAR)",
          "INSERT INTO KrAttach_Orig (Aid, Filename) VALUES ('A_1', 'f.jpg')"},
         "SELECT Aid, Filename, ThumbnailFilename, ThumbnailSize, DownloadUrl FROM KrAttach;", "A_1|f.jpg||0|\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::TempDir dir("tessel-migration");
        const std::string path = (dir / "krm.db").string();
        ASSERT_TRUE(open(dir.str(), ""));
        exec(path, c.statements);
        if (std::string(c.name) == "account row left behind") {
            // The old program created a fresh initial row in a new table before failing again.
            exec(path, {"CREATE TABLE QroConfig (Key INTEGER PRIMARY KEY, Mdn VARCHAR, LoginToken VARCHAR, "
                        "MsgStorageType VARCHAR, MsgStorageNimTimeMillis INTEGER, MsgStorageNimId VARCHAR, "
                        "MsgStorageNimDeviceId VARCHAR, MsgStorageNimDevicePassword VARCHAR, "
                        "MsgStorageNimDevicePasswordExpiresTimeMillis INTEGER, MsgStorageNimLastEventTimeMillis "
                        "INTEGER, MsgStorageNimApiBaseUri VARCHAR, MsgStorageNimMqttBaseUri VARCHAR, "
                        "MsgStorageNimSyncBaseUri VARCHAR, MsgStorageNimLastConfigTimeMillis INTEGER)",
                        "INSERT INTO QroConfig VALUES (1, '', '', 'MSA', -1, '', '', '', -1, -1, '', '', '', -1)"});
        }
        LogCapture log;
        ASSERT_TRUE(open(dir.str(), "k"));
        EXPECT_FALSE(log.contains("Exception"));
        EXPECT_EQ(query(path, "k", c.check), c.expected);
        EXPECT_EQ(query(path, "k", "SELECT name FROM sqlite_master WHERE name LIKE \"%_Orig\";"), "");
    }
}

} // namespace
