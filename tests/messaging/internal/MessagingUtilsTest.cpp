/*
 * Checks the helper functions of MessagingUtils, mostly with tables of inputs and exact expected
 * results: id generation, phone numbers and group ids, time rules, text and list handling, log
 * escaping, file access and enum names. MD5 and Base64 results are compared with values computed
 * directly through OpenSSL, so the expectation doesn't come from the code being checked. The tests
 * pass no data to each other and can run in any order; the random generator behind the ids is the
 * one thing they share. The last test feeds fixed and pseudo-random byte strings to many of the
 * same functions and checks only ranges and general properties.
 */
#include "messaging/api/Data/KrConversation.h"
#include "messaging/api/Utils/MessagingUtils.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <ctime>
#include <cctype>
#include <fstream>
#include <random>
#include <regex>
#include <set>
#include <stdexcept>
#include <thread>

using KorvelMessaging::MessagingUtils;
namespace Enums = KorvelMessaging::Enums;
using Texts = std::vector<std::string>;

namespace {

// Two ten-digit numbers without a country code. N1 must sort before N2: the recipient list tests
// write their expected results in sorted order as N1, then N2.
const std::string N1 = "2125550100";
const std::string N2 = "3105550199";

// Reference MD5 in lower-case hex, two digits for each of the 16 digest bytes, so 32 characters.
std::string opensslMd5Hex(const std::string& text)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
    std::string hex;
    // Two hex digits and the terminating zero that snprintf writes.
    char byte[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(byte, sizeof byte, "%02x", digest[i]);
        hex += byte;
    }
    return hex;
}

