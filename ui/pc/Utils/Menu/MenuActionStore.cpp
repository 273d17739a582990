#include "ui/pc/Utils/Menu/MenuActionStore.h"

#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/MediaEngine/Call.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "ui/pc/Models/TabbedCommunicationsModel.h"
#include "ui/pc/Providers/MenuActionProvider.h"
#include "ui/pc/Utils/Actions/CommunicationsWindowMenuActions.h"
#include "ui/pc/Utils/AggregationEnabler.h"
#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/Utils/Checks.h"
#include "ui/pc/Utils/CommunicationSessionUiData.h"
#include "ui/pc/Utils/EnumToString.h"
#include "ui/pc/Utils/Menu/CommsActionsHandler.h"
#include "ui/pc/Utils/Menu/IncomingCallHandler.h"
#include "ui/pc/Utils/Menu/MenuAdapter.h"
#include "ui/pc/Utils/Menu/MenuBarHandler.h"
#include "ui/pc/Utils/Menu/MenuItem.h"
#include "ui/pc/Utils/MenuBar/ActionGroupId.h"
#include "ui/pc/Utils/MenuBar/MenuBarTexts.h"
#include "ui/pc/Utils/MenuBar/TextId.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMetaEnum>

namespace Utils {

MenuActionStore::MenuActionStore(QObject* parent) : QObject(parent) {}

MenuActionStore::MenuActionStore(const Ulm::Actions::Provider* actionsProvider,
                                 Actions::ParticipantMenuActions* participantActions,
                                 Ulm::Controllers::CommunicationSession* session, bool, QObject* window,
                                 QObject* parent)
    : QObject(parent)
    , m_ParticipantMenuActions(participantActions)
    , m_ActionsProvider(actionsProvider)
    , m_Session(session)
    , m_Window(window)
{
    qCInfo(appUi) << "store: " << this;
}

MenuActionStore::~MenuActionStore()
{
    // Items that die with the Qt children from here on are no surprise.
    for (const QPointer<Menu::MenuItem>& item : qAsConst(m_MenuItems))
        if (item)
            disconnect(item.data(), &Menu::MenuItem::aboutToBeDestroyed, this, nullptr);
}

void MenuActionStore::setTabbedCommunicationsModel(Models::TabbedCommunicationsModel* model)
{
    m_Tabs = model;
}

CommunicationSessionUiData* MenuActionStore::getCommsUiData() const
{
    return qobject_cast<CommunicationSessionUiData*>(parent());
}

Menu::MenuItem* MenuActionStore::findMenuItem(int id) const
{
    return m_MenuItems.value(id).data();
}

QObject* MenuActionStore::getMenuItem(int id) const
{
    return findMenuItem(id);
}

QObject* MenuActionStore::getVoterObject(int id, QObject* context) const
{
    Menu::MenuItem* item = findMenuItem(id);
    return item ? item->getCreateVoter(context) : nullptr;
}

namespace {

template <typename E>
bool keyText(int number, QString* text)
{
    if (!QMetaEnum::fromType<E>().valueToKey(number))
        return false;
    *text = enumToString(E(number));
    return true;
}

} // namespace

QString MenuActionStore::numberText(int number)
{
    QString text;
    if (keyText<MenuBar::Context::Value>(number, &text) || keyText<MenuBar::ItemType::Value>(number, &text)
        || keyText<MenuBar::MenuId::Value>(number, &text) || keyText<MenuBar::ActionId::Value>(number, &text)
        || keyText<MenuBar::ActionGroupId::Value>(number, &text) || keyText<MenuBar::TextId::Value>(number, &text))
        return text;
    if (Ulm::Actions::Action::isValid(number))
        return Ulm::Actions::Action::enumToString(Ulm::Actions::Action::Id(number));
    return QString();
}

QString MenuActionStore::getText(MenuBar::MenuId::Value id) const
{
    return MenuBar::getText(id);
}

QString MenuActionStore::getText(MenuBar::ActionId::Value id) const
{
    return MenuBar::getText(id);
}

QString MenuActionStore::getText(Ulm::Actions::Action::Id id, MenuBar::Context::Value context) const
{
    return MenuBar::getText(id, context, getCommsUiData() != nullptr, m_ActionsProvider);
}

Menu::MenuItem* MenuActionStore::createMenuItem(const MenuBarLayout::Item& item, Menu::MenuModel* model)
{
    Menu::MenuItem* menuItem = Menu::MenuItem::fromLayoutItem(item, model);
    setText(menuItem);
    if (!menuItem)
        return nullptr;
    switch (item.getType()) {
    case MenuBar::ItemType::EUlmAction:
    case MenuBar::ItemType::EProviderAction:
    case MenuBar::ItemType::EMenuBarAction:
    case MenuBar::ItemType::EMenu:
    case MenuBar::ItemType::EText:
        m_MenuItems.insert(item.getId(), menuItem);
        ULM_CONNECT(menuItem, &Menu::MenuItem::aboutToBeDestroyed, this,
                    &MenuActionStore::menuItemAboutToBeDestroyed);
        break;
    default:
        break;
    }
    return menuItem;
}

void MenuActionStore::setText(Menu::MenuItem* menuItem) const
{
    TESSEL_ASSERT_RETURN(menuItem);
    QString text;
    const int id = int(menuItem->itemId());
    switch (menuItem->getLayoutItemType()) {
    case MenuBar::ItemType::EUlmAction:
        text = getText(Ulm::Actions::Action::Id(id), menuItem->getContext());
        break;
    case MenuBar::ItemType::EMenuBarAction:
        text = getText(MenuBar::ActionId::Value(id));
        break;
    case MenuBar::ItemType::EMenu:
        text = getText(MenuBar::MenuId::Value(id));
        break;
    case MenuBar::ItemType::EProviderAction:
    case MenuBar::ItemType::ECommsWindowAction:
    case MenuBar::ItemType::EText:
    case MenuBar::ItemType::ESeparator:
        break;
    default:
        ULM_CHECK(false);
        break;
    }
    if (!text.isEmpty())
        menuItem->setText(text);
}

bool MenuActionStore::event(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        for (const QPointer<Menu::MenuItem>& item : qAsConst(m_MenuItems))
            if (item)
                setText(item.data());
    }
    return QObject::event(event);
}

