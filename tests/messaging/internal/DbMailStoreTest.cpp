// Messages, conversations and attachment rows on a real encrypted store.
#include "tests/messaging/internal/StoreTestSupport.h"
#include "tests/messaging/internal/LogRecorder.h"

#include "common/DbSessionPool.h"
#include "common/DbStatementCache.h"
#include "common/StoreTransaction.h"
#include "messaging/api/Utils/MessagingUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <thread>

using KorvelMessaging::MessagingUtils;
using KorvelMessaging::Data::KrAttach;
using KorvelMessaging::Data::KrConv;
using KorvelMessaging::Data::KrMail;
using KorvelMessaging::Db::DbEncryptResult;
using KorvelMessaging::Db::MailUpdateResult;
using KorvelMessaging::Enums::OrderByType;
using KorvelMessaging::Enums::TimestampType;
using namespace StoreTest;

namespace {

const std::string Key = "k";
const std::string Pair = "5551110000;5552220000";

// An incoming message of the pair, from the IMAP store ("1") unless told.
KrMail message(const std::string& messageId, uint64_t initial, bool read, const std::string& body = "hello",
               const std::string& source = "1")
{
    KrMail m(messageId);
    m.setParticipants(Pair);
    m.setMailFrom("5551110000");
    m.setMailTo("5552220000");
    m.setBody(body);
    m.setInitialTimeSecs(initial);
    m.setUpdateTimeSecs(initial);
    m.setSendState("2");
    m.setDeliveryStatus("1");
    m.setRead(read);
    m.setMessageSource(source);
    return m;
}

KrAttach attachment(const std::string& aid, const std::string& mid)
{
    KrAttach a;
    a.setId(aid);
    a.setMessageId(mid);
    a.setPath("/att");
    a.setFilename(aid + "_Image.jpg");
    a.setContentType("image/jpeg");
    a.setSize(10);
    return a;
}

// How many of this process's file descriptors are open on path.
int openDescriptorsOn(const std::string& path)
{
    const std::filesystem::path file = std::filesystem::canonical(path);
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (std::filesystem::read_symlink(entry.path(), error) == file && !error)
            ++count;
    }
    return count;
}

class DbMailStore : public StoreFixture {
protected:
    void SetUp() override
    {
        const DbEncryptResult opened = openStore(Key);
        ASSERT_EQ(opened, DbEncryptResult::OkStartYes);
    }

    // What the sqlcipher tool reads with the key.
    std::string sql(const std::string& query)
    {
        return runTool("sqlcipher '" + dbFile() + "' \"PRAGMA key = '" + Key + "';\" '" + query + "'");
    }

    KrConv conv() { return db()->getConvByParticipants(Pair); }
};

// Each case starts from one stored unread message of the pair (M1, initial 100, SendState 2,
// delivery "1,1", attachments "A_1") and applies one incoming copy.
TEST_F(DbMailStore, IncomingCopiesOfAStoredMessageOnlyMoveItForward)
{
    struct Case {
        const char* name;
        std::function<void(KrMail&)> change;
        // Stored after the copy.
        std::string sendState, delivery, attachments;
        bool read;
        uint64_t updateTime;
        bool mailUpdated, convUpdated;
        uint32_t unread;
    };
    const std::vector<Case> cases{
        {"same copy again", [](KrMail&) {}, "2", "1,1", "A_1", false, 100, false, false, 1},
        {"send state back to Sending", [](KrMail& m) { m.setSendState("1"); }, "2", "1,1", "A_1", false, 100, false,
         false, 1},
        {"send state on to Failed", [](KrMail& m) { m.setSendState("3"); }, "3", "1,1", "A_1", false, 100, true, false,
         1},
        {"delivery rises for one recipient", [](KrMail& m) { m.setDeliveryStatus("1,3"); }, "2", "1,3", "A_1", false,
         100, true, false, 1},
        {"delivery falls", [](KrMail& m) { m.setDeliveryStatus("0,0"); }, "2", "1,1", "A_1", false, 100, false, false,
         1},
        {"read copy", [](KrMail& m) { m.setRead(true); }, "2", "1,1", "A_1", true, 100, true, true, 0},
        {"other attachment ids, same count", [](KrMail& m) { m.setAttachments("A_9"); }, "2", "1,1", "A_1", false, 100,
         false, false, 1},
        {"one more attachment", [](KrMail& m) { m.setAttachments("A_1,A_2"); }, "2", "1,1", "A_1,A_2", false, 100, true,
         false, 1},
        {"later update time alone", [](KrMail& m) { m.setUpdateTimeSecs(500); }, "2", "1,1", "A_1", false, 100, false,
         false, 1},
        {"later update time with a change",
         [](KrMail& m) {
             m.setUpdateTimeSecs(500);
             m.setSendState("3");
         },
         "3", "1,1", "A_1", false, 500, true, true, 1},
        {"earlier update time with a change",
         [](KrMail& m) {
             m.setUpdateTimeSecs(50);
             m.setRead(true);
         },
         "2", "1,1", "A_1", true, 100, true, true, 0},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(db()->resetDb(false));
        KrMail stored = message("<m" + std::to_string(++round) + "@x>", 100, false);
        stored.setDeliveryStatus("1,1");
        stored.setAttachments("A_1");
        const MailUpdateResult added = db()->addUpdateMail(stored, "");
        ASSERT_TRUE(added.mailAdded);

        KrMail copy = stored;
        copy.setMid("");
        c.change(copy);
        const MailUpdateResult r = db()->addUpdateMail(copy, "");
        EXPECT_FALSE(r.mailAdded);
        EXPECT_EQ(r.mailUpdated, c.mailUpdated);
        EXPECT_EQ(r.convUpdated, c.convUpdated);
        EXPECT_EQ(r.mail.getMid(), added.mail.getMid());
        EXPECT_EQ(r.conv.getUnreadCount(), c.unread);

        const KrMail row = db()->getMailById(stored.getMessageId());
        EXPECT_EQ(row.getMid(), added.mail.getMid());
        EXPECT_EQ(row.getSendStateText(), c.sendState);
        EXPECT_EQ(row.getDeliveryStatus(), c.delivery);
        EXPECT_EQ(row.getAttachments(), c.attachments);
        EXPECT_EQ(row.getRead(), c.read);
        EXPECT_EQ(row.getUpdateTimeSecs(), c.updateTime);
        EXPECT_EQ(conv().getUnreadCount(), c.unread);
        EXPECT_EQ(sql("SELECT COUNT(*) FROM KrMail;"), "1\n");
    }
}

