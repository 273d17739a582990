#include "outside/ulm/Actions/Provider.h"

#include "outside/ulm/Actions/Enablers.h"
#include "outside/ulm/Contacts/IContact.h"
#include "outside/ulm/Contacts/Properties.h"
#include "outside/ulm/Controllers/CommsSessionController.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/Data/CommsSessionParticipant.h"
#include "outside/ulm/Models/TimelineEntry.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"

#include <QAction>

namespace Ulm {
namespace Actions {

void Provider::setAcceptedActions(const QList<Action::Id>& ids, bool append)
{
    beginResetModel();
    if (!append)
        m_Accepted.clear();
    m_Accepted << ids;
    endResetModel();
}

int Provider::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    int count = 0;
    for (Action::Id id : offeredIds())
        if (!m_Withheld.contains(id))
            ++count;
    return count;
}

QVariant Provider::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || (role != Qt::DisplayRole && role != ActionRole))
        return QVariant();
    QList<Action*> actions = const_cast<Provider*>(this)->getActions();
    return QVariant::fromValue<QObject*>(actions.value(index.row()));
}

QHash<int, QByteArray> Provider::roleNames() const
{
    QHash<int, QByteArray> roles = QAbstractListModel::roleNames();
    roles.insert(ActionRole, QByteArrayLiteral("action"));
    return roles;
}

namespace {

// The contacts an action works on: the source itself, or each source of a composite (a history
// entry stands for its contact; a session for its party).
QList<Contacts::IContact*> contactsOf(Source* source)
{
    QList<Contacts::IContact*> contacts;
    const auto add = [&contacts](Source* part) {
        if (auto* contact = dynamic_cast<Contacts::IContact*>(part)) {
            contacts << contact;
        } else if (auto* entry = dynamic_cast<Models::TimelineEntry*>(part)) {
            if (Contacts::IContact* contact = entry->getContact())
                contacts << contact;
        } else if (auto* session = dynamic_cast<Controllers::CommunicationSession*>(part)) {
            if (session->getContact())
                contacts << session->getContact().data();
        }
    };
    if (auto* composite = dynamic_cast<SourceComposite*>(source)) {
        for (Source* part : composite->getSources())
            add(part);
    } else if (source) {
        add(source);
    }
    return contacts;
}

bool stored(const Contacts::IContact* contact)
{
    return !contact->isTemporary() && !contact->isNotInContactList() && !contact->isOwnContact();
}

} // namespace

void Provider::setSession(Sessions::SessionManagerBase* session)
{
    m_Session = session;
}

