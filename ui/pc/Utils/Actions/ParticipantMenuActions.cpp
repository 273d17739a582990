/*
 * Builds the context menus for the participants of a communication session and carries out the
 * entries chosen in them: dismissing, muting, private group chat, profiles and answering pending
 * guests. The menu builders decide which entries fit the session, the user's affiliation and the
 * configuration, and store what an entry needs as dynamic properties on its action. The slots read
 * these properties back through sender() and turn the stored ids into participants again with
 * m_Participants. Call operations go to the call actions handler, while changes to the user's own
 * mute, profile requests and the answers to pending guests leave as signals. The entries for
 * pending guests first pass through a confirmation box, and its acceptance emits the signal that
 * reaches the session.
 */
#include "ui/pc/Utils/Actions/ParticipantMenuActions.h"

#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Communications/CallActionsHandler.h"
#include "outside/ulm/Configuration/Config.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Controllers/ChatInterface.h"
#include "outside/ulm/Controllers/CommsSessionController.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/Data/CommsSessionParticipant.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Models/CommsSessionParticipants.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/Settings.h"
#include "ui/pc/Application.h"
#include "ui/pc/Dialogs/MessageWindow.h"
#include "ui/pc/Providers/MenuActionProviderWin.h"
#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/Utils/CommunicationSessionUiData.h"
#include "ui/pc/Utils/UniqueConnect.h"
#include "ui/pc/libqml/window/Window.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>
#include <QPushButton>

#include <algorithm>

