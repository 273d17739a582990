#include "outside/ulm/Sessions/SessionScript.h"

#include "outside/ulm/Models/TimelineEntryMeetings.h"

#include "outside/ulm/Controllers/CallController.h"
#include "outside/ulm/Simulator.h"
#include "outside/ulm/Simulator/DemoChats.h"

#include "outside/ulm/Actions/Action.h"
#include "outside/ulm/Contacts/Contact.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Contacts/Properties.h"
#include "outside/ulm/Communications/KrMessageHandler.h"
#include "outside/ulm/Controllers/ChatInterface.h"
#include "outside/ulm/Controllers/CommsSessionController.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/MediaEngine/Call.h"
#include "outside/ulm/Models/TimelineEntry.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"

#include <QFileInfo>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace Ulm {
namespace Sessions {
namespace {

using Controllers::CommunicationSession;

constexpr int kCallStateDialing = 1;
constexpr int kCallStateRinging = 2;
constexpr int kCallStateConnected = 3;
constexpr int kCallStateHeld = 7;

Contacts::ContactPtr contactNamed(SessionManagerBase* session, const QString& name)
{
    // A party the user keeps as a contact is that contact (its numbers and card come along).
    const QString wanted = name.simplified();
    for (const Contacts::ContactPtr& stored : session->contactsManager()->storedContacts())
        if (stored && !stored->isOwnContact() && stored->getDisplayName().simplified().compare(wanted, Qt::CaseInsensitive) == 0)
            return stored;
    const QString id = QStringLiteral("script-") + name.simplified().toLower().replace(QLatin1Char(' '), QLatin1Char('.'));
    if (Contacts::ContactPtr existing = session->contactsManager()->getContact(id))
        return existing;
    return session->contactsManager()->putContact(id, name, id.mid(7) + QStringLiteral("@example.com"));
}

bool isNumber(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); })
        && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit() || QStringLiteral("+-(). ").contains(c); });
}

// A feature code of the carrier's services ("**25"): the call's dialled number, though no party
// holds it.
bool isFeatureCode(const QString& text)
{
    return text.startsWith(QLatin1Char('*')) && std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); })
        && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit() || c == QLatin1Char('*') || c == QLatin1Char('#'); });
}

// Why the user's service sends an incoming call elsewhere instead of ringing this client: do not
// disturb, or forwarding of every call, switched on at the server. Empty when the call rings here.
QString callTakenElsewhere(SessionManagerBase* session)
{
    Controllers::CallSettingsHandler* settings = session->getCallSettingsHandler();
    const auto active = [settings](Services::CallSettingsObject::Type type) {
        const Services::CallSettingsObject* service = settings ? settings->getCallSettingsObject(type) : nullptr;
        return service && service->getActive();
    };
    if (active(Services::CallSettingsObject::DoNotDisturb))
        return QStringLiteral("do not disturb is on");
    if (active(Services::CallSettingsObject::ForwardAlways))
        return QStringLiteral("every call is forwarded");
    return QString();
}

// The temporary contact of a number, which the store knows but does not list (nor keeps), made
// when there is none.
Contacts::ContactPtr temporaryContactOf(SessionManagerBase* session, const QString& number)
{
    const QSharedPointer<Contacts::Contacts> store = session->contactsManager();
    for (const Contacts::ContactPtr& temporary : store->temporaryContacts()) {
        if (temporary->getPropertyValue(Contacts::Properties::TemporaryNumber).toString() != number)
            continue;
        // A temporary contact made without a name (a history row's) is named by its number, as
        // the sessions of the number show it.
        auto* contact = dynamic_cast<Contacts::Contact*>(temporary.data());
        if (contact && contact->getDisplayName().isEmpty())
            contact->setNames(QString(), QString(), QString(), number);
        return temporary;
    }
    const Contacts::ContactPtr made = store->createAndAddTemporaryContact();
    if (auto* contact = dynamic_cast<Contacts::Contact*>(made.data())) {
        contact->setNames(QString(), QString(), QString(), number);
        contact->setPropertyValue(Contacts::Properties::TemporaryNumber, number);
    }
    return made;
}

// The party of a call or chat with a number: the stored contact that holds the number, else a
// temporary contact of the number.
Contacts::ContactPtr contactOfNumber(SessionManagerBase* session, const QString& number)
{
    if (Contacts::ContactPtr stored = session->contactsManager()->getContactByPhoneNumberKorvel(number, false))
        return stored;
    return temporaryContactOf(session, number);
}