bool Provider::allowsForSource(Action::Id id) const
{
    const QList<Contacts::IContact*> contacts = contactsOf(m_Source);
    const Contacts::IContact* single = contacts.size() == 1 ? contacts.first() : nullptr;
    QList<Controllers::CommunicationSession*> sessions;
    if (m_Session && m_Session->commsSessionController())
        sessions = m_Session->commsSessionController()->commsList();
    const auto anySession = [&](const std::function<bool(const Controllers::CommunicationSession&)>& test) {
        for (const Controllers::CommunicationSession* session : sessions)
            if (session && test(*session))
                return true;
        return false;
    };
    // The communications the source is (a session, or sessions of a composite).
    QList<const Controllers::CommunicationSession*> own;
    if (auto* session = dynamic_cast<const Controllers::CommunicationSession*>(m_Source))
        own << session;
    else if (auto* composite = dynamic_cast<const SourceComposite*>(m_Source))
        for (Source* part : composite->getSources())
            if (auto* session = dynamic_cast<const Controllers::CommunicationSession*>(part))
                own << session;
    const auto ownCallActive = [&] {
        return std::any_of(own.begin(), own.end(),
                           [](const Controllers::CommunicationSession* session) { return session->callActive(); });
    };
    const auto callWithOther = [&] {
        return anySession([&](const Controllers::CommunicationSession& session) {
            return session.callActive() && (!single || session.getContact().data() != single);
        });
    };
    switch (id) {
    case Action::AudioCall:
    case Action::VideoCall:
    case Action::OtherDeviceCall:
    case Action::Chat:
        // A new communication only while the registered enablers allow one.
        for (QObject* object : actionEnablers())
            if (auto* enabler = qobject_cast<Enabler*>(object); enabler && !enabler->isEnabled(4))
                return false;
        return true;
    case Action::SetAsFavorite:
        return !contacts.isEmpty() && std::any_of(contacts.begin(), contacts.end(), [](const Contacts::IContact* c) {
            return stored(c) && !c->isFavourite();
        });
    case Action::RemoveFromFavorites:
        return std::any_of(contacts.begin(), contacts.end(), [](const Contacts::IContact* c) { return c->isFavourite(); });
    case Action::Subscribe:
        return single && stored(single) && !single->getAddress().isEmpty() && !single->isSubscribed();
    case Action::Unsubscribe:
        return single && single->isSubscribed();
    case Action::DeleteContact:
    case Action::EditProfile:
        return single && stored(single);
    case Action::AddToContacts:
        return single && !single->isOwnContact() && !stored(single);
    case Action::Email:
        return single && !single->getEmailAddress().isEmpty();
    case Action::EndAllCalls:
        return anySession([](const Controllers::CommunicationSession& session) { return session.callActive(); });
    case Action::EndAllChats:
        return anySession([](const Controllers::CommunicationSession& session) { return session.chatActive(); });
    case Action::Conference:
    case Action::Transfer:
        // A communication's own call is transferred or grows into a conference while it is under
        // way; a contact joins, or takes over, a call under way with someone else.
        if (!own.isEmpty())
            return ownCallActive();
        return !contacts.isEmpty() && callWithOther();

    case Action::JoinRoom:
    case Action::InviteToRoom:
    case Action::JoinHangout:
        // Rooms and hangouts are no contacts of the list.
        return contacts.isEmpty();
    case Action::AnswerCall:
    case Action::AnswerCallOtherDevice:
        return anySession([&](const Controllers::CommunicationSession& session) {
            return !session.callActive() && session.getCall() && (!single || session.getContact().data() == single);
        });
    default:
        return true;
    }
}

void Provider::applySourceState(Action* action) const
{
    if (!action)
        return;
    const auto forced = m_Forced.constFind(int(action->getId()));
    if (forced != m_Forced.cend()) {
        action->setEnabled(forced.value());
        return;
    }
    // The core switches off what the source does not allow, and on again only what it switched
    // off itself.
    static const char* const kSwitchedOff = "ulmSwitchedOffForSource";
    if (!allowsForSource(action->getId())) {
        if (action->isEnabled()) {
            action->setProperty(kSwitchedOff, true);
            action->setEnabled(false);
        }
    } else if (action->property(kSwitchedOff).toBool()) {
        action->setProperty(kSwitchedOff, QVariant());
        action->setEnabled(true);
    }
}

QList<Action*> Provider::getActions()
{
    QList<Action*> actions;
    for (Action::Id id : offeredIds())
        if (Action* action = getActionById(id))
            if (!actions.contains(action))
                actions << action;
    return actions;
}

QList<Action::Id> Provider::offeredIds() const
{
    if (!m_Accepted.isEmpty() || !m_Source)
        return m_Accepted;
    QList<Action::Id> ids;
    for (int id : m_Source->acceptedIds())
        ids << Action::Id(id);
    // A contact made for a number (the voicemail box's, a typed number's, a stranger's in a
    // session) is the number: the core offers its chat and calls, copying it and adding it to the
    // contacts, unless a test scripted the contact's actions.
    if (ids.isEmpty())
        if (const auto* contact = dynamic_cast<const Contacts::IContact*>(m_Source))
            if (contact->isTemporary()
                && (!contact->allTelephoneNumbers().isEmpty()
                    || !contact->getPropertyText(Contacts::Properties::TemporaryNumber, 0).isEmpty()))
                ids = {Action::Chat,          Action::AudioCall,       Action::VideoCall,
                       Action::OtherDeviceCall, Action::CopyPhoneNumber, Action::AddToContacts};
    return ids;
}

