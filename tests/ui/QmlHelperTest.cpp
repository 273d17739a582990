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

#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

namespace {

using QML::QmlHelper;
using Ulm::Contacts::Contact;
using Ulm::Contacts::IGroup;

class QmlHelperTest : public ::testing::Test
{
protected:
    void TearDown() override { QmlHelper::setCoreConfigSource(nullptr); }

    QmlHelper helper;
};

TEST_F(QmlHelperTest, PresenceAndBusyLampIcons)
{
    struct Case { int value; const char* icon; const char* avatarIcon; };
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
    Ulm::Configuration::Config config;
    config.setValue(261, QStringList{"Restricted"});
    config.setValue(262, QStringList{"Unknown"});
    config.setValue(263, QStringList{"anonymous", "Anonymous Unavailable", "nobody"});
    QmlHelper::setCoreConfigSource([&config] { return &config; });

    struct Case { const char* name; const char* shown; };
    const Case cases[] = {
        {"", "Unavailable"},     {"Unknown", "Unavailable"},        {"unknown", "unknown"},
        {"Restricted", "Private"}, {"ANONYMOUS", "Anonymous"},     {"anonymous unavailable", "Anonymous Unavailable"},
        {"NOBODY", "NOBODY"},    {"Anna Berg", "Anna Berg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(helper.getNameToDisplay(c.name), c.shown) << c.name;

    QmlHelper::setCoreConfigSource(nullptr);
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
    contact.setCurrentCallNumberKind(0);
    EXPECT_EQ(helper.getCallNumberPrefix(QVariant::fromValue<QObject*>(&contact)), "");
    EXPECT_EQ(helper.getCallNumberPrefix(QVariant(5)), "");

    EXPECT_EQ(helper.getSenderSimpleName(&contact), "Anna");
    contact.setNames("", "", "", "Berg, Anna");
    EXPECT_EQ(helper.getSenderSimpleName(&contact), "Berg");
    contact.setNames("", "<b>Bob</b> & \"Co\"", "", "");
    EXPECT_EQ(helper.getSenderSimpleName(&contact), "&lt;b&gt;Bob&lt;/b&gt; &amp; &quot;Co&quot;");
    contact.setOwnContact(true);
    EXPECT_EQ(helper.getSenderSimpleName(&contact), "You");
    EXPECT_TRUE(helper.isOwnContact(&contact));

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
    IGroup myContacts(IGroup::MyContactsGroupId, "ignored");
    IGroup favourites(IGroup::FavoritesGroupId);
    IGroup pending(IGroup::PendingGroupId);
    IGroup joined(IGroup::JoinedGroupId);
    IGroup own(7, "Team");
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
    UiTest::LogCapture log;
    EXPECT_EQ(helper.getTranslatedSmileyDescription(0), "Unknown smiley");
    EXPECT_EQ(helper.getTranslatedSmileyDescription(31), "Unknown smiley");
    EXPECT_EQ(log.countStart(QtCriticalMsg, "false failed. break with failed assertion "), 2);
}

TEST_F(QmlHelperTest, ResourcesAreCheckedWhereTheyLive)
{
    UiTest::SharedEngineScope scope;
    {
        Utils::SharedQmlEngineHelper engineHelper(nullptr);
        EXPECT_FALSE(helper.checkResource("image://branded_imgs/0/windows/Toolbar/chat_normal.png"));
        Utils::SharedQmlEngineHelper::getSharedQmlEngine()->addImageProvider(
            "branded_imgs", new QQuickImageProvider(QQmlImageProviderBase::Image));
        EXPECT_TRUE(helper.checkResource("image://branded_imgs/0/windows/Toolbar/chat_normal.png"));
        EXPECT_TRUE(helper.checkResource("image://branded_imgs/anything"));
        EXPECT_FALSE(helper.checkResource("image://flipped/0"));
    }
    EXPECT_FALSE(helper.checkResource("image://branded_imgs/0/x.png")); // no engine any more
    EXPECT_TRUE(helper.checkResource("qrc:/png_color_groupings.json"));
    EXPECT_FALSE(helper.checkResource("qrc:/no_such_file.json"));
    EXPECT_TRUE(helper.checkResource(QStringLiteral(TESSEL_SOURCE_DIR "/tests/ui/QmlHelperTest.cpp")));
}

TEST_F(QmlHelperTest, NumbersColoursAndKeys)
{
    EXPECT_TRUE(helper.comparePhoneNumbers("+1 (555) 123-4567", "+15551234567"));
    EXPECT_FALSE(helper.comparePhoneNumbers("+15551234567", "15551234567"));
    EXPECT_EQ(helper.normalizePhoneNumber("tel:555.12 34"), "5551234");
    EXPECT_EQ(helper.getPhoneNumberMaxLength(), 64);

    const QColor saturated = helper.getSaturatedColor(QColor::fromHsv(120, 100, 200, 50), 1.5);
    EXPECT_EQ(saturated.hsvHue(), 120);
    EXPECT_EQ(saturated.hsvSaturation(), 150);
    EXPECT_EQ(saturated.value(), 200);
    EXPECT_EQ(saturated.alpha(), 50);
    EXPECT_EQ(helper.getSaturatedColor(QColor::fromHsv(10, 200, 200), 2.0).hsvSaturation(), 255);

    EXPECT_EQ(helper.standardKeyToString(QKeySequence::Copy), QKeySequence(QKeySequence::Copy).toString(QKeySequence::NativeText));
    EXPECT_EQ(helper.getDecoratedMuteShortcutString(), "");
}

TEST_F(QmlHelperTest, DayChangeTimerAimsAtTheNextLocalMidnight)
{
    struct Case { QDateTime now; qint64 expected; };
    const Case cases[] = {
        {QDateTime(QDate(2026, 3, 10), QTime(23, 59, 30)), 30000},
        {QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59, 500)), 500},
        {QDateTime(QDate(2024, 2, 28), QTime(0, 0)), 24LL * 3600 * 1000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QmlHelper::msecsToNextMidnight(c.now), c.expected) << c.now.toString().toStdString();

    UiTest::LogCapture log;
    QmlHelper fresh;
    bool logged = false;
    for (const QString& line : log.lines(QtInfoMsg))
        logged = logged || line.startsWith("Day change update timer started to time in msecs :");
    EXPECT_TRUE(logged);
}

} // namespace