// The people of a new session: the user and the peer.
void addPeople(SessionManagerBase* manager, CommunicationSession* session, const Contacts::ContactPtr& peer)
{
    if (!session || !session->getParticipants())
        return;
    session->getParticipants()->addParticipant(manager->contactsManager()->getOwnContact(), 1, true);
    session->getParticipants()->addParticipant(peer.data(), 2);
}

// The network's side of a call: the program's hang-up ends the call and its session (from the
// event loop: the hang-up may come from a handler of the session's own signals); the program's
// answer of a ringing call connects it.
void playCall(SessionManagerBase* manager, CommunicationSession* session, MediaEngine::Call* call)
{
    QObject::connect(call, &MediaEngine::Call::closed, session, [manager, session] {
        QTimer::singleShot(0, session, [manager, session] { SessionScript::end(manager, session); });
    });
    QObject::connect(call, &MediaEngine::Call::answerRequested, session, [session](bool) {
        if (session->getCall() && session->getCall()->getState() == kCallStateRinging)
            SessionScript::answer(session);
    });
}

// The other party of a call the user placed answers it after the scenario's delay (the demo's: 3 s).
void answerLater(CommunicationSession* session)
{
    const Scenario& scenario = Simulator::scenario();
    const int delay = scenario.callAnswerDelayMs >= 0 ? scenario.callAnswerDelayMs : (scenario.demo ? 3000 : -1);
    if (!session || delay < 0)
        return;
    QTimer::singleShot(delay, session, [session] {
        if (session->getCall() && session->getCall()->getState() == kCallStateDialing)
            SessionScript::answer(session);
    });
}

int nextCallId()
{
    static int id = 100;
    return ++id;
}

// The media engine's side of a call: while the session's call lasts, the engine's call controller
// holds a call of the same number and direction whose state follows the session's call (12 while
// it rings, 1 while it is dialled, 3 in call, 5 on hold). It is listed before the session starts
// and goes as soon as the session's call has closed, before the session ends, as the engine's
// calls come and go before the sessions that carry them.
MediaEngine::CallBasePtr* engineCallOf(SessionManagerBase* manager, MediaEngine::Call* call, bool video)
{
    Controllers::CallController* calls = manager ? manager->callController() : nullptr;
    if (!calls || !call)
        return nullptr;
    const auto engineState = [](int state) {
        switch (state) {
        case kCallStateRinging:
            return 12;
        case kCallStateDialing:
            return int(MediaEngine::CallBasePtr::Dialing);
        case kCallStateHeld:
            return int(MediaEngine::CallBasePtr::OnHold);
        default:
            return 3;
        }
    };
    auto* engine = new MediaEngine::CallBasePtr;
    engine->setIncoming(call->isIncoming());
    engine->setVideo(video);
    engine->setPhoneNumber(!call->getPhoneNumber().isEmpty() ? call->getPhoneNumber() : call->remoteUserName());
    engine->setCallState(engineState(call->getState()));
    calls->addCall(engine);
    const QPointer<MediaEngine::CallBasePtr> guard(engine);
    // Removed from the event loop: the call may be the sender of the signal that ends it.
    auto drop = [calls, guard] {
        QTimer::singleShot(0, calls, [calls, guard] {
            if (guard)
                calls->removeCall(guard.data());
        });
    };
    QObject::connect(call, &MediaEngine::Call::stateChanged, engine, [guard, engineState](int state) {
        if (guard)
            guard->setCallState(engineState(state));
    });
    QObject::connect(call, &MediaEngine::Call::closed, calls, drop);
    QObject::connect(call, &QObject::destroyed, calls, drop);
    return engine;
}

// An incoming call rings in the media engine (it was announced there before its session was made,
// as the engine's calls come before the sessions that carry them): answering the engine's call
// connects the session's call.
void ringInMediaEngine(SessionManagerBase* manager, CommunicationSession* session, MediaEngine::CallBasePtr* engine)
{
    Controllers::CallController* calls = manager ? manager->callController() : nullptr;
    if (!calls || !session || !engine)
        return;
    QObject::connect(engine, &MediaEngine::CallBasePtr::callStateChanged, session,
                     [session](MediaEngine::CallBasePtr* c) {
                         MediaEngine::Call* own = session->getCall();
                         if (c->getCallState() == 3 && own && own->getState() == kCallStateRinging)
                             SessionScript::answer(session);
                     });
}

} // namespace

