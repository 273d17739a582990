/*
 * Assembles two native menus from the actions the base class owns, with the parked-call and sort
 * entries first, then settings, window, help and exit groups. Only containers and separators are
 * new, so deleting a menu leaves the shared actions intact.
 */
#include "ui/pc/Providers/MenuActionProviderWin.h"

#include "ui/pc/Utils/Checks.h"

#include <QAction>
#include <QMenu>

namespace Providers {

namespace {

// Adds the actions that exist, in order.
void addExisting(QMenu* menu, const MenuActionProvider* provider, std::initializer_list<MenuActionId::Value> ids)
{
    for (MenuActionId::Value id : ids)
        if (QAction* action = provider->getAction(id))
            menu->addAction(action);
}

// Whether the menu holds an entry other than a separator.
bool hasEntries(const QMenu* menu)
{
    // Hidden actions count as entries too. Separators must not, because getSortContactsMenuItems
    // adds one even when it finds no action.
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            return true;
    return false;
}

} // namespace

MenuActionProviderWin::MenuActionProviderWin(QObject* parent)
    : MenuActionProvider(parent)
{
}

QMenu* MenuActionProviderWin::getActionsMenu(bool) const
{
    auto* menu = new QMenu;
    auto* parkMenu = new QMenu(tr("Retrieve Parked Call"), menu);
    addRetrieveParkedCallMenuItems(menu, parkMenu);
    // The helper attaches the sub-menu only if both retrieval entries are visible. Otherwise it
    // would stay behind as an unused child until the menu goes.
    if (!parkMenu->menuAction()->associatedWidgets().contains(menu))
        delete parkMenu;

    auto* sortMenu = new QMenu(tr("Sort Contacts"), menu);
    getSortContactsMenuItems(sortMenu, menu);
    if (hasEntries(sortMenu))
        menu->addMenu(sortMenu);
    else
        delete sortMenu;

    addExisting(menu, this,
                {MenuActionId::ActionSettingsIncomingCalls, MenuActionId::ActionSettingsOutgoingCalls,
                 MenuActionId::ActionPreferences, MenuActionId::ActionCallCenterQueues,
                 MenuActionId::ActionUpdateEmergencyAddress});
    if (QAction* onTop = getAction(MenuActionId::ActionAlwaysOnTop)) {
        menu->addSeparator();
        menu->addAction(onTop);
    }
    menu->addSeparator();
    addExisting(menu, this, {MenuActionId::ActionAbout, MenuActionId::ActionHelp});
    menu->addSeparator();
    addExisting(menu, this, {MenuActionId::ActionSignOut, MenuActionId::ActionQuit});
    // The deletion is deferred to the event loop because the menu is still running its own code
    // when it emits aboutToHide, and the chosen action is triggered after that.
    ULM_CONNECT(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    return menu;
}

QMenu* MenuActionProviderWin::getFullActionsMenu() const
{
    auto* menu = new QMenu;
    // With no prepared sub-menu, the helper creates one itself if it needs it, so nothing has to
    // be removed here.
    addRetrieveParkedCallMenuItems(menu, nullptr);
    auto* sortMenu = new QMenu(tr("Sort Contacts"), menu);
    getSortContactsMenuItems(sortMenu, menu);
    if (hasEntries(sortMenu)) {
        menu->addMenu(sortMenu);
        menu->addSeparator();
    } else {
        delete sortMenu;
    }
    addExisting(menu, this,
                {MenuActionId::ActionTestCall, MenuActionId::ActionSettingsIncomingCalls,
                 MenuActionId::ActionSettingsOutgoingCalls, MenuActionId::ActionPreferences,
                 MenuActionId::ActionCallCenterQueues, MenuActionId::ActionUpdateEmergencyAddress});
    if (QAction* onTop = getAction(MenuActionId::ActionAlwaysOnTop)) {
        menu->addSeparator();
        menu->addAction(onTop);
    }
    menu->addSeparator();
    addExisting(menu, this, {MenuActionId::ActionAbout, MenuActionId::ActionHelp});
    menu->addSeparator();
    addExisting(menu, this, {MenuActionId::ActionSignOut, MenuActionId::ActionQuit});
    // The menu has no parent and no self-deletion, so it can be shown repeatedly until the caller
    // deletes it.
    return menu;
}

} // namespace Providers
