/*
 * Builds menu items from a layout tree and binds them to what they trigger and to the conditions
 * that show, enable or check them. populateMenu walks the tree: an item is created, wired by type
 * and id, then added; submenus and embedded layouts recurse, and action groups hand over to
 * handlers. The id table filled by createMenuItem is shared state, through which handlers and text
 * updates find their items. Wiring happens during creation, so the session manager, providers,
 * window and text-field handler an entry needs have to be set before the menu is populated.
 */
#include "ui/pc/Utils/Menu/MenuActionStore.h"

#include "outside/hx2/Backtrace.h"
#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Controllers/CallController.h"
#include "outside/ulm/Controllers/ChatInterface.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Data/CommsSessionParticipant.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/LoginHandler.h"
#include "outside/ulm/Models/Timeline.h"
#include "outside/ulm/Utils/PropertyNotifier.h"
#include "outside/ulm/MediaEngine/Call.h"
#include "outside/ulm/MediaEngine/IMediaHandlerAudio.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/Settings.h"
#include "ui/pc/Application.h"
#include "ui/pc/Models/TabbedCommunicationsModel.h"
#include "ui/pc/Providers/DefaultCallActionProvider.h"
#include "ui/pc/Providers/MenuActionProvider.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Utils/Actions/CommunicationsWindowMenuActions.h"
#include "ui/pc/Utils/AggregationEnabler.h"
#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/Utils/CallSettingsToolbarHelper.h"
#include "ui/pc/Utils/Checks.h"
#include "ui/pc/Utils/Actions/ParticipantMenuActions.h"
#include "ui/pc/Utils/ContactCardData.h"
#include "ui/pc/Utils/MenuHandler.h"
#include "ui/pc/Utils/CommunicationSessionUiData.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"
#include "ui/pc/Utils/EnumToString.h"
#include "ui/pc/Utils/Functor.h"
#include "ui/pc/Utils/LanguageChangeHelper.h"
#include "ui/pc/Utils/Menu/CommsActionsHandler.h"
#include "outside/ulm/Models/SelectionHandler.h"
#include "ui/pc/Utils/Menu/CommsParticipantsHandler.h"
#include "ui/pc/Utils/Menu/ContactActionsHandler.h"
#include "ui/pc/Utils/Menu/CurrentCommunicationsHandler.h"
#include "ui/pc/Utils/Menu/GroupsHandler.h"
#include "ui/pc/Utils/Menu/IncomingCallHandler.h"
#include "ui/pc/Utils/Menu/MenuAdapter.h"
#include "ui/pc/Utils/Menu/MenuBarHandler.h"
#include "ui/pc/Utils/Menu/MenuItem.h"
#include "ui/pc/Utils/Menu/TransferConferenceHandler.h"
#include "ui/pc/Utils/MenuBar/ActionGroupId.h"
#include "ui/pc/Utils/MenuBar/MenuBarTexts.h"
#include "ui/pc/Utils/MenuBar/TextId.h"
#include "ui/pc/Utils/PropertyNotifier11.h"
#include "ui/pc/Utils/TextFieldActionsHandler.h"
#include "ui/pc/Utils/UniqueConnect.h"
#include "ui/pc/libqml/components/CommunicationsWindow.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/libqml/components/LoginWindow.h"
#include "ui/pc/libqml/components/MainWindow.h"
#include "ui/pc/libqml/window/Window.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QMetaEnum>
#include <QWidget>
#include <QWindow>

namespace Utils {

namespace {

// Configuration values of the check-for-updates entry.
constexpr int kCheckForUpdatesAllowed = 216;
constexpr int kCheckForUpdatesShown = 219;
// The core's chat type of a session without a participants menu.
constexpr int kChatTypeWithoutParticipants = 5;

// A pointer as it appears in debug lines: all its digits.
QString pointerText(const void* pointer)
{
    if (!pointer)
        return QStringLiteral("NULL");
    // The field is two hex digits per byte wide and padded with zeros, so on a 64-bit build the
    // address 1234 (hex) prints as 0x0000000000001234 and addresses in the log line up.
    return QStringLiteral("0x%1").arg(quintptr(pointer), int(sizeof(void*) * 2), 16, QLatin1Char('0'));
}

// The id of a layout item as the debug lines name it.
QString layoutIdText(const MenuBarLayout::Item& item)
{
    // An id has a meaning only together with the item's type, so the type picks the enum that
    // names it. Provider actions are printed as the bare number, and the last branch tries one
    // enum after another through numberText.
    switch (item.getType()) {
    case MenuBar::ItemType::EProviderAction:
        return QStringLiteral("Providers::MenuActionId (%1)").arg(item.getId());
    case MenuBar::ItemType::ECommsWindowAction:
        return enumToString(Actions::CommunicationsWindowMenuActions::ActionType(item.getId()));
    case MenuBar::ItemType::ESeparator:
    case MenuBar::ItemType::EInvalid:
        return QStringLiteral("no id");
    default:
        return MenuActionStore::numberText(item.getId());
    }
}

// The configuration that filters embedded layouts: the store's session's, else the signed-in one.
const Ulm::Configuration::Config* filterConfig(Ulm::Sessions::SessionManagerBase* sessionMgr)
{
    // The store's own session comes first, so a menu built for a session other than the
    // application's current one is filtered by that session's settings. Without either session the
    // result is null.
    if (sessionMgr)
        return sessionMgr->config();
    auto* app = qobject_cast<Application*>(QCoreApplication::instance());
    Ulm::Sessions::SessionManagerBase* session = app ? app->currentSession() : nullptr;
    return session ? session->config() : nullptr;
}

// A native menu that only feeds a model's items goes with the model. It is deleted at once: a
// deferred deletion would never run for a model destroyed after the event loop has ended.
void deleteWithModel(QMenu* qMenu, Menu::MenuModel* model)
{
    // The connection names no receiver, so it lasts as long as the model. The native menu must
    // have no other owner, or it would be deleted twice; both users of this function therefore
    // create it without a parent.
    QObject::connect(model, &QObject::destroyed, [qMenu] { delete qMenu; });
}

} // namespace

// A store made this way starts with a null provider, participant actions, session and window.
// While one of these is null, the entries that depend on it go without that part of their wiring.
MenuActionStore::MenuActionStore(QObject* parent) : MenuActionStore(nullptr, nullptr, nullptr, false, nullptr, parent)
{
}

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
    qCInfo(appUi).nospace() << "store: " << this;
    // Widgets hear of language changes themselves.
    if (!parent || !parent->isWidgetType())
        LanguageChangeHelper::Subscribe(this);
}

MenuActionStore::~MenuActionStore()
{
    qCInfo(appUi).nospace() << "store: " << this;
    // Items that die with the Qt children from here on are no surprise.
    for (const QPointer<Menu::MenuItem>& item : qAsConst(m_MenuItems))
        if (item)
            disconnect(item.data(), &Menu::MenuItem::aboutToBeDestroyed, this, nullptr);
}

void MenuActionStore::setTabbedCommunicationsModel(Models::TabbedCommunicationsModel* model)
{
    m_Tabs = model;
}

// The type of the store's QObject parent tells what the store serves: a session's UI data, a login
// window, the main window or a participant. The getters that cast the parent return null in a
// store of another kind, and giving a store a different parent would change which of its entries
// can be bound.
CommunicationSessionUiData* MenuActionStore::getCommsUiData() const
{
    return qobject_cast<CommunicationSessionUiData*>(parent());
}

QSharedPointer<Ulm::Contacts::Contacts> MenuActionStore::getContactsManager() const
{
    // No store has a menu handler in this program; the session manager's contacts serve.
    if (m_SessionMgr)
        return m_SessionMgr->contactsManager();
    return {};
}

QML::LoginWindow* MenuActionStore::getLoginWindow() const
{
    return qobject_cast<QML::LoginWindow*>(parent());
}

// A parent that is a main window wins; a store of another kind, such as that of a communication
// window, reaches the application's main window instead. The result is null when the application
// object is of another type or has no main window, so code that calls methods on the result
// directly has to check it.
QML::MainWindow* MenuActionStore::getMainWindow() const
{
    if (auto* main = qobject_cast<QML::MainWindow*>(parent()))
        return main;
    auto* app = qobject_cast<Application*>(QCoreApplication::instance());
    if (!app) {
        TESSEL_ASSERT_FAILED(GETAPP(), ReturnValue);
        return nullptr;
    }
    QML::MainWindow* mainWindow = app->qmlMainWindow();
    ULM_CHECK(mainWindow);
    return mainWindow;
}

Ulm::Data::CommsSessionParticipant* MenuActionStore::getParticipant() const
{
    return qobject_cast<Ulm::Data::CommsSessionParticipant*>(parent());
}

ContactCardData* MenuActionStore::getContactCardData() const
{
    CommunicationSessionUiData* uiData = getCommsUiData();
    return uiData ? uiData->contactCardData() : nullptr;
}

CommunicationsWindowManager* MenuActionStore::getCommsWindowManager() const
{
    return m_ProvidersFactory ? m_ProvidersFactory->getCommunicationsWindowManager() : nullptr;
}

// A model given to this store takes precedence over the one of the communications window manager.
// The second way needs the providers factory: with neither a model nor a factory the result is
// null, and connectWindowMenuItem then leaves the tab entries without a trigger.
Models::TabbedCommunicationsModel* MenuActionStore::tabModel() const
{
    if (m_Tabs)
        return m_Tabs.data();
    CommunicationsWindowManager* manager = getCommsWindowManager();
    return manager ? manager->tabbedCommunicationsModel() : nullptr;
}

Menu::MenuItem* MenuActionStore::findMenuItem(int id) const
{
    // value() gives an empty weak pointer for an unknown id, and a stored one turns null when its
    // item dies. Both cases come back as null, so one check by the caller covers them.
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
    // valueToKey() gives null for a number the enum does not contain. The text is left untouched
    // then, and the caller goes on to the next enum.
    if (!QMetaEnum::fromType<E>().valueToKey(number))
        return false;
    *text = enumToString(E(number));
    return true;
}

} // namespace

