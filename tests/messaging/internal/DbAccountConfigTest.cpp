/*
 * Pins how the store keeps the account record and the IMAP marks: which columns each writer
 * touches, that 32-bit marks survive, what the log shows and that parallel calls keep their pairs
 * together. SetUp opens the store with a key and writes one known record. row flattens a record
 * into a single string, so an unexpected change in one column shows in a comparison with Full.
 * Tests reach the store through db() and may call SetUp again to put the known record back.
 */
#include "tests/messaging/internal/StoreTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

using KorvelMessaging::Db::DbEncryptResult;
using KorvelMessaging::Imap::ImapConfig;
using KorvelMessaging::Qro::QroConfig;
using namespace StoreTest;

namespace {

class DbAccountConfig : public StoreFixture {
protected:
    void SetUp() override
    {
        // The first call in a test creates the store (OkStartYes); a repeated call finds it there
        // and gets Ok. The five writers after it set all 13 values that row prints, so nothing of
        // an earlier case remains.
        const DbEncryptResult opened = openStore("k");
        ASSERT_TRUE(opened == DbEncryptResult::OkStartYes || opened == DbEncryptResult::Ok);
        ASSERT_TRUE(db()->updateQroConfigMdnLoginToken("5551234567", "SecretToken"));
        ASSERT_TRUE(db()->updateQroConfigStorage("NIM", 1000, "https://sync"));
        ASSERT_TRUE(db()->updateQroConfigId("sub", "dev", "SecretPassword", 2000));
        ASSERT_TRUE(db()->updateQroConfigConfig("https://api", "mqtts://mqtt", 3000));
        ASSERT_TRUE(db()->updateQroConfigEvent(4000));
    }

    // The record as "[mdn=…]…" with the secrets in clear, to compare whole rows.
    static std::string row(const QroConfig& c)
    {
        // Order is part of the contract with Full and the expected strings: the 13 values are
        // joined by "|" with no names, and an empty value shows as two bars side by side.
        return c.getMdn() + "|" + c.getLoginToken() + "|" + c.getMsgStorageType() + "|"
            + std::to_string(c.getMsgStorageNimTimeMillis()) + "|" + c.getMsgStorageNimId() + "|"
            + c.getMsgStorageNimDeviceId() + "|" + c.getMsgStorageNimDevicePassword() + "|"
            + std::to_string(c.getMsgStorageNimDevicePasswordExpiresTimeMillis()) + "|"
            + std::to_string(c.getMsgStorageNimLastEventTimeMillis()) + "|" + c.getMsgStorageNimApiBaseUri() + "|"
            + c.getMsgStorageNimMqttBaseUri() + "|" + c.getMsgStorageNimSyncBaseUri() + "|"
            + std::to_string(c.getMsgStorageNimLastConfigTimeMillis());
    }