namespace {

// The number of the party of a call: the number dialled, else the contact's first number.
QString partyNumber(const CommunicationSession& session)
{
    const MediaEngine::Call* call = session.getCall();
    if (call && !call->getPhoneNumber().isEmpty())
        return call->getPhoneNumber();
    if (const Contacts::IContact* contact = session.getContact().data())
        for (const auto& entry : contact->getTypedEntries())
            if (!entry.second.isEmpty())
                return entry.second;
    return QString();
}

// The user's call the park service parks: the newest other call under way (connected or held).
CommunicationSession* callToPark(Controllers::CommsSessionController* controller, CommunicationSession* codeCall)
{
    CommunicationSession* parked = nullptr;
    for (CommunicationSession* each : controller->sessions()) {
        const MediaEngine::Call* call = each && each != codeCall && !each->hasEnded() ? each->getCall() : nullptr;
        if (call && (call->getState() == kCallStateConnected || call->getState() == kCallStateHeld))
            parked = each;
    }
    return parked && !partyNumber(*parked).isEmpty() ? parked : nullptr;
}

// Parks the user's other call (at the extension; empty: at the user's group): it leaves this
// client and the service reports it parked. False when no call is there to park.
bool park(SessionManagerBase* manager, CommunicationSession* codeCall, const QString& extension)
{
    KrwSCA::KrwScaCallController* service = manager ? manager->getKrwScaCallController() : nullptr;
    Controllers::CommsSessionController* controller = manager ? manager->commsSessionController() : nullptr;
    CommunicationSession* parked = service && controller ? callToPark(controller, codeCall) : nullptr;
    if (!parked)
        return false;
    const QString number = partyNumber(*parked);
    if (extension.isEmpty())
        qCInfo(appUi).noquote() << QStringLiteral("core: call parked");
    else
        qCInfo(appUi).noquote() << QStringLiteral("core: call parked at extension %1").arg(extension);
    SessionScript::end(manager, parked);
    service->setParkedNumber(number);
    return true;
}

// "**88": the parked call is connected to the user again.
void pickUp(SessionManagerBase* manager)
{
    KrwSCA::KrwScaCallController* service = manager ? manager->getKrwScaCallController() : nullptr;
    const QString parked = service ? service->parkedNumber() : QString();
    if (parked.isEmpty())
        return;
    qCInfo(appUi).noquote() << QStringLiteral("core: the parked call is picked up");
    service->setParkedNumber(QString());
    SessionScript::answer(SessionScript::startCall(manager, parked, false, false));
}

constexpr int kShortestExtension = 2;
constexpr int kLongestExtension = 8;

// "**25": the service waits for the extension, keyed as tones on the code's call and closed by
// "#" ("*" clears what was keyed so far). An extension of 2 to 8 digits parks the user's other
// call there; any other, or none within the scenario's wait, parks nothing. The code's call ends
// either way. The wait and the tones' handler go with the code's call.
void awaitExtension(SessionManagerBase* manager, CommunicationSession* codeCall)
{
    MediaEngine::Call* call = codeCall->getCall();
    if (!call)
        return;
    struct Request {
        QString keyed;
        bool done = false;
    };
    const auto request = std::make_shared<Request>();
    const QPointer<SessionManagerBase> guardedManager = manager;
    const QPointer<CommunicationSession> guardedCall = codeCall;
    // Ends the code's call from the event loop: the tones come from a handler of the calling
    // window, which still holds the call.
    const auto finish = [request, guardedManager, guardedCall] {
        request->done = true;
        QTimer::singleShot(0, guardedCall, [guardedManager, guardedCall] {
            if (guardedManager && guardedCall && !guardedCall->hasEnded())
                SessionScript::end(guardedManager, guardedCall);
        });
    };
    QObject::connect(call, &MediaEngine::Call::tonesSent, codeCall, [request, guardedManager, guardedCall,
                                                                     finish](const QString& tones) {
        for (const QChar tone : tones) {
            if (request->done || !guardedManager || !guardedCall || guardedCall->hasEnded())
                return;
            if (tone.isDigit()) {
                request->keyed.append(tone);
            } else if (tone == QLatin1Char('*')) {
                request->keyed.clear();
            } else if (tone == QLatin1Char('#')) {
                const QString extension = request->keyed;
                if (extension.size() < kShortestExtension || extension.size() > kLongestExtension)
                    qCInfo(appUi).noquote() << QStringLiteral("core: call park refused, %1 digits keyed (2 to 8 are taken)")
                                                       .arg(extension.size());
                else if (!park(guardedManager, guardedCall, extension))
                    qCInfo(appUi).noquote() << QStringLiteral("core: call park refused, no call to park");
                finish();
            }
        }
    });
    QObject::connect(call, &MediaEngine::Call::closed, codeCall, [request] {
        if (!request->done)
            qCInfo(appUi).noquote() << QStringLiteral("core: call park ended before an extension was given");
        request->done = true;
    });
    QTimer::singleShot(Simulator::scenario().parkExtensionWaitMs, codeCall, [request, finish] {
        if (request->done)
            return;
        qCInfo(appUi).noquote() << QStringLiteral("core: call park timed out, no extension was given");
        finish();
    });
}

} // namespace

