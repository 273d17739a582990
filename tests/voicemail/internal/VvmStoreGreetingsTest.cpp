// The greeting rows of the voicemail store: the full add that replaces greetings of one type and
// keeps one greeting active, and the full update.
#include "tests/voicemail/internal/VvmStoreFixture.h"

using namespace VvmStoreTest;

namespace {

// One change as text: which flag, and the row's id and the values that changed.
std::string describe(const DbChange& change)
{
    // The flags are tested in the order added, updated, deleted, and the first one set decides the
    // text. The time shown is the update time, not the initial one.
    if (change.greetingAdded || change.greetingUpdated || change.greetingDeleted) {
        const char* what = change.greetingAdded ? "greetingAdded" : change.greetingUpdated ? "greetingUpdated"
                                                                                            : "greetingDeleted";
        return std::string(what) + " " + change.greeting.getId() + " active=" +
               (change.greeting.getActiveFlag() ? "1" : "0") + " time=" +
               std::to_string(change.greeting.getUpdateTimeSecs());
    }
    if (change.attachmentDeleted)
        return "attachmentDeleted " + change.attachment.getId();
    // A change of another kind still yields a text, so an unexpected one makes the comparison fail
    // instead of passing unnoticed.
    return "other";
}

// Keeps the order of the changes, so the tests check the sequence as well as the content.
std::vector<std::string> describe(const std::vector<DbChange>& changes)
{
    std::vector<std::string> texts;
    for (const DbChange& change : changes)
        texts.push_back(describe(change));
    return texts;
}

class VvmStoreGreetings : public VvmStore {
protected:
    // Opens a store without a key. A new store already holds one greeting, the active phone number
    // one, whose id has to be read back because it is not fixed.
    void SetUp() override
    {
        ASSERT_TRUE(open(""));
        const auto defaults = db()->getAllVoicemailGreetings();
        ASSERT_EQ(defaults.size(), 1u);
        phoneNumberId = defaults[0].getId();
    }

    // Collects the active rows of all types, so a second active greeting shows up as an extra id.
    std::vector<std::string> activeIds()
    {
        std::vector<std::string> active;
        for (const auto& row : db()->getAllVoicemailGreetings())
            if (row.getActiveFlag())
                active.push_back(row.getId());
        return active;
    }