namespace Utils {
namespace Actions {

using Ulm::Controllers::CommunicationSession;
using Ulm::Data::CommsSessionParticipant;

namespace {

// Keys for configValue(), which reads each of them as a bool. The two names ending in Off are
// tested negated, so a true value there removes the "Configure Room" entry.
constexpr int kConfigModeratorPromotion = 99;
constexpr int kConfigPlenarRoomSettingsOff = 97;
constexpr int kConfigPlenarDialInOff = 106;
constexpr int kConfigConferenceModeratorControls = 108;
constexpr int kConfigAudioCalls = 125;
constexpr int kConfigParticipantControls = 495;

// Affiliations are compared by size as well as for equality below, so their numeric order counts
// as rank: a value under kModerator can be promoted, and a moderator can act on lower values.
constexpr int kModerator = CommsSessionParticipant::RoomModerator;
constexpr int kOwner = CommsSessionParticipant::RoomOwner;

// Where "Configure Room" opens the settings: the room dial-in number on the advanced page.
constexpr int kSettingsPageAdvanced = 7;
constexpr int kSettingsSectionCredentials = 39;
constexpr int kSettingsItemVorraDialInNumber = 176;

// Null when the running application object is not an Application; the callers then leave out the
// entries that need the application's shared actions.
Providers::MenuActionProvider* applicationMenuActions()
{
    auto* app = qobject_cast<Application*>(QCoreApplication::instance());
    return app ? app->menuActionProvider() : nullptr;
}

Ulm::Controllers::ChatInterface* chatOf(const CommunicationSession* session)
{
    return session ? session->getChatInterface() : nullptr;
}

// The chat query that withholds the participants' mute entries (and the room's configuration).
bool isExcluded(const CommunicationSession* session)
{
    Ulm::Controllers::ChatInterface* chat = chatOf(session);
    return chat && chat->isPersistentRoom();
}

// The state is a set of flags, so a participant can be in the call and in the chat at once. Null
// counts as not in the call, which lets lists with null entries go through std::none_of in
// addMuteActions.
bool isInCall(const CommsSessionParticipant* participant)
{
    return participant && (participant->getState() & CommsSessionParticipant::InCallState);
}

// Reads the call state flags, not the general state used by isInCall. Null counts as not muted.
bool isMuted(const CommsSessionParticipant* participant)
{
    return participant && (participant->getParticipantCallState() & CommsSessionParticipant::CallMutedState);
}

// Keeps separators from leading the menu or doubling up: an empty menu, or one that already ends
// in a separator, stays as it is. Callers can therefore use it before a group without knowing
// whether the previous group added anything.
void addSeparatorIfNeeded(QMenu* menu)
{
    const QList<QAction*> actions = menu->actions();
    if (!actions.isEmpty() && !actions.last()->isSeparator())
        menu->addSeparator();
}

} // namespace

// m_Participants is not set here. As long as it is null, getParticipants() and othersThanUser()
// return empty lists and the entries have nobody to act on.
ParticipantMenuActions::ParticipantMenuActions(Ulm::Sessions::SessionManagerBase* sessionManager,
                                               CommunicationSessionUiData* uiData, Ulm::Actions::Provider* provider,
                                               QObject* parent)
    : QObject(parent), m_SessionManager(sessionManager), m_UiData(uiData), m_ActionsProvider(provider)
{
}

// The handler can be absent, and each use tests it for null. Without it the mute entries no longer
// reach other participants, and being in the call alone no longer earns a participant a dismiss
// entry from a moderator.
void ParticipantMenuActions::setCallActionsHandler(Ulm::Communications::CallActionsHandler* handler)
{
    m_CallActionsHandler = handler;
}

// A missing provider or configuration reads as false, the same as a switch that is off. A negated
// test of an Off key would then pass, so such tests need a positive key beside them, as in
// addOwnParticipantMenuActions.
bool ParticipantMenuActions::configValue(int key) const
{
    const Ulm::Configuration::Config* config = m_ActionsProvider ? m_ActionsProvider->getConfig() : nullptr;
    return config && config->value(key).toBool();
}

// The moderator controls must be on, and one of three further conditions must hold. For example,
// in the non-UCaaS variant with an ordinary session, the controls switch alone is not enough:
// kConfigParticipantControls has to be on too. addMuteActions applies the same condition with the
// session kind passed as a bool, so change both together.
bool ParticipantMenuActions::muteRule(const CommunicationSession* session) const
{
    const bool vorra = session && session->isVorraSession();
    return configValue(kConfigConferenceModeratorControls)
        && (Ulm::Setting::Settings::isUCaaSVariant() || vorra || configValue(kConfigParticipantControls));
}

// The menu owns the new action, so it goes with the menu. The slot is connected by its string
// name: a misspelt or renamed slot still compiles and fails only at run time.
QAction* ParticipantMenuActions::addEntry(QMenu* menu, const QString& text, const char* slot) const
{
    return menu->addAction(text, this, slot, QKeySequence());
}

// Stores ids instead of pointers, so that an action left over after a participant is gone holds no
// dangling pointer. Null participants are skipped, so the stored list can be shorter than the one
// passed in.
void ParticipantMenuActions::setParticipantIds(QObject* action, const QList<CommsSessionParticipant*>& participants)
{
    if (!action)
        return;
    QVariantList ids;
    for (const CommsSessionParticipant* participant : participants)
        if (participant)
            ids << participant->getId();
    action->setProperty("participantids", ids);
}

// Counterpart of setParticipantIds: the ids are looked up when the entry is used, not when the
// menu was built. A null action, as sender() gives when a slot is called directly, yields an empty
// list, as does an action without the property.
QList<CommsSessionParticipant*> ParticipantMenuActions::getParticipants(QObject* action) const
{
    if (!action || !m_Participants)
        return {};
    QList<int> ids;
    for (const QVariant& id : action->property("participantids").toList())
        ids << id.toInt();
    return m_Participants->getParticipants(ids);
}

// Worked out afresh on each call, so "Mute All" and "Dismiss All" act on those present at the
// click, including people who joined after the menu was opened.
QList<CommsSessionParticipant*> ParticipantMenuActions::othersThanUser() const
{
    QList<CommsSessionParticipant*> others;
    if (!m_Participants)
        return others;
    CommsSessionParticipant* own = m_Participants->getOwnParticipant();
    for (CommsSessionParticipant* participant : m_Participants->getParticipants())
        if (participant && participant != own)
            others << participant;
    return others;
}

// Turns the raw contact of a participant into the shared pointer that the chat and profile
// requests take. The result is empty if there is no contact, session manager or contacts manager,
// so callers test it.
Ulm::Contacts::ContactPtr ParticipantMenuActions::contactPtr(Ulm::Contacts::IContact* contact) const
{
    if (!contact || !m_SessionManager || !m_SessionManager->contactsManager())
        return {};
    return m_SessionManager->contactsManager()->getContactPtr(contact);
}

// Returns a menu without a parent, or null without a session; the caller has to see to its
// deletion. The destroyed connections further down delete it early if one of its participants
// goes.
QMenu* ParticipantMenuActions::createParticipantMenu(const CommunicationSession* session,
                                                     const QList<CommsSessionParticipant*>& participants) const
{
    if (!session)
        return nullptr;
    // Without a chat the user's affiliation counts as 0.
    auto* menu = new QMenu();
    Ulm::Controllers::ChatInterface* chat = chatOf(session);
    const int ownAffiliation = chat ? chat->getOwnAffiliation() : 0;
    const bool ucaas = Ulm::Setting::Settings::isUCaaSVariant();
    // In the UCaaS variant an active group call that is not a Vorra session gives call controls to
    // every user, whatever their chat affiliation.
    const bool callControls =
        ucaas && session->isGroup() && !session->isVorraSession() && session->callActive();

    // An empty list takes this branch too, as does a selection of several. The mute entries are a
    // separate Mute and Unmute here, since a selection can hold muted and unmuted participants
    // together.
    if (participants.size() != 1) {
        if (ownAffiliation >= kModerator || callControls) {
            addDismissAction(session, menu, false);
            if (!isExcluded(session))
                addMuteActions(menu, participants, false, session->isVorraSession());
            menu->addSeparator();
        }
        QAction* privateChat = addEntry(menu, tr("Private Group Chat"), SLOT(privateGroupChatTriggered()));
        privateChat->setEnabled(session->chatActive());
    } else if (CommsSessionParticipant* participant = participants.first()) {
        const int affiliation = participant->getChatAffiliation();
        const int state = participant->getState();
        const bool pending = CommsSessionParticipant::isPendingOrGuestPending(affiliation);
        // A moderator acts only on strictly lower affiliations, so two moderators get no entries
        // against each other here. They can still reach the next branch, which offers only the
        // dismissal, and only if the participant has a call half id.
        if (ownAffiliation >= kModerator && ownAffiliation > affiliation) {
            // Someone still waiting to be admitted is not offered for dismissal. Others must be in
            // the chat, or in the call with a handler present to remove them from it.
            if (!pending
                && ((state & CommsSessionParticipant::InChatState)
                    || ((state & CommsSessionParticipant::InCallState) && m_CallActionsHandler)))
                addDismissAction(session, menu, false);
            if (!isExcluded(session))
                addCallSpecificActions(menu, participant, session);
        } else if (callControls && !participant->getCallHalfId().isEmpty()) {
            addDismissAction(session, menu, false);
        }
        // Only the owner sees these entries, and only for participants in the chat. At most one
        // appears: Promote below moderator, Demote at exactly moderator, and neither for anything
        // higher.
        if (configValue(kConfigModeratorPromotion) && (state & CommsSessionParticipant::InChatState)
            && ownAffiliation == kOwner && !pending) {
            QAction* entry = nullptr;
            if (affiliation < kModerator)
                entry = addEntry(menu, tr("Promote to Moderator"), SLOT(promoteTriggered()));
            else if (affiliation == kModerator)
                entry = addEntry(menu, tr("Demote from Moderator"), SLOT(demoteTriggered()));
            if (entry)
                entry->setEnabled(session->getChat() != nullptr);
        }
        if (affiliation != CommsSessionParticipant::RoomGuest && affiliation != CommsSessionParticipant::RoomGuestPending) {
            if (ucaas && m_ActionsProvider)
                m_ActionsProvider->setActionSource(participant->getContact());
            if (session->isGroup())
                addProfileActions(menu, participant->getContact());
        }
    }
    // The menu is for these participants: it goes as soon as one of them goes.
    for (CommsSessionParticipant* participant : participants)
        if (participant)
            connect(participant, &QObject::destroyed, menu, &QObject::deleteLater);

    // This runs after all entries are in place, because the slots find their participants and room
    // only through these properties. An entry added after this loop would reach its slot with no
    // participant ids.
    for (QAction* action : menu->actions()) {
        if (chat)
            action->setProperty("roomJid", chat->getRoomJid());
        setParticipantIds(action, participants);
    }
    return menu;
}

// Adds to a menu that the caller owns. The ids are not stamped on these entries, which is enough
// for them: Mute All, Unmute All and Dismiss All work out their participants from m_Participants
// when triggered.
void ParticipantMenuActions::addOwnParticipantMenuActions(QMenu* menu, const CommunicationSession* session,
                                                          bool hasPendingGuests) const
{
    TESSEL_ASSERT_RETURN(session);
    TESSEL_ASSERT_RETURN(menu);
    if (Providers::MenuActionProvider* appActions = applicationMenuActions()) {
        if (hasPendingGuests)
            addPendingGuestParticipantActions(session, menu);
        if (Ulm::Setting::Settings::isDesktopPlenarMode() && configValue(kConfigAudioCalls)
            && !configValue(kConfigPlenarDialInOff) && !configValue(kConfigPlenarRoomSettingsOff)) {
            menu->addSeparator();
            if (QPointer<QAction> preferences = appActions->getAction(Providers::MenuActionId::ActionPreferences)) {
                // The preferences action is shared: it is pointed at the room's settings only when
                // this entry is chosen, so that the next ordinary Preferences opens as usual.
                QAction* configure = menu->addAction(tr("Configure Room"));
                // The shared action is the context object, so the connection ends with it; the
                // QPointer guards the use inside the lambda. The three properties must be set
                // before trigger(), since its handlers run during that call.
                connect(configure, &QAction::triggered, preferences.data(), [preferences] {
                    if (!preferences)
                        return;
                    preferences->setProperty("SettingsPageTypeProperty", kSettingsPageAdvanced);
                    preferences->setProperty("SettingsSectionTypeProperty", kSettingsSectionCredentials);
                    preferences->setProperty("SettingsItemTextIdProperty", kSettingsItemVorraDialInNumber);
                    preferences->trigger();
                });
            }
        }
    }
    addSeparatorIfNeeded(menu);
    if (configValue(kConfigConferenceModeratorControls)) {
        if (!isExcluded(session))
            addMuteActions(menu, m_Participants ? m_Participants->getParticipants() : QList<CommsSessionParticipant*>(),
                           true, session->isVorraSession());
        // Closes the mute group, or does nothing when no mute entry was added and the menu already
        // ends in a separator.
        addSeparatorIfNeeded(menu);
        if (!othersThanUser().isEmpty())
            addDismissAction(session, menu, true);
    }
}

// Only the owner's side of a Vorra group session can answer waiting guests; for other sessions the
// menu stays unchanged.
void ParticipantMenuActions::addPendingGuestParticipantActions(const CommunicationSession* session, QMenu* menu) const
{
    if (!session->isGroup() || !session->isVorraSession() || !session->isOwnVorraSession())
        return;
    Providers::MenuActionProvider* appActions = applicationMenuActions();
    if (!appActions)
        return;
    addSeparatorIfNeeded(menu);
    auto* self = const_cast<ParticipantMenuActions*>(this);
    auto* target = const_cast<CommunicationSession*>(session);
    // This action belongs to the application and stays alive after the menu, and the menu does not
    // take ownership of it. The connections are therefore made uniquely: plain ones would pile up
    // with each menu built, and a single click would open several confirmation boxes.
    if (QAction* accept = appActions->getAction(Providers::MenuActionId::ActionAcceptAllPendingParticipants)) {
        menu->addAction(accept);
        ULM_UNIQUE_CONNECT(accept, &QAction::triggered, self,
                           &ParticipantMenuActions::acceptAllPendingParticipantsTriggered);
        // Second half of the path: the triggered slot only asks for confirmation, and the signal
        // emitted on acceptance is what makes the session handle the requests.
        ULM_UNIQUE_CONNECT(self, &ParticipantMenuActions::acceptAllPendingParticipants, target,
                           &CommunicationSession::handleAllPendingRequestsAccepted);
    }
    if (QAction* decline = appActions->getAction(Providers::MenuActionId::ActionDeclineAllPendingParticipants)) {
        menu->addAction(decline);
        ULM_UNIQUE_CONNECT(decline, &QAction::triggered, self,
                           &ParticipantMenuActions::dismissAllPendingParticipantsTriggered);
        ULM_UNIQUE_CONNECT(self, &ParticipantMenuActions::dismissAllPendingParticipants, target,
                           &CommunicationSession::handleAllPendingRequestsRejected);
    }
}

void ParticipantMenuActions::addDismissAction(const CommunicationSession* session, QMenu* menu, bool dismissAll) const
{
    if (!session->isGroup())
        return;
    // Outside the UCaaS variant, an ordinary group session offers dismissal only with
    // kConfigParticipantControls on. UCaaS and Vorra sessions do not need that switch.
    if (!Ulm::Setting::Settings::isUCaaSVariant() && !session->isVorraSession()
        && !configValue(kConfigParticipantControls))
        return;
    if (!session->getChat())
        return;
    QAction* entry = addEntry(menu, dismissAll ? tr("Dismiss All from Chat") : tr("Dismiss from Chat"),
                              SLOT(dismissTriggered()));
    // dismissTriggered reads this flag. When it is true the stored ids are ignored and everyone
    // but the user is dismissed.
    entry->setProperty("dismissAll", dismissAll);
    if (Ulm::Controllers::ChatInterface* chat = chatOf(session))
        entry->setProperty("roomJid", chat->getRoomJid());
    entry->setEnabled(session->getChat() != nullptr);
}

// Adds one entry that switches between Mute and Unmute, in contrast to the fixed pair that
// addMuteActions gives a selection. A participant outside the call gets none.
void ParticipantMenuActions::addCallSpecificActions(QMenu* menu, CommsSessionParticipant* participant,
                                                    const CommunicationSession* session) const
{
    if (!muteRule(session) || !isInCall(participant))
        return;
    QAction* entry = addEntry(menu, isMuted(participant) ? tr("Unmute") : tr("Mute"),
                              SLOT(onParticipantMuteToggled()));
    // The entry follows the participant's mute state while the menu is open.
    connect(participant, &CommsSessionParticipant::participantMuteChanged, entry, &QAction::changed);
    // The participant's signal is forwarded as the action's own changed signal, so that in
    // participantMuteChanged sender() is the action carrying the ids. Setting the text there emits
    // changed again, but the next pass sets the same text, which QAction ignores, and the loop
    // ends.
    connect(entry, &QAction::changed, this, &ParticipantMenuActions::participantMuteChanged);
    // Once the participant has left the call there is nothing to mute, so the entry leaves the
    // open menu while the rest stays.
    connect(participant, &CommsSessionParticipant::participantCallClosed, entry, &QObject::deleteLater);
}

void ParticipantMenuActions::addMuteActions(QMenu* menu, const QList<CommsSessionParticipant*>& participants, bool all,
                                            bool vorraSession) const
{
    const bool rule = configValue(kConfigConferenceModeratorControls)
        && (Ulm::Setting::Settings::isUCaaSVariant() || vorraSession || configValue(kConfigParticipantControls));
    if (!rule)
        return;
    // At least one participant must be in the call. An empty list ends here as well, because
    // none_of is true for it.
    if (std::none_of(participants.begin(), participants.end(), isInCall))
        return;
    if (all) {
        // The UCaaS variant has no Mute All or Unmute All in ordinary sessions, though it does
        // offer the pair for a selection.
        if (Ulm::Setting::Settings::isUCaaSVariant() && !vorraSession)
            return;
        addEntry(menu, tr("Mute All"), SLOT(muteAllTriggered()));
        addEntry(menu, tr("Unmute All"), SLOT(unmuteAllTriggered()));
    } else {
        addEntry(menu, tr("Mute"), SLOT(muteTriggered()));
        addEntry(menu, tr("Unmute"), SLOT(unmuteTriggered()));
    }
}

void ParticipantMenuActions::addProfileActions(QMenu* menu, Ulm::Contacts::IContact* contact) const
{
    // A participant the core knows no contact for has no profile to show.
    if (!contact)
        return;
    // The provider is pointed at this contact before the enabled state of its AddToContacts action
    // is read below.
    if (m_ActionsProvider)
        m_ActionsProvider->setActionSource(contact);
    const bool hidden = contact->hidesProfile();
    if (!hidden)
        addEntry(menu, tr("View Profile"), SLOT(participantProfileTriggered()))
                ->setProperty("contactCardMode", int(Ulm::Utils::ContactCardModes::ViewMode));
    // A contact outside the list can be added, one in the list can be edited. A hidden profile
    // removes View and Add but not Edit, so a hidden contact outside the list gets no entry at
    // all. The three entries share one slot and differ in contactCardMode.
    if (contact->isTemporary() || contact->isNotInContactList()) {
        Ulm::Actions::Action* add =
            m_ActionsProvider ? m_ActionsProvider->getActionById(Ulm::Actions::Action::AddToContacts) : nullptr;
        if (add && add->isEnabled() && !hidden)
            addEntry(menu, tr("Add to Contacts"), SLOT(participantProfileTriggered()))
                    ->setProperty("contactCardMode", int(Ulm::Utils::ContactCardModes::AddMode));
    } else {
        addEntry(menu, tr("Edit Profile"), SLOT(participantProfileTriggered()))
                ->setProperty("contactCardMode", int(Ulm::Utils::ContactCardModes::EditMode));
    }
}

// Shows the question and returns without the answer, which arrives later through messageAccepted.
// Closing or cancelling the box emits neither of the two signals.
void ParticipantMenuActions::confirmPendingAnswer(bool accept)
{
    // If the focused window is kept on top, the box is too; otherwise it could open hidden behind
    // that window.
    auto* focus = qobject_cast<QML::Window*>(QGuiApplication::focusWindow());
    const bool onTop = focus && focus->alwaysOnTop();
    const QString title = accept ? tr("Accept All Join Requests") : tr("Decline All Join Requests");
    const QString text = accept ? tr("Are you sure you want to accept all incoming requests to join?")
                                : tr("Are you sure you want to decline all incoming requests to join?");
    Dialogs::MessageWindow* box =
        Dialogs::MessageWindow::showQuestion(title, text, onTop, QDialogButtonBox::NoButton, false, false);
    QDialogButtonBox* buttons = box->ui_message_window_dialog.buttonBox;
    // Cancel turns the box down: only Confirm answers the request.
    QPushButton* cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    // Cancel is both default and focused, so pressing Enter straight away does not answer the
    // guests.
    cancel->setDefault(true);
    cancel->setFocus();
    buttons->addButton(tr("Confirm"), QDialogButtonBox::YesRole)->setObjectName(QStringLiteral("confirmButton"));
    if (accept)
        ULM_CONNECT(box, &Dialogs::MessageWindow::messageAccepted, this,
                    &ParticipantMenuActions::acceptAllPendingParticipants);
    else
        ULM_CONNECT(box, &Dialogs::MessageWindow::messageAccepted, this,
                    &ParticipantMenuActions::dismissAllPendingParticipants);
}

void ParticipantMenuActions::acceptAllPendingParticipantsTriggered()
{
    confirmPendingAnswer(true);
}

void ParticipantMenuActions::dismissAllPendingParticipantsTriggered()
{
    confirmPendingAnswer(false);
}

// Participants without a known contact are left out silently: of three selected with one unknown,
// the chat is created with two. Nothing happens if no contact remains.
void ParticipantMenuActions::privateGroupChatTriggered()
{
    QList<Ulm::Contacts::ContactPtr> contacts;
    for (CommsSessionParticipant* participant : getParticipants(sender()))
        if (Ulm::Contacts::ContactPtr contact = contactPtr(participant->getContact()))
            contacts << contact;
    if (!ULM_CHECK(!contacts.isEmpty()))
        return;
    Ulm::Controllers::CommsSessionController* controller =
        m_SessionManager ? m_SessionManager->commsSessionController() : nullptr;
    TESSEL_ASSERT_RETURN(controller);
    controller->createChatSession(contacts, true, QString(), QString(), 0, 0);
}

void ParticipantMenuActions::participantProfileTriggered()
{
    QObject* action = sender();
    TESSEL_ASSERT_RETURN(action);
    const QList<CommsSessionParticipant*> participants = getParticipants(action);
    // A profile belongs to one person. The count can differ from one even for a single-participant
    // menu, because the ids are resolved only now.
    if (participants.count() != 1) {
        qCCritical(appUlm).noquote() << QString::fromLatin1(Q_FUNC_INFO)
                                            + QStringLiteral(" condition: ( participants.count() == 1 ) failed");
        return;
    }
    const Ulm::Contacts::ContactPtr contact = contactPtr(participants.first()->getContact());
    TESSEL_ASSERT_RETURN(contact);
    emit showParticipantProfile(contact,
                                Ulm::Utils::ContactCardModes::Mode(action->property("contactCardMode").toInt()));
}

void ParticipantMenuActions::lockConferenceTriggered()
{
    if (m_CallActionsHandler)
        m_CallActionsHandler->lockConference(true);
}

void ParticipantMenuActions::unlockConferenceTriggered()
{
    if (m_CallActionsHandler)
        m_CallActionsHandler->lockConference(false);
}

// The handler's second argument is the reverse of muting: false mutes and true unmutes. The user
// is left out, so muting everyone keeps their own microphone as it was.
void ParticipantMenuActions::muteAllTriggered()
{
    if (m_CallActionsHandler)
        m_CallActionsHandler->muteParticipants(othersThanUser(), false);
}

void ParticipantMenuActions::unmuteAllTriggered()
{
    if (m_CallActionsHandler)
        m_CallActionsHandler->muteParticipants(othersThanUser(), true);
    // The user is not in the list passed to the handler, and their own mute can only be toggled.
    // The signal is therefore sent only if they are muted now; otherwise Unmute All would mute
    // them.
    if (m_Participants && isMuted(m_Participants->getOwnParticipant()))
        emit toggleMuteSelf();
}

void ParticipantMenuActions::muteTriggered()
{
    setParticipantsMuted(getParticipants(sender()), true);
}

void ParticipantMenuActions::unmuteTriggered()
{
    setParticipantsMuted(getParticipants(sender()), false);
}

// Decides from the state at the click, not from the text of the entry, and works for exactly one
// participant.
void ParticipantMenuActions::onParticipantMuteToggled()
{
    const QList<CommsSessionParticipant*> participants = getParticipants(sender());
    if (participants.size() == 1)
        setParticipantsMuted(participants, !isMuted(participants.first()));
}

// Does not use sender(), so it can be called directly with the participant wrapped in a QVariant.
// A value that holds no participant object is ignored.
void ParticipantMenuActions::toggleParticipantMute(QVariant participant)
{
    auto* object = qobject_cast<CommsSessionParticipant*>(participant.value<QObject*>());
    if (object)
        setParticipantsMuted({object}, !isMuted(object));
}

// Slot for the changed signal of the single mute entry. Before createParticipantMenu has stamped
// the ids the list is empty and the text stays as it was set.
void ParticipantMenuActions::participantMuteChanged()
{
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    const QList<CommsSessionParticipant*> participants = getParticipants(action);
    if (!participants.isEmpty())
        action->setText(isMuted(participants.first()) ? tr("Unmute") : tr("Mute"));
}

void ParticipantMenuActions::setParticipantsMuted(const QList<CommsSessionParticipant*>& participants, bool mute)
{
    CommsSessionParticipant* own = m_Participants ? m_Participants->getOwnParticipant() : nullptr;
    const bool holdsOwn = own && participants.contains(own);
    // The user's own mute is a toggle: it is used only when it changes the state, so that "Mute"
    // never unmutes the user nor "Unmute" mutes them.
    const bool toggleOwn = holdsOwn && isMuted(own) != mute;
    if (m_CallActionsHandler) {
        // The user alone is handled entirely by the toggle signal, and the handler is not called.
        // A longer list goes to the handler, and a needed toggle follows after it.
        if (participants.size() == 1 && holdsOwn) {
            if (toggleOwn)
                emit toggleMuteSelf();
            return;
        }
        m_CallActionsHandler->muteParticipants(participants, !mute);
    }
    if (toggleOwn)
        emit toggleMuteSelf();
}

void ParticipantMenuActions::dismissTriggered()
{
    QObject* action = sender();
    TESSEL_ASSERT_RETURN(action);
    const QList<CommsSessionParticipant*> participants =
        action->property("dismissAll").toBool() ? othersThanUser() : getParticipants(action);
    dismissParticipants(participants, action->property("roomJid").toString(),
                        action->property("share").value<QObject*>());
}

// Direct counterpart of the "Dismiss All" entry: the room and share come as arguments instead of
// from the properties of an action.
void ParticipantMenuActions::dismissAllTriggered(QString roomJid, QObject* share)
{
    dismissParticipants(othersThanUser(), roomJid, share);
}

void ParticipantMenuActions::dismissParticipants(const QList<CommsSessionParticipant*>& participants,
                                                 const QString& roomJid, QObject* share)
{
    Q_UNUSED(roomJid)
    Q_UNUSED(share)
    if (m_CallActionsHandler)
        m_CallActionsHandler->dismissParticipants(participants);
    // The handler has already received the whole list; this loop only records why people leave.
    // For a list with an owner, a pending guest and a plain member, just the member is marked as
    // kicked. An entry without a contact is logged and skipped, and the rest are still processed.
    for (CommsSessionParticipant* participant : participants) {
        if (!participant || !participant->getContact()) {
            qCInfo(appUi) << "Participant or participant contact is null";
            continue;
        }
        const int affiliation = participant->getChatAffiliation();
        if (CommsSessionParticipant::isPendingOrGuestPending(affiliation) || affiliation == kOwner)
            continue;
        participant->setParticipantLeaveReason(CommsSessionParticipant::LeaveKicked);
    }
}

void ParticipantMenuActions::promoteTriggered()
{
    handlePromoteAndDemote(sender(), true);
}

void ParticipantMenuActions::demoteTriggered()
{
    handlePromoteAndDemote(sender(), false);
}

void ParticipantMenuActions::handlePromoteAndDemote(const QObject* sender, bool promote)
{
    if (!sender)
        return;
    // createParticipantMenu puts the room on the entry only when the session has a chat, so this
    // is empty without one.
    const QString roomJid = sender->property("roomJid").toString();
    // The core offers no operation that changes a participant's affiliation: the request is
    // recorded and goes no further.
    if (roomJid.isEmpty())
        return;
    qCInfo(appUi).noquote() << (promote ? QStringLiteral("promote in ") : QStringLiteral("demote in ")) + roomJid;
}

} // namespace Actions
} // namespace Utils