// The enums are asked in a fixed order and the first that contains the number names it. A number
// found in both ItemType and ActionId, for example, is printed as an ItemType, because that one is
// asked earlier. The core's actions come last, and a number found nowhere gives an empty string.
// Fit for log lines, where a wrong enum does no harm, but not for deciding what an id means.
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
    // Besides the id, the text may depend on the menu's context and on whether the store belongs
    // to a session's UI data, so both are handed on along with the action provider.
    return MenuBar::getText(id, context, getCommsUiData() != nullptr, m_ActionsProvider);
}

Menu::MenuItem* MenuActionStore::createMenuItem(const MenuBarLayout::Item& item, Menu::MenuModel* model)
{
    Menu::MenuItem* menuItem = Menu::MenuItem::fromLayoutItem(item, model);
    // Comes before the null check on purpose of its own guard: setText returns on null, and its
    // assertion thereby reports a layout item that gave no menu item.
    setText(menuItem);
    if (!menuItem)
        return nullptr;
    // These five types are entered in the id table, the others are not, so findMenuItem cannot
    // find a communication-window action. The key is the bare number without the type: an action
    // and a menu of equal number would displace each other, which is why ids have to differ across
    // the enums used here.
    switch (item.getType()) {
    case MenuBar::ItemType::EUlmAction:
    case MenuBar::ItemType::EProviderAction:
    case MenuBar::ItemType::EMenuBarAction:
    case MenuBar::ItemType::EMenu:
    case MenuBar::ItemType::EText:
        // A later item of the same id takes the place of the earlier one.
        m_MenuItems.insert(item.getId(), menuItem);
        // Lets the store log an item that goes before the store does. The table needs no cleaning
        // up in that case, as its weak pointer turns null by itself.
        ULM_CONNECT(menuItem, &Menu::MenuItem::aboutToBeDestroyed, this,
                    &MenuActionStore::menuItemAboutToBeDestroyed);
        break;
    default:
        break;
    }
    return menuItem;
}

// Runs when an item is created and again on a language change, so it must not disturb a caption
// that others have set. Types whose caption comes from elsewhere leave the text empty, and the
// last step then writes nothing; it also writes nothing when the text is already right, which
// spares the item a needless change.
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
        // The mirrored action or the owner of the caption gives the text.
        break;
    default:
        ULM_CHECK(false);
        break;
    }
    // An id without text, or an empty translation, never blanks an item.
    if (!text.isEmpty() && text != menuItem->text())
        menuItem->setText(text);
}

bool MenuActionStore::event(QEvent* event)
{
    // Items registered in the table get their text looked up again in the new language; entries
    // whose item has died are passed over. The event then goes on to QObject as usual.
    if (event->type() == QEvent::LanguageChange) {
        for (const QPointer<Menu::MenuItem>& item : qAsConst(m_MenuItems))
            if (item)
                setText(item.data());
    }
    return QObject::event(event);
}

void MenuActionStore::menuItemAboutToBeDestroyed()
{
    // Purely a diagnosis: nothing is removed or repaired here. The sender's address is logged even
    // if the cast fails, in which case NULL stands in place of the item's text, and the backtrace
    // shows who is deleting the item.
    auto* item = qobject_cast<Menu::MenuItem*>(sender());
    qCWarning(appUi).nospace().noquote()
        << "MenuItem (" << sender() << ", " << (item ? item->text() : QStringLiteral("NULL"))
        << ") about to be destroyed even though it's still in " << this;
    do_backtrace();
    qCCritical(appUlm).noquote() << Q_FUNC_INFO << "MenuItem destroyed before MenuActionStore containing it was destroyed";
}

// Fills the submenu of an entry. A model is made if the entry has none, otherwise the rows join
// those already there. Nothing is cleared first, so populating the same entry twice would give its
// rows twice.
void MenuActionStore::populateMenu(Menu::MenuItem* menuItem, const MenuBarLayout::Item& layoutItem)
{
    TESSEL_ASSERT_RETURN(menuItem);
    TESSEL_ASSERT_RETURN(layoutItem.getType() == MenuBar::ItemType::EMenu);
    qCDebug(appUi).noquote() << QStringLiteral("Menu: ") + pointerText(menuItem) + QStringLiteral(" id: ")
                                    + numberText(layoutItem.getId());
    Menu::MenuModel* model = menuItem->menuModel();
    if (!model) {
        model = new Menu::MenuModel(menuItem, menuItem->windowContext());
        menuItem->setMenuModel(model);
    }
    for (const MenuBarLayout::Item& subItem : layoutItem.getSubItems())
        populateMenu(model, subItem);
}

// Turns one layout item into no row, one row or several. Action groups and embedded layouts put
// their content straight into this model, without a level of their own: a separator followed by an
// embedded layout of three plain actions gives four rows in the same menu.
void MenuActionStore::populateMenu(Menu::MenuModel* menu, const MenuBarLayout::Item& layoutItem)
{
    qCDebug(appUi).noquote() << QStringLiteral("Item: ") + enumToString(layoutItem.getType()) + QStringLiteral(" id: ")
                                    + layoutIdText(layoutItem);
    TESSEL_ASSERT_RETURN(menu);
    switch (layoutItem.getType()) {
    case MenuBar::ItemType::EUlmAction:
    case MenuBar::ItemType::EProviderAction:
    case MenuBar::ItemType::EMenuBarAction:
    case MenuBar::ItemType::ECommsWindowAction:
        // Wired before it is added, so the item enters the model with its text, first votes and
        // check state in place. An item that could not be created is left out, and the rest of the
        // menu is still built.
        if (Menu::MenuItem* item = createMenuItem(layoutItem, menu)) {
            connectMenuItem(item);
            menu->addMenuItem(item);
        }
        break;
    case MenuBar::ItemType::EActionGroup:
        populateActionGroup(menu, layoutItem);
        break;
    case MenuBar::ItemType::EMenu:
        if (layoutItem.getId() == MenuBar::MenuId::EDefaultCallType) {
            auto* app = qobject_cast<Application*>(QCoreApplication::instance());
            // The content of this submenu comes from the provider's native menu. populateMenu is
            // not called for it, so sub-items the layout might list under this id would have no
            // effect.
            Providers::DefaultCallActionProvider* provider = app ? app->defaultCallProvider() : nullptr;
            TESSEL_ASSERT_BREAK(provider);
            // The "Dialing Service" menu exists only while there is a choice of call types.
            if (QMenu* native = provider->getMenu()) {
                if (Menu::MenuItem* item = createMenuItem(layoutItem, menu)) {
                    new Menu::MenuItemAdapter(item, native);
                    menu->addMenuItem(item);
                }
            }
            break;
        }
        // The availability menu belongs to the main window's menu handler.
        if (layoutItem.getId() == MenuBar::MenuId::EAvailability)
            break;
        // Depth first: the submenu is filled before its entry joins the parent menu.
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
        // A separator has neither text nor trigger to look up later, so it bypasses createMenuItem
        // and with it the id table.
        menu->addMenuItem(Menu::MenuItem::fromLayoutItem(layoutItem, menu));
        break;
    case MenuBar::ItemType::ELayout:
        populateEmbeddedLayout(menu, layoutItem);
        break;
    default:
        qCCritical(appUi).noquote() << QStringLiteral("invalid type: ") + enumToString(layoutItem.getType());
        ULM_CHECK(false);
        break;
    }
}