void Provider::setActionSource(Source* source)
{
    if (m_SourceGone)
        disconnect(m_SourceGone);
    m_Source = source;
    // The actions follow the new source's state, and the core gives them its sub-actions.
    for (const QPointer<Action>& action : qAsConst(m_Actions)) {
        if (!action)
            continue;
        applySourceState(action.data());
        updateNumberSubActions(*action);
    }
    if (auto* object = dynamic_cast<QObject*>(source))
        m_SourceGone = connect(object, &QObject::destroyed, this, [this] {
            m_Source = nullptr;
            disconnect(m_SourceGone);
        });
}

void Provider::registerActionEnabler(QObject* enabler)
{
    if (enabler && !m_Enablers.contains(enabler))
        m_Enablers << enabler;
}

void Provider::unregisterActionEnabler(QObject* enabler)
{
    m_Enablers.removeAll(enabler);
}

QList<QObject*> Provider::actionEnablers() const
{
    QList<QObject*> result;
    for (const QPointer<QObject>& enabler : m_Enablers)
        if (enabler)
            result << enabler.data();
    return result;
}

Action* Provider::getActionById(Action::Id id)
{
    if (!offeredIds().contains(id) || m_Withheld.contains(id))
        return nullptr;
    QPointer<Action>& action = m_Actions[int(id)];
    if (!action)
        action = new Action(id, this);
    applySourceState(action.data());
    updateNumberSubActions(*action);
    return action.data();
}

namespace {

// The one contact an action works on: the source itself, a participant's contact, or the only
// member of a composite; null for anything else.
Contacts::IContact* singleContactOf(Source* source)
{
    if (auto* contact = dynamic_cast<Contacts::IContact*>(source))
        return contact;
    if (auto* participant = dynamic_cast<Data::CommsSessionParticipant*>(source))
        return participant->getContact();
    if (auto* composite = dynamic_cast<SourceComposite*>(source); composite && composite->getSources().size() == 1) {
        Source* only = composite->getSources().first();
        if (dynamic_cast<SourceComposite*>(only))
            return nullptr;
        return singleContactOf(only);
    }
    return nullptr;
}

} // namespace

namespace {

QList<QPair<int, int>> numbersOf(const QList<ActionData>& subActions)
{
    QList<QPair<int, int>> numbers;
    for (const ActionData& sub : subActions)
        numbers << qMakePair(sub.getContactPropertyType(), sub.getContactPropertyTypeIndex());
    return numbers;
}

} // namespace

void Provider::updateNumberSubActions(Action& action)
{
    // The core offers a call of a contact with several numbers once per number, in the order of
    // the number kinds; a contact with one number (or none) gets the plain action. A composite
    // source may change its members behind the provider's back, so the numbers are looked at
    // whenever the action is asked for. Sub-actions set through the control surface stay.
    if (action.getId() != Action::AudioCall && action.getId() != Action::VideoCall)
        return;
    const QList<ActionData> current = action.getActionData() ? action.getActionData()->getSubActions()
                                                             : QList<ActionData>();
    if (numbersOf(current) != m_ReportedNumbers.value(int(action.getId())))
        return;
    QList<ActionData> subActions;
    if (Contacts::IContact* contact = singleContactOf(m_Source)) {
        for (const int key : {int(Contacts::IContact::WorkPhone), int(Contacts::IContact::MobilePhone),
                              int(Contacts::IContact::HomePhone), int(Contacts::IContact::Extension),
                              int(Contacts::IContact::Pager), int(Contacts::IContact::ConferencePhone)}) {
            const QVariant value = contact->getPropertyValue(key);
            const int count = value.type() == QVariant::StringList ? value.toStringList().size() : 1;
            for (int index = 0; index < count; ++index) {
                if (contact->getPropertyText(key, index).trimmed().isEmpty())
                    continue;
                ActionData sub(int(action.getId()), key);
                sub.setContactPropertyTypeIndex(index);
                subActions << sub;
            }
        }
    }
    if (subActions.size() < 2)
        subActions.clear();
    const QList<QPair<int, int>> numbers = numbersOf(subActions);
    m_ReportedNumbers.insert(int(action.getId()), numbers);
    if (numbers == numbersOf(current))
        return;
    ActionData data = action.getActionData() ? *action.getActionData() : ActionData(int(action.getId()));
    data.setSubActions(subActions);
    action.setActionData(data);
}

