#pragma once

#include "ui/pc/Utils/MenuBar/WindowContext.h"

#include <QHash>
#include <QModelIndex>
#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class QWidget;

namespace Utils {
namespace Menu {

class MenuItem;
class MenuModel;

// Mirrors a menu model, with its sub-menu models, into a QMenu or a QMenuBar: one QAction per item,
// one QMenu per sub-menu, following rows inserted, removed and moved, resets, replaced sub-menus
// and every item's text, checked, enabled and visible state, shortcut and icon. A child of the
// model; it deletes itself when its widget goes. The top model of a menu bar is mirrored once.
class MenuAdapter : public QObject {
    Q_OBJECT
public:
    MenuAdapter(MenuModel* model, QWidget* menuOrMenuBar,
                MenuBar::WindowContext::Value windowContext = MenuBar::WindowContext::EAllContexts);
    // Mirrors the item's sub-menu (made when missing) into the menu and links the item to the
    // menu's own action.
    MenuAdapter(MenuItem* item, QMenu* menu);
    ~MenuAdapter() override;

    // The action that shows an item, or null.
    QAction* actionOf(MenuItem* item) const { return m_Actions.value(item); }
    // The menu that shows a model, or null.
    QMenu* menuOf(MenuModel* model) const { return m_Menus.value(model); }

    // The menu role, shortcut and checkable flag that an entry of the menu-bar vocabulary gets.
    void setActionDetails(MenuItem* item, QAction* act) const;

private slots:
    void onRowsInserted(const QModelIndex&, int first, int last);
    void onRowsRemoved(const QModelIndex&, int first, int last);
    void onRowsMoved(const QModelIndex&, int first, int last, const QModelIndex&, int row);
    void onModelReseted();
    void onMenuModelAboutToChange(Utils::Menu::MenuModel* oldModel, Utils::Menu::MenuModel* newModel);
    void onMenuObjectDestroyed();

private:
    void construct(MenuModel* model, QWidget* menuOrMenuBar);
    void linkToAction(MenuItem* item, QAction* action);
    void connectAndAddMenu(MenuModel* model, QMenu* menu);
    void createMenu(MenuModel* model, QAction* action);
    void handleRowsInserted(MenuModel* model, QWidget* menuOrMenuBar, int first, int last);
    void cleanUp(MenuItem* menuItem);
    void cleanUp(MenuModel* menuModel, bool removeMenu);

    uint m_WindowContext = MenuBar::WindowContext::EAllContexts;
    QWidget* m_MenuObject = nullptr;
    // Guarded: a widget may delete its actions and menus before the adapter hears of it.
    QHash<MenuItem*, QPointer<QAction>> m_Actions;
    QHash<MenuModel*, QPointer<QMenu>> m_Menus;
};

// Makes a menu item follow an existing QAction (text, separator, checkable, checked, shortcut,
// enabled and visible) and passes the item's trigger on to the action. A child of the item.
class MenuItemAdapter : public QObject {
    Q_OBJECT
public:
    MenuItemAdapter(MenuItem* menuItem, const QAction* action);
    // As with the menu's own action; the menu's actions become items of the item's sub-menu.
    MenuItemAdapter(MenuItem* menuItem, const QMenu* menu);

    void updateMenuItem(const QAction* action);
    // One item per action of the menu, appended to the model (sub-menus are not descended into).
    static void createSubItems(MenuModel* menuModel, const QMenu* menu);

private slots:
    void onQActionChanged();

private:
    MenuItem* m_MenuItem = nullptr;
    bool m_TakeShortcut = false;
};

} // namespace Menu
} // namespace Utils
