// The voicemail rows of the voicemail store.
#include "tests/voicemail/internal/VvmStoreFixture.h"

#include <ctime>

using namespace VvmStoreTest;
using KorvelVisualVoicemail::Enums::OrderByType;
using KorvelVisualVoicemail::Enums::TimestampType;
using KorvelVisualVoicemail::Enums::TranscriptionResult;
using KorvelVisualVoicemail::Enums::TranscriptionState;
using KorvelVisualVoicemail::Enums::VoicemailPriority;
using KorvelVisualVoicemail::Enums::VoicemailSensitivity;

namespace {

class VvmStoreVoicemails : public VvmStore {
protected:
    void SetUp() override { ASSERT_TRUE(open("k3y")); }
};

TEST_F(VvmStoreVoicemails, RowRoundTripsWithEveryFieldAndIdsAreUnique)
{
    KrVoicemailInternal row = voicemail("VM_1700000000_abcdefghijklmno", 3000000000u, 1700000000, 1700000100);
    row.setPriority(VoicemailPriority::High);
    row.setSensitivity(VoicemailSensitivity::Personal);
    row.setAttachmentId("VA_1");
    row.setTranscriptionState(TranscriptionState::Ready);
    row.setTranscriptionResult(TranscriptionResult::Partial);
    row.setTranscriptionText("Call me back, it's \"urgent\"");
    row.setOriginalUid(4294967295u);
    ASSERT_TRUE(db()->addVoicemailMessage(row));
    EXPECT_EQ(db()->getVoicemailMessage(row.getId()).toString(), row.toString());
    EXPECT_EQ(db()->getVoicemailMessage(3000000000u).toString(), row.toString());

    StoreLog log;
    KrVoicemailInternal again = row;
    again.setFromEndpoint("other");
    EXPECT_FALSE(db()->addVoicemailMessage(again));
    EXPECT_TRUE(log.contains("DbManager::addVoicemailImpl: Exception caught: "));
    EXPECT_EQ(db()->getVoicemailMessage(row.getId()).getFromEndpoint(), row.getFromEndpoint());
}

TEST_F(VvmStoreVoicemails, LookupsByIdAreExactAndByUidFallBackToTheOriginalUid)
{
    KrVoicemailInternal replaced = voicemail("VMx1_a%b", 20, 10, 10);
    replaced.setOriginalUid(7);
    ASSERT_TRUE(db()->addVoicemailMessage(replaced));
    ASSERT_TRUE(db()->addVoicemailMessage(voicemail("VM_'quoted'", 7000, 10, 10)));

    for (const std::string lookup : {"VM_1_a%b", "vmx1_a%b", "%", "VMx1_a_b", "VMx1_a%"})
        EXPECT_FALSE(db()->getVoicemailMessage(lookup).hasId()) << lookup;
    EXPECT_EQ(db()->getVoicemailMessage(std::string("VMx1_a%b")).getUid(), 20u);
    EXPECT_EQ(db()->getVoicemailMessage(std::string("VM_'quoted'")).getUid(), 7000u);

    EXPECT_EQ(db()->getVoicemailMessage(20u).getId(), "VMx1_a%b");
    EXPECT_EQ(db()->getVoicemailMessage(7u).getId(), "VMx1_a%b"); // by its original uid
    const KrVoicemailInternal none = db()->getVoicemailMessage(99u);
    EXPECT_EQ(none.getId(), "");
    EXPECT_EQ(none.getUid(), 0u);
    // 0 is no uid: it matches neither a row's uid nor the "0" of rows without an original uid.
    EXPECT_FALSE(db()->getVoicemailMessage(0u).hasId());

    // Deleting by uid 7 ignores the original uid; deleting by 20 removes the row.
    EXPECT_TRUE(db()->deleteVoicemailMessage(7));
    EXPECT_TRUE(db()->getVoicemailMessage(std::string("VMx1_a%b")).hasId());
    EXPECT_TRUE(db()->deleteVoicemailMessage(20));
    EXPECT_FALSE(db()->getVoicemailMessage(std::string("VMx1_a%b")).hasId());
}

TEST_F(VvmStoreVoicemails, WindowsAreInclusiveAndOrderedByTheChosenTime)
{
    // id, initial time, update time
    ASSERT_TRUE(db()->addVoicemailMessage(voicemail("VM_a", 1, 100, 400)));
    ASSERT_TRUE(db()->addVoicemailMessage(voicemail("VM_b", 2, 200, 300)));
    ASSERT_TRUE(db()->addVoicemailMessage(voicemail("VM_c", 3, 300, 200)));
    ASSERT_TRUE(db()->addVoicemailMessage(voicemail("VM_d", 4, 400, 100)));

    struct Case {
        std::uint64_t notBefore, notAfter;
        TimestampType type;
        OrderByType order;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {200, 400, TimestampType::Initial, OrderByType::Descending, {"VM_d", "VM_c", "VM_b"}},
        {200, 400, TimestampType::Initial, OrderByType::Ascending, {"VM_b", "VM_c", "VM_d"}},
        {100, 300, TimestampType::Update, OrderByType::Ascending, {"VM_d", "VM_c", "VM_b"}},
        {300, 300, TimestampType::Update, OrderByType::Descending, {"VM_b"}},
        {301, 399, TimestampType::Initial, OrderByType::Descending, {}},
        {400, 100, TimestampType::Initial, OrderByType::Descending, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.notBefore) + ".." + std::to_string(c.notAfter));
        EXPECT_EQ(ids(db()->getVoicemails(c.notBefore, c.notAfter, c.type, c.order)), c.expected);
    }
}

