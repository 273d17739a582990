// Tab data: ids, the title rule (a custom title wins), the show mode, closing, the window link.
#include "tests/ui/LogCapture.h"
#include "ui/pc/Utils/TabData.h"
#include "ui/pc/libqml/window/Window.h"

#include <QSignalSpy>
#include <QUuid>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Utils::CommsUIDefs;

TEST(TabData, NewTabsHaveTheirOwnIdAndStartHidden)
{
    // Two tabs are built side by side because one alone could not show that each gets an id of its
    // own.
    Utils::TabData a;
    Utils::TabData b;
    EXPECT_NE(a.id(), b.id());
    EXPECT_TRUE(a.id().startsWith('{') && a.id().endsWith('}'));
    // QUuid turns text it cannot parse into a null id, so this checks the part between the braces
    // as well.
    EXPECT_FALSE(QUuid(a.id()).isNull());
    EXPECT_TRUE(a.title().isEmpty());
    EXPECT_FALSE(a.isActiveTab());
    EXPECT_EQ(a.uiShowMode(), CommsUIDefs::NoUiShown);
    EXPECT_TRUE(a.iconPath().isEmpty());
}

TEST(TabData, CustomTitleWinsAndOnlyChangesOfTheShownTitleAreReported)
{
    Utils::TabData tab;
    QSignalSpy titles(&tab, &Utils::TabData::titleChanged);
    tab.setCustomTitle("A");
    tab.setTitle("B"); // hidden behind the custom title: stored silently
    tab.setTitle("B");
    EXPECT_EQ(tab.title(), "A");
    tab.setCustomTitle(QString());
    EXPECT_EQ(tab.title(), "B");
    // Setting the custom title reports "A", the two setTitle("B") calls report nothing, and
    // clearing the custom title uncovers "B" and reports it: two signals. The assert stops the
    // test here if there are fewer, since at(1) would then read past the end of the list.
    ASSERT_EQ(titles.count(), 2);
    EXPECT_EQ(titles.at(0).at(0).toString(), "A");
    EXPECT_EQ(titles.at(1).at(0).toString(), "B");
    EXPECT_EQ(tab.property("title").toString(), "B");
}

TEST(TabData, ShowModeAndActiveFlagReportRealChanges)
{
    Utils::TabData tab;
    QSignalSpy modes(&tab, &Utils::TabData::uiShowModeChanged);
    QSignalSpy shown(&tab, &Utils::TabData::uiShowChanged);
    QSignalSpy active(&tab, &Utils::TabData::isActiveTabChanged);
    tab.setUiShowMode(CommsUIDefs::ShownInTab);
    tab.setUiShowMode(CommsUIDefs::ShownInWindow);
    tab.setUiShowMode(CommsUIDefs::ShownInWindow);
    tab.setUiShowMode(CommsUIDefs::NoUiShown);
    EXPECT_EQ(modes.count(), 3);
    // uiShowChanged comes with each real change of mode, even from tab to window, where the UI was
    // shown before and still is. That is why the second signal carries true and only the third
    // false.
    ASSERT_EQ(shown.count(), 3);
    EXPECT_TRUE(shown.at(1).at(0).toBool());
    EXPECT_FALSE(shown.at(2).at(0).toBool());
    tab.setIsActiveTab(true);
    tab.setIsActiveTab(true);
    EXPECT_EQ(active.count(), 1);
}

TEST(TabData, WebTabsCloseThroughCloseUiAndSettingsOnlyThroughCloseSettings)
{
    Utils::WebTabData web("https://example.org");
    QSignalSpy urls(&web, &Utils::WebTabData::urlChanged);
    // This is the address given to the constructor, so it must not count as a change.
    web.setUrl("https://example.org");
    web.setUrl("https://example.org/2");
    EXPECT_EQ(urls.count(), 1);
    QSignalSpy webClosed(&web, &Utils::TabData::closeTab);
    EXPECT_TRUE(web.closeUi());
    EXPECT_EQ(webClosed.count(), 1);

    Utils::SettingsTabData settings;
    QSignalSpy settingsClosed(&settings, &Utils::TabData::closeTab);
    // Calling through the base type covers code that holds just a TabData pointer.
    Utils::TabData* asTab = &settings;
    EXPECT_FALSE(asTab->closeUi());
    // This passes in two cases: closeUi cannot be invoked by name, or it can but sends no
    // closeTab.
    EXPECT_FALSE(QMetaObject::invokeMethod(&settings, "closeUi") && settingsClosed.count() > 0);
    EXPECT_EQ(settingsClosed.count(), 0);
    EXPECT_TRUE(settings.closeSettings());
    EXPECT_EQ(settingsClosed.count(), 1);
}

TEST(TabData, WindowLinkFollowsTheWindowAndANullWindowIsLogged)
{
    Utils::TabData tab;
    {
        UiTest::LogCapture log;
        tab.connectWindowSpecificSignals(nullptr, true);
        EXPECT_TRUE(log.containsStart(QtCriticalMsg, "(window) failed. "));
        EXPECT_EQ(tab.getWindow(), nullptr);
    }
    auto window = std::make_unique<QML::Window>();
    tab.connectWindowSpecificSignals(window.get(), true);
    EXPECT_EQ(tab.getWindow(), window.get());
    EXPECT_TRUE(tab.disconnectWindowSpecificSignals());
    EXPECT_FALSE(tab.disconnectWindowSpecificSignals()) << "nothing left to disconnect";
    // The unique_ptr owns the window, so the tab must neither delete it nor hand out its address
    // once it is gone.
    window.reset();
    EXPECT_EQ(tab.getWindow(), nullptr);
}

} // namespace
