/*
 * Checks the texts QmlHelper produces for the user interface: durations, dates, sizes, history
 * entries, escaped chat text, search highlighting and formatted XML. Each test calls the fixture's
 * helper directly and compares exact strings, mostly from tables of input and expected output. The
 * outcome of many formats depends on the default locale, so the fixture pins US English for the
 * length of a test, and one test nests German inside it. Tests about relative days build their
 * dates from the current date, while fixed dates cover year ends and padding.
 */
#include "outside/ulm/Contacts/Contact.h"
#include "outside/ulm/Models/TimelineEntryCall.h"
#include "outside/ulm/Models/TimelineEntryChat.h"
#include "outside/ulm/Models/TimelineEntryVoiceMail.h"
#include "tests/ui/QtPrinting.h"
#include "ui/pc/Providers/BrandedImageProvider.h"
#include "ui/pc/libqml/utils/QmlHelper.h"

#include <QFontMetrics>
#include <QLocale>
#include <gtest/gtest.h>

namespace {

using QML::QmlHelper;
using namespace Ulm::Models;
using Ulm::Data::Comms::Direction;

// Pins the application locale for a test and puts the previous one back.
class LocaleScope
{
public:
    // The initializer runs before the body, so QLocale() still yields the old default when it is
    // saved. Scopes may be nested as long as they end in reverse order, which stack and member
    // objects do by themselves.
    explicit LocaleScope(const QLocale& locale) : m_Previous(QLocale()) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(m_Previous); }

private:
    QLocale m_Previous;
};

// The helper is constructed before the locale is pinned, so the expected texts hold only because
// formatting looks up the default locale at the time of the call.
class QmlHelperFormatTest : public ::testing::Test
{
protected:
    QmlHelper helper;
    LocaleScope locale{QLocale(QLocale::English, QLocale::UnitedStates)};
};

TEST_F(QmlHelperFormatTest, Durations)
{
    struct Case { qlonglong msecs; const char* withZeroes; const char* without; };
    // The hours part appears only from 3600000 ms on, and the flag decides whether the leading
    // part is padded to two digits. Fractions of a second are cut, not rounded: 3599999 ms is 59
    // minutes 59.999 seconds and gives "59:59". 3723000 ms is 3600 + 120 + 3 seconds, hence
    // "01:02:03".
    const Case cases[] = {
        {0, "00:00", "0:00"},
        {59000, "00:59", "0:59"},
        {61000, "01:01", "1:01"},
        {3599999, "59:59", "59:59"},
        {3600000, "01:00:00", "1:00:00"},
        {3723000, "01:02:03", "1:02:03"},
        {36000000, "10:00:00", "10:00:00"},
        {86400000 + 1000, "00:01", "0:01"}, // a day wraps
    };
    for (const Case& c : cases) {
        EXPECT_EQ(helper.formatDurationinMsecs(c.msecs), c.withZeroes) << c.msecs;
        EXPECT_EQ(helper.formatDurationinMsecs(c.msecs, false), c.without) << c.msecs;
    }
    EXPECT_EQ(helper.formatHistoryEntryDuration(QTime(1, 2, 3), false), "1:02:03");
    // A default QTime is invalid and gives an empty text, not a zero duration.
    EXPECT_EQ(helper.formatHistoryEntryDuration(QTime()), "");
}

