/*
 * Checks the parts of QmlHelper that map values to icons and names, look up resources, compare
 * phone numbers and time the change of day. Most tests call the fixture's helper and compare
 * results; some capture the log as well, because bad arguments are reported there while the call
 * still returns a usable value. Two tests reach into process-wide state, the shared QML engine and
 * the local time zone with the helper's clock, and scope objects put that state back when the test
 * ends. The running application object must be an Application, since hub links are relayed through
 * it.
 */
#include "outside/ulm/Configuration/Config.h"
#include "outside/ulm/Contacts/Contact.h"
#include "outside/ulm/Contacts/IGroup.h"
#include "outside/ulm/Models/Smileys.h"
#include "tests/ui/LogCapture.h"
#include "tests/ui/QtPrinting.h"
#include "tests/ui/SharedEngineScope.h"
#include "ui/pc/Application.h"
#include "ui/pc/Utils/SharedQmlEngineHelper.h"
#include "ui/pc/libqml/utils/QmlHelper.h"

#include <QElapsedTimer>
#include <QQmlEngine>
#include <QTimeZone>
#include <QQuickImageProvider>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <ctime>
#include <memory>

namespace {

using QML::QmlHelper;
using Ulm::Contacts::Contact;
using Ulm::Contacts::IGroup;

class QmlHelperTest : public ::testing::Test
{
protected:
    QmlHelper helper;
};

TEST_F(QmlHelperTest, PresenceAndBusyLampIcons)
{
    struct Case { int value; const char* icon; const char* avatarIcon; };
    // The two icon functions map the same value independently: 17 is plain busy in one and in a
    // call in the other, and 0 has no icon but an inactive avatar. Values without a mapping, such
    // as 22, 31 and -1, give an empty name.
    const Case cases[] = {
        {0, "", "presence_inactive"},       {1, "presence_pending", "presence_pending"},
        {6, "presence_inactive", "presence_incall"}, {12, "presence_present", "presence_present"},
        {14, "presence_busy", "presence_inmeeting"}, {17, "presence_busy", "presence_incall"},
        {21, "presence_dnd", "presence_busy"},       {22, "", ""},
        {30, "presence_away", "presence_away"},      {31, "", ""},
        {-1, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(helper.getPresenceIcon(c.value), c.icon) << c.value;
        EXPECT_EQ(helper.getAvatarPresenceIcon(c.value), c.avatarIcon) << c.value;
    }
    EXPECT_EQ(helper.getBlfIcon(4), "qrc:/windows/Rallin/blf_ringing.png");
    EXPECT_EQ(helper.getBlfIcon(0), "");
}

TEST_F(QmlHelperTest, AnonymousCallerNamesFollowTheConfigurationLists)
{
    // The configuration is passed in explicitly because nameToDisplay is static. A name found
    // under 261 is shown as "Private" and one under 262 as "Unavailable".
    Ulm::Configuration::Config config;
    config.setValue(261, QStringList{"Restricted"});
    config.setValue(262, QStringList{"Unknown"});
    config.setValue(263, QStringList{"anonymous", "Anonymous Unavailable", "nobody"});

    struct Case { const char* name; const char* shown; };
    // Case matters for some names only: "unknown" does not match the configured "Unknown" and
    // passes through, whereas "ANONYMOUS" is recognised and shown as "Anonymous". "NOBODY" also
    // passes through although "nobody" is configured.
    const Case cases[] = {
        {"", "Unavailable"},     {"Unknown", "Unavailable"},        {"unknown", "unknown"},
        {"Restricted", "Private"}, {"ANONYMOUS", "Anonymous"},     {"anonymous unavailable", "Anonymous Unavailable"},
        {"NOBODY", "NOBODY"},    {"Anna Berg", "Anna Berg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QmlHelper::nameToDisplay(c.name, &config), c.shown) << c.name;

    // Without a configuration even an ordinary name is replaced by "Unavailable".
    EXPECT_EQ(QmlHelper::nameToDisplay("Anna Berg", nullptr), "Unavailable");
    // The application here has no core client yet, so no configuration.
    EXPECT_EQ(helper.getNameToDisplay("Anna Berg"), "Unavailable");
}

TEST_F(QmlHelperTest, ContactTexts)
{
    Contact contact("c1");
    contact.setNames("Anna Maria", "Annie", "Berg", "Berg, Anna");
    contact.setCurrentCallNumberKind(Contact::MobilePhone);
    EXPECT_EQ(helper.getCallNumberPrefix(QVariant::fromValue<QObject*>(&contact)), "Mobile: ");
    contact.setCurrentCallNumberKind(58);
    EXPECT_EQ(helper.getCallNumberPrefix(QVariant::fromValue<QObject*>(&contact)), "Conference: ");
    // A kind without a prefix gives an empty text, and so does a variant that holds no object,
    // like the number 5 below.
    contact.setCurrentCallNumberKind(0);
    EXPECT_EQ(helper.getCallNumberPrefix(QVariant::fromValue<QObject*>(&contact)), "");
    EXPECT_EQ(helper.getCallNumberPrefix(QVariant(5)), "");

    // The first word of "Anna Maria" is enough here. With only "Berg, Anna" set, the part before
    // the comma is used. A contact that has just the second name shows it in full, escaped for
    // HTML, and the own contact is "You" whatever its names are.
    EXPECT_EQ(helper.getSenderSimpleName(&contact), "Anna");
    contact.setNames("", "", "", "Berg, Anna");
    EXPECT_EQ(helper.getSenderSimpleName(&contact), "Berg");
    contact.setNames("", "<b>Bob</b> & \"Co\"", "", "");
    EXPECT_EQ(helper.getSenderSimpleName(&contact), "&lt;b&gt;Bob&lt;/b&gt; &amp; &quot;Co&quot;");
    contact.setOwnContact(true);
    EXPECT_EQ(helper.getSenderSimpleName(&contact), "You");
    EXPECT_TRUE(helper.isOwnContact(&contact));

    // The capture has to exist before the two calls with a wrong object type. Each of them logs
    // one critical line, hence the count of 2, and still returns an empty text or false.
    UiTest::LogCapture log;
    QObject notAContact;
    EXPECT_EQ(helper.getSenderSimpleName(&notAContact), "");
    EXPECT_FALSE(helper.isOwnContact(&notAContact));
    EXPECT_EQ(log.count(QtCriticalMsg, "contactObject == contact failed"), 2);
    EXPECT_EQ(helper.getMessagePreview("Anna: ", "hi"), "Anna: hi");
    EXPECT_EQ(helper.getMessagePreview("", "hi"), "hi");
}

TEST_F(QmlHelperTest, GroupNames)
{
    // The group's id decides before its name does, so "ignored" never shows. Only a group like the
    // one with id 7 is shown under its own name. Pending has no group name but does have a
    // participant header.
    IGroup myContacts(IGroup::MyContactsGroupId, "ignored");
    IGroup favourites(IGroup::FavoritesGroupId);
    IGroup pending(IGroup::PendingGroupId);
    IGroup joined(IGroup::JoinedGroupId);
    IGroup own(7, "Team");
    // The parameter type turns each group into a plain QObject pointer, so the variant holds that
    // type and not IGroup*.
    auto var = [](QObject* o) { return QVariant::fromValue(o); };
    EXPECT_EQ(helper.getGroupName(var(&myContacts)), "My Contacts");
    EXPECT_EQ(helper.getGroupName(var(&favourites)), "Favorites");
    EXPECT_EQ(helper.getGroupName(var(&own)), "Team");
    EXPECT_EQ(helper.getGroupName(var(&pending)), "");
    EXPECT_EQ(helper.getParticipantListHeaderName(var(&pending)), "Pending");
    EXPECT_EQ(helper.getParticipantListHeaderName(var(&joined)), "Joined");
    EXPECT_EQ(helper.getParticipantListHeaderName(var(&own)), "Team");
    EXPECT_EQ(helper.getGroupName(QVariant()), "");
}

TEST_F(QmlHelperTest, HubLinksReachTheApplication)
{
    // The cast gives null if the application object is of another type; the spy is then invalid
    // and the next assertion stops the test. The test connects nothing itself, so the signal has
    // to be relayed by the helper's own wiring.
    QSignalSpy relayed(qobject_cast<Application*>(QCoreApplication::instance()), &Application::customHubUrlClicked);
    ASSERT_TRUE(relayed.isValid());
    emit helper.customHubUrlClicked("https://hub.example.com/a");
    ASSERT_EQ(relayed.count(), 1);
    EXPECT_EQ(relayed.at(0).at(0).toString(), "https://hub.example.com/a");
}

TEST_F(QmlHelperTest, SmileyDescriptions)
{
    EXPECT_EQ(helper.getTranslatedSmileyDescription(1), "Happy, Smile smiley");
    EXPECT_EQ(helper.getTranslatedSmileyDescription(QVariant::fromValue(Ulm::Models::Smileys::Angry)),
              "Angry smiley");
    // Values outside the known range, here 0 and 31, still return a text but log one failed
    // assertion each.
    UiTest::LogCapture log;
    EXPECT_EQ(helper.getTranslatedSmileyDescription(0), "Unknown smiley");
    EXPECT_EQ(helper.getTranslatedSmileyDescription(31), "Unknown smiley");
    EXPECT_EQ(log.countStart(QtCriticalMsg, "false failed. break with failed assertion "), 2);
}

TEST_F(QmlHelperTest, ResourcesAreCheckedWhereTheyLive)
{
    UiTest::SharedEngineScope scope;
    {
        // The shared engine exists only while this helper object lives, which is why the block
        // ends before the check without an engine.
        Utils::SharedQmlEngineHelper engineHelper(nullptr);
        EXPECT_FALSE(helper.checkResource("image://branded_imgs/0/windows/Toolbar/chat_normal.png"));
        // The engine takes ownership of the provider, so it is not deleted here. This base
        // provider has no images at all, yet "anything" passes below: for image URLs the check
        // asks only whether the provider is registered.
        Utils::SharedQmlEngineHelper::getSharedQmlEngine()->addImageProvider(
            "branded_imgs", new QQuickImageProvider(QQmlImageProviderBase::Image));
        EXPECT_TRUE(helper.checkResource("image://branded_imgs/0/windows/Toolbar/chat_normal.png"));
        EXPECT_TRUE(helper.checkResource("image://branded_imgs/anything"));
        EXPECT_FALSE(helper.checkResource("image://flipped/0"));
    }
    EXPECT_FALSE(helper.checkResource("image://branded_imgs/0/x.png")); // no engine any more
    EXPECT_TRUE(helper.checkResource("qrc:/png_color_groupings.json"));
    EXPECT_FALSE(helper.checkResource("qrc:/no_such_file.json"));
    // A plain path is looked up on disk, and this source file serves as one that exists.
    EXPECT_TRUE(helper.checkResource(QStringLiteral(TESSEL_SOURCE_DIR "/tests/ui/QmlHelperTest.cpp")));
}

TEST_F(QmlHelperTest, NumbersColoursAndKeys)
{
    // Both numbers are stripped of punctuation and spaces before they are compared, but a leading
    // plus is kept and makes a difference.
    EXPECT_TRUE(helper.comparePhoneNumbers("+1 (555) 123-4567", "+15551234567"));
    EXPECT_FALSE(helper.comparePhoneNumbers("+15551234567", "15551234567"));
    EXPECT_EQ(helper.normalizePhoneNumber("tel:555.12 34"), "5551234");
    EXPECT_EQ(helper.getPhoneNumberMaxLength(), 64);

    // Only the saturation is scaled, 100 * 1.5 = 150; hue, value and alpha stay as they were. In
    // the second colour 200 * 2.0 = 400 is limited to 255, the top of the range.
    const QColor saturated = helper.getSaturatedColor(QColor::fromHsv(120, 100, 200, 50), 1.5);
    EXPECT_EQ(saturated.hsvHue(), 120);
    EXPECT_EQ(saturated.hsvSaturation(), 150);
    EXPECT_EQ(saturated.value(), 200);
    EXPECT_EQ(saturated.alpha(), 50);
    EXPECT_EQ(helper.getSaturatedColor(QColor::fromHsv(10, 200, 200), 2.0).hsvSaturation(), 255);

    // The native spelling of keys differs between platforms, so the expected text is made by
    // QKeySequence and not written out.
    EXPECT_EQ(helper.standardKeyToString(QKeySequence::Copy), QKeySequence(QKeySequence::Copy).toString(QKeySequence::NativeText));
    EXPECT_EQ(helper.getDecoratedMuteShortcutString(), " (" + QKeySequence("Ctrl+Space").toString(QKeySequence::NativeText) + ")");
}

TEST_F(QmlHelperTest, DayChangeTimerAimsAtTheStartOfTheNextDay)
{
    // Santiago de Chile: on 2024-09-08 the clocks jump from 00:00 to 01:00, so that day starts at
    // 01:00 (the same instant as the midnight of the old offset).
    const QTimeZone santiago("America/Santiago");
    // The zone comes from the system's time zone data; without it the Santiago cases below would
    // prove nothing.
    ASSERT_TRUE(santiago.isValid());
    struct Case { const char* name; QDateTime now; qint64 expected; };
    // Adding 24 hours or counting up to 24:00 on the wall clock would fail on days when the clocks
    // change: from 01:00 on 2024-09-08 it is 23 hours to the next day, and 2024-04-06 lasts 25. At
    // midnight itself the answer is the whole day and not 0, so a timer does not fire again at
    // once. An invalid time gives 60000 ms.
    const Case cases[] = {
        {"half a minute before", QDateTime(QDate(2026, 3, 10), QTime(23, 59, 30)), 30000},
        {"new year", QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59, 500)), 500},
        {"at midnight a whole day", QDateTime(QDate(2024, 2, 28), QTime(0, 0)), 24LL * 3600 * 1000},
        {"midnight missing, morning before", QDateTime(QDate(2024, 9, 7), QTime(10, 0), santiago), 14LL * 3600 * 1000},
        {"midnight missing, just before", QDateTime(QDate(2024, 9, 7), QTime(23, 59, 59), santiago), 1000},
        {"day after the jump (23 hours)", QDateTime(QDate(2024, 9, 8), QTime(1, 0), santiago), 23LL * 3600 * 1000},
        {"clocks go back at midnight (25 hours)", QDateTime(QDate(2024, 4, 6), QTime(0, 0), santiago),
         25LL * 3600 * 1000},
        {"fixed offset", QDateTime(QDate(2024, 9, 7), QTime(22, 0), Qt::OffsetFromUTC, -4 * 3600), 2LL * 3600 * 1000},
        {"invalid clock retries in a minute", QDateTime(), 60000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QmlHelper::msecsToNextMidnight(c.now), c.expected) << c.name;
}

// The local zone and the clock of the process, for one test.
class LocalZone
{
public:
    // The old value is saved in the initializers, before the body overwrites it. The extra flag is
    // needed because qgetenv returns an empty array both for an unset variable and for an empty
    // one.
    LocalZone(const char* zone, QDateTime now)
        : m_Old(qgetenv("TZ")), m_Had(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        ::tzset();
        // The caller built the given time while the old zone was still in force. The lambda makes
        // a new one from its date and time at each call, so the same wall clock reading is
        // interpreted in the new zone.
        QmlHelper::setClock([now] { return QDateTime(now.date(), now.time()); });
    }
    ~LocalZone()
    {
        // The clock goes first, so the fixed time does not outlast the zone it was meant for.
        QmlHelper::setClock(nullptr);
        if (m_Had)
            qputenv("TZ", m_Old);
        else
            qunsetenv("TZ");
        ::tzset();
    }

private:
    QByteArray m_Old;
    bool m_Had;
};

TEST_F(QmlHelperTest, DayChangeTimerStartsOnceTheDayBeforeAMissingMidnight)
{
    // Zone and clock must be set before the helper is created, since they determine the delay it
    // computes. The fixture's own helper was built earlier under the real clock, so the test uses
    // a fresh one.
    const LocalZone zone("America/Santiago", QDateTime(QDate(2024, 9, 7), QTime(10, 0)));
    UiTest::LogCapture log;
    QmlHelper fresh;
    QElapsedTimer elapsed;
    elapsed.start();
    // The event loop runs for 200 ms so that a timer restarting itself would show up as a second
    // log line.
    while (elapsed.elapsed() < 200)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const QString start = "Day change update timer started to time in msecs :";
    EXPECT_EQ(log.countStart(QtInfoMsg, start), 1) << log.lines(QtInfoMsg).join('\n').toStdString();
    // From 10:00 to the start of the next day it is 14 hours, 14 * 3600 * 1000 = 50400000 ms.
    EXPECT_TRUE(log.contains(QtInfoMsg, start + " 50400000")) << log.lines(QtInfoMsg).join('\n').toStdString();
}

} // namespace
