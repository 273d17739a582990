/*
 * Takes one action source at a time, works out which contacts stand behind it and rewires the
 * layout's menu entries to the provider's actions for it. A new source, changed actions or a
 * language change run a full setUpMenuItems pass, which collects the contacts again and rebinds
 * the entries. Group changes run a pass that keeps the contacts and refreshes the group menus.
 * Contacts and their QObjects sit in two parallel lists that must stay in step by index. Passes
 * repeat on the same menu items, so old connections are cut before new ones are made.
 */
#include "ui/pc/Utils/Menu/ContactActionsHandler.h"

#include "outside/ulm/Actions/ActionData.h"
#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Actions/Source.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Data/CommsSessionParticipant.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Models/TimelineEntry.h"
#include "outside/ulm/Models/TimelineEntryChat.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Utils/ActionsHelper.h"
#include "ui/pc/Utils/AggregationEnabler.h"
#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/Utils/EnumToString.h"
#include "ui/pc/Utils/LanguageChangeHelper.h"
#include "ui/pc/Utils/Menu/MenuActionStore.h"
#include "ui/pc/Utils/Menu/MenuAdapter.h"
#include "ui/pc/Utils/Menu/MenuItem.h"
#include "ui/pc/Utils/MenuBar/ActionId.h"
#include "ui/pc/Utils/MenuBar/MenuId.h"
#include "ui/pc/Utils/MenuHandler.h"
#include "ui/pc/Utils/UniqueConnect.h"

#include <QEvent>
#include <QMenu>
#include <QWidget>

#include <optional>

