#include "outside/ulm/Sessions/SessionScript.h"

#include "outside/ulm/Actions/Action.h"
#include "outside/ulm/Contacts/Contact.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Communications/KrMessageHandler.h"
#include "outside/ulm/Controllers/ChatInterface.h"
#include "outside/ulm/Controllers/CommsSessionController.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/MediaEngine/Call.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"

#include <QTimer>

#include <algorithm>

namespace Ulm {
namespace Sessions {
namespace {

using Controllers::CommunicationSession;

constexpr int kCallStateDialing = 1;
constexpr int kCallStateRinging = 2;
constexpr int kCallStateConnected = 3;
constexpr int kCallStateHeld = 5;

Contacts::ContactPtr contactNamed(SessionManagerBase* session, const QString& name)
{
    const QString id = QStringLiteral("script-") + name.simplified().toLower().replace(QLatin1Char(' '), QLatin1Char('.'));
    if (Contacts::ContactPtr existing = session->contactsManager()->getContact(id))
        return existing;
    return session->contactsManager()->putContact(id, name, id.mid(7) + QStringLiteral("@example.com"));
}

int nextCallId()
{
    static int id = 100;
    return ++id;
}

} // namespace

SessionScript::SessionScript(SessionManagerBase* session, const QString& script, int stepDelayMs, QObject* parent)
    : QObject(parent), m_Session(session), m_Steps(script.split(QLatin1Char(','), Qt::SkipEmptyParts)),
      m_Delay(stepDelayMs)
{
}

void SessionScript::followStartedCommunications(SessionManagerBase* session)
{
    if (!session)
        return;
    QObject::connect(session, &SessionManagerBase::communicationStarted, session,
                     [session](int actionId, const QString& number, int /*chatType*/, const QString& /*message*/) {
                         if (number.isEmpty())
                             return;
                         switch (actionId) {
                         case Actions::Action::Chat:
                             startChat(session, number, false);
                             break;
                         case Actions::Action::AudioCall:
                         case Actions::Action::OtherDeviceCall:
                             startCall(session, number, false, false);
                             break;
                         case Actions::Action::VideoCall:
                             startCall(session, number, false, true);
                             break;
                         default:
                             break;
                         }
                     });
}

void SessionScript::start()
{
    constexpr int ProbeMs = 10;
    m_Probe.setInterval(ProbeMs);
    connect(&m_Probe, &QTimer::timeout, this, [this] {
        m_LongestStallMs = std::max(m_LongestStallMs, m_SinceTick.restart() - ProbeMs);
    });
    QTimer::singleShot(m_Delay, this, &SessionScript::runStep);
}

CommunicationSession* SessionScript::startCall(SessionManagerBase* session, const QString& name, bool incoming,
                                               bool video)
{
    Controllers::CommsSessionController* controller = session ? session->commsSessionController() : nullptr;
    if (!controller)
        return nullptr;
    auto* call = new MediaEngine::Call(nextCallId(), video ? MediaEngine::Call::Video : MediaEngine::Call::Audio);
    call->setState(incoming ? kCallStateRinging : kCallStateDialing);
    call->setIncoming(incoming);
    call->setAlerting(incoming);
    call->setRemoteParty(name, name.toLower().remove(QLatin1Char(' ')));
    call->setIdentityUris({call->remoteRequestUri()});
    CommunicationSession* s = controller->startSession(contactNamed(session, name), CommunicationSession::Call,
                                                       incoming, 0, call);
    qCInfo(appUi).noquote() << QStringLiteral("core: %1 call with %2").arg(incoming ? "incoming" : "outgoing", name);
    s->announceStateFrom(CommunicationSession::None);
    return s;
}

CommunicationSession* SessionScript::startChat(SessionManagerBase* session, const QString& name, bool incoming)
{
    Controllers::CommsSessionController* controller = session ? session->commsSessionController() : nullptr;
    if (!controller)
        return nullptr;
    auto* chat = new Controllers::ChatInterface(0);
    // A chat with a number goes out through the messaging library where the session has one.
    Communications::KrMessageHandler* messages = session->krMessageHandler();
    const bool number = std::any_of(name.begin(), name.end(), [](QChar c) { return c.isDigit(); })
        && std::all_of(name.begin(), name.end(),
                       [](QChar c) { return c.isDigit() || QStringLiteral("+-(). ").contains(c); });
    if (messages && messages->usesLibrary() && number)
        messages->attachChat(chat, name);
    if (incoming)
        chat->receive(QStringLiteral("Hello, it is %1.").arg(name));
    CommunicationSession* s = controller->startSession(contactNamed(session, name), CommunicationSession::Chat,
                                                       incoming, 0, nullptr, chat);
    qCInfo(appUi).noquote() << QStringLiteral("core: %1 chat with %2").arg(incoming ? "incoming" : "outgoing", name);
    s->announceStateFrom(CommunicationSession::None);
    return s;
}

void SessionScript::answer(CommunicationSession* session)
{
    if (!session || !session->getCall())
        return;
    session->getCall()->setState(kCallStateConnected);
    session->getCall()->open();
}

void SessionScript::end(SessionManagerBase* manager, CommunicationSession* session)
{
    if (!session)
        return;
    if (manager && manager->commsSessionController())
        manager->commsSessionController()->endSession(session);
    else
        session->end();
}

void SessionScript::runStep()
{
    if (!m_Session || m_Steps.isEmpty()) {
        m_Probe.stop();
        qCInfo(appUi).noquote() << QStringLiteral("core: session script done, longest GUI-thread stall %1 ms")
                                       .arg(m_LongestStallMs);
        deleteLater();
        return;
    }
    const QString step = m_Steps.takeFirst().trimmed();
    // The leading waits let the program settle: the watch starts with the first real step.
    if (!m_Probe.isActive() && step != QLatin1String("wait")) {
        m_SinceTick.start();
        m_Probe.start();
    }
    const QString verb = step.section(QLatin1Char(':'), 0, 0);
    const QString name = step.section(QLatin1Char(':'), 1);
    if (verb == QLatin1String("incomingCall"))
        m_Last = startCall(m_Session, name, true, false);
    else if (verb == QLatin1String("outgoingCall"))
        m_Last = startCall(m_Session, name, false, false);
    else if (verb == QLatin1String("outgoingVideoCall"))
        m_Last = startCall(m_Session, name, false, true);
    else if (verb == QLatin1String("incomingChat"))
        m_Last = startChat(m_Session, name, true);
    else if (verb == QLatin1String("outgoingChat"))
        m_Last = startChat(m_Session, name, false);
    else if (verb == QLatin1String("answer"))
        answer(m_Last);
    else if (verb == QLatin1String("hold") && m_Last && m_Last->getCall())
        m_Last->getCall()->setState(kCallStateHeld);
    else if (verb == QLatin1String("end"))
        end(m_Session, m_Last);
    else if (verb == QLatin1String("send") && m_Last && m_Last->chatObject())
        m_Last->chatObject()->sendMessage(name);
    else if (verb != QLatin1String("wait"))
        qCWarning(appUi).noquote() << QStringLiteral("core: unknown session step ") + step;
    QTimer::singleShot(m_Delay, this, &SessionScript::runStep);
}

} // namespace Sessions
} // namespace Ulm
