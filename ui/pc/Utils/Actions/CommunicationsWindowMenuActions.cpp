/*
 * Builds the menu actions of one communications session and keeps their texts and enabled states
 * in step with its call, chat and window. The constructor decides from the configuration and the
 * session which actions exist and stores them by type; a type that was not created reads as null,
 * so its users test for that. Signals lead to refresh methods that work out the states anew, and
 * activateCall adds the connections for a running call. Transfer and conference menus are built on
 * request from the controller's list of sessions.
 */
#include "ui/pc/Utils/Actions/CommunicationsWindowMenuActions.h"

#include "outside/ulm/Actions/Action.h"
#include "outside/ulm/Actions/Helper.h"
#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Configuration/Config.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Contacts/IContact.h"
#include "outside/ulm/Controllers/ChatInterface.h"
#include "outside/ulm/Controllers/CommsSessionController.h"
#include "outside/ulm/Controllers/CommunicationAction.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/MediaEngine/Call.h"
#include "outside/ulm/Utils/URLUtilities.h"
#include "ui/pc/Utils/ActionsHelper.h"
#include "ui/pc/Utils/Checks.h"
#include "ui/pc/Utils/CommunicationSessionUiData.h"
#include "ui/pc/Utils/LanguageChangeHelper.h"
#include "ui/pc/libqml/components/CommunicationsWindow.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QUrl>

// A unique connection: a repeat is refused quietly once a connection at this place has succeeded
// (one flag per place, for the whole process); a failure before that is logged.
#define TESSEL_CONNECT_UNIQUE(sender, signal, receiver, slot)                                              \
    do {                                                                                                   \
        static bool succeededHere = false;                                                                 \
        if (QObject::connect(sender, signal, receiver, slot, Qt::UniqueConnection))                       \
            succeededHere = true;                                                                          \
        else if (!succeededHere)                                                                           \
            qCCritical(appUlm).noquote() << "___uniq_conn4_chk___" << "failed";                           \
    } while (false)