    std::string phoneNumberId;
};

TEST_F(VvmStoreGreetings, NewActiveGreetingReplacesItsTypeAndSwitchesTheOthersOff)
{
    // The attachment row has to exist, because replacing a greeting that names a missing one
    // fails, as the next test shows.
    ASSERT_TRUE(db()->addAttachment(attachment("VA_old", "VG_old", 5)));
    ASSERT_EQ(db()->addVoicemailGreeting(greeting("VG_old", GreetingType::Custom, false, 5, 100, "VA_old"), false).size(),
              1u);
    ASSERT_EQ(db()->addVoicemailGreeting(greeting("VG_older", GreetingType::Custom, false, 4, 90), false).size(), 1u);

    // Each deleted greeting is followed by its attachment; VG_older names none and so has a single
    // entry. The deleted rows carry the new greeting's time 500, not their stored 100 and 90, and
    // the added greeting comes last.
    const auto changes = db()->addVoicemailGreeting(greeting("VG_new", GreetingType::Custom, true, 6, 500), true);
    EXPECT_EQ(describe(changes), (std::vector<std::string>{
                                     "greetingDeleted VG_old active=0 time=500",
                                     "attachmentDeleted VA_old",
                                     "greetingDeleted VG_older active=0 time=500",
                                     "greetingUpdated " + phoneNumberId + " active=0 time=500",
                                     "greetingAdded VG_new active=1 time=500",
                                 }));
    EXPECT_EQ(changes[1].attachment.getContentId(), "VG_old");
    EXPECT_FALSE(db()->getAttachment("VA_old").hasId());
    EXPECT_EQ(ids(db()->getVoicemailGreetings(GreetingType::Custom)), (std::vector<std::string>{"VG_new"}));
    EXPECT_EQ(activeIds(), (std::vector<std::string>{"VG_new"}));
    // The switched-off greeting's new time is in the stored row too, not just in the reported
    // change.
    EXPECT_EQ(db()->getVoicemailGreeting(phoneNumberId).getUpdateTimeSecs(), 500u);

    // Without replacement the same type stays; an inactive add touches nothing else.
    EXPECT_EQ(describe(db()->addVoicemailGreeting(greeting("VG_quiet", GreetingType::Custom, false, 7, 600), false)),
              (std::vector<std::string>{"greetingAdded VG_quiet active=0 time=600"}));
    EXPECT_EQ(db()->getVoicemailGreetings(GreetingType::Custom).size(), 2u);
    EXPECT_EQ(activeIds(), (std::vector<std::string>{"VG_new"}));
}

// VG_old is added as active, so that call reports two changes: the phone number greeting switched
// off and VG_old added. Replacing it then fails at the missing VA_gone, and an empty list is the
// only sign of failure.
TEST_F(VvmStoreGreetings, AFailedReplacementLeavesTheStoreAsItWas)
{
    // The replaced greeting names an attachment row that does not exist.
    ASSERT_EQ(db()->addVoicemailGreeting(greeting("VG_old", GreetingType::Name, true, 5, 100, "VA_gone"), false).size(),
              2u);
    EXPECT_TRUE(db()->addVoicemailGreeting(greeting("VG_new", GreetingType::Name, true, 6, 500), true).empty());
    EXPECT_TRUE(db()->getVoicemailGreeting(std::string("VG_old")).hasId());
    EXPECT_FALSE(db()->getVoicemailGreeting(std::string("VG_new")).hasId());
    EXPECT_EQ(activeIds(), (std::vector<std::string>{"VG_old"}));
    // A time of 100 rather than 500 shows that no part of the failed replacement stayed behind.
    EXPECT_EQ(db()->getVoicemailGreeting(std::string("VG_old")).getUpdateTimeSecs(), 100u);

    StoreLog log;
    // An id must be unique across types: this add is refused although the stored VG_old is a Name
    // greeting and the new one is Custom.
    EXPECT_TRUE(db()->addVoicemailGreeting(greeting("VG_old", GreetingType::Custom, false, 9, 900), false).empty());
    EXPECT_TRUE(log.contains("DbManager::addVoicemailGreetingImpl: Cannot add voicemail greeting. Id exists"));
    EXPECT_EQ(db()->getVoicemailGreeting(std::string("VG_old")).getType(), GreetingType::Name);
}

TEST_F(VvmStoreGreetings, FullUpdateKeepsOneGreetingActive)
{
    ASSERT_FALSE(db()->addVoicemailGreeting(greeting("VG_name", GreetingType::Name, false, 5, 100), false).empty());
    ASSERT_FALSE(db()->addVoicemailGreeting(greeting("VG_custom", GreetingType::Custom, false, 6, 100), false).empty());

    // The greeting that loses its active flag is reported before the one that gains it. VG_name
    // was already inactive, so it is neither written nor reported.
    EXPECT_EQ(describe(db()->updateGreetingFull("VG_custom", true, 700)),
              (std::vector<std::string>{"greetingUpdated " + phoneNumberId + " active=0 time=700",
                                        "greetingUpdated VG_custom active=1 time=700"}));
    EXPECT_EQ(activeIds(), (std::vector<std::string>{"VG_custom"}));

    StoreLog log;
    // A later time alone is no change: with the flag already true, 800 is not stored and the list
    // is empty.
    EXPECT_TRUE(db()->updateGreetingFull("VG_custom", true, 800).empty());
    EXPECT_TRUE(log.contains("DbManager::updateGreetingFullImpl: Cannot update voicemail greeting. No fields changed"));
    // The id is matched exactly; as a pattern, "VG_%" would have found both added greetings.
    EXPECT_TRUE(db()->updateGreetingFull("VG_%", true, 800).empty());
    EXPECT_TRUE(log.contains("DbManager::updateGreetingFullImpl: Cannot update voicemail greeting. Id not found"));

    // Switching the active greeting off does not turn another one on, so the store may be left
    // with none active. The phone number row keeps its time of 700.
    EXPECT_EQ(describe(db()->updateGreetingFull("VG_custom", false, 900)),
              (std::vector<std::string>{"greetingUpdated VG_custom active=0 time=900"}));
    EXPECT_TRUE(activeIds().empty());
    EXPECT_EQ(db()->getVoicemailGreeting(phoneNumberId).getUpdateTimeSecs(), 700u);
}

TEST_F(VvmStoreGreetings, PartialUpdatesLookupsAndDeleteByUid)
{
    // This uid is above 2147483647, the largest signed 32-bit value, so it checks that the store
    // keeps the full unsigned range.
    ASSERT_FALSE(db()->addVoicemailGreeting(greeting("VG_a", GreetingType::Name, false, 3000000000u, 100), false)
                     .empty());
    EXPECT_TRUE(db()->updateGreeting("VG_a", 150));
    EXPECT_EQ(db()->getVoicemailGreeting(3000000000u).getInitialTimeSecs(), 150u);
    // The longer form sets the flag, the initial time and the update time together, while the
    // two-argument form above is checked on the initial time.
    EXPECT_TRUE(db()->updateGreeting("VG_a", true, 160, 170));
    KrGreetingInternal row = db()->getVoicemailGreeting(std::string("VG_a"));
    EXPECT_TRUE(row.getActiveFlag());
    EXPECT_EQ(row.getInitialTimeSecs(), 160u);
    EXPECT_EQ(row.getUpdateTimeSecs(), 170u);
    // The partial updates write one row only.
    EXPECT_EQ(activeIds().size(), 2u);
    EXPECT_TRUE(db()->updateGreeting("VG_a", false, 180));
    EXPECT_FALSE(db()->getVoicemailGreeting(std::string("VG_a")).getActiveFlag());
    // True does not mean that a row was found: an unknown id succeeds too, as does the second
    // delete at the end.
    EXPECT_TRUE(db()->updateGreeting("VG_none", true, 1));

    // Ids are compared with regard to case. A lookup that finds nothing returns a row without an
    // id and with uid 0; since the default greeting also has uid 0, hasId() is the clearer test.
    EXPECT_FALSE(db()->getVoicemailGreeting(std::string("vg_a")).hasId());
    EXPECT_EQ(db()->getVoicemailGreeting(99u).getUid(), 0u);
    EXPECT_TRUE(db()->getVoicemailGreetings(GreetingType::Unknown).empty());

    EXPECT_TRUE(db()->deleteGreeting(3000000000u));
    EXPECT_FALSE(db()->getVoicemailGreeting(std::string("VG_a")).hasId());
    EXPECT_TRUE(db()->deleteGreeting(3000000000u));
}

// Opening the store restores a missing phone number greeting under a new id and makes it the
// active one, which switches VG_custom off. Opening it again finds the greeting present and adds
// no second one.
TEST_F(VvmStoreGreetings, StartAfterThePhoneNumberGreetingWentAddsANewActiveOne)
{
    ASSERT_FALSE(db()->addVoicemailGreeting(greeting("VG_custom", GreetingType::Custom, true, 6, 100), false).empty());
    ASSERT_TRUE(db()->deleteGreeting(0)); // the default greeting has uid 0
    ASSERT_TRUE(open(""));
    const auto phoneNumber = db()->getVoicemailGreetings(GreetingType::PhoneNumber);
    ASSERT_EQ(phoneNumber.size(), 1u);
    EXPECT_NE(phoneNumber[0].getId(), phoneNumberId);
    EXPECT_EQ(activeIds(), (std::vector<std::string>{phoneNumber[0].getId()}));
    ASSERT_TRUE(open(""));
    EXPECT_EQ(db()->getVoicemailGreetings(GreetingType::PhoneNumber).size(), 1u);
}

} // namespace