// Replaces one layout item by rows that depend on the program's state when the menu is built. A
// failed precondition leaves the switch, so that group stays without its rows or its handler while
// the remaining layout items are still processed.
void MenuActionStore::populateActionGroup(Menu::MenuModel* menu, const MenuBarLayout::Item& layoutItem)
{
    switch (layoutItem.getId()) {
    case MenuBar::ActionGroupId::EGroups:
        // The handler is a child of the menu model and goes with it, so no pointer to it is kept
        // here.
        new GroupsHandler(menu, getContactsManager(), m_ProvidersFactory, menu);
        break;
    case MenuBar::ActionGroupId::ECallSettings: {
        CallSettingsToolbarHelper* callSettings = nullptr;
        // The edition decides where the helper is found: below the session's UI data or at the
        // main window. In the first case the search stops at direct children, so a helper
        // belonging to some deeper object is not picked up by mistake.
        if (Ulm::Setting::Settings::isConvocatVariant()) {
            CommunicationSessionUiData* commsUiData = getCommsUiData();
            TESSEL_ASSERT_BREAK(commsUiData);
            // In this edition the session UI data makes the reduced call-settings helper as its child.
            callSettings = commsUiData->findChild<CallSettingsToolbarHelper*>(QString(), Qt::FindDirectChildrenOnly);
        } else {
            QML::MainWindow* mainWindow = getMainWindow();
            TESSEL_ASSERT_BREAK(mainWindow);
            callSettings = qobject_cast<CallSettingsToolbarHelper*>(mainWindow->callSettingsToolbarHelper());
        }
        TESSEL_ASSERT_BREAK(callSettings);
        callSettings->addItemsToMenuModel(menu);
        break;
    }
    case MenuBar::ActionGroupId::ECallPullAndPark:
        // populateCallPullAndPark uses the provider without a check of its own, so this one has to
        // stay ahead of the call.
        TESSEL_ASSERT_BREAK(m_MenuActionProvider);
        populateCallPullAndPark(menu);
        break;
    case MenuBar::ActionGroupId::ECallAsExecutiveAssistant:
        TESSEL_ASSERT_BREAK(!getContactsManager().isNull());
        break;
    case MenuBar::ActionGroupId::EVoiceMailCommsActions: {
        // The voicemail box's call-back entries: a layout of their own, filtered, filled into
        // this menu by a nested store.
        MenuBarLayout layout(layoutItem.getWindowContext());
        layout.createLayout(MenuBar::Context::EVoiceMailCommsActions);
        // The filter object is a temporary that works on the layout passed to it. It has to run
        // before the nested store creates items, or entries the configuration rules out would
        // still be built.
        MenuBarLayoutFilter(filterConfig(m_SessionMgr), layout);
        // The nested store has an id table of its own. Its entries therefore cannot displace items
        // of the same id in this store, and the handler created below looks its items up in the
        // nested store, not in this one.
        auto* nested = new MenuBarHandler(layout, nullptr, nullptr, menu);
        nested->createActions(menu);
        const Providers::Factory* factory = m_ProvidersFactory;
        TESSEL_ASSERT_BREAK(factory);
        CommunicationsWindowManager* commsWinMgr = factory->getCommunicationsWindowManager();
        TESSEL_ASSERT_BREAK(commsWinMgr);
        createVoiceMailContactActionsHandler(nested, layout, factory, commsWinMgr);
        break;
    }
    case MenuBar::ActionGroupId::EContactListStyle: {
        TESSEL_ASSERT_BREAK(m_MenuActionProvider);
        auto* sortMenu = new QMenu();
        // The menu has no parent, so it is tied to the model right after its creation, before
        // anything is added. It has to stay alive as long as the rows do, because their triggers
        // are passed on to actions it holds.
        deleteWithModel(sortMenu, menu);
        m_MenuActionProvider->getSortContactsMenuItems(sortMenu, nullptr);
        // The sort actions become items of this menu, each passing its trigger on to its action.
        Menu::MenuItemAdapter::createSubItems(menu, sortMenu);
        break;
    }
    case MenuBar::ActionGroupId::ECurrentCommunications: {
        TESSEL_ASSERT_BREAK(m_ProvidersFactory && m_SessionMgr);
        new CurrentCommunicationsHandler(*this, menu, getCommsWindowManager(), m_SessionMgr->commsSessionController(),
                                         menu);
        break;
    }
    case MenuBar::ActionGroupId::ETransferToExecutive: {
        const QSharedPointer<Ulm::Contacts::Contacts> contactsMgr = getContactsManager();
        TESSEL_ASSERT_BREAK(!contactsMgr.isNull());
        break;
    }
    case MenuBar::ActionGroupId::ETransferToCommunications:
    case MenuBar::ActionGroupId::EConferenceWithCommunications: {
        TESSEL_ASSERT_BREAK(m_ProvidersFactory && m_SessionMgr && !m_SessionMgr->contactsManager().isNull());
        QPointer<Ulm::Contacts::OwnContact> ownContact = m_SessionMgr->contactsManager()->getOwnContact();
        TESSEL_ASSERT_BREAK(!ownContact.isNull());
        // Both groups share one handler; the flag is true for the transfer group and false for the
        // conference group. The own contact's id goes along, which is why a missing own contact
        // ends this branch beforehand.
        new TransferConferenceHandler(menu, layoutItem.getId() == MenuBar::ActionGroupId::ETransferToCommunications,
                                      ownContact->getId(), getCommsWindowManager(),
                                      m_SessionMgr->commsSessionController(), m_Session.data(), menu);
        break;
    }
    case MenuBar::ActionGroupId::ECommsParticipants: {
        TESSEL_ASSERT_BREAK(m_SessionMgr);
        CommunicationSessionUiData* uiData = getCommsUiData();
        TESSEL_ASSERT_BREAK(uiData);
        Ulm::Controllers::CommunicationSession* session = uiData->getSession();
        // A chat of type 5 suppresses the participants. A session without a chat, or with a chat
        // that is no ChatInterface, leaves this pointer null, passes the test below and does get
        // the handler.
        auto* chat = session ? qobject_cast<Ulm::Controllers::ChatInterface*>(session->getChat()) : nullptr;
        if (chat && chat->getChatType() == kChatTypeWithoutParticipants)
            break;
        createParticipantsHandler(menu, uiData);
        break;
    }
    default:
        qCCritical(appUi).noquote() << QStringLiteral("invalid id: ")
                                           + enumToString(MenuBar::ActionGroupId::Value(layoutItem.getId()));
        ULM_CHECK(false);
        break;
    }
}

// Spreads the provider's native actions over the menu in three ways. Suppose the native menu holds
// the pull action, the parked-call submenu, an action X and a separator: the pull action gets a
// row by the retrieve entry, the submenu is bound to that entry, the separator at the end is
// dropped, and X alone is added as an ordinary row.
void MenuActionStore::populateCallPullAndPark(Menu::MenuModel* menu)
{
    // The application's call pull and park actions, built as a native menu and mirrored here.
    auto* qMenu = new QMenu();
    // The mirrored items go on using the native actions, so the native menu must live as long as
    // the model. The submenu is its child and needs no tie of its own.
    deleteWithModel(qMenu, menu);
    auto* subQMenu = new QMenu(qMenu);
    m_MenuActionProvider->addRetrieveParkedCallMenuItems(qMenu, subQMenu);
    // A copy of the list: taking actions off it marks them as dealt with and leaves the native
    // menu itself unchanged.
    QList<QAction*> qActions = qMenu->actions();
    // Found only if the layout placed this entry before the action group, because items enter the
    // table as they are created.
    Menu::MenuItem* menuItem = findMenuItem(MenuBar::MenuId::ERetrieveParkedCall);

    if (QAction* act = m_MenuActionProvider->getAction(Providers::MenuActionId::ActionCallPull)) {
        // Taken off the list, so the loop at the end does not add the pull action a second time.
        ULM_CHECK(qActions.removeAll(act) > 0);
        auto* pullItem = new Menu::MenuItem(QString(), menu, menu->windowContext());
        new Menu::MenuItemAdapter(pullItem, act);
        // The pull entry asks for the row the retrieve entry has now. Without a retrieve entry -1
        // is passed, which names no existing row.
        const int row = menuItem ? menu->indexOf(menuItem) : -1;
        menu->addMenuItem(pullItem, row);
    }

    if (!subQMenu->actions().isEmpty()) {
        // In its parent's list a submenu is represented by its menuAction(). Left there, it would
        // show once more as a plain row below.
        ULM_CHECK(qActions.removeAll(subQMenu->menuAction()) > 0);
        TESSEL_ASSERT_RETURN(menuItem);
        new Menu::MenuItemAdapter(menuItem, subQMenu);
    } else if (menuItem) {
        // With no parked call to offer, the layout's entry is hidden, so the user does not meet a
        // submenu with nothing in it.
        menuItem->getAggregator()->setVisibleBySender(false, this);
    }

    // Once the special actions are taken off, a separator may be last in the list, with nothing
    // below it left to set apart.
    if (!qActions.isEmpty() && qActions.last()->isSeparator())
        qActions.removeLast();
    for (QAction* action : qAsConst(qActions)) {
        auto* item = new Menu::MenuItem(QString(), menu, menu->windowContext());
        new Menu::MenuItemAdapter(item, action);
        menu->addMenuItem(item);
    }
}

void MenuActionStore::populateEmbeddedLayout(Menu::MenuModel* menu, const MenuBarLayout::Item& layoutItem)
{
    MenuBarLayout layout(layoutItem.getWindowContext());
    const auto context = MenuBar::Context::Value(layoutItem.getId());
    // An item that names no context falls back to the one the fresh layout reports for its window
    // context.
    layout.createLayout(context == MenuBar::Context::EInvalid ? layout.getContext() : context);
    MenuBarLayoutFilter(filterConfig(m_SessionMgr), layout);
    // An embedded layout must not contain the very item it was built from: populateMenu would come
    // back here for it, build the same layout again and recurse without end.
    ULM_CHECK(layout.countItems(layoutItem.getType(), layoutItem.getId()) == 0);
    // The items come first, because the handler created afterwards looks them up by id in the
    // store's table.
    for (const MenuBarLayout::Item& item : layout.getSubItems())
        populateMenu(menu, item);
    // One handler per context and store; a context is recorded also when its handler failed.
    if (m_HandledContexts.contains(context))
        return;
    // Skipped when the context was embedded before: a second handler for the same ids would bind
    // the same entries again, and one trigger would then act twice.
    createDynamicHandler(context, layout, menu);
    m_HandledContexts.append(context);
}

void MenuActionStore::createDynamicHandler(MenuBar::Context::Value context, const MenuBarLayout& layout,
                                           Menu::MenuModel* model)
{
    switch (context) {
    case MenuBar::Context::ESelectedContactsActions:
    case MenuBar::Context::EContactsCommsActions:
        // The contact selections live in the main window, which has no store in this program.
        qCCritical(appUlm).noquote()
            << QStringLiteral("condition: ( menuHandler ? menuHandler->getContactsSource() : nullptr ) failed");
        break;
    case MenuBar::Context::EContactsEditActions: {
        const MenuActionStore& actionStore = *this;
        ULM_CHECK(actionStore.getActionsProvider());
        // Favourite, group and edit entries: bound to the core's contact actions, and to the
        // user's contact groups, from the first build on.
        auto* handler = new ContactActionsHandler(*this, layout, getContactsManager(), m_ProvidersFactory, this);
        handler->setUpMenuItems(false);
        break;
    }
    case MenuBar::Context::EIncomingCall:
        TESSEL_ASSERT_BREAK(m_SessionMgr);
        // The handler is a child of this store, whose reference it keeps, so it does not outlive
        // the store. A null call controller is accepted: no call is then ever listed, and the
        // entries vote hidden and disabled.
        new IncomingCallHandler(*this, layout, m_SessionMgr->callController(), this);
        break;
    case MenuBar::Context::ECommsActions:
        new CommsActionsHandler(*this, layout, m_Session.data(), m_ActionsProvider, this);
        break;
    case MenuBar::Context::ECommsContactActions:
        TESSEL_ASSERT_BREAK(m_SessionMgr);
        createCommsContactHandler(layout, model);
        break;
    default:
        qCCritical(appUi).noquote() << QStringLiteral("invalid id: ") + enumToString(context);
        ULM_CHECK(false);
        break;
    }
}

