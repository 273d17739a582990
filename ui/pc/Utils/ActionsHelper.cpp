/*
 * Turns the actions that a provider offers for its source into QActions and menus. The menu
 * builders pass each action to createAction, which decides from the source, the menu context and
 * any active call whether there is an entry, then takes its text from getActionText and its
 * submenu from createSubActions. createActionsMenu filters the entries further and groups them
 * with separators, while createGroupMenu appends the entries for editing and moving a contact
 * group. The contacts, session controller and factory are shared by these steps, and most steps
 * cope with one of them being null. Returned menus have no parent, so the caller owns them.
 */
#include "ui/pc/Utils/ActionsHelper.h"

#include "outside/ulm/Actions/ActionData.h"
#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Actions/Source.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Contacts/IContact.h"
#include "outside/ulm/Contacts/IGroup.h"
#include "outside/ulm/Controllers/CommsSessionController.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/MediaEngine/Call.h"
#include "outside/ulm/Models/TimelineEntry.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Utils/Checks.h"

#include <QAction>
#include <QMenu>

namespace Utils {

namespace {

using Ulm::Actions::Action;
using Ulm::Actions::SourceComposite;
using Session = Ulm::Controllers::CommunicationSession;

// createGroupActions tests group ids against these two: neither group gets move entries, and the
// Favorites one gets no edit or remove entries either.
constexpr int kGroupMyContacts = 0xFFFFF3;
constexpr int kGroupFavorites = 0xFFFFF4;

// Accepts a null provider, which lets getProviderSession and singleComposite pass one on
// unchecked: their casts of a null source give null again.
Ulm::Actions::Source* sourceOf(const Ulm::Actions::Provider* provider)
{
    return provider ? provider->actionSource() : nullptr;
}

// The composite when the provider's source is one with exactly one source.
const SourceComposite* singleComposite(const Ulm::Actions::Provider* provider)
{
    const auto* composite = dynamic_cast<const SourceComposite*>(sourceOf(provider));
    return composite && composite->getSources().size() == 1 ? composite : nullptr;
}

Ulm::Contacts::IContact* timelineContact(Ulm::Actions::Source* source)
{
    auto* entry = dynamic_cast<Ulm::Models::TimelineEntry*>(source);
    return entry ? entry->getContact() : nullptr;
}

// True only when value is the sole flag set. With HistoryContext and ContactContext combined,
// testFlag(HistoryContext) holds but this does not, so the two tests in createAction are not
// interchangeable.
bool isExactly(MenuContexts context, MenuContext value)
{
    return context == MenuContexts(value);
}

} // namespace

// Leaves the controller null, so on such an instance isInActiveCall answers false for every source
// and hides no entries.
ActionsHelper::ActionsHelper(QSharedPointer<Ulm::Contacts::Contacts> contacts, Providers::Factory* factory)
    : ActionsHelper(std::move(contacts), nullptr, factory)
{
}

ActionsHelper::ActionsHelper(QSharedPointer<Ulm::Contacts::Contacts> contacts,
                             Ulm::Controllers::CommsSessionController* controller, Providers::Factory* factory)
    : QObject(nullptr), m_Contacts(std::move(contacts)), m_CommsSessionController(controller),
      m_ProvidersFactory(factory)
{
}

// The session is either the provider's source itself or the one part of an ActiveCommsSource
// composite. A composite of two sessions gives null, and getActionText then uses the wording for
// an inactive session.
Session* ActionsHelper::getProviderSession(const Ulm::Actions::Provider* provider)
{
    Ulm::Actions::Source* source = sourceOf(provider);
    if (!source)
        return nullptr;
    auto* composite = dynamic_cast<SourceComposite*>(source);
    if (!composite)
        return dynamic_cast<Session*>(source);
    if (composite->getSources().size() == 1 && composite->getSourceType() == Ulm::Actions::Source::ActiveCommsSource)
        return dynamic_cast<Session*>(composite->getSources().first());
    return nullptr;
}

// Answers for the medium that the id stands for, not for the session as a whole: during an audio
// call AudioCall is active while Chat and VideoCall may not be. Ids other than these three are
// never active.
bool ActionsHelper::isSessionActive(Action::Id id, Session* session)
{
    if (!session)
        return false;
    switch (int(id)) {
    case Action::Chat:
        return session->chatActive();
    case Action::AudioCall:
        return session->callActive();
    // An active call is not enough here: it must have video, its outgoing video must not be
    // blocked, and it must not be an executive call. With outgoing video blocked the entry
    // therefore does not read "Stop Video".
    case Action::VideoCall: {
        Ulm::MediaEngine::Call* call = session->getCall();
        return session->callActive() && call && call->hasVideo() && !call->isOutgoingVideoBlocked()
                && !call->isExecutiveCall();
    }
    default:
        return false;
    }
}

bool ActionsHelper::hasActiveAudioOnlyCall(const Ulm::Actions::Provider* provider)
{
    Session* session = getProviderSession(provider);
    // An active session without a call object counts as audio only, since nothing but an existing
    // call with video rules it out.
    return session && session->callActive() && !(session->getCall() && session->getCall()->hasVideo());
}

// The session affects the wording of ids 4 and 5 only. For id 5, active video gives "Stop Video",
// an active audio-only call or commsMenu gives "Start Video", and with none of these it is "Video
// Call". An id without a case, such as 11, gives an empty string.
QString ActionsHelper::getActionText(Action::Id id, const Ulm::Actions::Provider* provider, bool commsMenu)
{
    const bool active = isSessionActive(id, getProviderSession(provider));
    switch (int(id)) {
    case 1:
        return tr("Answer Call");
    case 2:
        return tr("Answer Call from Other Device");
    case 3:
    case 41:
        return tr("Chat");
    case 4:
        return active ? tr("End Call") : tr("Audio Call");
    case 5:
        if (active)
            return tr("Stop Video");
        if (commsMenu || hasActiveAudioOnlyCall(provider))
            return tr("Start Video");
        return tr("Video Call");
    case 6:
        return tr("Call from Other Device");
    case 7:
        return tr("Start Sharing");
    case 8:
        return tr("Join Room");
    case 9:
        return tr("Invite to Room");
    case 10:
        return tr("Join Hangout");
    case 12:
        return tr("Email");
    case 13:
        return tr("View Hub");
    case 15:
        return tr("Copy Phone Number");
    case 16:
        return tr("Set as Favorite");
    case 17:
        return tr("Remove from Favorites");
    case 18:
        return tr("View Profile");
    case 19:
        return tr("Edit Profile");
    case 20:
        return tr("Add to Contacts");
    case 21:
        return tr("Subscribe");
    case 22:
        return tr("Unsubscribe");
    case 23:
        return tr("Open Web Address");
    case 24:
        return tr("Delete Contact");
    case 37:
        return tr("End All Calls");
    case 38:
        return tr("End All Chats");
    case 39:
        return tr("Conference");
    case 40:
        return tr("Transfer");
    default:
        return QString();
    }
}

// For type 27, the value "R&D" and withMnemonic set, the result is "&Work: R&&D", which a menu
// shows as "Work: R&D" with W as the hotkey. A type without a case leaves the label empty and a
// null contact leaves the value empty; the colon stays in both cases.
QString ActionsHelper::getSubActionText(const Ulm::Actions::ActionData& subAction, Ulm::Contacts::IContact* contact,
                                        bool withMnemonic)
{
    // The placeholder lets each translation choose the hotkey's letter: "Pa%1ger" becomes
    // "Pa&ger", or plain "Pager" when the mnemonic is empty.
    const QString mnemonic = withMnemonic ? QStringLiteral("&") : QString();
    QString label;
    switch (subAction.getContactPropertyType()) {
    case 27:
        label = tr("%1Work", "%1 is the hotkey location").arg(mnemonic);
        break;
    case 28:
        label = tr("%1Mobile", "%1 is the hotkey location").arg(mnemonic);
        break;
    case 29:
        label = tr("%1Personal", "%1 is the hotkey location").arg(mnemonic);
        break;
    case 30:
        label = tr("%1Extension", "%1 is the hotkey location").arg(mnemonic);
        break;
    case 31:
        label = tr("Pa%1ger", "%1 is the hotkey location").arg(mnemonic);
        break;
    case 58:
        label = tr("%1Conference", "%1 is the hotkey location").arg(mnemonic);
        break;
    default:
        break;
    }
    QString value;
    if (contact)
        value = contact->getPropertyText(subAction.getContactPropertyType(), subAction.getContactPropertyTypeIndex());
    // A value shown in a menu is text: an ampersand in it is no mnemonic.
    value.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return label + QStringLiteral(": ") + value;
}

// The cast goes sideways from QObject to Source. An object that is no Source gives null, which the
// other overload answers with false.
bool ActionsHelper::isInActiveCall(Action::Id id, QObject* source) const
{
    return isInActiveCall(id, dynamic_cast<Ulm::Actions::Source*>(source));
}

// Only the three call actions can give true. A composite is searched through its own parts,
// whereas a contact holds no session and has to be looked up in the controller's list.
bool ActionsHelper::isInActiveCall(Action::Id id, Ulm::Actions::Source* source) const
{
    if (!source || !m_CommsSessionController)
        return false;
    if (id != Action::AudioCall && id != Action::VideoCall && id != Action::OtherDeviceCall)
        return false;
    // Executive calls do not count, so they hide no call entries. An active session that has no
    // call object does count.
    const auto activeCall = [](const Session* session) {
        return session && session->callActive() && !(session->getCall() && session->getCall()->isExecutiveCall());
    };
    if (auto* composite = dynamic_cast<SourceComposite*>(source)) {
        for (Ulm::Actions::Source* part : composite->getSources())
            if (activeCall(dynamic_cast<Session*>(part)))
                return true;
        return false;
    }
    if (auto* contact = dynamic_cast<Ulm::Contacts::IContact*>(source)) {
        for (Session* session : m_CommsSessionController->commsList())
            if (activeCall(session) && !session->isGroup() && session->getContact().data() == contact)
                return true;
    }
    return false;
}

// Returns null when the action is to have no entry, so callers must check. Otherwise the new
// QAction belongs to parent and is linked to the action.
QAction* ActionsHelper::createAction(const Action& action, const Ulm::Actions::Provider& provider, QObject* parent,
                                     MenuContexts context, bool noDisabledActions)
{
    const Action::Id id = action.getId();
    const SourceComposite* single = singleComposite(&provider);
    if (!action.isEnabled()) {
        // The one disabled action that can stay is JoinRoom, for a single source in a menu that is
        // exactly a contact or a history menu. noDisabledActions removes this exception too.
        const bool keepJoinRoom = id == Action::JoinRoom
                && (isExactly(context, ContactContext) || isExactly(context, HistoryContext)) && single
                && !noDisabledActions;
        if (!keepJoinRoom)
            return nullptr;
    }
    if (single) {
        Ulm::Actions::Source* part = single->getSources().first();
        if (single->getSourceType() == Ulm::Actions::Source::ContactsCompositeSource) {
            Ulm::Contacts::IContact* contact = nullptr;
            // The source in a history menu is a timeline entry, so its contact has to be fetched
            // from the entry. HistoryContext is tested first and wins if both flags are set.
            if (context.testFlag(HistoryContext))
                contact = timelineContact(part);
            else if (context.testFlag(ContactContext))
                contact = dynamic_cast<Ulm::Contacts::IContact*>(part);
            const bool stored = id == Action::AddToContacts && m_Contacts && m_Contacts->isStoredContact(contact);
            // The cast selects the Source overload. This drops call entries for a contact who is
            // already in an active call; a null contact passes that test.
            if (stored || isInActiveCall(id, static_cast<Ulm::Actions::Source*>(contact))) {
                qCInfo(appUi) << "not ok";
                return nullptr;
            }
        } else if (single->getSourceType() == Ulm::Actions::Source::ActiveCommsSource
                   && context.testFlag(ActiveCommsContext)) {
            auto* session = dynamic_cast<Session*>(part);
            // Chat and AudioCall disappear while they are active. VideoCall is left out of the
            // test on purpose of its text: it can stay and read "Stop Video".
            if (session && (id == Action::Chat || id == Action::AudioCall) && isSessionActive(id, session))
                return nullptr;
        }
    }
    auto* qaction = new QAction(parent);
    qaction->setText(getActionText(id, &provider, isExactly(context, ActiveCommsContext)));
    // A call entry for a source that is already in a call gets no submenu, as there is no number
    // left to choose.
    if (!isInActiveCall(id, provider.actionSource()))
        createSubActions(qaction, action, provider);
    const_cast<Action&>(action).linkQAction(qaction, true);
    return qaction;
}

// The labels need one contact. It is the source itself or comes from a composite's single part,
// which may be a contact, a timeline entry or a session. Without a contact or without sub-actions,
// parentAction stays a plain entry.
void ActionsHelper::createSubActions(QAction* parentAction, const Action& action,
                                     const Ulm::Actions::Provider& provider)
{
    if (!parentAction)
        return;
    Ulm::Actions::Source* source = provider.actionSource();
    auto* contact = dynamic_cast<Ulm::Contacts::IContact*>(source);
    if (!contact) {
        if (const SourceComposite* single = singleComposite(&provider)) {
            Ulm::Actions::Source* part = single->getSources().first();
            if (single->getSourceType() == Ulm::Actions::Source::ContactsCompositeSource) {
                contact = dynamic_cast<Ulm::Contacts::IContact*>(part);
                if (!contact)
                    contact = timelineContact(part);
            } else if (single->getSourceType() == Ulm::Actions::Source::ActiveCommsSource) {
                if (auto* session = dynamic_cast<Session*>(part))
                    contact = session->getContact().data();
            }
        }
    }
    if (!contact)
        return;
    const Ulm::Actions::ActionData* data = action.getActionData();
    const QList<Ulm::Actions::ActionData> subActions = data ? data->getSubActions() : QList<Ulm::Actions::ActionData>();
    if (subActions.isEmpty())
        return;
    auto* subMenu = new QMenu;
    // QAction::setMenu takes no ownership and the submenu has no parent, so without this
    // connection it would outlive the action. Its entries are its children and go with it.
    ULM_CONNECT(parentAction, &QObject::destroyed, subMenu, &QObject::deleteLater);
    for (int position = 0; position < subActions.size(); ++position) {
        auto* entry = new QAction(subMenu);
        entry->setText(getSubActionText(subActions.at(position), contact, false));
        // The entry's index in getSubActions(), counted from 0, tells which sub-action it stands
        // for, so the loop must keep that order.
        entry->setProperty("SUBMENU_ACTION", position);
        subMenu->addAction(entry);
        const_cast<Action&>(action).linkQAction(entry, true);
    }
    parentAction->setMenu(subMenu);
}

// List order is menu order. An ordinary group in the middle gives Edit, Remove, a separator, Move
// First, Move Up, Move Down and Move Last; the first group lacks the third-last pair of upward
// moves. The actions belong to parent, and a null group gives an empty list.
QList<QAction*> ActionsHelper::createGroupActions(const Ulm::Contacts::IGroup* group, QObject* parent, bool withName)
{
    QList<QAction*> actions;
    if (!group)
        return actions;
    const int id = group->getId();
    // A group name is text: an ampersand in it is no mnemonic.
    QString name = group->getName();
    name.replace(QLatin1Char('&'), QStringLiteral("&&"));
    if (id != kGroupFavorites) {
        auto* edit = new QAction(withName ? tr("Edit %1").arg(name) : tr("Edit"), parent);
        // The id travels in the action's data because the triggered signal itself names no group.
        edit->setData(id);
        auto* remove = new QAction(withName ? tr("Remove %1").arg(name) : tr("Remove"), parent);
        remove->setData(id);
        if (m_ProvidersFactory) {
            ULM_CONNECT(edit, &QAction::triggered, m_ProvidersFactory.data(), &Providers::Factory::editGroupTriggered);
            ULM_CONNECT(remove, &QAction::triggered, m_ProvidersFactory.data(),
                        &Providers::Factory::removeGroupTriggered);
        } else {
            Ulm::nullReceiver("(m_ProvidersFactory)");
        }
        auto* separator = new QAction(parent);
        separator->setSeparator(true);
        actions << edit << remove << separator;
    }
    // My Contacts leaves here with its edit entries and separator, Favorites with an empty list.
    if (id == kGroupMyContacts || id == kGroupFavorites)
        return actions;
    auto* target = const_cast<Ulm::Contacts::IGroup*>(group);
    const int position = group->getPosition();
    // Without m_Contacts both flags are false and all four moves are offered. A group that is both
    // first and last gets none of them.
    const bool first = m_Contacts && m_Contacts->isFirstGroupPosition(position);
    const bool last = m_Contacts && m_Contacts->isLastGroupPosition(position);
    if (!first) {
        auto* moveFirst = new QAction(tr("Move First"), parent);
        ULM_CONNECT(moveFirst, &QAction::triggered, target, &Ulm::Contacts::IGroup::moveFirst);
        auto* moveUp = new QAction(tr("Move Up"), parent);
        ULM_CONNECT(moveUp, &QAction::triggered, target, &Ulm::Contacts::IGroup::moveUp);
        actions << moveFirst << moveUp;
    }
    if (!last) {
        auto* moveDown = new QAction(tr("Move Down"), parent);
        ULM_CONNECT(moveDown, &QAction::triggered, target, &Ulm::Contacts::IGroup::moveDown);
        auto* moveLast = new QAction(tr("Move Last"), parent);
        ULM_CONNECT(moveLast, &QAction::triggered, target, &Ulm::Contacts::IGroup::moveLast);
        actions << moveDown << moveLast;
    }
    return actions;
}

// A null provider gives an empty menu, not null, so callers can use the result unchecked but have
// to delete it in either case.
QMenu* ActionsHelper::createGroupMenu(const Ulm::Actions::Provider* provider)
{
    auto* menu = new QMenu;
    if (!provider)
        return menu;
    auto* source = const_cast<Ulm::Actions::Provider*>(provider);
    QList<QAction*> entries;
    for (Action* action : source->getActions())
        if (QAction* entry = createAction(*action, *provider, menu, ContactContext, false))
            entries << entry;
    menu->addActions(entries);
    // The group entries change the contact list, so they are left out when it is read-only or
    // absent.
    if (m_Contacts && !m_Contacts->isReadOnly()) {
        if (auto* group = dynamic_cast<Ulm::Contacts::IGroup*>(provider->actionSource())) {
            const QList<QAction*> groupActions = createGroupActions(group, menu, true);
            // The list is empty for Favorites; a separator would then have nothing below it.
            if (!groupActions.isEmpty()) {
                menu->addSeparator();
                menu->addActions(groupActions);
            }
        }
    }
    return menu;
}

// groupStart is optional and must come in as -1 to be filled; it keeps -1 when no grouped entry is
// added. As in createGroupMenu, a null provider gives an empty menu that the caller owns.
QMenu* ActionsHelper::createActionsMenu(const Ulm::Actions::Provider* provider, QAction* extraAction,
                                        MenuContexts context, bool noDisabledActions, int* groupStart)
{
    auto* menu = new QMenu;
    if (!provider)
        return menu;
    auto* source = const_cast<Ulm::Actions::Provider*>(provider);
    const QList<Action*> actions = source->getActions();
    const auto has = [&actions](int id) {
        for (Action* action : actions)
            if (int(action->getId()) == id)
                return true;
        return false;
    };
    const bool exactlyActiveComms = isExactly(context, ActiveCommsContext);
    const bool exactlyBlf = isExactly(context, BlfContext);
    const bool exactlyHistory = isExactly(context, HistoryContext);
    // With both room actions present, the group opens at JoinRoom and the closing separator
    // follows InviteToRoom. With only one of them, both ids name that one, so it gets the opening
    // and the closing.
    const int roomGroupId = has(Action::JoinRoom) ? Action::JoinRoom : Action::InviteToRoom;
    const int roomSeparatorId = has(Action::InviteToRoom) ? Action::InviteToRoom : Action::JoinRoom;
    bool groupSeparatorAdded = false;
    for (int row = 0; row < actions.size(); ++row) {
        Action* action = actions.at(row);
        const int id = int(action->getId());
        QAction* entry = createAction(*action, *provider, menu, context, noDisabledActions);
        if (!entry)
            continue;
        // Each test below can only clear keep, so an entry must pass all of them to reach the
        // menu.
        bool keep = true;
        if (isExactly(context, SearchFieldContext) && !Action::isCommunicationAction(id))
            keep = false;
        if (id == Action::HideHub)
            keep = false;
        if (!exactlyBlf && (id == Action::AnswerCall || id == Action::AnswerCallOtherDevice))
            keep = false;
        // In history and BLF menus an action that is no communication action needs to be in this
        // list. Being listed is not enough: CopyPhoneNumber is still dropped from a BLF menu by
        // the next test.
        if ((exactlyHistory || exactlyBlf) && !Action::isCommunicationAction(id)
            && !QList<int>{15, 13, 18, 19, 20, 1, 2}.contains(id))
            keep = false;
        if (id == Action::CopyPhoneNumber && !exactlyHistory)
            keep = false;
        if (!keep) {
            // The entry is already a child of the menu and would otherwise stay alive, unseen, as
            // long as the menu does.
            delete entry;
            continue;
        }
        const bool groupAction = id == 15 || id == 16 || id == 17 || id == 18 || (exactlyActiveComms && id == roomGroupId);
        if (groupAction) {
            // Taken before anything of the group is added, so it is the index of the group's first
            // item, be that the extra action or the separator. With three entries already in the
            // menu it becomes 3.
            if (groupStart && *groupStart == -1)
                *groupStart = menu->actions().size();
            if (id == Action::ViewProfile && extraAction)
                menu->addAction(extraAction);
            if (!groupSeparatorAdded) {
                menu->addSeparator();
                groupSeparatorAdded = true;
            }
        } else if (id == Action::ViewHub) {
            menu->addSeparator();
        }
        menu->addAction(entry);
        // Sets the answer entries apart from the rest. For AnswerCall followed by
        // AnswerCallOtherDevice the separator comes after the second, so the pair stays together;
        // AnswerCall followed by another action gets its own, and as the last action it gets none.
        if (exactlyBlf) {
            if (id == Action::AnswerCallOtherDevice)
                menu->addSeparator();
            if (id == Action::AnswerCall) {
                const bool lastAction = row == actions.size() - 1;
                const bool followedBy2 = !lastAction && int(actions.at(row + 1)->getId()) == Action::AnswerCallOtherDevice;
                if (!lastAction && !followedBy2)
                    menu->addSeparator();
            }
        }
        if (exactlyActiveComms && id == roomSeparatorId)
            menu->addSeparator();
    }
    // Catches the case where no View Profile entry brought the extra action in. It applies to
    // contact composites only; for other sources the extra action is then left out. The contains
    // test keeps it from being added twice.
    if (extraAction && sourceOf(provider) && sourceOf(provider)->getSourceType() == Ulm::Actions::Source::ContactsCompositeSource
        && !menu->actions().contains(extraAction)) {
        menu->addSeparator();
        menu->addAction(extraAction);
    }
    return menu;
}

} // namespace Utils