// The carrier's call park service: a call to "**25" parks the user's other call at the extension
// the user then keys (see awaitExtension), "**58" at the user's group at once; the parked call
// leaves this client. "**88" connects the parked call to the user again. The code's own call is
// answered by the service and ends when it is done.
bool SessionScript::runServiceCode(SessionManagerBase* manager, const QString& code)
{
    if (code != QLatin1String("**25") && code != QLatin1String("**58") && code != QLatin1String("**88"))
        return false;
    // The user's call goes on hold before the code is dialled: the code's call is the one the
    // user is on while the service acts.
    if (Controllers::CommsSessionController* controller = manager ? manager->commsSessionController() : nullptr)
        for (CommunicationSession* each : controller->sessions())
            if (each && !each->hasEnded() && each->getCall() && each->getCall()->getState() == kCallStateConnected)
                each->getCall()->setState(kCallStateHeld);
    CommunicationSession* codeCall = startCall(manager, code, false, false);
    if (!codeCall)
        return true;
    answer(codeCall);
    if (code == QLatin1String("**25")) {
        awaitExtension(manager, codeCall);
        return true;
    }
    QPointer<SessionManagerBase> guardedManager = manager;
    QPointer<CommunicationSession> guardedCall = codeCall;
    QTimer::singleShot(0, codeCall, [guardedManager, guardedCall, code] {
        if (!guardedManager || !guardedCall)
            return;
        if (code == QLatin1String("**88"))
            pickUp(guardedManager);
        else
            park(guardedManager, guardedCall, QString());
        end(guardedManager, guardedCall);
    });
    return true;
}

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
                             if (!runServiceCode(session, number))
                                 answerLater(startCall(session, number, false, false));
                             break;
                         case Actions::Action::VideoCall:
                             answerLater(startCall(session, number, false, true));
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
    // The service answers for a user who takes no calls here: the call never reaches this client.
    if (const QString elsewhere = incoming ? callTakenElsewhere(session) : QString(); !elsewhere.isEmpty()) {
        qCInfo(appUi).noquote() << QStringLiteral("core: the service took the call from %1: %2").arg(name, elsewhere);
        return nullptr;
    }
    auto* call = new MediaEngine::Call(nextCallId(), video ? MediaEngine::Call::Video : MediaEngine::Call::Audio);
    call->setState(incoming ? kCallStateRinging : kCallStateDialing);
    call->setIncoming(incoming);
    call->setAlerting(incoming);
    // The caller's address is the one of the contact of that name.
    const bool number = isNumber(name);
    // A feature code's call has no party the user keeps: the service's number is no contact.
    const Contacts::ContactPtr peer = number               ? contactOfNumber(session, name)
                                      : isFeatureCode(name) ? temporaryContactOf(session, name)
                                                            : contactNamed(session, name);
    if (number) {
        call->setPhoneNumber(name);
        call->setRemoteParty(peer->isTemporary() ? QString() : peer->getDisplayName(), name);
    } else {
        call->setRemoteParty(name, name.simplified().toLower().replace(QLatin1Char(' '), QLatin1Char('.')));
        if (isFeatureCode(name))
            call->setPhoneNumber(name);
    }
    call->setIdentityUris({call->remoteRequestUri()});
    MediaEngine::CallBasePtr* engine = engineCallOf(session, call, video);
    if (incoming && engine && session->callController())
        session->callController()->announceIncomingCall(engine);
    CommunicationSession* s = controller->startSession(peer, CommunicationSession::Call, incoming, 0, call);
    addPeople(session, s, peer);
    qCInfo(appUi).noquote() << QStringLiteral("core: %1 call with %2").arg(incoming ? "incoming" : "outgoing", name);
    s->announceStateFrom(CommunicationSession::None);
    playCall(session, s, call);
    if (incoming)
        ringInMediaEngine(session, s, engine);
    return s;
}