TEST_F(DbMailStore, CopyRewritesTextAndMarksButKeepsSource)
{
    KrMail stored = message("<m@x>", 100, true);
    stored.setXMessageId("x1");
    ASSERT_TRUE(db()->addUpdateMail(stored, "").mailAdded);
    KrMail copy = stored;
    copy.setXMessageId("x2");
    copy.setBody("edited");
    copy.setUid(44);
    copy.setPrimaryXmcr(7);
    copy.setMessageSource("6");
    const MailUpdateResult r = db()->addUpdateMail(copy, "");
    EXPECT_FALSE(r.mailUpdated);
    EXPECT_EQ(r.mail.getBody(), "hello") << "the result is the stored row with its state changes";
    const KrMail row = db()->getMailById("<m@x>");
    EXPECT_EQ(row.getXMessageId(), "x2");
    EXPECT_EQ(row.getBody(), "edited");
    EXPECT_EQ(row.getUid(), 44u);
    EXPECT_EQ(row.getPrimaryXmcr(), 7u);
    EXPECT_EQ(row.getMessageSourceText(), "1");
    EXPECT_EQ(conv().getLastMessage(), "edited") << "the latest message's text follows into the conversation";
}

TEST_F(DbMailStore, AddingKeepsTheConversationCurrent)
{
    const MailUpdateResult first = db()->addUpdateMail(message("<1@x>", 100, false, "first"), "");
    EXPECT_TRUE(first.mailAdded);
    EXPECT_EQ(first.mail.getMid().rfind("M_", 0), 0u);
    EXPECT_TRUE(first.convAdded);
    EXPECT_FALSE(first.convUpdated);
    EXPECT_EQ(first.conv.getId().rfind("C_", 0), 0u);
    EXPECT_EQ(first.conv.getUnreadCount(), 1u);
    EXPECT_EQ(first.conv.getLastMessage(), "first");
    EXPECT_EQ(first.conv.getGroupId(), "") << "an IMAP-store message gives no group id";

    KrMail second = message("<2@x>", 200, false, "second");
    second.setSubject("s2");
    second.setAttachments("A_1");
    const MailUpdateResult later = db()->addUpdateMail(second, "");
    EXPECT_TRUE(later.convUpdated);
    EXPECT_EQ(later.conv.getUnreadCount(), 2u);
    EXPECT_EQ(later.conv.getLastMessage(), "second");
    EXPECT_EQ(later.conv.getLastSubject(), "s2");
    EXPECT_TRUE(later.conv.getLastAttachment());
    EXPECT_EQ(later.conv.getUpdateTimeSecs(), 200u);

    const MailUpdateResult older = db()->addUpdateMail(message("<0@x>", 50, true, "older"), "");
    EXPECT_TRUE(older.mailAdded);
    EXPECT_FALSE(older.convUpdated);
    EXPECT_EQ(conv().getLastMessage(), "second");
    EXPECT_EQ(conv().getUnreadCount(), 2u);

    // The cloud store's message fills the empty group id: the one given, else the participants' hash.
    const MailUpdateResult nim = db()->addUpdateMail(message("<3@x>", 10, true, "n", "6"), "");
    EXPECT_TRUE(nim.convUpdated);
    EXPECT_EQ(nim.conv.getGroupId(), MessagingUtils::GetGroupIdForRecipientList(Pair));
    EXPECT_EQ(db()->getConvByGroupId(nim.conv.getGroupId()).getId(), first.conv.getId());

    KrMail other = message("<4@x>", 10, true, "n", "6");
    other.setParticipants("5553330000;5554440000");
    EXPECT_EQ(db()->addUpdateMail(other, "G-given").conv.getGroupId(), "G-given");
    EXPECT_EQ(db()->getCountConv(first.conv.getId(), true), 2u);
    EXPECT_EQ(db()->getCountConv(first.conv.getId(), false), 2u);
    EXPECT_EQ(db()->getCountMail(true), 2);

    // An empty Message-ID is always a new row.
    EXPECT_TRUE(db()->addUpdateMail(message("", 300, true), "").mailAdded);
    EXPECT_TRUE(db()->addUpdateMail(message("", 300, true), "").mailAdded);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM KrMail WHERE MessageId = \"\";"), "2\n");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM KrConv;"), "2\n");
}

