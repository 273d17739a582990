/*
 * Shows trees of MenuModel and MenuItem as native QMenu or QMenuBar widgets, and in the other
 * direction wraps existing QActions and QMenus as menu items. MenuAdapter walks the rows of a
 * model, creates and links one QAction per item, and descends into sub-menus; afterwards the row
 * signals of each registered model keep its menu in step. Its shared state is two maps, item to
 * action and model to menu, and clean-up must empty them in step with the widgets. MenuItemAdapter
 * copies the state of an action into an item on every change and passes the item's trigger back.
 * createModelFromQMenu uses it to build a whole model from a QMenu.
 */
#include "ui/pc/Utils/Menu/MenuAdapter.h"

#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Utils/PropertyNotifier.h"
#include "ui/pc/Providers/MenuActionId.h"
#include "ui/pc/Utils/AggregationEnabler.h"
#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/Utils/EnumToString.h"
#include "ui/pc/Utils/Functor.h"
#include "ui/pc/Utils/Menu/MenuItem.h"
#include "ui/pc/Utils/Menu/MenuModel.h"
#include "ui/pc/Utils/MenuBar/ActionId.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>

namespace Utils {
namespace Menu {

namespace {

// Gives the item an empty sub-menu model when it has none, so the MenuAdapter constructor that
// takes an item has a model to use as its QObject parent. The new model gets the item as parent.
MenuModel* subMenuOf(MenuItem* item)
{
    if (!item)
        return nullptr;
    if (!item->menuModel())
        item->setMenuModel(new MenuModel(item, item->windowContext()));
    return item->menuModel();
}

// Only logs: the caller carries on, so a clean-up that meets a missing map entry still goes on to
// the sub-menus below it.
void conditionFailed(const char* function, const char* expression)
{
    qCCritical(appUlm).noquote() << QString::fromLatin1(function) + QStringLiteral(" condition: ( ")
            + QLatin1String(expression) + QStringLiteral(" ) failed");
}

} // namespace

MenuAdapter::MenuAdapter(MenuModel* model, QWidget* menuOrMenuBar, MenuBar::WindowContext::Value)
    : QObject(model)
{
    construct(model, menuOrMenuBar);
}

// The base initialiser has already made sure that the item has a model, so the body can read it
// back. The item is then linked to the menu's own action, which makes its text, enabled state and
// visibility drive the menu's entry wherever the menu is shown.
MenuAdapter::MenuAdapter(MenuItem* item, QMenu* menu)
    : QObject(subMenuOf(item))
{
    construct(item ? item->menuModel() : nullptr, menu);
    linkToAction(item, menu ? menu->menuAction() : nullptr);
}

void MenuAdapter::construct(MenuModel* model, QWidget* menuOrMenuBar)
{
    m_WindowContext = MenuBar::WindowContext::EAllContexts;
    m_MenuObject = menuOrMenuBar;
    ULM_CONNECT(m_MenuObject, &QObject::destroyed, this, &MenuAdapter::onMenuObjectDestroyed);
    // Only a QMenu has its model registered and its row signals followed here. The top-level rows
    // of a menu bar are read once by the call below, while the sub-menus under them are registered
    // by createMenu.
    if (auto* menu = qobject_cast<QMenu*>(menuOrMenuBar))
        connectAndAddMenu(model, menu);
    else
        TESSEL_ASSERT_RETURN(qobject_cast<QMenuBar*>(menuOrMenuBar));
    // An empty model gives the range 0 to -1, for which the loop does not run.
    handleRowsInserted(model, menuOrMenuBar, 0, model ? model->count() - 1 : -1);
}

// Either the widget still exists or onMenuObjectDestroyed has emptied m_Actions. With a plain
// QMenu the actions are left to that menu; with a menu bar the shortcuts are cleared first, so
// that entries which outlive the adapter no longer react to keys.
MenuAdapter::~MenuAdapter()
{
    TESSEL_ASSERT_RETURN(m_MenuObject || m_Actions.isEmpty());
    if (!qobject_cast<QMenuBar*>(m_MenuObject))
        return;
    // Actions with a menu role may have been moved to an application menu: they go now.
    for (const QPointer<QAction>& action : qAsConst(m_Actions)) {
        TESSEL_ASSERT_CONTINUE(action);
        action->setShortcut(QKeySequence());
        if (action->menuRole() != QAction::NoRole)
            delete action.data();
    }
}

void MenuAdapter::connectAndAddMenu(MenuModel* model, QMenu* menu)
{
    TESSEL_ASSERT_RETURN(model && menu);
    m_Menus.insert(model, menu);
    ULM_CONNECT(model, &MenuModel::rowsInserted, this, &MenuAdapter::onRowsInserted);
    ULM_CONNECT(model, &MenuModel::rowsAboutToBeRemoved, this, &MenuAdapter::onRowsRemoved);
    ULM_CONNECT(model, &MenuModel::rowsMoved, this, &MenuAdapter::onRowsMoved);
    ULM_CONNECT(model, &MenuModel::modelAboutToBeReset, this, &MenuAdapter::onModelReseted);
    // A model deleted by its owner takes its native menu along (the model's key is only compared).
    connect(model, &QObject::destroyed, this, [this, model] {
        // Taking the entry out first means that no later lookup finds the dead model. The result
        // is null when the menu has been destroyed before its model.
        QMenu* shown = m_Menus.take(model);
        if (!shown)
            return;
        // A menu-bar entry is the menu's own action: the menu stays, empty.
        if (shown->menuAction()->parent() == shown) {
            for (QAction* action : shown->actions())
                action->deleteLater();
            return;
        }
        shown->deleteLater();
    });
}

// Creates the actions for rows first to last, both included, and recurses through createMenu for
// items that have a sub-menu. It serves the first fill as well as later insertions.
void MenuAdapter::handleRowsInserted(MenuModel* model, QWidget* menuOrMenuBar, int first, int last)
{
    TESSEL_ASSERT_RETURN(model && menuOrMenuBar);
    auto* bar = qobject_cast<QMenuBar*>(menuOrMenuBar);
    auto* menu = qobject_cast<QMenu*>(menuOrMenuBar);
    for (int row = first; row <= last; ++row) {
        MenuItem* item = model->getItemAt(row);
        TESSEL_ASSERT_CONTINUE(item);
        // Unique: an item removed and added again is connected once.
        connect(item, &MenuItem::menuModelAboutToChange, this, &MenuAdapter::onMenuModelAboutToChange,
                Qt::UniqueConnection);
        QAction* action = nullptr;
        if (bar) {
            ULM_CHECK(item->getLayoutItemType() == MenuBar::ItemType::EMenu);
            // addMenu returns the new menu's own action, so createMenu finds a menu already set on
            // it and fills that one instead of making another.
            action = bar->addMenu(new QMenu(bar));
            linkToAction(item, action);
        } else if (menu) {
            action = new QAction(menu);
            linkToAction(item, action);
            MenuItem* next = model->getItemAt(row + 1);
            // A null anchor appends. In the first fill the next item has no action yet, so each
            // row lands at the end; a single row inserted later at 1 goes before the action of the
            // item now at row 2.
            menu->insertAction(next ? m_Actions.value(next).data() : nullptr, action);
        }
        if (action && item->menuModel())
            createMenu(item->menuModel(), action);
    }
}

// Fills the menu that hangs on the action, creating it when there is none. The action's parent
// must be a widget, since it becomes the parent of a new menu.
void MenuAdapter::createMenu(MenuModel* model, QAction* action)
{
    TESSEL_ASSERT_RETURN(model && action);
    auto* actionParent = qobject_cast<QWidget*>(action->parent());
    ULM_CHECK(actionParent);
    QMenu* menu = action->menu();
    if (!menu) {
        menu = new QMenu(actionParent);
        action->setMenu(menu);
    }
    // Carries the enabled state of the entry over to the menu widget. The pair is tied to the
    // menu, not to the action, because an action can be given another menu later.
    auto* notifier = new Ulm::Utils::PropertyNotifier(action, "enabled", QMetaType::Bool, menu);
    new Ulm::Utils::PropertySetter(menu, "enabled", notifier);
    connectAndAddMenu(model, menu);
    handleRowsInserted(model, menu, 0, model->count() - 1);
}

void MenuAdapter::linkToAction(MenuItem* item, QAction* action)
{
    TESSEL_ASSERT_RETURN(item && action);
    m_Actions.insert(item, action);
    // The pointer serves only as a map key here; the item is already being destroyed and must not
    // be dereferenced.
    connect(item, &QObject::destroyed, this, [this, item] { m_Actions.remove(item); });

    // Separator and checkable are copied once and not followed, unlike the four properties bound
    // below. Checkable comes before the "checked" binding because only a checkable QAction can be
    // checked.
    action->setSeparator(item->isSeparator());
    action->setCheckable(item->isCheckable());
    ULM_CONNECT(action, &QAction::triggered, item, &MenuItem::trigger);

    // The bindings live with the action: an item shown again and again does not collect them.
    const struct {
        const char* name;
        QMetaType::Type type;
    } bindings[] = {{"text", QMetaType::QString}, {"checked", QMetaType::Bool}, {"enabled", QMetaType::Bool},
                    {"visible", QMetaType::Bool}};
    for (const auto& binding : bindings) {
        auto* notifier = new Ulm::Utils::PropertyNotifier(item, binding.name, binding.type, action);
        new Ulm::Utils::PropertySetter(action, binding.name, notifier);
    }

    // In QAction, visibility also affects whether the action is enabled, so the item's own enabled
    // state is applied again after every change of visibility.
    ULM_CONNECT(item, &MenuItem::isVisibleChanged, action, [=]() { action->setEnabled(item->isEnabled()); });

    // The contexts are compared as bit masks: an item that shares no bit with the adapter gets no
    // shortcut on its action.
    if (m_WindowContext & item->windowContext())
        Functor::connectAndExec([=] { action->setShortcut(item->getShortcut()); }, action, item,
                                &MenuItem::shortcutChanged);
    // The leading colon turns the source into a Qt resource path: "/img/a.svg" becomes
    // ":/img/a.svg". An empty source leaves the present icon in place.
    Functor::connectAndExec(
        [=] {
            if (!item->iconSource().isEmpty())
                action->setIcon(QIcon(QStringLiteral(":%1").arg(item->iconSource())));
        },
        action, item, &MenuItem::iconSourceChanged);

    // Items without a layout type must be kept out, since setActionDetails treats an unknown type
    // as a failed check.
    if (item->getLayoutItemType() != MenuBar::ItemType::EInvalid)
        setActionDetails(item, action);
}

// Runs after the item's shortcut was applied, so the standard keys set here replace it; a later
// shortcutChanged applies the item's own key again.
void MenuAdapter::setActionDetails(MenuItem* item, QAction* act) const
{
    TESSEL_ASSERT_RETURN(act);
    TESSEL_ASSERT_RETURN(item);
    // Qt's default role lets macOS move an entry to the application menu because of its text.
    // NoRole switches that off, and the cases below opt in one by one.
    act->setMenuRole(QAction::NoRole);
    const uint id = item->itemId();
    // The type has to be looked at first, because it decides which enumeration the id belongs to.
    switch (item->getLayoutItemType()) {
    case MenuBar::ItemType::EProviderAction:
        switch (id) {
        case Providers::MenuActionId::ActionAbout:
            act->setMenuRole(QAction::AboutRole);
            break;
        case Providers::MenuActionId::ActionPreferences:
            act->setMenuRole(QAction::PreferencesRole);
            act->setShortcut(QKeySequence(QKeySequence::Preferences));
            // Qt activates an ApplicationShortcut while any window of the application is active,
            // whereas a WidgetShortcut needs the focus on a widget that holds the action.
            act->setShortcutContext(Qt::ApplicationShortcut);
            break;
        case Providers::MenuActionId::ActionContactSortByFirstName:
        case Providers::MenuActionId::ActionContactSortByLastName:
        case Providers::MenuActionId::ActionContactShowOfflineContacts:
        case Providers::MenuActionId::ActionContactShowProfilePhotos:
            act->setCheckable(true);
            break;
        case Providers::MenuActionId::ActionHelp:
            act->setShortcut(QKeySequence(QKeySequence::HelpContents));
            act->setShortcutContext(Qt::WidgetShortcut);
            break;
        case Providers::MenuActionId::ActionUpdateEmergencyAddress:
            act->setMenuRole(QAction::ApplicationSpecificRole);
            break;
        default:
            break;
        }
        break;
    case MenuBar::ItemType::EMenuBarAction:
        switch (id) {
        case MenuBar::ActionId::EQuit:
            act->setMenuRole(QAction::QuitRole);
            act->setShortcutContext(Qt::WidgetShortcut);
            break;
        case MenuBar::ActionId::ESignOut:
            act->setShortcutContext(Qt::WidgetShortcut);
            act->setMenuRole(QAction::ApplicationSpecificRole);
            break;
        case MenuBar::ActionId::ESignIn:
        case MenuBar::ActionId::ECancelSignIn:
        case MenuBar::ActionId::EEditAccessCode:
        case MenuBar::ActionId::EEditServerAddress:
        case MenuBar::ActionId::ECheckForUpdates:
            act->setMenuRole(QAction::ApplicationSpecificRole);
            break;
        case MenuBar::ActionId::ECut:
        case MenuBar::ActionId::ECopy:
        case MenuBar::ActionId::EPaste:
        case MenuBar::ActionId::ESelectAll:
            act->setMenuRole(QAction::TextHeuristicRole);
            break;
        default:
            break;
        }
        break;
    case MenuBar::ItemType::EUlmAction:
    case MenuBar::ItemType::ECommsWindowAction:
    case MenuBar::ItemType::EMenu:
    case MenuBar::ItemType::EText:
    case MenuBar::ItemType::ESeparator:
        break;
    default:
        qCCritical(appUi).noquote() << "invalid type: " + enumToString(item->getLayoutItemType());
        ULM_CHECK(false);
        break;
    }
}

// One slot serves the models of all menus, so the sender tells which menu to change. It therefore
// works only when called through the signal.
void MenuAdapter::onRowsInserted(const QModelIndex&, int first, int last)
{
    auto* model = qobject_cast<MenuModel*>(sender());
    handleRowsInserted(model, m_Menus.value(model).data(), first, last);
}

// Connected to rowsAboutToBeRemoved, so the items can still be read from the model. The action
// leaves the menu at once, while its deletion waits for the event loop.
void MenuAdapter::onRowsRemoved(const QModelIndex&, int first, int last)
{
    auto* model = qobject_cast<MenuModel*>(sender());
    QMenu* menu = m_Menus.value(model).data();
    TESSEL_ASSERT_RETURN(model && menu);
    for (int row = first; row <= last; ++row) {
        MenuItem* item = model->getItemAt(row);
        if (!item)
            continue;
        if (QAction* action = m_Actions.value(item))
            menu->removeAction(action);
        cleanUp(item);
    }
}

// Runs after the model has moved its rows, but the native menu still has the old order, and all
// three positions count in that order. With A B C D, first 0, last 1 and row 3, the anchor is D
// and the result is C A B D. A row equal to the size gives no anchor, so the run goes to the end.
void MenuAdapter::onRowsMoved(const QModelIndex&, int first, int last, const QModelIndex&, int row)
{
    auto* model = qobject_cast<MenuModel*>(sender());
    QMenu* menu = m_Menus.value(model).data();
    TESSEL_ASSERT_RETURN(model && menu);
    const QList<QAction*> actions = menu->actions();
    if (first < 0 || last >= actions.size() || first > last)
        return;
    QAction* anchor = row >= 0 && row < actions.size() ? actions.at(row) : nullptr;
    // In order, each before the anchor: the moved run keeps its order.
    for (int position = first; position <= last; ++position) {
        QAction* moved = actions.at(position);
        menu->removeAction(moved);
        menu->insertAction(anchor, moved);
    }
}

// Connected to modelAboutToBeReset, while the old items are still there. The model stays
// registered, and its new content reaches the menu only through rowsInserted.
void MenuAdapter::onModelReseted()
{
    auto* model = qobject_cast<MenuModel*>(sender());
    TESSEL_ASSERT_RETURN(model);
    for (int row = 0; row < model->count(); ++row)
        cleanUp(model->getItemAt(row));
}

// Cuts the item off from the adapter, drops its action and then does the same for everything below
// it. The disconnect also removes the destroyed handler set in linkToAction.
void MenuAdapter::cleanUp(MenuItem* menuItem)
{
    TESSEL_ASSERT_RETURN(menuItem);
    disconnect(menuItem, nullptr, this, nullptr);
    if (m_Actions.contains(menuItem)) {
        if (QAction* action = m_Actions.take(menuItem)) {
            action->deleteLater();
            // It stops reacting to the key now, not when it is gone.
            action->setShortcut(QKeySequence());
        }
    } else {
        conditionFailed(Q_FUNC_INFO, "m_Actions.take(menuItem)");
    }
    if (MenuModel* subMenu = menuItem->menuModel())
        cleanUp(subMenu, true);
}

// Cleans all items of the model. With removeMenu false the menu and its registration stay, for a
// caller that wants to reuse the widget.
void MenuAdapter::cleanUp(MenuModel* menuModel, bool removeMenu)
{
    TESSEL_ASSERT_RETURN(menuModel);
    for (int row = 0; row < menuModel->count(); ++row)
        cleanUp(menuModel->getItemAt(row));
    if (!removeMenu)
        return;
    if (m_Menus.contains(menuModel)) {
        disconnect(menuModel, nullptr, this, nullptr);
        if (QMenu* menu = m_Menus.take(menuModel))
            menu->deleteLater();
    } else {
        conditionFailed(Q_FUNC_INFO, "m_Menus.take(menuModel)");
    }
}

void MenuAdapter::onMenuModelAboutToChange(MenuModel* oldModel, MenuModel* newModel)
{
    QAction* action = m_Actions.value(qobject_cast<MenuItem*>(sender())).data();
    TESSEL_ASSERT_RETURN(action);
    // A menu's own action (an entry of a menu bar, or the menu given with an item) belongs to that
    // menu: deleting the menu would take the entry along. The menu stays and shows the new model.
    QMenu* ownMenu = oldModel ? m_Menus.value(oldModel).data() : nullptr;
    if (ownMenu && action->parent() == ownMenu) {
        // The old entries must go before the new model is added to the same widget, and the old
        // model is disconnected so that its later changes no longer reach this menu.
        cleanUp(oldModel, false);
        m_Menus.remove(oldModel);
        disconnect(oldModel, nullptr, this, nullptr);
        if (newModel) {
            connectAndAddMenu(newModel, ownMenu);
            handleRowsInserted(newModel, ownMenu, 0, newModel->count() - 1);
        }
        return;
    }
    // Detaching comes first: the old menu is only deleted later, and createMenu would otherwise
    // find it on the action and fill a menu that is about to go.
    action->setMenu(nullptr);
    if (oldModel)
        cleanUp(oldModel, true);
    if (newModel)
        createMenu(newModel, action);
}

void MenuAdapter::onMenuObjectDestroyed()
{
    // The actions and menus went with the widget.
    m_MenuObject = nullptr;
    // Emptying the map also satisfies the condition checked in the destructor. The adapter deletes
    // itself later because it is still inside the widget's destroyed signal.
    m_Actions.clear();
    m_Menus.clear();
    deleteLater();
}

// Whether to take the action's shortcut is decided once, before the first update writes to the
// item. An item that came with its own key keeps it through all later changes of the action.
MenuItemAdapter::MenuItemAdapter(MenuItem* menuItem, const QAction* action)
    : QObject(menuItem)
    , m_TakeShortcut(menuItem && menuItem->getShortcut().isEmpty())
{
    TESSEL_ASSERT_RETURN(menuItem);
    m_MenuItem = menuItem;
    ULM_CONNECT(action, &QAction::changed, this, &MenuItemAdapter::onQActionChanged);
    // Signal to signal: listeners of the action are told, but QAction::trigger does not run, so
    // this does not toggle a checkable action.
    ULM_CONNECT(menuItem, &MenuItem::triggered, action, &QAction::triggered);
    updateMenuItem(action);
}

// The item needs its sub-menu model beforehand; unlike the MenuAdapter constructor for an item,
// none is created here.
MenuItemAdapter::MenuItemAdapter(MenuItem* menuItem, const QMenu* menu)
    : MenuItemAdapter(menuItem, menu ? menu->menuAction() : nullptr)
{
    if (menuItem)
        createSubItems(menuItem->menuModel(), menu);
    else
        TESSEL_ASSERT_FAILED(menuItem, Return);
}

// QAction::changed does not say what changed, so everything is copied each time. An empty action
// text keeps the item's text, and enabled and visible are reported to the aggregator under the
// action as sender.
void MenuItemAdapter::updateMenuItem(const QAction* action)
{
    TESSEL_ASSERT_RETURN(action);
    if (!m_MenuItem)
        return;
    m_MenuItem->setIsSeparator(action->isSeparator());
    m_MenuItem->setIsCheckable(action->isCheckable());
    m_MenuItem->setIsChecked(action->isChecked());
    if (!action->text().isEmpty())
        m_MenuItem->setText(action->text());
    if (m_TakeShortcut)
        m_MenuItem->setShortcut(action->shortcut());
    m_MenuItem->getAggregator()->setEnabledBySender(action->isEnabled(), action);
    m_MenuItem->getAggregator()->setVisibleBySender(action->isVisible(), action);
}

void MenuItemAdapter::onQActionChanged()
{
    updateMenuItem(qobject_cast<const QAction*>(sender()));
}

// Copies one level: the entries present now, without their own sub-menus. Each item is filled from
// its action before it joins the model.
void MenuItemAdapter::createSubItems(MenuModel* menuModel, const QMenu* menu)
{
    TESSEL_ASSERT_RETURN(menu && menuModel);
    for (QAction* action : menu->actions()) {
        auto* item = new MenuItem(QString(), menuModel, menuModel->windowContext());
        new MenuItemAdapter(item, action);
        menuModel->addMenuItem(item);
    }
}

namespace {

// Sub-menus already on the way down are not copied again: a menu that holds itself ends there.
MenuModel* copyMenu(const QMenu* menu, QObject* parent, QList<const QMenu*>* path)
{
    auto* model = new MenuModel(parent, MenuBar::WindowContext::EAllContexts);
    path->append(menu);
    for (QAction* action : menu->actions()) {
        auto* item = new MenuItem(action->text(), model, model->windowContext());
        new MenuItemAdapter(item, action);
        // If A holds B and B holds A, the path is A, B when the inner A is reached, so that entry
        // becomes an item without a sub-menu.
        if (QMenu* subMenu = action->menu(); subMenu && !path->contains(subMenu))
            item->setMenuModel(copyMenu(subMenu, item, path));
        model->addMenuItem(item);
    }
    // Only the current branch counts: a sub-menu that appears under two siblings is copied for
    // both.
    path->removeLast();
    return model;
}

} // namespace

// The list of entries is a snapshot, but each item goes on following its action. A null menu gives
// null; otherwise the model is created with the given parent, so a caller that passes none has to
// delete it.
MenuModel* MenuModel::createModelFromQMenu(const QMenu* menu, QObject* parent)
{
    TESSEL_ASSERT_RETURN_VALUE(menu, nullptr);
    QList<const QMenu*> path;
    return copyMenu(menu, parent, &path);
}

} // namespace Menu
} // namespace Utils