void MenuActionStore::createCommsContactHandler(const MenuBarLayout& layout, Menu::MenuModel* model)
{
    // The session's single contact: none for a group session, so that the entries hide.
    Ulm::Controllers::CommunicationSession* session = m_Session.data();
    // Watches the session's contact, but what it reports comes from the two getters set below,
    // which also take the group state into account.
    auto* contactNotifier = new PropertyNotifier11(session, "contact", QMetaType::QObjectStar, model);
    // The getters run later, whenever a change is announced. The weak pointer lets them answer
    // null or false once the session is gone.
    QPointer<Ulm::Controllers::CommunicationSession> guarded(session);
    contactNotifier->setObjectGetter([guarded]() -> QObject* {
        if (!guarded || guarded->isGroup())
            return nullptr;
        return guarded->getContact().data();
    });
    // Has to agree with the object getter: that one decides whom the entries act on, this one
    // whether they show. If it were true for a group, entries would be visible with no contact
    // behind them.
    contactNotifier->setBoolGetter([guarded] { return guarded && !guarded->isGroup() && guarded->getContact(); });
    // The getters depend on isGroup as well, and a one-to-one session that becomes a group need
    // not announce a new contact. This second notifier passes such changes on, so the entries hide
    // then too.
    auto* groupNotifier = new Ulm::Utils::PropertyNotifier(session, "isGroup", QMetaType::Bool, model);
    groupNotifier->connectNotifier(contactNotifier);

    // The entries act on the session's contact through the core's actions for it.
    ContactActionsHandler* handler = ContactActionsHandler::create(
            *this, layout, getContactsManager(), m_ProvidersFactory, contactNotifier->getAsObject(), this);
    // The handler was created with the contact of the moment; this connection brings it the later
    // ones, including null when the session turns into a group.
    ULM_CONNECT(contactNotifier, qOverload<QObject*>(&Ulm::Utils::PropertyNotifier::changed), handler,
                &ContactActionsHandler::onSourceChanged);

    for (const MenuBarLayout::Item& item : layout.getSubItems()) {
        Menu::MenuItem* menuItem = findMenuItem(item.getId());
        TESSEL_ASSERT_BREAK(menuItem);
        AggregationEnabler* aggregator = menuItem->getAggregator();
        // The first vote is cast by hand, since the signal reports later changes alone. It is cast
        // in the notifier's name because the same notifier drives setVisible afterwards, so its
        // changes replace this vote and do not stand beside it.
        aggregator->setVisibleBySender(contactNotifier->getAsBool(), contactNotifier);
        ULM_CONNECT(contactNotifier, qOverload<bool>(&Ulm::Utils::PropertyNotifier::changed), aggregator,
                    &AggregationEnabler::setVisible);
    }
}

void MenuActionStore::createParticipantsHandler(Menu::MenuModel* model, CommunicationSessionUiData* uiData)
{
    // One sub-menu per participant; the handler lives as long as the group's menu model.
    new CommsParticipantsHandler(model, uiData->participantsSelection(), getContactsManager(), m_ProvidersFactory,
                                 m_ParticipantMenuActions, uiData->getSession(), model);
}

void MenuActionStore::createVoiceMailContactActionsHandler(MenuBarHandler* nestedStore, const MenuBarLayout& layout,
                                                           const Providers::Factory* factory,
                                                           CommunicationsWindowManager* commsWinMgr)
{
    TESSEL_ASSERT_RETURN(factory);
    TESSEL_ASSERT_RETURN(commsWinMgr);
    // The entries call the voicemail box: the handler follows the source of the manager's
    // voicemail-box actions.
    Ulm::Actions::Provider* mwi = commsWinMgr->mwiActionProvider();
    // dynamic_cast gives null for a source that is no QObject. Such a source is treated below like
    // a missing one, since the handler needs an object it can follow.
    QObject* source = mwi ? dynamic_cast<QObject*>(mwi->getActionSource()) : nullptr;
    if (!source) {
        // Without a voicemail number there is no box to call: the entries stay out of sight.
        for (const MenuBarLayout::Item& item : layout.getSubItems()) {
            Menu::MenuItem* menuItem = nestedStore->findMenuItem(item.getId());
            TESSEL_ASSERT_BREAK(menuItem);
            menuItem->getAggregator()->setVisibleBySender(false, nestedStore);
        }
        return;
    }
    ContactActionsHandler::create(*nestedStore, layout, getContactsManager(), factory, source, nestedStore);
}

// Wires an item by its layout type. Provider and window actions are mirrored by an adapter,
// menu-bar actions go on to the overload that knows their ids, and session actions are left to
// their handler. Texts and separators have nothing to trigger and do not come here.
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
        QAction* action = m_MenuActionProvider->getAction(Providers::MenuActionId::Value(id));
        if (!action)
            break;
        new Menu::MenuItemAdapter(menuItem, action);
        // These four get a further vote on enabled from the XMPP session's state, besides the
        // adapter that ties them to their action.
        switch (id) {
        case Providers::MenuActionId::ActionNewVorraInvitation:
        case Providers::MenuActionId::ActionCopyGuestInvitation:
        case Providers::MenuActionId::ActionEmailGuestInvitation:
        case Providers::MenuActionId::ActionResetGuestLink:
            connectSessionStateWatcher(SessionStateWatcherEnabler::XmppSession, menuItem);
            break;
        default:
            break;
        }
        break;
    }
    case MenuBar::ItemType::EMenuBarAction:
        connectMenuItem(MenuBar::ActionId::Value(id), menuItem);
        break;
    case MenuBar::ItemType::ECommsWindowAction: {
        TESSEL_ASSERT_RETURN(m_CommsWindowMenuActions);
        using WindowActions = Actions::CommunicationsWindowMenuActions;
        // An id for which the window has no action hides its entry, so no row is left that does
        // nothing when chosen.
        if (QAction* action = m_CommsWindowMenuActions->getAction(WindowActions::ActionType(id)))
            new Menu::MenuItemAdapter(menuItem, action);
        else
            menuItem->getAggregator()->setVisibleBySender(false, this);
        break;
    }
    default:
        qCCritical(appUi).noquote() << QStringLiteral("invalid type: ")
                                           + numberText(int(menuItem->getLayoutItemType()));
        ULM_CHECK(false);
        break;
    }
}

namespace {

// How a notifier's value votes on an item.
enum class Vote { Enabled, Visible, Hidden };

// The notifier casts its current value as its own vote (unless told not to), then drives the
// vote from every change it announces.
void bindVote(Ulm::Utils::PropertyNotifier* notifier, AggregationEnabler* aggregator, Vote vote,
              bool initialVote = true)
{
    using Notifier = Ulm::Utils::PropertyNotifier;
    if (initialVote) {
        // The sense is turned round for Vote::Hidden: a notifier value of true, a muted
        // participant for instance, becomes a visible vote of false. For the other two the value
        // is taken as it is.
        const bool value = notifier->getAsBool();
        if (vote == Vote::Enabled)
            aggregator->setEnabledBySender(value, notifier);
        else
            aggregator->setVisibleBySender(vote == Vote::Visible ? value : !value, notifier);
    }
    switch (vote) {
    case Vote::Enabled:
        ULM_CONNECT(notifier, qOverload<bool>(&Notifier::changed), aggregator, &AggregationEnabler::setEnabled);
        break;
    case Vote::Visible:
        ULM_CONNECT(notifier, qOverload<bool>(&Notifier::changed), aggregator, &AggregationEnabler::setVisible);
        break;
    // setHidden takes the notifier's bool in the opposite sense of setVisible, matching the
    // inversion of the first vote. Connecting setVisible here would flip the entry on the first
    // change.
    case Vote::Hidden:
        ULM_CONNECT(notifier, qOverload<bool>(&Notifier::changed), aggregator, &AggregationEnabler::setHidden);
        break;
    }
}

// A contact card's mode as a vote: true while the card is in that mode.
PropertyNotifier11* cardModeNotifier(ContactCardData* card, int mode, QObject* parent)
{
    auto* notifier = new PropertyNotifier11(card, "mode", QMetaType::Int, parent);
    QPointer<ContactCardData> guarded(card);
    // The watched property is a number, but the vote needs a yes or no. Asked for mode 3, the
    // notifier says true for a card at 3 and false for one at 1; a card that is gone counts as
    // false.
    notifier->setBoolGetter([guarded, mode] { return guarded && guarded->mode() == mode; });
    return notifier;
}

// The configuration value that offers participant muting in UVS meetings.
constexpr int kUvsParticipantMute = 495;
// The core action whose state the send-file entry follows.
constexpr int kSendFileAction = 11;
// Contact card modes.
constexpr int kCardViewMode = 1;
constexpr int kCardEditMode = 3;
// History filters of the main window's call history.
constexpr int kTimelineCalls = 0;
constexpr int kTimelineVoiceMails = 2;

} // namespace

