// Preferences as a user reaches them: from the application menu's Preferences entry and from the
// Settings tab; a settings page shows.
#include "tests/journeys/Journey.h"

#include "ui/pc/Providers/MenuActionProviderWin.h"
#include "ui/pc/TesselApplication.h"

#include <QAction>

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

} // namespace
