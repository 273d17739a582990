/*
 * Builds the tree of menu items for a menu bar from its layout and keeps the entries that act on a
 * window tied to the current one. The constructors only store the layout and the helpers;
 * createActions later makes the items, either as top menus in a model of the handler's own or
 * straight into a model it is given. setWindow moves the window entries from one window to the
 * next, looking them up by id, so it touches only items that exist by then. The bound window is
 * held twice, as the guarded m_Window and as the plain m_BoundWindow, and both change together.
 */
#include "ui/pc/Utils/Menu/MenuBarHandler.h"

#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/LoggingCategories.h"
#include "ui/pc/Utils/AggregationEnabler.h"
#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/Utils/CommunicationSessionUiData.h"
#include "ui/pc/Utils/EnumToString.h"
#include "ui/pc/Utils/Menu/MenuItem.h"
#include "ui/pc/Utils/MenuBar/ActionId.h"
#include "ui/pc/Utils/MenuBar/MenuId.h"
#include "ui/pc/libqml/window/Window.h"

#include <QCoreApplication>

namespace Utils {

MenuBarHandler::MenuBarHandler(const MenuBarLayout& layout, Ulm::Sessions::SessionManagerBase* sessionManager,
                               const Providers::MenuActionProvider* menuActionProvider,
                               const Providers::Factory* factory,
                               const Actions::CommunicationsWindowMenuActions* commsWindowMenuActions,
                               Actions::ParticipantMenuActions* participantActions,
                               const TextFieldActionsHandler* textFieldActionsHandler, QObject* window,
                               QObject* parent)
    : MenuActionStore(nullptr, participantActions, nullptr, false, window, parent)
    , CTraceClassScope("AppLogger", QStringLiteral("MenuBarHandler"))
    , m_Layout(layout)
    , m_BoundWindow(window)
{
    m_MenuActionProvider = menuActionProvider;
    m_SessionMgr = sessionManager;
    m_CommsWindowMenuActions = commsWindowMenuActions;
    m_ProvidersFactory = factory;
    setTextFieldActionsHandler(textFieldActionsHandler, true);
    // Session and actions provider come from the UI data, not from arguments. The values handed in
    // are stored first, so they are in place even when a failed assertion ends the constructor
    // early.
    CommunicationSessionUiData* commsUiData = getCommsUiData();
    TESSEL_ASSERT_RETURN(commsUiData);
    m_Session = commsUiData->getSession();
    m_ActionsProvider = commsUiData->sessionActionsProvider();
    TESSEL_ASSERT_RETURN(m_ActionsProvider);
}

namespace {

// Accepts a parent as window only if it is a widget or a QML window. A nested handler whose parent
// is some other object, such as another handler, therefore starts without a window.
QObject* windowOf(QObject* parent)
{
    if (parent && (parent->isWidgetType() || qobject_cast<QML::Window*>(parent)))
        return parent;
    return nullptr;
}

} // namespace

MenuBarHandler::MenuBarHandler(const MenuBarLayout& layout, const Providers::MenuActionProvider* menuActionProvider,
                               const TextFieldActionsHandler* textFieldActionsHandler, QObject* parent)
    : MenuActionStore(nullptr, nullptr, nullptr, false, windowOf(parent), parent)
    , CTraceClassScope("AppLogger", QStringLiteral("MenuBarHandler"))
    , m_Layout(layout)
    , m_BoundWindow(windowOf(parent))
{
    m_MenuActionProvider = menuActionProvider;
    setTextFieldActionsHandler(textFieldActionsHandler, true);
}

void MenuBarHandler::createActions(Menu::MenuModel* model)
{
    ULM_CHECK(!m_Layout.getSubItems().isEmpty());
    // Items left from an earlier run stop a second one here, before entries could be made twice.
    TESSEL_ASSERT_RETURN(m_MenuItems.isEmpty());
    if (!model) {
        TESSEL_ASSERT_RETURN(!m_MenuModel);
        m_MenuModel = new Menu::MenuModel(this, m_Layout.getWindowContext());
        model = m_MenuModel;
    }
    m_ActionsCreated = true;
    for (const MenuBarLayout::Item& layoutItem : m_Layout.getSubItems()) {
        qCDebug(appUi).noquote() << QStringLiteral(" Item id: ") + numberText(layoutItem.getId())
                                        + QStringLiteral(" count: ") + QString::number(layoutItem.getSubItems().size());
        // A model given by the caller is an existing menu, so the layout's entries go straight
        // into it. Only the handler's own model is a bar, whose top entries must all be menus; an
        // entry of another type is skipped and the loop goes on.
        if (model != m_MenuModel) {
            populateMenu(model, layoutItem);
            continue;
        }
        TESSEL_ASSERT_CONTINUE(layoutItem.getType() == MenuBar::ItemType::EMenu);
        Menu::MenuItem* menuItem = createMenuItem(layoutItem, model);
        if (!menuItem)
            continue;
        // The sub-menu is filled before its state is read, as an unfilled one would count as empty
        // and be hidden. Hiding is a vote with this handler as sender; the item still joins the
        // model.
        populateMenu(menuItem, layoutItem);
        // A top menu without a single entry is left out of the bar, but a conversations menu that
        // holds a caption or separator stays.
        const Menu::MenuModel::ItemsState state = menuItem->menuModel()->getItemsState(true);
        const bool keepConversations =
            layoutItem.getId() == MenuBar::MenuId::EConversations && state.hasSeparatorOrLabel;
        if (state.isEmpty && !keepConversations)
            menuItem->getAggregator()->setVisibleBySender(false, this);
        model->addMenuItem(menuItem);
    }
}

void MenuBarHandler::setWindow(QObject* window)
{
    if (window == m_BoundWindow)
        return;
    static const MenuBar::ActionId::Value windowItems[] = {
        MenuBar::ActionId::EMinimize,   MenuBar::ActionId::EZoom,          MenuBar::ActionId::EClose,
        MenuBar::ActionId::ECloseTab,   MenuBar::ActionId::ESelectNextTab, MenuBar::ActionId::ESelectPreviousTab,
        MenuBar::ActionId::EAlwaysOnTop};
    QObject* oldWindow = m_BoundWindow;
    if (oldWindow) {
        for (MenuBar::ActionId::Value id : windowItems) {
            Menu::MenuItem* item = findMenuItem(id);
            if (!item)
                continue;
            // The old window's links are cut item by item, so connections from these items to
            // other receivers survive. Always on top is also linked from window to item, hence the
            // second disconnect.
            disconnect(item, nullptr, oldWindow, nullptr);
            if (id == MenuBar::ActionId::EAlwaysOnTop)
                disconnect(oldWindow, nullptr, item, nullptr);
        }
        // This also drops the destroyed handler set below, so the later end of a replaced window
        // cannot unbind its successor.
        disconnect(oldWindow, nullptr, this, nullptr);
    }
    // Both pointers change before the items are reconnected, because connectWindowMenuItem is not
    // passed the window. It runs for a null window too.
    m_BoundWindow = window;
    m_Window = window;
    if (window)
        ULM_CONNECT(m_Window, &QObject::destroyed, this, [=]() { setWindow(nullptr); });
    for (MenuBar::ActionId::Value id : windowItems)
        if (Menu::MenuItem* item = findMenuItem(id))
            connectWindowMenuItem(item, id);
    // Sent last, so receivers find the items already bound to the new window.
    emit windowChanged(window);
}

QString MenuBarHandler::elideText(const QString& text, int maxLength, int reservedLength)
{
    int limit = maxLength;
    // With a maximum of 40 and a reserve of 30 the limit is max(10, 20) = 20: a text of 20
    // characters is returned whole, one of 21 keeps its first 19.
    if (reservedLength > 0)
        limit = qMax(maxLength - reservedLength, maxLength / 2);
    // The floor of 0 matters because QString::left returns the whole string for a negative count.
    if (text.size() > limit)
        return text.left(qMax(limit - 1, 0)) + QCoreApplication::translate("Utils::MenuBarHandler", "...");
    return text;
}

} // namespace Utils