void MenuActionStore::menuItemAboutToBeDestroyed()
{
    qCCritical(appUi).noquote() << Q_FUNC_INFO << "MenuItem destroyed before MenuActionStore containing it was destroyed";
}

void MenuActionStore::populateMenu(Menu::MenuItem* menuItem, const MenuBarLayout::Item& layoutItem)
{
    TESSEL_ASSERT_RETURN(menuItem);
    TESSEL_ASSERT_RETURN(layoutItem.getType() == MenuBar::ItemType::EMenu);
    Menu::MenuModel* model = menuItem->menuModel();
    if (!model) {
        model = new Menu::MenuModel(menuItem, menuItem->windowContext());
        menuItem->setMenuModel(model);
    }
    for (const MenuBarLayout::Item& subItem : layoutItem.getSubItems())
        populateMenu(model, subItem);
}

void MenuActionStore::populateMenu(Menu::MenuModel* menu, const MenuBarLayout::Item& layoutItem)
{
    TESSEL_ASSERT_RETURN(menu);
    switch (layoutItem.getType()) {
    case MenuBar::ItemType::EUlmAction:
    case MenuBar::ItemType::EProviderAction:
    case MenuBar::ItemType::EMenuBarAction:
    case MenuBar::ItemType::ECommsWindowAction:
        if (Menu::MenuItem* item = createMenuItem(layoutItem, menu)) {
            connectMenuItem(item);
            menu->addMenuItem(item);
        }
        break;
    case MenuBar::ItemType::EActionGroup:
        if (layoutItem.getId() == MenuBar::ActionGroupId::EVoiceMailCommsActions) {
            // The voicemail box's call-back entries: a layout of their own, filtered, filled into
            // this menu by a nested handler.
            MenuBarLayout layout(layoutItem.getWindowContext());
            layout.createLayout(MenuBar::Context::EVoiceMailCommsActions);
            MenuBarLayoutFilter(m_SessionMgr ? m_SessionMgr->config() : nullptr, layout);
            auto* nested = new MenuBarHandler(layout, m_MenuActionProvider, m_TextFieldActionsHandler, menu);
            nested->createActions(menu);
            // They act on the voicemail box's contact through the contact actions handler, which
            // comes with the participant menus; until then they would do nothing, so they stay
            // out of sight.
            for (const MenuBarLayout::Item& item : layout.getSubItems()) {
                Menu::MenuItem* menuItem = nested->findMenuItem(item.getId());
                TESSEL_ASSERT_BREAK(menuItem);
                menuItem->getAggregator()->setVisibleBySender(false, nested);
            }
        }
        // The other groups are filled by handlers of their own, where they exist.
        break;
    case MenuBar::ItemType::EMenu:
        // The default call type and availability menus come from their own providers.
        if (layoutItem.getId() == MenuBar::MenuId::EDefaultCallType || layoutItem.getId() == MenuBar::MenuId::EAvailability)
            break;
        if (Menu::MenuItem* item = createMenuItem(layoutItem, menu)) {
            populateMenu(item, layoutItem);
            menu->addMenuItem(item);
        }
        break;
    case MenuBar::ItemType::EText:
        if (Menu::MenuItem* item = createMenuItem(layoutItem, menu))
            menu->addMenuItem(item);
        break;
    case MenuBar::ItemType::ESeparator:
        menu->addMenuItem(Menu::MenuItem::fromLayoutItem(layoutItem, menu));
        break;
    case MenuBar::ItemType::ELayout: {
        MenuBarLayout layout(layoutItem.getWindowContext());
        const auto context = MenuBar::Context::Value(layoutItem.getId());
        layout.createLayout(context == MenuBar::Context::EInvalid ? layout.getContext() : context);
        const Ulm::Configuration::Config* config = m_SessionMgr ? m_SessionMgr->config() : nullptr;
        ULM_CHECK(config);
        ULM_CHECK(layout.countItems(layoutItem.getType(), layoutItem.getId()) == 0);
        for (const MenuBarLayout::Item& item : layout.getSubItems())
            populateMenu(menu, item);
        createLayoutHandler(layout, context);
        break;
    }
    default:
        qCCritical(appUi).noquote() << QStringLiteral("invalid type: ") + enumToString(layoutItem.getType());
        ULM_CHECK(false);
        break;
    }
}