// A message whose row cannot be written (its Mid is taken) is not reported and leaves the
// conversation as it was.
TEST_F(DbMailStore, AMessageThatCannotBeStoredChangesNothing)
{
    KrMail first = message("<1@x>", 100, false);
    first.setMid("M_taken");
    ASSERT_TRUE(db()->addUpdateMail(first, "").mailAdded);
    KrMail clash = message("<2@x>", 200, false, "never stored");
    clash.setMid("M_taken");
    const MailUpdateResult r = db()->addUpdateMail(clash, "");
    EXPECT_FALSE(r.mailAdded);
    EXPECT_FALSE(r.convUpdated);
    EXPECT_FALSE(r.conv.isValid());
    EXPECT_EQ(conv().getUnreadCount(), 1u);
    EXPECT_EQ(conv().getLastMessage(), "hello");
    EXPECT_FALSE(db()->existsMail("<2@x>"));
}

// A new message whose new conversation row cannot be written is not kept either: the store never
// holds a message without its conversation, and a later delivery of it adds both.
TEST_F(DbMailStore, AMessageWhoseNewConversationCannotBeStoredIsNotKept)
{
    sql("CREATE TRIGGER refuseConv BEFORE INSERT ON KrConv BEGIN SELECT RAISE(FAIL, \"refused\"); END;");
    const MailUpdateResult refused = db()->addUpdateMail(message("<1@x>", 100, false), "");
    EXPECT_FALSE(refused.mailAdded);
    EXPECT_FALSE(refused.convAdded);
    EXPECT_FALSE(db()->existsMail("<1@x>"));
    EXPECT_FALSE(conv().isValid());
    EXPECT_EQ(sql("SELECT COUNT(*) FROM KrMail;"), "0\n");

    sql("DROP TRIGGER refuseConv;");
    const MailUpdateResult added = db()->addUpdateMail(message("<1@x>", 100, false), "");
    EXPECT_TRUE(added.mailAdded);
    EXPECT_TRUE(added.convAdded);
    EXPECT_EQ(conv().getUnreadCount(), 1u);
    EXPECT_EQ(conv().getLastMessage(), "hello");
}

// Quotes, LIKE wildcards and non-ASCII are values like any other: stored and found exactly.
TEST_F(DbMailStore, AwkwardTextsAreStoredAndFoundExactly)
{
    const std::vector<std::string> participants{"it's;\"q\"", "50%_off;x", "Zoë;日本", "a_c", "abc"};
    for (const std::string& p : participants) {
        SCOPED_TRACE(p);
        KrMail m = message("<" + p + "@x>", 100, false, "body ' \" % _ é");
        m.setParticipants(p);
        m.setSubject(p);
        const MailUpdateResult r = db()->addUpdateMail(m, "");
        ASSERT_TRUE(r.mailAdded && r.convAdded);
        EXPECT_EQ(db()->getConvByParticipants(p).getId(), r.conv.getId());
        EXPECT_EQ(db()->getMailById(m.getMessageId()).getBody(), "body ' \" % _ é");
        EXPECT_EQ(db()->getMailForParticipants(p, TimestampType::Initial, OrderByType::Ascending, 0).size(), 1u);
        EXPECT_EQ(db()->getMailByMid(r.mail.getMid()).getSubject(), p);
    }
    EXPECT_FALSE(db()->getConvByParticipants("a%c").isValid());
    EXPECT_FALSE(db()->existsMail("<a%@x>"));
    EXPECT_NE(sql("SELECT Participants FROM KrConv;").find("Zoë;日本"), std::string::npos);
}

// Deleting one row by its id never takes rows whose ids only match as a LIKE pattern.
TEST_F(DbMailStore, SingleRowDeletesCompareIdsExactly)
{
    for (const char* mid : {"M_a", "MXa", "m_A"}) {
        KrMail m = message(std::string("<") + mid + "@x>", 100, true);
        m.setMid(mid);
        m.setParticipants(std::string("p-") + mid);
        ASSERT_TRUE(db()->addUpdateMail(m, "").mailAdded);
        ASSERT_TRUE(db()->addUpdateAttach(attachment(std::string("A_") + mid, mid)).attachAdded);
    }
    KrMail withAttach = db()->getMailByMid("M_a");
    withAttach.setAttachments("A_M_a");
    db()->addUpdateMail(withAttach, "");
    const MailUpdateResult r = db()->deleteMail("", "", "M_a");
    EXPECT_TRUE(r.mailDeleted);
    EXPECT_TRUE(r.convDeleted);
    ASSERT_EQ(r.attachDeleted, std::vector<bool>{true});
    EXPECT_EQ(sql("SELECT Mid FROM KrMail ORDER BY Mid;"), "MXa\nm_A\n");
    EXPECT_EQ(sql("SELECT Participants FROM KrConv ORDER BY Participants;"), "p-MXa\np-m_A\n");
    EXPECT_EQ(sql("SELECT Aid FROM KrAttach ORDER BY Aid;"), "A_MXa\nA_m_A\n");
}