    static constexpr const char* Full =
        "5551234567|SecretToken|NIM|1000|sub|dev|SecretPassword|2000|4000|https://api|mqtts://mqtt|https://sync|3000";
};

TEST_F(DbAccountConfig, EachWriterChangesOnlyItsColumns)
{
    ASSERT_EQ(row(db()->getQroConfig()), Full);

    struct Case {
        const char* name;
        std::function<bool(KorvelMessaging::Db::DbManager*)> write;
        std::string expected;
    };
    // The expected rows fix what leaves a column alone. For updateQroConfigStorage it is an empty
    // text or a negative time, while time 0 is written. updateQroConfigId with an empty subscriber
    // renews password and expiry only; with a subscriber it writes the device id too, even an
    // empty one. updateQroConfigConfig skips empty URIs but writes the time it is given.
    // resetDbAuth keeps MDN, token, last event time and the three URIs.
    const std::vector<Case> cases{
        {"type only", [](auto* d) { return d->updateQroConfigStorage("MSA", -1, ""); },
         "5551234567|SecretToken|MSA|1000|sub|dev|SecretPassword|2000|4000|https://api|mqtts://mqtt|https://sync|3000"},
        {"time 0 only", [](auto* d) { return d->updateQroConfigStorage("", 0, ""); },
         "5551234567|SecretToken|NIM|0|sub|dev|SecretPassword|2000|4000|https://api|mqtts://mqtt|https://sync|3000"},
        {"type and uri", [](auto* d) { return d->updateQroConfigStorage("X", -5, "u2"); },
         "5551234567|SecretToken|X|1000|sub|dev|SecretPassword|2000|4000|https://api|mqtts://mqtt|u2|3000"},
        {"time and uri", [](auto* d) { return d->updateQroConfigStorage("", 7, "u3"); },
         "5551234567|SecretToken|NIM|7|sub|dev|SecretPassword|2000|4000|https://api|mqtts://mqtt|u3|3000"},
        {"uri only", [](auto* d) { return d->updateQroConfigStorage("", -1, "u4"); },
         "5551234567|SecretToken|NIM|1000|sub|dev|SecretPassword|2000|4000|https://api|mqtts://mqtt|u4|3000"},
        {"nothing to write", [](auto* d) { return d->updateQroConfigStorage("", -1, ""); }, Full},
        {"password renewal", [](auto* d) { return d->updateQroConfigId("", "", "pw2", 9); },
         "5551234567|SecretToken|NIM|1000|sub|dev|pw2|9|4000|https://api|mqtts://mqtt|https://sync|3000"},
        {"subscriber with empty device id", [](auto* d) { return d->updateQroConfigId("sub2", "", "pw3", 8); },
         "5551234567|SecretToken|NIM|1000|sub2||pw3|8|4000|https://api|mqtts://mqtt|https://sync|3000"},
        {"config time only", [](auto* d) { return d->updateQroConfigConfig("", "", 11); },
         "5551234567|SecretToken|NIM|1000|sub|dev|SecretPassword|2000|4000|https://api|mqtts://mqtt|https://sync|11"},
        {"api uri", [](auto* d) { return d->updateQroConfigConfig("a2", "", 12); },
         "5551234567|SecretToken|NIM|1000|sub|dev|SecretPassword|2000|4000|a2|mqtts://mqtt|https://sync|12"},
        {"mqtt uri", [](auto* d) { return d->updateQroConfigConfig("", "m2", 13); },
         "5551234567|SecretToken|NIM|1000|sub|dev|SecretPassword|2000|4000|https://api|m2|https://sync|13"},
        {"reset of the cloud-store account", [](auto* d) { return d->resetDbAuth(); },
         "5551234567|SecretToken|MSA|-1||||-1|4000|https://api|mqtts://mqtt|https://sync|-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the full record, since the one before may have changed it.
        SetUp();
        EXPECT_TRUE(c.write(db()));
        EXPECT_EQ(row(db()->getQroConfig()), c.expected);
    }
}

TEST_F(DbAccountConfig, ImapMarksKeepTheirFull32Bits)
{
    EXPECT_EQ(db()->getImapConfig().toString(), "[maxLastUid=0][maxPrimaryXmcr=0][maxSecondaryXmcr=0]");
    ImapConfig marks;
    // 4294967295 is 2^32 - 1, which would turn negative in a signed 32-bit number.
    marks.setMaxLastUid(4294967295u);
    marks.setMaxPrimaryXmcr(4294967294u);
    marks.setMaxSecondaryXmcr(9);
    ASSERT_TRUE(db()->updateImapConfig(marks));
    EXPECT_EQ(db()->getImapConfig().toString(), "[maxLastUid=4294967295][maxPrimaryXmcr=4294967294][maxSecondaryXmcr=9]");
    // The store is closed before the outside tool reads the file. The tool shows the mark kept as
    // text, which is why the odd texts below can stand in the column.
    KorvelMessaging::Db::DbManager::deleteInstance();
    EXPECT_NE(runTool("sqlcipher '" + dbFile() + "' \"PRAGMA key = 'k';\" 'SELECT MaxLastUid, typeof(MaxLastUid) FROM ImapConfig;'")
                  .find("4294967295|text"),
              std::string::npos);

    // Stored marks that are not a 32-bit number read as 0.
    for (const std::string stored : {"4294967296", "abc", " 12x"}) {
        SCOPED_TRACE(stored);
        exec(dbFile(), {"UPDATE ImapConfig SET MaxLastUid = '" + stored + "'"}, "k");
        ASSERT_EQ(openStore("k"), DbEncryptResult::Ok);
        // 4294967296 is one past the range and "abc" has no digits, so both give 0; " 12x" gives
        // 12, as the blank before and the letter after the number are passed over.
        EXPECT_EQ(db()->getImapConfig().getMaxLastUid(), stored == " 12x" ? 12u : 0u);
    }
}

TEST_F(DbAccountConfig, SecretsNeverReachTheLog)
{
    // Capturing starts after SetUp, so the store is opened again and the secrets are written again
    // to get their log lines. updateQroConfigId runs once with a subscriber and once as a renewal,
    // which write different columns.
    LogCapture log;
    ASSERT_TRUE(openStore("k") == DbEncryptResult::Ok);
    db()->updateQroConfigMdnLoginToken("5551234567", "SecretToken");
    db()->updateQroConfigId("sub", "dev", "SecretPassword", 1);
    db()->updateQroConfigId("", "", "SecretPassword", 1);
    const QroConfig config = db()->getQroConfig();
    EXPECT_EQ(config.getLoginToken(), "SecretToken");
    EXPECT_NE(config.toString().find("[loginToken=<Set>]"), std::string::npos);
    EXPECT_TRUE(log.contains("DbManager::getQroConfig: ret = [mdn=5551234567][loginToken=<Set>]"));
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find("SecretToken"), std::string::npos) << line;
        EXPECT_EQ(line.find("SecretPassword"), std::string::npos) << line;
        // The key is searched with its quotes, as a bare k would turn up in ordinary words.
        EXPECT_EQ(line.find("'k'"), std::string::npos) << line;
    }
}