namespace Utils {
namespace Actions {

namespace {

using Session = Ulm::Controllers::CommunicationSession;

// These are compared with the plain number from the call's getState(), so they must stay equal to
// the core's values; the compiler would not notice a difference.
constexpr int kCallStateOutgoing = 1;
constexpr int kCallStateInCall = 3;
constexpr int kCallStateOnHold = 7;
constexpr int kCallStateOutgoingEarly = 11;
// Ids for looking up actions in the core's provider and helper. A number out of step would find a
// different action or none, without an error.
constexpr int kCoreActionAudioCall = 4;
constexpr int kCoreActionOtherDeviceCall = 6;
constexpr int kCoreActionCallPark = 27;
constexpr int kCoreActionWebPop = 46;
// Ids given to the entries of the transfer and conference menus: 39 offers a conference, 40 a
// transfer, and 47 marks a session that is already on its way into a conference.
constexpr int kEntryConference = 39;
constexpr int kEntryTransfer = 40;
constexpr int kEntryBeingAdded = 47;

// A name or address shown in a menu is text: an ampersand in it is no mnemonic.
QString menuText(QString text)
{
    // The parameter is a copy, so replacing in place leaves the caller's string alone: "R&D"
    // becomes "R&&D", which a menu draws as "R&D".
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

bool isBroadcast(const Session* session)
{
    // A missing session or chat interface counts as no broadcast, so the call actions are still
    // considered for it.
    return session && session->getChatInterface() && session->getChatInterface()->isBroadcast();
}

// A configuration value read as a yes/no: a bool, a number (not 0) or the text "true" or "1";
// a missing value or one of any other type is no.
bool readBool(const QVariant& value)
{
    // The stored type decides, not the variant's own conversion: the number 2 is a yes, the text
    // "2" is a no, and a floating-point 1.0 lands in the default and is a no.
    switch (value.userType()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return value.toLongLong() != 0;
    case QMetaType::QString: {
        // Spaces around the text and its case do not matter: " TRUE " is a yes, but "yes" is a no.
        const QString text = value.toString().trimmed();
        return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1");
    }
    default:
        return false;
    }
}

} // namespace

// The UI data may be null: the session is then null as well, configuration values read as no, and
// actions are created without the connections that need either object.
CommunicationsWindowMenuActions::CommunicationsWindowMenuActions(
        QSharedPointer<Ulm::Contacts::Contacts> contacts, Ulm::Controllers::CommsSessionController* commsController,
        CommunicationSessionUiData* uiData, QObject* parent)
    : QObject(parent)
    , m_CommsSessionUiData(uiData)
    , m_Session(uiData ? uiData->getSession() : nullptr)
    , m_Contacts(std::move(contacts))
    , m_CommsController(commsController)
{
    // The actions must exist before the texts are set and the first refresh runs, since both work
    // on the stored actions. The session and contacts must be set before this call, because it
    // reads them.
    createActions();
    if (m_Session) {
        ULM_CONNECT(m_Session.data(), &Session::sessionStateChanged, this,
                    &CommunicationsWindowMenuActions::sessionStateChanged);
        ULM_CONNECT(m_Session.data(), &Session::chatActiveChanged, this,
                    &CommunicationsWindowMenuActions::refreshChatSpecificActions);
        ULM_CONNECT(m_Session.data(), &Session::hasAssociatedFirstCallChanged, this,
                    &CommunicationsWindowMenuActions::refreshCallSpecificActions);
    }
    if (uiData)
        ULM_CONNECT(uiData, &TabData::uiShowModeChanged, this, &CommunicationsWindowMenuActions::onUiShowModeChanged);
    setActionTexts();
    LanguageChangeHelper::Subscribe(this);
    // Signals report only later changes, so the chat's present state has to be read once here.
    refreshChatSpecificActions();
}

bool CommunicationsWindowMenuActions::configValue(int key) const
{
    // Without a session or its configuration each key reads as no, which leaves out the actions
    // that depend on a key, such as hold, transfer and deleting the history.
    const Ulm::Configuration::Config* config = m_Session ? m_Session->getConfig() : nullptr;
    return config && readBool(config->value(key));
}

QAction* CommunicationsWindowMenuActions::addAction(ActionType type)
{
    // A type has one action at a time: the former one is deleted, which also takes it out of the
    // menus showing it and makes pointers from an earlier getAction invalid. For a new type take()
    // gives null, and deleting null does nothing.
    delete m_Actions.take(type);
    auto* action = new QAction(this);
    m_Actions.insert(type, action);
    return action;
}

// Creates the actions in an order that matters: those made before the disabling loop wait for a
// refresh to enable them, while the window actions made after it can be used at once.
// Configuration and session type are examined here, so the refresh methods need only ask whether
// an action exists.
void CommunicationsWindowMenuActions::createActions()
{
    Session* session = m_Session.data();
    CommunicationSessionUiData* uiData = m_CommsSessionUiData.data();
    const bool broadcast = isBroadcast(session);

    ULM_CONNECT(addAction(ActionEndCommunications), &QAction::triggered, this,
                &CommunicationsWindowMenuActions::endCommunicationsTriggered);
    ULM_CONNECT(addAction(ActionEndCall), &QAction::triggered, this, &CommunicationsWindowMenuActions::endCallTriggered);

    if (!broadcast) {
        ULM_CONNECT(addAction(ActionMuteMic), &QAction::triggered, this,
                    &CommunicationsWindowMenuActions::muteMicrophoneTriggered);
        // Any one of the three keys is enough: with 125 and 413 off and 132 on, the hold action is
        // created.
        if (configValue(125) || configValue(132) || configValue(413))
            ULM_CONNECT(addAction(ActionHoldCall), &QAction::triggered, this,
                        &CommunicationsWindowMenuActions::holdTriggered);

        Ulm::Actions::Provider* provider = uiData ? uiData->sessionActionsProvider() : nullptr;
        if (provider) {
            if (Ulm::Actions::Action* webPop = provider->getActionById(Ulm::Actions::Action::Id(kCoreActionWebPop))) {
                ActionsHelper helper(QSharedPointer<Ulm::Contacts::Contacts>(), nullptr);
                if (QAction* action = helper.createAction(*webPop, *provider, this, ContactContext, false)) {
                    // This action comes from the helper and not from addAction, so replacing an
                    // earlier one of the same type is done here by hand.
                    delete m_Actions.take(ActionWebPop);
                    m_Actions.insert(ActionWebPop, action);
                }
            }
        }
        const Ulm::Actions::Helper actionsHelper(session ? session->getConfig() : nullptr);
        // One enabled core action of the two is enough. The new action gets no trigger of its own;
        // createCallTransferOrConferenceMenus hangs the menu of sessions on it.
        if (actionsHelper.isEnabledForGroup(kCoreActionAudioCall, true, false, false)
            || actionsHelper.isEnabledForGroup(kCoreActionOtherDeviceCall, true, false, false))
            addAction(ActionAddParticipants);
        QAction* addNew = addAction(ActionAddParticipantsNew);
        if (uiData) {
            // With uiData as the context, the connection ends when that object is destroyed, so
            // the captured pointer is not used afterwards. The request goes first and the window
            // is raised after it.
            ULM_CONNECT(addNew, &QAction::triggered, uiData, [uiData] {
                uiData->addParticipantsTriggered();
                emit uiData->showAndActivateWindow(false);
            });
        }
        // The same key guards transfer in createCallTransferOrConferenceMenus; the two tests have
        // to agree, or a menu would be prepared without an action to hang it on.
        if (configValue(113)) {
            QAction* transfer = addAction(ActionTransferCall);
            QAction* transferNew = addAction(ActionTransferCallNew);
            if (uiData) {
                ULM_CONNECT(transfer, &QAction::triggered, uiData, &CommunicationSessionUiData::transferCallTriggered);
                ULM_CONNECT(transferNew, &QAction::triggered, uiData, [uiData] {
                    uiData->transferCallTriggered();
                    emit uiData->showAndActivateWindow(false);
                });
            }
        }
        Ulm::Actions::Action* park =
                provider ? provider->getActionById(Ulm::Actions::Action::Id(kCoreActionCallPark)) : nullptr;
        // The core's park state is read only here, at creation. The later refresh looks at the
        // call's state and does not ask the provider again.
        if (park && park->isEnabled()) {
            QAction* action = addAction(ActionCallPark);
            if (uiData)
                ULM_CONNECT(action, &QAction::triggered, uiData, &CommunicationSessionUiData::callParkTriggered);
        }
    }

    if (configValue(162)) {
        QAction* action = addAction(ActionDeleteChatHistory);
        if (uiData)
            ULM_CONNECT(action, &QAction::triggered, uiData, &CommunicationSessionUiData::deleteChatHistory);
    }

    Ulm::Controllers::ChatInterface* chat = session ? session->getChatInterface() : nullptr;
    // Ownership is left out of this test because it can change during the chat: the action is
    // created for any room of the fitting kind, and roomOwnerChanged leads to the refresh that
    // shows or hides it.
    if (chat && chat->isMultiUserChat() && !chat->isPersistentRoom() && !chat->isOwnVorraRoom() && !chat->isBroadcast()) {
        QAction* action = addAction(ActionEditRoom);
        ULM_CONNECT(action, &QAction::triggered, chat, &Ulm::Controllers::ChatInterface::requestRoomConfiguration);
        ULM_CONNECT(chat, &Ulm::Controllers::ChatInterface::roomOwnerChanged, this,
                    &CommunicationsWindowMenuActions::refreshChatSpecificActions);
    }

    // Nothing made so far may be used until a refresh finds a fitting call or chat. The hide, open
    // and close actions must stay below this loop: no refresh touches their enabled state, so
    // above it they would remain disabled.
    for (QAction* action : qAsConst(m_Actions))
        action->setEnabled(false);

    QAction* hide = addAction(ActionHideAudioOnlyWindow);
    QAction* open = addAction(ActionOpenTabOrWindow);
    QAction* close = addAction(ActionCloseTabOrWindow);
    if (uiData) {
        ULM_CONNECT(hide, &QAction::triggered, uiData, &CommunicationSessionUiData::hideWindow);
        ULM_CONNECT(open, &QAction::triggered, uiData, [uiData] { emit uiData->showAndActivateWindow(false); });
        ULM_CONNECT(close, &QAction::triggered, uiData, [uiData] { uiData->closeUi(); });
    }

    if (broadcast) {
        QAction* invite = addAction(ActionInviteToVorra);
        if (uiData)
            ULM_CONNECT(invite, &QAction::triggered, uiData, &CommunicationSessionUiData::inviteParticipantsToVorra);
        if (m_Contacts && m_Contacts->getOwnContact())
            ULM_CONNECT(m_Contacts->getOwnContact(), &Ulm::Contacts::OwnContact::useConferoMeetingPlatformChanged, this,
                        &CommunicationsWindowMenuActions::refreshChatSpecificActions);
    }
}

QAction* CommunicationsWindowMenuActions::getAction(ActionType type) const
{
    return m_Actions.value(type, nullptr);
}

QString CommunicationsWindowMenuActions::getActionText(ActionType type) const
{
    // These strings tell equal source texts apart for translators and are part of the lookup key.
    // Changing one makes the existing translations of its texts unfindable.
    const char* const inMenus = "In Communication/any_communication/ and Conversations/any_communication/ menus";
    const char* const inLists = "In ../Transfer To/ and ../Conference With/ menus";
    Ulm::MediaEngine::Call* call = m_Session ? m_Session->getCall() : nullptr;
    // Every mode other than ShownInWindow is worded as a tab, and so is missing UI data.
    const bool windowShown = m_CommsSessionUiData && m_CommsSessionUiData->uiShowMode() == CommsUIDefs::ShownInWindow;
    switch (type) {
    case ActionEndCommunications:
    case ActionEndCall:
        return tr("End call");
    case ActionInviteToVorra:
        return tr("Invite to Room");
    case ActionMuteMic:
        // The text names what a click will do, not the present state: a muted microphone offers
        // Unmute, and below, a call on hold offers Resume. Such texts go stale with the call, so
        // refreshCallSpecificActions sets them again.
        return call && call->isMicrophoneMuted() ? tr("Unmute Microphone") : tr("Mute Microphone");
    case ActionHoldCall:
        return call && call->getState() == kCallStateOnHold ? tr("&Resume Call", inMenus) : tr("&Hold Call", inMenus);
    case ActionTransferCall:
        return tr("Transfer to");
    case ActionTransferCallNew:
        return tr("New", inLists);
    case ActionAddParticipants:
        return tr("Conference with");
    case ActionAddParticipantsNew:
        return tr("New", inLists);
    case ActionCallPark:
        return tr("&Park Call", inMenus);
    case ActionDeleteChatHistory:
        return tr("Delete Chat History", inMenus);
    case ActionEditRoom:
        return tr("Edit Room");
    case ActionOpenTabOrWindow:
        return windowShown ? tr("Show Window") : tr("Show Tab");
    case ActionCloseTabOrWindow:
        return windowShown ? tr("Close Window") : tr("Close Tab");
    case ActionHideAudioOnlyWindow:
        return tr("Hide Window");
    case ActionAlwaysOnTop:
        return tr("Always on Top");
    case ActionWebPop:
        return tr("More Information");
    // Types without a wording, such as the call recording ones, get an empty text.
    default:
        return QString();
    }
}

void CommunicationsWindowMenuActions::setActionTexts()
{
    for (auto it = m_Actions.constBegin(); it != m_Actions.constEnd(); ++it)
        it.value()->setText(getActionText(ActionType(it.key())));
}

bool CommunicationsWindowMenuActions::event(QEvent* event)
{
    // Translated texts are fixed at the moment they are set, so a change of language means
    // fetching them all again. The event still goes on to the base class.
    if (event->type() == QEvent::LanguageChange)
        setActionTexts();
    return QObject::event(event);
}

void CommunicationsWindowMenuActions::onUiShowModeChanged()
{
    // Only these two wordings depend on whether the session is shown in a window or a tab; the
    // others can stay.
    for (ActionType type : {ActionOpenTabOrWindow, ActionCloseTabOrWindow})
        if (QAction* action = getAction(type))
            action->setText(getActionText(type));
}

// May run many times for one session, as the unique connections keep a signal from causing several
// refreshes. The two signals of the call itself are tied to the call present now, so this has to
// run again once the session has another call; callChanged alone only refreshes.
void CommunicationsWindowMenuActions::activateCall()
{
    Session* session = m_Session.data();
    if (!session)
        return;
    // Qt can recognise a repeated connection only for a pointer to a member function. With a
    // lambda here Qt::UniqueConnection would not work.
    const auto refresh = &CommunicationsWindowMenuActions::refreshCallSpecificActions;
    TESSEL_CONNECT_UNIQUE(session, &Session::callStateChanged, this, refresh);
    TESSEL_CONNECT_UNIQUE(session, &Session::videoStateChanged, this, refresh);
    TESSEL_CONNECT_UNIQUE(session, &Session::allowedToInviteChanged, this, refresh);
    TESSEL_CONNECT_UNIQUE(session, &Session::callRecordingStateChanged, this, refresh);
    TESSEL_CONNECT_UNIQUE(session, &Session::callChanged, this, refresh);
    if (Ulm::MediaEngine::Call* call = session->getCall()) {
        TESSEL_CONNECT_UNIQUE(call, &Ulm::MediaEngine::Call::microphoneMutedChanged, this, refresh);
        TESSEL_CONNECT_UNIQUE(call, &Ulm::MediaEngine::Call::sessionLostChanged, this, refresh);
    }
    if (m_CommsController)
        TESSEL_CONNECT_UNIQUE(m_CommsController.data(),
                              &Ulm::Controllers::CommsSessionController::addingSessionsToConferenceChanged, this, refresh);
    // The call may have changed state before the connections were made, so its present state is
    // applied at once.
    refreshCallSpecificActions();
}

// Works the states out from the session, call and controller and not from the signal that led
// here. Any signal can therefore be connected to it, and a repeated run gives the same result.
void CommunicationsWindowMenuActions::refreshCallSpecificActions()
{
    Session* session = m_Session.data();
    if (!session)
        return;
    // Must come before the early return below: with the call gone or lost, an active chat still
    // has to keep the end action enabled.
    refreshEndCommsAction();
    Ulm::MediaEngine::Call* call = session->getCall();
    // A call that lost its session is handled like no call at all. Actions that were never created
    // are passed over by the null test.
    if (!call || call->isSessionLost()) {
        for (ActionType type : {ActionHoldCall, ActionTransferCall, ActionTransferCallNew, ActionCallPark,
                                ActionAddParticipants, ActionAddParticipantsNew, ActionCallRecordSubmenu,
                                ActionCallRecordStart, ActionCallRecordStop, ActionWebPop})
            if (QAction* action = getAction(type))
                action->setEnabled(false);
        return;
    }
    const int state = call->getState();
    // Most actions need a call that is in progress or on hold, states 3 and 7. In state 11, for
    // example, hold, transfer, park and conference stay disabled while the microphone can already
    // be muted.
    const bool established = state == kCallStateInCall || state == kCallStateOnHold;
    const bool selfTransfer = session->canTransferBySelf();
    const bool associated = session->getHasAssociatedFirstCall();
    const bool adding = m_CommsController && m_CommsController->isAddingSessionsToConference();
    const bool allowedToInvite = session->isAllowedToInvite();
    if (QAction* mute = getAction(ActionMuteMic)) {
        mute->setText(getActionText(ActionMuteMic));
        const int mediaMode = call->getType();
        // The microphone differs from the other actions: the outgoing states 1 and 11 qualify and
        // a call on hold, state 7, does not. Types 2 and 5 rule muting out in any state.
        mute->setEnabled((state == kCallStateInCall || state == kCallStateOutgoing || state == kCallStateOutgoingEarly)
                         && mediaMode != 2 && mediaMode != 5);
    }
    if (QAction* hold = getAction(ActionHoldCall)) {
        hold->setText(getActionText(ActionHoldCall));
        hold->setEnabled(established);
    }
    // Transfer itself ignores a conference being put together, but its New entry below is disabled
    // meanwhile; the conference pair is treated in the same way.
    if (QAction* transfer = getAction(ActionTransferCall)) {
        transfer->setText(getActionText(ActionTransferCall));
        transfer->setEnabled(established && !associated && selfTransfer);
    }
    if (QAction* transferNew = getAction(ActionTransferCallNew))
        transferNew->setEnabled(established && !associated && selfTransfer && !adding);
    if (QAction* park = getAction(ActionCallPark)) {
        park->setText(getActionText(ActionCallPark));
        park->setEnabled(established && !associated);
    }
    if (QAction* conference = getAction(ActionAddParticipants)) {
        conference->setText(getActionText(ActionAddParticipants));
        conference->setEnabled(established && allowedToInvite);
    }
    if (QAction* addNew = getAction(ActionAddParticipantsNew))
        addNew->setEnabled(established && allowedToInvite && !adding);
    // This one does not ask for an established call: a valid address from the remote party is
    // enough, as long as the session is no group.
    if (QAction* webPop = getAction(ActionWebPop))
        webPop->setEnabled(Ulm::Utils::URLUtilities::validateURL(QUrl(call->getRemotePartyInfoUrl()))
                           && !session->isGroup());
}

void CommunicationsWindowMenuActions::sessionStateChanged(Session*, uint, uint, bool)
{
    // The arguments of the signal are not needed, because the refresh reads the session's state
    // itself.
    refreshChatSpecificActions();
}

void CommunicationsWindowMenuActions::refreshChatSpecificActions()
{
    Session* session = m_Session.data();
    // Without a session this is false, which disables the chat actions instead of leaving them in
    // their last state.
    const bool chatActive = session && session->chatActive();
    if (QAction* history = getAction(ActionDeleteChatHistory))
        history->setEnabled(chatActive);
    if (QAction* editRoom = getAction(ActionEditRoom)) {
        const Ulm::Controllers::ChatInterface* chat = session ? session->getChatInterface() : nullptr;
        // Being the owner counts only while the chat is active. For everyone else the entry is
        // hidden, not just greyed out, and it returns when ownership or activity changes.
        const bool owner = chatActive && chat && chat->isOwner();
        editRoom->setVisible(owner);
        editRoom->setEnabled(owner);
    }
    if (QAction* invite = getAction(ActionInviteToVorra)) {
        invite->setVisible(false);
        invite->setEnabled(false);
    }
    refreshEndCommsAction();
}

void CommunicationsWindowMenuActions::refreshEndCommsAction()
{
    // Either part is enough: a call that ended next to an open chat leaves the action enabled.
    // Both refresh methods end up here because each sees only one of the two parts change.
    if (QAction* end = getAction(ActionEndCommunications))
        end->setEnabled(m_Session && (m_Session->chatActive() || m_Session->callActive()));
}

void CommunicationsWindowMenuActions::refreshContactSpecificActions()
{
    // The contact actions of a communications window (types 15 to 20) are never created.
}

void CommunicationsWindowMenuActions::holdTriggered()
{
    // One action serves both directions, and its text follows when the changed call state brings a
    // refresh.
    if (m_Session && m_Session->getCall())
        m_Session->getCall()->toggleHold();
}

void CommunicationsWindowMenuActions::muteMicrophoneTriggered()
{
    Ulm::MediaEngine::Call* call = m_Session ? m_Session->getCall() : nullptr;
    if (!call)
        return;
    // The call's own state decides and not the action's text, so a click does the right thing even
    // if the text has not been refreshed yet.
    if (call->isMicrophoneMuted())
        call->unmuteMicrophone();
    else
        call->muteMicrophone();
}

void CommunicationsWindowMenuActions::endCallTriggered()
{
    Session* session = m_Session.data();
    // A session without an active call is left alone, which lets endCommunicationsTriggered call
    // this for a session that has only a chat.
    if (!session || !session->callActive())
        return;
    Ulm::MediaEngine::Call* call = session->getCall();
    qCDebug(appUi).noquote() << QStringLiteral("Closing call with: ")
                                        + (call ? call->getRemoteUriDisplayForm() : QString());
    if (call)
        call->end(0);
}

void CommunicationsWindowMenuActions::endCommunicationsTriggered()
{
    if (!m_Session)
        return;
    // The call ends before the chat closes. The session is tested again afterwards, since it may
    // be gone once its call has ended.
    endCallTriggered();
    if (m_Session && m_Session->chatActive())
        m_Session->closeChat();
}

void CommunicationsWindowMenuActions::addAlwaysOnTopAction(QML::CommunicationsWindow* commsWindow)
{
    if (!commsWindow)
        return;
    // Unlike the other actions this one belongs to a particular window. A second window replaces
    // the action of the first, and the window remembered below shows whose it is.
    QAction* action = addAction(ActionAlwaysOnTop);
    m_AlwaysOnTopWindow = commsWindow;
    action->setCheckable(true);
    action->setChecked(commsWindow->alwaysOnTop());
    // The user's click goes to the window by triggered, and the window's change comes back through
    // setChecked. setChecked does not emit triggered, so the two connections cannot chase each
    // other.
    ULM_CONNECT(action, &QAction::triggered, commsWindow, [commsWindow](bool onTop) { commsWindow->setAlwaysOnTop(onTop); });
    ULM_CONNECT(commsWindow, &QML::Window::alwaysOnTopChanged, action, &QAction::setChecked);
    // The entry goes with its window.
    ULM_CONNECT(commsWindow, &QML::CommunicationsWindow::aboutToBeDestroyed, this,
                [this, commsWindow] { removeAlwaysOnTopAction(commsWindow); });
    // The constructor has already set the texts of the actions it made, so one added later needs
    // its own here.
    action->setText(getActionText(ActionAlwaysOnTop));
}

void CommunicationsWindowMenuActions::removeAlwaysOnTopAction(QML::CommunicationsWindow* commsWindow)
{
    // Only the window that holds the entry may remove it: if window B took over from window A, the
    // destruction of A must leave B's entry in place.
    if (!commsWindow || m_AlwaysOnTopWindow != commsWindow)
        return;
    m_AlwaysOnTopWindow = nullptr;
    delete m_Actions.take(ActionAlwaysOnTop);
}

// Makes one entry for each listed session that the given session can be transferred to or joined
// with. The entries belong to the given parent, and the menu builder passes its menu, so they are
// deleted together with it. No controller, session or active call means an empty list.
QList<QAction*> CommunicationsWindowMenuActions::createCallTransferOrConferenceActions(Session* session,
                                                                                      ActionType type,
                                                                                      QObject* parent) const
{
    QList<QAction*> entries;
    if (!m_CommsController || !session || !session->callActive())
        return entries;
    Ulm::Contacts::IContact* own = m_Contacts ? m_Contacts->getContact(0) : nullptr;
    // The own address goes into the conferencing check below; without an own contact it is empty.
    const QString identity = own ? own->getAddress() : QString();
    const bool adding = m_CommsController->isAddingSessionsToConference();
    // An executive call offers no transfer targets. While a conference is being put together, the
    // loop below rejects each transfer target by itself.
    if (type == ActionTransferCall && session->getCall() && session->getCall()->isExecutiveCall() && !adding)
        return entries;
    for (Session* other : m_CommsController->commsList()) {
        if (!other)
            continue;
        // A result of 0 means there is no way to join the two sessions, so no entry is made.
        if (type == ActionAddParticipants && session->getConferencingOptions(other, identity) == 0)
            continue;
        if (type == ActionTransferCall && (!session->canTransferWith(other) || adding))
            continue;
        // The first name available wins: the contact's display name, then the general wording for
        // a group, then the jid, and the uri as the last resort.
        QString text;
        if (other->getContact() && !other->getContact()->getDisplayName().isEmpty())
            text = other->getContact()->getDisplayName();
        else if (other->isGroup())
            text = tr("Group Communications");
        else if (!other->jid().isEmpty())
            text = other->jid();
        else
            text = other->uri();
        int id = type == ActionAddParticipants ? kEntryConference : kEntryTransfer;
        // The flags on the two sessions are only a first test, and the controller confirms that
        // the other session is really being added. If it is, the entry gets 47 in place of the
        // conference or transfer id.
        if ((session->isBeingAddedToConference() || other->isBeingAddedToConference())
            && m_CommsController->isSessionBeingAddedToConference(other))
            id = kEntryBeingAdded;
        auto* entry = new Ulm::Controllers::CommunicationAction(menuText(text), id, session, other, parent);
        ULM_CONNECT(entry, &QAction::triggered, m_CommsController.data(),
                    &Ulm::Controllers::CommsSessionController::handleCommsCustomActions);
        entries << entry;
    }
    return entries;
}

// Builds a menu for transfer, for conference, or for both when the type is ActionInvalid. It
// returns either the entries themselves or the stored actions with the menus hung on them. The New
// entries are used in the enabled state of the last refreshCallSpecificActions, so that must have
// run for the current call.
QList<QAction*> CommunicationsWindowMenuActions::createCallTransferOrConferenceMenus(QWidget* parent, Session* session,
                                                                                    ActionType type, bool asSubMenus)
{
    QList<QAction*> result;
    QList<ActionType> types;
    if (type == ActionInvalid)
        types = {ActionTransferCall, ActionAddParticipants};
    else
        types = {type};
    // Applies to a transfer asked for by name as well, so with key 113 off such a request returns
    // an empty list.
    if (!configValue(113))
        types.removeAll(ActionTransferCall);
    const bool adding = m_CommsController && m_CommsController->isAddingSessionsToConference();
    for (ActionType t : qAsConst(types)) {
        // While sessions are being added, only a conference menu is built, and only for a session
        // that takes part in the adding.
        if (adding && (t != ActionAddParticipants || !m_CommsController->isSessionBeingAddedToConference(session)))
            continue;
        auto* menu = new QMenu(parent);
        // The menu is also the parent of the entries, so deleting it removes them too.
        menu->addActions(createCallTransferOrConferenceActions(session, t, menu));
        QAction* newAction = getAction(t == ActionAddParticipants ? ActionAddParticipantsNew : ActionTransferCallNew);
        bool offered = false;
        if (t == ActionAddParticipants) {
            offered = true;
            // With key 97 off, one blocked call in another session is enough to withhold New; with
            // the key on, the other sessions are not examined.
            if (!configValue(97) && m_CommsController) {
                for (Session* other : m_CommsController->commsList())
                    if (other && other != session && other->getCall() && other->getCall()->isConferenceBlocked())
                        offered = false;
            }
        } else {
            offered = session && session->canTransferBySelf();
        }
        // The New action belongs to this object and not to the menu, so it outlives every menu it
        // is put into.
        if (newAction && newAction->isEnabled() && offered)
            menu->addAction(newAction);
        // An empty menu would open to nothing, so it is deleted and its type left out of the
        // result.
        if (menu->actions().isEmpty()) {
            delete menu;
            continue;
        }
        if (!asSubMenus) {
            // The entries are handed out without their menu, but it still owns those made for it
            // and lives on with its parent, so they stay valid until the parent is deleted.
            result << menu->actions();
        } else if (QAction* stored = getAction(t)) {
            // setMenu takes no ownership: the stored action belongs to this object, and the menu
            // to the widget passed in.
            stored->setMenu(menu);
            result << stored;
        }
    }
    return result;
}

} // namespace Actions
} // namespace Utils