TEST_F(DbMailStore, DeletingAMessageKeepsItsConversationCurrent)
{
    // Three messages: read "old" (100), unread "mid" (200), read "new" (300) with an attachment.
    db()->addUpdateMail(message("<old@x>", 100, true, "old"), "");
    KrMail middle = message("<mid@x>", 200, false, "mid");
    middle.setSubject("ms");
    middle.setAttachments("A_1");
    middle.setUpdateTimeSecs(250);
    db()->addUpdateMail(middle, "");
    KrMail latest = message("<new@x>", 300, true, "new");
    latest.setAttachments("A_2,A_3,A_missing");
    const std::string latestMid = db()->addUpdateMail(latest, "").mail.getMid();
    for (const char* aid : {"A_2", "A_3"})
        ASSERT_TRUE(db()->addUpdateAttach(attachment(aid, latestMid)).attachAdded);
    ASSERT_EQ(conv().getLastMessage(), "new");
    ASSERT_EQ(conv().getUnreadCount(), 1u);

    // The latest, read message: the next latest takes its place; the count stays.
    MailUpdateResult r = db()->deleteMail("<new@x>", "", "");
    EXPECT_TRUE(r.mailDeleted);
    EXPECT_TRUE(r.convUpdated);
    EXPECT_FALSE(r.convDeleted);
    EXPECT_EQ(r.conv.getLastMessage(), "mid");
    EXPECT_EQ(r.conv.getLastSubject(), "ms");
    EXPECT_TRUE(r.conv.getLastAttachment());
    EXPECT_EQ(r.conv.getUnreadCount(), 1u);
    EXPECT_EQ(r.conv.getUpdateTimeSecs(), 250u);
    EXPECT_GT(r.mail.getUpdateTimeSecs(), 1700000000u) << "the deleted row carries the time of deletion";
    ASSERT_EQ(r.attachments.size(), 2u) << "the id without a row is skipped";
    EXPECT_EQ(r.attachDeleted, (std::vector<bool>{true, true}));
    EXPECT_EQ(r.attachments[0].getFilename(), "A_2_Image.jpg");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM KrAttach;"), "0\n");
    EXPECT_EQ(conv().getLastMessage(), "mid");

    // An unread message that is not the latest: the count drops, the summary stays.
    db()->addUpdateMail(message("<newest@x>", 400, true, "newest"), "");
    r = db()->deleteMail("", "", db()->getMailById("<mid@x>").getMid());
    EXPECT_TRUE(r.convUpdated);
    EXPECT_EQ(r.conv.getUnreadCount(), 0u);
    EXPECT_EQ(r.conv.getLastMessage(), "newest");
    EXPECT_EQ(conv().getUnreadCount(), 0u);

    // A read message that is not the latest changes nothing in the conversation.
    r = db()->deleteMail("<old@x>", "", "");
    EXPECT_TRUE(r.mailDeleted);
    EXPECT_FALSE(r.convUpdated);
    EXPECT_EQ(r.conv.getLastMessage(), "newest");

    // Two ids given: nothing is deleted. An unknown id: nothing found.
    const std::string lastMid = db()->getMailById("<newest@x>").getMid();
    EXPECT_FALSE(db()->deleteMail("", "x", lastMid).mailDeleted);
    EXPECT_FALSE(db()->deleteMail("<nope@x>", "", "").mailDeleted);
    EXPECT_TRUE(db()->existsMail("<newest@x>"));

    // The last message takes its conversation with it.
    r = db()->deleteMail("", "", lastMid);
    EXPECT_TRUE(r.mailDeleted);
    EXPECT_TRUE(r.convDeleted);
    EXPECT_FALSE(r.convUpdated);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM KrConv;"), "0\n");
}

TEST_F(DbMailStore, DeleteByXMessageId)
{
    KrMail m = message("<m@x>", 100, true);
    m.setXMessageId("X-1");
    db()->addUpdateMail(m, "");
    EXPECT_TRUE(db()->deleteMail("", "X-1", "").mailDeleted);
    EXPECT_FALSE(db()->existsMail("<m@x>"));
}