// Reference Base64 on a single line, since EVP_EncodeBlock adds no line breaks.
std::string opensslBase64(const std::string& text)
{
    // Four characters for each started group of three bytes, and one for the zero that
    // EVP_EncodeBlock appends. "user:secret" has 11 bytes: 4 * (13 / 3) + 1 = 17.
    std::string out(4 * ((text.size() + 2) / 3) + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                       reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    // The returned length leaves out the appended zero, so the resize cuts it off: 17 becomes 16
    // in the example above.
    out.resize(static_cast<size_t>(length));
    return out;
}

// Reads the raw bytes without going through ReadFileContent, so that storing can be checked on its
// own. Binary mode keeps "\r\n" as it is on platforms that translate line ends. A file that can't
// be opened reads as an empty string.
std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST(MessagingUtilsTest, IdentifiersHaveTheirFormsAndDiffer)
{
    const auto now = std::to_string(std::time(nullptr));
    struct Case {
        std::string id;
        std::string pattern;
    };
    // regex_match must cover the whole id, so each pattern also fixes the length. The row asking
    // for 100 random characters expects 32: longer requests are cut to that limit.
    const Case cases[] = {
        {MessagingUtils::GenerateMessageId(1700000000), "M_1700000000_[a-zA-Z0-9]{15}"},
        {MessagingUtils::GenerateConversationId(42), "C_42_[a-zA-Z0-9]{15}"},
        {MessagingUtils::GenerateAttachmentId(7), "A_7_[a-zA-Z0-9]{15}"},
        {MessagingUtils::GenerateXevId(1700000000), "XEV:1700000000:[a-z0-9]{16}"},
        {MessagingUtils::GenerateKrmId(), "KRM_[0-9]+_[a-zA-Z0-9]{15}"},
        {MessagingUtils::GenerateMimeBoundary(), "----=_Part_[0-9]+_[0-9]{16}"},
        {MessagingUtils::GenerateRandomString(16), "[a-zA-Z0-9]{16}"},
        {MessagingUtils::GenerateRandomString(100), "[a-zA-Z0-9]{32}"},
        {MessagingUtils::GenerateRandomCharacters("xy", 5), "[xy]{5}"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(std::regex_match(c.id, std::regex(c.pattern))) << c.id << " !~ " << c.pattern;

    // A time of 0 stands for the current time. The time part starts after "M_" and ends at the
    // last underscore, which is the separator because the random part holds only letters and
    // digits: in "M_1700000000_..." rfind gives 12, and 12 - 2 = 10 digits. Two seconds of
    // difference are allowed, as the clock may move on after now was read.
    const std::string current = MessagingUtils::GenerateMessageId(0);
    const std::string timePart = current.substr(2, current.rfind('_') - 2);
    EXPECT_LE(std::abs(std::stoll(timePart) - std::stoll(now)), 2) << current;
    // With equal times, only the random part can tell the two ids apart.
    EXPECT_NE(MessagingUtils::GenerateMessageId(5), MessagingUtils::GenerateMessageId(5));
}

// The one generator serves every thread: ids drawn at once on many threads stay well formed and
// distinct.
TEST(MessagingUtilsTest, IdentifiersDrawnOnManyThreadsStayDistinct)
{
    constexpr int Threads = 8;
    constexpr int PerThread = 2000;
    // Sized before the threads start, and each thread appends only to its own element, so the
    // writers need no lock.
    std::vector<std::vector<std::string>> drawn(Threads);
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([&, t] {
            // Seeds again while the other threads may be drawing, so that seeding is exercised
            // beside drawing and must not bring earlier ids back.
            if (t == 0)
                MessagingUtils::SeedRandom();
            // Every id gets the same time, 1, so that all 16000 must differ in their random part
            // alone.
            for (int i = 0; i < PerThread; ++i)
                drawn[t].push_back(MessagingUtils::GenerateMessageId(1));
        });
    // All threads must have ended before drawn is read below.
    for (auto& thread : threads)
        thread.join();
    std::set<std::string> unique;
    const std::regex form("M_1_[a-zA-Z0-9]{15}");
    for (const auto& ids : drawn)
        for (const auto& id : ids) {
            ASSERT_TRUE(std::regex_match(id, form)) << id;
            unique.insert(id);
        }
    EXPECT_EQ(unique.size(), static_cast<size_t>(Threads * PerThread));
}

TEST(MessagingUtilsTest, PhoneNumberForms)
{
    struct Case {
        std::string number;
        bool isPhone;
        std::string stripped;
        std::string added;
        bool validMdn;
    };
    // Ten digits may stand alone or follow "1" or "+1"; these forms lose the code when stripped
    // and get "+1" when it is added. Other texts come back unchanged, even when they count as
    // phone numbers, such as "12345" or the eleven digits starting with 2. "+1abcdefghij" shows
    // that a "+1" text of that length is accepted and stripped without a look at its characters;
    // only IsValidMdn turns it down.
    const Case cases[] = {
        {"", false, "", "", false},
        {N1, true, N1, "+1" + N1, true},
        {"+1" + N1, true, N1, "+1" + N1, true},
        {"1" + N1, true, N1, "+1" + N1, true},
        {"+1abcdefghij", true, "abcdefghij", "+1abcdefghij", false},
        {"+" + N1, false, "+" + N1, "+" + N1, false},
        {"212-555-0100", false, "212-555-0100", "212-555-0100", false},
        {"+44" + N1, false, "+44" + N1, "+44" + N1, false},
        {"2" + N1, true, "2" + N1, "2" + N1, false},
        {"212555010", true, "212555010", "212555010", false},
        {"21255501a0", false, "21255501a0", "21255501a0", false},
        {"12345", true, "12345", "12345", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MessagingUtils::IsPhoneNumber(c.number), c.isPhone) << c.number;
        EXPECT_EQ(MessagingUtils::StripCountryCode(c.number), c.stripped) << c.number;
        EXPECT_EQ(MessagingUtils::AddCountryCode(c.number), c.added) << c.number;
        EXPECT_EQ(MessagingUtils::IsValidMdn(c.number), c.validMdn) << c.number;
    }
    // The numbers are compared without their country code, so the three ways to write N1 are
    // equal. Two empty numbers don't count as the same.
    EXPECT_TRUE(MessagingUtils::IsSameMdn(N1, "+1" + N1));
    EXPECT_TRUE(MessagingUtils::IsSameMdn("1" + N1, N1));
    EXPECT_FALSE(MessagingUtils::IsSameMdn("", ""));
    EXPECT_FALSE(MessagingUtils::IsSameMdn(N1, N2));
}

TEST(MessagingUtilsTest, RecipientListsAndGroupIds)
{
    // Country codes are stripped, the empty entry between ";;" is dropped, and the result is
    // sorted with repeats removed: four entries become two.
    EXPECT_EQ(MessagingUtils::NormalizeRecipientList("+1" + N2 + ";" + N1 + ";;1" + N2), N1 + ";" + N2);
    EXPECT_EQ(MessagingUtils::NormalizeRecipientList(""), "");

    // The id is the MD5 of the numbers with "+1" added, sorted and joined by ";". Order and
    // written form of the recipients therefore don't matter, which the three calls below show with
    // differing inputs for one expected id.
    const std::string expected = opensslMd5Hex("+1" + N1 + ";+1" + N2);
    EXPECT_EQ(MessagingUtils::GetGroupIdForRecipientList(N1 + ";" + N2), expected);
    EXPECT_EQ(MessagingUtils::GetGroupIdForRecipientList("+1" + N2 + ";1" + N1), expected);
    EXPECT_EQ(MessagingUtils::GetGroupId({N2, "+1" + N1}), expected);
    // Without any recipient there is no group id, rather than the MD5 of an empty text; GetMd5Hash
    // itself does hash an empty text. In the list form of GetGroupId a single empty entry is
    // enough to give no id.
    EXPECT_EQ(MessagingUtils::GetGroupIdForRecipientList(""), "");
    EXPECT_EQ(MessagingUtils::GetGroupIdForRecipientList(";;"), "");
    EXPECT_EQ(MessagingUtils::GetGroupId({N1, ""}), "");
    EXPECT_EQ(MessagingUtils::GetMd5Hash(""), opensslMd5Hex(""));

    // The result is sorted, but only repeats that stand side by side in the input collapse: b, b,
    // a gives "a;b", while b, a, b keeps both. The first argument joins the recipients unless it
    // is empty. A change here changes the text that group ids are hashed from.
    EXPECT_EQ(MessagingUtils::BuildGroupIdContent("", {"b", "a", "b"}), "a;b;b");
    EXPECT_EQ(MessagingUtils::BuildGroupIdContent("", {"b", "b", "a"}), "a;b");
    EXPECT_EQ(MessagingUtils::BuildGroupIdContent(N2, {N1}), "+1" + N1 + ";+1" + N2);
    // An empty list counts as false, although it holds no empty entry.
    EXPECT_TRUE(MessagingUtils::AllNonEmpty({"a"}));
    EXPECT_FALSE(MessagingUtils::AllNonEmpty({}));
}

TEST(MessagingUtilsTest, FormatDuration)
{
    // Units with a zero count are left out, so two days and 60 seconds skip the hours. 3661 is
    // 3600 + 60 + 1 and shows all three smaller units in the singular. Days are the largest unit:
    // 90 of them stay days. Only a duration of nothing gives "0".
    const std::pair<int64_t, std::string> withSeconds[] = {
        {3661, "1 hr 1 min 1 sec"}, {2 * 86400 + 60, "2 days 1 min"}, {90 * 86400, "90 days"}, {0, "0"},
        {86400, "1 day"},           {7200, "2 hrs"},                  {59, "59 secs"},        {1, "1 sec"},
        {120, "2 mins"},
    };
    for (const auto& [seconds, text] : withSeconds)
        EXPECT_EQ(MessagingUtils::FormatDuration(seconds), text) << seconds;
    // Without seconds the remainder is cut, not rounded: 59 leaves no unit at all and gives "0",
    // and 61 gives one minute.
    EXPECT_EQ(MessagingUtils::FormatDuration(59, false), "0");
    EXPECT_EQ(MessagingUtils::FormatDuration(61, false), "1 min");
}

TEST(MessagingUtilsTest, TimeRules)
{
    // All limits below are measured from this one reading, while the functions read the clock
    // again later. Cases that passing time could turn over keep at least a minute of distance from
    // their limit, so that a slow run doesn't change the answer.
    const int64_t now = MessagingUtils::GetCurrentTimeMillis();
    const int64_t hour = 3600000;
    const int64_t day = 86400000;
    // The argument is the time of the last query. It is due again when never set (0 or less), when
    // more than an hour old, and also when it lies in the future, as after a clock was set back.
    EXPECT_TRUE(MessagingUtils::NimConfigNeedsQuerying(-1));
    EXPECT_TRUE(MessagingUtils::NimConfigNeedsQuerying(0));
    EXPECT_FALSE(MessagingUtils::NimConfigNeedsQuerying(now - hour + 60000));
    EXPECT_TRUE(MessagingUtils::NimConfigNeedsQuerying(now - hour - 1));
    EXPECT_TRUE(MessagingUtils::NimConfigNeedsQuerying(now + hour));

    // Here the argument is an expiry time: renewal is due from one day before it, and after it has
    // passed. Zero or less means that there is no expiry to act on.
    EXPECT_FALSE(MessagingUtils::NimSubscriberPasswordNeedsRenewing(0));
    EXPECT_FALSE(MessagingUtils::NimSubscriberPasswordNeedsRenewing(-5));
    EXPECT_TRUE(MessagingUtils::NimSubscriberPasswordNeedsRenewing(now + day - 60000));
    EXPECT_FALSE(MessagingUtils::NimSubscriberPasswordNeedsRenewing(now + 25 * hour));
    EXPECT_TRUE(MessagingUtils::NimSubscriberPasswordNeedsRenewing(now - 1));

    // The two special values differ: -1 always syncs and 0 doesn't. For real times the limit lies
    // between 89 and 91 days after the given time, and a time still ahead counts as within it.
    EXPECT_TRUE(MessagingUtils::StillSyncMsaStorage(-1));
    EXPECT_FALSE(MessagingUtils::StillSyncMsaStorage(0));
    EXPECT_TRUE(MessagingUtils::StillSyncMsaStorage(now - 89 * day));
    EXPECT_FALSE(MessagingUtils::StillSyncMsaStorage(now - 91 * day));
    EXPECT_TRUE(MessagingUtils::StillSyncMsaStorage(now + day));
}

TEST(MessagingUtilsTest, BasicAuthorizationAndBase64)
{
    // With its password this makes 81 bytes, which encode to 108 characters. That is past the 64
    // or 76 at which Base64 encoders commonly break lines, and a line break would spoil an HTTP
    // header.
    const std::string longUser(70, 'u');
    const std::pair<std::string, std::string> credentials[] = {
        {"user", "secret"}, {"user", ""}, {longUser, "p\xc3\xa4ss:word"}, {"", ""}};
    for (const auto& [user, password] : credentials) {
        const std::string value = MessagingUtils::GetBasicAuthorization(user, password);
        EXPECT_EQ(value, "Basic " + opensslBase64(user + ":" + password));
        EXPECT_EQ(value.find('\n'), std::string::npos);
        // Position 6 is just behind "Basic ". The decoded text must match byte for byte, including
        // the password with a colon and non-ASCII bytes.
        EXPECT_EQ(MessagingUtils::Base64Decode(value.substr(6)), user + ":" + password);
    }
    EXPECT_EQ(MessagingUtils::GetNimBasicAuthorization("sub", "dev", "pw"), "Basic " + opensslBase64("sub_dev:pw"));
    // Garbage decodes to something, without failing.
    MessagingUtils::Base64Decode("%%%not base64\r\n===");
}

TEST(MessagingUtilsTest, Conversions)
{
    // Numbers without a name give an empty text, and texts without a number give 0. Parsing
    // ignores case but doesn't trim, so "NIM " isn't recognised.
    EXPECT_EQ(MessagingUtils::MessageStorageTypeToString(0), "");
    EXPECT_EQ(MessagingUtils::MessageStorageTypeToString(1), "MSA");
    EXPECT_EQ(MessagingUtils::MessageStorageTypeToString(2), "NIM");
    EXPECT_EQ(MessagingUtils::MessageStorageTypeToString(7), "");
    EXPECT_EQ(MessagingUtils::MessageStorageTypeFromString("msa"), 1);
    EXPECT_EQ(MessagingUtils::MessageStorageTypeFromString("Nim"), 2);
    EXPECT_EQ(MessagingUtils::MessageStorageTypeFromString(""), 0);
    EXPECT_EQ(MessagingUtils::MessageStorageTypeFromString("NIM "), 0);

    // Covers each source from 0 to 10. The NIM values aren't one unbroken range: 9 lies between
    // them and belongs to MSA.
    for (int source = 0; source <= 10; ++source) {
        const bool nim = source == 6 || source == 7 || source == 8 || source == 10;
        EXPECT_EQ(MessagingUtils::GetMessageSourceStore(source),
                  nim ? Enums::MessageSource::NIM : Enums::MessageSource::MSA)
            << source;
    }

    const std::pair<std::string, Enums::LogLevel> levels[] = {
        {"Verbose", Enums::LogLevel::Verbose}, {"debug", Enums::LogLevel::Debug}, {"INFO", Enums::LogLevel::Info},
        {"wArN", Enums::LogLevel::Warn},       {"Error", Enums::LogLevel::Error}, {"fatal", Enums::LogLevel::Fatal},
    };
    for (const auto& [text, level] : levels)
        EXPECT_EQ(MessagingUtils::LogLevelFromString(text), level) << text;
    // Only the full name is accepted: a trailing space or the longer "Warning" throws. The loop
    // variable is a std::string so that the expected message can be put together with +.
    for (const std::string bad : {"Loud", "", "Info ", "Warning"}) {
        try {
            MessagingUtils::LogLevelFromString(bad);
            ADD_FAILURE() << "no exception for [" << bad << "]";
        } catch (const std::invalid_argument& e) {
            // The message must quote the rejected text in brackets, which keeps an empty text or a
            // trailing space visible.
            EXPECT_EQ(std::string(e.what()), "logLevel specified cannot be parsed to a valid level: [" + bad + "]");
        }
    }

    // An empty text means success, the upgrade text is matched without regard to case, and other
    // text such as "Not found" is an error.
    EXPECT_EQ(MessagingUtils::GetProvisioningCode(""), Enums::ProvisioningCode::Ok);
    EXPECT_EQ(MessagingUtils::GetProvisioningCode("upgrade CLIENT"), Enums::ProvisioningCode::UpgradeRequired);
    EXPECT_EQ(MessagingUtils::GetProvisioningCode("Not found"), Enums::ProvisioningCode::Error);
}

// A signed URL's credential is in its query (or a fragment): the log shows neither.
TEST(MessagingUtilsTest, UrlsInTheLogHideTheirQueryAndFragment)
{
    // The "?" or "#" stays and what follows becomes "<Set>", so a reader of the log still sees
    // that something was there. Texts with neither character, such as an attachment id, come back
    // whole.
    EXPECT_EQ(MessagingUtils::UrlForLog("https://media.example/up/1?X-Sig=abc&exp=9"), "https://media.example/up/1?<Set>");
    EXPECT_EQ(MessagingUtils::UrlForLog("https://media.example/d#token=abc"), "https://media.example/d#<Set>");
    EXPECT_EQ(MessagingUtils::UrlForLog("https://media.example/d"), "https://media.example/d");
    EXPECT_EQ(MessagingUtils::UrlForLog("A_1797692830_Qc3d4N7n7WiKZhG"), "A_1797692830_Qc3d4N7n7WiKZhG");
    EXPECT_EQ(MessagingUtils::UrlForLog(""), "");
}

TEST(MessagingUtilsTest, SplitJoinAndLists)
{
    // Empty pieces are dropped wherever they stand, and the separator may be longer than one
    // character. Join below keeps empty entries, so splitting a joined list doesn't always give
    // the same list back.
    EXPECT_EQ(MessagingUtils::Split("a;;b;", ";"), (Texts{"a", "b"}));
    EXPECT_EQ(MessagingUtils::Split("", ";"), Texts{});
    EXPECT_EQ(MessagingUtils::Split(";;;", ";"), Texts{});
    EXPECT_EQ(MessagingUtils::Split("a<>b<><>c", "<>"), (Texts{"a", "b", "c"}));
    EXPECT_EQ(MessagingUtils::Split("abc", ";"), Texts{"abc"});

    EXPECT_EQ(MessagingUtils::Join({}, ","), "");
    EXPECT_EQ(MessagingUtils::Join({"a", "", "b"}, ", "), "a, , b");
    // The largest 32-bit unsigned value shows that the numbers aren't turned into signed ones,
    // where it would print as -1.
    EXPECT_EQ(MessagingUtils::JoinStrings(std::vector<uint32_t>{4294967295u, 7}, ","), "4294967295,7");
    EXPECT_EQ(MessagingUtils::JoinIntValues(std::vector<int32_t>{-1, 2}, ";"), "-1;2");
    EXPECT_EQ(MessagingUtils::JoinValues(std::vector<bool>{true, false}, ","), "1,0");
    const KorvelMessaging::Data::KrConversation a("C_a", {"1"}), b("C_b", {"2"});
    // The expected text is built with toString(), so a change to how a conversation prints doesn't
    // break this check of the joining.
    EXPECT_EQ(MessagingUtils::JoinConversations(std::vector<KorvelMessaging::Data::KrConversation>{a, b}, "|"),
              a.toString() + "|" + b.toString());

    // Entries come out in key order, not in the order written.
    EXPECT_EQ(MessagingUtils::MapToString({{"b", "2"}, {"a", "1"}}, ", "), "[a=1, b=2]");
    EXPECT_EQ(MessagingUtils::MapToString({}, ","), "[]");
    // The separator passed in stands between the entries; the values of one list are joined by a
    // comma regardless. A key with an empty list is still shown, as "j=".
    EXPECT_EQ(MessagingUtils::MapOfListsToString({{"k", {"x", "y"}}, {"j", {}}}, ";"), "[j=;k=x,y]");
    // The maps of a list follow each other with nothing between them; the separator applies only
    // inside each map. An empty map still shows, as "[]".
    EXPECT_EQ(MessagingUtils::MapListToString({{{"a", "1"}}, {{"b", "2"}, {"c", "3"}}}, ","), "{[a=1][b=2,c=3]}");
    EXPECT_EQ(MessagingUtils::DeviceListToString(
                  {{{Enums::DeviceKey::DeviceName, "pc"}, {Enums::DeviceKey::DeviceId, "7"}}, {}}, ", "),
              "{[DeviceName=pc, DeviceId=7][]}");

    // The order goes by byte value, so capitals come before small letters, and "B" and "b" are
    // distinct.
    EXPECT_EQ(MessagingUtils::SortUnique({"b", "a", "b", "B"}), (Texts{"B", "a", "b"}));
    // Every exact match goes, and empty entries with it. "A" stays because case counts.
    EXPECT_EQ(MessagingUtils::RemoveFromList("a", "a;b;;A;a"), "b;A");
    EXPECT_EQ(MessagingUtils::RemoveFromList("x", ""), "");
}

TEST(MessagingUtilsTest, TextExtraction)
{
    // The last argument picks the occurrence of the opening marker, counted from 1. For 0 and -1
    // the results fit a marker taken to stand at the very start without being checked: "xy]" loses
    // its first character and gives "y". If the occurrence or the closing marker isn't found, the
    // result is empty.
    EXPECT_EQ(MessagingUtils::GetTextBetween("a[1]b[2]", "[", "]", 2), "2");
    EXPECT_EQ(MessagingUtils::GetTextBetween("a[1]b[2]", "[", "]", 3), "");
    EXPECT_EQ(MessagingUtils::GetTextBetween("a[1]b[2]", "[", "]", 1), "1");
    EXPECT_EQ(MessagingUtils::GetTextBetween("[1]b", "[", "]", 0), "1");
    EXPECT_EQ(MessagingUtils::GetTextBetween("xy]", "[", "]", -1), "y");
    EXPECT_EQ(MessagingUtils::GetTextBetween("a[1", "[", "]", 1), "");
    EXPECT_EQ(MessagingUtils::GetTextBetween("", "[[[", "]", 0), "");
    EXPECT_EQ(MessagingUtils::GetTextBetween("aaa", "aa", "x", 2), "");

    EXPECT_EQ(MessagingUtils::StripPrefixAndSuffix("<ab>", "<", ">"), "ab");
    // With an empty prefix the text stays as it is, its suffix included.
    EXPECT_EQ(MessagingUtils::StripPrefixAndSuffix("a>b>", "", ">"), "a>b>");
    EXPECT_EQ(MessagingUtils::StripPrefixAndSuffix("ab", "ab", "b"), "");
    EXPECT_EQ(MessagingUtils::StripPrefixAndSuffix("", "<", ">"), "");

    // Both helpers work on ids of three parts, such as "M_1700_abc": one gives the first part, the
    // other the middle one. With one underscore or three, GetPartAfterUnderscore gives an empty
    // text.
    EXPECT_EQ(MessagingUtils::GetPartAfterUnderscore("x_y_z"), "y");
    EXPECT_EQ(MessagingUtils::GetPartBeforeUnderscore("M_1700_abc"), "M");
    EXPECT_EQ(MessagingUtils::GetPartAfterUnderscore("x_y"), "");
    EXPECT_EQ(MessagingUtils::GetPartAfterUnderscore("w_x_y_z"), "");
    EXPECT_EQ(MessagingUtils::GetPartBeforeUnderscore(""), "");

    // A semicolon ends a line just as a line feed does, and empty lines at the start are skipped.
    // Text made only of separators has no first line and gives an empty result.
    EXPECT_EQ(MessagingUtils::GetFirstLine("\n\nfirst;second\nthird"), "first");
    EXPECT_EQ(MessagingUtils::GetFirstLine(";;b;c"), "b");
    EXPECT_EQ(MessagingUtils::GetFirstLine("\n\n"), "");
    EXPECT_EQ(MessagingUtils::GetFirstLine(";"), "");
    EXPECT_EQ(MessagingUtils::GetFirstLine("plain"), "plain");

    EXPECT_TRUE(MessagingUtils::EqualsIgnoreCase("TypingIndicatorEvent", "typingindicatorevent"));
    EXPECT_FALSE(MessagingUtils::EqualsIgnoreCase("abc", "abcd"));
    EXPECT_TRUE(MessagingUtils::StartsWithIgnoreCase("Image/JPEG", "image/"));
    EXPECT_FALSE(MessagingUtils::StartsWithIgnoreCase("im", "image/"));
}

TEST(MessagingUtilsTest, EscapesForLogs)
{
    EXPECT_EQ(MessagingUtils::EscapeLineBreaks("a\r\nb\n"), "a\\r\\nb\\n");
    // CR and LF turn into visible two-character escapes; other bytes outside printable ASCII
    // become one dot each. "~" is the last printable character and stays.
    EXPECT_EQ(MessagingUtils::EscapeForLog("ok\r\n\x01\x7f\xff~", false), "ok\\r\\n...~");
    // The 500th unprintable byte brings the marker in place of a dot, hence 499 dots. With the
    // flag off, all 600 bytes become dots.
    EXPECT_EQ(MessagingUtils::EscapeForLog(std::string(600, '\x01'), true), std::string(499, '.') + ">>>>>>> SKIPPING <<<<<<<");
    EXPECT_EQ(MessagingUtils::EscapeForLog(std::string(600, '\x01'), false), std::string(600, '.'));

    // A binary part is skipped up to the start of the next MIME part; after 500 such bytes every later
    // one starts a skip again at once.
    const std::string binary(520, '\x02');
    // Of the 520 bytes, 499 show as dots and the 500th starts the skip, which swallows the other
    // 20 and "tail". Output resumes at the line break before the boundary. The count isn't reset
    // there, so the single \x03 starts a new skip at once, and "text" is lost as no further part
    // follows.
    const std::string source = "head\r\n" + binary + "tail\r\n------=_Part_1\r\n\x03text";
    EXPECT_EQ(MessagingUtils::EscapeForLog(source, true),
              "head\\r\\n" + std::string(499, '.') + ">>>>>>> SKIPPING <<<<<<<" + "\\r\\n------=_Part_1\\r\\n"
                  + ">>>>>>> SKIPPING <<<<<<<");
}

TEST(MessagingUtilsTest, FileHelpers)
{
    TestSupport::TempDir dir;
    const std::string d = dir.str();
    // Stored first under the same name, so that the 5 bytes written next must replace all 100: a
    // write that didn't truncate would leave old bytes at the end.
    const std::vector<uint8_t> longer(100, 'x');
    const std::vector<uint8_t> content{'\r', '\n', 0, 255, 'a'};
    ASSERT_TRUE(MessagingUtils::StoreAttachmentContent(longer, d, "f.bin"));
    ASSERT_TRUE(MessagingUtils::StoreAttachmentContent(content, d, "f.bin"));
    // The literal is split because "\xffa" would be read as one hex escape, and the length is
    // given because the text holds a zero byte.
    EXPECT_EQ(readFile(dir / "f.bin"), std::string("\r\n\0\xff" "a", 5));
    EXPECT_EQ(MessagingUtils::ReadFileContent(d, "f.bin"), content);
    // A file that doesn't exist gives the same empty result as an empty file, so callers can't
    // tell the two apart here.
    EXPECT_TRUE(MessagingUtils::ReadFileContent(d, "missing").empty());
    // Storing doesn't create directories; it reports failure.
    EXPECT_FALSE(MessagingUtils::StoreAttachmentContent(content, d + "/no/such/dir", "f.bin"));

    // A failed copy must not leave an empty target behind, which is why the target is looked for
    // afterwards.
    EXPECT_FALSE(MessagingUtils::CopyFileToDirectory(d, "missing", d, "copy"));
    EXPECT_FALSE(std::filesystem::exists(dir / "copy"));
    // The target now exists and is longer than the source, so the copy has to replace it entirely.
    ASSERT_TRUE(MessagingUtils::StoreAttachmentContent(longer, d, "copy"));
    EXPECT_TRUE(MessagingUtils::CopyFileToDirectory(d, "f.bin", d, "copy"));
    EXPECT_EQ(MessagingUtils::ReadFileContent(d, "copy"), content);
}

TEST(MessagingUtilsTest, CloudStoreTypeNames)
{
    // Names are matched in full, without regard to case and without trimming; whatever doesn't
    // match becomes Unknown.
    EXPECT_EQ(MessagingUtils::NimEventTypeFromString("typingindicatorevent"), Enums::NimEventType::TypingIndicatorEvent);
    EXPECT_EQ(MessagingUtils::NimEventTypeFromString("SystemMessage "), Enums::NimEventType::Unknown);
    EXPECT_EQ(MessagingUtils::NimEventTypeFromString("Unknown"), Enums::NimEventType::Unknown);
    EXPECT_EQ(MessagingUtils::NimEventTypeFromString(""), Enums::NimEventType::Unknown);
    EXPECT_EQ(MessagingUtils::NimMessageTypeFromString("ForceLogoffEvent"), Enums::NimMessageType::Unknown);
    EXPECT_EQ(MessagingUtils::NimMessageTypeFromString("SYSTEMMESSAGE"), Enums::NimMessageType::SystemMessage);
    EXPECT_EQ(MessagingUtils::NimAttachmentTypeFromString("x-vcard"), Enums::NimAttachmentType::XVcard);
    EXPECT_EQ(MessagingUtils::NimAttachmentTypeFromString("IMAGE"), Enums::NimAttachmentType::Image);
    EXPECT_EQ(MessagingUtils::NimAttachmentTypeFromString("\x01\xff"), Enums::NimAttachmentType::Unknown);
    // The second argument is returned when no name matches. The fallback values themselves can't
    // be named: "OTHER_MSA" gives the fallback passed in, here OTHER_NIM.
    EXPECT_EQ(MessagingUtils::NimMessageSourceFromString("mqtt", Enums::NimMessageSource::OTHER_MSA),
              Enums::NimMessageSource::MQTT);
    EXPECT_EQ(MessagingUtils::NimMessageSourceFromString("OTHER_MSA", Enums::NimMessageSource::OTHER_NIM),
              Enums::NimMessageSource::OTHER_NIM);
    EXPECT_EQ(MessagingUtils::NimMessageSourceFromString("web", Enums::NimMessageSource::OTHER_NIM),
              Enums::NimMessageSource::WEB);
    EXPECT_TRUE(MessagingUtils::IsMigrateToNimSystemMessage("migratetonim"));
    EXPECT_FALSE(MessagingUtils::IsMigrateToNimSystemMessage("Unknown"));

    EXPECT_EQ(MessagingUtils::NimCommandTypeToString(Enums::NimCommandType::SendConvRead), "SendConvRead");
    EXPECT_EQ(MessagingUtils::NimCommandTypeToString(Enums::NimCommandType::GetMessageNoop), "GetMessageNoop");
    EXPECT_EQ(MessagingUtils::NimAgentTypeToString(Enums::NimAgentType::Mqtt), "Mqtt");
    EXPECT_EQ(MessagingUtils::NimEventTypeToString(Enums::NimEventType::SentReceiptEvent), "SentReceiptEvent");
    EXPECT_EQ(MessagingUtils::NimMessageTypeToString(Enums::NimMessageType::SystemMessage), "SystemMessage");
    // A number outside the enum gives an empty text. The cast makes such a value on purpose.
    EXPECT_EQ(MessagingUtils::NimMessageTypeToString(static_cast<Enums::NimMessageType>(11)), "");
    EXPECT_EQ(MessagingUtils::NimAttachmentTypeToString(Enums::NimAttachmentType::XVcard), "X-VCARD");
    EXPECT_EQ(MessagingUtils::NimAttachmentKindToString(Enums::NimAttachmentType::Image), "IMAGE");
    EXPECT_EQ(MessagingUtils::NimAttachmentKindToString(Enums::NimAttachmentType::Unknown), "");
    EXPECT_EQ(MessagingUtils::NimTaskTypeToString(Enums::NimTaskType::SubscriberRenewPassword),
              "SubscriberRenewPassword");
    // 8 is the highest code with a name; 9 lies just past it.
    EXPECT_EQ(MessagingUtils::DbEncryptResultToString(8), "ErrorInvalidKey");
    EXPECT_EQ(MessagingUtils::DbEncryptResultToString(9), "");
    EXPECT_EQ(MessagingUtils::NimMessageSourceToString(Enums::NimMessageSource::MSG_GATEWAY_RECEIVER),
              "MSG_GATEWAY_RECEIVER");
    EXPECT_EQ(MessagingUtils::NimSystemMessageTypeToString(Enums::NimSystemMessageType::MigrateToNim), "MigrateToNim");
}

// Whatever a server or a stored row hands them, the parsers and converters answer with their
// documented default or error.
TEST(MessagingUtilsTest, GarbageGivesDefaultsNeverACrash)
{
    // Edge cases picked by hand: a lone zero byte, bytes that aren't valid UTF-8, bare separators
    // and country codes, unpaired brackets, a long run of high bytes and the beginning of a MIME
    // boundary.
    std::vector<std::string> inputs = {"", std::string(1, '\0'), "\xff\xfe\xfd", ";;;;", "+1", "1", "+",
                                       "_", "__", "[[[", "]]]", std::string(5000, '\x80'), "\r\n------=_Part_"};
    // The seed is fixed and the standard defines the sequence of this generator, so a failing
    // input turns up again on each run. Lengths run from 0 to 63.
    std::minstd_rand generator(20261217);
    for (int i = 0; i < 200; ++i) {
        std::string text(generator() % 64, '\0');
        for (char& c : text)
            c = static_cast<char>(generator() % 256);
        inputs.push_back(text);
    }
    for (const std::string& text : inputs) {
        // Names the input in a failure message, escaped and cut to 40 bytes so that raw bytes
        // don't reach the output.
        SCOPED_TRACE(MessagingUtils::EscapeForLog(text.substr(0, 40), true));
        try {
            // Either the text is rejected with invalid_argument, which is fine, or it must be one
            // of the six names. Another type of exception would leave the test and fail it.
            MessagingUtils::LogLevelFromString(text);
            const std::string lower = [&] {
                std::string l = text;
                for (char& c : l)
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                // The cast to unsigned char above is needed because tolower is undefined for
                // negative values, which bytes from 0x80 up have where char is signed.
                return l;
            }();
            EXPECT_TRUE(lower == "verbose" || lower == "debug" || lower == "info" || lower == "warn"
                        || lower == "error" || lower == "fatal");
        } catch (const std::invalid_argument&) {
        }
        const int eventType = static_cast<int>(MessagingUtils::NimEventTypeFromString(text));
        EXPECT_TRUE(eventType >= 0 && eventType <= 13);
        const int messageType = static_cast<int>(MessagingUtils::NimMessageTypeFromString(text));
        EXPECT_TRUE(messageType >= 0 && messageType <= 10);
        const int attachmentType = static_cast<int>(MessagingUtils::NimAttachmentTypeFromString(text));
        EXPECT_TRUE(attachmentType >= 0 && attachmentType <= 4);
        const auto source = MessagingUtils::NimMessageSourceFromString(text, Enums::NimMessageSource::OTHER_NIM);
        // The fallback is allowed separately, as it may lie outside the range of the named
        // sources.
        EXPECT_TRUE(static_cast<int>(source) <= 8 || source == Enums::NimMessageSource::OTHER_NIM);
        MessagingUtils::IsMigrateToNimSystemMessage(text);
        const int storage = MessagingUtils::MessageStorageTypeFromString(text);
        EXPECT_TRUE(storage >= 0 && storage <= 2);
        MessagingUtils::GetProvisioningCode(text);

        const std::string stripped = MessagingUtils::StripCountryCode(text);
        EXPECT_LE(stripped.size(), text.size());
        if (MessagingUtils::IsValidMdn(text)) {
            // A valid number strips to ten digits, and "+1" makes twelve characters.
            EXPECT_EQ(MessagingUtils::AddCountryCode(stripped).size(), 12u);
        }
        // Calls whose result isn't looked at check only that they return: a crash or an exception
        // would fail the test.
        MessagingUtils::IsPhoneNumber(text);
        MessagingUtils::IsSameMdn(text, text);
        MessagingUtils::NormalizeRecipientList(text);
        const std::string groupId = MessagingUtils::GetGroupIdForRecipientList(text);
        EXPECT_TRUE(groupId.empty() || groupId.size() == 32u);

        for (const std::string& piece : MessagingUtils::Split(text, ";"))
            EXPECT_FALSE(piece.empty());
        MessagingUtils::GetFirstLine(text);
        // The length modulo 4, less 1, gives occurrences from -1 to 2, so the inputs reach the
        // special values as well as the ordinary ones.
        MessagingUtils::GetTextBetween(text, "[", "]", static_cast<int>(text.size() % 4) - 1);
        MessagingUtils::StripPrefixAndSuffix(text, "<", ">");
        MessagingUtils::GetPartBeforeUnderscore(text);
        MessagingUtils::GetPartAfterUnderscore(text);
        MessagingUtils::RemoveFromList(text, text + ";x");
        MessagingUtils::Base64Decode(text);
        // Encoding must be reversible for any bytes, zeros and the empty text included.
        EXPECT_EQ(MessagingUtils::Base64Decode(MessagingUtils::Base64Encode(text)), text);
        // Whatever went in, only printable ASCII may come out, so a logged text can't break or
        // forge a line.
        for (char c : MessagingUtils::EscapeForLog(text, true))
            EXPECT_TRUE(c >= ' ' && c <= '~');
    }
}
