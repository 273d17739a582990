// The settings in the real application object, each start in a process of its own with one home
// folder: the page lists at sign-in and once the session opens, the preference action's target
// page, and a bound switch written in one run and shown again in the next.
#include "outside/ulm/Client.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "tests/support/TempDir.h"
#include "tests/ui/ChildProcess.h"
#include "tests/ui/SettingsTestHandler.h"
#include "ui/pc/Providers/MenuActionProviderWin.h"
#include "ui/pc/TesselApplication.h"
#include "ui/pc/Utils/Settings/SettingsModel.h"

#include <QAction>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace Utils::Settings;
using P = SettingsPageType;
using UiTest::check;
using UiTest::finish;

TesselApplication* app()
{
    return qobject_cast<TesselApplication*>(QCoreApplication::instance());
}

QList<P::Value> pageTypes(const SettingsModel* model)
{
    QList<P::Value> types;
    for (SettingsPage* page : model->pages())
        types << page->getType();
    return types;
}

// The switch "tooltips" of the general page's user-profile section, bound to user key 17.
void bindTooltipSwitch()
{
    UiTest::TestPageHandler::filler() = [](UiTest::TestPageHandler* handler, SettingsSection* section,
                                           const SettingsConfig& config, QObject* parent) {
        auto* item = new SettingsItem(SettingsItemType::Switch, handler,
                                      section->getType() == SettingsSectionType::UserProfile
                                          ? SettingsItemTextId::EnableTooltips
                                          : SettingsItemTextId::None,
                                      parent);
        if (section->getType() == SettingsSectionType::UserProfile)
            handler->bindSwitch(item, Ulm::Setting::UserKey(17), false, config.userLocalData());
        section->addItem(item);
    };
}

SettingsItem* tooltipSwitch(SettingsModel* model)
{
    SettingsPage* general = model ? model->page(P::General) : nullptr;
    if (!general || general->sections().isEmpty() || general->sections().at(0)->items().isEmpty())
        return nullptr;
    return general->sections().at(0)->items().at(0);
}

// Signs in (the stand-in core's session) in a fresh start of the program.
SettingsModel* startAndSignIn(QStringList& failures)
{
    Ulm::Client::setInitializeResult(true);
    check(failures, app()->initialize(), "initialize");
    SettingsModel* model = app()->settingsModel();
    if (!model || !app()->client())
        finish(failures << "settings model and client", "");
    check(failures, pageTypes(model) == (QList<P::Value>{P::General, P::Advanced}), "sign-in pages");
    // A signed-in user keeps the user settings in the data folder.
    Ulm::Setting::Settings::setLoginUsername(QStringLiteral("2145550199"));
    app()->client()->openSession(Ulm::Sessions::SessionParts());
    check(failures, pageTypes(model).size() >= 3 && pageTypes(model).first() == P::General
                        && pageTypes(model).last() == P::Advanced && pageTypes(model).contains(P::AddContacts),
          "session pages");
    return model;
}

class SettingsProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        ::setenv("TESSEL_UI_TEST_HOME", home.str().c_str(), 1);
    }
    void TearDown() override { ::unsetenv("TESSEL_UI_TEST_HOME"); }

    TestSupport::TempDir home{"tessel-settings-home"};
};

TEST_F(SettingsProcess, BoundSwitchKeepsItsValueAcrossARestart)
{
    EXPECT_EXIT(
        {
            QStringList failures;
            UiTest::TestHandlerScope handlers;
            bindTooltipSwitch();
            SettingsModel* model = startAndSignIn(failures);
            SettingsItem* item = tooltipSwitch(model);
            check(failures, item && !item->isOn(), "switch off on a fresh home");
            if (item)
                item->setOn(true); // as the view does when the user clicks
            finish(failures, "FIRST RUN DONE", false);
        },
        ::testing::ExitedWithCode(0), "FIRST RUN DONE");
    EXPECT_EXIT(
        {
            QStringList failures;
            UiTest::TestHandlerScope handlers;
            bindTooltipSwitch();
            SettingsModel* model = startAndSignIn(failures);
            SettingsItem* item = tooltipSwitch(model);
            check(failures, item && item->isOn(), "switch on after the restart");
            finish(failures, "SECOND RUN DONE");
        },
        ::testing::ExitedWithCode(0), "SECOND RUN DONE");
}

TEST_F(SettingsProcess, PreferencesActionOpensThePageItCarries)
{
    EXPECT_EXIT(
        {
            QStringList failures;
            UiTest::TestHandlerScope handlers;
            SettingsModel* model = startAndSignIn(failures);
            QAction* preferences =
                app()->menuActionProvider()->getAction(Providers::MenuActionId::ActionPreferences);
            if (!preferences)
                finish(failures << "preferences action", "");

            // No active page: the general page.
            preferences->trigger();
            check(failures, model->activePageType() == P::General, "general by default");

            // The page carried by the action, once; a bad section and item are taken as Invalid.
            preferences->setProperty("SettingsPageTypeProperty", int(P::Advanced));
            preferences->setProperty("SettingsSectionTypeProperty", 4711);
            preferences->setProperty("SettingsItemTextIdProperty", QStringLiteral("abc"));
            preferences->trigger();
            check(failures, model->activePageType() == P::Advanced, "carried page");
            check(failures,
                  !preferences->property("SettingsPageTypeProperty").isValid()
                      && !preferences->property("SettingsSectionTypeProperty").isValid()
                      && !preferences->property("SettingsItemTextIdProperty").isValid(),
                  "properties used once");

            // An unknown page number keeps the active page's type.
            preferences->setProperty("SettingsPageTypeProperty", 42);
            preferences->trigger();
            check(failures, model->activePageType() == P::Advanced, "unknown page number ignored");
            finish(failures, "PREFERENCES DONE");
        },
        ::testing::ExitedWithCode(0), "PREFERENCES DONE");
}

} // namespace