TEST_F(DbMailStore, ListingsAndRanges)
{
    const std::vector<std::pair<uint64_t, uint32_t>> rows{{100, 7}, {200, 0}, {300, 12}};
    for (const auto& [time, uid] : rows) {
        KrMail m = message("<" + std::to_string(time) + "@x>", time, true);
        m.setUpdateTimeSecs(1000 - time);
        m.setUid(uid);
        db()->addUpdateMail(m, "");
    }
    auto bodies = [](const std::vector<KrMail>& list) {
        std::vector<uint64_t> times;
        for (const KrMail& m : list)
            times.push_back(m.getInitialTimeSecs());
        return times;
    };
    using V = std::vector<uint64_t>;
    EXPECT_EQ(bodies(db()->getMailForParticipants(Pair, TimestampType::Update, OrderByType::Ascending, 0)),
              (V{300, 200, 100}));
    EXPECT_EQ(bodies(db()->getMailForParticipants(Pair, TimestampType::Initial, OrderByType::Descending, 2)),
              (V{300, 200}));
    const std::string cid = conv().getId();
    EXPECT_EQ(bodies(db()->getMailForConv(cid, TimestampType::Initial, OrderByType::Ascending, -1)), (V{100, 200, 300}));
    EXPECT_EQ(bodies(db()->getMailForConvByTime(cid, 100, 200, TimestampType::Initial, OrderByType::Ascending, 0)),
              (V{100, 200}));
    EXPECT_EQ(bodies(db()->getMailForConvByTime(cid, 700, 800, TimestampType::Update, OrderByType::Descending, 0)),
              (V{200, 300}));
    EXPECT_TRUE(db()->getMailForConv("C_unknown", TimestampType::Initial, OrderByType::Ascending, 0).empty());

    EXPECT_EQ(db()->getUidRange(Pair), std::make_pair(0u, 12u));
    db()->deleteMail("<200@x>", "", "");
    EXPECT_EQ(db()->getUidRange(Pair), std::make_pair(7u, 12u));
    EXPECT_EQ(db()->getUidRange("nobody"), std::make_pair(0u, 0u));

    ASSERT_TRUE(db()->updateMail("<100@x>", 4294967295u, 0, 9));
    EXPECT_EQ(sql("SELECT Uid, typeof(Uid), SecondaryXmcr FROM KrMail WHERE MessageId = \"<100@x>\";"),
              "4294967295|text|9\n");
    EXPECT_EQ(db()->getMailById("<100@x>").getUid(), 4294967295u);
    const std::string mid = db()->getMailById("<100@x>").getMid();
    ASSERT_TRUE(db()->updateMail(mid, "<renamed@x>"));
    ASSERT_TRUE(db()->updateMailMessageId("<renamed@x>", "<final@x>"));
    EXPECT_EQ(db()->getMailById("<final@x>").getMid(), mid);
    EXPECT_TRUE(db()->markMailDeletedByMid(mid, true));
    EXPECT_TRUE(db()->getMailByMid(mid).getDeletePending());
    EXPECT_TRUE(db()->markMailDeletedByMid("M_none", true));

    // A Uid column that is not a number reads as 0 instead of failing the read.
    exec(dbFile(), {"UPDATE KrMail SET Uid = 'junk' WHERE Mid = '" + mid + "'"}, Key);
    EXPECT_EQ(db()->getMailByMid(mid).getUid(), 0u);
    EXPECT_EQ(db()->getMailByMid(mid).getMessageId(), "<final@x>");
}

TEST_F(DbMailStore, ConversationLookups)
{
    for (int i = 1; i <= 4; ++i) {
        KrMail m = message("<" + std::to_string(i) + "@x>", 100 * i, true);
        m.setParticipants("p" + std::to_string(i));
        db()->addUpdateMail(m, "");
    }
    auto times = [](const std::vector<KrConv>& list) {
        std::vector<uint64_t> out;
        for (const KrConv& c : list)
            out.push_back(c.getUpdateTimeSecs());
        return out;
    };
    using V = std::vector<uint64_t>;
    EXPECT_EQ(times(db()->getConv(200, 400, true, 0)), (V{200, 300, 400}));
    EXPECT_EQ(times(db()->getConv(0, 1000, false, 3)), (V{400, 300, 200}));
    EXPECT_TRUE(db()->getConv(400, 200, true, 0).empty());

    const KrConv unknown = db()->getConvByCid("C_unknown");
    EXPECT_EQ(unknown.getId(), "C_unknown");
    EXPECT_FALSE(unknown.isValid());
    EXPECT_EQ(db()->getCountConv("C_unknown", true), 0u);

    // An empty group id is no key, even with exactly one conversation that has none.
    exec(dbFile(), {"UPDATE KrConv SET GroupId = 'g' WHERE Participants <> 'p1'"}, Key);
    EXPECT_FALSE(db()->getConvByGroupId("").isValid());
    // Two conversations with one group id: not found, and logged as an error.
    LogCapture log;
    EXPECT_FALSE(db()->getConvByGroupId("g").isValid());
    const auto lines = log.lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("DbManager::getConvByGroupIdImpl: Exception caught: ") != std::string::npos;
    }));
    exec(dbFile(), {"UPDATE KrConv SET GroupId = 'only' WHERE Participants = 'p2'"}, Key);
    EXPECT_EQ(db()->getConvByGroupId("only").getParticipants(), "p2");
}