// Maps a menu-bar action id to its trigger and its votes. A failed precondition leaves the switch,
// so the entry still appears, but without the wiring after that point. Where a trigger can bring
// down the menu it came from, the connection is queued. Several slots on one trigger run in the
// order they are connected, and some cases below rely on that.
void MenuActionStore::connectMenuItem(MenuBar::ActionId::Value id, Menu::MenuItem* menuItem)
{
    TESSEL_ASSERT_RETURN(menuItem);
    using namespace MenuBar;
    using Item = Menu::MenuItem;
    using Notifier = Ulm::Utils::PropertyNotifier;
    using UiData = CommunicationSessionUiData;
    using PMA = Actions::ParticipantMenuActions;
    using Session = Ulm::Sessions::SessionManagerBase;
    AggregationEnabler* aggregator = menuItem->getAggregator();

    switch (id) {
    // ---- Application, sign-in and updates ----
    case ActionId::EQuit:
        // Quitting closes the window the menu belongs to: the menu's own emission must end first.
        if (Ulm::Setting::Settings::isConvocatVariant() && getCommsUiData())
            ULM_CONNECT(menuItem, &Item::triggered, getCommsUiData(), &UiData::quit, Qt::QueuedConnection);
        else
            connectMenuItem(menuItem, Providers::MenuActionId::ActionQuit, Qt::QueuedConnection);
        break;
    case ActionId::ESignOut:
        // Queued, so the menu has finished handling the click by the time signing out begins.
        connectMenuItem(menuItem, Providers::MenuActionId::ActionSignOut, Qt::QueuedConnection);
        break;
    case ActionId::ESignIn:
    case ActionId::ECancelSignIn: {
        // Both entries can be bound only in a store whose parent is the login window, as
        // getLoginWindow() is null elsewhere.
        TESSEL_ASSERT_BREAK(getLoginWindow());
        Ulm::LoginHandler* handler = getLoginWindow()->getLoginHandler();
        if (id == ActionId::ESignIn)
            ULM_CONNECT(menuItem, &Item::triggered, handler, &Ulm::LoginHandler::beginSignin);
        else
            ULM_CONNECT(menuItem, &Item::triggered, handler, &Ulm::LoginHandler::signout);
        break;
    }
    case ActionId::EEditAccessCode:
        TESSEL_ASSERT_BREAK(getLoginWindow());
        ULM_CONNECT(menuItem, &Item::triggered, getLoginWindow(), &QML::LoginWindow::onEditAccessCodeTriggered);
        break;
    case ActionId::EEditServerAddress:
        break;
    case ActionId::ECheckForUpdates: {
        TESSEL_ASSERT_BREAK(m_SessionMgr);
        const Ulm::Configuration::Config* config = m_SessionMgr->config();
        // Both values have to be true: with 216 true and 219 false, allowed is false and the entry
        // is hidden. The variant test in the next step shows the entry whatever the two values
        // say.
        const bool allowed =
                config->value(kCheckForUpdatesAllowed).toBool() && config->value(kCheckForUpdatesShown).toBool();
        aggregator->setVisibleBySender(allowed || Ulm::Setting::Settings::isConvocatVariant(), this);
        if (m_SessionMgr->hasConfigurationManager())
            ULM_CONNECT(m_SessionMgr, &Session::configUpdated, this, &MenuActionStore::onConfigUpdated);
        ULM_CONNECT(m_SessionMgr, &Session::activeCallsChanged, this, &MenuActionStore::onActiveCallsChanged);
        ULM_CONNECT(m_SessionMgr, &Session::shareStateChanged, this, &MenuActionStore::onShareStateChanged);
        // The session's signals do not fit a vote directly, so they pass through this store's
        // slots, which emit the two signals connected here. An active call, for example, arrives
        // as true and leaves as enabled false.
        ULM_CONNECT(this, &MenuActionStore::enableCheckForUpdatesMenu, aggregator, &AggregationEnabler::setEnabled);
        ULM_CONNECT(this, &MenuActionStore::changeVisibilityOfCheckForUpdatesMenu, aggregator,
                    &AggregationEnabler::setVisible);
        ULM_CONNECT(menuItem, &Item::triggered, m_SessionMgr, &Session::fetchConfigTriggeredByMenu);
        break;
    }

    // ---- Editing ----
    case ActionId::ECut:
    case ActionId::ECopy:
    case ActionId::EPaste:
    case ActionId::ESelectAll:
        TESSEL_ASSERT_BREAK(m_TextFieldActionsHandler);
        connectTextFieldAction(menuItem, id);
        break;
    case ActionId::EEmoji: {
        QML::MainWindow* mainWindow = getMainWindow();
        ULM_CONNECT(menuItem, &Item::triggered, mainWindow, &QML::MainWindow::showEmojiPicker);
        break;
    }

    // ---- Contacts, groups and own profile ----
    case ActionId::EDeleteContacts:
        // Deleting closes the menu of the contacts it deletes: queued.
        ULM_CONNECT(menuItem, &Item::triggered, m_MenuHandler, &MenuHandler::removeContactsTriggered,
                    Qt::QueuedConnection);
        break;
    case ActionId::ENewContact:
        TESSEL_ASSERT_BREAK(m_MenuHandler);
        // The entry stays disabled while the XMPP session is not available, as do those for a new
        // group and a new chat.
        connectSessionStateWatcher(SessionStateWatcherEnabler::XmppSession, menuItem);
        ULM_CONNECT(menuItem, &Item::triggered, m_MenuHandler, &MenuHandler::newContactTriggered);
        break;
    case ActionId::ENewGroup:
        TESSEL_ASSERT_BREAK(m_MenuHandler);
        connectSessionStateWatcher(SessionStateWatcherEnabler::XmppSession, menuItem);
        ULM_CONNECT(menuItem, &Item::triggered, m_MenuHandler, &MenuHandler::addGroupTriggered);
        break;
    case ActionId::EChangeProfilePhoto:
        ULM_CONNECT(menuItem, &Item::triggered, m_MenuHandler, &MenuHandler::changeAvatarTriggered);
        break;
    case ActionId::EClearProfilePhoto:
        ULM_CONNECT(menuItem, &Item::triggered, m_MenuHandler, &MenuHandler::clearAvatarTriggered);
        break;
    case ActionId::EOwnProfile: {
        QML::MainWindow* mainWindow = getMainWindow();
        ULM_CONNECT(menuItem, &Item::triggered, mainWindow, &QML::MainWindow::showOwnContactCard);
        break;
    }

    // ---- Main window views and history: the window comes to the front first ----
    case ActionId::EShowMainWindow:
    case ActionId::ESearch:
    case ActionId::EOpenContacts:
    case ActionId::EOpenEnterpriseDirectory:
    case ActionId::EShowDialpad:
    case ActionId::EShowWebLinks1:
    case ActionId::EShowWebLinks2:
    case ActionId::EShowWebLinks3:
    case ActionId::EShowWebLinks4:
    case ActionId::EShowHub:
    case ActionId::EShowCalls:
    case ActionId::EShowMessages:
    case ActionId::EShowVoiceMails: {
        // The history entries name their list, also for a main window that comes later.
        if (id == ActionId::EShowCalls)
            menuItem->setProperty("timelineFilterType", kTimelineCalls);
        else if (id == ActionId::EShowVoiceMails)
            menuItem->setProperty("timelineFilterType", kTimelineVoiceMails);
        // Bringing the window up is connected before the view's own slot, and Qt calls the slots
        // of a signal in the order they were connected, so the view changes in a window that is
        // already in front. If this first connection fails, as it does without a main window, the
        // second is not attempted.
        QML::MainWindow* mainWindow = getMainWindow();
        if (!ULM_CONNECT(menuItem, &Item::triggered, mainWindow, &QML::Window::showAndActivate))
            break;
        using Main = QML::MainWindow;
        switch (id) {
        case ActionId::ESearch:
            ULM_CONNECT(menuItem, &Item::triggered, mainWindow, &Main::setSearchFieldFocused);
            break;
        case ActionId::EOpenContacts:
            ULM_CONNECT(menuItem, &Item::triggered, mainWindow, &Main::showContactList);
            break;
        case ActionId::EOpenEnterpriseDirectory:
            ULM_CONNECT(menuItem, &Item::triggered, mainWindow, &Main::showEnterpriseDirectory);
            break;
        case ActionId::EShowDialpad:
            ULM_CONNECT(menuItem, &Item::triggered, mainWindow, &Main::showDialpad);
            break;
        case ActionId::EShowWebLinks1:
        case ActionId::EShowWebLinks2:
        case ActionId::EShowWebLinks3:
        case ActionId::EShowWebLinks4: {
            // The index is the distance from the first id, so EShowWebLinks3 gives 2. This holds
            // as long as the four ids stay consecutive and in this order in their enum.
            const int index = int(id) - int(ActionId::EShowWebLinks1);
            ULM_CONNECT(menuItem, &Item::triggered, mainWindow, [mainWindow, index] { mainWindow->showWebLinks(index); });
            break;
        }
        case ActionId::EShowHub:
            ULM_CONNECT(menuItem, &Item::triggered, mainWindow, &Main::showHub);
            break;
        // Both entries end in the same slot. The timelineFilterType set on the item above, 0 for
        // calls and 2 for voice mails, is what tells them apart.
        case ActionId::EShowCalls:
        case ActionId::EShowVoiceMails:
            ULM_CONNECT(menuItem, &Item::triggered, mainWindow, &Main::showCallHistory);
            break;
        case ActionId::EShowMessages:
            ULM_CONNECT(menuItem, &Item::triggered, mainWindow, &Main::showMessages);
            break;
        // Reached by EShowMainWindow, which needs nothing beyond bringing the window to the front.
        default:
            break;
        }
        break;
    }
    case ActionId::EMarkAllHistoryAsViewed:
    case ActionId::EMarkCallAsViewed:
    case ActionId::EMarkChatAsViewed:
    case ActionId::EMarkVoiceMailAsViewed: {
        QML::MainWindow* mainWindow = getMainWindow();
        // The timeline is fetched from the window right away, so a missing window has to end the
        // case here; the entry then stays without a trigger.
        TESSEL_ASSERT_BREAK(mainWindow);
        Ulm::Models::Timeline* timeline = mainWindow->getTimeline();
        using Timeline = Ulm::Models::Timeline;
        if (id == ActionId::EMarkAllHistoryAsViewed)
            ULM_CONNECT(menuItem, &Item::triggered, timeline, &Timeline::clearMissedHistory);
        else if (id == ActionId::EMarkCallAsViewed)
            ULM_CONNECT(menuItem, &Item::triggered, timeline, &Timeline::clearMissedCalls);
        else if (id == ActionId::EMarkChatAsViewed)
            ULM_CONNECT(menuItem, &Item::triggered, timeline, &Timeline::clearMissedChatItems);
        else
            ULM_CONNECT(menuItem, &Item::triggered, timeline, &Timeline::clearUnreadVoiceMails);
        break;
    }
    case ActionId::ENewChat:
        TESSEL_ASSERT_BREAK(m_MenuHandler);
        connectSessionStateWatcher(SessionStateWatcherEnabler::XmppSession, menuItem);
        ULM_CONNECT(menuItem, &Item::triggered, m_MenuHandler, &MenuHandler::newChatTriggered);
        break;
    case ActionId::ENewSpace:
        TESSEL_ASSERT_BREAK(m_MenuHandler);
        // Follows the state of the Confero session, not of the XMPP session that governs the
        // entries for contacts, groups and chats.
        connectSessionStateWatcher(SessionStateWatcherEnabler::ConferoSession, menuItem);
        ULM_CONNECT(menuItem, &Item::triggered, m_MenuHandler, &MenuHandler::newSpaceTriggered);
        break;
    case ActionId::EOpenVorra:
        TESSEL_ASSERT_BREAK(m_SessionMgr);
        ULM_CHECK(false);
        break;

    // ---- Calls and audio ----
    case ActionId::EMuteMicrophone: {
        TESSEL_ASSERT_BREAK(m_SessionMgr);
        Ulm::MediaEngine::CallControllerBase* ctrl = m_SessionMgr->callController();
        TESSEL_ASSERT_BREAK(ctrl);
        menuItem->setIsCheckable(true);
        // Enabled while the user is in a call; checked while that call's microphone is muted.
        auto* callNotifier = new Notifier(ctrl, "inCallCallObject", QMetaType::QObjectStar, menuItem);
        // Whether there is a call object serves as the vote: an object enables the entry, null
        // disables it.
        bindVote(callNotifier, aggregator, Vote::Enabled);
        // Chained to the call notifier and not to a particular call: when the user's current call
        // is replaced by another, the check mark follows the microphone of the new one.
        auto* mutedNotifier = new Notifier(callNotifier, "microphoneMuted", QMetaType::Bool);
        ULM_CONNECT(mutedNotifier, qOverload<bool>(&Notifier::changed), menuItem, &Item::setIsChecked);
        // Set once by hand, because the signal reports later changes alone; a menu built during a
        // muted call would otherwise start unchecked.
        menuItem->setIsChecked(mutedNotifier->getAsBool());
        ULM_CONNECT(menuItem, &Item::triggered, ctrl, &Ulm::MediaEngine::CallControllerBase::setInCallCallMute);
        break;
    }
    case ActionId::EVolumeUp:
        handleVolumeLevelMenuItem(menuItem, true);
        break;
    case ActionId::EVolumeDown:
        handleVolumeLevelMenuItem(menuItem, false);
        break;
    case ActionId::EShowInCallDialpad: {
        CommunicationSessionUiData* commsUiData = getCommsUiData();
        TESSEL_ASSERT_BREAK(commsUiData);
        // The setter lives with the item (and goes earlier with the session's data).
        auto* setter = new Ulm::Utils::PropertySetter(commsUiData, "dialpadVisible", QVariant(true));
        ULM_CONNECT(menuItem, &QObject::destroyed, setter, &QObject::deleteLater);
        // Naming the setter as the context ends this connection when the setter goes, so the
        // captured pointer is not used after that. This matters because the session's data, and
        // the setter with it, may go before the item.
        ULM_CONNECT(menuItem, &Menu::MenuItem::triggered, setter, [=]() { setter->setProperty(); });
        auto* callNotifier = new Notifier(commsUiData->getSession(), "call", QMetaType::QObjectStar, menuItem);
        bindVote(callNotifier, aggregator, Vote::Enabled);
        break;
    }
    case ActionId::ETransferToExecutive:
        TESSEL_ASSERT_BREAK(m_Session && m_SessionMgr);
        break;
    case ActionId::EAcceptIncomingRovaCall:
    case ActionId::EAnswerIncomingCallWithAudio:
    case ActionId::EAnswerIncomingCallWithVideo:
    case ActionId::EDeclineIncomingCall:
        // The incoming-call handler of the menu binds these to the ringing call.
    case ActionId::EConnectAudioCall:
    case ActionId::EDisconnectAudioCall:
    case ActionId::EShowVideoPreview:
    case ActionId::EHideVideoPreview:
    case ActionId::EEndMeeting:
    case ActionId::EEnterFullScreen:
    case ActionId::EExitFullScreen:
        break;

    // ---- Window ----
    case ActionId::EMinimize:
    case ActionId::EZoom:
    case ActionId::EShowCVCommsWindow:
    case ActionId::EClose:
    case ActionId::ECloseTab:
    case ActionId::ESelectNextTab:
    case ActionId::ESelectPreviousTab:
    case ActionId::EAlwaysOnTop:
        connectWindowMenuItem(menuItem, id);
        break;

    // ---- The communication window and its session ----
    case ActionId::EShowCommsWindow:
    case ActionId::EOpenCommsTab: {
        CommunicationSessionUiData* uiData = getCommsUiData();
        ULM_CONNECT(menuItem, &Item::triggered, uiData, &UiData::showAndActivateWindow);
        break;
    }
    case ActionId::EHideCommsWindow: {
        CommunicationSessionUiData* uiData = getCommsUiData();
        TESSEL_ASSERT_BREAK(uiData);
        ULM_CONNECT(menuItem, &Item::triggered, uiData, &UiData::hideWindow);
        break;
    }
    case ActionId::ELockAudioConference:
        ULM_CONNECT(menuItem, &Item::triggered, m_ParticipantMenuActions, &PMA::lockConferenceTriggered);
        break;
    case ActionId::EUnlockAudioConference:
        ULM_CONNECT(menuItem, &Item::triggered, m_ParticipantMenuActions, &PMA::unlockConferenceTriggered);
        break;
    case ActionId::EMuteAllParticipants:
        ULM_CONNECT(menuItem, &Item::triggered, m_ParticipantMenuActions, &PMA::muteAllTriggered);
        break;
    case ActionId::EUnmuteAllParticipants:
        ULM_CONNECT(menuItem, &Item::triggered, m_ParticipantMenuActions, &PMA::unmuteAllTriggered);
        break;
    case ActionId::EViewParticipants:
    case ActionId::EHideParticipants: {
        CommunicationSessionUiData* uiData = getCommsUiData();
        TESSEL_ASSERT_BREAK(uiData);
        // One binding serves both entries: viewing asks for the RoomInfo pane, hiding for None.
        const CommsUIDefs::InfoPaneView view =
                id == ActionId::EViewParticipants ? CommsUIDefs::RoomInfo : CommsUIDefs::None;
        // Two lifetimes are covered here. The functor is a child of the item and goes with it,
        // while the weak pointer turns a trigger into nothing when the UI data has gone first.
        QPointer<CommunicationSessionUiData> guarded(uiData);
        auto* functor = new Functor(
                [guarded, view] {
                    if (guarded)
                        guarded->setInfoPaneView(view, true);
                },
                menuItem);
        ULM_CONNECT(menuItem, &Item::triggered, functor, &Functor::exec);
        break;
    }
    case ActionId::EDismissAllParticipants: {
        TESSEL_ASSERT_BREAK(m_Session);
        TESSEL_ASSERT_BREAK(m_ParticipantMenuActions);
        // The room is the session's chat of the moment.
        auto* chatNotifier = new Notifier(m_Session.data(), "chat", QMetaType::QObjectStar, menuItem);
        // Read through the chat notifier at the moment of the trigger. If the session has got
        // another chat since the menu was built, the id passed on is that of the new one.
        auto* chatIdNotifier = new Notifier(chatNotifier, "chatId", QMetaType::QString);
        QPointer<PMA> actions(m_ParticipantMenuActions);
        auto* functor = new Functor(
                [actions, chatIdNotifier] {
                    if (actions)
                        actions->dismissAllTriggered(chatIdNotifier->getAsString(), nullptr);
                },
                menuItem);
        ULM_CONNECT(menuItem, &Item::triggered, functor, &Functor::exec);
        break;
    }
    case ActionId::ESendFile: {
        const Ulm::Actions::Provider* provider = m_ActionsProvider;
        TESSEL_ASSERT_BREAK(provider);
        Ulm::Actions::Action* action = provider->getActionById(Ulm::Actions::Action::Id(kSendFileAction));
        TESSEL_ASSERT_BREAK(action);
        // The entry takes over the core action's enabled state, first as it is now and then with
        // each change, but not its trigger: sending runs through the session's UI data.
        aggregator->setEnabledBySender(action->isEnabled(), action);
        ULM_CONNECT(action, &Ulm::Actions::Action::enabled, aggregator, &AggregationEnabler::setEnabled);
        CommunicationSessionUiData* uiData = getCommsUiData();
        // Connected ahead of sendFile, so the window is in front before the sending starts.
        ULM_CONNECT(menuItem, &Item::triggered, uiData, &UiData::showAndActivateWindow);
        ULM_CONNECT(menuItem, &Item::triggered, uiData, &UiData::sendFile);
        break;
    }

    // ---- The contact card of a communication window ----
    case ActionId::ESaveProfile:
    case ActionId::ECancelEdit:
    case ActionId::EImportProfile:
    case ActionId::EAddContact: {
        ContactCardData* card = getContactCardData();
        if (!card)
            return;
        CommunicationSessionUiData* uiData = getCommsUiData();
        if (id == ActionId::EAddContact) {
            // The details are saved before addContact runs, thanks to the order of the two
            // connections. This entry leaves the case right after, so it takes none of the
            // visibility votes that the other three get below.
            ULM_CONNECT(menuItem, &Item::triggered, card, &ContactCardData::saveDetails);
            ULM_CONNECT(menuItem, &Item::triggered, card, &ContactCardData::addContact);
            break;
        }
        if (id == ActionId::EImportProfile) {
            ULM_CONNECT(menuItem, &Item::triggered, card, &ContactCardData::importFromDirectory);
            // Each condition votes through a notifier of its own. Importing has three of them: the
            // card is in mode 1, the directory import is possible, and the info pane is visible.
            bindVote(cardModeNotifier(card, kCardViewMode, menuItem), aggregator, Vote::Visible);
            bindVote(new Notifier(card, "importFromDirectoryPossible", QMetaType::Bool, menuItem), aggregator,
                     Vote::Visible);
        } else {
            if (id == ActionId::ESaveProfile)
                ULM_CONNECT(menuItem, &Item::triggered, card, &ContactCardData::saveDetails);
            else
                ULM_CONNECT(menuItem, &Item::triggered, card, &ContactCardData::cancelEdit);
            // Saving and cancelling share their condition, mode 3, so the two entries come and go
            // together.
            bindVote(cardModeNotifier(card, kCardEditMode, menuItem), aggregator, Vote::Visible);
        }
        // The card's entries show only while the card itself is in view.
        bindVote(new Notifier(uiData, "infoPaneVisible", QMetaType::Bool, menuItem), aggregator, Vote::Visible);
        break;
    }

    // ---- Sharing ----
    case ActionId::EStartShare:
        TESSEL_ASSERT_BREAK(m_Session);
        break;
    case ActionId::EPauseShare:
    case ActionId::EResumeShare:
    case ActionId::EFitToScreenShare:
    case ActionId::E50PercentShare:
    case ActionId::E100PercentShare:
    case ActionId::E200PercentShare:
    case ActionId::EZoomInShare:
    case ActionId::EZoomOutShare:
    case ActionId::EStopShare:
    case ActionId::EStopParticipantShare:
    case ActionId::EShowAppWhenSharing:
    case ActionId::EAllowParticipantShare:
        // The share controls of this program are the call window's own.
        TESSEL_ASSERT_FAILED(nullptr, Break);
        break;

    // ---- The context menu of one participant ----
    case ActionId::EMuteParticipant:
    case ActionId::EUnmuteParticipant: {
        // The offer depends on the session: without one there is nothing to offer.
        TESSEL_ASSERT_BREAK(m_Session);
        Ulm::Controllers::CommunicationSession* session = m_Session.data();
        const Ulm::Configuration::Config* config = m_ActionsProvider ? m_ActionsProvider->getConfig() : nullptr;
        // Four conditions have to meet: not the UCaaS variant, a configuration at hand, value 495
        // true and a UVS session. A Vorra session is offered muting even when this is false,
        // whereas a session that is neither has the entry hidden for good and needs no further
        // wiring.
        const bool uvsMute = !Ulm::Setting::Settings::isUCaaSVariant() && config
                             && config->value(kUvsParticipantMute).toBool() && session->isUvsSession();
        if (!session->isVorraSession() && !uvsMute) {
            aggregator->setVisibleBySender(false, this);
            break;
        }
        TESSEL_ASSERT_BREAK(m_ParticipantMenuActions);
        Ulm::Data::CommsSessionParticipant* participant = getParticipant();
        TESSEL_ASSERT_BREAK(participant);
        // The trigger itself does not say which participant is meant, so the id travels with the
        // item as a property. It is a list, here of one id.
        menuItem->setProperty("participantids", QVariantList{participant->getId()});
        bindVote(new Notifier(participant, "inCall", QMetaType::Bool, menuItem), aggregator, Vote::Visible);
        bindVote(new Notifier(session, "isSessionOwner", QMetaType::Bool, menuItem), aggregator, Vote::Visible);
        // The mute state counts in opposite ways for the pair: for a muted participant the mute
        // entry votes false and the unmute entry true. As both follow the same property, one takes
        // the place of the other when it changes.
        bindVote(new Notifier(participant, "muted", QMetaType::Bool, menuItem), aggregator,
                 id == ActionId::EMuteParticipant ? Vote::Hidden : Vote::Visible);
        ULM_CONNECT(menuItem, &Item::triggered, m_ParticipantMenuActions, &PMA::onParticipantMuteToggled);
        if (participant->isOwnParticipant()) {
            // The user's own entry does not touch the microphone: it sends the conference's own
            // mute toggle ("*1"), and the check shows whether the conference has the user muted.
            menuItem->setText(id == ActionId::EMuteParticipant ? tr("Mute Me in the Conference (*1)")
                                                                 : tr("Unmute Me in the Conference (*1)"));
            menuItem->setIsCheckable(true);
            menuItem->setIsChecked(participant->isMuted());
            const QPointer<Item> item(menuItem);
            // The item is the context object, so the connection ends with it. The participant
            // needs no guard in the function, which runs solely on that participant's own signal.
            connect(participant, &Ulm::Data::CommsSessionParticipant::participantMuteChanged, menuItem,
                    [item, participant] {
                        if (item)
                            item->setIsChecked(participant->isMuted());
                    });
        }
        break;
    }
    case ActionId::EPrivateChat:
        TESSEL_ASSERT_BREAK(m_Session);
        bindVote(new Notifier(m_Session.data(), "isGroup", QMetaType::Bool, menuItem), aggregator, Vote::Visible);
        break;
    case ActionId::EDismissParticipant:
        TESSEL_ASSERT_BREAK(m_ParticipantMenuActions);
        TESSEL_ASSERT_BREAK(getParticipant());
        break;
    case ActionId::EPromoteToModerator:
    case ActionId::EDemoteFromModerator:
        TESSEL_ASSERT_BREAK(m_Session);
        if (m_Session->isVorraSession()) {
            aggregator->setVisibleBySender(false, this);
            break;
        }
        TESSEL_ASSERT_BREAK(m_ParticipantMenuActions);
        TESSEL_ASSERT_BREAK(getParticipant());
        break;
    case ActionId::ECopyVorraAttendees:
        TESSEL_ASSERT_BREAK(m_Session);
        TESSEL_ASSERT_BREAK(m_ParticipantMenuActions);
        break;

    case ActionId::ERallin:
    default:
        qCCritical(appUi).noquote() << QStringLiteral("invalid id: ") + enumToString(id);
        ULM_CHECK(false);
        break;
    }
}

