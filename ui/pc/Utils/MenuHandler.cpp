/*
 * Builds the popup menus of the main window and hands them out through openMenu. A popup begins
 * with startPopup, which announces it and sets the actions that may appear; targetProvider then
 * points the shared actions provider at the selection, where the popup has one. ActionsHelper
 * turns the provider's actions into entries, and the handler adds its own for groups, voicemails
 * and history. The popups share one provider, so its source and accepted actions are those set
 * last. A choice leaves as a signal of the handler or goes straight to the history entry or the
 * providers factory.
 */
#include "ui/pc/Utils/MenuHandler.h"

#include "outside/ulm/Actions/ActionData.h"
#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Actions/Source.h"
#include "outside/ulm/Configuration/Config.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Contacts/IContact.h"
#include "outside/ulm/Contacts/IGroup.h"
#include "outside/ulm/Controllers/CommsSessionController.h"
#include "outside/ulm/Models/TimelineEntry.h"
#include "outside/ulm/Models/TimelineEntryVoiceMail.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "ui/pc/Providers/MenuActionProvider.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Utils/ActionsHelper.h"
#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/Utils/Checks.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"
#include "ui/pc/Utils/TextFieldActionsHandler.h"
#include "ui/pc/Utils/UniqueConnect.h"

#include <QAction>
#include <QSet>

#include <memory>