CommunicationSession* SessionScript::startChat(SessionManagerBase* session, const QString& name, bool incoming)
{
    Controllers::CommsSessionController* controller = session ? session->commsSessionController() : nullptr;
    if (!controller)
        return nullptr;
    auto* chat = new Controllers::ChatInterface(0);
    QObject::connect(chat, &Controllers::ChatInterface::fileSent, chat, [name](const QString& path) {
        qCInfo(appUi).noquote() << QStringLiteral("core: %1 accepted the file %2").arg(name, QFileInfo(path).fileName());
    });
    // A chat with a number goes out through the messaging library where the session has one; a
    // contact of the demo data brings its thread along unless the library holds the conversation.
    Communications::KrMessageHandler* messages = session->krMessageHandler();
    const bool number = isNumber(name);
    const bool viaLibrary = messages && messages->usesLibrary() && number;
    // On the user's own accounts the demo's threads and replies stay out of their chats.
    const bool ownAccounts = messages && messages->ownAccounts();
    const QString demoId = ownAccounts || (viaLibrary && messages->holdsConversation(name))
            ? QString()
            : Demo::attachDemoThread(session, chat, name);
    const Contacts::ContactPtr peer = !demoId.isEmpty() ? session->contactsManager()->getContact(demoId)
                                      : number          ? contactOfNumber(session, name)
                                                        : contactNamed(session, name);
    // The chat is named as its party is: a stored contact by its name, any other number by itself.
    // Its number: the one named, else the first of the contact's numbers (a party without one
    // goes by its name).
    QString chatNumber = name;
    if (const QVariantList numbers = peer ? peer->phoneNumbers() : QVariantList(); !number && !numbers.isEmpty())
        chatNumber = numbers.first().toMap().value(QStringLiteral("number")).toString();
    if (demoId.isEmpty() && peer)
        chat->setIdentity(QStringLiteral("chat-") + peer->getId(), peer->isTemporary() ? name : peer->getDisplayName(),
                          peer->getAddress(), chatNumber);
    const Scenario& scenario = Simulator::scenario();
    const int replyDelay = scenario.chatReplyDelayMs >= 0 ? scenario.chatReplyDelayMs : (scenario.demo ? 2000 : -1);
    chat->setAutoReply(scenario.chatReplyText, ownAccounts ? -1 : replyDelay);
    // The core answers for a file the user sends by the id its row shows it by.
    if (messages)
        QObject::connect(chat, &Controllers::ChatInterface::fileAttached, messages,
                         &Communications::KrMessageHandler::addSentFile);
    if (viaLibrary)
        messages->attachChat(chat, name);
    if (incoming)
        chat->receive(QStringLiteral("Hello, it is %1.").arg(name));
    CommunicationSession* s =
            controller->startSession(peer, CommunicationSession::Chat, incoming, 0, nullptr, chat);
    addPeople(session, s, peer);
    qCInfo(appUi).noquote() << QStringLiteral("core: %1 chat with %2").arg(incoming ? "incoming" : "outgoing", name);
    s->announceStateFrom(CommunicationSession::None);
    return s;
}

CommunicationSession* SessionScript::startGroupChat(SessionManagerBase* session, const QStringList& numbers)
{
    Controllers::CommsSessionController* controller = session ? session->commsSessionController() : nullptr;
    if (!controller || numbers.size() < 2)
        return nullptr;
    QList<Contacts::ContactPtr> people;
    for (const QString& number : numbers)
        if (const Contacts::ContactPtr contact = contactOfNumber(session, number))
            people << contact;
    if (people.size() < 2)
        return nullptr;
    // A group of numbers without a subject (chat type 4): it goes by its people's names.
    auto* chat = new Controllers::ChatInterface(4);
    chat->setIdentity(QStringLiteral("chat-group-") + numbers.join(QLatin1Char('-')), numbers.join(QStringLiteral(", ")),
                      QString(), QString());
    if (Communications::KrMessageHandler* messages = session->krMessageHandler()) {
        QObject::connect(chat, &Controllers::ChatInterface::fileAttached, messages,
                         &Communications::KrMessageHandler::addSentFile);
        if (messages->usesLibrary())
            messages->attachChat(chat, numbers);
    }
    CommunicationSession* s = controller->startSession(people.first(), CommunicationSession::Chat, false, 0, nullptr, chat);
    s->changeState(s->getState() | CommunicationSession::GroupChat);
    addPeople(session, s, people.first());
    for (int at = 1; at < people.size(); ++at)
        s->getParticipants()->addParticipant(people.at(at).data(), 2 + at);
    qCInfo(appUi).noquote() << QStringLiteral("core: group chat with %1").arg(numbers.join(QStringLiteral(", ")));
    s->announceStateFrom(CommunicationSession::None);
    return s;
}