// Ties the item to a provider action in one direction. Connecting to QAction's triggered signal
// emits that signal without going through QAction::trigger(), so the action's own enabled state is
// not consulted and a checkable action is not toggled. Text and state are not mirrored either;
// where that is wanted, a MenuItemAdapter is used.
void MenuActionStore::connectMenuItem(Menu::MenuItem* menuItem, Providers::MenuActionId::Value id,
                                      Qt::ConnectionType connType) const
{
    TESSEL_ASSERT_RETURN(m_MenuActionProvider);
    QAction* pa = m_MenuActionProvider->getAction(id);
    if (!pa) {
        Ulm::nullReceiver("(pa)");
        return;
    }
    ULM_CONNECT(menuItem, &Menu::MenuItem::triggered, pa, &QAction::triggered, connType);
}

void MenuActionStore::connectTextFieldAction(Menu::MenuItem* menuItem, MenuBar::ActionId::Value id) const
{
    TESSEL_ASSERT_RETURN(menuItem);
    AggregationEnabler* enabler = menuItem->getAggregator();
    // Two voters take part. The store says whether there is a handler at all, and further down the
    // handler says whether its command applies at the moment, for instance whether there is
    // something to copy.
    enabler->setEnabledBySender(m_TextFieldActionsHandler != nullptr, this);
    if (!m_TextFieldActionsHandler)
        return;
    auto* handler = const_cast<TextFieldActionsHandler*>(m_TextFieldActionsHandler);
    using Handler = TextFieldActionsHandler;
    // The three member pointers pick the query, the signal and the command for the id, so the
    // wiring at the end is written once and serves the four commands alike. They are set together
    // in each branch, and an unknown id returns before they are used.
    bool (Handler::*isEnabled)() const = nullptr;
    void (Handler::*enabledSignal)(bool) = nullptr;
    void (Handler::*command)() = nullptr;
    switch (id) {
    case MenuBar::ActionId::ECut:
        isEnabled = &Handler::isCutEnabled;
        enabledSignal = &Handler::cutEnabled;
        command = &Handler::cut;
        break;
    case MenuBar::ActionId::ECopy:
        isEnabled = &Handler::isCopyEnabled;
        enabledSignal = &Handler::copyEnabled;
        command = &Handler::copy;
        break;
    case MenuBar::ActionId::EPaste:
        isEnabled = &Handler::isPasteEnabled;
        enabledSignal = &Handler::pasteEnabled;
        command = &Handler::paste;
        break;
    case MenuBar::ActionId::ESelectAll:
        isEnabled = &Handler::isSelectAllEnabled;
        enabledSignal = &Handler::selectAllEnabled;
        command = &Handler::selectAll;
        break;
    default:
        qCCritical(appUi).noquote() << QStringLiteral("invalid id: ") + numberText(id);
        ULM_CHECK(false);
        return;
    }
    enabler->setEnabledBySender((handler->*isEnabled)(), handler);
    // Unique connections allow the wiring to be repeated for the same item and handler: one click
    // still cuts or pastes once.
    ULM_UNIQUE_CONNECT(handler, enabledSignal, enabler, &AggregationEnabler::setEnabled);
    ULM_UNIQUE_CONNECT(menuItem, &Menu::MenuItem::triggered, handler, command);
}