namespace Utils {

namespace {

using Ulm::Actions::Action;
using Ulm::Contacts::IContact;
using Ulm::Models::TimelineEntry;
using Ulm::Models::TimelineEntryVoiceMail;

// Both groups are left out of the group sub-menus for several contacts; the second also gets its
// own popup when its menu is marked as suppressed.
constexpr int kGroupMyContacts = 0xFFFFF3;
constexpr int kGroupFavorites = 0xFFFFF4;

// A contact that is no stored entry of the user's list gets no group entries.
bool isUnstoredContact(const IContact* contact)
{
    // Null gives false, so a source that is no contact does not count as unstored; callers that
    // need a contact test the pointer themselves.
    return contact && (contact->isTemporary() || contact->isNotInContactList());
}

// The group ids every contact of the list belongs to; once none is left the rest is not read.
QSet<int> commonGroupIds(const QList<const IContact*>& contacts)
{
    // Groups {1, 2, 5}, {2, 5} and {5, 7} leave {5}. The flag marks the first contact, whose
    // groups are taken as they are: intersecting them with the still empty set would always give
    // nothing.
    QSet<int> common;
    bool first = true;
    for (const IContact* contact : contacts) {
        if (!contact)
            continue;
        // One local list supplies both iterators; two calls of groupIds() could hand out iterators
        // of two different lists.
        const QList<int> ids = contact->groupIds();
        const QSet<int> groups(ids.begin(), ids.end());
        if (first) {
            common = groups;
            first = false;
        } else {
            common.intersect(groups);
        }
        if (common.isEmpty())
            break;
    }
    return common;
}

// A group name is text: an ampersand in it is no mnemonic.
QString groupEntryText(const Ulm::Contacts::IGroup* group)
{
    // "R&D" becomes "R&&D", which the menu shows as "R&D"; unchanged, it would show as "RD" with
    // the D as shortcut key.
    QString name = group->getName();
    name.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return name;
}

// Fourteen actions are accepted in both cases. With activeComms only StartSharing joins them (15
// in all), without it the eleven contact and answering actions do (25).
QList<Action::Id> acceptedActions(bool activeComms)
{
    QList<Action::Id> ids{Action::AudioCall,   Action::Chat,          Action::VideoCall,  Action::ViewProfile,
                          Action::EditProfile, Action::AddToContacts, Action::EndAllCalls, Action::EndAllChats,
                          Action::JoinRoom,    Action::Conference,    Action::Transfer,   Action::ViewHub,
                          Action::HideHub,     Action::OpenWebAddress};
    if (activeComms) {
        ids << Action::StartSharing;
    } else {
        ids << Action::OtherDeviceCall << Action::JoinHangout << Action::CopyPhoneNumber << Action::Email
            << Action::SetAsFavorite << Action::RemoveFromFavorites << Action::Subscribe << Action::Unsubscribe
            << Action::DeleteContact << Action::AnswerCall << Action::AnswerCallOtherDevice;
    }
    return ids;
}

} // namespace

MenuHandler::MenuHandler(Ulm::Sessions::SessionManagerBase* session, Providers::Factory* factory,
                         Providers::MenuActionProvider* menuActionProvider, const Ulm::Configuration::Config* config,
                         Ulm::Actions::SourceComposite* activeCommsSource,
                         Ulm::Actions::SourceComposite* contactsSource, CommunicationsWindowManager* windowManager,
                         QObject* parent)
    : QObject(parent)
    , m_SessionManager(session)
    , m_ProvidersFactory(factory)
    , m_Config(config)
    , m_ContactsSource(contactsSource)
    , m_ActiveCommsSource(activeCommsSource)
    , m_MenuActionProvider(menuActionProvider)
    , m_WindowManager(windowManager)
{
    // The provider is requested through the factory's base interface. Without a factory, or when
    // it returns none, a plain provider takes its place, because the popup methods use
    // m_ActionsProvider without testing it.
    if (factory)
        m_ActionsProvider = static_cast<const Ulm::Actions::ActionsProviderFactory*>(factory)->createActionsProvider(
                this, true, nullptr);
    if (!m_ActionsProvider)
        m_ActionsProvider = new Ulm::Actions::Provider(this);
    // Without a session both members stay empty; the group entries test m_Contacts before they use
    // it.
    if (session) {
        m_Contacts = session->contactsManager();
        m_CommsController = session->commsSessionController();
    }
    m_TextFieldActionsHandler = new TextFieldActionsHandler(this);
}

MenuHandler::~MenuHandler()
{
    // The contacts are released before the other members go and before the QObject base deletes
    // the child objects.
    m_Contacts.reset();
}

bool MenuHandler::configValue(int key) const
{
    // A missing configuration counts as a value of false, so the entries that depend on a key are
    // then left out.
    return m_Config && m_Config->value(key).toBool();
}

QObject* MenuHandler::commsSessionWatcherEnabler() const
{
    return m_ProvidersFactory ? static_cast<QObject*>(m_ProvidersFactory->getCommsSessionWatcherEnabler()) : nullptr;
}

void MenuHandler::setAcceptedActions(bool activeComms)
{
    // This runs for each popup on the same provider, so the connection has to be unique: after ten
    // popups, plain connections would report one choice ten times.
    m_ActionsProvider->setAcceptedActions(acceptedActions(activeComms), false);
    ULM_UNIQUE_CONNECT(m_ActionsProvider, &Ulm::Actions::Provider::actionTriggered, this,
                                &MenuHandler::commActionTriggered);
}

void MenuHandler::startPopup(bool activeComms)
{
    // Sent before the provider is changed, so a directly connected listener still finds it as the
    // previous popup left it.
    emit aboutToOpenMenu();
    setAcceptedActions(activeComms);
}

void MenuHandler::targetProvider(Ulm::Actions::Source* source, bool registerEnabler)
{
    // The source may be null, for instance when a BLF popup is asked for an object that is no
    // contact. Without an enabler only the source changes.
    m_ActionsProvider->setActionSource(source);
    QObject* enabler = commsSessionWatcherEnabler();
    if (!enabler)
        return;
    if (registerEnabler)
        m_ActionsProvider->registerActionEnabler(enabler);
    else
        m_ActionsProvider->unregisterActionEnabler(enabler);
}

void MenuHandler::showPopupMenu(bool forHistoryEntry, bool newComms, bool xmppGroupChat, QObject* conversationObj)
{
    // Only a selection in both sources leads to the mixed popup, and a history entry never does:
    // it keeps its own menu even while active communications are selected.
    const bool haveContacts = m_ContactsSource && !m_ContactsSource->getSources().isEmpty();
    const bool haveActiveComms = m_ActiveCommsSource && !m_ActiveCommsSource->getSources().isEmpty();
    if (haveContacts && haveActiveComms && !forHistoryEntry) {
        showMixedPopupMenu();
        return;
    }
    startPopup(false);
    targetProvider(m_ContactsSource.data(), true);
    ActionsHelper helper(m_Contacts, m_CommsController.data(), m_ProvidersFactory.data());

    // An entry without text that marks a position: the group entries are inserted before it. The
    // unique_ptr owns it, and the QAction destructor takes it out of the menu.
    std::unique_ptr<QAction> placeholder(new QAction);
    // The history flag wins over a conversation object when both are given.
    const MenuContexts context = forHistoryEntry ? HistoryContext
                                                 : (conversationObj ? ConversationContext : ContactContext);
    QMenu* menu = helper.createActionsMenu(m_ActionsProvider, placeholder.get(), context, xmppGroupChat, nullptr);
    if (!forHistoryEntry)
        addContactCustomActionsToMenu(*m_ActionsProvider, menu, placeholder.get(), context);
    // Read only after the group entries are in, so the anchor is whatever stands first by then and
    // the voicemail entries land above everything else.
    QAction* anchor = menu->actions().isEmpty() ? placeholder.get() : menu->actions().first();
    addCustomTimeLineActionsToMenu(*m_ActionsProvider, menu, newComms, anchor);
    // Has to happen before openMenu, or the menu would open with an empty row.
    placeholder.reset();
    emit openMenu(menu, QPoint(), true, nullptr);
}

void MenuHandler::showMixedPopupMenu()
{
    // Both sources must be of the expected composite types. The test comes before startPopup, so
    // on failure nothing is announced and the provider keeps its state.
    auto* contacts = dynamic_cast<Ulm::Actions::ContactSourceComposite*>(m_ContactsSource.data());
    auto* activeComms = dynamic_cast<Ulm::Actions::ActiveCommsSourceComposite*>(m_ActiveCommsSource.data());
    if (!contacts || !activeComms)
        return;
    // Joins both selections into one source for the provider. The handler is its parent, but it
    // normally goes earlier, together with the menu (see the destroyed connection below).
    auto* mixed = new Ulm::Actions::MixedSourceComposite(const_cast<Ulm::Configuration::Config*>(m_Config), contacts,
                                                         activeComms, this);
    startPopup(false);
    targetProvider(mixed, true);
    ActionsHelper helper(m_Contacts, m_CommsController.data(), m_ProvidersFactory.data());
    auto* menu = new QMenu;
    QList<QAction*> entries;
    // The provider is read as a list model with one action per row. Rows without an action, and
    // actions for which the helper makes no entry, are passed over.
    const int rows = m_ActionsProvider->rowCount(QModelIndex());
    for (int row = 0; row < rows; ++row) {
        auto* action = qobject_cast<Action*>(m_ActionsProvider->data(m_ActionsProvider->index(row)).value<QObject*>());
        if (!action)
            continue;
        if (QAction* entry = helper.createAction(*action, *m_ActionsProvider, menu,
                                                 MenuContexts(ContactContext) | ActiveCommsContext, false))
            entries << entry;
    }
    menu->addActions(entries);
    // The mixed source is built on these two composites, so the menu closes as soon as one of them
    // reports a destroyed source.
    ULM_CONNECT(contacts, &Ulm::Actions::SourceComposite::sourceDestroyed, menu, &QWidget::close);
    ULM_CONNECT(activeComms, &Ulm::Actions::SourceComposite::sourceDestroyed, menu, &QWidget::close);
    ULM_CONNECT(menu, &QObject::destroyed, mixed, &QObject::deleteLater);
    emit openMenu(menu, QPoint(), true, nullptr);
}

void MenuHandler::addContactCustomActionsToMenu(const Ulm::Actions::Provider& provider, QMenu* menu,
                                                QAction* placeholder, MenuContexts context)
{
    // Only a selection of contacts gets group entries; another kind of source, an empty selection
    // or missing contacts leaves the menu as it is.
    auto* composite = dynamic_cast<Ulm::Actions::ContactSourceComposite*>(provider.actionSource());
    if (!composite || composite->getSources().isEmpty() || !m_Contacts)
        return;
    const QList<Ulm::Actions::Source*> sources = composite->getSources();
    const QList<Ulm::Contacts::IGroup*> groups = m_Contacts->getGroups(true);
    // One contact takes the route whose entries carry the contact's id and go to the factory.
    // Several contacts take the other, whose entries carry only the group id and come back to the
    // handler.
    if (sources.size() == 1) {
        auto* contact = dynamic_cast<IContact*>(sources.first());
        if (contact && !isUnstoredContact(contact))
            addSingleContactCustomActionsToMenu(contact, menu, placeholder);
        return;
    }
    if (groups.isEmpty())
        return;
    // A single unstored contact in the selection keeps out all the entries for several contacts,
    // deletion included.
    for (Ulm::Actions::Source* source : sources)
        if (isUnstoredContact(dynamic_cast<IContact*>(source)))
            return;
    addMultipleContactCustomActionsToMenu(sources, groups, menu, placeholder, context);
}

void MenuHandler::addSingleContactCustomActionsToMenu(const IContact* contact, QMenu* menu, QAction* placeholder)
{
    // Both sub-menus are inserted before the same placeholder, so "Add" stays above "Remove". They
    // appear even when they end up empty, but then disabled.
    auto* addMenu = new QMenu(tr("Add to Group"), menu);
    auto* removeMenu = new QMenu(tr("Remove from Group"), menu);
    menu->insertAction(placeholder, addMenu->menuAction());
    menu->insertAction(placeholder, removeMenu->menuAction());
    populateAddRemoveGroupMenus(m_Contacts, m_ProvidersFactory.data(), {contact}, addMenu, removeMenu);
}

void MenuHandler::populateAddRemoveGroupMenus(const QSharedPointer<Ulm::Contacts::Contacts>& contacts,
                                              const Providers::Factory* providersFactory,
                                              const QList<const IContact*>& contactList, QMenu* addMenu,
                                              QMenu* removeMenu)
{
    // Works on its arguments alone, without the state of the handler. A null contact adds no id,
    // and with no id left the sub-menus get no entries.
    QVariantList ids;
    for (const IContact* contact : contactList)
        if (contact)
            ids << contact->getIntId();
    // A group goes to the remove menu only if all the contacts are in it. With contacts in {3, 7}
    // and {7, 9}, group 7 can be removed, while 3 and 9 are offered for adding.
    const QSet<int> common = commonGroupIds(contactList);
    auto* factory = const_cast<Providers::Factory*>(providersFactory);
    if (contacts && !contacts->isReadOnly() && !ids.isEmpty()) {
        for (Ulm::Contacts::IGroup* group : contacts->getGroups(false)) {
            const bool isCommon = common.contains(group->getId());
            QMenu* target = isCommon ? removeMenu : addMenu;
            // Either menu may be null; the groups that belong in it are then dropped.
            if (!target)
                continue;
            auto* entry = new QAction(groupEntryText(group), target);
            // The entry carries both halves of the operation: the group id as its data and the
            // contact ids as a property.
            entry->setData(group->getId());
            entry->setProperty("CONTACT_ID", ids);
            target->addAction(entry);
            if (factory) {
                if (isCommon)
                    ULM_CONNECT(entry, &QAction::triggered, factory, &Providers::Factory::removeFromGroupTriggered);
                else
                    ULM_CONNECT(entry, &QAction::triggered, factory, &Providers::Factory::addToGroupTriggered);
            } else {
                // Without a factory the entry is still shown, but choosing it triggers nothing.
                Ulm::nullReceiver("(providersFactory)");
            }
        }
    }
    // Also covers read-only contacts and an empty contact list: nothing was added above, so a menu
    // that came in empty is disabled.
    if (addMenu)
        addMenu->setEnabled(!addMenu->isEmpty());
    if (removeMenu)
        removeMenu->setEnabled(!removeMenu->isEmpty());
}

void MenuHandler::addMultipleContactCustomActionsToMenu(const QList<Ulm::Actions::Source*>& sources,
                                                        const QList<Ulm::Contacts::IGroup*>& groups, QMenu* menu,
                                                        QAction* placeholder, MenuContexts context)
{
    Q_UNUSED(context)
    QList<const IContact*> contacts;
    // Sources that are no contacts are ignored when the common groups are worked out.
    for (Ulm::Actions::Source* source : sources)
        if (const auto* contact = dynamic_cast<const IContact*>(source))
            contacts << contact;
    const QSet<int> common = commonGroupIds(contacts);
    const bool readOnly = m_Contacts && m_Contacts->isReadOnly();

    // Collected first and inserted in one step, so the entries keep this order before the
    // placeholder.
    QList<QAction*> entries;
    if (!readOnly) {
        auto* addMenu = new QMenu(tr("Add to Group"), menu);
        auto* removeMenu = new QMenu(tr("Remove from Group"), menu);
        for (Ulm::Contacts::IGroup* group : groups) {
            const int id = group->getId();
            if (id == kGroupMyContacts || id == kGroupFavorites)
                continue;
            const bool isCommon = common.contains(id);
            auto* entry = new QAction(groupEntryText(group), isCommon ? removeMenu : addMenu);
            entry->setData(id);
            if (isCommon) {
                removeMenu->addAction(entry);
                ULM_CONNECT(entry, &QAction::triggered, this, &MenuHandler::removeContactsFromGroupTriggered);
            } else {
                addMenu->addAction(entry);
                ULM_CONNECT(entry, &QAction::triggered, this, &MenuHandler::addContactsToGroupTriggered);
            }
        }
        // The skipped groups do not count: if no other group exists, both sub-menus are shown
        // disabled.
        addMenu->menuAction()->setEnabled(!addMenu->isEmpty());
        removeMenu->menuAction()->setEnabled(!removeMenu->isEmpty());
        entries << addMenu->menuAction() << removeMenu->menuAction();
    }
    // The separator belongs to this menu, so that nothing is left behind when it closes.
    auto* separator = new QAction(menu);
    separator->setSeparator(true);
    auto* remove = new QAction(tr("Delete Contacts"), menu);
    ULM_CONNECT(remove, &QAction::triggered, this, &MenuHandler::removeContactsTriggered);
    // A read-only list drops the two group sub-menus but keeps this entry visible and disabled.
    remove->setEnabled(!readOnly);
    entries << separator << remove;
    menu->insertActions(placeholder, entries);
}

void MenuHandler::addContactsToGroupTriggered()
{
    // The group id comes from the data of the entry that sent the signal, so this slot works only
    // when triggered by such an entry. Invalid data stops here, since toInt() would turn it into
    // group 0.
    const QVariant data = Providers::Factory::getSenderData(sender());
    if (!ULM_CHECK(data.isValid()))
        return;
    emit addContactsToGroup(data.toInt());
}

void MenuHandler::removeContactsFromGroupTriggered()
{
    const QVariant data = Providers::Factory::getSenderData(sender());
    if (!ULM_CHECK(data.isValid()))
        return;
    // As for adding, the signal names only the group; the receiver has to know which contacts are
    // selected.
    emit removeContactsFromGroup(data.toInt());
}

void MenuHandler::popupGroupMenu(QVariant v)
{
    // A variant that holds no group object gives null here, and no popup is announced.
    auto* group = qobject_cast<Ulm::Contacts::IGroup*>(v.value<QObject*>());
    if (!group)
        return;
    if (group->isMenuSuppressed() && group->getId() != kGroupFavorites)
        return;
    startPopup(false);
    targetProvider(group, true);
    ActionsHelper helper(m_Contacts, m_ProvidersFactory.data());
    emit openMenu(helper.createGroupMenu(m_ActionsProvider), QPoint(), true, nullptr);
}

void MenuHandler::showBlfContactMenu(QObject* contact)
{
    startPopup(false);
    targetProvider(dynamic_cast<IContact*>(contact), true);
    // Comes on top of the connection made by startPopup, so a choice in this menu is reported
    // through both signals. Being unique, it is not doubled when the popup is opened again.
    ULM_UNIQUE_CONNECT(m_ActionsProvider, &Ulm::Actions::Provider::actionTriggered, this,
                                &MenuHandler::menuActionTriggered);
    ActionsHelper helper(m_Contacts, m_CommsController.data(), m_ProvidersFactory.data());
    std::unique_ptr<QAction> placeholder(new QAction);
    QMenu* menu = helper.createActionsMenu(m_ActionsProvider, placeholder.get(), BlfContext, false, nullptr);
    placeholder.reset();
    emit openMenu(menu, QPoint(), true, nullptr);
}

void MenuHandler::openSearchFieldMenu()
{
    startPopup(false);
    targetProvider(m_ContactsSource.data(), true);
    ActionsHelper helper(m_Contacts, m_ProvidersFactory.data());
    // No placeholder is needed, because the text field actions are simply appended below the
    // separator.
    QMenu* menu = helper.createActionsMenu(m_ActionsProvider, nullptr, SearchFieldContext, false, nullptr);
    if (m_TextFieldActionsHandler) {
        menu->addSeparator();
        menu->addActions(m_TextFieldActionsHandler->getActions(menu));
    }
    emit openMenu(menu, QPoint(), true, nullptr);
}

void MenuHandler::showContactsMenu()
{
    startPopup(false);
    // Shows no provider actions, so no source is set; without a menu action provider the popup is
    // an empty menu.
    QMenu* menu = m_MenuActionProvider ? m_MenuActionProvider->getSortContactsMenuItems(nullptr, nullptr) : new QMenu;
    emit openMenu(menu, QPoint(), true, nullptr);
}

// History and voicemail entries of a popup of selected history entries.
void MenuHandler::addCustomTimeLineActionsToMenu(const Ulm::Actions::Provider& provider, QMenu* menu, bool newComms,
                                                 QAction* anchor)
{
    // Also called for plain contact popups. The casts below then find no timeline entries, and
    // such a menu gains little more than the separator.
    auto* composite = dynamic_cast<Ulm::Actions::ContactSourceComposite*>(provider.actionSource());
    if (!composite || composite->getSources().isEmpty())
        return;
    const QList<Ulm::Actions::Source*> sources = composite->getSources();
    const int n = sources.size();
    // The first source decides for the whole selection; entries of another kind further on are
    // passed over by the casts in the loops.
    auto* firstVoiceMail = dynamic_cast<TimelineEntryVoiceMail*>(sources.first());
    const bool voiceMailSelection = firstVoiceMail && firstVoiceMail->getType() == TimelineEntry::VoiceMail;

    if (voiceMailSelection) {
        if (n == 1) {
            QList<QAction*> entries;
            if (firstVoiceMail->getSubType() == TimelineEntry::Fax) {
                auto* open = new QAction(tr("Open"), menu);
                // Queued, so the fax is opened from the event loop after the menu has finished
                // handling the click, and not in the middle of it.
                ULM_CONNECT(open, &QAction::triggered, firstVoiceMail, &TimelineEntryVoiceMail::openFaxMessage,
                            Qt::QueuedConnection);
                entries << open;
            } else if (firstVoiceMail->getMediaState() == TimelineEntryVoiceMail::MediaPlaying) {
                auto* pause = new QAction(tr("Pause"), menu);
                ULM_CONNECT(pause, &QAction::triggered, firstVoiceMail, &TimelineEntryVoiceMail::pauseMedia);
                entries << pause;
            } else {
                auto* play = new QAction(tr("Play"), menu);
                ULM_CONNECT(play, &QAction::triggered, firstVoiceMail, &TimelineEntryVoiceMail::playMedia);
                // After a failed playback the entry stays visible but cannot be chosen.
                play->setEnabled(firstVoiceMail->getMediaState() != TimelineEntryVoiceMail::MediaPlayBackFailed);
                entries << play;
            }
            // A new voicemail gets "Mark as Viewed" further down instead, so one voicemail never
            // shows both.
            if (!newComms) {
                auto* unread = new QAction(tr("Mark as New"), menu);
                ULM_CONNECT(unread, &QAction::triggered, firstVoiceMail, &TimelineEntryVoiceMail::voiceMailUnRead);
                entries << unread;
            }
            auto* save = new QAction(tr("Save As..."), menu);
            // The voicemail is also the context object of the connection, so a queued call is
            // dropped if the voicemail is destroyed first.
            ULM_CONNECT(save, &QAction::triggered, firstVoiceMail, [firstVoiceMail] { firstVoiceMail->saveMedia(); },
                        Qt::QueuedConnection);
            entries << save;
            auto* remove = new QAction(tr("Delete"), menu);
            ULM_CONNECT(remove, &QAction::triggered, this, &MenuHandler::deleteVoiceMails);
            entries << remove;
            menu->insertActions(anchor, entries);
        } else {
            // One click on "viewed" or "new" reaches each selected voicemail through its own
            // connection, while deletion is connected once, to the handler. Both marks are offered
            // whether or not newComms is set.
            auto* viewed = new QAction(tr("Mark Selected Viewed"), menu);
            auto* unread = new QAction(tr("Mark Selected New"), menu);
            auto* remove = new QAction(tr("Delete Selected"), menu);
            ULM_CONNECT(remove, &QAction::triggered, this, &MenuHandler::deleteVoiceMails);
            menu->insertActions(anchor, {viewed, unread, remove});
            for (Ulm::Actions::Source* source : sources) {
                auto* voiceMail = dynamic_cast<TimelineEntryVoiceMail*>(source);
                if (!voiceMail)
                    continue;
                ULM_CONNECT(viewed, &QAction::triggered, voiceMail, &TimelineEntryVoiceMail::voiceMailRead);
                ULM_CONNECT(unread, &QAction::triggered, voiceMail, &TimelineEntryVoiceMail::voiceMailUnRead);
            }
        }
    }

    // Several voicemails are left out because they already have "Mark Selected Viewed".
    if (newComms && !(voiceMailSelection && n >= 2)) {
        auto* viewed = new QAction(tr("Mark as Viewed"), menu);
        const QList<QAction*> present = menu->actions();
        if (voiceMailSelection) {
            // The second place is right below the play entry: Play, Save As..., Delete becomes
            // Play, Mark as Viewed, Save As..., Delete. With fewer than two entries the null
            // position appends it.
            menu->insertAction(present.value(1, nullptr), viewed);
        } else {
            // For calls and chats the entry goes to the very top. The separator is inserted before
            // the same old first entry and so lands between the two.
            QAction* first = present.value(0, nullptr);
            menu->insertAction(first, viewed);
            auto* separator = new QAction(menu);
            separator->setSeparator(true);
            menu->insertAction(first, separator);
        }
        // In a selection of calls and chats one click clears both kinds, each in its own way;
        // entries of other types get no connection.
        for (Ulm::Actions::Source* source : sources) {
            auto* entry = dynamic_cast<TimelineEntry*>(source);
            if (!entry)
                continue;
            if (voiceMailSelection) {
                if (auto* voiceMail = qobject_cast<TimelineEntryVoiceMail*>(entry))
                    ULM_CONNECT(viewed, &QAction::triggered, voiceMail, &TimelineEntryVoiceMail::voiceMailRead);
            } else if (entry->getType() == TimelineEntry::Chat) {
                ULM_CONNECT(viewed, &QAction::triggered, entry, &TimelineEntry::dismissUnreadMessages);
            } else if (entry->getType() == TimelineEntry::Call) {
                ULM_CONNECT(viewed, &QAction::triggered, entry, &TimelineEntry::resetMissedCalls);
            }
        }
    }

    // Divides the entries above the anchor from the core's. It may end up at the top or next to
    // another separator, which QMenu collapses by default.
    auto* separator = new QAction(menu);
    separator->setSeparator(true);
    menu->insertAction(anchor, separator);

    // One call or conversation of the history is deleted from its menu as a voicemail is: the
    // entry goes last, after the core's entries.
    auto* single = n == 1 ? dynamic_cast<TimelineEntry*>(sources.first()) : nullptr;
    if (single && !voiceMailSelection
        && (single->getType() == TimelineEntry::Call || single->getType() == TimelineEntry::Chat)) {
        auto* remove = new QAction(single->getType() == TimelineEntry::Call ? tr("Delete call entry")
                                                                            : tr("Delete Conversation"),
                                   menu);
        // The entry can disappear while the menu is open; the guarded pointer then turns null and
        // the choice has no effect.
        QPointer<TimelineEntry> entry(single);
        ULM_CONNECT(remove, &QAction::triggered, this, [this, entry] {
            if (entry)
                emit deleteHistoryEntry(entry.data());
        });
        // The last entry shown (the caller's placeholder, still in the menu, shows nothing).
        QAction* last = nullptr;
        for (QAction* action : menu->actions())
            if (action->isSeparator() || !action->text().isEmpty())
                last = action;
        // A menu ending in "Chat" gets a separator first; one that already ends in a separator, or
        // shows nothing, does not get another.
        if (last && !last->isSeparator())
            menu->addSeparator();
        menu->addAction(remove);
    }
}

void MenuHandler::showCallHistoryMenu()
{
    startPopup(false);
    auto* menu = new QMenu;
    QAction* calls = menu->addAction(tr("Mark Calls as Viewed"));
    ULM_CONNECT(calls, &QAction::triggered, this, &MenuHandler::clearMissedCalls);
    if (configValue(154)) {
        QAction* voiceMails = menu->addAction(tr("Mark Voicemails as Viewed"));
        ULM_CONNECT(voiceMails, &QAction::triggered, this, &MenuHandler::clearUnreadVoiceMails);
    }
    // The combined entry makes sense only when both kinds are listed. It and its separator are
    // inserted before the old first entry, giving All, separator, Calls, Voicemails.
    if (menu->actions().size() >= 2) {
        QAction* first = menu->actions().first();
        auto* all = new QAction(tr("Mark All as Viewed"), menu);
        ULM_CONNECT(all, &QAction::triggered, this, &MenuHandler::clearMissedCallsAndVoiceMails);
        menu->insertAction(first, all);
        menu->insertSeparator(first);
    }
    emit openMenu(menu, QPoint(), true, nullptr);
}

void MenuHandler::showChatHistoryMenu()
{
    startPopup(false);
    auto* menu = new QMenu;
    // If the key is not set, the menu is handed on without entries.
    if (configValue(162)) {
        QAction* read = menu->addAction(tr("Mark All as Read"));
        ULM_CONNECT(read, &QAction::triggered, this, &MenuHandler::clearMissedChats);
    }
    emit openMenu(menu, QPoint(), true, nullptr);
}

} // namespace Utils
