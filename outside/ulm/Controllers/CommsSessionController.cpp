/*
 * Keeps the list of communication sessions and answers lookups over it, while most requests leave
 * a line of text in m_Calls. The list holds guarded pointers and is only appended to here;
 * sessions() leaves out the destroyed and ended ones at read time, and both lookups search that
 * filtered result. New sessions made here pass through startSession, which fills in and lists a
 * session before it announces it. createChat instead hands the work to the session script, using
 * the parent object as the signed-in session.
 */
#include "outside/ulm/Controllers/CommsSessionController.h"

#include "outside/ulm/Communications/KrMessageHandler.h"

#include "outside/ulm/Controllers/ChatInterface.h"
#include "outside/ulm/Controllers/CommunicationAction.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/MediaEngine/Call.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Sessions/SessionScript.h"
#include "outside/ulm/Simulator.h"

namespace Ulm {
namespace Controllers {
namespace {

// Three-valued and shared by every controller in the process: -1 means no answer was set, 0 no, 1
// yes.
int& answerOverride()
{
    static int value = -1;
    return value;
}

} // namespace

bool CommsSessionController::handleTelAndCalltoUrl(const QString& url)
{
    m_Calls << QStringLiteral("url ") + url;
    qCInfo(appUi).noquote() << QStringLiteral("core: handleTelAndCalltoUrl [") + url + QLatin1Char(']');
    // A set answer wins over the scenario: after setTelAndCalltoAnswer(false) the value is 0,
    // which passes the >= 0 test and fails == 1, so the result is false whatever callUrlAnswer
    // says.
    return answerOverride() >= 0 ? answerOverride() == 1 : Simulator::scenario().callUrlAnswer;
}

void CommsSessionController::setTelAndCalltoAnswer(bool answer)
{
    answerOverride() = answer ? 1 : 0;
}

QList<CommunicationSession*> CommsSessionController::sessions() const
{
    QList<CommunicationSession*> result;
    // A guarded pointer turns null when its session is destroyed, so the null test must come
    // before hasEnded().
    for (const QPointer<CommunicationSession>& session : m_Sessions)
        if (session && !session->hasEnded())
            result << session;
    return result;
}

CommunicationSession* CommsSessionController::getSessionForCall(const MediaEngine::Call* call) const
{
    // Without this guard a null argument would match the first session that has no call, such as a
    // plain chat.
    if (!call)
        return nullptr;
    for (CommunicationSession* session : sessions())
        if (session->getCall() == call)
            return session;
    return nullptr;
}

CommunicationSession* CommsSessionController::getSessionForContactId(int contactId) const
{
    // The contact can be null, since showContactCard starts a session even when it is given none.
    for (CommunicationSession* session : sessions())
        if (session->getContact() && session->getContact()->getIntId() == contactId)
            return session;
    return nullptr;
}

void CommsSessionController::createChat(const QList<Contacts::ContactPtr>& contacts, bool activate,
                                        const QString& messageContext, const QString& roomName, bool arg1, bool arg2)
{
    Q_UNUSED(activate)
    Q_UNUSED(messageContext)
    Q_UNUSED(roomName)
    Q_UNUSED(arg1)
    Q_UNUSED(arg2)
    QStringList addresses;
    for (const Contacts::ContactPtr& contact : contacts)
        if (contact)
            addresses << contact->getAddress();
    m_Calls << QStringLiteral("createChat ")
                    + (contacts.isEmpty() ? QStringLiteral("(new room)") : addresses.join(QLatin1Char(',')));
    // The request is recorded before these checks, so it shows in calls() even when no chat opens.
    // value(0) yields a null contact for an empty list, where first() would not be allowed.
    auto* session = qobject_cast<Sessions::SessionManagerBase*>(parent());
    const Contacts::ContactPtr party = contacts.value(0);
    if (!session || !party)
        return;
    // A message a search found opens its own conversation (by its numbers), at that message.
    Communications::KrMessageHandler* messages = session->krMessageHandler();
    const QStringList numbers = messages && !messageContext.isEmpty() ? messages->conversationOfFound(messageContext)
                                                                      : QStringList();
    CommunicationSession* opened = nullptr;
    // Several numbers reopen the group conversation and one number a single chat. With none, the
    // first contact's display name is used, or its address if that is empty; if both are empty,
    // nothing opens.
    if (numbers.size() > 1) {
        opened = Sessions::SessionScript::startGroupChat(session, numbers);
    } else if (numbers.size() == 1) {
        opened = Sessions::SessionScript::startChat(session, numbers.first(), false);
    } else {
        const QString name = !party->getDisplayName().isEmpty() ? party->getDisplayName() : party->getAddress();
        if (!name.isEmpty())
            opened = Sessions::SessionScript::startChat(session, name, false);
    }
    if (opened && opened->getChatInterface() && !messageContext.isEmpty())
        opened->getChatInterface()->getMessageModel()->setMessageIdToShow(messageContext);
}

CommunicationSession* CommsSessionController::createChatSession(const QList<Contacts::ContactPtr>& contacts,
                                                                int chatKind, const QString&, const QString&, int,
                                                                int)
{
    QStringList ids;
    // A null contact adds an empty id, so the positions in the recorded list still match the
    // contacts passed in.
    for (const Contacts::ContactPtr& contact : contacts)
        ids << (contact ? contact->getId() : QString());
    m_Calls << QStringLiteral("createChatSession %1 %2").arg(ids.join(QLatin1Char(','))).arg(chatKind);
    if (m_ChatCreationFails || contacts.isEmpty() || !contacts.first())
        return nullptr;
    return startSession(contacts.first(), CommunicationSession::Chat, false);
}

void CommsSessionController::updateSession(CommunicationSession* session)
{
    m_Calls << QStringLiteral("updateSession %1").arg(session ? session->getState() : 0);
    if (session)
        emit sessionModified(session);
}

// The mode is not stored on the session; it only travels with sessionCreated.
CommunicationSession* CommsSessionController::startSession(Contacts::ContactPtr contact, uint state, bool incoming,
                                                           int mode, MediaEngine::Call* call, ChatInterface* chat)
{
    auto* session = new CommunicationSession(std::move(contact), this);
    session->setConfig(m_SessionConfig);
    session->setIncoming(incoming);
    session->setInitialState(state);
    session->setCallObject(call);
    session->setChatObject(chat);
    m_Sessions << session;
    if (!incoming && call && !call->getPhoneNumber().isEmpty())
        m_LastDialedNumber = call->getPhoneNumber();
    // Emitted last, so that receivers find the session complete, already in sessions(), and the
    // dialed number up to date.
    emit sessionCreated(session, incoming, mode);
    return session;
}

void CommsSessionController::endSession(CommunicationSession* session)
{
    // A repeated call for an ended session does nothing, so its removal is not announced again.
    if (!session || session->hasEnded())
        return;
    // The session ends first (the program lets go of what it showed for it), then the list says it
    // is removed: a session's own views never hear of their own removal.
    session->end();
    emit sessionRemoved(session);
}

} // namespace Controllers
} // namespace Ulm

