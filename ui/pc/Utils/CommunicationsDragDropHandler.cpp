/*
 * Turns a drag of contact ids onto a session into a yes/no answer while hovering and into an
 * action on drop. Both paths first reduce the raw text to known ids, then classify it by whether a
 * comma is left and whether the drag came from contacts. Drops of several items, and contacts
 * dropped on a Vorra session, go straight to addParticipants; other single items lead to a
 * question dialog. The dialog's buttons carry ids or a delayed adder rather than acting at once,
 * so the chosen action runs only on a click, and the id-based slots look their sessions or
 * contacts up again at that moment.
 */
#include "ui/pc/Utils/CommunicationsDragDropHandler.h"

#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Controllers/CommsSessionController.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/MediaEngine/Call.h"
#include "outside/ulm/Presence/PresenceData.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/Settings.h"
#include "ui/pc/Dialogs/MessageWindow.h"
#include "ui/pc/Utils/Checks.h"
#include "ui/pc/Utils/CommunicationSessionUiHelper.h"
#include "ui/pc/Utils/DelayedAddParticipant.h"
#include "ui/pc/Utils/DroppedIds.h"

#include <QPushButton>
#include <QSignalMapper>

namespace Utils {
namespace {

using Session = Ulm::Controllers::CommunicationSession;

// These are compared with the plain integers from internalPresence() and getState(), so they have
// to stay equal to the values used there.
constexpr int kOfflinePresence = 2;
constexpr int kInCallState = 3;
constexpr int kOnHoldState = 7;

const QLatin1Char kSeparator(',');

using DroppedIds::parseId;

// A session without a call passes, so chats are not held back by call state. With a call, only
// states 3 and 7 pass.
bool callInStateThatMayJoin(const Session* session)
{
    Ulm::MediaEngine::Call* call = session->getCall();
    if (!call)
        return true;
    const int state = call->getState();
    return state == kInCallState || state == kOnHoldState;
}

// A missing call counts as false. checkDropAllowed compares this result for two calls: types 2 and
// 5 match each other, types 2 and 1 do not.
bool isType2Or5(const Ulm::MediaEngine::Call* call)
{
    return call && (call->getCallType() == 2 || call->getCallType() == 5);
}

} // namespace

// A null session manager leaves the controller and the contact store null. Every lookup then finds
// nothing, sanitizeIds returns an empty text and drops are refused.
CommunicationsDragDropHandler::CommunicationsDragDropHandler(Ulm::Sessions::SessionManagerBase* session,
                                                             bool transferOnDrop,
                                                             CommunicationSessionUiHelper* uiHelper, QObject* parent)
    : QObject(parent)
    , m_SessionController(session ? session->commsSessionController() : nullptr)
    , m_Contacts(session ? session->contactsManager() : nullptr)
    , m_UiHelper(uiHelper)
    , m_TransferOnDrop(transferOnDrop)
{
}

// Hands the text itself to the store and returns a shared pointer, unlike storedContactOf, which
// parses a number first and returns a raw pointer.
Ulm::Contacts::ContactPtr CommunicationsDragDropHandler::contactOf(const QString& id) const
{
    return m_Contacts ? m_Contacts->getContact(id) : Ulm::Contacts::ContactPtr();
}

// Returns null when the text is not a valid id or the store is missing. The raw pointer is not
// owned here; callers use it only within one loop pass.
Ulm::Contacts::IContact* CommunicationsDragDropHandler::storedContactOf(const QString& id) const
{
    int value = 0;
    return m_Contacts && parseId(id, &value) ? m_Contacts->getContact(value) : nullptr;
}

// Sessions are found by contact id, so dragged communications and dragged contacts share the same
// id format.
Session* CommunicationsDragDropHandler::sessionOf(const QString& id) const
{
    int value = 0;
    return m_SessionController && parseId(id, &value) ? m_SessionController->getSessionForContactId(value) : nullptr;
}

// Has to run before getDropType, which counts by commas: if 99 is unknown, "12,99" becomes "12"
// and is handled as a single item.
QString CommunicationsDragDropHandler::sanitizeIds(const QString& ids) const
{
    QStringList kept;
    for (int id : DroppedIds::read(ids)) {
        const QString text = QString::number(id);
        // One match is enough, so an id with a session but no contact is kept too.
        if (!storedContactOf(text) && !contactOf(text) && !sessionOf(text))
            continue;
        kept << text;
    }
    return kept.join(kSeparator);
}

CommunicationsDragDropHandler::DropType CommunicationsDragDropHandler::getDropType(const QString& ids,
                                                                                   bool containsContacts)
{
    // Relies on the enum values: one item gives 1 or 2, a list gives 3 or 4, the higher of each
    // pair being contacts. "12,34" from contacts is 1 + 3 = 4, MultipleContacts.
    return static_cast<DropType>((containsContacts ? 1 : 0) + (ids.contains(kSeparator) ? 3 : 1));
}

// Active communications come first: "12" and "34,56" give "12,34,56". An empty side is returned
// around, since a stray comma would make getDropType see several items.
QString CommunicationsDragDropHandler::mergeSelections(const QString& actives, const QString& contacts) const
{
    if (contacts.isEmpty())
        return actives;
    if (actives.isEmpty())
        return contacts;
    return actives + kSeparator + contacts;
}

// Parts that are no id, unknown contacts and contacts without presence do not count as offline.
bool CommunicationsDragDropHandler::isAnyContactOffline(const QString& ids) const
{
    for (const QString& id : ids.split(kSeparator, Qt::KeepEmptyParts)) {
        Ulm::Contacts::IContact* contact = storedContactOf(id);
        Ulm::Presence::PresenceData* presence = contact ? contact->getPresence() : nullptr;
        if (presence && presence->internalPresence() == kOfflinePresence)
            return true;
    }
    return false;
}

// The state is tested as bits, so a session with both call and chat needs a phone number and a
// chat address from each contact. Ids without a stored contact are skipped and do not block the
// invitation.
bool CommunicationsDragDropHandler::canInviteContacts(Session* session, const QString& ids) const
{
    const uint state = session->getState();
    for (const QString& id : ids.split(kSeparator, Qt::KeepEmptyParts)) {
        Ulm::Contacts::IContact* contact = storedContactOf(id);
        if (!contact)
            continue;
        if ((state & Session::Call) && contact->defaultPhoneNumber().isEmpty())
            return false;
        if ((state & Session::Chat) && contact->getChatAddress().isEmpty())
            return false;
    }
    return true;
}

bool CommunicationsDragDropHandler::checkDropAllowed(Session* session, const QString& dragged, bool containsContacts)
{
    if (!session)
        return false;
    const QString ids = sanitizeIds(dragged);
    if (ids.isEmpty())
        return false;
    switch (getDropType(ids, containsContacts)) {
    case SingleCommunication: {
        Session* source = sessionOf(ids);
        // The id must still have a session, and a session cannot be dropped onto itself.
        if (!source || source == session)
            return false;
        bool sameKind = false;
        // Two active chats match at once; otherwise both sides need a call, and the calls must
        // agree on being type 2 or 5. A chat against a call stays false.
        if (session->isChatActive() && source->isChatActive())
            sameKind = true;
        else if (session->getCall() && source->getCall())
            sameKind = isType2Or5(session->getCall()) == isType2Or5(source->getCall());
        if (session->isVorraSession() || source->isVorraSession())
            return false;
        // The target's call state matters only when it does not allow invitations, while the
        // source's call is checked in either case.
        if (!session->isAllowedToInvite() && session->getCall() && !callInStateThatMayJoin(session))
            return false;
        if (source->getCall() && !callInStateThatMayJoin(source))
            return false;
        return sameKind;
    }
    case SingleContact:
    case MultipleContacts:
        // For a Vorra session presence alone decides; neither isAllowedToInvite nor the phone and
        // chat addresses are consulted.
        if (session->isVorraSession())
            return !isAnyContactOffline(ids);
        if (getDropType(ids, containsContacts) == MultipleContacts && session->callActive())
            return false;
        break;
    case MultipleCommunications:
        if (session->callActive())
            return false;
        break;
    }
    return session->isAllowedToInvite() && canInviteContacts(session, ids);
}

void CommunicationsDragDropHandler::handleDropOnCommunication(Session* session, const QString& dragged,
                                                              bool containsContacts)
{
    if (!session)
        return;
    // The caller passes the raw dragged text here as well, so it is reduced again, independently
    // of checkDropAllowed.
    const QString ids = sanitizeIds(dragged);
    if (ids.isEmpty()) {
        qCInfo(appUi) << "Dropped text names no known contact; nothing to do";
        return;
    }
    switch (getDropType(ids, containsContacts)) {
    case SingleCommunication:
        handleSingleItemDrop(session, ids, !m_TransferOnDrop);
        break;
    case SingleContact:
        if (session->isVorraSession())
            handleMultipleItemsDrop(session, ids, true);
        else
            handleSingleItemDrop(session, ids, !m_TransferOnDrop);
        break;
    case MultipleCommunications:
    case MultipleContacts:
        handleMultipleItemsDrop(session, ids, containsContacts);
        break;
    }
}

void CommunicationsDragDropHandler::handleMultipleItemsDrop(Session* target, const QString& ids,
                                                            bool containsContacts)
{
    if (!target)
        return;
    // The dragged chats are closed because their people move into the target. With dragged
    // contacts, any chats already open with them stay open.
    if (!containsContacts) {
        for (const QString& id : ids.split(kSeparator, Qt::KeepEmptyParts)) {
            Session* session = sessionOf(id);
            if (session && session->isChatActive())
                session->closeChat();
        }
    }
    target->addParticipants(ids, QString());
}

void CommunicationsDragDropHandler::handleSingleItemDrop(Session* target, const QString& id, bool noTransfer)
{
    if (!target)
        return;
    const Ulm::Contacts::ContactPtr targetContact = target->getContact();
    QStringList joined;
    // The target's contact goes first and the dragged id second, for example "12,34".
    // transferButtonClicked depends on this order to tell the two ends apart.
    if (targetContact)
        joined << QString::number(targetContact->getIntId());
    joined << id;
    const QString joinedIds = joined.join(kSeparator);

    bool allowedToInvite = target->isAllowedToInvite();
    bool canTransfer = !noTransfer && target->getCall();

    const Ulm::Contacts::ContactPtr draggedContact = contactOf(id);
    // An id that was kept only for its session ends here, as the question needs a contact name.
    if (!draggedContact)
        return;
    Session* dragged = sessionOf(id);
    // A transfer needs a call at both ends; the target's was checked above.
    if (!dragged || !dragged->getCall())
        canTransfer = false;
    const QString draggedName = draggedContact->getName();

    QString targetName;
    // A group can always be offered more people, so the question appears even if isAllowedToInvite
    // said no. Its owner is not offered a transfer.
    if (target->isGroup()) {
        allowedToInvite = true;
        if (canTransfer && target->isSessionOwner())
            canTransfer = false;
        targetName = m_UiHelper ? m_UiHelper->getFormCommunicationTitle(target) : QString();
    } else {
        targetName = targetContact ? targetContact->getName() : QString();
        // With neither action possible there is nothing to ask. This also means the transfer-only
        // text in the dialog is reached only when a transfer is possible.
        if (!allowedToInvite && !canTransfer)
            return;
    }
    createTransferOrConferenceDialog(target, dragged, draggedName, targetName, joinedIds, allowedToInvite,
                                     canTransfer);
}

void CommunicationsDragDropHandler::createTransferOrConferenceDialog(Session* target, Session* dragged,
                                                                     const QString& draggedName,
                                                                     const QString& targetName, const QString& ids,
                                                                     bool allowedToInvite, bool canTransfer)
{
    if (!target) {
        Ulm::checkFailed(false, "targetSession");
        return;
    }
    const bool chatOnly = !target->callActive() && !(dragged && dragged->callActive());
    // Holds only when the dragged contact has no session, which also rules out a transfer. The
    // user then chooses between extending the call and opening a group chat.
    const bool oneToOneCallWithChat = !dragged && !target->isGroup() && target->getCall() && target->getChat()
                                      && target->isGroupChatEnabled() && Ulm::Setting::Settings::isUCaaSVariant();
    QString title;
    QString text;
    if (allowedToInvite && canTransfer) {
        title = tr("Transfer or Conference");
        text = tr("Do you want to transfer %1 to %2 or start a conference?").arg(draggedName, targetName);
    } else if (allowedToInvite && oneToOneCallWithChat) {
        title = tr("Conference");
        text = tr("Add %1 to call or chat?").arg(draggedName);
    } else if (allowedToInvite && target->isGroup()) {
        title = chatOnly ? tr("Chat room") : tr("Conference");
        text = tr("Add %1 to %2?").arg(draggedName, chatOnly ? tr("chat room") : tr("conference call"));
    } else if (allowedToInvite) {
        title = chatOnly ? tr("Chat room") : tr("Conference");
        text = tr("Do you want to %1?").arg(chatOnly ? tr("create a chat room") : tr("start a conference call"));
    } else {
        title = tr("Transfer");
        text = tr("Do you want to transfer %1 to %2?").arg(draggedName, targetName);
    }

    Dialogs::MessageWindow* box =
        Dialogs::MessageWindow::showQuestion(title, text, false, QDialogButtonBox::Cancel, false, false);
    // The question closes as soon as either call involved ends, so it does not stay open offering
    // an action on a finished call.
    if (Ulm::MediaEngine::Call* call = target->getCall())
        ULM_CONNECT(call, &Ulm::MediaEngine::Call::closed, box, &QWidget::close);
    if (dragged && dragged->getCall())
        ULM_CONNECT(dragged->getCall(), &Ulm::MediaEngine::Call::closed, box, &QWidget::close);

    QDialogButtonBox* buttons = box->ui_message_window_dialog.buttonBox;
    auto addButton = [buttons](const QString& label) {
        QPushButton* button = buttons->addButton(label, QDialogButtonBox::NoRole);
        // Keeps the Enter key from picking an action by default; focus goes to Cancel at the end
        // for the same effect.
        button->setDefault(false);
        button->setAutoDefault(false);
        return button;
    };
    if (canTransfer) {
        QPushButton* transfer = addButton(tr("Transfer"));
        ULM_CONNECT(getCreateSignalMapper(transfer, ids), &QSignalMapper::mappedString, this,
                    &CommunicationsDragDropHandler::transferButtonClicked);
    }
    if (allowedToInvite && oneToOneCallWithChat) {
        QPushButton* call = addButton(tr("Call"));
        addDelayedParticipants(target, ids, call, box);
        QStringList chatIds = ids.split(kSeparator, Qt::KeepEmptyParts);
        const Ulm::Contacts::ContactPtr targetContact = target->getContact();
        // The ids usually start with the target's contact already, so it is prepended only if
        // absent, to avoid listing it twice.
        if (targetContact && !chatIds.contains(QString::number(targetContact->getIntId())))
            chatIds.prepend(QString::number(targetContact->getIntId()));
        QPushButton* chat = addButton(tr("Chat"));
        ULM_CONNECT(getCreateSignalMapper(chat, chatIds.join(kSeparator)), &QSignalMapper::mappedString, this,
                    &CommunicationsDragDropHandler::chatButtonClicked);
    } else if (allowedToInvite) {
        QPushButton* add = addButton(chatOnly ? tr("Chat") : tr("Conference"));
        // True when one session is being added to a conference and the controller reports the same
        // of the other, whichever way round. The button then joins the existing sessions instead
        // of adding participants.
        const bool conferenceMerge =
            dragged && m_SessionController
            && ((target->isBeingAddedToConference() && m_SessionController->isSessionBeingAddedToConference(dragged))
                || (dragged->isBeingAddedToConference()
                    && m_SessionController->isSessionBeingAddedToConference(target)));
        if (conferenceMerge)
            ULM_CONNECT(getCreateSignalMapper(add, ids), &QSignalMapper::mappedString, this,
                        &CommunicationsDragDropHandler::addSessionToConference);
        else
            addDelayedParticipants(target, ids, add, box);
    }
    if (QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel))
        cancel->setFocus(Qt::OtherFocusReason);
}