TEST_F(DbMailStore, AttachmentRows)
{
    KrAttach a = attachment("A_1", "M_1");
    MailUpdateResult r = db()->addUpdateAttach(a);
    EXPECT_TRUE(r.attachAdded) << "a new row needs no UID or download URL to be reported";
    ASSERT_EQ(r.attachments.size(), 1u);

    KrAttach changed = a;
    changed.setMessageId("M_other");
    changed.setSize(99);
    r = db()->addUpdateAttach(changed);
    EXPECT_FALSE(r.attachUpdated) << "an update without UID or download URL is not reported";
    EXPECT_EQ(db()->getAttachById("A_1").getMessageId(), "M_1") << "the stored message id stays";
    EXPECT_EQ(db()->getAttachById("A_1").getSize(), 99u);
    changed.setDownloadUrl("https://store/1?a='b'");
    r = db()->addUpdateAttach(changed);
    EXPECT_TRUE(r.attachUpdated);
    EXPECT_EQ(db()->getAttachByDownloadUrl("https://store/1?a='b'").getId(), "A_1");

    EXPECT_TRUE(db()->updateAttach("M_1", 77));
    EXPECT_EQ(db()->getAttachByUid(77).size(), 1u);
    db()->addUpdateAttach(attachment("A_2", "M_2"));
    db()->addUpdateAttach(attachment("A_3", "M_2"));
    EXPECT_FALSE(db()->updateAttach("M_2", 5)) << "a message with two attachments is left alone";
    EXPECT_EQ(db()->getAttachByUid(0).size(), 2u) << "UID 0 finds the rows without one";
    EXPECT_FALSE(db()->getAttachById("").hasId());

    KrAttach twin = attachment("A_4", "M_4");
    twin.setDownloadUrl("https://store/1?a='b'");
    db()->addUpdateAttach(twin);
    EXPECT_FALSE(db()->getAttachByDownloadUrl("https://store/1?a='b'").hasId()) << "two rows share the URL";
    EXPECT_EQ(sql("SELECT Aid, Uid FROM KrAttach WHERE Aid = \"A_1\";"), "A_1|77\n");

    KrMail withAttachments("<m@x>");
    withAttachments.setAttachments("A_1,,A_2,A_none");
    EXPECT_EQ(withAttachments.getAttachmentsSize(), 99u + 10u) << "rows found are summed, the missing id adds 0";
}

// A run that ended between storing a message and its attachment's placeholder row leaves a list
// naming a row that does not exist; the start asks the store for such ids to make their rows again.
TEST_F(DbMailStore, AttachmentIdsAMessageNamesWithoutARowAreFound)
{
    KrMail broken = message("<broken@x>", 100, false);
    broken.setUid(552);
    broken.setAttachments("A_have,A_lost");
    const MailUpdateResult stored = db()->addUpdateMail(broken, "");
    ASSERT_TRUE(stored.mailAdded);
    KrAttach have = attachment("A_have", stored.mail.getMid());
    have.setUid(552);
    db()->addUpdateAttach(have);
    KrMail whole = message("<whole@x>", 200, false);
    whole.setUid(553);
    whole.setAttachments("A_whole");
    ASSERT_TRUE(db()->addUpdateMail(whole, "").mailAdded);
    db()->addUpdateAttach(attachment("A_whole", "M_whole"));
    KrMail noUid = message("<nouid@x>", 300, false);
    noUid.setAttachments("A_nouid");
    ASSERT_TRUE(db()->addUpdateMail(noUid, "").mailAdded);

    const auto missing = db()->getAttachIdsWithoutRow();
    ASSERT_EQ(missing.size(), 1u) << "only a message with a UID can be fetched again";
    EXPECT_EQ(missing[0].uid, 552u);
    EXPECT_EQ(missing[0].mid, stored.mail.getMid());
    EXPECT_EQ(missing[0].aid, "A_lost");
}

// Two agents delivering the same message at once: one adds it, the other updates it.
TEST_F(DbMailStore, TwoThreadsAddingOneMessageIdGetOneRow)
{
    for (int round = 0; round < 10; ++round) {
        const std::string id = "<race" + std::to_string(round) + "@x>";
        std::atomic<int> added{0}, existed{0};
        std::atomic<bool> go{false};
        auto deliver = [&] {
            while (!go.load())
                std::this_thread::yield();
            const MailUpdateResult r = db()->addUpdateMail(message(id, 100, false), "");
            (r.mailAdded ? added : existed)++;
        };
        std::thread a(deliver), b(deliver);
        go = true;
        a.join();
        b.join();
        EXPECT_EQ(added.load(), 1);
        EXPECT_EQ(existed.load(), 1);
    }
    EXPECT_EQ(sql("SELECT COUNT(*), COUNT(DISTINCT MessageId) FROM KrMail;"), "10|10\n");
    EXPECT_EQ(conv().getUnreadCount(), 10u);
}

