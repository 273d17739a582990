#include "voicemail/api/VisualVoicemailUtils.h"
#include "tests/voicemail/LocalTimeZone.h"

#include <Poco/DateTimeFormat.h>

#include <gtest/gtest.h>

#include <mutex>
#include <regex>
#include <set>
#include <thread>

using namespace KorvelVisualVoicemail;
using namespace KorvelVisualVoicemail::Enums;
using U = VisualVoicemailUtils;
using Pieces = std::vector<std::string>;

TEST(VoicemailUtilsText, SplitLeavesOutEmptyPiecesAndHonoursTheMaximum)
{
    struct Case {
        std::string text;
        std::string delimiter;
        std::size_t maxParts;
        Pieces expected;
    };
    const Case cases[] = {
        {"a;;b;c", ";", 2, {"a", ";b;c"}},
        {"a;;b", ";", 0, {"a", "b"}},
        {"", ";", 0, {}},
        {";", ";", 0, {}},
        {"a;b;c", ";", 1, {"a;b;c"}},
        {"a;b;c", ";", 3, {"a", "b", "c"}},
        {"a;b;c;", ";", 9, {"a", "b", "c"}},
        {"k=v=w", "=", 0, {"k", "v", "w"}},
        {"one\r\ntwo\r\n\r\nthree", "\r\n", 0, {"one", "two", "three"}},
        {"no delimiter", "|", 0, {"no delimiter"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(U::Split(c.text, c.delimiter, c.maxParts), c.expected) << c.text << " / " << c.maxParts;

    EXPECT_EQ(U::SplitKeepEmpty("a,,b,", ','), (Pieces{"a", "", "b", ""}));
    EXPECT_EQ(U::SplitKeepEmpty("", ','), (Pieces{""}));
    EXPECT_EQ(U::SplitKeepEmpty("abc", ','), (Pieces{"abc"}));
}

TEST(VoicemailUtilsText, AttachmentFileNameEndings)
{
    const std::pair<std::string, std::string> cases[] = {
        {"audio/amr; octet-align=1", "_Audio.amr"},
        {"audio/amr-wb", "_Audio.amr"},
        {"audio/wav; rate=8000", "_Audio.wav"},
        {"audio/x-wav", "_Audio.x-wav"},
        {"audio/mp4", "_Audio.mp4"},
        {"audio/", "_Audio.data"},
        {"audio/;rate=1", "_Audio.data"},
        {"text/plain", "_Data.data"},
        {"AUDIO/AMR", "_Data.data"},
        {"", "_Data.data"},
        // The subtype comes from the server: it never leads out of the attachment directory.
        {"audio/../../etc/passwd", "_Audio.data"},
        {"audio/x/../../y", "_Audio.data"},
        {"audio/..", "_Audio.data"},
        {"audio/a..b", "_Audio.data"},
        {"audio/x\\..\\y", "_Audio.data"},
        {"audio/WAV", "_Audio.data"},
        {"audio/wav ; rate=1", "_Audio.data"},
        {"audio/" + std::string(65, 'a'), "_Audio.data"},
        {"audio/" + std::string(64, 'a'), "_Audio." + std::string(64, 'a')},
    };
    for (const auto& [type, ending] : cases)
        EXPECT_EQ(U::GetAttachmentFileName(type), ending) << type;
    EXPECT_EQ(U::GetAttachmentFileName(std::string("audio/wav\0x", 11)), "_Audio.data");
}

TEST(VoicemailUtilsText, MediaTypeDropsParametersOnly)
{
    EXPECT_EQ(U::GetMediaType("audio/amr; octet-align=1"), "audio/amr");
    EXPECT_EQ(U::GetMediaType("audio/amr"), "audio/amr");
    EXPECT_EQ(U::GetMediaType(" audio/amr ;x"), " audio/amr ");
    EXPECT_EQ(U::GetMediaType(";x"), ";x");
}

TEST(VoicemailUtilsText, PhoneNumbersLoseSchemeCountryCodeAndDomain)
{
    const std::pair<std::string, std::string> cases[] = {
        {"tel:+12125550100", "2125550100"},
        {"12125550100", "2125550100"},
        {"2125550100", "2125550100"},
        {"sip:+12125550100@ims.example.net", "2125550100"},
        {"+442071234567", "442071234567"},
        {"22125550100", "22125550100"},
        {"a+b+1", "b+1"},
        {"@x", ""},
        {"", ""},
    };
    for (const auto& [address, number] : cases)
        EXPECT_EQ(U::NormalizePhoneNumber(address), number) << address;
}

TEST(VoicemailUtilsText, DatesAreReadWithTheirZoneAndWrittenInUtc)
{
    VoiceTest::LocalTimeZone zone("Pacific/Chatham");
    const std::string rfc1123 = Poco::DateTimeFormat::RFC1123_FORMAT;
    EXPECT_EQ(U::ParseDateTime("Thu, 01 Jan 1970 00:00:10 GMT", rfc1123, true), 10u);
    EXPECT_EQ(U::ParseDateTime("Tue, 14 Nov 2023 22:13:20 +0000", rfc1123, true), 1700000000u);
    EXPECT_EQ(U::ParseDateTime("Wed, 15 Nov 2023 00:13:20 +0200", rfc1123, true), 1700000000u);
    EXPECT_EQ(U::ParseDateTime("Tue, 14 Nov 2023 17:13:20 -0500", rfc1123, true), 1700000000u);
    EXPECT_EQ(U::ParseDateTime("Tue, 14 Nov 2023 17:13:20 -0500", rfc1123, false), 1700000000u - 5 * 3600);
    for (const char* garbage : {"", "yesterday", "Tue, 99 Foo 2023 17:13:20 -0500", "\x01\x02\xff"})
        EXPECT_EQ(U::ParseDateTime(garbage, rfc1123, true), 0u) << garbage;
    EXPECT_EQ(U::ParseDateTime("Wed, 31 Dec 1969 23:59:59 GMT", rfc1123, true), 0u);

    const std::string sortable = Poco::DateTimeFormat::SORTABLE_FORMAT;
    EXPECT_EQ(U::FormatTimestamp(86400, sortable), "1970-01-02 00:00:00");
    EXPECT_EQ(U::FormatTimestamp(0, sortable), "1970-01-01 00:00:00");
    EXPECT_EQ(U::FormatTimestamp(1700000000, sortable), "2023-11-14 22:13:20");
    EXPECT_FALSE(U::FormatTimestamp(UINT64_MAX, sortable).empty());
}

TEST(VoicemailUtilsText, SmallTextHelpers)
{
    EXPECT_TRUE(U::EqualsIgnoreCase("INBOX", "inbox"));
    EXPECT_FALSE(U::EqualsIgnoreCase("INBOX ", "inbox"));
    EXPECT_TRUE(U::StartsWithIgnoreCase("Content-Type: audio/amr", "content-type:"));
    EXPECT_FALSE(U::StartsWithIgnoreCase("Con", "content"));
    EXPECT_EQ(U::EscapeLineBreaks("a\r\nb\n"), "a\\r\\nb\\n");
    EXPECT_EQ(U::NormalizeLineEndings("a\r\nb\rc\n\r\n"), "a\nb\rc\n\n");
    EXPECT_TRUE(U::IsCaData("-----BEGIN CERTIFICATE-----\nabc"));
    EXPECT_FALSE(U::IsCaData(" -----BEGIN CERTIFICATE-----"));
    EXPECT_FALSE(U::IsCaData(""));

    const std::string fetch = "* 1 FETCH (UID 17 FLAGS (\\Seen) UID 18)";
    EXPECT_EQ(U::GetTextBetween(fetch, "UID ", " ", 1), "17");
    EXPECT_EQ(U::GetTextBetween(fetch, "UID ", ")", 2), "18");
    EXPECT_EQ(U::GetTextBetween(fetch, "UID ", " ", 3), "");
    EXPECT_EQ(U::GetTextBetween(fetch, "FLAGS (", "]", 1), "");
    EXPECT_EQ(U::GetTextBetween(fetch, "UID ", " ", 0), "");
}

TEST(VoicemailUtilsText, LogRenderers)
{
    EXPECT_EQ(U::ToString(std::vector<ServerFlag>{ServerFlag::Seen, ServerFlag::Deleted}, ","),
              "[{serverFlag=\\Seen}{,serverFlag=\\Deleted}]");
    EXPECT_EQ(U::ToString(std::vector<ServerFlag>{}, ","), "[]");
    EXPECT_EQ(U::ToString(std::vector<std::uint32_t>{3, 1, 2}, ","), "3,1,2");
    EXPECT_EQ(U::ToString(std::vector<std::uint32_t>{}, ","), "");
    EXPECT_EQ(U::ToString(std::list<std::string>{"a", "b"}, ", "), "a, b");
    EXPECT_EQ(U::ToString(std::set<std::string>{"b", "a"}, "|"), "a|b");
    EXPECT_EQ(U::ToString(std::map<ServerUsageKey, std::uint32_t>{{ServerUsageKey::InboxMessageUsedNum, 4},
                                                                  {ServerUsageKey::InboxStorageUsedKb, 12}},
                          ","),
              "[InboxStorageUsedKb=12,InboxMessageUsedNum=4]");
    EXPECT_EQ(
        U::ToString(std::map<GreetingKey, std::string>{{GreetingKey::DataFile, "f"}, {GreetingKey::ContentType, "t"}},
                    ", "),
        "[ContentType=t, DataFile=f]");
    EXPECT_EQ(U::ToString(std::map<ServerQuotaItem, std::string>{{ServerQuotaItem::voiceTotal, "100"}}, ","),
              "[voiceTotal=100]");
    EXPECT_EQ(U::ToString(std::map<ServerConfigKey, std::string>{}, ","), "[]");
    EXPECT_EQ(U::ToString(std::map<StatusQueryKey, std::string>{{StatusQueryKey::Fqdn, "h"}}, ","), "[Fqdn=h]");
    EXPECT_EQ(U::MapToString({{"b", "2"}, {"a", "1"}}, ";"), "[a=1;b=2]");

    Db::DbChange added;
    added.greetingAdded = true;
    added.greeting = Data::KrGreetingInternal("g1");
    Db::DbChange deleted;
    deleted.attachmentDeleted = true;
    deleted.attachment = Data::KrAttachmentInternal("a1");
    EXPECT_EQ(U::ToString(std::vector<Db::DbChange>{added, deleted}, " "),
              "[{voicemailAdded=0,voicemailUpdated=0,voicemailDeleted=0,greetingAdded=1,greetingUpdated=0,"
              "greetingDeleted=0,greeting=" +
                  added.greeting.toString() +
                  ",attachmentAdded=0,attachmentUpdated=0,attachmentDeleted=0}"
                  "{ voicemailAdded=0,voicemailUpdated=0,voicemailDeleted=0,greetingAdded=0,greetingUpdated=0,"
                  "greetingDeleted=0,attachmentAdded=0,attachmentUpdated=0,attachmentDeleted=1,attachment=" +
                  deleted.attachment.toString() + "}]");

    std::vector<Data::KrVoicemailInternal> rows(3);
    rows[0].setUid(9);
    rows[1].setUid(2);
    rows[2].setUid(5);
    EXPECT_EQ(U::GetVoicemailUids(rows), (std::vector<std::uint32_t>{2, 5, 9}));
    EXPECT_EQ(U::ToString(rows, "\n"), rows[0].toString() + "\n" + rows[1].toString() + "\n" + rows[2].toString());
    std::vector<Data::KrGreetingInternal> greetings(2);
    greetings[0].setUid(4);
    greetings[1].setUid(1);
    EXPECT_EQ(U::GetGreetingUids(greetings), (std::vector<std::uint32_t>{1, 4}));
}

TEST(VoicemailUtilsText, IdsHaveTheirPrefixTimeAndRandomTail)
{
    const std::regex id("VA_1700000000_[a-zA-Z0-9]{15}");
    const std::string attachmentId = U::GenerateAttachmentId(1700000000);
    EXPECT_EQ(attachmentId.size(), 29u);
    EXPECT_TRUE(std::regex_match(attachmentId, id)) << attachmentId;
    EXPECT_TRUE(std::regex_match(U::GenerateVoicemailId(5), std::regex("VM_5_[a-zA-Z0-9]{15}")));
    EXPECT_TRUE(std::regex_match(U::GenerateGreetingId(0), std::regex("VG_[0-9]{10}_[a-zA-Z0-9]{15}")));
    EXPECT_TRUE(std::regex_match(U::GenerateMessageId(), std::regex("KRM_[0-9]{10}_[a-zA-Z0-9]{15}")));
    EXPECT_TRUE(std::regex_match(U::GenerateMimeBoundary(), std::regex("----=_Part_[0-9]{10}_[0-9]{16}")));
    EXPECT_EQ(U::GenerateId("X", 1, 40, "ab").size(), std::string("X_1_").size() + 32);
    EXPECT_EQ(U::GenerateId("X", 1, 3, ""), "X_1_");
}

TEST(VoicemailUtilsText, IdsDrawnOnManyThreadsAtOnceStayDistinct)
{
    U::SeedRandom();
    std::mutex mutex;
    std::set<std::string> ids;
    std::vector<std::thread> threads;
    constexpr int Threads = 8;
    constexpr int PerThread = 2000;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([&] {
            std::vector<std::string> mine;
            for (int i = 0; i < PerThread; ++i)
                mine.push_back(U::GenerateVoicemailId(1));
            std::lock_guard<std::mutex> guard(mutex);
            ids.insert(mine.begin(), mine.end());
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(Threads * PerThread));
}