QSignalMapper* CommunicationsDragDropHandler::getCreateSignalMapper(QAbstractButton* button, const QString& text)
{
    // The button owns the mapper, so the two are destroyed together. The text is fixed here and
    // delivered through mappedString on each click.
    auto* mapper = new QSignalMapper(button);
    mapper->setMapping(button, text);
    ULM_CONNECT(button, &QAbstractButton::clicked, mapper, qOverload<>(&QSignalMapper::map));
    return mapper;
}

void CommunicationsDragDropHandler::addDelayedParticipants(Session* session, const QString& ids,
                                                           QAbstractButton* button, Dialogs::MessageWindow* box)
{
    // The handler owns the adder, which outlives the box until it emits aborted and is then
    // deleted. Destroying the box triggers the abort, whether or not the button was clicked.
    auto* adder = new DelayedAddParticipant(this);
    adder->setSession(session);
    adder->setIds(ids);
    ULM_CONNECT(button, &QAbstractButton::clicked, adder, &DelayedAddParticipant::addParticipants);
    ULM_CONNECT(box, &QObject::destroyed, adder, &DelayedAddParticipant::abort);
    ULM_CONNECT(adder, &DelayedAddParticipant::aborted, adder, &QObject::deleteLater);
}

void CommunicationsDragDropHandler::transferButtonClicked(const QString& ids)
{
    const QStringList parts = ids.split(kSeparator, Qt::KeepEmptyParts);
    if (parts.size() < 2)
        return;
    // For "12,34" the first is the target's session and the second the dragged one. Either may
    // have ended while the question was open, in which case nothing happens.
    Session* first = sessionOf(parts.at(0));
    Session* second = sessionOf(parts.at(1));
    if (!first || !second)
        return;
    // Both sessions are linked to each other, with opposite flags, before the dragged session's
    // call is transferred.
    first->setCallTransferAssociatedSession(second, false);
    second->setCallTransferAssociatedSession(first, true);
    second->transferCall(QString());
}

void CommunicationsDragDropHandler::addSessionToConference(const QString& ids)
{
    for (const QString& id : ids.split(kSeparator, Qt::KeepEmptyParts)) {
        Session* session = sessionOf(id);
        // The state is tested again at the click; sessions that are gone or no longer being added
        // are passed over.
        if (session && session->isBeingAddedToConference())
            session->addToConference(session);
    }
}

void CommunicationsDragDropHandler::chatButtonClicked(const QString& ids)
{
    QList<Ulm::Contacts::ContactPtr> contacts;
    // Ids that no longer resolve to a contact are left out, and the chat is created with the rest.
    for (const QString& id : ids.split(kSeparator, Qt::KeepEmptyParts))
        if (Ulm::Contacts::ContactPtr contact = contactOf(id))
            contacts << contact;
    if (m_SessionController)
        m_SessionController->createChatSession(contacts, 1, QString(), QString(), 0, 0);
}

} // namespace Utils
