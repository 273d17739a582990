/*
 * Mirrors a participants model into a menu, one item per participant. Model signals arrive at the
 * row slots, which change m_Stores first of all; the menu position is then worked out from the
 * neighbours in that list, since placeholders have no item and menu rows therefore differ from
 * model rows. Stores can leave in two ways: by removal of their row, or by the death of their
 * participant, which leaves a placeholder behind. The id is kept as a property on the store and on
 * the item, so that it can still be read when the store is dying.
 */
#include "ui/pc/Utils/Menu/CommsParticipantsHandler.h"

#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Client.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/Data/CommsSessionParticipant.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Utils/PropertyNotifier.h"
#include "ui/pc/Application.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Utils/AggregationEnabler.h"
#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/Utils/Functor.h"
#include "ui/pc/Utils/LanguageChangeHelper.h"
#include "ui/pc/Utils/Menu/ContactActionsHandler.h"
#include "ui/pc/Utils/Menu/MenuActionStore.h"
#include "ui/pc/Utils/Menu/MenuBarHandler.h"
#include "ui/pc/Utils/Menu/MenuItem.h"
#include "ui/pc/Utils/MenuBar/MenuId.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QEvent>

namespace Utils {

using Ulm::Data::CommsSessionParticipant;

namespace {

const char* const kParticipantIdProperty = "participantId";

// Null when a link of the chain is missing: the application, its client or the client's
// configuration.
const Ulm::Configuration::Config* clientConfig()
{
    auto* app = qobject_cast<Application*>(QCoreApplication::instance());
    Ulm::Client* client = app ? app->client() : nullptr;
    return client ? client->getConfig() : nullptr;
}

// A contact with the id "0" counts as the user's own, even if it does not say so itself.
bool isOwnCard(const Ulm::Contacts::IContact* contact)
{
    return contact && (contact->isOwnContact() || contact->getId() == QLatin1String("0"));
}

} // namespace

CommsParticipantsHandler::CommsParticipantsHandler(Menu::MenuModel* menuModel, QAbstractItemModel* participantsModel,
                                                   QSharedPointer<Ulm::Contacts::Contacts> contacts,
                                                   const Providers::Factory* factory,
                                                   Actions::ParticipantMenuActions* participantMenuActions,
                                                   Ulm::Controllers::CommunicationSession* session, QObject* parent)
    : QObject(parent)
    , m_Layout(MenuBar::WindowContext::ECommsWindow)
    , m_MenuModel(menuModel)
    , m_ParticipantsModel(participantsModel)
    , m_Contacts(std::move(contacts))
    , m_ProvidersFactory(factory)
    , m_ParticipantMenuActions(participantMenuActions)
    , m_Session(session)
{
    m_Layout.appendItem(m_Layout.createSubItems(
            MenuBarLayout::Item(m_Layout.getWindowContext(), MenuBar::ItemType::EMenu, MenuBar::MenuId::ECommsParticipant),
            m_Layout.getContext()));
    // addItem() takes the first sub-item as the pattern for each participant's menu, so exactly
    // one has to be there. Otherwise the object turns inert: no model signal is connected, and the
    // row slots return at once.
    if (!ULM_CHECK(m_Layout.getSubItems().count() == 1)) {
        m_Inert = true;
        return;
    }
    // Without a configuration the layout stays unfiltered, and the handler still works.
    const Ulm::Configuration::Config* config = clientConfig();
    if (ULM_CHECK(config))
        MenuBarLayoutFilter(config, m_Layout);
    // A missing session does not make the handler inert; setTextAndVisibility() then sets the
    // names but no group rule.
    ULM_CHECK(m_Session);
    if (!ULM_CHECK(m_MenuModel) || !ULM_CHECK(m_ParticipantsModel)) {
        m_Inert = true;
        return;
    }
    ULM_CONNECT(participantsModel, &QAbstractItemModel::rowsInserted, this, &CommsParticipantsHandler::onRowsInserted);
    ULM_CONNECT(participantsModel, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                &CommsParticipantsHandler::onRowsRemoved);
    ULM_CONNECT(participantsModel, &QAbstractItemModel::modelReset, this, &CommsParticipantsHandler::onModelReset);
    ULM_CONNECT(participantsModel, &QAbstractItemModel::layoutChanged, this, &CommsParticipantsHandler::onModelReset);
    // Rows moved within the model are moved in the menu the same way as after a reset.
    ULM_CONNECT(participantsModel, &QAbstractItemModel::rowsMoved, this, &CommsParticipantsHandler::onModelReset);
    // Rows already in the model will not be announced by rowsInserted, so they are taken over
    // here.
    const int rows = participantsModel->rowCount();
    if (rows > 0)
        onRowsInserted(QModelIndex(), 0, rows - 1);
    // With a widget as parent no subscription is made, and event() then sees a language change
    // only if something else passes it on.
    if (!parent || !parent->isWidgetType())
        LanguageChangeHelper::Subscribe(this);
}

// removeStoreAt() cuts the destroyed signal before it deletes a store, so no placeholders are made
// while the list is being emptied.
CommsParticipantsHandler::~CommsParticipantsHandler()
{
    // The stores live with their participants; without this handler they serve nothing.
    while (!m_Stores.isEmpty())
        removeStoreAt(m_Stores.size() - 1);
}

bool CommsParticipantsHandler::event(QEvent* event)
{
    // Passed on as a signal, to which the functor of each named item is connected; the fallback
    // name is translated anew there.
    if (event->type() == QEvent::LanguageChange)
        emit languageChanged();
    return QObject::event(event);
}

int CommsParticipantsHandler::participantIdOf(MenuActionStore* store) const
{
    return store->property(kParticipantIdProperty).toInt();
}

ContactActionsHandler* CommsParticipantsHandler::handlerForParticipant(int participantId) const
{
    // Placeholders are left out because one without an id would read as 0 and could be taken for a
    // participant with that id.
    for (MenuActionStore* store : m_Stores)
        if (!m_Placeholders.contains(store) && participantIdOf(store) == participantId)
            return m_Handlers.value(store);
    return nullptr;
}

Menu::MenuItem* CommsParticipantsHandler::itemForParticipant(int participantId) const
{
    for (MenuActionStore* store : m_Stores)
        if (!m_Placeholders.contains(store) && participantIdOf(store) == participantId)
            return m_StoreToMenu.value(store);
    return nullptr;
}

// A store index is not a menu row. With the stores A, placeholder, B and their items in rows 2 and
// 3, index 1 gives -1 and index 2 gives 3; insertRowForStoreIndex(1) skips the placeholder and
// gives 3 too.
int CommsParticipantsHandler::rowForStoreIndex(int index) const
{
    if (index < 0 || index >= m_Stores.size() || !m_MenuModel)
        return -1;
    Menu::MenuItem* item = m_StoreToMenu.value(m_Stores.at(index));
    return item ? m_MenuModel->indexOf(item) : -1;
}

int CommsParticipantsHandler::insertRowForStoreIndex(int index) const
{
    for (int i = index; i < m_Stores.size(); ++i) {
        const int row = rowForStoreIndex(i);
        if (row >= 0)
            return row;
    }
    return -1;
}

void CommsParticipantsHandler::placeItem(int index)
{
    // An index out of range gives a null store and so a null item, which ends the call here, as a
    // placeholder does.
    Menu::MenuItem* item = m_StoreToMenu.value(m_Stores.value(index));
    if (!item || !m_MenuModel)
        return;
    const int current = m_MenuModel->indexOf(item);
    if (current < 0)
        return;
    int target = -1;
    const int next = insertRowForStoreIndex(index + 1);
    if (next >= 0) {
        // The target counts rows as they are once the item has been taken out. An item in row 1
        // whose follower is in row 4 goes to row 3, because the follower slides up to row 3 and is
        // pushed back to 4.
        target = next > current ? next - 1 : next;
    } else {
        // No item follows, so the nearest one before it decides. Moving the item in row 0 behind
        // the one in row 2 gives the target 2: the other slides up to row 1.
        for (int i = index - 1; i >= 0 && target < 0; --i) {
            const int previous = rowForStoreIndex(i);
            if (previous >= 0)
                target = previous < current ? previous + 1 : previous;
        }
    }
    if (target >= 0 && target != current)
        m_MenuModel->moveItem(current, target);
}

void CommsParticipantsHandler::insertStore(int index, MenuActionStore* store)
{
    // An index outside the list is reported and clamped, so the store is still recorded.
    if (!ULM_CHECK(index >= 0 && index <= m_Stores.size()))
        index = qBound(0, index, m_Stores.size());
    m_Stores.insert(index, store);
    m_StoreObjects.insert(store, store);
}

void CommsParticipantsHandler::insertPlaceholder(int index, const QVariant& participantId)
{
    // Owned by this handler, not by a participant, and not connected to onStoreDestroyed().
    auto* placeholder = new MenuActionStore(this);
    placeholder->setProperty(kParticipantIdProperty, participantId);
    m_Placeholders.insert(placeholder);
    insertStore(index, placeholder);
}

// The index must be valid. The store leaves the bookkeeping before it is deleted, so no list or
// hash keeps a dangling pointer.
void CommsParticipantsHandler::removeStoreAt(int index)
{
    MenuActionStore* store = m_Stores.takeAt(index);
    m_StoreObjects.remove(store);
    if (m_Placeholders.remove(store)) {
        delete store;
        return;
    }
    // A planned removal must not be treated as a participant that went away, which would put a
    // placeholder in the row.
    disconnect(store, &QObject::destroyed, this, &CommsParticipantsHandler::onStoreDestroyed);
    Menu::MenuItem* item = m_StoreToMenu.take(store);
    m_Handlers.remove(store);
    if (item && m_MenuModel) {
        // Looked up at this moment, since earlier insertions and removals shift the menu rows.
        const int row = m_MenuModel->indexOf(item);
        if (row >= 0)
            m_MenuModel->removeMenuItem(row);
    }
    delete store;
}

void CommsParticipantsHandler::onRowsInserted(QModelIndex parent, int start, int end)
{
    // Only top-level rows count; rows below another row are not participants here.
    if (m_Inert || !m_ParticipantsModel || parent.isValid())
        return;
    for (int row = start; row <= end; ++row) {
        auto* participant = qobject_cast<CommsSessionParticipant*>(
                m_ParticipantsModel->index(row, 0).data(kParticipantRole).value<QObject*>());
        if (!participant) {
            // The row keeps its place with a store of its own.
            insertPlaceholder(row, QVariant());
            continue;
        }
        // A participant already listed keeps its store and item and is only moved, which lets
        // onModelReset() run through the same code.
        if (moveItemWithId(participant->getId(), row) == 0)
            addItem(participant, row);
    }
}

// Returns 1 when the id is known, whether or not something moved, and 0 when it is not. The caller
// adds an item only on 0, so an id does not get a second store.
int CommsParticipantsHandler::moveItemWithId(int participantId, int toIndex)
{
    for (int i = 0; i < m_Stores.size(); ++i) {
        MenuActionStore* store = m_Stores.at(i);
        QVariant id;
        if (m_Placeholders.contains(store)) {
            id = store->property(kParticipantIdProperty);
        } else {
            Menu::MenuItem* menuItem = m_StoreToMenu.value(store);
            if (!ULM_CHECK(menuItem))
                continue;
            id = menuItem->property(kParticipantIdProperty);
        }
        // A placeholder without an id never matches. In a reset, a new one is inserted for the row
        // and the old one is pushed towards the end, where onModelReset() trims it.
        if (!id.isValid() || id.toInt() != participantId)
            continue;
        if (!ULM_CHECK(toIndex >= 0 && toIndex < m_Stores.size()))
            return 1;
        if (i == toIndex)
            return 1;
        qCInfo(appUi).noquote() << QStringLiteral("move from: %1 to: %2 / %3").arg(i).arg(toIndex).arg(
                rowForStoreIndex(toIndex));
        // The list is reordered first, because placeItem() reads the new neighbours from it.
        m_Stores.move(i, toIndex);
        placeItem(toIndex);
        return 1;
    }
    return 0;
}

void CommsParticipantsHandler::addItem(CommsSessionParticipant* participant, int index)
{
    Ulm::Contacts::IContact* contact = participant->getContact();
    if (!ULM_CHECK(contact) || !m_ProvidersFactory || !m_MenuModel) {
        // Nothing to show for the row, but it keeps its place.
        ULM_CHECK(m_ProvidersFactory);
        // The id is kept so that moveItemWithId() still recognises the row.
        insertPlaceholder(index, participant->getId());
        return;
    }
    Ulm::Actions::Provider* provider = m_ProvidersFactory->createActionsProvider(participant, true, nullptr);
    provider->setActionSource(participant);
    auto* store = new MenuActionStore(provider, m_ParticipantMenuActions, m_Session.data(), false, nullptr, participant);
    // The provider serves this store only and goes with it.
    provider->setParent(store);
    store->setProperty(kParticipantIdProperty, participant->getId());
    // The store is created with the participant as its last argument and goes with it, so its end
    // can come without any signal from the model.
    ULM_CONNECT(store, &QObject::destroyed, this, &CommsParticipantsHandler::onStoreDestroyed);

    auto* handler = new ContactActionsHandler(*store, m_Layout, m_Contacts, m_ProvidersFactory, store);
    handler->onSourceChanged(participant);

    auto* item = new Menu::MenuItem(QString(), m_MenuModel.data(), m_MenuModel->windowContext());
    item->setProperty(kParticipantIdProperty, participant->getId());
    m_StoreToMenu.insert(store, item);

    // The user's own card gets a store and an item as well, so that the order holds, but the item
    // stays hidden and without entries.
    if (!isOwnCard(contact)) {
        store->populateMenu(item, m_Layout.getSubItems().first());
        handler->setUpMenuItems(false);
        setTextAndVisibility(item, participant);
    } else if (AggregationEnabler* enabler = item->getAggregator()) {
        enabler->setVisibleBySender(false, this);
    }
    qCInfo(appUi).noquote() << QStringLiteral("index: %1 / %2 name: ").arg(index).arg(rowForStoreIndex(index))
                                   + contact->getDisplayName();
    insertStore(index, store);
    // The store has to be in the list by now: the search for a following item starts just behind
    // it. Its index is asked for again because insertStore() may have clamped it. With no follower
    // the row is -1 and the item goes to the end.
    m_MenuModel->addMenuItem(item, insertRowForStoreIndex(m_Stores.indexOf(store) + 1));
    m_Handlers.insert(store, handler);
}

void CommsParticipantsHandler::setTextAndVisibility(Menu::MenuItem* item, CommsSessionParticipant* participant) const
{
    QPointer<Ulm::Contacts::IContact> contact = participant->getContact();
    if (!ULM_CHECK(contact))
        return;
    // The contact is held by a guarded pointer and may go first. The item is a plain pointer, so
    // the functor must not outlive it.
    auto* functor = new Functor(
            [item, contact] {
                if (!contact)
                    return;
                QString name = contact->getDisplayName();
                // Translated inside the lambda, so a language change renews this text too.
                if (name.isEmpty())
                    name = tr("Unknown");
                const QString text = MenuBarHandler::elideText(name, kMaxNameLength, 0);
                if (text != item->text())
                    item->setText(text);
            },
            item);
    ULM_CONNECT(contact.data(), &Ulm::Contacts::IContact::nameChanged, functor, &Functor::exec);
    ULM_CONNECT(this, &CommsParticipantsHandler::languageChanged, functor, &Functor::exec);
    // The signals announce later changes only; this call sets the first text.
    functor->exec();

    if (!ULM_CHECK(m_Session))
        return;
    auto* notifier = new Ulm::Utils::PropertyNotifier(m_Session.data(), "isGroup", QMetaType::Bool, item);
    AggregationEnabler* enabler = item->getAggregator();
    // The present value is entered under the notifier, the same object whose signal drives the
    // visibility from then on, and only if the connection was made.
    if (ULM_CONNECT(notifier, QOverload<bool>::of(&Ulm::Utils::PropertyNotifier::changed), enabler,
                    &AggregationEnabler::setVisible))
        enabler->setVisibleBySender(notifier->getAsBool(), notifier);
}

void CommsParticipantsHandler::onRowsRemoved(QModelIndex parent, int start, int end)
{
    if (m_Inert || parent.isValid())
        return;
    // From the end, because each removal shifts the later indexes. Removing 2 and 3 out of five
    // upwards would take 2 and then the store that had been at 4. The model still holds the rows
    // at this point, so only m_Stores is used.
    for (int row = end; row >= start; --row) {
        qCInfo(appUi).noquote() << QStringLiteral("index: %1").arg(row);
        if (!ULM_CHECK(row >= 0 && row < m_Stores.size()))
            continue;
        removeStoreAt(row);
    }
}

// Brings the stores in line without rebuilding them. With the ids 7, 8, 9 and a model that now
// holds 9, 7, row 0 moves 9 to the front (9, 7, 8), row 1 finds 7 in place, and the surplus store
// of 8 is cut from the end.
void CommsParticipantsHandler::onModelReset()
{
    if (m_Inert || !m_ParticipantsModel)
        return;
    const int rows = m_ParticipantsModel->rowCount();
    if (rows > 0)
        onRowsInserted(QModelIndex(), 0, rows - 1);
    while (m_ParticipantsModel->rowCount() < m_Stores.size())
        removeStoreAt(m_Stores.size() - 1);
}

void CommsParticipantsHandler::onStoreDestroyed(QObject* storeObject)
{
    QObject* object = storeObject ? storeObject : sender();
    if (!ULM_CHECK(object))
        return;
    // The store is already being destroyed, so its pointer serves only as a key from here on and
    // nothing is called on it. An unknown object has been dealt with before and is ignored.
    MenuActionStore* store = m_StoreObjects.take(object);
    if (!store)
        return;
    // The participant went while its row is still there: the row keeps a placeholder and the
    // participant's item leaves the menu.
    const int index = m_Stores.indexOf(store);
    Menu::MenuItem* item = m_StoreToMenu.take(store);
    m_Handlers.remove(store);
    // Read from the item, and before the item is removed from the menu, as the store can no longer
    // be asked.
    const QVariant id = item ? item->property(kParticipantIdProperty) : QVariant();
    if (item && m_MenuModel) {
        const int row = m_MenuModel->indexOf(item);
        if (row >= 0)
            m_MenuModel->removeMenuItem(row);
    }
    // The placeholder takes the same index, so the stores behind it still match their rows, and a
    // later removal of the row finds something to remove.
    if (index >= 0) {
        m_Stores.removeAt(index);
        insertPlaceholder(index, id);
    }
}

} // namespace Utils