TEST_F(QmlHelperFormatTest, MessageDayGroupsAroundMidnightAndYearEnds)
{
    const QDate today = QDate::currentDate();
    const QDateTime startOfToday(today, QTime(0, 0));
    // This lies one second before startOfToday and still falls into another group, which shows
    // that calendar days are compared and not elapsed hours.
    const QDateTime endOfYesterday(today.addDays(-1), QTime(23, 59, 59));
    const QDateTime twoDaysAgo(today.addDays(-2), QTime(23, 59, 59));

    EXPECT_EQ(helper.formatMessageDayGroup(startOfToday), "Today");
    EXPECT_EQ(helper.formatMessageDayGroup(endOfYesterday), "Yesterday");
    EXPECT_EQ(helper.formatMessageDayGroup(twoDaysAgo), twoDaysAgo.toString("MM/dd/yyyy"));
    // The day group pads month and day to two digits, as in "01/01/2025", while the info variant
    // below leaves them unpadded, as in "1/1/2025".
    EXPECT_EQ(helper.formatMessageDayGroup(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59))), "12/31/2024");
    EXPECT_EQ(helper.formatMessageDayGroup(QDateTime(QDate(2025, 1, 1), QTime(0, 0))), "01/01/2025");

    // Both ends of the 12-hour clock are covered: 00:00 becomes 12:00am and 12:05 becomes 12:05pm.
    // The am and pm of message texts are lower case with no space before them, unlike the "12:00
    // AM" of history times.
    EXPECT_EQ(helper.formatMessageInfoDayGroup(startOfToday), "Today at 12:00am");
    EXPECT_EQ(helper.formatMessageInfoDayGroup(endOfYesterday), "Yesterday at 11:59pm");
    EXPECT_EQ(helper.formatMessageInfoDayGroup(QDateTime(QDate(2024, 12, 31), QTime(12, 5))), "12/31/2024 at 12:05pm");
    EXPECT_EQ(helper.formatMessageInfoDayGroup(QDateTime(QDate(2025, 1, 1), QTime(0, 30))), "1/1/2025 at 12:30am");

    EXPECT_EQ(helper.formatHistoryEntryTime_Time(QDateTime(QDate(2025, 1, 1), QTime(0, 5))), "12:05am");
    EXPECT_EQ(helper.formatMessageTime(QDateTime(QDate(2025, 1, 1), QTime(23, 59))), "11:59pm");
}

TEST_F(QmlHelperFormatTest, HistoryDaysCountBackFromToday)
{
    const QDate today = QDate::currentDate();
    // A default-constructed QLocale copies the current default, here the US English set by the
    // fixture.
    const QLocale en;
    EXPECT_EQ(helper.formatHistoryEntryDay(today), "Today");
    EXPECT_EQ(helper.formatHistoryEntryDay(today.addDays(-1)), "Yesterday");
    // Two to six days back show the weekday name. Seven days back would repeat today's weekday, so
    // from there on the date is shown, and a day in the future gets the date as well.
    EXPECT_EQ(helper.formatHistoryEntryDay(today.addDays(-2)), en.dayName(today.addDays(-2).dayOfWeek()));
    EXPECT_EQ(helper.formatHistoryEntryDay(today.addDays(-6)), en.dayName(today.addDays(-6).dayOfWeek()));
    EXPECT_EQ(helper.formatHistoryEntryDay(today.addDays(-7)), en.toString(today.addDays(-7), QLocale::NarrowFormat));
    EXPECT_EQ(helper.formatHistoryEntryDay(today.addDays(1)), en.toString(today.addDays(1), QLocale::NarrowFormat));
    EXPECT_EQ(helper.formatHistoryEntryDay(QDate()), "");
    EXPECT_EQ(helper.formatHistoryEntryDay(QDate(2024, 12, 31)), "12/31/24");
}

TEST_F(QmlHelperFormatTest, HistoryTimesAndPresenceExpiry)
{
    const QDate today = QDate::currentDate();
    // 23:59 keeps this moment on today's date, for which the presence expiry shows the time alone.
    const QDateTime laterToday(today, QTime(23, 59));
    EXPECT_EQ(helper.formatHistoryEntryTime(QDateTime(today, QTime(0, 0))), "Today, 12:00 AM");
    EXPECT_EQ(helper.formatHistoryEntryTime_Date(QDateTime(QDate(2024, 12, 31), QTime(23, 59))),
              "12/31/24 11:59 PM");
    EXPECT_EQ(helper.formatTime(laterToday), "11:59 PM");
    EXPECT_EQ(helper.formatDate(QDate(2025, 1, 1)), "1/1/25");
    EXPECT_EQ(helper.formatDateTime(QDateTime(QDate(2025, 1, 1), QTime(9, 7, 30))), "1/1/25 9:07 AM");
    EXPECT_EQ(helper.formatDateTime(QDateTime()), "");

    EXPECT_EQ(helper.formatPresenceExpirationTime(laterToday), "11:59 PM");
    // An expiry tomorrow needs the short weekday name in front of the time to be told from one
    // today. One seven days ahead would share today's weekday, so it is written in the locale's
    // narrow date and time format.
    const QDateTime tomorrow(today.addDays(1), QTime(23, 59));
    EXPECT_EQ(helper.formatPresenceExpirationTime(tomorrow),
              QLocale().dayName(tomorrow.date().dayOfWeek(), QLocale::ShortFormat) + ", 11:59 PM");
    const QDateTime nextWeek(today.addDays(7), QTime(8, 0));
    EXPECT_EQ(helper.formatPresenceExpirationTime(nextWeek), QLocale().toString(nextWeek, QLocale::NarrowFormat));
    EXPECT_EQ(helper.formatPresenceExpirationTime(QDateTime()), "");
    EXPECT_FALSE(helper.use24HourClock());
    EXPECT_EQ(helper.amText(), "AM");
}