namespace {

// The meeting panel's party takes the name of the room the session shows, and the session's state
// is told again so that its title follows.
void renameAfterRoom(CommunicationSession* session)
{
    auto* room = qobject_cast<Models::TimelineEntryMeetings*>(session->timelineEntry());
    auto* contact = dynamic_cast<Contacts::Contact*>(session->getContact().data());
    if (!room || !contact || contact->getDisplayName() == room->shownName())
        return;
    contact->setNames(QString(), QString(), QString(), room->shownName());
    session->changeState(session->getState());
}

void nameAfterRoom(CommunicationSession* session)
{
    auto followed = std::make_shared<QMetaObject::Connection>();
    const auto follow = [session, followed] {
        QObject::disconnect(*followed);
        if (auto* room = qobject_cast<Models::TimelineEntryMeetings*>(session->timelineEntry()))
            *followed = QObject::connect(room, &Models::TimelineEntryMeetings::meetingChanged, session,
                                         [session] { renameAfterRoom(session); });
        renameAfterRoom(session);
    };
    QObject::connect(session, &CommunicationSession::timelineChanged, session, follow);
    follow();
}

} // namespace

bool SessionScript::anyShare(SessionManagerBase* session)
{
    Controllers::CommsSessionController* controller = session ? session->commsSessionController() : nullptr;
    if (!controller)
        return false;
    for (CommunicationSession* open : controller->sessions())
        if (open && open->isSharing())
            return true;
    return false;
}

bool SessionScript::startShare(SessionManagerBase* session, CommunicationSession* shared)
{
    if (!session || !shared || shared->hasEnded() || !shared->callActive())
        return false;
    if (shared->isSharing())
        return true;
    shared->startShare();
    qCInfo(appUi).noquote() << QStringLiteral("core: share started in the call with %1")
                                   .arg(shared->getContact() ? shared->getContact()->getDisplayName() : QString());
    session->announceShareState(true);
    // The share ends with the call.
    QPointer<SessionManagerBase> manager = session;
    const auto ended = [manager, shared] {
        if (shared->callActive() && !shared->hasEnded())
            return;
        if (shared->endShare() && manager && !anyShare(manager))
            manager->announceShareState(false);
    };
    QObject::connect(shared, &CommunicationSession::callStateChanged, shared, ended);
    QObject::connect(shared, &CommunicationSession::callChanged, shared, ended);
    QObject::connect(shared, &CommunicationSession::stateChanged, shared, ended);
    QObject::connect(shared, &QObject::destroyed, manager, [manager] {
        if (manager && !anyShare(manager))
            manager->announceShareState(false);
    });
    return true;
}

