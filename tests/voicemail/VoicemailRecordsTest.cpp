/*
 * Builds greeting, voicemail and attachment records by hand and compares their text forms,
 * validity and conversions with exact expected strings. The internal rows carry store ids on top
 * of the public fields; converting a row yields the public record, and the row's text is expected
 * to be the public text plus those ids. Field order, brackets and the date format are therefore
 * part of what is pinned: adding or moving a printed field means changing several literals here.
 * Each test builds its own records, and the tests share no state beyond the time zone that the
 * fixture sets.
 */
#include "voicemail/api/KrAttachment.h"
#include "voicemail/api/KrAttachmentInternal.h"
#include "voicemail/api/KrGreeting.h"
#include "voicemail/api/KrGreetingInternal.h"
#include "voicemail/api/KrVoicemail.h"
#include "voicemail/api/KrVoicemailInternal.h"
#include "tests/voicemail/LocalTimeZone.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace KorvelVisualVoicemail;
using namespace KorvelVisualVoicemail::Data;

// Text forms show times in UTC whatever the machine's zone: run them in a zone far from UTC.
class VoicemailRecords : public ::testing::Test {
protected:
    VoiceTest::LocalTimeZone zone{"Pacific/Chatham"};
};

TEST_F(VoicemailRecords, GreetingTextShowsEveryFieldAndTimesInUtc)
{
    // 86400 seconds is exactly one day after the epoch, so UTC gives midnight on 2 January 1970;
    // any zone offset would show another hour. The update time is left at 0 and is expected to
    // print as a bare 0, without a date.
    KrGreeting greeting("g1", Enums::GreetingType::Custom, 86400, 12, "a1");
    EXPECT_EQ(greeting.toString(),
              "[id=g1][type=Custom][initialTimeSecs=86400,1970-01-02 00:00:00][updateTimeSecs=0]"
              "[durationSecs=12][activeFlag=0][attachmentId=a1]");
    std::ostringstream out;
    out << greeting;
    EXPECT_EQ(out.str(), greeting.toString());

    greeting.setActiveFlag(true);
    // Once the update time is not 0, the date follows the number after a comma, as it does for the
    // initial time.
    greeting.setUpdateTimeSecs(1700000000);
    EXPECT_NE(greeting.toString().find("[updateTimeSecs=1700000000,2023-11-14 22:13:20][durationSecs=12]"
                                       "[activeFlag=1]"),
              std::string::npos);
}

TEST_F(VoicemailRecords, VoicemailIsUnseenUnlessToldOtherwise)
{
    // Covers the default, id-only and full constructors, none of which takes the flag as an
    // argument.
    for (const KrVoicemail& voicemail : {KrVoicemail(), KrVoicemail("v1"),
                                         KrVoicemail("v1", "from", "to", 5, 3, Enums::VoicemailPriority::High,
                                                     Enums::VoicemailSensitivity::Private, "a1")}) {
        EXPECT_TRUE(voicemail.isUnseenFlag());
        EXPECT_NE(voicemail.toString().find("[unseenFlag=1]"), std::string::npos);
    }
    EXPECT_TRUE(KrVoicemailInternal().isUnseenFlag());
}

TEST_F(VoicemailRecords, VoicemailTextFollowsFieldOrder)
{
    // The duration is signed and is printed as given, so -2 comes out as -2 and is not clamped to
    // 0.
    KrVoicemail voicemail("v1", "2125550100", "2125550199", 1, -2, Enums::VoicemailPriority::Normal,
                          Enums::VoicemailSensitivity::Confidential, "a1");
    voicemail.setUnseenFlag(false);
    voicemail.setTranscriptionState(Enums::TranscriptionState::Ready);
    voicemail.setTranscriptionResult(Enums::TranscriptionResult::Partial);
    // The text holds the same ] and = characters that delimit fields. They are printed unescaped,
    // so the text form cannot be split back into fields reliably.
    voicemail.setTranscriptionText("call me] back=now");
    EXPECT_EQ(voicemail.toString(),
              "[id=v1][fromEndpoint=2125550100][toEndpoint=2125550199][initialTimeSecs=1,1970-01-01 00:00:01]"
              "[updateTimeSecs=0][durationSecs=-2][priority=Normal][sensitivity=Confidential][unseenFlag=0]"
              "[attachmentId=a1][transcriptionState=Ready][transcriptionResult=Partial]"
              "[transcriptionText=call me] back=now]");
}