TEST_F(VvmStoreVoicemails, FullListHoldsEveryRowNewestUpdateFirst)
{
    const std::uint64_t now = static_cast<std::uint64_t>(std::time(nullptr));
    ASSERT_TRUE(db()->addVoicemailMessage(voicemail("VM_old", 1, 10, 10)));
    // Dated by a server clock ahead of ours.
    ASSERT_TRUE(db()->addVoicemailMessage(voicemail("VM_future", 2, now + 86400, now + 86400)));
    ASSERT_TRUE(db()->addVoicemailMessage(voicemail("VM_now", 3, now, now)));
    EXPECT_EQ(ids(db()->getAllVoicemailMessages()), (std::vector<std::string>{"VM_future", "VM_now", "VM_old"}));
}

TEST_F(VvmStoreVoicemails, UnseenCountAndPartialUpdates)
{
    EXPECT_EQ(db()->getUnseenVoicemailMessageCount(), 0);
    ASSERT_TRUE(db()->addVoicemailMessage(voicemail("VM_1", 1, 10, 10)));
    ASSERT_TRUE(db()->addVoicemailMessage(voicemail("VM_2", 2, 10, 10)));
    KrVoicemailInternal seen = voicemail("VM_3", 3, 10, 10);
    seen.setUnseenFlag(false);
    ASSERT_TRUE(db()->addVoicemailMessage(seen));
    EXPECT_EQ(db()->getUnseenVoicemailMessageCount(), 2);

    EXPECT_TRUE(db()->updateVoicemailMessage("VM_1", false, 50));
    EXPECT_EQ(db()->getUnseenVoicemailMessageCount(), 1);
    EXPECT_EQ(db()->getVoicemailMessage(std::string("VM_1")).getUpdateTimeSecs(), 50u);

    EXPECT_TRUE(db()->updateVoicemailMessage("VM_2", 77));
    EXPECT_EQ(db()->getVoicemailMessage(std::string("VM_2")).getInitialTimeSecs(), 77u);

    EXPECT_TRUE(db()->updateVoicemailMessage("VM_3", TranscriptionState::Ready, TranscriptionResult::Successful,
                                             "hello", 4000000000u, 3, 90));
    const KrVoicemailInternal updated = db()->getVoicemailMessage(std::string("VM_3"));
    EXPECT_EQ(updated.getTranscriptionState(), TranscriptionState::Ready);
    EXPECT_EQ(updated.getTranscriptionResult(), TranscriptionResult::Successful);
    EXPECT_EQ(updated.getTranscriptionText(), "hello");
    EXPECT_EQ(updated.getUid(), 4000000000u);
    EXPECT_EQ(updated.getOriginalUid(), 3u);
    EXPECT_EQ(updated.getUpdateTimeSecs(), 90u);
    EXPECT_EQ(updated.getInitialTimeSecs(), 10u);

    // An unknown id: the statement runs, nothing changes.
    EXPECT_TRUE(db()->updateVoicemailMessage("VM_none", true, 1));
    EXPECT_EQ(db()->getUnseenVoicemailMessageCount(), 1);
    EXPECT_EQ(db()->getAllVoicemailMessages().size(), 3u);
}

} // namespace