CommunicationSession* SessionScript::showEntryPanel(SessionManagerBase* session, Models::TimelineEntry* entry,
                                                    int actionId)
{
    Controllers::CommsSessionController* controller = session ? session->commsSessionController() : nullptr;
    if (!controller || !entry)
        return nullptr;
    uint state = CommunicationSession::None;
    if (actionId == Actions::Action::ShowVoicemailPanel && entry->getType() == Models::TimelineEntry::VoiceMail)
        state = CommunicationSession::Voicemail;
    else if (actionId == Actions::Action::ShowBlfPanel && entry->getType() == Models::TimelineEntry::BLF)
        state = CommunicationSession::BLF;
    else if (actionId == Actions::Action::ShowMeetingRoomPanel && entry->getType() == Models::TimelineEntry::Meeting)
        state = CommunicationSession::Meetings;
    if (state == CommunicationSession::None)
        return nullptr;
    auto* meeting = qobject_cast<Models::TimelineEntryMeetings*>(entry);
    for (CommunicationSession* open : controller->sessions()) {
        if (open && !open->hasEnded() && open->getState() == state) {
            open->setTimelineEntry(entry);
            emit controller->showUiForSession(open, true);
            return open;
        }
    }
    const QStringList numbers = entry->getEntryPhoneNumbers();
    Contacts::ContactPtr peer = numbers.isEmpty() ? Contacts::ContactPtr() : contactOfNumber(session, numbers.first());
    // The panel of a meeting room goes by the room's name: its party is a temporary contact of
    // that name, renamed when the panel follows another room or the room is named.
    if (meeting && session->contactsManager()) {
        peer = session->contactsManager()->createAndAddTemporaryContact();
        if (auto* contact = dynamic_cast<Contacts::Contact*>(peer.data()))
            contact->setNames(QString(), QString(), QString(), meeting->shownName());
    }
    CommunicationSession* s = controller->startSession(peer, state, false);
    s->setTimelineEntry(entry);
    if (meeting)
        nameAfterRoom(s);
    qCInfo(appUi).noquote() << QStringLiteral("core: panel of %1 (state %2)").arg(entry->getMessageId()).arg(state);
    s->announceStateFrom(CommunicationSession::None);
    return s;
}

void SessionScript::receiveFile(CommunicationSession* session, const QString& fileName)
{
    Controllers::ChatInterface* chat = session ? session->getChatInterface() : nullptr;
    if (!chat || fileName.isEmpty())
        return;
    chat->receive(fileName, true);
}

void SessionScript::join(SessionManagerBase* manager, CommunicationSession* session, const QString& name)
{
    if (!manager || !session || !session->getParticipants() || name.isEmpty())
        return;
    const Contacts::ContactPtr party = isNumber(name) ? contactOfNumber(manager, name) : contactNamed(manager, name);
    if (!party)
        return;
    session->changeState(session->getState() | CommunicationSession::GroupChat);
    // The next free participant id (the user is 1, the peer 2).
    int id = 1;
    for (Data::CommsSessionParticipant* participant : session->getParticipants()->getParticipants())
        if (participant)
            id = std::max(id, participant->getId());
    session->getParticipants()->addParticipant(party.data(), id + 1);
}

void SessionScript::answer(CommunicationSession* session)
{
    if (!session || !session->getCall())
        return;
    // The user's other connected calls go on hold, as the core does when a call is answered.
    if (auto* controller = qobject_cast<Controllers::CommsSessionController*>(session->parent()))
        for (CommunicationSession* other : controller->sessions())
            if (other != session && other->getCall() && other->getCall()->getState() == kCallStateConnected)
                other->getCall()->setState(kCallStateHeld);
    session->getCall()->setState(kCallStateConnected);
    session->getCall()->open();
    // A video call sends and receives video once connected.
    if (session->getCall()->getType() == MediaEngine::Call::Video)
        session->getCall()->setVideoState(3);
}

void SessionScript::failTransfer(CommunicationSession* session, int code)
{
    if (session && session->getCall())
        session->getCall()->failTransfer(code);
}

void SessionScript::confirmIncomingCall(SessionManagerBase* manager, CommunicationSession* first,
                                        CommunicationSession* second)
{
    if (manager && manager->callController() && first && first->getCall())
        emit manager->callController()->confirmIncomingCall(first->getCall(), second ? second->getCall() : nullptr);
}

void SessionScript::transferIn(SessionManagerBase* manager, CommunicationSession* session)
{
    if (!manager || !manager->commsSessionController() || !session || !session->getCall())
        return;
    session->getCall()->setAwaitingTransferTakeover(true);
    emit manager->commsSessionController()->callTransferred(session);
}

void SessionScript::transferAway(SessionManagerBase* manager, CommunicationSession* session)
{
    if (!session || session->hasEnded())
        return;
    qCInfo(appUi).noquote() << QStringLiteral("core: call transferred away");
    session->setTransferred(true);
    // The network's answer comes on a later turn of the event loop, never inside the request.
    QPointer<SessionManagerBase> guardedManager = manager;
    QTimer::singleShot(0, session, [guardedManager, session] { end(guardedManager, session); });
}