namespace {

// Maximises the window, or brings a maximised one back to normal.
void toggleMaximized(QObject* window)
{
    // QWidget and QWindow share no window base class, though their methods have the same names,
    // hence the two branches. An object of neither kind, and null as well, is left alone.
    if (auto* widget = qobject_cast<QWidget*>(window)) {
        if (widget->isMaximized())
            widget->showNormal();
        else
            widget->showMaximized();
    } else if (auto* wnd = qobject_cast<QWindow*>(window)) {
        if (wnd->windowState() == Qt::WindowMaximized)
            wnd->showNormal();
        else
            wnd->showMaximized();
    }
}

} // namespace

// May run again for the same item when the window changes, so votes are cast in the store's name
// to replace its former ones. What is connected depends on the type of the window: a widget, a
// plain QWindow or one of the program's QML windows.
void MenuActionStore::connectWindowMenuItem(Menu::MenuItem* menuItem, MenuBar::ActionId::Value id) const
{
    TESSEL_ASSERT_RETURN(menuItem);
    AggregationEnabler* enabler = menuItem->getAggregator();
    QObject* window = m_Window.data();
    // Without a window the entry is disabled and its wiring waits. EAlwaysOnTop goes on even so:
    // with a null window the tests in its branch come out false, and the entry is hidden and not
    // just greyed out.
    enabler->setEnabledBySender(window != nullptr, this);
    if (!window && id != MenuBar::ActionId::EAlwaysOnTop)
        return;
    const bool isMainWindow = qobject_cast<QML::MainWindow*>(window) != nullptr;
    switch (id) {
    case MenuBar::ActionId::EMinimize:
        if (auto* widget = qobject_cast<QWidget*>(window)) {
            // A widget can be made without a minimize button, and the entry follows that. This
            // vote replaces the one cast above for the same voter.
            enabler->setEnabledBySender(widget->windowFlags().testFlag(Qt::WindowMinimizeButtonHint), this);
            ULM_CONNECT(menuItem, &Menu::MenuItem::triggered, widget, &QWidget::showMinimized);
        } else if (auto* wnd = qobject_cast<QWindow*>(window)) {
            enabler->setEnabledBySender(true, this);
            ULM_CONNECT(menuItem, &Menu::MenuItem::triggered, wnd, &QWindow::showMinimized);
        } else {
            enabler->setEnabledBySender(true, this);
        }
        break;
    case MenuBar::ActionId::EZoom: {
        // The property marks an item that has its function already. Since the function looks up
        // the window when it runs, a change of window needs no new wiring. A second function would
        // toggle twice for one click and leave the window as it was.
        if (menuItem->property("functorSet").toBool())
            break;
        // The function reads the store's window when it runs.
        QPointer<const MenuActionStore> store(this);
        auto* functor = new Functor(
            [store] {
                QObject* window = store ? store->m_Window.data() : nullptr;
                if (!window) {
                    TESSEL_ASSERT_FAILED(m_Window, Return);
                    return;
                }
                toggleMaximized(window);
            },
            menuItem);
        ULM_CONNECT(menuItem, &Menu::MenuItem::triggered, functor, &Functor::exec);
        menuItem->setProperty("functorSet", true);
        break;
    }
    case MenuBar::ActionId::EShowCVCommsWindow:
        if (auto* qmlWnd = qobject_cast<QML::Window*>(window))
            ULM_CONNECT(menuItem, &Menu::MenuItem::triggered, qmlWnd, &QML::Window::showAndActivate);
        else
            qCCritical(appUlm).noquote() << QStringLiteral("condition: ( qobject_cast<QML::Window*>(m_Window) ) failed");
        break;
    case MenuBar::ActionId::EClose:
        // In the main window the vote is false, so its menu does not show this entry.
        enabler->setVisibleBySender(!isMainWindow, this);
        if (CommunicationSessionUiData* uiData = getCommsUiData()) {
            // Wired again on every window change: one connection, so one trigger closes once.
            ULM_UNIQUE_CONNECT(menuItem, &Menu::MenuItem::triggered, uiData, &CommunicationSessionUiData::closeWindow);
        } else if (qobject_cast<QWindow*>(window)) {
            ULM_CONNECT(menuItem, &Menu::MenuItem::triggered, qobject_cast<QWindow*>(m_Window), &QWindow::close);
        } else {
            Ulm::nullReceiver("(qobject_cast<QWindow*>(m_Window))");
        }
        break;
    case MenuBar::ActionId::ECloseTab:
    case MenuBar::ActionId::ESelectNextTab:
    case MenuBar::ActionId::ESelectPreviousTab: {
        // The reverse of EClose: the tab entries show where the window is the main one. The vote
        // comes before the search for a model, so it is cast even if no model is found.
        enabler->setVisibleBySender(isMainWindow, this);
        Models::TabbedCommunicationsModel* tabs = tabModel();
        if (!tabs)
            break;
        using Model = Models::TabbedCommunicationsModel;
        if (id == MenuBar::ActionId::ECloseTab) {
            // Closing needs one tab, changing between tabs needs two. With a single tab,
            // rowCount() is 1: closing is enabled, next and previous are not. The model's signals
            // keep these votes up to date, which is why the first vote is cast in the model's
            // name.
            enabler->setEnabledBySender(tabs->rowCount() >= 1, tabs);
            ULM_UNIQUE_CONNECT(tabs, &Model::hasSessionsChanged, enabler, &AggregationEnabler::setEnabled);
            ULM_UNIQUE_CONNECT(menuItem, &Menu::MenuItem::triggered, tabs, &Model::closeActiveTab);
        } else {
            enabler->setEnabledBySender(tabs->rowCount() >= 2, tabs);
            ULM_UNIQUE_CONNECT(tabs, &Model::hasTwoOrMoreTabs, enabler, &AggregationEnabler::setEnabled);
            if (id == MenuBar::ActionId::ESelectNextTab)
                ULM_UNIQUE_CONNECT(menuItem, &Menu::MenuItem::triggered, tabs, &Model::selectNextTab);
            else
                ULM_UNIQUE_CONNECT(menuItem, &Menu::MenuItem::triggered, tabs, &Model::selectPreviousTab);
        }
        break;
    }
    case MenuBar::ActionId::EAlwaysOnTop: {
        menuItem->setIsCheckable(true);
        auto* qmlWnd = qobject_cast<QML::Window*>(window);
        // The entry is meant for the main window and for communication windows. For another
        // window, and for none, the visible vote is false and nothing more is connected.
        const bool follows = isMainWindow || qobject_cast<QML::CommunicationsWindow*>(window);
        enabler->setVisibleBySender(follows && qmlWnd, this);
        if (!follows || !qmlWnd)
            break;
        // The check mark follows the window and not just the click: it is read once here and then
        // set by alwaysOnTopChanged, so a change made elsewhere shows in the menu as well.
        menuItem->setIsChecked(qmlWnd->alwaysOnTop());
        ULM_CONNECT(menuItem, &Menu::MenuItem::triggered, qmlWnd, &QML::Window::setAlwaysOnTop);
        ULM_CONNECT(qmlWnd, &QML::Window::alwaysOnTopChanged, menuItem, &Menu::MenuItem::setIsChecked);
        break;
    }
    default:
        qCCritical(appUi).noquote() << QStringLiteral("invalid id: ") + numberText(id);
        ULM_CHECK(false);
        break;
    }
}