// Every store call logs the pool's counters before and after taking its session. While no listener
// is registered those lines are kept and their texts made only at the replay, yet each shows the
// pool as it was when the call ran: the session in use after the take, free again before the next.
TEST_F(DbMailStore, SessionLinesKeptWithoutAListenerShowThePoolAsItWasThen)
{
    auto& logger = KorvelMessaging::Utils::Logger::getInstance();
    logger.setLogLevel(KorvelMessaging::Enums::LogLevel::Debug);
    ASSERT_TRUE(db()->addUpdateMail(message("<kept@x>", 100, false), "").mailAdded);
    ASSERT_TRUE(db()->addUpdateMail(message("<kept@x>", 100, true), "").mailUpdated);

    MessagingTest::LogRecorder recorder;
    logger.registerLoggingEvents(&recorder, "KrMessagingClient::");
    ASSERT_TRUE(recorder.waitFor("[v2.0.7-3-g646b1f7] KrMessagingClient::registerLoggingEvents:"));
    logger.unregisterLoggingEvents(&recorder, "KrMessagingClient::");
    logger.setLogLevel(KorvelMessaging::Enums::LogLevel::Info);

    std::vector<std::string> session;
    for (const std::string& text : recorder.texts())
        if (text.rfind("DbManager::getDbSession: ", 0) == 0)
            session.push_back(text);
    ASSERT_GE(session.size(), 4u);
    const std::vector<std::string> lastTwoCalls(session.end() - 4, session.end());
    const std::string idle = "capacity = 10, avail = 10, allocated = 1, used = 0, idle = 1, dead = 0";
    const std::string taken = "capacity = 10, avail = 9, allocated = 1, used = 1, idle = 0, dead = 0";
    for (int call = 0; call < 2; ++call) {
        EXPECT_EQ(lastTwoCalls[2 * call], "DbManager::getDbSession: before: " + idle);
        const std::string& after = lastTwoCalls[2 * call + 1];
        EXPECT_EQ(after.rfind("DbManager::getDbSession: after: [0x", 0), 0u) << after;
        EXPECT_NE(after.find("] " + taken), std::string::npos) << after;
    }
    // One connection served both calls: the same handle text.
    EXPECT_EQ(lastTwoCalls[1], lastTwoCalls[3]);
}

} // namespace

// A pooled connection keeps the statements prepared on it for later calls; they end with it. When
// the pool closes its sessions (the store's end, a shutdown, or the idle time-out, which closes
// them the same way) every connection really closes its file: a statement left prepared would
// keep the closed connection and its file open, and finalising one after its connection would be
// a use after free (the sanitizer run). A new store on the same file then works.
TEST_F(DbMailStore, StatementsKeptByAConnectionEndWithIt)
{
    ASSERT_TRUE(db()->addUpdateMail(message("<M1@x>", 100, false), "").mailAdded);
    ASSERT_TRUE(db()->addUpdateMail(message("<M1@x>", 100, true), "").mailUpdated);
    EXPECT_GT(openDescriptorsOn(dbFile()), 0);
    KorvelMessaging::Db::DbManager::deleteInstance();
    EXPECT_EQ(openDescriptorsOn(dbFile()), 0);

    {
        // The pool's own sessions: a statement used once stays prepared after its session went
        // back to the pool, and the pool's shutdown closes the connection of a session still held.
        Korvel::Shared::DbSessionPool pool("SQLite", dbFile(), Key, Korvel::Shared::DbSessionPool::Journal::WriteAhead);
        auto countMail = [](Poco::Data::Session& session) {
            Korvel::Shared::SessionStatements statements(session);
            Korvel::Shared::CachedStatement count(statements, "SELECT COUNT(*) FROM KrMail");
            EXPECT_TRUE(count.step());
            return count.number(0);
        };
        {
            Poco::Data::Session session = pool.get();
            EXPECT_EQ(countMail(session), 1);
        }
        Poco::Data::Session held = pool.get();
        ASSERT_NE(Korvel::Shared::StatementCache::of(held), nullptr);
        EXPECT_EQ(Korvel::Shared::StatementCache::of(held)->size(), 1u);
        EXPECT_EQ(countMail(held), 1);
        pool.shutdown();
        EXPECT_EQ(openDescriptorsOn(dbFile()), 0);
    }

    ASSERT_TRUE(reopen(Key));
    const MailUpdateResult second = db()->addUpdateMail(message("<M2@x>", 200, false, "later"), "");
    ASSERT_TRUE(second.mailAdded);
    EXPECT_TRUE(second.convUpdated);
    EXPECT_EQ(conv().getUnreadCount(), 1u);
    EXPECT_EQ(conv().getLastMessage(), "later");
    EXPECT_TRUE(db()->getMailById("<M1@x>").getRead());
}

// A connection's kept statements are found by the address of their text and confirmed by the
// text: a buffer that holds another statement at an address seen before gets that statement.
TEST_F(DbMailStore, AStatementTextAtAnAddressSeenBeforeGetsItsOwnStatement)
{
    Korvel::Shared::DbSessionPool pool("SQLite", dbFile(), Key, Korvel::Shared::DbSessionPool::Journal::WriteAhead);
    Poco::Data::Session session = pool.get();
    Korvel::Shared::SessionStatements statements(session);
    std::string sql;
    sql.reserve(64);
    const char* const address = sql.c_str();
    auto runAt = [&](const char* text) {
        sql.assign(text);
        EXPECT_EQ(sql.c_str(), address);
        Korvel::Shared::CachedStatement select(statements, sql.c_str());
        EXPECT_TRUE(select.step());
        return select.number(0);
    };
    EXPECT_EQ(runAt("SELECT 1"), 1);
    EXPECT_EQ(runAt("SELECT 2"), 2);
    EXPECT_EQ(runAt("SELECT 1"), 1);
    EXPECT_EQ(runAt("SELECT 2"), 2);
    EXPECT_EQ(statements.cache().size(), 2u);
}