CommunicationSession* SessionScript::startConsultation(SessionManagerBase* manager, CommunicationSession* first,
                                                       const QString& number)
{
    if (!manager || !first || number.isEmpty())
        return nullptr;
    if (MediaEngine::Call* call = first->getCall())
        if (call->getState() != kCallStateHeld)
            call->setState(kCallStateHeld);
    CommunicationSession* consultation = startCall(manager, number, false, false);
    if (consultation) {
        first->setCallTransferAssociatedSession(consultation, false);
        consultation->setCallTransferAssociatedSession(first, true);
        answerLater(consultation);
    }
    return consultation;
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

CommunicationSession* SessionScript::startRoom(SessionManagerBase* session, const QString& name)
{
    Controllers::CommsSessionController* controller = session ? session->commsSessionController() : nullptr;
    if (!controller)
        return nullptr;
    auto* chat = new Controllers::ChatInterface(2);
    chat->setMultiUserChat(true);
    chat->setOwnVorraRoom(true);
    chat->receive(QStringLiteral("%1 invites you to the meeting room.").arg(name));
    chat->setDateTime(QDateTime::currentDateTime());
    CommunicationSession* s = controller->startSession(contactNamed(session, name), CommunicationSession::Chat, true,
                                                       0, nullptr, chat);
    s->setVorraSession(true);
    qCInfo(appUi).noquote() << QStringLiteral("core: meeting room invitation from %1").arg(name);
    s->announceStateFrom(CommunicationSession::None);
    return s;
}

void SessionScript::guestWaiting(SessionManagerBase* session, CommunicationSession* room, const QString& name)
{
    if (!session || !room)
        return;
    Contacts::ContactPtr guest = contactNamed(session, name);
    guest->setTemporary(true);
    room->setChatActive(true);
    qCInfo(appUi).noquote() << QStringLiteral("core: guest %1 waits in the lobby").arg(name);
    emit room->showGuestNotification(room, guest, true);
}

void SessionScript::roomError(SessionManagerBase* session, const QString& name)
{
    Controllers::CommsSessionController* controller = session ? session->commsSessionController() : nullptr;
    if (!controller)
        return;
    qCInfo(appUi).noquote() << QStringLiteral("core: the room of %1 cannot be joined").arg(name);
    emit controller->errorJoiningRoom(contactNamed(session, name).data());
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
    CommunicationSession* before = m_Last;
    if (verb == QLatin1String("incomingCall"))
        m_Last = startCall(m_Session, name, true, false);
    else if (verb == QLatin1String("incomingVideoCall"))
        m_Last = startCall(m_Session, name, true, true);
    else if (verb == QLatin1String("outgoingCall"))
        m_Last = startCall(m_Session, name, false, false);
    else if (verb == QLatin1String("outgoingVideoCall"))
        m_Last = startCall(m_Session, name, false, true);
    else if (verb == QLatin1String("incomingChat"))
        m_Last = startChat(m_Session, name, true);
    else if (verb == QLatin1String("outgoingChat"))
        m_Last = startChat(m_Session, name, false);
    else if (verb == QLatin1String("incomingRoom"))
        m_Last = startRoom(m_Session, name);
    else if (verb == QLatin1String("guest"))
        guestWaiting(m_Session, m_Last, name);
    else if (verb == QLatin1String("roomError"))
        roomError(m_Session, name);
    else if (verb == QLatin1String("answer"))
        answer(m_Last);
    else if (verb == QLatin1String("invite") && m_Last)
        m_Last->setAllowedToInvite(true);
    else if (verb == QLatin1String("hold") && m_Last && m_Last->getCall())
        m_Last->getCall()->setState(kCallStateHeld);
    else if (verb == QLatin1String("incomingFile"))
        receiveFile(m_Last, name);
    else if (verb == QLatin1String("join"))
        join(m_Session, m_Last, name);
    else if (verb == QLatin1String("end"))
        end(m_Session, m_Last);
    else if (verb == QLatin1String("transferFailed"))
        failTransfer(m_Last, name.toInt());
    else if (verb == QLatin1String("confirm"))
        confirmIncomingCall(m_Session, m_Last, m_Previous);
    else if (verb == QLatin1String("transferredIn"))
        transferIn(m_Session, m_Last);
    else if (verb == QLatin1String("send") && m_Last && m_Last->chatObject())
        m_Last->chatObject()->sendMessage(name);
    else if (verb != QLatin1String("wait"))
        qCWarning(appUi).noquote() << QStringLiteral("core: unknown session step ") + step;
    if (m_Last != before)
        m_Previous = before;
    QTimer::singleShot(m_Delay, this, &SessionScript::runStep);
}

} // namespace Sessions
} // namespace Ulm
