// Preferences as a user reaches them: from the application menu's Preferences entry and from the
// Settings tab; a settings page shows.
#include "tests/journeys/Journey.h"

#include "ui/pc/Providers/MenuActionProviderWin.h"
#include "ui/pc/TesselApplication.h"

#include <QAction>
#include <QQuickItem>
#include <QQuickWindow>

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

// The demo's carrier offers call forwarding: the page takes a number, the server applies it, and
// the page shows it when it opens again.
TEST(SettingsJourney, CallForwardingIsSetAndTheServerKeepsIt)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    const auto openCallSettings = [&] {
        return p.click(QStringLiteral("tabButtonSettings"))
            && p.waitFor([&] { return p.itemWithText(QStringLiteral("pageTitle"), QStringLiteral("Call settings")); }, 60000)
            && p.click(p.itemWithText(QStringLiteral("pageTitle"), QStringLiteral("Call settings")))
            && p.waitFor([&] { return p.visible(QStringLiteral("korvelCallForwarding")); }, 60000);
    };
    ASSERT_TRUE(openCallSettings());
    // The page can be used once the demo's telephony is connected.
    QQuickItem* page = p.item(QStringLiteral("korvelCallForwarding"));
    ASSERT_TRUE(p.waitFor([&] { return page->isEnabled(); }, 60000));
    ASSERT_TRUE(p.click(QStringLiteral("forwardingChoice1")));
    ASSERT_TRUE(p.click(QStringLiteral("forwardingEdit")));
    p.type(QStringLiteral("2145550199"));
    EXPECT_EQ(p.text(QStringLiteral("forwardingNumberField")), QStringLiteral("214.555.0199"));
    ASSERT_TRUE(p.click(QStringLiteral("forwardingSave")));
    // The server answers: the page's spinner goes (it runs while the main window's callForwarding
    // is on), and nothing is left to save.
    EXPECT_TRUE(p.waitFor([&] { return !p.windows().value(0)->property("callForwarding").toBool(); }, 60000));
    EXPECT_FALSE(p.item(QStringLiteral("forwardingSave"))->isEnabled());

    // Opened again, the page shows what the server keeps.
    ASSERT_TRUE(p.click(QStringLiteral("tabButtonMessages")));
    ASSERT_TRUE(openCallSettings());
    EXPECT_TRUE(p.waitFor([&] { return p.item(QStringLiteral("forwardingChoice1"))->property("checked").toBool(); }, 60000));
    EXPECT_EQ(p.text(QStringLiteral("forwardingNumberField")), QStringLiteral("214.555.0199"));

    // Forwarding off again.
    // (The settings view may load the remembered page once more as it opens: the row is clicked
    // until the page shown takes it.)
    ASSERT_TRUE(p.waitFor([&] {
        return p.click(QStringLiteral("forwardingChoice0"))
            && p.item(QStringLiteral("forwardingChoice0"))->property("checked").toBool();
    }, 60000));
    ASSERT_TRUE(p.item(QStringLiteral("forwardingSave"))->isEnabled());
    ASSERT_TRUE(p.click(QStringLiteral("forwardingSave")));
    EXPECT_TRUE(p.waitFor([&] { return p.item(QStringLiteral("forwardingChoice0"))->property("checked").toBool()
                                       && !p.windows().value(0)->property("isForwardAllCalls").toBool(); }, 60000));
}

} // namespace