// A use of a statement text nested in a read of the same text (a row's handling that looks up
// another row the same way) gets a statement of its own: the outer read goes on where it was,
// and both statements serve later uses.
TEST_F(DbMailStore, ANestedUseOfOneStatementTextLeavesTheOuterReadWhereItWas)
{
    Korvel::Shared::DbSessionPool pool("SQLite", dbFile(), Key, Korvel::Shared::DbSessionPool::Journal::WriteAhead);
    Poco::Data::Session session = pool.get();
    Korvel::Shared::SessionStatements statements(session);
    static const char* const Range =
        "WITH RECURSIVE n(x) AS (SELECT ? UNION ALL SELECT x + 1 FROM n WHERE x < ?) SELECT x FROM n";
    auto inner = [&](Poco::Int64 first, Poco::Int64 last) {
        Korvel::Shared::CachedStatement range(statements, Range);
        range.bind(1, first).bind(2, last);
        std::vector<Poco::Int64> rows;
        while (range.step() && rows.size() < 10)
            rows.push_back(range.number(0));
        return rows;
    };
    std::vector<Poco::Int64> outerRows;
    {
        Korvel::Shared::CachedStatement outer(statements, Range);
        outer.bind(1, Poco::Int64(1)).bind(2, Poco::Int64(3));
        while (outer.step() && outerRows.size() < 10) {
            outerRows.push_back(outer.number(0));
            EXPECT_EQ(inner(outer.number(0) * 10, outer.number(0) * 10 + 1),
                      (std::vector<Poco::Int64>{outer.number(0) * 10, outer.number(0) * 10 + 1}));
        }
    }
    EXPECT_EQ(outerRows, (std::vector<Poco::Int64>{1, 2, 3}));
    EXPECT_EQ(statements.cache().size(), 2u);
    EXPECT_EQ(inner(5, 6), (std::vector<Poco::Int64>{5, 6}));
    EXPECT_EQ(statements.cache().size(), 2u);
}

// The pools' sessions run BEGIN, COMMIT and ROLLBACK on their connection's kept statements and
// read whether a transaction is open from SQLite itself. Each way a transaction ends: committed
// rows reach other connections, rolled-back ones do not; a session handed back to the pool in the
// middle of one is rolled back and serves the next caller; a COMMIT that fails (a deferred
// constraint) leaves the transaction open for the caller's roll-back; and a transaction that
// SQLite ended itself on an error (a trigger's RAISE(ROLLBACK)) is not rolled back twice.
TEST_F(DbMailStore, PooledTransactionsEndAsTheirConnectionEndsThem)
{
    using namespace Poco::Data::Keywords;
    Korvel::Shared::DbSessionPool pool("SQLite", (dir / "tx.db").string(), Key,
                                       Korvel::Shared::DbSessionPool::Journal::WriteAhead);
    {
        Poco::Data::Session setup = pool.get();
        setup << "CREATE TABLE Parent (Id INTEGER PRIMARY KEY)", now;
        setup << "CREATE TABLE Child (Id INTEGER PRIMARY KEY, "
                 "ParentId INTEGER REFERENCES Parent (Id) DEFERRABLE INITIALLY DEFERRED)", now;
        setup << "CREATE TRIGGER NoSeven BEFORE INSERT ON Parent WHEN NEW.Id = 7 "
                 "BEGIN SELECT RAISE(ROLLBACK, 'seven'); END", now;
    }
    Poco::Data::Session reader = pool.get();
    auto parents = [&] {
        std::string ids;
        reader << "SELECT IFNULL(group_concat(Id), '') FROM (SELECT Id FROM Parent ORDER BY Id)", into(ids), now;
        return ids;
    };
    auto insertParent = [](Poco::Data::Session& session, int id) {
        session << "INSERT INTO Parent VALUES (?)", use(id), now;
    };

    {
        Poco::Data::Session s = pool.get();
        EXPECT_FALSE(s.isTransaction());
        s.begin();
        EXPECT_TRUE(s.isTransaction());
        insertParent(s, 1);
        EXPECT_EQ(parents(), "");
        s.commit();
        EXPECT_FALSE(s.isTransaction());
        EXPECT_EQ(parents(), "1");

        s.begin();
        insertParent(s, 2);
        s.rollback();
        EXPECT_FALSE(s.isTransaction());
        EXPECT_EQ(parents(), "1");

        s.begin();
        insertParent(s, 3);
    }
    {
        Poco::Data::Session s = pool.get();
        EXPECT_FALSE(s.isTransaction());
        s.begin();
        insertParent(s, 4);
        s.commit();
    }
    EXPECT_EQ(parents(), "1,4");

    {
        Poco::Data::Session s = pool.get();
        s << "PRAGMA foreign_keys = ON", now;
        s.begin();
        insertParent(s, 5);
        s << "INSERT INTO Child VALUES (1, 99)", now;
        EXPECT_THROW(s.commit(), Poco::Exception);
        EXPECT_TRUE(s.isTransaction());
        Korvel::Shared::rollbackQuietly(s);
        EXPECT_FALSE(s.isTransaction());
        s << "PRAGMA foreign_keys = OFF", now;

        s.begin();
        insertParent(s, 6);
        EXPECT_THROW(insertParent(s, 7), Poco::Exception);
        EXPECT_FALSE(s.isTransaction());
        EXPECT_THROW(s.rollback(), Poco::Exception);
        s.begin();
        insertParent(s, 8);
        s.commit();
    }
    EXPECT_EQ(parents(), "1,4,8");
}
