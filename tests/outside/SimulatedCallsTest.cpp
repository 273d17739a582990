// The stand-in core's calls as the simulated network plays them: the program's hang-up ends a
// call and its session, a number resolves to the stored contact that holds it (else to a
// temporary contact that is never listed), and each call lands in the history with its
// direction, duration and missed mark, which the call log's direction filter selects.
#include "outside/ulm/Client.h"
#include "outside/ulm/Contacts/Contact.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Controllers/CommsSessionController.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/MediaEngine/Call.h"
#include "outside/ulm/Models/Timeline.h"
#include "outside/ulm/Models/TimelineEntryCall.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Sessions/SessionScript.h"
#include "outside/ulm/Simulator.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using Ulm::Controllers::CommunicationSession;
using Ulm::Models::TimelineEntryCall;
using Ulm::Sessions::SessionScript;

// The network acts through the event loop: the area's programs start without an application.
void ensureApplication()
{
    static int argc = 1;
    static char name[] = "outside_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

struct SimulatedCalls : ::testing::Test {
    SimulatedCalls()
    {
        ensureApplication();
        Ulm::Simulator::setScenario(Ulm::Scenario());
        session = client.openSession(Ulm::Sessions::SessionParts());
        store = session->contactsManager().data();
        ben = store->putContact(QStringLiteral("demo-ben"), QStringLiteral("Ben Kato"), QStringLiteral("ben@x"))
                      .staticCast<Ulm::Contacts::Contact>();
        ben->setPropertyValue(27, QStringLiteral("2145550102"));
        timeline = std::make_unique<Ulm::Models::Timeline>(session, store, 1);
    }
    ~SimulatedCalls() override
    {
        timeline.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    int live() const { return session->commsSessionController()->sessions().size(); }
    // The history's call entries, newest first.
    QList<TimelineEntryCall*> calls() const
    {
        QList<TimelineEntryCall*> found;
        for (int row = 0; row < timeline->rowCount(); ++row)
            if (auto* call = qobject_cast<TimelineEntryCall*>(
                        timeline->index(row).data(Ulm::Models::Timeline::TimelineEntryRole).value<QObject*>()))
                found << call;
        return found;
    }
    // Ends the session as the program's hang-up does, and lets the network act on it.
    void hangUp(CommunicationSession* s)
    {
        s->getCall()->close();
        QTRY_VERIFY_WITH_TIMEOUT(!session->commsSessionController()->sessions().contains(s), 5000);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    Ulm::Client client{nullptr, nullptr};
    Ulm::Sessions::SessionManagerBase* session = nullptr;
    Ulm::Contacts::Contacts* store = nullptr;
    QSharedPointer<Ulm::Contacts::Contact> ben;
    std::unique_ptr<Ulm::Models::Timeline> timeline;
};

TEST_F(SimulatedCalls, AHangUpEndsTheCallAndANumberNeverBecomesAListedContact)
{
    const int listed = store->getModel(3)->rowCount();
    // Ben's own number, written another way, is Ben.
    CommunicationSession* toBen = SessionScript::startCall(session, QStringLiteral("+1 214-555-0102"), false, false);
    ASSERT_NE(toBen, nullptr);
    EXPECT_EQ(toBen->getContact(), ben);
    EXPECT_EQ(toBen->getCall()->getPhoneNumber(), QStringLiteral("+1 214-555-0102"));
    // A number nobody holds gets a temporary contact, the same one each time, never listed.
    CommunicationSession* stranger = SessionScript::startCall(session, QStringLiteral("2145550199"), false, false);
    CommunicationSession* again = SessionScript::startChat(session, QStringLiteral("2145550199"), false);
    ASSERT_TRUE(stranger->getContact());
    EXPECT_TRUE(stranger->getContact()->isTemporary());
    EXPECT_EQ(again->getContact(), stranger->getContact());
    EXPECT_EQ(store->getModel(3)->rowCount(), listed);
    EXPECT_EQ(live(), 3);

    hangUp(toBen);
    hangUp(stranger);
    EXPECT_EQ(live(), 1) << "the chat stays";
    EXPECT_EQ(store->getModel(3)->rowCount(), listed);
}

TEST_F(SimulatedCalls, EachCallReachesTheHistoryAndTheDirectionFilterSelectsThem)
{
    // Placed and answered by Ben; received and answered; received and never answered.
    CommunicationSession* placed = SessionScript::startCall(session, QStringLiteral("2145550102"), false, false);
    SessionScript::answer(placed);
    hangUp(placed);
    CommunicationSession* received = SessionScript::startCall(session, QStringLiteral("Ann Lee"), true, false);
    received->getCall()->acceptAudioOnly();
    ASSERT_EQ(received->getCall()->getState(), 3) << "the network connects the answered call";
    hangUp(received);
    CommunicationSession* missed = SessionScript::startCall(session, QStringLiteral("2145550199"), true, false);
    SessionScript::end(session, missed);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QList<TimelineEntryCall*> all = calls();
    ASSERT_EQ(all.size(), 3);
    // The three calls may share a timestamp: each is told by its number.
    const auto byNumber = [&all](const QString& number) -> TimelineEntryCall* {
        for (TimelineEntryCall* entry : all)
            if (entry->getEntryPhoneNumbers() == QStringList{number})
                return entry;
        return nullptr;
    };
    TimelineEntryCall* missedEntry = byNumber(QStringLiteral("2145550199"));
    TimelineEntryCall* receivedEntry = byNumber(QStringLiteral("ann.lee"));
    TimelineEntryCall* placedEntry = byNumber(QStringLiteral("2145550102"));
    ASSERT_TRUE(missedEntry && receivedEntry && placedEntry);
    EXPECT_TRUE(missedEntry->isMissed());
    EXPECT_TRUE(missedEntry->hasNewComms());
    EXPECT_EQ(missedEntry->direction(), Ulm::Data::Comms::Incoming);
    ASSERT_NE(missedEntry->getContact(), nullptr);
    EXPECT_TRUE(missedEntry->getContact()->isTemporary()) << "a number nobody holds has a temporary contact";
    EXPECT_FALSE(receivedEntry->isMissed());
    EXPECT_EQ(receivedEntry->direction(), Ulm::Data::Comms::Incoming);
    EXPECT_FALSE(placedEntry->isMissed());
    EXPECT_EQ(placedEntry->direction(), Ulm::Data::Comms::Outgoing);
    EXPECT_EQ(placedEntry->getContact(), ben.data());
    EXPECT_GE(placedEntry->getDuration(), 0);

    struct Case {
        Ulm::Data::Comms::CallLogDirection direction;
        QList<TimelineEntryCall*> shown;
    };
    for (const Case& c : {Case{Ulm::Data::Comms::CallLogMissed, {missedEntry}},
                          Case{Ulm::Data::Comms::CallLogPlaced, {placedEntry}},
                          Case{Ulm::Data::Comms::CallLogReceived, {receivedEntry}},
                          Case{Ulm::Data::Comms::CallLogNone, all}}) {
        SCOPED_TRACE(int(c.direction));
        timeline->callLogFilterChanged(c.direction);
        QList<TimelineEntryCall*> shown = calls();
        QList<TimelineEntryCall*> wanted = c.shown;
        std::sort(shown.begin(), shown.end());
        std::sort(wanted.begin(), wanted.end());
        EXPECT_EQ(shown, wanted);
    }
    // A call that ends while a filter holds it back joins the list once the filter lets it.
    timeline->callLogFilterChanged(Ulm::Data::Comms::CallLogMissed);
    CommunicationSession* later = SessionScript::startCall(session, QStringLiteral("2145550102"), false, false);
    hangUp(later);
    EXPECT_EQ(calls().size(), 1);
    timeline->callLogFilterChanged(Ulm::Data::Comms::CallLogNone);
    EXPECT_EQ(calls().size(), 4);
}

} // namespace

#include <QJSEngine>

namespace {

// A stored contact that a script receives (as from a method of the program that returns it)
// outlives the script's garbage collection: its store still holds it afterwards.
TEST(CoreContacts, AContactHandedToAScriptOutlivesItsGarbageCollection)
{
    ensureApplication();
    Ulm::Client client(nullptr, nullptr);
    Ulm::Sessions::SessionManagerBase* session = client.openSession(Ulm::Sessions::SessionParts());
    Ulm::Contacts::Contacts* store = session->contactsManager().data();
    QPointer<Ulm::Contacts::IContact> ben(
            store->putContact(QStringLiteral("demo-ben"), QStringLiteral("Ben Kato"), QString()).data());
    {
        QJSEngine engine;
        engine.globalObject().setProperty(QStringLiteral("contact"), engine.newQObject(ben.data()));
        engine.evaluate(QStringLiteral("contact = null"));
        engine.collectGarbage();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(ben);
    EXPECT_EQ(store->getContact(QStringLiteral("demo-ben")).data(), ben.data());
    EXPECT_EQ(ben->getDisplayName(), QStringLiteral("Ben Kato"));
}

} // namespace

#include "outside/ulm/Models/TimelineEntryVoiceMail.h"

namespace {

// A voicemail of the library reaches the history with what the voicemail panel shows: the
// caller's number, its length as "m:ss" and its transcription.
TEST_F(SimulatedCalls, AVoicemailEntryCarriesItsNumberLengthAndTranscription)
{
    Ulm::Communications::VoicemailSummary voicemail;
    voicemail.id = QStringLiteral("VM_1");
    voicemail.number = QStringLiteral("2145550102");
    voicemail.time = QDateTime::currentDateTime();
    voicemail.seconds = 66;
    voicemail.transcript = QStringLiteral("Hi, it is Ben, call me back.");
    timeline->takeVoicemails({voicemail});
    Ulm::Models::TimelineEntryVoiceMail* entry = nullptr;
    for (int row = 0; row < timeline->rowCount() && !entry; ++row)
        entry = qobject_cast<Ulm::Models::TimelineEntryVoiceMail*>(
                timeline->index(row).data(Ulm::Models::Timeline::TimelineEntryRole).value<QObject*>());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->property("phone").toString(), QStringLiteral("2145550102"));
    EXPECT_EQ(entry->property("formattedDuration").toString(), QStringLiteral("1:06"));
    EXPECT_EQ(entry->property("transcriptionText").toString(), voicemail.transcript);
    EXPECT_EQ(entry->getContact(), ben.data());
    EXPECT_EQ(ben->getLabelForNumber(voicemail.number), QStringLiteral("work"));
}

} // namespace

#include "outside/ulm/KrwSCA/KrwScaCallController.h"

namespace {

// The carrier's park service, called at "**25": it parks the user's call at the extension keyed
// on the code's call, closed by "#" ("*" starts over); 2 to 8 digits are taken. The code's call
// ends either way; a call not parked stays with the user.
struct ParkToExtension : SimulatedCalls {
    // Calls Ben and then "**25"; the code's call is connected and Ben waits on hold.
    void dialPark()
    {
        toBen = SessionScript::startCall(session, QStringLiteral("2145550102"), false, false);
        SessionScript::answer(toBen);
        ASSERT_TRUE(SessionScript::runServiceCode(session, QStringLiteral("**25")));
        for (CommunicationSession* each : session->commsSessionController()->sessions())
            if (each != toBen && each->getCall() && !each->hasEnded())
                codeCall = each;
        ASSERT_TRUE(codeCall);
        ASSERT_EQ(codeCall->getCall()->getState(), 3);
        ASSERT_EQ(toBen->getCall()->getState(), 7);
    }
    bool ended(const QPointer<CommunicationSession>& s) const
    {
        return !s || s->hasEnded() || !session->commsSessionController()->sessions().contains(s);
    }
    QString parked() const { return session->getKrwScaCallController()->parkedNumber(); }

    QPointer<CommunicationSession> toBen;
    QPointer<CommunicationSession> codeCall;
};

TEST_F(ParkToExtension, TheKeyedExtensionDecidesWhetherTheCallIsParked)
{
    const struct {
        const char* keys;
        bool oneSequence;  // all tones in one request, else one request per tone
        bool parks;
    } cases[] = {
        {"1234#", false, true},
        {"1234#", true, true},
        {"12#", false, true},
        {"12345678#", false, true},
        {"1#", false, false},
        {"123456789#", false, false},
        {"#", false, false},
        {"9999999*1234#", false, true},  // "*" clears the mistake
        {"1234*#", false, false},        // ... and what was right
        {"1#1234#", true, false},        // the first "#" ends the request
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        session->getKrwScaCallController()->setParkedNumber(QString());
        dialPark();
        const QString keys = QString::fromLatin1(c.keys);
        for (int at = 0; at < keys.size(); ++at) {
            // Nothing is parked before the "#".
            EXPECT_TRUE(parked().isEmpty());
            EXPECT_FALSE(ended(toBen));
            if (c.oneSequence) {
                codeCall->getCall()->appendDTMFSequence(keys);
                break;
            }
            codeCall->getCall()->appendDTMFSequence(keys.mid(at, 1));
        }
        QTRY_VERIFY_WITH_TIMEOUT(ended(codeCall), 10000);
        QCoreApplication::processEvents();
        // The service's number is no contact of the user's.
        for (const auto& stored : session->contactsManager()->storedContacts())
            EXPECT_FALSE(stored && stored->getDisplayName().contains(QLatin1Char('*'))) << stored->getDisplayName().toStdString();
        if (c.parks) {
            EXPECT_TRUE(ended(toBen));
            EXPECT_EQ(parked(), QStringLiteral("2145550102"));
        } else {
            EXPECT_TRUE(parked().isEmpty());
            ASSERT_FALSE(ended(toBen));
            EXPECT_EQ(live(), 1);
            hangUp(toBen);
        }
        QTRY_COMPARE_WITH_TIMEOUT(live(), 0, 10000);
    }
}

TEST_F(ParkToExtension, NothingIsParkedWhenTheRequestEndsOrWaitsOrNoCallIsLeft)
{
    // The user hangs up the code's call before "#".
    dialPark();
    codeCall->getCall()->appendDTMFSequence(QStringLiteral("1234"));
    hangUp(codeCall);
    EXPECT_TRUE(parked().isEmpty());
    ASSERT_FALSE(ended(toBen));
    hangUp(toBen);

    // Ben hangs up while the extension is keyed: "#" parks nothing and ends the code's call.
    dialPark();
    codeCall->getCall()->appendDTMFSequence(QStringLiteral("1234"));
    hangUp(toBen);
    codeCall->getCall()->appendDTMFSequence(QStringLiteral("#"));
    QTRY_VERIFY_WITH_TIMEOUT(ended(codeCall), 10000);
    EXPECT_TRUE(parked().isEmpty());

    // No "#" within the service's wait: the code's call ends, and later tones park nothing.
    Ulm::Simulator::scenario().parkExtensionWaitMs = 200;
    dialPark();
    codeCall->getCall()->appendDTMFSequence(QStringLiteral("1234"));
    QPointer<Ulm::MediaEngine::Call> code = codeCall->getCall();
    QTRY_VERIFY_WITH_TIMEOUT(ended(codeCall), 10000);
    if (code)
        code->appendDTMFSequence(QStringLiteral("#"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(parked().isEmpty());
    ASSERT_FALSE(ended(toBen));
    hangUp(toBen);
}

} // namespace