// Binds a volume entry for one direction. The result is false when the call controller, the item
// or the audio handler is missing; nothing has been bound in that case.
bool MenuActionStore::handleVolumeLevelMenuItem(Menu::MenuItem* menuItem, bool up) const
{
    TESSEL_ASSERT_RETURN_VALUE(m_SessionMgr && m_SessionMgr->callController(), false);
    TESSEL_ASSERT_RETURN_VALUE(menuItem, false);
    using Audio = Ulm::MediaEngine::IMediaHandlerAudio;
    Audio* audioHandler = m_SessionMgr->callController()->GetMediaHandlerAudio();
    TESSEL_ASSERT_RETURN_VALUE(audioHandler, false);
    AggregationEnabler* enabler = menuItem->getAggregator();
    // The end of the range this entry moves towards. At the maximum volume the up entry starts
    // disabled while the down entry, compared with the minimum, stays enabled.
    const int limit = up ? Audio::s_MaxVolume : Audio::s_MinVolume;
    enabler->setEnabledBySender(audioHandler->getOutputVolume() != limit, audioHandler);
    if (up) {
        ULM_CONNECT(menuItem, &Menu::MenuItem::triggered, audioHandler, &Audio::volumeUp);
        // The signal tells whether the end is reached, which is the opposite of enabled, hence
        // setDisabled.
        ULM_CONNECT(audioHandler, &Audio::volumeAtMaximum, enabler, &AggregationEnabler::setDisabled);
    } else {
        ULM_CONNECT(menuItem, &Menu::MenuItem::triggered, audioHandler, &Audio::volumeDown);
        ULM_CONNECT(audioHandler, &Audio::volumeAtMinimum, enabler, &AggregationEnabler::setDisabled);
    }
    return true;
}

// Entries of one session type share a single watcher, made when the first of them asks for it. It
// is a child of the store and so remains valid for the store's lifetime. The present state is cast
// as the first vote, since the signal tells of later changes alone.
void MenuActionStore::connectSessionStateWatcher(SessionStateWatcherEnabler::Type type, Menu::MenuItem* menuItem)
{
    TESSEL_ASSERT_RETURN(m_SessionMgr);
    TESSEL_ASSERT_RETURN(menuItem);
    // value() gives null for a type without a watcher yet, which is what triggers its creation.
    SessionStateWatcherEnabler* watcher = m_Watchers.value(type);
    if (!watcher) {
        watcher = new SessionStateWatcherEnabler(m_SessionMgr, type, this);
        m_Watchers.insert(type, watcher);
    }
    AggregationEnabler* aggregator = menuItem->getAggregator();
    aggregator->setEnabledBySender(watcher->isSessionEnabled(), watcher);
    ULM_CONNECT(watcher, &SessionStateWatcherEnabler::sessionEnabled, aggregator, &AggregationEnabler::setEnabled);
}

void MenuActionStore::onConfigUpdated()
{
    TESSEL_ASSERT_RETURN(m_SessionMgr);
    const Ulm::Configuration::Config* config = m_SessionMgr->config();
    const bool visible = config->value(kCheckForUpdatesAllowed).toBool() && config->value(kCheckForUpdatesShown).toBool();
    emit changeVisibilityOfCheckForUpdatesMenu(visible);
}

void MenuActionStore::onActiveCallsChanged(bool hasActiveCall)
{
    TESSEL_ASSERT_RETURN(m_SessionMgr);
    emit enableCheckForUpdatesMenu(!hasActiveCall);
}

void MenuActionStore::onShareStateChanged(bool isActive)
{
    TESSEL_ASSERT_RETURN(m_SessionMgr);
    emit enableCheckForUpdatesMenu(!isActive);
}

// Both entries have their text looked up again; the new state itself plays no part in this method.
// An entry this menu does not contain is skipped.
void MenuActionStore::crossLaunchActivationChanged(bool isActive)
{
    Q_UNUSED(isActive)
    for (int id : {int(MenuBar::MenuId::EVorraInvitations), int(MenuBar::ActionId::EOpenVorra)})
        if (Menu::MenuItem* item = findMenuItem(id))
            setText(item);
}

// Stores the handler and watches for its end, but wires no entry. Cut, copy, paste and select-all
// are bound through connectTextFieldAction as their items are created, so a handler has to be set
// before the menu is populated. disconnectOld is for replacing a living handler and is false when
// the old one is just being destroyed.
void MenuActionStore::setTextFieldActionsHandler(const TextFieldActionsHandler* handler, bool disconnectOld)
{
    // Cuts the old handler's connections to this store, so its later destruction is no longer
    // reported here. Connections between the old handler and menu items are not touched by this.
    if (m_TextFieldActionsHandler && disconnectOld)
        disconnect(m_TextFieldActionsHandler, nullptr, this, nullptr);
    m_TextFieldActionsHandler = handler;
    if (m_TextFieldActionsHandler)
        ULM_CONNECT(m_TextFieldActionsHandler, &QObject::destroyed, this,
                    &MenuActionStore::onTextFieldActionsHandlerDestroyed);
}

void MenuActionStore::onTextFieldActionsHandlerDestroyed(QObject* handler)
{
    // By now the object is a bare QObject, so it is compared by address and not cast. The
    // comparison also keeps a handler set in the meantime: the end of one that has been replaced
    // does not clear its successor.
    QObject* object = handler ? handler : sender();
    if (object && object == m_TextFieldActionsHandler)
        setTextFieldActionsHandler(nullptr, false);
}

} // namespace Utils