namespace Utils {

using Ulm::Actions::Action;
using Ulm::Contacts::IContact;

namespace {

// The signal by which a source announces new actions; not every kind of source has one.
constexpr const char* kActionsChangedSignal = "actionsChanged()";

bool hasActionsChanged(const QObject* object)
{
    // indexOfSignal wants the bare signature, without the prefix that SIGNAL() puts in front, and
    // returns -1 for an unknown signal. A null object counts as having none.
    return object && object->metaObject()->indexOfSignal(kActionsChangedSignal) >= 0;
}

} // namespace

// The store is kept by address and must outlive the handler, while the layout is copied. No source
// is set here, so the menu items are not set up until onSourceChanged runs.
ContactActionsHandler::ContactActionsHandler(const MenuActionStore& store, const MenuBarLayout& layout,
                                             QSharedPointer<Ulm::Contacts::Contacts> contactsManager,
                                             const Providers::Factory* providersFactory, QObject* parent)
    : QObject(parent)
    , m_ActionStore(&store)
    , m_Layout(layout)
    , m_ContactsManager(std::move(contactsManager))
    , m_ProvidersFactory(providersFactory)
{
    if (m_ProvidersFactory) {
        // Both pointers name the same provider: onSourceChanged sets the source through the first,
        // while getSources and connectMenuItem read through the second.
        m_OwnActionsProvider = m_ProvidersFactory->createActionsProvider(this, true, nullptr);
        m_ActionsProvider = m_OwnActionsProvider;
    }
    using Ulm::Contacts::Contacts;
    // Read from the member, because the parameter was moved from in the initialiser list and is
    // empty by now.
    Contacts* contactsMgr = m_ContactsManager.data();
    ULM_CHECK(m_ProvidersFactory);
    ULM_CHECK(m_ActionsProvider);
    ULM_CHECK(contactsMgr);
    if (contactsMgr) {
        ULM_CONNECT(contactsMgr, &Contacts::groupAdded, this, &ContactActionsHandler::onGroupsModified);
        ULM_CONNECT(contactsMgr, &Contacts::groupRemoved, this, &ContactActionsHandler::onGroupsModified);
        ULM_CONNECT(contactsMgr, QOverload<>::of(&Contacts::groupModified), this,
                    &ContactActionsHandler::onGroupsModified);
        ULM_CONNECT(contactsMgr, &Contacts::readOnlyChanged, this, &ContactActionsHandler::onGroupsModified);
    }
    if (Ulm::Actions::Provider* provider = m_ActionsProvider.data()) {
        ULM_CONNECT(provider, &QAbstractItemModel::rowsInserted, this, &ContactActionsHandler::onActionsChanged);
        ULM_CONNECT(provider, &QAbstractItemModel::rowsRemoved, this, &ContactActionsHandler::onActionsChanged);
    }
    // A widget passes LanguageChange on to its child objects, so a handler with a widget parent
    // gets the event that way. Without one it has to subscribe, or its texts would stay in the old
    // language.
    if (!parent || !parent->isWidgetType())
        LanguageChangeHelper::Subscribe(this);
}

ContactActionsHandler::~ContactActionsHandler()
{
    // A menu that already went with its model reads as null here, and deleting null does nothing.
    for (const QPointer<QMenu>& menu : qAsConst(m_GroupMenus))
        delete menu.data();
}

ContactActionsHandler* ContactActionsHandler::create(const MenuActionStore& store, const MenuBarLayout& layout,
                                                     QSharedPointer<Ulm::Contacts::Contacts> contactsManager,
                                                     const Providers::Factory* providersFactory, QObject* source,
                                                     QObject* parent)
{
    // The source is applied after construction, so that the first set-up runs on a complete
    // object. With a null source and none in the provider, onSourceChanged returns early and no
    // set-up takes place.
    auto* handler = new ContactActionsHandler(store, layout, std::move(contactsManager), providersFactory, parent);
    handler->onSourceChanged(source);
    return handler;
}

bool ContactActionsHandler::isOwnCard(const IContact* contact) const
{
    if (!contact)
        return false;
    if (contact->isOwnContact() || contact->getId() == QLatin1String("0"))
        return true;
    // The last test compares with the contact the manager returns for id 0, so it needs a manager;
    // without one the two tests above decide alone.
    return m_ContactsManager && contact == m_ContactsManager->getContact(0);
}

bool ContactActionsHandler::isListedContact(const IContact* contact) const
{
    return contact && !contact->isTemporary() && !contact->isNotInContactList() && !isOwnCard(contact);
}

// The signal is looked up by name at run time, since Source itself need not be a QObject. A null
// source, or one without the signal, leaves through the first return, so callers may pass whatever
// the provider holds.
void ContactActionsHandler::connectSourceActions(Ulm::Actions::Source* source, bool connecting)
{
    auto* object = dynamic_cast<QObject*>(source);
    if (!hasActionsChanged(object))
        return;
    if (!connecting) {
        // Cuts just this one link; the contact connections made in handleContext to the same
        // object stay.
        disconnect(object, SIGNAL(actionsChanged()), this, SLOT(onActionsChanged()));
        return;
    }
    if (!connect(object, SIGNAL(actionsChanged()), this, SLOT(onActionsChanged())))
        Ulm::checkFailed(false, "QObject::connect( (sourceObject), (SIGNAL(actionsChanged())), (this), "
                                "(SLOT(onActionsChanged())) )");
}

void ContactActionsHandler::onSourceChanged(QObject* source)
{
    if (!m_OwnActionsProvider) {
        ULM_CHECK(m_OwnActionsProvider);
        return;
    }
    Ulm::Actions::Provider* provider = m_OwnActionsProvider.data();
    auto* sourceObject = dynamic_cast<Ulm::Actions::Source*>(source);
    // An object that is no Source gives a null sourceObject. If the provider has no source either,
    // the two compare equal and nothing happens; otherwise the mismatch is reported below and the
    // call goes on as if the source were null.
    if (source && provider->getActionSource() == sourceObject)
        return;
    if (!source && !provider->getActionSource())
        return;
    if (source && !sourceObject)
        Ulm::checkFailed(false, "source == sourceObject");
    if (!m_ContactsManager) {
        ULM_CHECK(!m_ContactsManager.isNull());
        return;
    }
    // The user's own card is never made the source; the handler stays with the previous one and
    // keeps following it.
    if (isOwnCard(dynamic_cast<const IContact*>(sourceObject)))
        return;
    // The order matters: the old source can be asked from the provider only until setActionSource
    // replaces it, and the set-up at the end reads the new one back through getSources.
    connectSourceActions(provider->getActionSource(), false);
    provider->setActionSource(sourceObject);
    if (sourceObject)
        connectSourceActions(sourceObject, true);
    setUpMenuItems(false);
}

void ContactActionsHandler::onActionsChanged()
{
    setUpMenuItems(false);
}

void ContactActionsHandler::onGroupsModified()
{
    setUpMenuItems(true);
}

void ContactActionsHandler::forgetContact(int index)
{
    // Both lists drop the same index; removing from one alone would pair later contacts with the
    // wrong objects.
    m_Contacts.removeAt(index);
    m_ContactObjects.removeAt(index);
}

void ContactActionsHandler::onContactDestroyed(QObject* contact)
{
    // Runs backwards because a removal shifts the entries behind it. The menu items are left as
    // they are until the next pass.
    for (int i = m_ContactObjects.size() - 1; i >= 0; --i)
        if (m_ContactObjects.at(i) == contact)
            forgetContact(i);
}

QList<Ulm::Actions::Source*> ContactActionsHandler::getSources() const
{
    TESSEL_ASSERT_RETURN_VALUE(m_ActionsProvider, QList<Ulm::Actions::Source*>());
    Ulm::Actions::Source* source = m_ActionsProvider->getActionSource();
    // The composite is tested first because it is a Source too: one made of A and B yields both,
    // whereas a plain source yields a list of itself and no source yields an empty list.
    if (auto* composite = dynamic_cast<Ulm::Actions::ContactSourceComposite*>(source))
        return composite->getSources();
    if (source)
        return {source};
    return {};
}

// The first cast that fits decides. A source of another type gives an empty list and NoContext,
// which handleContext treats as nothing to add.
ContactActionsHandler::SourceContext ContactActionsHandler::getContext(Ulm::Actions::Source* source) const
{
    SourceContext context{ContactList(), NoContext};
    if (auto* contact = dynamic_cast<const IContact*>(source)) {
        context.first << contact;
    } else if (auto* participant = dynamic_cast<const Ulm::Data::CommsSessionParticipant*>(source)) {
        // Also a participant who is no known contact: handleContext reports the gap.
        context.first << participant->getContact();
    } else if (auto* entry = dynamic_cast<const Ulm::Models::TimelineEntry*>(source)) {
        if (entry->getEntryKind() == 9) {
            // Set before the cast to the chat type, so the entry counts as chat history even when
            // no contacts can be read from it. A chat with the user's own card and two others
            // gives those two contacts.
            context.second = ChatHistoryContext;
            if (auto* chat = dynamic_cast<const Ulm::Models::TimelineEntryChat*>(entry)) {
                for (const Ulm::Contacts::ContactPtr& contact : chat->getContacts()) {
                    if (!ULM_CHECK(!contact.isNull()))
                        continue;
                    if (!isOwnCard(contact.data()))
                        context.first << contact.data();
                }
            }
        } else if (const IContact* contact = entry->getContact()) {
            context.first << contact;
        }
    }
    return context;
}

// Adds the context's contacts to the followed ones and returns false when it is empty or holds a
// single contact already followed. A longer list returns true even if each of its contacts is
// skipped as null, own card or duplicate.
bool ContactActionsHandler::handleContext(const SourceContext& context)
{
    const ContactList& list = context.first;
    if (list.isEmpty())
        return false;
    if (list.size() == 1 && m_Contacts.contains(list.first()))
        return false;
    for (const IContact* contact : list) {
        if (!ULM_CHECK(contact))
            continue;
        if (isOwnCard(contact) || m_Contacts.contains(contact))
            continue;
        auto* object = const_cast<IContact*>(contact);
        m_Contacts << contact;
        m_ContactObjects << object;
        // A full pass clears the lists without disconnecting contacts that remain, so the same
        // contact comes through here again. A plain connect would add one more link per pass and
        // multiply the set-up runs for each group change.
        ULM_UNIQUE_CONNECT(object, &QObject::destroyed, this, &ContactActionsHandler::onContactDestroyed);
        ULM_UNIQUE_CONNECT(object, &IContact::groupIdsChanged, this, &ContactActionsHandler::onGroupsModified);
    }
    return true;
}

// With groupsOnly the contacts stay and the action entries are skipped. Otherwise the contacts are
// collected afresh before the loop over the layout, because the visibility of the entries depends
// on them.
void ContactActionsHandler::setUpMenuItems(bool groupsOnly)
{
    const QList<Ulm::Actions::Source*> sources = getSources();
    bool chatHistory = false;
    if (!groupsOnly) {
        // The old lists are copied to find out who has left. With A and B followed before and
        // sources for B and C now, B is struck from the copy, C is newly connected, and A remains
        // to be disconnected.
        ContactList previous = m_Contacts;
        QList<const QObject*> previousObjects = m_ContactObjects;
        m_Contacts.clear();
        m_ContactObjects.clear();
        for (Ulm::Actions::Source* source : sources) {
            const SourceContext context = getContext(source);
            chatHistory = chatHistory || context.second == ChatHistoryContext;
            for (const IContact* contact : context.first) {
                const int index = previous.indexOf(contact);
                if (index >= 0) {
                    previous.removeAt(index);
                    previousObjects.removeAt(index);
                }
            }
            handleContext(context);
        }
        // Contacts no source holds any more are not followed.
        for (const QObject* object : previousObjects)
            disconnect(object, nullptr, this, nullptr);
    } else {
        // The flag is local to a pass, so a groups-only pass must work it out again; otherwise a
        // group change would bring up the group menus for a chat history entry.
        for (Ulm::Actions::Source* source : sources)
            chatHistory = chatHistory || getContext(source).second == ChatHistoryContext;
    }

    Menu::MenuItem* addMenu = nullptr;
    Menu::MenuItem* removeMenu = nullptr;
    for (const MenuBarLayout::Item& item : m_Layout.getActionItems()) {
        Menu::MenuItem* menuItem = m_ActionStore->findMenuItem(item.getId());
        if (!menuItem)
            continue;
        AggregationEnabler* aggregator = menuItem->getAggregator();
        // Three states: empty means this pass has no say and leaves the aggregator alone, false
        // disables and hides the entry, true enables and shows it.
        std::optional<bool> bound;
        switch (item.getType()) {
        case MenuBar::ItemType::EUlmAction:
            if (groupsOnly)
                continue;
            bound = connectMenuItem(menuItem, Action::Id(item.getId()));
            break;
        case MenuBar::ItemType::EMenu: {
            // One unsuitable contact is enough to hide the group menus: a listed contact together
            // with a temporary one gives false, as does an empty list.
            bool editable = !m_Contacts.isEmpty() && !chatHistory;
            for (const IContact* contact : qAsConst(m_Contacts))
                editable = editable && isListedContact(contact);
            if (aggregator) {
                aggregator->setEnabledBySender(true, this);
                aggregator->setVisibleBySender(editable, this);
            }
            // Leaving before the item is recorded keeps addMenu and removeMenu null, so
            // fillGroupMenus is not reached for contacts that cannot be grouped.
            if (!editable)
                break;
            if (item.getId() == MenuBar::MenuId::EAddToGroup) {
                addMenu = menuItem;
            } else if (item.getId() == MenuBar::MenuId::ERemoveFromGroup) {
                removeMenu = menuItem;
            } else {
                qCCritical(appUi).noquote() << QStringLiteral("invalid id: ")
                                                   + MenuActionStore::numberText(item.getId());
                ULM_CHECK(false);
            }
            break;
        }
        case MenuBar::ItemType::EMenuBarAction:
            if (groupsOnly)
                continue;
            switch (item.getId()) {
            // The size test comes first because first() needs a non-empty list. With two contacts,
            // or one that already has a stored match, connectMenuItem is not called and the entry
            // is hidden.
            case MenuBar::ActionId::EAddContact:
                if (!m_ContactsManager) {
                    TESSEL_ASSERT_FAILED(m_ContactsManager.Ptr(), Continue);
                    continue;
                }
                // In a session window's own menu bar the store hands the entry to the contact
                // card, whose flow adds the contact: the core action then only votes.
                bound = m_Contacts.size() == 1 && !m_ContactsManager->findStoredMatch(m_Contacts.first())
                    && connectMenuItem(menuItem, Action::AddToContacts,
                                       !(m_ActionStore && m_ActionStore->getContactCardData()));
                break;
            case MenuBar::ActionId::EPrivateChat:
                bound = connectMenuItem(menuItem, Action::Chat);
                break;
            default:
                // Its behaviour comes from the menu action store.
                break;
            }
            break;
        default:
            qCCritical(appUi).noquote() << QStringLiteral("invalid type: ") + enumToString(item.getType());
            ULM_CHECK(false);
            break;
        }
        if (bound && aggregator) {
            aggregator->setEnabledBySender(*bound, this);
            aggregator->setVisibleBySender(*bound, this);
        }
    }

    if (!ULM_CHECK(!m_ContactsManager.isNull()))
        return;
    if (!ULM_CHECK(m_ProvidersFactory))
        return;
    // Both menus are filled by one call, so a layout that offers just one of them gets neither
    // filled.
    if (addMenu && removeMenu)
        fillGroupMenus(addMenu, removeMenu);
}

// Lets MenuHandler fill two native QMenus with the groups, then mirrors each into the model of its
// menu item through an adapter. The QMenu and the adapter are remembered as properties of the
// model, so that the next pass can reuse the one and replace the other.
void ContactActionsHandler::fillGroupMenus(Menu::MenuItem* addItem, Menu::MenuItem* removeItem)
{
    const auto subModel = [](Menu::MenuItem* item) {
        Menu::MenuModel* model = item->menuModel();
        if (!model) {
            model = new Menu::MenuModel(item, item->windowContext());
            item->setMenuModel(model);
        }
        model->clear();
        return model;
    };
    Menu::MenuModel* addModel = subModel(addItem);
    Menu::MenuModel* rmModel = subModel(removeItem);

    auto* addQMenu = qobject_cast<QMenu*>(addModel->property("QMenu").value<QObject*>());
    if (!addQMenu) {
        addQMenu = new QMenu();
        m_GroupMenus << addQMenu;
        // A QMenu cannot have a parent that is no widget, so this connection ties its life to the
        // model instead.
        ULM_CONNECT(addModel, &QObject::destroyed, addQMenu, &QObject::deleteLater);
        addModel->setProperty("QMenu", QVariant::fromValue<QObject*>(addQMenu));
    }
    auto* rmQMenu = qobject_cast<QMenu*>(rmModel->property("QMenu").value<QObject*>());
    if (!rmQMenu) {
        rmQMenu = new QMenu();
        m_GroupMenus << rmQMenu;
        ULM_CONNECT(rmModel, &QObject::destroyed, rmQMenu, &QObject::deleteLater);
        rmModel->setProperty("QMenu", QVariant::fromValue<QObject*>(rmQMenu));
    }
    for (QMenu* menu : {addQMenu, rmQMenu}) {
        // QMenu::clear() deletes just the actions the menu owns; others would stay behind, so each
        // is scheduled for deletion first.
        for (QAction* action : menu->actions())
            action->deleteLater();
        menu->clear();
    }
    MenuHandler::populateAddRemoveGroupMenus(m_ContactsManager, m_ProvidersFactory, m_Contacts, addQMenu, rmQMenu);

    const auto mirror = [](Menu::MenuItem* item, Menu::MenuModel* model, QMenu* menu) {
        // The previous adapter goes before the new one is built, so that two never mirror the same
        // menu. On the first pass the property is empty and the delete does nothing. The new
        // adapter belongs to the model and dies with it.
        delete model->property("MenuAdapter").value<QObject*>();
        auto* adapter = new Menu::MenuItemAdapter(item, menu);
        adapter->setParent(model);
        model->setProperty("MenuAdapter", QVariant::fromValue<QObject*>(adapter));
    };
    mirror(addItem, addModel, addQMenu);
    mirror(removeItem, rmModel, rmQMenu);
}

bool ContactActionsHandler::connectMenuItem(Menu::MenuItem* menuItem, Action::Id id, bool connectTrigger)
{
    TESSEL_ASSERT_RETURN_VALUE(menuItem, false);
    TESSEL_ASSERT_RETURN_VALUE(m_ActionsProvider, false);
    Action* ulmAction = m_ActionsProvider->getActionById(id);
    // The provider offers no such action for the current source; the caller takes false as the
    // sign to hide the entry.
    if (!ulmAction)
        return false;
    // Drops the links of an earlier pass in both directions. Without this, one click after three
    // passes would trigger the action three times. It also removes an old trigger link when
    // connectTrigger is now false.
    menuItem->disconnect(ulmAction);
    ulmAction->disconnect(menuItem);
    if (connectTrigger) {
        // With the action as context object, the link ends when the action does. Queued, so the
        // action runs from the event loop and not while the click is still being handled.
        ULM_CONNECT(menuItem, &Menu::MenuItem::triggered, ulmAction, [=]() { ulmAction->trigger(); },
                    Qt::QueuedConnection);
    }
    AggregationEnabler* aggregator = menuItem->getAggregator();
    if (aggregator) {
        ulmAction->disconnect(aggregator);
        // The signal connected below reports later changes only, so the present state is handed
        // over here.
        aggregator->setEnabledBySender(ulmAction->isEnabled(), ulmAction);
    }
    ULM_CONNECT(ulmAction, &Ulm::Actions::Action::enabled, aggregator, &AggregationEnabler::setEnabled);
    TESSEL_ASSERT_RETURN_VALUE(ulmAction->getActionData(), false);

    const QList<Ulm::Actions::Source*> sources = getSources();
    const QList<Ulm::Actions::ActionData> subActions = ulmAction->getActionData()->getSubActions();
    // Sub-actions are listed for a single source only. Two contacts whose action has three
    // sub-actions give a plain entry, which still counts as bound.
    if (sources.size() != 1 || subActions.isEmpty()) {
        menuItem->setMenuModel(nullptr);
        return true;
    }
    Menu::MenuModel* model = menuItem->menuModel();
    if (!model) {
        model = new Menu::MenuModel(menuItem, menuItem->windowContext());
        menuItem->setMenuModel(model);
    }
    const ContactList contacts = getContext(sources.first()).first;
    auto* contact = const_cast<IContact*>(contacts.isEmpty() ? nullptr : contacts.first());
    // Rows are reused by position. Going from three sub-actions to two rewrites rows 0 and 1 and
    // leaves row 2 to the trimming loop below; going back to three creates row 2 again.
    for (int i = 0; i < subActions.size(); ++i) {
        Menu::MenuItem* subMenuItem = model->getItemAt(i);
        const bool isNew = !subMenuItem;
        if (isNew)
            subMenuItem = new Menu::MenuItem(QString(), model, model->windowContext());
        // A reused row still carries the link of the previous pass.
        subMenuItem->disconnect(ulmAction);
        // The entry's own number or address: the sub-action at its position among the action's
        // current sub-actions, as a linked QAction of a sub-menu triggers it.
        ULM_CONNECT(
                subMenuItem, &Menu::MenuItem::triggered, ulmAction,
                [ulmAction, entry = QPointer<Menu::MenuItem>(subMenuItem)]() {
                    // The call is queued, so by now the row may be gone or the list shorter.
                    // Position 2 with two sub-actions left is out of range and falls back to the
                    // plain trigger, as does a row that no longer exists.
                    const QVariant position = entry ? entry->property("SUBMENU_ACTION") : QVariant();
                    const Ulm::Actions::ActionData* data = ulmAction->getActionData();
                    const QList<Ulm::Actions::ActionData> current =
                            data ? data->getSubActions() : QList<Ulm::Actions::ActionData>();
                    const int index = position.isValid() ? position.toInt() : -1;
                    if (index >= 0 && index < current.size())
                        ulmAction->trigger(current.at(index));
                    else
                        ulmAction->trigger();
                },
                Qt::QueuedConnection);
        // The first row takes over the entry's shortcut; the rest get an empty one, which also
        // clears what a reused row had.
        subMenuItem->setShortcut(i == 0 ? menuItem->getShortcut(true) : QKeySequence());
        const QString text = ActionsHelper::getSubActionText(subActions.at(i), contact, false);
        if (text != subMenuItem->text())
            subMenuItem->setText(text);
        subMenuItem->setProperty("SUBMENU_ACTION", i);
        if (isNew)
            model->addMenuItem(subMenuItem);
    }
    // Trims from the end, so the positions stored in the remaining rows stay right.
    while (model->count() > subActions.size())
        model->removeMenuItem(model->count() - 1);
    return true;
}

bool ContactActionsHandler::event(QEvent* event)
{
    // A full pass, because the sub-action texts are produced anew only when the entries are bound
    // again.
    if (event->type() == QEvent::LanguageChange)
        setUpMenuItems(false);
    return QObject::event(event);
}

} // namespace Utils