TEST_F(VoicemailRecords, InternalVoicemailRowAddsItsUidsAndDropsThemOnConversion)
{
    KrVoicemailInternal row("v7");
    row.setFromEndpoint("f");
    row.setInitialTimeSecs(86400);
    row.setUpdateTimeSecs(86401);
    row.setUnseenFlag(false);
    row.setTranscriptionText("t");
    row.setUid(7);
    row.setOriginalUid(5);

    const KrVoicemail exported = row.toKrVoicemail();
    EXPECT_EQ(exported.getUpdateTimeSecs(), 86401u);
    EXPECT_FALSE(exported.isUnseenFlag());
    EXPECT_EQ(exported.getTranscriptionText(), "t");
    EXPECT_EQ(exported.toString().find("uid="), std::string::npos);
    // Cutting the last character removes the closing bracket of the public text, and the literal
    // puts it back before adding the ids: "...=t" + "][uid=7][originalUid=5]".
    EXPECT_EQ(row.toString(),
              exported.toString().substr(0, exported.toString().size() - 1) + "][uid=7][originalUid=5]");
    std::ostringstream out;
    out << row;
    EXPECT_EQ(out.str(), row.toString());
}

TEST_F(VoicemailRecords, AttachmentRowNeedsEveryTextAndAByte)
{
    KrAttachmentInternal row("a1");
    row.setPath("/dir");
    row.setFilename("a1_Audio.amr");
    row.setContentType("audio/amr");
    // Id, path, filename and content type are set by now, so the unset size alone keeps the row
    // invalid.
    EXPECT_FALSE(row.isValid());
    row.setSize(1);
    // The content id and uid are still unset here, so validity does not depend on them.
    EXPECT_TRUE(row.isValid());
    row.setFilename("");
    EXPECT_FALSE(row.isValid());

    row.setFilename("f");
    row.setContentId("v1");
    row.setUid(9);
    EXPECT_EQ(row.toKrAttachment().toString(),
              "[id=a1][path=/dir][filename=f][contentType=audio/amr][size=1][contentId=v1]");
    EXPECT_EQ(row.toString(), "[id=a1][path=/dir][filename=f][contentType=audio/amr][size=1][contentId=v1][uid=9]");
    EXPECT_FALSE(KrAttachmentInternal().hasId());
    EXPECT_TRUE(row.hasId());
    EXPECT_EQ(KrAttachment::ValidContentTypes, std::vector<std::string>{"audio/amr"});
}

TEST_F(VoicemailRecords, GreetingRowValidity)
{
    struct Case {
        Enums::GreetingType type;
        std::uint32_t uid;
        std::string id;
        std::uint64_t initial;
        std::uint64_t update;
        bool valid;
    };
    // Each invalid case differs from a valid one in a single value. PhoneNumber passes with uid 0,
    // while Custom and Name do not; Unknown fails even with uid 3; an empty id or a zero time
    // fails too.
    const Case cases[] = {
        {Enums::GreetingType::PhoneNumber, 0, "g", 1, 1, true}, {Enums::GreetingType::Custom, 0, "g", 1, 1, false},
        {Enums::GreetingType::Name, 0, "g", 1, 1, false},       {Enums::GreetingType::Custom, 3, "g", 1, 1, true},
        {Enums::GreetingType::Unknown, 3, "g", 1, 1, false},    {Enums::GreetingType::Custom, 3, "", 1, 1, false},
        {Enums::GreetingType::Custom, 3, "g", 0, 1, false},     {Enums::GreetingType::Custom, 3, "g", 1, 0, false},
    };
    for (const Case& c : cases) {
        KrGreetingInternal row(c.id);
        row.setType(c.type);
        row.setUid(c.uid);
        row.setInitialTimeSecs(c.initial);
        row.setUpdateTimeSecs(c.update);
        EXPECT_EQ(row.isValid(), c.valid) << row.toString();
    }
}

TEST_F(VoicemailRecords, GreetingRowConvertsEveryPublicField)
{
    KrGreetingInternal row("g2");
    row.setType(Enums::GreetingType::Name);
    row.setInitialTimeSecs(10);
    row.setUpdateTimeSecs(20);
    row.setDurationSecs(4);
    row.setActiveFlag(true);
    row.setAttachmentId("a2");
    row.setUid(3);
    const KrGreeting greeting = row.toKrGreeting();
    EXPECT_EQ(greeting.toString(),
              "[id=g2][type=Name][initialTimeSecs=10,1970-01-01 00:00:10]"
              "[updateTimeSecs=20,1970-01-01 00:00:20][durationSecs=4][activeFlag=1]"
              "[attachmentId=a2]");
    // Same rule as for voicemail rows: public text first, then the uid.
    EXPECT_EQ(row.toString(), greeting.toString().substr(0, greeting.toString().size() - 1) + "][uid=3]");
}