TEST_F(QmlHelperFormatTest, AnotherLocaleUsesItsOwnFormats)
{
    // This scope nests inside the fixture's. It ends with the test body and puts US English back,
    // after which the fixture restores the locale from before the test. The helper is the same
    // object as before, so nothing about the locale may be cached in it at construction.
    LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    const QDate today = QDate::currentDate();
    EXPECT_TRUE(helper.use24HourClock());
    // The seconds are cut, so 14:05:59 stays 14:05 and is not rounded up to 14:06.
    EXPECT_EQ(helper.formatTime(QDateTime(today, QTime(14, 5, 59))), "14:05");
    EXPECT_EQ(helper.formatHistoryEntryDay(today.addDays(-3)),
              QLocale(QLocale::German).dayName(today.addDays(-3).dayOfWeek()));
    EXPECT_EQ(helper.formatDate(QDate(2025, 1, 1)), "01.01.25");
    // 1536 / 1024 is 1.5, written with the German decimal comma.
    EXPECT_EQ(helper.formatSize(1536), "1,5 KB");
}

TEST_F(QmlHelperFormatTest, Sizes)
{
    struct Case { qlonglong bytes; const char* text; };
    // Units step by 1024: 1023 stays a whole number of bytes, and from 1024 on one decimal is
    // shown. The LL suffix matters because 1073741824 * 3 is 3221225472, too large for a 32-bit
    // int, before the division brings it to 1.5 GB.
    const Case cases[] = {
        {0, "0 B"}, {1023, "1023 B"}, {1024, "1.0 KB"}, {1536, "1.5 KB"},
        {1048576, "1.0 MB"}, {1073741824LL * 3 / 2, "1.5 GB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(helper.formatSize(c.bytes), c.text) << c.bytes;
}

TEST_F(QmlHelperFormatTest, HistoryEntryTexts)
{
    // The expected image paths are built from the provider's own prefix, so they follow whatever
    // prefix is in force during the run.
    const QString prefix = Providers::BrandedImageProvider::instance()->pathPrefix();
    // The label belongs to one number of the contact, and an entry finds it through its remote
    // address. The contact is declared before the entries that point to it, so it is destroyed
    // after them.
    Ulm::Contacts::Contact contact("c1");
    contact.setNumberLabel("+15550100", "mobile");

    TimelineEntryCall received;
    received.setDirection(Direction::Incoming);
    received.setRemoteAddress("+15550100");
    received.setContact(&contact);
    EXPECT_EQ(helper.getTimelineStatusImageSourceKorvel(&received), "recieved-call");
    EXPECT_EQ(helper.getTimelineStatusImageSource(&received), prefix + "windows/MainList/history_incoming_normal.png");
    EXPECT_EQ(helper.getTimelineTypeKorvel(&received), "Received from mobile");
    EXPECT_FALSE(helper.entryIsMissed(&received));
    // A contact without a label for the number: the kind stays "direct".
    TimelineEntryCall unlabelled;
    unlabelled.setDirection(Direction::Incoming);
    unlabelled.setRemoteAddress("+15550199");
    unlabelled.setContact(&contact);
    EXPECT_EQ(helper.getTimelineTypeKorvel(&unlabelled), "Received from direct");

    // With neither contact nor address set, the text falls back to "direct", just as for a number
    // without a label.
    TimelineEntryCall missed;
    missed.setDirection(Direction::Incoming);
    missed.setMissed(true);
    EXPECT_EQ(helper.getTimelineStatusImageSourceKorvel(&missed), "missed");
    EXPECT_EQ(helper.getTimelineStatusImageSource(&missed), prefix + "windows/MainList/history_missed_normal.png");
    EXPECT_EQ(helper.getTimelineTypeKorvel(&missed), "Missed from direct");
    EXPECT_TRUE(helper.entryIsMissed(&missed));

    // The direction is left at its default, which the helper treats as outgoing. An entry counts
    // as missed only when the flag and the incoming direction come together.
    TimelineEntryCall placed;
    placed.setMissed(true); // an outgoing call is never "missed"
    EXPECT_EQ(helper.getTimelineStatusImageSourceKorvel(&placed), "placed-call");
    EXPECT_EQ(helper.getTimelineTypeKorvel(&placed), "Called direct");
    EXPECT_FALSE(helper.entryIsMissed(&placed));

    // Redirection to a hunt group takes precedence over the direction: this entry has the same
    // default direction as the placed call but gets its own image and no type text.
    TimelineEntryCall hunt;
    hunt.setRedirectedToHuntGroup(true);
    EXPECT_EQ(helper.getTimelineStatusImageSourceKorvel(&hunt), "history_hunt_group_normal");
    EXPECT_EQ(helper.getTimelineStatusImageSource(&hunt), prefix + "windows/MainList/history_hunt_group_normal.png");
    EXPECT_EQ(helper.getTimelineTypeKorvel(&hunt), "");

    // A chat entry has its state decided by the call direction of its latest message. Only the
    // Korvel image name and the missed state follow it; the plain image source and the type text
    // stay empty.
    TimelineEntryChat chat;
    chat.setEntryLatestMessageCallDirection(Ulm::Data::Comms::CallLogMissed);
    EXPECT_EQ(helper.getTimelineStatusImageSourceKorvel(&chat), "missed");
    EXPECT_TRUE(helper.entryIsMissed(&chat));
    chat.setEntryLatestMessageCallDirection(Ulm::Data::Comms::CallLogPlaced);
    EXPECT_EQ(helper.getTimelineStatusImageSourceKorvel(&chat), "placed-call");
    EXPECT_EQ(helper.getTimelineStatusImageSource(&chat), "");
    EXPECT_EQ(helper.getTimelineTypeKorvel(&chat), "");

    // Without a contact the text is "Direct". With one, the label stored as "mobile" is shown
    // capitalised as "Mobile", while call entries use it in lower case inside a sentence.
    TimelineEntryVoiceMail voicemail;
    EXPECT_EQ(helper.getSecondaryTextForVVMLog(&voicemail), "Direct");
    voicemail.setRemoteAddress("+15550100");
    voicemail.setContact(&contact);
    EXPECT_EQ(helper.getSecondaryTextForVVMLog(&voicemail), "Mobile");
    EXPECT_EQ(helper.getVoicemailTypeIndicatorImage(&voicemail), prefix + "windows/MainList/vm_audio.png");
    // The subtype picks the picture: a new entry shows audio, Video shows the video one and 7 the
    // fax one. An entry that is no voicemail, such as the call below, gives an empty path.
    voicemail.setSubType(TimelineEntry::Video);
    EXPECT_EQ(helper.getVoicemailTypeIndicatorImage(&voicemail), prefix + "windows/MainList/vm_video.png");
    voicemail.setSubType(7);
    EXPECT_EQ(helper.getVoicemailTypeIndicatorImage(&voicemail), prefix + "windows/MainList/vm_fax.png");
    EXPECT_EQ(helper.getVoicemailTypeIndicatorImage(&received), "");

    // These functions take plain QObject pointers, so an unrelated object or null must lead to an
    // empty text or false and not to a failed cast being used.
    QObject other;
    EXPECT_EQ(helper.getTimelineStatusImageSourceKorvel(&other), "");
    EXPECT_EQ(helper.getTimelineTypeKorvel(nullptr), "");
    EXPECT_FALSE(helper.entryIsMissed(nullptr));
    EXPECT_EQ(helper.getHistoryEntrySubTypeString(TimelineEntry::Video), "Video");
    EXPECT_EQ(helper.getHistoryEntrySubTypeString(99), "");
}

TEST_F(QmlHelperFormatTest, HostileChatTextComesOutEscaped)
{
    struct Case { const char* text; const char* html; };
    const Case cases[] = {
        {"<b>hi</b> & \"q\"", "&lt;b&gt;hi&lt;/b&gt; &amp; &quot;q&quot;"},
        {"see http://example.com/?a=1&b=2 now",
         "see <a href=\"http://example.com/?a=1&amp;b=2\">http://example.com/?a=1&amp;b=2</a> now"},
        {"http://evil.example/\"><script>x</script>",
         "<a href=\"http://evil.example/\">http://evil.example/</a>&quot;&gt;&lt;script&gt;x&lt;/script&gt;"},
        {"http://a.example http://b.example",
         "<a href=\"http://a.example\">http://a.example</a> <a href=\"http://b.example\">http://b.example</a>"},
        {"www.example.com/x.", "<a href=\"www.example.com/x\">www.example.com/x</a>."},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(helper.addHrefs(c.text), c.html) << c.text;

    EXPECT_EQ(helper.toHtmlEscaped("<i>a</i> & \"b\""), "&lt;i&gt;a&lt;/i&gt; &amp; &quot;b&quot;");
    // The opposite direction: tags are dropped and entities decoded, so &amp; comes back as &.
    EXPECT_EQ(helper.toPlainText("<b>bold</b> &amp; <i>it</i>"), "bold & it");
}

TEST_F(QmlHelperFormatTest, SearchHitsAreFoundInTheVisibleTextAndEscapedAfterwards)
{
    const QString on = "<span style=\"s\">";
    const QString off = "</span>";
    struct Case { const char* text; const char* search; QString expected; };
    // Matching ignores case and runs on the unescaped text; escaping comes afterwards, piece by
    // piece. That is why "amp" and "lt" find nothing in "&" and "<", while "&" itself is found and
    // marked as &amp;. Searching "m & a" in "Tom & Anna" marks the single stretch "m & A" and
    // leaves the last "a" alone. Text that already looks like an entity is taken literally, so its
    // & is escaped once more to &amp;amp;.
    const Case cases[] = {
        {"<Anna> & Berg", "berg", "&lt;Anna&gt; &amp; " + on + "Berg" + off},
        {"Tom & Anna", "a", "Tom &amp; " + on + "A" + off + "nn" + on + "a" + off},
        {"Tom & Anna", "amp", "Tom &amp; Anna"},
        {"Tom & Anna", "&", "Tom " + on + "&amp;" + off + " Anna"},
        {"Tom & Anna", "m & a", "To" + on + "m &amp; A" + off + "nna"},
        {"a<b>c", "<b>", "a" + on + "&lt;b&gt;" + off + "c"},
        {"a<b>c", "lt", "a&lt;b&gt;c"},
        {"say \"hi\" 'you'", "\"hi\"", "say " + on + "&quot;hi&quot;" + off + " 'you'"},
        {"say \"hi\"", "quot", "say &quot;hi&quot;"},
        {"x&amp;y", "&amp;", "x" + on + "&amp;amp;" + off + "y"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(helper.modifyStyle(c.text, c.search, "s", "DejaVu Sans", 12, 10000), c.expected)
            << c.text << " / " << c.search;
}

TEST_F(QmlHelperFormatTest, SearchHitsAreWrappedInSpans)
{
    const QString style = "font-weight:bold";
    EXPECT_EQ(helper.modifyStyle("Anna Berg", "berg", style, "DejaVu Sans", 12, 10000),
              "Anna <span style=\"font-weight:bold\">Berg</span>");
    // "an be" does not occur as a whole in "Anna Berg", so its words are marked separately. A
    // phrase that does occur, such as "m & a" in the test above, is marked as one piece.
    EXPECT_EQ(helper.modifyStyle("Anna Berg", "an be", style, "DejaVu Sans", 12, 10000),
              "<span style=\"font-weight:bold\">An</span>na <span style=\"font-weight:bold\">Be</span>rg");
    // An empty search returns the text without spans.
    EXPECT_EQ(helper.modifyStyle("Anna Berg", "", style, "DejaVu Sans", 12, 10000), "Anna Berg");
    EXPECT_EQ(helper.modifyStyle("Anna Berg", "nn", style, "DejaVu Sans", 12, 10000),
              "A<span style=\"font-weight:bold\">nn</span>a Berg");

    // Elided before the hit: only the last character (the ellipsis) is marked.
    QFont font("DejaVu Sans");
    // Family and pixel size must equal those passed to the helper, or the width measured here
    // would not match the one it elides to.
    font.setPixelSize(12);
    // The room for "Anna B" plus two pixels is far less than the full name needs, so the cut falls
    // well before "Lindqvist".
    const int width = QFontMetrics(font).horizontalAdvance("Anna B") + 2;
    const QString elided = helper.elideText("Anna Bergström-Lindqvist", width, "DejaVu Sans", 12);
    // The expectation below replaces the last character of the elided text, which makes sense only
    // if that character is the ellipsis and the searched name is really cut off. Both are
    // therefore asserted first.
    ASSERT_TRUE(elided.endsWith(QChar(0x2026)));
    ASSERT_FALSE(elided.contains("Lindqvist"));
    EXPECT_EQ(helper.modifyStyle("Anna Bergström-Lindqvist", "lindqvist", style, "DejaVu Sans", 12, width),
              elided.left(elided.size() - 1) + "<span style=\"font-weight:bold\">" + QChar(0x2026) + "</span>");
}

TEST_F(QmlHelperFormatTest, WhiteSpaceAndXml)
{
    // Tabs, line breaks, form feeds, vertical tabs and the bar character each turn into a space,
    // and what ends up at either end is trimmed.
    EXPECT_EQ(helper.stripWhiteSpaceChars("\tAnna|Berg\r\n"), "Anna Berg");
    EXPECT_EQ(helper.stripWhiteSpaceChars("a\fb\vc"), "a b c");
    // The tree a parsed document prints: four spaces a level, white space between elements
    // dropped, the declaration, comments, CDATA and empty elements kept; what does not parse
    // gives the empty document's text.
    const struct {
        const char* xml;
        const char* tree;
    } trees[] = {
        {"<a><b>1</b></a>", "<a>\n    <b>1</b>\n</a>\n"},
        {"<a>\n  <b>1</b>\n  <c>\n </c>\n</a>", "<a>\n    <b>1</b>\n    <c/>\n</a>\n"},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><cfg x=\"1\" y='2'><!-- c --><r><s a=\"&quot;\"/></r></cfg>",
         "<?xml version='1.0' encoding='UTF-8'?>\n<cfg x=\"1\" y=\"2\">\n    <!-- c -->\n    <r>\n"
         "        <s a=\"&quot;\"/>\n    </r>\n</cfg>\n"},
        {"<a>x<b/>y</a>", "<a>x<b/>y</a>\n"},
        {"<n:a xmlns:n=\"urn:x\"><n:b/></n:a>", "<n:a xmlns:n=\"urn:x\">\n    <n:b/>\n</n:a>\n"},
        {"<a><![CDATA[<x>]]></a>", "<a><![CDATA[<x>]]></a>\n"},
        {"<!DOCTYPE cfg><cfg/>", "<!DOCTYPE cfg>\n<cfg/>\n"},
        {"<a><b>", ""},
        {"<a/><b/>", ""},
        {"", ""},
    };
    for (const auto& tree : trees)
        EXPECT_EQ(helper.formatXmlToTree(tree.xml), tree.tree) << tree.xml;
}

} // namespace
