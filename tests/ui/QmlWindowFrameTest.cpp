// The QML frame of the windows: the menu bar built from a menu model with the window-context rules,
// entries that follow their items and sub-models, and the context menu the window base opens.
#include "tests/ui/LogCapture.h"
#include "tests/ui/QtPrinting.h"
#include "ui/pc/Utils/Menu/MenuItem.h"
#include "ui/pc/Utils/Menu/MenuModel.h"
#include "ui/pc/Utils/MenuBar/WindowContext.h"
#include "ui/pc/libqml/window/Window.h"

#include <QQmlListReference>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Utils::Menu::ItemType;
using Utils::Menu::MenuItem;
using Utils::Menu::MenuModel;
using Utils::MenuBar::WindowContext;

const char* const kRootQml = R"(
import QtQuick 2.15
import Quillon.Controls 2.0 as Q
Q.Window {
    width: 400; height: 300
    menuModel: barModel
    windowContext: 2
    Item { objectName: "content"; anchors.fill: parent }
}
)";

// A menu bar model: 22 menus, each with entries for the context rules.
struct BarModel {
    MenuModel bar{nullptr};
    QList<MenuModel*> menus;

    BarModel()
    {
        for (int i = 0; i < 22; ++i) {
            auto* menu = new MenuItem(QStringLiteral("Menu %1").arg(i), &bar);
            auto* entries = new MenuModel(menu);
            menu->setMenuModel(entries);
            menus << entries;
            bar.addMenuItem(menu);

            auto* open = new MenuItem(QStringLiteral("Open"), entries, WindowContext::EMainWindow);
            open->setShortcut(QStringLiteral("Ctrl+O"));
            entries->addMenuItem(open);
            auto* commsShortcut = new MenuItem(QStringLiteral("Hang Up"), entries, WindowContext::ECommsWindow);
            commsShortcut->setShortcut(QStringLiteral("Ctrl+H"));
            commsShortcut->setVisibilityContext(WindowContext::EAllContexts);
            entries->addMenuItem(commsShortcut);
            auto* commsOnly = new MenuItem(QStringLiteral("Comms only"), entries, WindowContext::ECommsWindow);
            commsOnly->setVisibilityContext(WindowContext::ECommsWindow);
            entries->addMenuItem(commsOnly);
        }
    }
    MenuItem* entry(int menu, int row) const { return menus.at(menu)->getItemAt(row); }
};

class Frame : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(file.open());
        file.write(kRootQml);
        file.flush();
        window.setContextProperty(QStringLiteral("barModel"), &model.bar);
        ASSERT_TRUE(window.loadQML(file.fileName(), false));
        window.resize(400, 300);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));
    }

    QObject* menuBar() const { return window.rootObject()->property("menuBar").value<QObject*>(); }
    QObject* barMenu(int i) const
    {
        QQmlListReference menus(menuBar(), "menus");
        return menus.at(i);
    }
    static QList<QObject*> entries(QObject* menu)
    {
        QQmlListReference items(menu, "items");
        QList<QObject*> result;
        for (int i = 0; i < items.count(); ++i)
            result << items.at(i);
        return result;
    }

    QTemporaryFile file{QDir::tempPath() + "/frame-XXXXXX.qml"};
    BarModel model;
    QML::Window window{false, false, false};
};

TEST_F(Frame, BarShowsTheFirstTwentyMenusWithTheContextRules)
{
    ASSERT_NE(menuBar(), nullptr);
    EXPECT_EQ(QQmlListReference(menuBar(), "menus").count(), 20);
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(barMenu(i)->property("title").toString(), QStringLiteral("Menu %1").arg(i));
        EXPECT_TRUE(barMenu(i)->property("visible").toBool());
    }
    EXPECT_GT(window.rootObject()->property("menubarHeight").toInt(), 0);

    const QList<QObject*> items = entries(barMenu(0));
    ASSERT_EQ(items.size(), 3);
    // Main-window entry: shown with its shortcut. Communications entry shown everywhere: no
    // shortcut here. Communications-only entry: hidden in this window.
    EXPECT_TRUE(items[0]->property("visible").toBool());
    EXPECT_EQ(items[0]->property("shortcut").toString(), QStringLiteral("Ctrl+O"));
    EXPECT_TRUE(items[1]->property("visible").toBool());
    EXPECT_EQ(items[1]->property("shortcut").toString(), QString());
    EXPECT_FALSE(items[2]->property("visible").toBool());
}

TEST_F(Frame, EntriesFollowTheirItemsAndSubModels)
{
    QObject* menu = barMenu(1);
    MenuModel* entriesModel = model.menus.at(1);

    // A plain entry that becomes a separator is replaced at the same place.
    model.entry(1, 1)->setIsSeparator(true);
    QList<QObject*> items = entries(menu);
    ASSERT_EQ(items.size(), 3);
    EXPECT_TRUE(QByteArray(items[1]->metaObject()->className()).contains("Separator"));
    EXPECT_EQ(items[0]->property("text").toString(), QStringLiteral("Open"));

    // Rows inserted and removed in the sub-model.
    entriesModel->addMenuItem(entriesModel->createMenuItem(QStringLiteral("Added")), 0);
    items = entries(menu);
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0]->property("text").toString(), QStringLiteral("Added"));
    entriesModel->removeMenuItem(0);
    entriesModel->removeMenuItem(0);
    items = entries(menu);
    ASSERT_EQ(items.size(), 2);
    EXPECT_TRUE(QByteArray(items[0]->metaObject()->className()).contains("Separator"));

    // The text follows the item; triggering an entry runs the item on a later turn.
    MenuItem* last = model.entry(1, 1);
    last->setText(QStringLiteral("Renamed"));
    EXPECT_EQ(items[1]->property("text").toString(), QStringLiteral("Renamed"));
    QSignalSpy triggered(last, &MenuItem::triggered);
    QMetaObject::invokeMethod(items[1], "trigger");
    EXPECT_EQ(triggered.count(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return triggered.count() == 1; }, 60000)) << triggered.count();
}

TEST_F(Frame, ContextMenuIsBuiltOverTheWindowsModel)
{
    // The context menu knows no window context: the communications-only entry shows.
    MenuModel* entriesModel = model.menus.at(2);
    window.openMenu(nullptr, QPoint(20, 30), false, entriesModel);
    QObject* contextMenu = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (contextMenu = window.rootObject()->property("contextMenu").value<QObject*>()) != nullptr; },
        60000));
    const QList<QObject*> items = entries(contextMenu);
    ASSERT_EQ(items.size(), 3);
    EXPECT_TRUE(items[2]->property("visible").toBool());
    EXPECT_EQ(items[0]->property("shortcut").toString(), QString());

    // It is rebuilt when the model's count changes, and unloaded when the window's model changes.
    entriesModel->addMenuItem(entriesModel->createMenuItem(QStringLiteral("More")));
    EXPECT_EQ(entries(contextMenu).size(), 4);
    QPointer<QObject> guard(contextMenu);
    emit window.menuModelChanged();
    ASSERT_TRUE(QTest::qWaitFor([&] { return guard.isNull(); }, 60000));
}

} // namespace
