// Preferences as a user reaches them: from the application menu's Preferences entry, from the
// Settings tab and from a banner's settings link; a settings page shows.
#include "tests/journeys/Journey.h"

#include "outside/ulm/Search/SignalMediator.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "ui/pc/Providers/MenuActionProviderWin.h"
#include "ui/pc/TesselApplication.h"

#include <QAction>
#include <QQuickItem>

#include <gtest/gtest.h>

namespace {

using Journey::Program;

TEST(SettingsJourney, TheSettingsTabShowsTheUserProfilePage)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_TRUE(p.click(QStringLiteral("tabButtonSettings")));
    EXPECT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("settingsContent")); }));
    EXPECT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("korvelSettingsUserProfile")); }));
}

TEST(SettingsJourney, PreferencesFromTheMenuShowASettingsPage)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    QAction* preferences =
            p.application()->menuActionProvider()->getAction(Providers::MenuActionId::ActionPreferences);
    ASSERT_NE(preferences, nullptr);
    preferences->trigger();
    EXPECT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("settingsContent")); }));
    EXPECT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("korvelSettingsUserProfile")); }));
}

// The highlighted row of the settings page list.
QString highlightedPage(Program& p)
{
    for (QQuickItem* row : p.items(QStringLiteral("pageRow"))) {
        if (row->isVisible() && row->property("current").toBool())
            return row->property("title").toString();
    }
    return QString();
}

// The item of that name inside the settings page list (the banners it shows over the main window's).
QQuickItem* inPageList(Program& p, const QString& objectName)
{
    QQuickItem* list = p.item(QStringLiteral("korvelPageSelector"));
    for (QQuickItem* each : p.items(objectName)) {
        for (QQuickItem* up = each; up && list; up = up->parentItem()) {
            if (up == list)
                return each;
        }
    }
    return nullptr;
}

// The directory refuses the user's own credentials: the banner says so and links to the settings
// where they are changed. The link opens the Advanced page, from another view and from another
// settings page alike.
TEST(SettingsJourney, TheSettingsLinkOfTheDirectoryBannerOpensTheAdvancedPage)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    Ulm::Controllers::Search::SignalMediator* directory = p.application()->currentSession()->initSearchErrorSignals();
    ASSERT_NE(directory, nullptr);
    emit directory->ldapQueryAuthenticationFailed(false);
    // The banner goes with the condition, whatever the journey's end.
    struct Fixed {
        Ulm::Controllers::Search::SignalMediator* directory;
        ~Fixed() { emit directory->ldapQueryAuthenticationFixed(); }
    } fixed{directory};

    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("bannerSettingsLink")); }));
    EXPECT_EQ(p.texts(QStringLiteral("bannerText")), QStringList{QStringLiteral("Corporate Directory (LDAP) Error")});
    ASSERT_TRUE(p.click(QStringLiteral("bannerSettingsLink")));
    EXPECT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("settingsContent")); }));
    EXPECT_TRUE(p.waitFor([&] { return highlightedPage(p) == QLatin1String("Advanced settings"); }))
            << highlightedPage(p).toStdString();

    // The settings view shows the banners above its page list. On another settings page, the link
    // there moves the list and the content to the Advanced page.
    ASSERT_TRUE(p.waitFor([&] { return inPageList(p, QStringLiteral("bannerSettingsLink")) != nullptr; }));
    QQuickItem* otherRow = nullptr;
    for (QQuickItem* row : p.items(QStringLiteral("pageRow"))) {
        if (row->isVisible() && !row->property("current").toBool()) {
            otherRow = row;
            break;
        }
    }
    ASSERT_NE(otherRow, nullptr);
    const QString other = otherRow->property("title").toString();
    ASSERT_TRUE(p.click(otherRow));
    ASSERT_TRUE(p.waitFor([&] { return highlightedPage(p) == other; }));
    ASSERT_TRUE(p.click(inPageList(p, QStringLiteral("bannerSettingsLink"))));
    EXPECT_TRUE(p.waitFor([&] { return highlightedPage(p) == QLatin1String("Advanced settings"); }))
            << highlightedPage(p).toStdString();
    // The condition mended, the banner goes from the settings view too.
    emit directory->ldapQueryAuthenticationFixed();
    EXPECT_TRUE(p.waitFor([&] { return p.texts(QStringLiteral("bannerText")).isEmpty(); }));
    // The settings open on the page last shown: the next journey finds the first one again.
    ASSERT_TRUE(p.click(otherRow));
    EXPECT_TRUE(p.waitFor([&] { return highlightedPage(p) == other; }));
}

// The keys of the settings content walk the pages, the highlight with them; after a click on a page
// of the list they walk on from that page.
TEST(SettingsJourney, UpAndDownWalkThePagesWithTheRowHighlighted)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_TRUE(p.click(QStringLiteral("tabButtonSettings")));
    ASSERT_TRUE(p.waitFor([&] { return highlightedPage(p) == QLatin1String("General"); })) << highlightedPage(p).toStdString();
    const QStringList chain{QStringLiteral("General"), QStringLiteral("Audio/Video settings"),
                            QStringLiteral("Call settings"), QStringLiteral("Contact settings"),
                            QStringLiteral("Advanced settings")};
    for (int at = 1; at < chain.size(); ++at) {
        p.press(Qt::Key_Down);
        EXPECT_TRUE(p.waitFor([&] { return highlightedPage(p) == chain.at(at); })) << highlightedPage(p).toStdString();
    }
    // The end of the chain: Down stays, Up goes back.
    p.press(Qt::Key_Down);
    p.settle();
    EXPECT_EQ(highlightedPage(p), chain.last());
    p.press(Qt::Key_Up);
    EXPECT_TRUE(p.waitFor([&] { return highlightedPage(p) == chain.at(3); })) << highlightedPage(p).toStdString();

    // A page chosen in the list: the keys go on from there.
    QQuickItem* general = nullptr;
    for (QQuickItem* row : p.items(QStringLiteral("pageRow"))) {
        if (row->isVisible() && row->property("title").toString() == chain.first())
            general = row;
    }
    ASSERT_TRUE(p.click(general));
    ASSERT_TRUE(p.waitFor([&] { return highlightedPage(p) == chain.first(); }));
    p.press(Qt::Key_Down);
    EXPECT_TRUE(p.waitFor([&] { return highlightedPage(p) == chain.at(1); })) << highlightedPage(p).toStdString();
    // The settings open on the page last shown: the next journey finds the first one again.
    p.press(Qt::Key_Up);
    EXPECT_TRUE(p.waitFor([&] { return highlightedPage(p) == chain.first(); }));
}

} // namespace
