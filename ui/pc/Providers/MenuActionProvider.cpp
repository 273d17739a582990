/*
 * Creates the menu actions once and then changes their visibility, enabled state and texts in
 * place, so menus that already hold them follow along. applyConfiguration stores the session and
 * sets a first state from configuration values alone; updateMeetingActions refines the meeting
 * entries with the user's own contact. createActionsProvider links some of the actions to core
 * actions and supplies the mail check behind the e-mail entries. Visibility has to be settled
 * before the texts, because the parked-call texts depend on it. The menu builders add these shared
 * QAction objects to menus and read the check marks from the user settings.
 */
#include "ui/pc/Providers/MenuActionProvider.h"

#include "outside/ulm/Actions/ActionsProviderFactory.h"
#include "outside/ulm/Actions/Enablers.h"
#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Configuration/Config.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Models/Helper.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/SettingKey.h"
#include "outside/ulm/Setting/Settings.h"
#include "ui/pc/Utils/Checks.h"
#include "ui/pc/Utils/EnumToString.h"
#include "ui/pc/Utils/KeyboardShortcuts.h"
#include "ui/pc/Utils/UniqueConnect.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

namespace Providers {

namespace {

using Ulm::Actions::Action;

// The core actions the application actions stand for.
constexpr Action::Id kRetrieveParkedCallSip = static_cast<Action::Id>(28);
constexpr Action::Id kRetrieveParkedCallRova = static_cast<Action::Id>(29);
constexpr Action::Id kCallPull = static_cast<Action::Id>(30);
constexpr Action::Id kTestCall = static_cast<Action::Id>(33);
constexpr Action::Id kCopyGuestInvitation = static_cast<Action::Id>(42);
constexpr Action::Id kEmailGuestInvitation = static_cast<Action::Id>(43);
constexpr Action::Id kResetGuestLink = static_cast<Action::Id>(44);

// Configuration values.
constexpr int kMeetingRoomInvitations = 98;
constexpr int kGuestInvitationByEmail = 102;
constexpr int kTestCallEnabled = 110;
constexpr int kCallPullEnabled = 118;
constexpr int kCallParkEnabled = 119;
constexpr int kCallServicesEnabled = 125;
constexpr int kRovaCallParkEnabled = 413;
constexpr int kMeetingPlatform = 501;

// User settings.
constexpr int kShowOfflineContacts = 0;
constexpr int kShowProfilePhotos = 1;
constexpr int kContactSortOrder = 2;

// The sort order is stored as decimal text. Writing and comparing both go through this function,
// so the two sides match.
QString sortFieldText(int field)
{
    return QString::number(field);
}

// A missing session or configuration reads as false, so entries that need a configuration value
// are hidden without a session.
bool configValue(Ulm::Sessions::SessionManagerBase* manager, int key)
{
    return manager && manager->config() && manager->config()->value(key).toBool();
}

} // namespace

MenuActionProvider::MenuActionProvider(QObject* parent)
    : QObject(parent)
    , m_AcceptedActions({kRetrieveParkedCallSip, kRetrieveParkedCallRova, kCallPull, Action::AddToContacts, kTestCall,
                         static_cast<Action::Id>(45)})
{
    // The new actions have no text yet; they get one when updateActionTexts first runs.
    for (int id = MenuActionId::ActionAbout; id < MenuActionId::LastValue; ++id)
        createAction(id);
}

MenuActionProvider::~MenuActionProvider()
{
    // Actions already deleted elsewhere are null here, and deleting null does nothing. Each
    // deleted action also leaves the QObject child list, so the base destructor does not delete it
    // again.
    for (const QPointer<QAction>& action : qAsConst(m_Actions))
        delete action.data();
    m_Actions.clear();
}

QAction* MenuActionProvider::createAction(int id)
{
    // For an unknown id take() returns a null pointer, which makes the delete harmless. A replaced
    // action disappears from its menus together with its connections and its core link;
    // createActionsProvider has to run again to link the new one.
    delete m_Actions.take(id).data();
    auto* action = new QAction(this);
    action->setData(id);
    m_Actions.insert(id, action);
    return action;
}

QAction* MenuActionProvider::getAction(MenuActionId::Value id) const
{
    return m_Actions.value(id).data();
}

Ulm::Sessions::SessionManagerBase* MenuActionProvider::session() const
{
    return m_SessionManager.data();
}

QString MenuActionProvider::getActionText(MenuActionId::Value id) const
{
    // The second argument of tr() is part of the key under which a translation is found, so
    // rewording it detaches the existing translations.
    const QString application = QCoreApplication::applicationName();
    switch (id) {
    case MenuActionId::ActionAbout:
        return tr("&About %1", "In File/ and application_name/ menus, %1 is the application name").arg(application);
    case MenuActionId::ActionPreferences:
        return tr("&Options...", "In File/ and application_name/ menus");
    case MenuActionId::ActionCallCenterQueues:
        return tr("Call Ce&nter", "In Window/ menu");
    case MenuActionId::ActionSettingsIncomingCalls:
        return tr("Incoming Calls", "In Calls/ menu");
    case MenuActionId::ActionSettingsOutgoingCalls:
        return tr("Outgoing Calls", "In Calls/ menu");
    case MenuActionId::ActionOpenApplication:
        return tr("Open Application");
    case MenuActionId::ActionAddContact:
        return tr("Add to Contacts");
    case MenuActionId::ActionCallParkRetrieveSIP:
    case MenuActionId::ActionCallParkRetrieveROVA: {
        // With both ways to retrieve a parked call the two share a sub-menu and say which way.
        const QAction* sip = getAction(MenuActionId::ActionCallParkRetrieveSIP);
        const QAction* rova = getAction(MenuActionId::ActionCallParkRetrieveROVA);
        // isVisible() reads the action's own flag, not whether a menu is open. With both flags set
        // the texts become "With" plus the application name and "With Phone"; with one or none
        // set, both actions carry the same general text.
        if (sip && rova && sip->isVisible() && rova->isVisible()) {
            return id == MenuActionId::ActionCallParkRetrieveSIP
                       ? tr("With %1", "In ../Retrieve Parked Call/ menu, %1 is the application name").arg(application)
                       : tr("With Phone", "In ../Retrieve Parked Call/ menu");
        }
        return tr("&Retrieve Parked Call", "In Calls/ menu");
    }
    case MenuActionId::ActionCallPull:
        return tr("&Pull Call", "In Calls/ menu");
    case MenuActionId::ActionContactSortByFirstName:
        return tr("Sort by First Name", "In Contacts/ menu");
    case MenuActionId::ActionContactSortByLastName:
        return tr("Sort by Last Name", "In Contacts/ menu");
    case MenuActionId::ActionContactShowOfflineContacts:
        return tr("Show Offline Contacts", "In Contacts/ menu");
    case MenuActionId::ActionContactShowProfilePhotos:
        return tr("Show Profile Photos", "In Contacts/ menu");
    case MenuActionId::ActionSignOut:
        return tr("&Sign Out");
    case MenuActionId::ActionQuit:
        return tr("Exit");
    case MenuActionId::ActionHelp:
        return tr("&Help", "In Help/ menu");
    case MenuActionId::ActionUpdateEmergencyAddress:
        return tr("Update Emergency Address", "In File/ and application_name/ menus");
    case MenuActionId::ActionAlwaysOnTop:
        return tr("Always on Top");
    case MenuActionId::ActionNewVorraInvitation:
        return tr("New Room &Invitation", "In ../Vorra Invitations/ menu");
    case MenuActionId::ActionCopyMeetingLink:
        return tr("Copy &Meeting Link", "In ../Vorra Invitations/ menu");
    case MenuActionId::ActionEmailMeetingLink:
        return tr("Email Meeting &Link", "In ../Vorra Invitations/ menu");
    case MenuActionId::ActionCopyGuestInvitation:
        return tr("Copy &Guest Invitation", "In ../Vorra Invitations/ menu");
    case MenuActionId::ActionEmailGuestInvitation:
        return tr("&Email Guest Invitation", "In ../Vorra Invitations/ menu");
    case MenuActionId::ActionResetGuestLink:
        return tr("Generate &New Guest Link", "In ../Vorra Invitations/ menu");
    case MenuActionId::ActionAllMessages:
        return tr("All Messages", "In Conversations/ menu");
    case MenuActionId::ActionUnreadMessages:
        return tr("Unread", "In Conversations/ menu");
    case MenuActionId::ActionDirectMessages:
        return tr("Direct Messages", "In Conversations/ menu");
    case MenuActionId::ActionSpaces:
        return tr("Spaces", "In Conversations/ menu");
    case MenuActionId::ActionFavoriteSpaces:
        return tr("Favorites", "In Conversations/ menu");
    case MenuActionId::ActionMentions:
        return tr("Mentions", "In Conversations/ menu");
    case MenuActionId::ActionFlags:
        return tr("Flags", "In Conversations/ menu");
    case MenuActionId::ActionModeratedRoomLockedForGuest:
        return tr("Require only &guests to request access");
    case MenuActionId::ActionModeratedRoomLockedForAll:
        return tr("Require &everyone to request access");
    case MenuActionId::ActionModeratedRoomNotLocked:
        return tr("Allow everyone to &join automatically");
    case MenuActionId::ActionAcceptAllPendingParticipants:
        return tr("Accept All Incoming Requests to Join");
    case MenuActionId::ActionDeclineAllPendingParticipants:
        return tr("Decline All Incoming Requests to Join");
    case MenuActionId::ActionTestCall:
        return tr("&Test Call", "In Calls/ menu");
    default:
        qCCritical(appUi).noquote() << "no such action: " + Utils::enumToString(id);
        return QString();
    }
}

// Const because it changes the QAction and not the map; a missing action is skipped. The same
// holds for setEnabled.
void MenuActionProvider::setVisible(MenuActionId::Value id, bool visible) const
{
    if (QAction* action = getAction(id))
        action->setVisible(visible);
}

void MenuActionProvider::setEnabled(MenuActionId::Value id, bool enabled) const
{
    if (QAction* action = getAction(id))
        action->setEnabled(enabled);
}

// May be called with null: every configuration value then reads as false, and the entries handled
// here are hidden.
void MenuActionProvider::applyConfiguration(Ulm::Sessions::SessionManagerBase* manager)
{
    m_SessionManager = manager;
    const bool callServices = configValue(manager, kCallServicesEnabled);
    const bool callPark = configValue(manager, kCallParkEnabled);
    const bool rovaCallPark = configValue(manager, kRovaCallParkEnabled);
    const bool callPull = configValue(manager, kCallPullEnabled);
    const bool testCall = configValue(manager, kTestCallEnabled);
    const bool invitations = configValue(manager, kMeetingRoomInvitations);
    const bool guestByEmail = configValue(manager, kGuestInvitationByEmail);
    const bool meetingPlatform = configValue(manager, kMeetingPlatform);

    // Call park is needed for both ways of retrieval. With call services and call park on but the
    // ROVA value off, only the SIP entry shows, and it keeps the general "Retrieve Parked Call"
    // text.
    setVisible(MenuActionId::ActionCallParkRetrieveSIP, callServices && callPark);
    setVisible(MenuActionId::ActionCallParkRetrieveROVA, rovaCallPark && callPark);
    setVisible(MenuActionId::ActionCallPull, callServices && callPull);
    setVisible(MenuActionId::ActionTestCall, callServices && testCall);
    // Here the meeting platform is judged by configuration alone. If it is configured but the own
    // contact does not use it, the meeting links show at first, and updateMeetingActions then
    // swaps them for the invitation entries.
    setVisible(MenuActionId::ActionNewVorraInvitation, !meetingPlatform && invitations);
    setVisible(MenuActionId::ActionEmailGuestInvitation, !meetingPlatform && guestByEmail && invitations);
    setVisible(MenuActionId::ActionCopyGuestInvitation, !meetingPlatform && invitations);
    setEnabled(MenuActionId::ActionCopyGuestInvitation, !meetingPlatform && invitations);
    setVisible(MenuActionId::ActionResetGuestLink, false);
    setVisible(MenuActionId::ActionCopyMeetingLink, meetingPlatform);
    setVisible(MenuActionId::ActionEmailMeetingLink, meetingPlatform);
    // Must come after the visibility changes above, since getActionText looks at the visibility of
    // both parked-call actions.
    updateActionTexts();
}

// False until createActionsProvider has stored an enabler, and again once that enabler is
// destroyed.
bool MenuActionProvider::defaultMailAppSet() const
{
    return m_EmailEnabler && m_EmailEnabler->isDefaultMailAppSet();
}

void MenuActionProvider::updateMeetingActions()
{
    Ulm::Sessions::SessionManagerBase* manager = m_SessionManager.data();
    // Without a session the actions keep their last state and no signal is sent.
    if (!manager)
        return;
    const bool meetingPlatform = configValue(manager, kMeetingPlatform);
    QSharedPointer<Ulm::Contacts::Contacts> contacts = manager->contactsManager();
    Ulm::Contacts::OwnContact* own = contacts ? contacts->getOwnContact() : nullptr;
    // The platform counts as active only if it is configured and the own contact uses it. A
    // missing contacts manager or own contact therefore leads to the invitation entries, not to
    // the meeting links.
    const bool platform = meetingPlatform && own && own->useConferoMeetingPlatform();
    const QString roomUrl = meetingPlatform && own ? own->conferoMyPersonalRoomUrl() : QString();
    const bool invitations = configValue(manager, kMeetingRoomInvitations);
    const bool guestByEmail = configValue(manager, kGuestInvitationByEmail);
    const bool mail = defaultMailAppSet();
    // With the platform active but no room address yet, the invitation entries and the link
    // entries are all hidden. The slot for a changed address runs this method again and brings the
    // links in.
    const bool meetingLink = platform && !roomUrl.isEmpty();

    setVisible(MenuActionId::ActionNewVorraInvitation, !platform && invitations);
    setEnabled(MenuActionId::ActionNewVorraInvitation, !platform && invitations);
    setVisible(MenuActionId::ActionEmailGuestInvitation, !platform && guestByEmail && invitations);
    // The mail check affects the enabled state but not the visibility, so without a default mail
    // application the entry is shown greyed out.
    setEnabled(MenuActionId::ActionEmailGuestInvitation, !platform && guestByEmail && invitations && mail);
    setVisible(MenuActionId::ActionCopyGuestInvitation, !platform && invitations);
    setEnabled(MenuActionId::ActionCopyGuestInvitation, !platform && invitations);
    setVisible(MenuActionId::ActionCopyMeetingLink, meetingLink);
    setEnabled(MenuActionId::ActionCopyMeetingLink, meetingLink);
    setVisible(MenuActionId::ActionEmailMeetingLink, meetingLink);
    setEnabled(MenuActionId::ActionEmailMeetingLink, meetingLink && mail);
    // Reports whether the platform is active, even if the room address is still empty, and is sent
    // on each pass whether or not the value changed.
    emit crosslaunchActivationChanged(platform);
}

void MenuActionProvider::updateActionTexts()
{
    // setText() emits a change signal, and a slot on it could replace an action and so alter
    // m_Actions. Iterating over this cheap, implicitly shared copy keeps the iterators valid, and
    // its guarded pointers turn null for actions deleted meanwhile.
    const QMap<int, QPointer<QAction>> actions = m_Actions;
    for (auto it = actions.cbegin(); it != actions.cend(); ++it)
        if (it.value())
            it.value()->setText(getActionText(static_cast<MenuActionId::Value>(it.key())));
}

void MenuActionProvider::updateContactSortActions()
{
    const bool furigana = Ulm::Models::Helper::furiganaSelected(QStringLiteral("en"));
    setVisible(MenuActionId::ActionContactSortByFirstName, !furigana);
    setVisible(MenuActionId::ActionContactSortByLastName, !furigana);
    updateActionTexts();
}

void MenuActionProvider::retranslateActions()
{
    // Renames all actions by way of the sort update, so the visibility of the sort entries is
    // worked out again as well.
    updateContactSortActions();
}

// Stores the order first and then sets both check marks, which makes the two actions behave like
// radio buttons. Qt flips a checkable action before it emits triggered, so choosing the entry
// already checked would otherwise leave it unchecked. setChecked() emits toggled and not
// triggered, so the slots are not entered again.
void MenuActionProvider::setContactSortOrder(bool lastName)
{
    Ulm::Setting::Settings settings(0, m_SessionManager ? m_SessionManager->getUserLocalDataDb() : nullptr);
    settings.setValue(Ulm::Setting::UserKey(kContactSortOrder),
                      sortFieldText(lastName ? Ulm::Models::Helper::LAST_NAME : Ulm::Models::Helper::FIRST_NAME));
    if (QAction* byFirst = getAction(MenuActionId::ActionContactSortByFirstName))
        byFirst->setChecked(!lastName);
    if (QAction* byLast = getAction(MenuActionId::ActionContactSortByLastName))
        byLast->setChecked(lastName);
}

void MenuActionProvider::contactSortByFirstNameTriggered()
{
    setContactSortOrder(false);
}

void MenuActionProvider::contactSortByLastNameTriggered()
{
    setContactSortOrder(true);
}

// The new address is not taken from the argument; updateMeetingActions reads it from the own
// contact.
void MenuActionProvider::useConferoMeetingPlatformUrlChanged(const QString&)
{
    updateMeetingActions();
}

void MenuActionProvider::useConferoMeetingPlatformChanged()
{
    updateMeetingActions();
}

// Neither argument is used: the arrival of an invitation is enough to enable copying, while
// e-mailing also needs a default mail application.
void MenuActionProvider::invitationReady(const QString&, const QString&)
{
    setEnabled(MenuActionId::ActionCopyGuestInvitation, true);
    setEnabled(MenuActionId::ActionEmailGuestInvitation, defaultMailAppSet());
}

// Changes the enabled state only; whether the entries show is left to applyConfiguration and
// updateMeetingActions.
void MenuActionProvider::enableGuestActions(bool enabled)
{
    setEnabled(MenuActionId::ActionCopyGuestInvitation, enabled);
    setEnabled(MenuActionId::ActionResetGuestLink, enabled);
    setEnabled(MenuActionId::ActionEmailGuestInvitation, enabled && defaultMailAppSet());
}

void MenuActionProvider::showCallCenterAction(bool assigned)
{
    setVisible(MenuActionId::ActionCallCenterQueues, assigned);
}

void MenuActionProvider::createActionsProvider(Ulm::Actions::ActionsProviderFactory* factory)
{
    // The old provider goes before the factory is checked, so a null factory leaves none behind.
    // Deleting it also clears the guarded pointer.
    delete m_ActionsProvider.data();
    if (!factory)
        return;
    m_ActionsProvider = factory->createActionsProvider(this, true, nullptr);
    if (!m_ActionsProvider)
        return;
    m_ActionsProvider->setAcceptedActions(m_AcceptedActions, false);
    // Pairs each application action with the core action it stands for. The links are made with
    // the QAction objects that exist at this moment.
    const struct {
        MenuActionId::Value id;
        Action::Id core;
    } links[] = {{MenuActionId::ActionCallParkRetrieveSIP, kRetrieveParkedCallSip},
                 {MenuActionId::ActionCallParkRetrieveROVA, kRetrieveParkedCallRova},
                 {MenuActionId::ActionCallPull, kCallPull},
                 {MenuActionId::ActionAddContact, Action::AddToContacts},
                 {MenuActionId::ActionTestCall, kTestCall},
                 {MenuActionId::ActionCopyGuestInvitation, kCopyGuestInvitation},
                 {MenuActionId::ActionEmailGuestInvitation, kEmailGuestInvitation},
                 {MenuActionId::ActionResetGuestLink, kResetGuestLink}};
    for (const auto& link : links)
        if (QAction* action = getAction(link.id))
            m_ActionsProvider->linkQAction(action, link.core);
    m_ActionsProvider->setActionSource(this);
    // An enabler from an earlier call is kept if this factory has none.
    if (Ulm::Actions::DefaultEmailAppEnabler* enabler = factory->getDefaultEmailAppEnabler())
        m_EmailEnabler = enabler;
}

QList<Ulm::Actions::ActionData> MenuActionProvider::getActions()
{
    // Built anew on each call, in the order of the accepted list, with nothing but the id in each
    // entry.
    QList<Ulm::Actions::ActionData> actions;
    for (Action::Id id : qAsConst(m_AcceptedActions))
        actions << Ulm::Actions::ActionData(id);
    return actions;
}

QMenu* MenuActionProvider::getSortContactsMenuItems(QMenu* menu, QMenu* parent) const
{
    if (!menu) {
        menu = new QMenu(tr("Sort Contacts"), parent);
        // Without a parent nothing else would free this menu. With a parent, or with a menu passed
        // in, the lifetime is not touched here.
        if (!parent)
            ULM_CONNECT(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    }
    Ulm::Setting::Settings settings(0, m_SessionManager ? m_SessionManager->getUserLocalDataDb() : nullptr);
    const QVariant order = settings.value(Ulm::Setting::UserKey(kContactSortOrder));
    // First name is checked only if it was stored explicitly. With no stored order the variant is
    // invalid, firstName is false and the last name entry gets the mark.
    const bool firstName = order.isValid() && order.toString() == sortFieldText(Ulm::Models::Helper::FIRST_NAME);
    // The method is const for the menu builders, but a slot that stores the order needs a
    // non-const receiver.
    auto* self = const_cast<MenuActionProvider*>(this);
    if (QAction* byFirst = getAction(MenuActionId::ActionContactSortByFirstName)) {
        // addAction() takes no ownership, so the same action can sit in several menus and outlive
        // each of them.
        menu->addAction(byFirst);
        byFirst->setCheckable(true);
        byFirst->setChecked(firstName);
        // This method runs on the same action for each menu built. A plain connection would add
        // up, and after three menus one click would store the order three times.
        ULM_UNIQUE_CONNECT(byFirst, &QAction::triggered, self, &MenuActionProvider::contactSortByFirstNameTriggered);
    }
    if (QAction* byLast = getAction(MenuActionId::ActionContactSortByLastName)) {
        menu->addAction(byLast);
        byLast->setCheckable(true);
        byLast->setChecked(!firstName);
        ULM_UNIQUE_CONNECT(byLast, &QAction::triggered, self, &MenuActionProvider::contactSortByLastNameTriggered);
    }
    menu->addSeparator();
    if (QAction* offline = getAction(MenuActionId::ActionContactShowOfflineContacts)) {
        menu->addAction(offline);
        offline->setCheckable(true);
        // Offline contacts are shown unless the setting says otherwise, while profile photos,
        // below, default to off.
        offline->setChecked(settings.value(Ulm::Setting::UserKey(kShowOfflineContacts), true).toBool());
    }
    if (QAction* photos = getAction(MenuActionId::ActionContactShowProfilePhotos)) {
        menu->addAction(photos);
        photos->setCheckable(true);
        photos->setChecked(settings.value(Ulm::Setting::UserKey(kShowProfilePhotos), false).toBool());
    }
    return menu;
}

void MenuActionProvider::addRetrieveParkedCallMenuItems(QMenu* menu, QMenu* subMenu) const
{
    if (!menu)
        return;
    using Utils::KeyboardShortcuts;
    if (QAction* pull = getAction(MenuActionId::ActionCallPull)) {
        pull->setShortcut(KeyboardShortcuts::getShortcut(KeyboardShortcuts::sPullCall));
        menu->addAction(pull);
    }
    QAction* sip = getAction(MenuActionId::ActionCallParkRetrieveSIP);
    QAction* rova = getAction(MenuActionId::ActionCallParkRetrieveROVA);
    const QKeySequence retrieve = KeyboardShortcuts::getShortcut(KeyboardShortcuts::sRetrieveParkedCall);
    // Two visible entries go into a sub-menu. The shortcut is then given to the SIP entry alone,
    // because Qt treats a key sequence shared by two active actions as ambiguous and triggers
    // neither.
    if (sip && rova && sip->isVisible() && rova->isVisible()) {
        QMenu* target = subMenu;
        // A prepared sub-menu is attached only on this path, which lets the caller find out
        // afterwards whether it was used. addMenu() with a menu does not take ownership, so the
        // caller must have given it a parent; the one created from a title belongs to the menu.
        if (target)
            menu->addMenu(target);
        else
            target = menu->addMenu(tr("Retrieve Parked Call"));
        sip->setShortcut(retrieve);
        target->addAction(sip);
        target->addAction(rova);
    } else {
        // Hidden actions are added too, so an entry appears in this menu if its visibility changes
        // later.
        if (sip) {
            sip->setShortcut(retrieve);
            menu->addAction(sip);
        }
        if (rova) {
            // The phone entry takes the shortcut only when the SIP entry is missing or hidden.
            if (!sip || !sip->isVisible())
                rova->setShortcut(retrieve);
            menu->addAction(rova);
        }
    }
    // Added even if no entry came before it; by default QMenu does not draw a separator at the top
    // or next to another one.
    menu->addSeparator();
}

} // namespace Providers