TEST_F(DbAccountConfig, TwoThreadsThroughTheLockNeverSeeHalfAWrite)
{
    // Two threads each write MDN and token (and the IMAP marks) as matching pairs and read them
    // back in between: every call succeeds and every read shows a pair that was written together.
    constexpr int Rounds = 200;
    ASSERT_TRUE(db()->updateQroConfigMdnLoginToken("mdn-0", "token-0"));
    std::atomic<int> failures{0};
    auto hammer = [&](int thread) {
        for (int i = 0; i < Rounds; ++i) {
            // Thread 1 uses 1000 to 1199 and thread 2 uses 2000 to 2199, so a number tells who
            // wrote it and a mixed pair cannot match by chance.
            const std::string n = std::to_string(thread * 1000 + i);
            if (!db()->updateQroConfigMdnLoginToken("mdn-" + n, "token-" + n))
                ++failures;
            ImapConfig marks;
            marks.setMaxLastUid(thread * 1000 + i);
            marks.setMaxPrimaryXmcr(thread * 1000 + i);
            marks.setMaxSecondaryXmcr(thread * 1000 + i);
            if (!db()->updateImapConfig(marks))
                ++failures;
            const QroConfig config = db()->getQroConfig();
            // substr(4) drops "mdn-" and substr(6) drops "token-", so "mdn-1005" fits only
            // "token-1005". The test for empty comes first because substr(4) throws on an empty
            // text, and an exception leaving a thread ends the whole program.
            if (config.getMdn().empty() || config.getMdn().substr(4) != config.getLoginToken().substr(6))
                ++failures;
            const ImapConfig read = db()->getImapConfig();
            if (read.getMaxLastUid() != read.getMaxPrimaryXmcr() || read.getMaxPrimaryXmcr() != read.getMaxSecondaryXmcr())
                ++failures;
        }
    };
    std::thread first(hammer, 1);
    std::thread second(hammer, 2);
    first.join();
    second.join();
    EXPECT_EQ(failures.load(), 0);
    // Each thread writes its numbers in order, so the last write of all is the last of one thread:
    // mdn-1199 or mdn-2199.
    const std::string last = db()->getQroConfig().getMdn();
    EXPECT_TRUE(last == "mdn-" + std::to_string(1000 + Rounds - 1) || last == "mdn-" + std::to_string(2000 + Rounds - 1))
        << last;
}

} // namespace