bool Provider::linkQAction(QAction* qaction, Action::Id id) const
{
    Action* action = const_cast<Provider*>(this)->getActionById(id);
    if (!action || !qaction)
        return false;
    // The program shows and hides these actions itself; the core keeps their enabled state.
    action->linkQAction(qaction, false);
    qaction->setEnabled(action->isEnabled());
    QObject::connect(action, &Action::enabledChanged, qaction, &QAction::setEnabled);
    return true;
}

Action* Provider::getDefaultAction()
{
    return m_DefaultAction == Action::InvalidId ? nullptr : getActionById(m_DefaultAction);
}

void Provider::triggerDefaultAction()
{
    if (Action* action = getDefaultAction())
        action->trigger(ActionData(action->getId()));
}

void Provider::recordTrigger(const ActionData& data)
{
    Trigger trigger;
    trigger.data = data;
    trigger.source = m_Source;
    // A call or chat chosen without a number (a contact menu's entry, not one of its number
    // sub-entries) goes to the contact's default number, else its first one (its first typed
    // number, else its first telephone number).
    const bool communication = data.getId() == Action::AudioCall || data.getId() == Action::VideoCall
            || data.getId() == Action::OtherDeviceCall || data.getId() == Action::Chat;
    const auto numberFor = [&](const Contacts::IContact* contact) {
        if (data.getContactPropertyType() != 0 || !communication)
            return contact->getPropertyText(data.getContactPropertyType(), data.getContactPropertyTypeIndex());
        QString chosen = contact->defaultPhoneNumber();
        if (chosen.isEmpty())
            chosen = contact->getPhoneNumber();
        const QVariantList numbers = contact->allTelephoneNumbers();
        if (chosen.isEmpty() && !numbers.isEmpty())
            chosen = numbers.first().toMap().value(QStringLiteral("phoneNumber")).toString();
        if (chosen.isEmpty() && contact->isTemporary())
            chosen = contact->getPropertyText(Contacts::Properties::TemporaryNumber, 0);
        return chosen;
    };
    if (auto* contact = dynamic_cast<Contacts::IContact*>(m_Source)) {
        trigger.contactId = contact->getId();
        trigger.contactName = contact->getDisplayName();
        trigger.number = numberFor(contact);
    } else if (auto* composite = dynamic_cast<SourceComposite*>(m_Source);
               composite && composite->getSources().size() == 1) {
        // A selection of one contact (a popup's source) is recorded as that contact.
        if (auto* selected = dynamic_cast<Contacts::IContact*>(composite->getSources().first())) {
            trigger.contactId = selected->getId();
            trigger.contactName = selected->getDisplayName();
            trigger.number = numberFor(selected);
        } else if (auto* entry = dynamic_cast<Models::TimelineEntry*>(composite->getSources().first())) {
            // A history entry's call or chat without a number of its own goes back to the number
            // of the entry (the one that called, or was called).
            if (Contacts::IContact* contact = entry->getContact()) {
                trigger.contactId = contact->getId();
                trigger.contactName = contact->getDisplayName();
            }
            if (communication && data.getContactPropertyType() == 0 && !entry->getEntryPhoneNumbers().isEmpty())
                trigger.number = entry->getEntryPhoneNumbers().first();
        }
    }
    // A sub-action names the number it is for: that number of the one contact it works on.
    if (trigger.number.isEmpty() && data.getContactPropertyType() != 0)
        if (Contacts::IContact* contact = singleContactOf(m_Source))
            trigger.number = contact->getPropertyText(data.getContactPropertyType(), data.getContactPropertyTypeIndex());
    m_Triggers << trigger;
    emit actionStarted(data, trigger.number);
    // The contact list's own actions (copy a number, favourites, add, subscribe, unsubscribe,
    // delete, open a link) are left to the program, as the core does.
    static const QList<int> kLeftToTheProgram = {Action::CopyPhoneNumber, Action::SetAsFavorite,
                                                 Action::RemoveFromFavorites, Action::AddToContacts,
                                                 Action::Subscribe, Action::Unsubscribe, Action::DeleteContact,
                                                 Action::OpenUrl};
    if (kLeftToTheProgram.contains(data.getId()) && m_Source) {
        ActionData handed(data);
        emit actionTriggered(handed, *m_Source);
    }
}

} // namespace Actions
} // namespace Ulm