void MenuActionStore::createLayoutHandler(const MenuBarLayout& layout, MenuBar::Context::Value context)
{
    if (m_HandledContexts.contains(context))
        return;
    m_HandledContexts.append(context);
    switch (context) {
    case MenuBar::Context::EIncomingCall:
        TESSEL_ASSERT_BREAK(m_SessionMgr);
        new IncomingCallHandler(*this, layout, m_SessionMgr->callController(), this);
        break;
    case MenuBar::Context::ECommsActions:
        new CommsActionsHandler(*this, layout, m_Session.data(), m_ActionsProvider, this);
        break;
    case MenuBar::Context::ECommsContactActions:
        // The contact entries of the session are bound by the contact actions handler, which
        // comes with the participant menus; until then they would do nothing, so they stay out
        // of sight.
        for (const MenuBarLayout::Item& item : layout.getSubItems()) {
            Menu::MenuItem* menuItem = findMenuItem(item.getId());
            TESSEL_ASSERT_BREAK(menuItem);
            menuItem->getAggregator()->setVisibleBySender(false, this);
        }
        break;
    default:
        qCCritical(appUi).noquote() << QStringLiteral("invalid id: ") + numberText(context);
        ULM_CHECK(false);
        break;
    }
}

void MenuActionStore::connectMenuItem(Menu::MenuItem* menuItem)
{
    TESSEL_ASSERT_RETURN(menuItem);
    const int id = int(menuItem->itemId());
    switch (menuItem->getLayoutItemType()) {
    case MenuBar::ItemType::EUlmAction:
        // Bound by the session actions handler.
        break;
    case MenuBar::ItemType::EProviderAction: {
        TESSEL_ASSERT_RETURN(m_MenuActionProvider);
        if (QAction* action = m_MenuActionProvider->getAction(Providers::MenuActionId::Value(id)))
            new Menu::MenuItemAdapter(menuItem, action);
        break;
    }
    case MenuBar::ItemType::EMenuBarAction:
        connectMenuItem(MenuBar::ActionId::Value(id), menuItem);
        break;
    case MenuBar::ItemType::ECommsWindowAction: {
        TESSEL_ASSERT_RETURN(m_CommsWindowMenuActions);
        using WindowActions = Actions::CommunicationsWindowMenuActions;
        if (QAction* action = m_CommsWindowMenuActions->getAction(WindowActions::ActionType(id)))
            new Menu::MenuItemAdapter(menuItem, action);
        else if (AggregationEnabler* enabler = menuItem->getAggregator())
            enabler->setVisibleBySender(false, this);
        break;
    }
    default:
        qCCritical(appUi).noquote() << QStringLiteral("invalid type: ") + enumToString(menuItem->getLayoutItemType());
        ULM_CHECK(false);
        break;
    }
}

void MenuActionStore::connectMenuItem(MenuBar::ActionId::Value id, Menu::MenuItem* menuItem)
{
    TESSEL_ASSERT_RETURN(menuItem);
    using Models::TabbedCommunicationsModel;
    switch (id) {
    case MenuBar::ActionId::ECloseTab: {
        TESSEL_ASSERT_RETURN(m_Tabs);
        ULM_CONNECT(menuItem, &Menu::MenuItem::triggered, m_Tabs.data(), &TabbedCommunicationsModel::closeActiveTab);
        AggregationEnabler* enabler = menuItem->getAggregator();
        if (!enabler)
            break;
        enabler->setEnabledBySender(m_Tabs->rowCount() > 0, this);
        ULM_CONNECT(m_Tabs.data(), &TabbedCommunicationsModel::countChanged, enabler,
                    [enabler, this](int count) { enabler->setEnabledBySender(count > 0, this); });
        break;
    }
    case MenuBar::ActionId::ESelectNextTab:
        TESSEL_ASSERT_RETURN(m_Tabs);
        ULM_CONNECT(menuItem, &Menu::MenuItem::triggered, m_Tabs.data(), &TabbedCommunicationsModel::selectNextTab);
        break;
    case MenuBar::ActionId::ESelectPreviousTab:
        TESSEL_ASSERT_RETURN(m_Tabs);
        ULM_CONNECT(menuItem, &Menu::MenuItem::triggered, m_Tabs.data(),
                    &TabbedCommunicationsModel::selectPreviousTab);
        break;
    default:
        break;
    }
}

} // namespace Utils
