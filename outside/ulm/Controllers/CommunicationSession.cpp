/*
 * Holds one session's state together with its call, chat and participant objects, and turns
 * changes into signals for views and controllers. While a call object is set, it answers for the
 * plain call flag and state, and its signals are passed on as the session's own. State moves are
 * announced with the old and new values. Closing goes through the parent controller, while ending
 * announces the end and schedules deletion.
 */
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/Controllers/CommsSessionController.h"

#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Controllers/ChatInterface.h"
#include "outside/ulm/MediaEngine/Call.h"

#include <QMetaType>

namespace Ulm {
namespace Controllers {

CommunicationSession::CommunicationSession(Contacts::ContactPtr contact, QObject* parent)
    : QObject(parent), m_Contact(std::move(contact))
{
    // The static local makes the registration run once, when the first session is built.
    static const int registered = qRegisterMetaType<Ulm::Controllers::CommunicationSession*>(
            "Ulm::Controllers::CommunicationSession*");
    Q_UNUSED(registered)
    m_Participants = new Models::CommsSessionParticipants(this);
}

void CommunicationSession::setParticipants(Models::CommsSessionParticipants* participants)
{
    if (participants == m_Participants)
        return;
    // Deletion is deferred, so code still using the old model in this turn of the event loop keeps
    // a valid object.
    if (m_Participants)
        m_Participants->deleteLater();
    m_Participants = participants;
    if (participants)
        participants->setParent(this);
}

QString CommunicationSession::convertAddressForContactLookup(const QString& address) const
{
    if (address.startsWith(QStringLiteral("sip:"), Qt::CaseInsensitive))
        return address.mid(4);
    return address;
}

// The call, chat and participant objects need no delete here, because they are children of the
// session and QObject deletes its children.
CommunicationSession::~CommunicationSession() = default;

bool CommunicationSession::callActive() const
{
    // A call object counts as active whatever its state. Once it is gone the QPointer is null and
    // the flag from setCall decides again.
    return m_CallObject ? true : m_CallActive;
}

QObject* CommunicationSession::callObject() const
{
    return m_CallObject.data();
}

int CommunicationSession::getCallState() const
{
    return m_CallObject ? m_CallObject->getState() : m_CallState;
}

QObject* CommunicationSession::getChat() const
{
    return m_ChatObject.data();
}

bool CommunicationSession::isOnlyAudioCall() const
{
    // Needs a call object: after setCall(true, 3) alone this is false.
    return m_CallObject && m_CallObject->getType() != 1 && m_CallObject->getType() != 4 && !m_ChatObject;
}

void CommunicationSession::setChatActive(bool active)
{
    // Recorded before the equality check, so a repeated request still shows up in calls().
    m_Calls << QStringLiteral("setChatActive %1").arg(active);
    if (active == m_ChatActive)
        return;
    m_ChatActive = active;
    emit chatActiveChanged(active);
}

void CommunicationSession::setActionsProvider(Actions::Provider* provider)
{
    m_ActionsProvider = provider;
}

void CommunicationSession::setCall(bool active, int state)
{
    m_CallActive = active;
    m_CallState = state;
}

void CommunicationSession::setCallObject(MediaEngine::Call* call)
{
    // Without this return, setting the same call again would delete the object about to be kept.
    if (call == m_CallObject)
        return;
    delete m_CallObject.data();
    m_CallObject = call;
    if (call) {
        call->setParent(this);
        // The call's signal doesn't say which call sent it, so the lambda adds the pointer.
        connect(call, &MediaEngine::Call::stateChanged, this, [this, call] { emit callStateChanged(call); });
        connect(call, &MediaEngine::Call::ringing, this, [this, call] { emit ringing(call); });
        connect(call, &MediaEngine::Call::earlyMedia, this, &CommunicationSession::earlymediaReceived);
        connect(call, &MediaEngine::Call::transferFailed, this, [this, call](int code) { emit transferFailed(call, code); });
        connect(call, &MediaEngine::Call::videoStateChanged, this, [this, call] { emit videoStateChanged(call); });
        connect(call, &MediaEngine::Call::addVideoRequest, this, [this, call] { emit addVideoRequest(call); });
        connect(call, &MediaEngine::Call::typeChanged, this, &CommunicationSession::callTypeChanged);
        connect(call, &MediaEngine::Call::opened, this, &CommunicationSession::callOpened);
        connect(call, &MediaEngine::Call::closed, this, &CommunicationSession::callClosed);
    }
    emit callChanged();
}

void CommunicationSession::deleteKrwMessage(const QString& id)
{
    m_Calls << QStringLiteral("deleteKrwMessage ") + id;
    if (m_ChatObject)
        m_ChatObject->deleteMessage(id);
}

void CommunicationSession::resendKrwMessage(const QString& id)
{
    m_Calls << QStringLiteral("resendKrwMessage ") + id;
    if (m_ChatObject)
        m_ChatObject->resendMessage(id);
}

void CommunicationSession::deleteKrwAttachment(const QString& id)
{
    m_Calls << QStringLiteral("deleteKrwAttachment ") + id;
    if (m_ChatObject)
        m_ChatObject->deleteAttachment(id);
}

void CommunicationSession::setChatObject(ChatInterface* chat)
{
    if (chat == m_ChatObject)
        return;
    delete m_ChatObject.data();
    m_ChatObject = chat;
    if (chat)
        chat->setParent(this);
}

void CommunicationSession::setHasAssociatedFirstCall(bool has)
{
    if (has == m_HasAssociatedFirstCall)
        return;
    m_HasAssociatedFirstCall = has;
    emit hasAssociatedFirstCallChanged();
}

void CommunicationSession::changeState(uint newState)
{
    // The old value is saved and the new one stored before either signal, so a slot calling
    // getState() sees the new state. Going from Chat (1) to Chat and Call (3) reports 1 and 3.
    const uint oldState = m_State;
    m_State = newState;
    emit stateChanged();
    emit sessionStateChanged(this, oldState, newState, m_Incoming, m_Transferred);
}

// After setInitialState(2), announceStateFrom(0) reports 0 to 2; stateChanged is not emitted.
void CommunicationSession::announceStateFrom(uint oldState)
{
    emit sessionStateChanged(this, oldState, m_State, m_Incoming, m_Transferred);
}

void CommunicationSession::end()
{
    if (m_Ended)
        return;
    // Set before the signal, so a receiver that calls end() again returns at once.
    m_Ended = true;
    emit aboutToBeDestroyed();
    deleteLater();
}

void CommunicationSession::close()
{
    m_Calls << QStringLiteral("close");
    // With no parent, or one of another type, the cast gives null and the request is only
    // recorded.
    if (auto* controller = qobject_cast<CommsSessionController*>(parent()))
        controller->endSession(this);
}

} // namespace Controllers
} // namespace Ulm