namespace Ulm {
namespace Controllers {

void CommsSessionController::addSession(CommunicationSession* session)
{
    // A null must not get past here: it would equal any entry whose session was destroyed. A
    // session that joins this way is not announced with sessionCreated.
    if (!session)
        return;
    for (const QPointer<CommunicationSession>& held : m_Sessions)
        if (held == session)
            return;
    m_Sessions << session;
}

void CommsSessionController::handleCommsCustomActions()
{
    // sender() is set only while a signal is being delivered, so a direct call records nothing.
    auto* entry = qobject_cast<CommunicationAction*>(sender());
    if (!entry)
        return;
    m_Calls << QStringLiteral("customAction %1 %2")
                       .arg(entry->getActionId())
                       .arg(entry->getOtherSession() ? entry->getOtherSession()->uri() : QString());
}

void CommsSessionController::handleActionWithId(int id, CommunicationSession* own, CommunicationSession* other)
{
    const auto contactId = [](const CommunicationSession* session) {
        return session && session->getContact() ? session->getContact()->getId() : QStringLiteral("none");
    };
    // The two contact ids go into one arg() call, which replaces both places in a single pass; a
    // percent sign and digit inside the first id is then not mistaken for a place to fill.
    m_Calls << QStringLiteral("handleActionWithId %1 %2 %3").arg(id).arg(contactId(own), contactId(other));
}

} // namespace Controllers
} // namespace Ulm
