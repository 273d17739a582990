// The hub page's document of a session, read back as JSON: the one-to-one and group documents,
// state changes (hold, call loss), hostile contact fields, sessions without a contact, the hub's
// enabled and visible states, and that the document never reaches the log.
#include "outside/ulm/Contacts/Contact.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Controllers/ChatInterface.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/Data/CommsSessionParticipant.h"
#include "outside/ulm/MediaEngine/Call.h"
#include "outside/ulm/Models/CommsSessionParticipants.h"
#include "outside/ulm/Utils/JsonBuilder.h"
#include "tests/ui/LogCapture.h"
#include "tests/ui/SessionUiDataFixture.h"
#include "ui/pc/Utils/CommunicationSessionUiData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using Session = Ulm::Controllers::CommunicationSession;
using Utils::CommunicationSessionUiData;

// The document as the page gets it; fails the test when it is no JSON object.
QJsonObject document(const CommunicationSessionUiData& data)
{
    // Both checks are non-fatal, so a caller still gets a value: text that does not parse leaves a
    // null document, whose object() is an empty QJsonObject. An empty contextualJson() counts as a
    // parse error too, so tests expecting no document look at the text or at hubJsonRoot()
    // instead.
    QJsonParseError error{};
    const QJsonDocument parsed = QJsonDocument::fromJson(data.contextualJson().toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    EXPECT_TRUE(parsed.isObject());
    return parsed.object();
}

// Reads a string two levels down. A missing group, a missing key and a value that is no string all
// come back as an empty QString, so comparing with QString() cannot tell an absent field from an
// empty one; the tests use contains() where that difference matters.
QString at(const QJsonObject& object, const QString& group, const QString& key)
{
    return object.value(group).toObject().value(key).toString();
}

// Two known people around the base fixture's session: the signed-in user and the other side. Each
// test builds its own Hub as a local, adjusts the contacts or the call, and then calls make() and
// initializeHubJson().
struct Hub : UiTest::SessionUiDataFixture {
    Hub() : UiTest::SessionUiDataFixture("tessel-hub")
    {
        // A first and a last name are expected back joined by a comma, "Una,Owen", while the
        // fourth argument is the display name with a space. The two spellings show which source
        // the document used.
        own = session->contactsManager()->getOwnContact();
        own->setNames(QStringLiteral("Una"), QString(), QStringLiteral("Owen"), QStringLiteral("Una Owen"));
        own->setAddress(QStringLiteral("una@example.com"));
        // The address and the email field differ on purpose (una@ against una.owen@), so a
        // document that took the email from the address would fail.
        own->setHubField("feUserId", QStringLiteral("fe-una"));
        own->setHubField("email", QStringLiteral("una.owen@example.com"));
        own->setHubField("sipAddress", QStringLiteral("sip:una@example.com"));
        // Entry type 27 is expected as user_Number and 28 as user_phone_mobile. The last digits
        // differ so that swapped fields are noticed.
        own->setTypedEntries({{27, QStringLiteral("+15550200")}, {28, QStringLiteral("+15550201")}});
        // The cast shares ownership with the fixture's pointer and would give null for another
        // kind of contact; the setters below rely on it succeeding.
        ann = contact.dynamicCast<Ulm::Contacts::Contact>();
        ann->setNames(QStringLiteral("Ann"), QString(), QStringLiteral("Lee"), QStringLiteral("Ann Lee"));
        ann->setHubField("email", QStringLiteral("ann.lee@example.com"));
        ann->setHubField("sipAddress", QStringLiteral("sip:ann@example.com"));
        ann->setTypedEntries({{29, QStringLiteral("+15550300")}});
    }
    Ulm::Contacts::OwnContact* own = nullptr;
    QSharedPointer<Ulm::Contacts::Contact> ann;
};

TEST(SessionHubData, OneToOneStartsAsAnExpandedGadgetWhileANewContactIsEntered)
{
    Hub f;
    // State 0 has neither the Chat nor the Call flag. With card mode 2, set before the document is
    // built, the type becomes "gadget" and the subtype "expanded".
    CommunicationSessionUiData& data = f.make(0);
    data.setContactCardMode(2);
    data.initializeHubJson(false);
    const QJsonObject json = document(data);
    EXPECT_EQ(json.value("type").toString(), QStringLiteral("gadget"));
    EXPECT_EQ(json.value("subtype").toString(), QStringLiteral("expanded"));
    // Checked with contains() because the field may well be empty for a new contact; what counts
    // is that the key exists.
    EXPECT_TRUE(json.value("buddy_profile").toObject().value("address").toObject().contains("postal"));
    EXPECT_TRUE(json.value("user_profile").toObject().contains("avatar"));
    EXPECT_FALSE(json.contains("feId")) << "no refresh while the card is new";

    // Attached after the first build, so the counts cover the repeated calls alone: false on an
    // existing document stays silent, true emits one signal.
    QSignalSpy changed(&data, &CommunicationSessionUiData::contextualJsonChanged);
    data.initializeHubJson(false);
    EXPECT_EQ(changed.count(), 0);
    data.initializeHubJson(true);
    EXPECT_EQ(changed.count(), 1) << "an existing document is only announced again";
}

TEST(SessionHubData, OneToOneChatCarriesBothPeopleAndTheirNumbers)
{
    Hub f;
    CommunicationSessionUiData& data = f.make(Session::Chat);
    // Attached before the build, so the many fields written by it must add up to a single
    // announcement.
    QSignalSpy changed(&data, &CommunicationSessionUiData::contextualJsonChanged);
    data.initializeHubJson(false);
    EXPECT_EQ(changed.count(), 1);
    const QJsonObject json = document(data);
    EXPECT_EQ(json.value("type").toString(), QStringLiteral("chat"));
    EXPECT_EQ(json.value("subtype").toString(), QString());
    EXPECT_EQ(json.value("feId").toString(), QStringLiteral("fe-una"));
    // contextId is the other side's address, while feId above belongs to the signed-in user.
    EXPECT_EQ(json.value("contextId").toString(), QStringLiteral("ann@example.com"));
    EXPECT_EQ(at(json, "user_profile", "name"), QStringLiteral("Una,Owen"));
    EXPECT_EQ(at(json, "user_profile", "email"), QStringLiteral("una.owen@example.com"));
    EXPECT_EQ(at(json, "user_profile", "user_Number"), QStringLiteral("+15550200"));
    EXPECT_EQ(at(json, "user_profile", "user_phone_mobile"), QStringLiteral("+15550201"));
    EXPECT_EQ(at(json, "user_profile", "user_sip"), QStringLiteral("sip:una@example.com"));
    EXPECT_EQ(at(json, "buddy_profile", "name"), QStringLiteral("Ann,Lee"));
    // Ann has a single number, of type 29, and it is expected under both phone keys.
    EXPECT_EQ(at(json, "buddy_profile", "phone"), QStringLiteral("+15550300"));
    EXPECT_EQ(at(json, "buddy_profile", "remote_phone_personal"), QStringLiteral("+15550300"));
    EXPECT_EQ(at(json, "buddy_profile", "remote_sip"), QStringLiteral("sip:ann@example.com"));
    // make() got no call here, so there is no remote number to report.
    EXPECT_EQ(json.value("remote_Number").toString(), QString());
    EXPECT_EQ(json.value("srcId").toString(), QString());

    // A contact with only a first name is called by its display name.
    f.ann->setLastName(QString());
    // The session's signal triggers the refresh, and the document is read right after it without
    // running an event loop, so the update has to happen inside the emit.
    emit f.core->contactChanged();
    EXPECT_EQ(at(document(data), "buddy_profile", "name"), QStringLiteral("Ann Lee"));
    // Taken after the first refresh has settled the new name, so the second signal finds the same
    // field values.
    const int before = changed.count();
    emit f.core->contactChanged();
    EXPECT_EQ(changed.count(), before) << "an unchanged refresh announces nothing";
}

TEST(SessionHubData, HoldWithAnActiveChatNestsThePhoneFieldsAndCallLossEndsTheCall)
{
    Hub f;
    // The pointer is kept because the test moves the call through further states after make() has
    // received it.
    auto* call = new Ulm::MediaEngine::Call(7);
    call->setIncoming(true);
    call->setPhoneNumber(QStringLiteral("+15550300"));
    call->setCallerId(QStringLiteral("Ann Lee <+15550300>"));
    CommunicationSessionUiData& data = f.make(Session::Chat | Session::Call, call);
    // Whether the chat is active decides where the phone fields go: inside user_profile while it
    // is, at the top level once it is not.
    f.core->setChatActive(true);
    data.initializeHubJson(false);
    EXPECT_EQ(document(data).value("subtype").toString(), QStringLiteral("callIncoming"));

    QSignalSpy changed(&data, &CommunicationSessionUiData::contextualJsonChanged);
    // The flags passed to changeState are the ones already set, yet the document has to follow the
    // call's new state. Both steps together may announce just one change.
    call->setState(7);
    f.core->changeState(Session::Chat | Session::Call);
    ASSERT_EQ(changed.count(), 1);
    QJsonObject json = document(data);
    EXPECT_EQ(json.value("type").toString(), QStringLiteral("call"));
    EXPECT_EQ(json.value("subtype").toString(), QStringLiteral("callHold"));
    EXPECT_EQ(json.value("callerId").toString(), QStringLiteral("Ann Lee <+15550300>"));
    EXPECT_EQ(at(json, "user_profile", "user_sip"), QStringLiteral("sip:una@example.com"));
    EXPECT_FALSE(json.contains("user_sip")) << "nested while the chat is active";

    // State 10 is tried right after the hold, so this covers 7 followed by 10 and not 10 by
    // itself.
    call->setState(10);
    f.core->changeState(Session::Chat | Session::Call);
    EXPECT_EQ(document(data).value("subtype").toString(), QStringLiteral("callUnHold"));

    // The Call flag goes while Chat stays. The document keeps the type "call" and reports
    // "callEnded" instead of falling back to "chat", and user_sip moves to the top level.
    f.core->setChatActive(false);
    f.core->changeState(Session::Chat);
    json = document(data);
    EXPECT_EQ(json.value("type").toString(), QStringLiteral("call"));
    EXPECT_EQ(json.value("subtype").toString(), QStringLiteral("callEnded"));
    EXPECT_EQ(json.value("user_sip").toString(), QStringLiteral("sip:una@example.com")) << "flat without chat";
}

TEST(SessionHubData, AStateChangeBeforeTheHubOpenedStartsNoDocument)
{
    Hub f;
    CommunicationSessionUiData& data = f.make(Session::Chat);
    QSignalSpy changed(&data, &CommunicationSessionUiData::contextualJsonChanged);
    // Without a document there is nothing to update: the change must neither create a partial one
    // nor emit. The later build reads the session's current flags, so it starts directly as
    // "call".
    f.core->changeState(Session::Chat | Session::Call);
    EXPECT_TRUE(data.hubJsonRoot().isEmpty());
    EXPECT_EQ(changed.count(), 0);
    data.initializeHubJson(false);
    const QJsonObject json = document(data);
    EXPECT_EQ(json.value("type").toString(), QStringLiteral("call"));
    EXPECT_TRUE(json.value("buddy_profile").toObject().contains("address")) << "the initial fields are there";
}

TEST(SessionHubData, HostileContactFieldsStayValidEscapedJson)
{
    Hub f;
    // Quotes, backslashes and control characters must be escaped in JSON, and the 10000 letters
    // would reveal a length limit. A hex escape swallows every hex digit after it, so \x1f has to
    // stay in front of the backslash of \n.
    const QString hostile = QStringLiteral("\"quoted\" \\back\\ \x01\x1f\n<script>alert(1)</script>") +
                            QString(10000, QLatin1Char('x'));
    // With an empty last name the document falls back to the display name, so no comma is added
    // and the name can be compared with the whole string.
    f.ann->setNames(hostile, QString(), QString(), hostile);
    f.ann->setHubField("email", hostile);
    f.ann->setAddress(hostile);
    CommunicationSessionUiData& data = f.make(Session::Chat);
    data.initializeHubJson(false);
    const QJsonObject json = document(data);
    EXPECT_EQ(at(json, "buddy_profile", "name"), hostile);
    EXPECT_EQ(at(json, "buddy_profile", "email"), hostile);
    EXPECT_EQ(json.value("contextId").toString(), hostile);
}

TEST(SessionHubData, GroupDocumentRunsFromInitialToUpdateWithItsParticipants)
{
    Hub f;
    auto* chat = new Ulm::Controllers::ChatInterface(1);
    // The group's contextId is expected to be the part of this address before the @, "room42".
    chat->setIdentity(QStringLiteral("room42@conference.example.com"), QString(), QString(), QString());
    auto* call = new Ulm::MediaEngine::Call(9);
    call->setPhoneNumber(QStringLiteral("+15550999"));
    CommunicationSessionUiData& data = f.make(Session::Chat | Session::GroupChat, call, chat);
    auto* participants = new Ulm::Models::CommsSessionParticipants;
    // The third argument sets the user apart from the others: three participants are added, and
    // the page's list must hold two.
    participants->addParticipant(f.own, 1, true);
    Ulm::Data::CommsSessionParticipant* annIn = participants->addParticipant(f.ann.data(), 2);
    // The role puts Ann in the call, so her entry carries the call's number, +15550999, beside her
    // own +15550300. Bob gets no role and his phone stays empty.
    annIn->setCallParticipantRole(Ulm::Data::CommsSessionParticipant::CallMemberRole);
    auto bob = f.session->contactsManager()->putContact("bob", "Bob Ray", "bob@example.com");
    participants->addParticipant(bob.data(), 3);
    f.core->setParticipants(participants);

    data.initializeHubJson(false);
    QJsonObject json = document(data);
    EXPECT_EQ(json.value("type").toString(), QStringLiteral("groupChat"));
    EXPECT_EQ(json.value("subtype").toString(), QStringLiteral("initial"));
    EXPECT_EQ(json.value("contextId").toString(), QStringLiteral("room42"));
    EXPECT_EQ(at(json, "user_profile", "name"), QStringLiteral("Una,Owen"));
    const QJsonArray list = json.value("participants").toArray();
    // Fatal, because the checks below read entries 0 and 1.
    ASSERT_EQ(list.size(), 2) << "the user is no participant of the page";
    const QJsonObject first = list.at(0).toObject();
    EXPECT_EQ(first.value("contextFeId").toString(), QString());
    EXPECT_EQ(first.value("feId").toString(), QStringLiteral("fe-una"));
    EXPECT_EQ(at(first, "buddy_profile", "name"), QStringLiteral("Ann,Lee"));
    EXPECT_EQ(at(first, "buddy_profile", "remote_Number"), QStringLiteral("+15550999")) << "in the call";
    EXPECT_EQ(at(first, "buddy_profile", "remote_phone_personal"), QStringLiteral("+15550300"));
    EXPECT_EQ(at(list.at(1).toObject(), "buddy_profile", "phone"), QString()) << "not in the call";

    QSignalSpy changed(&data, &CommunicationSessionUiData::contextualJsonChanged);
    auto cid = f.session->contactsManager()->putContact("cid", "Cid Moe", "cid@example.com");
    participants->addParticipant(cid.data(), 4);
    // At least one signal is asked for, since a single addition may be announced in several steps.
    EXPECT_GE(changed.count(), 1);
    json = document(data);
    EXPECT_EQ(json.value("subtype").toString(), QStringLiteral("update"));
    EXPECT_EQ(json.value("participants").toArray().size(), 3);
    // A further modification must not turn the subtype back to "initial".
    data.hubJsonModified(false);
    EXPECT_EQ(document(data).value("subtype").toString(), QStringLiteral("update"));
}

TEST(SessionHubData, SessionWithoutAContactObjectDropsTheDocumentAndTheHub)
{
    Hub f;
    CommunicationSessionUiData& data = f.make(Session::Chat);
    data.initializeHubJson(false);
    data.setHubEnabled(true);
    ASSERT_TRUE(data.hubEnabled());
    ASSERT_FALSE(data.hubJsonRoot().isEmpty());

    // A bare number: the session has no contact object.
    Ulm::Controllers::CommunicationSession bare{Ulm::Contacts::ContactPtr()};
    // bare is declared before numberOnly and f before both. Locals are destroyed in reverse order,
    // so the session, factory and manager passed as raw pointers outlive the object using them.
    bare.setInitialState(Session::Call);
    CommunicationSessionUiData numberOnly(&bare, f.factory.get(), f.session.get(), nullptr);
    // Enabled first on purpose: the attempt to build a document without a contact must leave the
    // hub disabled as well as the document empty.
    numberOnly.setHubEnabled(true);
    numberOnly.initializeHubJson(false);
    EXPECT_TRUE(numberOnly.hubJsonRoot().isEmpty());
    EXPECT_FALSE(numberOnly.hubEnabled());
    EXPECT_TRUE(numberOnly.contextualJson().isEmpty());

    // Turning into a group chat by state drops the document too.
    f.core->changeState(Session::Chat | Session::GroupChat);
    EXPECT_TRUE(data.hubJsonRoot().isEmpty());
    EXPECT_FALSE(data.hubEnabled());
}

TEST(SessionHubData, EnablingFollowsSetting62AndDisablingLeavesIt)
{
    Hub f;
    CommunicationSessionUiData& data = f.make(Session::Chat);
    // Shown beforehand so that enabling the hub has a chat pane to hide.
    data.setRightPaneChatVisible(true);
    QSignalSpy enabled(&data, &CommunicationSessionUiData::hubEnabledChanged);
    data.setHubEnabled(true);
    EXPECT_EQ(enabled.count(), 1);
    EXPECT_TRUE(data.hubVisible()) << "setting 62 defaults to shown";
    EXPECT_FALSE(data.rightPaneChatVisible());
    data.setHubEnabled(true);
    EXPECT_EQ(enabled.count(), 1);

    // Disabling hides the hub without storing anything; an invalid QVariant means that setting 62
    // has no stored value.
    data.setHubEnabled(false);
    EXPECT_FALSE(data.hubVisible());
    EXPECT_FALSE(f.storedUserSetting(62).isValid()) << "not written by enabling or disabling";

    // The user opened and closed the hub once: setting 62 false.
    data.setHubVisible(true, true);
    data.setHubVisible(false, true);
    // Validity is checked first because toBool() on an invalid QVariant is false as well and would
    // pass for a stored false.
    ASSERT_TRUE(f.storedUserSetting(62).isValid());
    ASSERT_FALSE(f.storedUserSetting(62).toBool());
    data.setHubEnabled(true);
    // Enabled and visible are separate states: the stored false keeps the hub hidden although it
    // is enabled.
    EXPECT_TRUE(data.hubEnabled());
    EXPECT_FALSE(data.hubVisible());
}

TEST(SessionHubData, TheDocumentNeverReachesTheLog)
{
    // Declared before the fixture, so messages from building the session and its contacts are
    // captured too.
    UiTest::LogCapture log;
    Hub f;
    CommunicationSessionUiData& data = f.make(Session::Chat);
    data.initializeHubJson(false);
    // Reading the document is what logs the "Returning JSON" line, so this call must come before
    // the log is searched.
    EXPECT_FALSE(data.contextualJson().isEmpty());
    EXPECT_TRUE(log.containsStart(QtInfoMsg, QStringLiteral("Returning JSON for Hub webview: ")));
    // The prefix +15550 covers each number the fixture sets, for example +15550200 and +15550300.
    // Fatal messages are left out, as they end the program.
    for (QtMsgType type : {QtDebugMsg, QtInfoMsg, QtWarningMsg, QtCriticalMsg})
        for (const QString& line : log.lines(type))
            EXPECT_FALSE(line.contains(QStringLiteral("ann.lee@example.com")) || line.contains(QStringLiteral("+15550")))
                    << line.toStdString();
}

TEST(SessionHubData, JsonBuilderSetsPathsAndReportsChanges)
{
    QVariantMap map;
    // The builder writes straight into the map it is given, so the map has to outlive it and shows
    // each set() at once.
    Ulm::Utils::JsonBuilder builder(&map);
    EXPECT_FALSE(builder.hasChanges());
    builder.set(QStringLiteral("type"), QStringLiteral("x"));
    // A path creates the maps it passes through: "a" and "b" do not exist before this call.
    builder.set({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, 1);
    EXPECT_TRUE(builder.hasChanges());
    EXPECT_EQ(map.value("a").toMap().value("b").toMap().value("c").toInt(), 1);

    // Changes are counted per builder and measured against what the map already holds. A new
    // builder setting the same values therefore reports none, which is how an unchanged refresh
    // can be recognised.
    Ulm::Utils::JsonBuilder again(&map);
    again.set(QStringLiteral("type"), QStringLiteral("x"));
    again.set({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, 1);
    EXPECT_FALSE(again.hasChanges());
    again.set({QStringLiteral("type"), QStringLiteral("inner")}, QString()); // a text on the path becomes a map
    EXPECT_TRUE(again.hasChanges());
    // The text "x" gives way to a map with the one key "inner". An empty value still counts as a
    // change, because the key is new.
    EXPECT_EQ(map.value("type").toMap().size(), 1);
    const QJsonObject parsed = QJsonDocument::fromJson(Ulm::Utils::JsonBuilder::toString(map, false).toUtf8()).object();
    EXPECT_EQ(parsed.value("a").toObject().value("b").toObject().value("c").toInt(), 1);
}

} // namespace
