// The popup of the active communications, the call controls' access to a session's actions, and
// the personal room and own-profile menus.
#include "ui/pc/Utils/MenuHandler.h"

#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Actions/Source.h"
#include "outside/ulm/Configuration/Config.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Contacts/IContact.h"
#include "outside/ulm/Controllers/CommsSessionController.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/Presence/PresenceData.h"
#include "outside/ulm/Setting/Settings.h"
#include "ui/pc/Providers/MenuActionId.h"
#include "ui/pc/Providers/MenuActionProvider.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Providers/ToggleAudioDeviceMenuHelper.h"
#include "ui/pc/Utils/Actions/CommunicationsWindowMenuActions.h"
#include "ui/pc/Utils/ActionsHelper.h"
#include "ui/pc/Utils/Checks.h"
#include "ui/pc/Utils/CommunicationSessionUiData.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"
#include "ui/pc/Utils/Menu/MenuAdapter.h"
#include "ui/pc/Utils/PresenceHelper.h"

#include <QAction>

namespace Utils {

namespace {

using WindowActions = Actions::CommunicationsWindowMenuActions;
using Session = Ulm::Controllers::CommunicationSession;
using Providers::MenuActionId;

// Compared with the session's getCallState() in addSessionEntries, where an active call in this
// state gets no end entry.
constexpr int kCallStateHeld = 7;

// Removes every separator that directly follows another one; the first entry always stays.
void removeRepeatedSeparators(QMenu* menu)
{
    // The flag stays true while a run is being removed, so a run of any length shrinks to its
    // first separator: separator, separator, A, separator, separator, separator, B becomes
    // separator, A, separator, B. A single separator at the top or the bottom is left in place.
    bool previousSeparator = false;
    // The loop walks a copy of the action list, so removing an action from the menu does not shift
    // the indexes still to be visited. removeAction only detaches the separator; its parent still
    // owns it.
    const QList<QAction*> actions = menu->actions();
    for (int i = 0; i < actions.size(); ++i) {
        QAction* action = actions.at(i);
        const bool separator = action->isSeparator();
        if (separator && previousSeparator && i > 0)
            menu->removeAction(action);
        else
            previousSeparator = separator;
    }
}

} // namespace

QObject* MenuHandler::getCommsWindowAction(Ulm::Controllers::CommunicationSession* sess, int actionId) const
{
    // The window manager is held by a QPointer and reads as null once it has been destroyed, so it
    // is tested at each use along with the session.
    if (!sess || !m_WindowManager)
        return nullptr;
    CommunicationSessionUiData* uiData = m_WindowManager->getUiDataForSession(sess);
    if (!uiData || !uiData->menuActions())
        return nullptr;
    // The id is cast without a range check, so callers must pass a value of
    // WindowActions::ActionType.
    return uiData->menuActions()->getAction(static_cast<WindowActions::ActionType>(actionId));
}

// Reads the same keys as getActiveCommsActions: 199 for transfer, 200 for conference and 201 for
// park. When one is set, the popup of the More button leaves that action out, because the call
// controls already offer it. Keep the two methods in step. Any other id gives false.
bool MenuHandler::getButtonEnabled(int actionId) const
{
    switch (actionId) {
    case WindowActions::ActionTransferCallNew:
        return configValue(199);
    case WindowActions::ActionAddParticipantsNew:
        return configValue(200);
    case WindowActions::ActionCallPark:
        return configValue(201);
    default:
        return false;
    }
}

void MenuHandler::showActiveCommsPopupMenu(bool moreButtonClicked)
{
    // Passes a null point, as the other popups here do when they have no position of their own to
    // give.
    showActiveCommsPopupMenu(moreButtonClicked, QPoint());
}

void MenuHandler::showActiveCommsPopupMenu(bool moreButtonClicked, QPoint pos)
{
    const bool haveContacts = m_ContactsSource && !m_ContactsSource->getSources().isEmpty();
    const bool haveActiveComms = m_ActiveCommsSource && !m_ActiveCommsSource->getSources().isEmpty();
    // The mixed popup needs a selection on both sides, and a click on the More button skips it
    // even then. The test comes before startPopup, so this method has not announced a popup or
    // changed the provider when it hands over.
    if (!moreButtonClicked && haveContacts && haveActiveComms) {
        showMixedPopupMenu();
        return;
    }
    // The provider is shared by the popups and may still hold the accepted actions and source of
    // the previous one. Both are set again here, before createActionsMenu builds entries from it.
    startPopup(true);
    targetProvider(m_ActiveCommsSource.data(), false);
    ActionsHelper helper(m_Contacts, m_CommsController.data(), m_ProvidersFactory.data());
    // Receives the index at which the session's block is to be inserted; -1 means there is no such
    // place and the block goes to the end.
    int groupStart = -1;
    QMenu* menu = helper.createActionsMenu(m_ActionsProvider, nullptr, ActiveCommsContext, false, &groupStart);

    const QList<Ulm::Actions::Source*> sources =
            m_ActiveCommsSource ? m_ActiveCommsSource->getSources() : QList<Ulm::Actions::Source*>();
    // The session's own entries need exactly one selected source that really is a session. With
    // none, with several or with another kind of source, the popup keeps just the core's actions.
    Session* session = sources.size() == 1 ? dynamic_cast<Session*>(sources.first()) : nullptr;
    if (session) {
        const QList<QAction*> entries = getActiveCommsActions(session, menu, moreButtonClicked);
        QMenu* audioMenu = nullptr;
        if (Providers::MediaAudioHelper* audio = m_ProvidersFactory ? m_ProvidersFactory->getMediaAudioHelper()
                                                                    : nullptr) {
            // One helper per popup, owned by the popup, so that nothing is left behind when it closes.
            audioMenu = new QMenu(menu);
            auto* toggle = new Providers::ToggleAudioDeviceMenuHelper(true, audio, menu);
            new Menu::MenuAdapter(toggle->getCreateToggleAudioDeviceMenu(), audioMenu);
        }
        // The block is separator, audio menu, separator, entries, and a non-empty entries list
        // starts with a separator of its own. Without an audio helper that makes three separators
        // in a row, which removeRepeatedSeparators later reduces to one.
        QList<QAction*> block;
        auto* separator = new QAction(menu);
        separator->setSeparator(true);
        block << separator;
        if (audioMenu)
            block << audioMenu->menuAction();
        auto* secondSeparator = new QAction(menu);
        secondSeparator->setSeparator(true);
        block << secondSeparator << entries;
        // The index counts the entries as createActionsMenu left them, so it must be turned into
        // an action before anything is inserted. A null anchor makes insertActions append.
        QAction* anchor = groupStart != -1 ? menu->actions().value(groupStart, nullptr) : nullptr;
        menu->insertActions(anchor, block);
        // Runs after the block is in place because it also inserts at the top of the menu, which
        // would make groupStart point at the wrong entry. The separators are tidied last, when
        // both steps have added theirs.
        addSessionEntries(menu, session, moreButtonClicked);
        removeRepeatedSeparators(menu);
    } else if (m_ActiveCommsSource) {
        // Without a single session there is no one object to watch, so the popup closes when the
        // composite reports a destroyed source. For a single session, addSessionEntries ties the
        // popup to the session itself.
        ULM_CONNECT(m_ActiveCommsSource.data(), &Ulm::Actions::SourceComposite::sourceDestroyed, menu,
                    &QWidget::close);
    }
    emit openMenu(menu, pos, true, nullptr);
}

// The session's own entries around the core's: end, hold and mute first, the web page and the
// window entry last.
void MenuHandler::addSessionEntries(QMenu* menu, Session* session, bool moreButtonClicked)
{
    WindowActions* actions = m_WindowManager ? m_WindowManager->getMenuActionsForSession(session) : nullptr;
    if (!actions)
        return;
    // The entries added below act on this session, so the popup closes when the session is
    // destroyed. Closing also deletes the menu, since it is opened with deleteOnClose set.
    ULM_CONNECT(session, &QObject::destroyed, menu, &QWidget::close);
    QAction* first = menu->actions().value(0, nullptr);
    QAction* separator = new QAction(menu);
    separator->setSeparator(true);
    // The separator goes in first and then serves as the anchor for the leading entries, which
    // gives leading entries, separator, core actions. If the menu is empty, first is null and the
    // separator is simply appended.
    menu->insertAction(first, separator);
    if (!moreButtonClicked) {
        QList<QAction*> leading;
        const bool callActive = session->callActive();
        const auto add = [&leading, actions](WindowActions::ActionType type) {
            if (QAction* action = actions->getAction(type))
                leading << action;
        };
        // An active call in state 7 gets hold and mute but no end entry; an active call in another
        // state gets end, hold and mute; a session without an active call gets end alone.
        if (!(callActive && session->getCallState() == kCallStateHeld))
            add(WindowActions::ActionEndCommunications);
        if (callActive) {
            add(WindowActions::ActionHoldCall);
            add(WindowActions::ActionMuteMic);
        }
        menu->insertActions(separator, leading);
    }
    // If there is no web page action, this separator and the next one end up side by side; the
    // caller's removeRepeatedSeparators drops the second.
    menu->addSeparator();
    if (QAction* web = actions->getAction(WindowActions::ActionWebPop))
        menu->addAction(web);
    menu->addSeparator();
    CommunicationSessionUiData* uiData = m_WindowManager->getUiDataForSession(session);
    // A session without UI data counts as not shown and is therefore offered the open entry.
    const bool shown = uiData && uiData->uiShowMode() != CommsUIDefs::NoUiShown;
    if (QAction* window = actions->getAction(shown ? WindowActions::ActionCloseTabOrWindow
                                                   : WindowActions::ActionOpenTabOrWindow))
        menu->addAction(window);
}

// Returns the separator and actions to insert, or an empty list if the session has no window
// actions. The separator belongs to parent, while those fetched with getAction are the session's
// shared actions, which a menu shows without owning.
QList<QAction*> MenuHandler::getActiveCommsActions(Session* session, QWidget* parent, bool moreButtonClicked)
{
    QList<QAction*> list;
    WindowActions* actions = session && m_WindowManager ? m_WindowManager->getMenuActionsForSession(session) : nullptr;
    if (!actions)
        return list;
    auto* separator = new QAction(parent);
    separator->setSeparator(true);
    list << separator;
    list << actions->createCallTransferOrConferenceMenus(parent, session, WindowActions::ActionInvalid, true);
    // removeAll compares pointers, so it takes out just the action the session returns for this
    // type. With key 200 set, the popup of the More button loses the conference entry while a
    // popup opened otherwise keeps it; key 199 does the same for transfer.
    if (moreButtonClicked && configValue(200))
        list.removeAll(actions->getAction(WindowActions::ActionAddParticipants));
    if (moreButtonClicked && configValue(199))
        list.removeAll(actions->getAction(WindowActions::ActionTransferCall));
    // The recording submenu takes precedence; the separate start and stop actions are used only
    // when the session has no submenu.
    if (QAction* record = actions->getAction(WindowActions::ActionCallRecordSubmenu)) {
        list << record;
    } else {
        if (QAction* start = actions->getAction(WindowActions::ActionCallRecordStart))
            list << start;
        if (QAction* stop = actions->getAction(WindowActions::ActionCallRecordStop))
            list << stop;
    }
    if (!(moreButtonClicked && configValue(201)))
        if (QAction* park = actions->getAction(WindowActions::ActionCallPark))
            list << park;
    // The additions above test for null themselves, so a null could only come from
    // createCallTransferOrConferenceMenus. It must not reach insertActions, which expects real
    // actions.
    list.removeAll(nullptr);
    return list;
}

void MenuHandler::showExecutiveCallTransferMenu(Session* session)
{
    WindowActions* actions = session && m_WindowManager ? m_WindowManager->getMenuActionsForSession(session) : nullptr;
    if (!actions)
        return;
    // Announced directly instead of through startPopup, because this menu takes nothing from the
    // shared provider and so leaves its accepted actions alone. The early return comes first, so
    // no popup is announced that never opens.
    emit aboutToOpenMenu();
    auto* menu = new QMenu;
    menu->addActions(actions->createCallTransferOrConferenceMenus(menu, session, WindowActions::ActionTransferCall,
                                                                  false));
    emit openMenu(menu, QPoint(), true, nullptr);
}

void MenuHandler::showVorraMenu(bool forLeftPaneIcon)
{
    startPopup(false);
    auto* menu = new QMenu;
    // These actions belong to the application and are shared with other menus. Adding one to a
    // menu does not transfer ownership, so it survives when the popup is deleted.
    const auto applicationAction = [this](MenuActionId::Value id) -> QAction* {
        return m_MenuActionProvider ? m_MenuActionProvider->getAction(id) : nullptr;
    };
    // Either key is enough for the room entries. The Add Room entry further down depends on its
    // own keys, not on these.
    if (configValue(98) || configValue(501)) {
        QAction* join = menu->addAction(tr("Join Room"));
        ULM_CONNECT(join, &QAction::triggered, this, &MenuHandler::startVorra);
        if (QAction* invitation = applicationAction(MenuActionId::ActionNewVorraInvitation))
            menu->addAction(invitation);
        menu->addSeparator();
        for (MenuActionId::Value id : {MenuActionId::ActionEmailGuestInvitation,
                                       MenuActionId::ActionCopyGuestInvitation, MenuActionId::ActionCopyMeetingLink,
                                       MenuActionId::ActionEmailMeetingLink})
            if (QAction* action = applicationAction(id))
                menu->addAction(action);
        menu->addSeparator();
        // The configure entry needs the desktop mode and key 125, and either of the keys 106 and
        // 97 suppresses it.
        if (Ulm::Setting::Settings::isDesktopPlenarMode() && configValue(125) && !configValue(106)
            && !configValue(97)) {
            menu->addSeparator();
            if (QAction* preferences = applicationAction(MenuActionId::ActionPreferences)) {
                QAction* configure = menu->addAction(tr("Configure Vorra"));
                // The preferences open at the room's dial-in item only when this entry is chosen:
                // the shared action carries the page just for this one trigger.
                QPointer<QAction> target(preferences);
                ULM_CONNECT(configure, &QAction::triggered, preferences, [target] {
                    if (!target)
                        return;
                    // The properties have to be set before trigger(), which emits the signal at
                    // once, so that directly connected slots already find them.
                    target->setProperty("SettingsPageTypeProperty", 7);
                    target->setProperty("SettingsSectionTypeProperty", 39);
                    target->setProperty("SettingsItemTextIdProperty", 176);
                    target->trigger();
                });
            }
        }
    }
    if (forLeftPaneIcon) {
        if (QAction* addRoom = createAddRoomAction(menu)) {
            menu->addSeparator();
            menu->addAction(addRoom);
        }
    }
    emit openMenu(menu, QPoint(), true, nullptr);
}

QAction* MenuHandler::createAddRoomAction(QObject* parent) const
{
    // Both keys must be set; callers have to handle the null result.
    if (!configValue(99) || !configValue(100))
        return nullptr;
    auto* addRoom = new QAction(tr("Add Room"), parent);
    Ulm::Actions::Action* chat = m_ActionsProvider->getActionById(Ulm::Actions::Action::Chat);
    // The enabled state is taken once, when the entry is created, and does not follow later
    // changes of the chat action. That suits a popup that builds a new entry each time it opens.
    addRoom->setEnabled(chat && chat->isEnabledByEnablers());
    Ulm::Controllers::CommsSessionController* controller = m_CommsController.data();
    // The controller is also the context object of the connection, so the lambda with its raw
    // pointer is disconnected when the controller is destroyed. The chat is created with an empty
    // contact list.
    ULM_CONNECT(addRoom, &QAction::triggered, controller,
                [controller] { controller->createChat(QList<Ulm::Contacts::ContactPtr>()); });
    return addRoom;
}

void MenuHandler::showOwnContactMenu(bool showAvailabilityMenu)
{
    startPopup(false);
    auto* menu = new QMenu;
    Utils::PresenceHelper* presence = m_ProvidersFactory ? m_ProvidersFactory->getPresenceHelper() : nullptr;
    if (presence && showAvailabilityMenu) {
        menu->addMenu(presence->availabilityMenu());
        menu->addSeparator();
    }
    QAction* change = menu->addAction(tr("Change Profile Photo"));
    ULM_CONNECT(change, &QAction::triggered, this, &MenuHandler::changeAvatarTriggered);
    QAction* clear = menu->addAction(tr("Clear Profile Photo"));
    ULM_CONNECT(clear, &QAction::triggered, this, &MenuHandler::clearAvatarTriggered);
    Ulm::Contacts::IContact* own = m_Contacts ? m_Contacts->getContact(0) : nullptr;
    Ulm::Presence::PresenceData* ownPresence = own ? own->getPresence() : nullptr;
    // The photo entries are disabled only when the presence of contact 0 is known and offline. If
    // the contact or its presence is missing, they stay enabled.
    if (ownPresence && !ownPresence->online()) {
        change->setEnabled(false);
        clear->setEnabled(false);
    }
    clear->setVisible(true);
    emit openMenu(menu, QPoint(), true, nullptr);
}

void MenuHandler::showApplicationMenu()
{
    if (!m_MenuActionProvider)
        return;
    startPopup(false);
    auto* menu = new QMenu;
    menu->setObjectName(QStringLiteral("applicationMenu"));
    const auto add = [this, menu](MenuActionId::Value id) {
        if (QAction* action = m_MenuActionProvider->getAction(id)) {
            // An action without text would appear as a blank entry. The text is set on the shared
            // action itself, so it is still there the next time the menu opens.
            if (action->text().isEmpty())
                action->setText(m_MenuActionProvider->getActionText(id));
            menu->addAction(action);
        }
    };
    add(MenuActionId::ActionOpenApplication);
    add(MenuActionId::ActionPreferences);
    add(MenuActionId::ActionAbout);
    menu->addSeparator();
    add(MenuActionId::ActionSignOut);
    add(MenuActionId::ActionQuit);
    emit openMenu(menu, QPoint(), true, nullptr);
}

void MenuHandler::setAlwaysOnTopChecked(bool checked)
{
    QAction* action = m_MenuActionProvider ? m_MenuActionProvider->getAction(MenuActionId::ActionAlwaysOnTop) : nullptr;
    if (!action)
        return;
    // Must come before setChecked, because an action that is not checkable does not report itself
    // as checked. setChecked emits toggled but not triggered, so slots connected to triggered do
    // not run when the state is merely synchronised.
    action->setCheckable(true);
    action->setChecked(checked);
}

} // namespace Utils
