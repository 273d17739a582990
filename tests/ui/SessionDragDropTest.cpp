// Drag and drop onto sessions (drop kinds, refused payloads, the question box and what its
// buttons do), the delayed participant adder, the small selection and timeline helpers, the
// session state watcher and the whole keyboard-shortcut table.
#include "outside/ulm/Contacts/Contact.h"
#include "outside/ulm/Controllers/CommsSessionController.h"
#include "outside/ulm/Presence/PresenceData.h"
#include "outside/ulm/Sessions/SubSession.h"
#include "tests/ui/ChildProcess.h"
#include "tests/ui/LogCapture.h"
#include "tests/ui/SessionUiDataFixture.h"
#include "ui/pc/Utils/AggregationEnabler.h"
#include "ui/pc/Utils/CommunicationsDragDropHandler.h"
#include "ui/pc/Utils/DelayedAddParticipant.h"
#include "ui/pc/Utils/KeyboardShortcuts.h"
#include "ui/pc/Utils/SessionStateWatcherEnabler.h"
#include "ui/pc/Utils/TimelineUiHelper.h"

#include <QAction>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using Handler = Utils::CommunicationsDragDropHandler;
using Session = Ulm::Controllers::CommunicationSession;

// Runs what is due now, deferred deletions included.
void settle()
{
    // One round is not enough: a handler or destructor run in one round may post more events,
    // which the next round delivers. Five rounds are a fixed bound, with no waiting, so a timer
    // that falls due later is not covered.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        // processEvents leaves deleteLater requests alone when no event loop is running, as in a
        // plain test body, so they are sent here by name. The null receiver means objects of the
        // whole thread.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Contacts 11 (Ann), 12 (Bo), 13 (Cy, offline) and the sessions a test starts with them.
struct DropFixture {
    // The contacts go into the contacts manager of the same session that make() hands to the
    // handler, which is how the handler can resolve the ids 11, 12 and 13. Any other id, such as
    // 999, is unknown to it.
    DropFixture()
    {
        ann = putContact("11", "Ann", "ann@example.com", "5550000011");
        bo = putContact("12", "Bo", "bo@example.com", "5550000012");
        cy = putContact("13", "Cy", "cy@example.com", "5550000013");
        // State 2 is what makes isAnyContactOffline("13") true later on. Ann and Bo get no
        // publication and do not count as offline.
        Ulm::Presence::PresenceData::Publication offline;
        offline.state = 2;
        cy->getPresence()->publishAdvancedPresence(offline);
    }
    // The destructor body runs before the members are destroyed, so the handler goes while the
    // session it was given still exists.
    ~DropFixture() { delete handler; }
    // Each contact gets a phone number because a drop of contacts onto a call is refused for a
    // contact that has none. A test that needs that case blanks the number itself.
    Ulm::Contacts::ContactPtr putContact(const char* id, const char* name, const char* address, const char* phone)
    {
        Ulm::Contacts::ContactPtr contact = f.session->contactsManager()->putContact(id, name, address);
        contact->setDefaultPhoneNumber(QString::fromLatin1(phone));
        return contact;
    }
    // A negative callState starts the session without a call object; zero or more makes one in
    // that state. The session state and the call are independent, so a Chat session can carry a
    // call.
    Session* start(const Ulm::Contacts::ContactPtr& contact, uint state, int callState = -1)
    {
        Ulm::MediaEngine::Call* call = nullptr;
        if (callState >= 0) {
            call = new Ulm::MediaEngine::Call(++callId, 0);
            call->setState(callState);
        }
        return controller()->startSession(contact, state, false, 0, call);
    }
    Ulm::Controllers::CommsSessionController* controller() const { return f.session->commsSessionController(); }
    // Replaces the handler of an earlier call, so a reference returned before is no longer valid.
    // On the first call handler is null and the delete does nothing.
    Handler& make(bool transferOnDrop)
    {
        delete handler;
        handler = new Handler(f.session.get(), transferOnDrop, nullptr, nullptr);
        return *handler;
    }
    // The labels of the open question box's buttons, and the box.
    Dialogs::MessageWindow* box() const { return UiTest::visibleMessageBox(); }
    // Finds a button by its exact label and returns null when there is none. The button belongs to
    // the box, so the pointer must not be used once the box is deleted.
    static QPushButton* button(Dialogs::MessageWindow* box, const QString& label)
    {
        for (QAbstractButton* b : box->ui_message_window_dialog.buttonBox->buttons())
            if (b->text() == label)
                return qobject_cast<QPushButton*>(b);
        return nullptr;
    }

    // Declared first and so destroyed last: the contact pointers below are released while the
    // fixture still stands.
    UiTest::SessionUiDataFixture f;
    Ulm::Contacts::ContactPtr ann, bo, cy;
    Handler* handler = nullptr;
    // Raised before use, so the first call made gets id 901 and no two calls of a fixture share an
    // id.
    int callId = 900;
};

// The kind comes from two things: whether the text names one id or several, and the flag that
// tells contacts (true) from communications (false).
TEST(SessionDragDrop, DropKindsAndMergedSelections)
{
    EXPECT_EQ(Handler::getDropType("7", false), Handler::SingleCommunication);
    EXPECT_EQ(Handler::getDropType("7", true), Handler::SingleContact);
    EXPECT_EQ(Handler::getDropType("7,8", false), Handler::MultipleCommunications);
    EXPECT_EQ(Handler::getDropType("7,8", true), Handler::MultipleContacts);
    DropFixture d;
    Handler& h = d.make(true);
    // An empty side must add no comma, or the merged text would contain an empty id.
    EXPECT_EQ(h.mergeSelections("", "5"), "5");
    EXPECT_EQ(h.mergeSelections("3", ""), "3");
    EXPECT_EQ(h.mergeSelections("3", "5,6"), "3,5,6");
}

TEST(SessionDragDrop, PayloadsFromOtherProgramsAreReadIdByIdAndUnknownIdsDropped)
{
    DropFixture d;
    Handler& h = d.make(true);
    struct Case {
        QByteArray payload;
        const char* kept;
    };
    // An id is kept only if the text between commas is plain digits and names a known contact; a
    // bad one is dropped and its neighbours stay. " 11", "+11" and "0x0b" could all be read as 11
    // by a lenient number parser, and here they give nothing. "11,12) OR 1=1" splits into "11",
    // which stays, and "12) OR 1=1", which goes as a whole instead of being cut to 12.
    const Case cases[] = {
        {"11", "11"},
        {"11,12", "11,12"},
        {"11,999,12", "11,12"},
        {"11,,12", "11,12"},
        {"abc", ""},
        {"11;12", ""},
        {" 11", ""},
        {"0x0b", ""},
        {"+11", ""},
        {"11,12) OR 1=1", "11"},
        {"99999999999999999999", ""},
        {"-1", ""},
        // Qt reads UTF-8 text up to the first NUL byte.
        {QByteArray("11\0,12", 6), "11"},
    };
    for (const Case& c : cases) {
        // What a drop target reads from the drag: the text of the program's own format.
        QMimeData mime;
        mime.setData("application/qelt.contact", c.payload);
        const QString text = QString::fromUtf8(mime.data("application/qelt.contact"));
        EXPECT_EQ(h.sanitizeIds(text), QString::fromLatin1(c.kept)) << c.payload.toStdString();
    }
    // Very long lists are refused as a whole.
    QStringList many;
    // The <= makes one entry more than the limit. Each entry is the valid id 11, so only the
    // number of entries can be the ground for refusal.
    for (int i = 0; i <= Handler::kMaxDroppedIds; ++i)
        many << "11";
    EXPECT_TRUE(h.sanitizeIds(many.join(',')).isEmpty());
    // One character over the length limit and without a comma, so the limit on the number of ids
    // plays no part.
    EXPECT_TRUE(h.sanitizeIds(QString(Handler::kMaxDropTextLength + 1, QLatin1Char('1'))).isEmpty());

    // A drop that names nobody is refused and does nothing; unknown ids never reach the session.
    d.ann->setChatAddress(QStringLiteral("ann@example.com"));
    Session* target = d.start(d.ann, Session::Chat);
    // With the right to invite in place, the refusal below comes from the ids and not from missing
    // rights.
    target->setAllowedToInvite(true);
    EXPECT_FALSE(h.checkDropAllowed(target, "999,1000", true));
    // Called although the check has just refused the drop: the handler has to filter the ids
    // itself and not count on its caller having asked first.
    h.handleDropOnCommunication(target, "999,1000", true);
    h.handleDropOnCommunication(target, "12,999,13", true);
    // The whole filtered list is compared, so a call made by the first drop would show up as an
    // extra entry. From "12,999,13" the order is kept and 999 is gone. Cy is offline and still
    // added, since this target is a chat and not a room.
    EXPECT_EQ(target->calls().filter("addParticipants"), (QStringList{"addParticipants 12,13 "}));
    // Only text in the program's formats is read: another MIME type carries nothing here.
    QMimeData other;
    other.setText("11,12");
    EXPECT_TRUE(other.data("application/qelt.contact").isEmpty());
}

TEST(SessionDragDrop, CheckDropAllowedTable)
{
    DropFixture d;
    Handler& h = d.make(true);
    // Both calls start in states that allow a merge, 3 and 7. The checks below spoil one condition
    // at a time and then put it back.
    Session* annCall = d.start(d.ann, Session::Call, 3);
    Session* boCall = d.start(d.bo, Session::Call, 7);
    annCall->setAllowedToInvite(true);
    EXPECT_FALSE(h.checkDropAllowed(nullptr, "12", false));
    EXPECT_FALSE(h.checkDropAllowed(annCall, "", false));
    // 11 is Ann's own id, and annCall is the session with Ann.
    EXPECT_FALSE(h.checkDropAllowed(annCall, "11", false)) << "onto its own session";
    EXPECT_TRUE(h.checkDropAllowed(annCall, "12", false)) << "two calls in a call or on hold";
    boCall->getCall()->setState(1);
    EXPECT_FALSE(h.checkDropAllowed(annCall, "12", false)) << "dragged call still ringing";
    // Restored before the next check; with the call still in state 1 the refusal there would not
    // show that the room flag matters.
    boCall->getCall()->setState(3);
    boCall->setVorraSession(true);
    EXPECT_FALSE(h.checkDropAllowed(annCall, "12", false)) << "a room is never merged";
    boCall->setVorraSession(false);

    // annCall may invite, so the refusal comes from the number of contacts dropped on a call.
    EXPECT_FALSE(h.checkDropAllowed(annCall, "12,13", true)) << "several contacts onto an active call";
    Session* chat = d.start(d.cy, Session::Chat);
    chat->setAllowedToInvite(true);
    EXPECT_TRUE(h.checkDropAllowed(chat, "11,12", false)) << "several communications onto a chat";
    // Same target and same ids as the line above it, with only the right withdrawn, so the changed
    // answer depends on that right alone.
    chat->setAllowedToInvite(false);
    EXPECT_FALSE(h.checkDropAllowed(chat, "11,12", false)) << "no invitation rights";

    // Rooms take contacts only while none of them is offline.
    Session* room = d.start(d.bo, Session::Chat);
    room->setVorraSession(true);
    // No right to invite is set on the room in this test, and the online contact 11 is accepted.
    EXPECT_TRUE(h.checkDropAllowed(room, "11", true));
    // One offline contact refuses the whole drop; Ann is not let in without Cy.
    EXPECT_FALSE(h.checkDropAllowed(room, "11,13", true));
    EXPECT_TRUE(h.isAnyContactOffline("13"));
    // An unknown id such as 999 does not count as offline.
    EXPECT_FALSE(h.isAnyContactOffline("11,12,999"));

    // A call needs a number of each dropped contact.
    d.bo->setDefaultPhoneNumber(QString());
    EXPECT_FALSE(h.checkDropAllowed(annCall, "12", true));
}

TEST(SessionDragDrop, QuestionBoxTextsAndButtons)
{
    struct Case {
        const char* name;
        bool transferOnDrop;
        bool targetInvites;
        bool group;
        bool targetCall;
        const char* title;
        const char* text;
        QStringList buttons;
    };
    // The box offers what is possible. With calls on both sides, transferOnDrop gives Transfer and
    // the right to invite gives Conference: both true give two buttons, and one false leaves the
    // other alone. Without calls the question is about a chat room, and a group target gets its
    // box even without the right to invite.
    const Case cases[] = {
        {"transfer or conference", true, true, false, true, "Transfer or Conference",
         "Do you want to transfer Bo to Ann or start a conference?", {"Transfer", "Conference"}},
        {"no transfer when 113 is off", false, true, false, true, "Conference", "Do you want to start a conference call?",
         {"Conference"}},
        {"transfer only", true, false, false, true, "Transfer", "Do you want to transfer Bo to Ann?", {"Transfer"}},
        {"chat room", true, true, false, false, "Chat room", "Do you want to create a chat room?", {"Chat"}},
        {"group chat", true, false, true, false, "Chat room", "Add Bo to chat room?", {"Chat"}},
    };
    // A new fixture for each case, so sessions and handler settings do not carry over to the next
    // one.
    for (const Case& c : cases) {
        DropFixture d;
        Handler& h = d.make(c.transferOnDrop);
        // The | binds tighter than ?:, so a group target gets both flags and any other gets Chat
        // alone.
        Session* target = d.start(d.ann, c.group ? Session::Chat | Session::GroupChat : Session::Chat,
                                  c.targetCall ? 3 : -1);
        target->setAllowedToInvite(c.targetInvites);
        // The handler is only told the id 12 and has to find this session by it. When the case has
        // no call, the session is in the Call state but holds no call object, so there is nothing
        // to transfer.
        Session* dragged = d.start(d.bo, Session::Call, c.targetCall ? 3 : -1);
        Q_UNUSED(dragged)
        h.handleDropOnCommunication(target, "12", false);
        // The lookup takes no handler: it finds whichever message box is visible. That is why each
        // case has to close its box and settle before the next begins.
        Dialogs::MessageWindow* box = d.box();
        ASSERT_NE(box, nullptr) << c.name;
        EXPECT_EQ(box->windowTitle(), c.title) << c.name;
        EXPECT_EQ(box->ui_message_window_dialog.messageText->text(), c.text) << c.name;
        for (const QString& label : c.buttons)
            EXPECT_NE(DropFixture::button(box, label), nullptr) << c.name << ": " << label.toStdString();
        EXPECT_NE(box->ui_message_window_dialog.buttonBox->button(QDialogButtonBox::Cancel), nullptr);
        box->close();
        settle();
    }

    // Neither invitation rights nor a call to transfer: no box at all.
    DropFixture d;
    Handler& h = d.make(true);
    Session* target = d.start(d.ann, Session::Chat);
    // Transfer is switched on here, but the target has no call, so the setting alone does not
    // bring up a box.
    h.handleDropOnCommunication(target, "12", false);
    EXPECT_EQ(d.box(), nullptr);
}

TEST(SessionDragDrop, ButtonsOfTheBoxDoWhatTheySay)
{
    {
        // "Conference" adds both people once; the box goes with the click.
        DropFixture d;
        Handler& h = d.make(false);
        Session* target = d.start(d.ann, Session::Call, 3);
        target->setAllowedToInvite(true);
        h.handleDropOnCommunication(target, "12", false);
        Dialogs::MessageWindow* box = d.box();
        ASSERT_NE(box, nullptr);
        // Becomes null when the box is deleted, which the raw pointer would not show.
        QPointer<Dialogs::MessageWindow> guard(box);
        QPushButton* conference = DropFixture::button(box, "Conference");
        ASSERT_NE(conference, nullptr);
        conference->click();
        // The second click comes before settle(), while the box is only marked for deletion and
        // the button still exists. It must not add the people again.
        conference->click();
        settle();
        // 11 is the target's own contact and 12 the dropped one: a conference made from a call
        // between two people names both.
        EXPECT_EQ(target->calls().filter("addParticipants"), (QStringList{"addParticipants 11,12 "}));
        EXPECT_TRUE(guard.isNull());
    }
    {
        // Cancel adds nothing, and the adder goes with the box.
        DropFixture d;
        Handler& h = d.make(false);
        Session* target = d.start(d.ann, Session::Call, 3);
        target->setAllowedToInvite(true);
        h.handleDropOnCommunication(target, "12", false);
        Dialogs::MessageWindow* box = d.box();
        ASSERT_NE(box, nullptr);
        // Fetched by its standard role, so the lookup does not depend on the label.
        box->ui_message_window_dialog.buttonBox->button(QDialogButtonBox::Cancel)->click();
        settle();
        EXPECT_TRUE(target->calls().filter("addParticipants").isEmpty());
        EXPECT_TRUE(h.findChildren<Utils::DelayedAddParticipant*>().isEmpty());
    }
    {
        // "Transfer" joins the two sessions and transfers the dragged one.
        DropFixture d;
        Handler& h = d.make(true);
        Session* target = d.start(d.ann, Session::Call, 3);
        // The target is given no right to invite, so Transfer is the only action offered. The
        // calls are in states 3 and 7, the pair that the check table accepts for a merge.
        Session* dragged = d.start(d.bo, Session::Call, 7);
        h.handleDropOnCommunication(target, "12", false);
        Dialogs::MessageWindow* box = d.box();
        ASSERT_NE(box, nullptr);
        DropFixture::button(box, "Transfer")->click();
        settle();
        // The link is made crosswise: the target learns of 12 with flag 0, the dragged session of
        // 11 with flag 1. The transfer itself is then started on the dragged session.
        EXPECT_TRUE(target->calls().contains("setCallTransferAssociatedSession 12 0"));
        EXPECT_TRUE(dragged->calls().contains("setCallTransferAssociatedSession 11 1"));
        EXPECT_TRUE(dragged->calls().contains("transferCall "));
    }
    {
        // The box closes by itself when a call of the drop ends.
        DropFixture d;
        Handler& h = d.make(true);
        Session* target = d.start(d.ann, Session::Call, 3);
        target->setAllowedToInvite(true);
        h.handleDropOnCommunication(target, "12", false);
        // Held by QPointer from the start, because the handler's reaction to the signal deletes
        // the box.
        QPointer<Dialogs::MessageWindow> box = d.box();
        ASSERT_TRUE(box);
        // Only the signal is sent and the call's state stays 3, so the box has to react to
        // closed() itself.
        emit target->getCall()->closed();
        settle();
        EXPECT_TRUE(box.isNull());
    }
}

TEST(SessionDragDrop, SeveralCommunicationsCloseTheirChatsAndChatButtonStartsAChat)
{
    DropFixture d;
    Handler& h = d.make(true);
    Session* target = d.start(d.cy, Session::Chat);
    Session* a = d.start(d.ann, Session::Chat);
    // The only difference that matters between the two sources: a has an active chat to close and
    // b has none.
    a->setChatActive(true);
    Session* b = d.start(d.bo, Session::Chat);
    h.handleDropOnCommunication(target, "11,12", false);
    EXPECT_TRUE(a->calls().contains("closeChat"));
    EXPECT_FALSE(b->calls().contains("closeChat")) << "its chat was not active";
    // Several communications are added at once, with no question box in between.
    EXPECT_TRUE(target->calls().contains("addParticipants 11,12 "));

    // The unknown 999 is dropped and the order given is kept, so the session is created for
    // "13,11".
    h.chatButtonClicked("13,11,999");
    EXPECT_TRUE(d.controller()->calls().contains("createChatSession 13,11 1"));
}

TEST(DelayedAddParticipant, AddsOnceAndNothingAfterAbort)
{
    UiTest::SessionUiDataFixture f;
    // Called for what it sets up in the fixture: the adders below work on f.core and not on the
    // returned object.
    f.make(Session::Call);
    Utils::DelayedAddParticipant adder;
    QSignalSpy added(&adder, &Utils::DelayedAddParticipant::participantsAdded);
    QSignalSpy aborted(&adder, &Utils::DelayedAddParticipant::aborted);
    adder.setSession(f.core);
    adder.setIds("11,12");
    adder.addParticipants();
    // The ids and the session are still set at this point, so the adder has to remember that it
    // has already done its work.
    adder.addParticipants();
    EXPECT_EQ(f.core->calls().filter("addParticipants"), (QStringList{"addParticipants 11,12 "}));
    EXPECT_EQ(added.count(), 1);

    Utils::DelayedAddParticipant late;
    late.setSession(f.core);
    late.setIds("13");
    late.abort();
    late.addParticipants();
    // This spy watches adder and not late, so it says that an adder which has added its people
    // reports no abort.
    EXPECT_EQ(aborted.count(), 0);
    // The one entry is the first adder's; the aborted one has added nothing.
    EXPECT_EQ(f.core->calls().filter("addParticipants").size(), 1);
}

TEST(TimelineUiHelper, OneBoxOfEachKindShownAfterASecond)
{
    Utils::TimelineUiHelper helper;
    helper.showDeleteMessagesError(false);
    Dialogs::MessageWindow* first = helper.deleteErrorBox();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->isVisible()) << "shown only after the delay";
    // The first box exists but is still waiting out its delay. A second failure in that time must
    // reuse it, or two boxes would appear together.
    helper.showDeleteMessagesError(false);
    EXPECT_EQ(helper.deleteErrorBox(), first);
    helper.showMarkMessagesError(true);
    ASSERT_NE(helper.markErrorBox(), nullptr);
    EXPECT_NE(helper.markErrorBox(), first);
    // The limit of ten seconds is far above the delay, so a slow machine does not fail the test,
    // and the wait ends as soon as the box shows.
    ASSERT_TRUE(UiTest::waitFor([&] { return first->isVisible(); }, 10000));
    EXPECT_EQ(first->windowTitle(), "Action failed");
    EXPECT_EQ(first->ui_message_window_dialog.messageText->text(),
              "Unable to delete selected message(s). Please try again later or contact your administrator.");
    EXPECT_EQ(helper.markErrorBox()->ui_message_window_dialog.messageText->text(),
              "Unable to set selected state for message(s). Please try again later or contact your administrator.");
    helper.showDeleteMessagesError(false);
    EXPECT_EQ(helper.deleteErrorBox(), first) << "the open box comes forward";
    first->close();
    helper.markErrorBox()->close();
    // Closing only asks for the deletion; settle() carries it out, and then the helper's pointer
    // reads null. From here on first points to a deleted box.
    settle();
    EXPECT_EQ(helper.deleteErrorBox(), nullptr);
    helper.showDeleteMessagesError(false);
    // Compared with null and not with first, because a new box may be given the same address as
    // the deleted one.
    EXPECT_NE(helper.deleteErrorBox(), nullptr) << "the next failure makes a new box";
    helper.deleteErrorBox()->close();
    settle();
}

TEST(SessionStateWatcher, FollowsItsSubSessionAndTheConnection)
{
    using Watcher = Utils::SessionStateWatcherEnabler;
    using Sub = Ulm::Sessions::SubSession;
    // Declared before the watchers and so destroyed after them, which matters because each watcher
    // is given its address. The null parents keep the stack watchers from being deleted a second
    // time by an owner.
    Ulm::Sessions::SessionManagerBase session;
    Sub xmpp(Sub::Xmpp), web(Sub::Web), sip(Sub::Sip), confero(Sub::Confero), convocat(Sub::ConvocatSip);

    Watcher type1(&session, 1, nullptr), type2(&session, 2, nullptr), type3(&session, 3, nullptr),
        type4(&session, 4, nullptr);
    // The session has not been told of any sub-session yet, so types 1 to 4 start enabled on the
    // connection alone.
    for (Watcher* w : {&type1, &type2, &type3, &type4})
        EXPECT_TRUE(w->isSessionEnabled()) << "connected session, started at construction: " << w->type();

    // Attached after construction, so the counts below hold changes only and start from zero.
    QSignalSpy s1(&type1, &Watcher::sessionEnabled), s2(&type2, &Watcher::sessionEnabled),
        s3(&type3, &Watcher::sessionEnabled), s4(&type4, &Watcher::sessionEnabled);
    session.changeSubSessionState(&xmpp, Sub::Connecting);
    EXPECT_FALSE(type1.isSessionEnabled());
    // Connecting and Failed are different sub-session states but both mean disabled to the
    // watcher, and it compares the result, not the raw state.
    session.changeSubSessionState(&xmpp, Sub::Failed);
    EXPECT_EQ(s1.count(), 1) << "the same state again emits nothing";
    session.changeSubSessionState(&confero, Sub::Disconnected);
    EXPECT_FALSE(type4.isSessionEnabled()) << "type 6 changes the type 4 watcher";
    EXPECT_TRUE(type2.isSessionEnabled());
    session.changeSubSessionState(&convocat, Sub::Disconnected);
    EXPECT_TRUE(type3.isSessionEnabled()) << "type 3 follows no sub-session";
    EXPECT_EQ(s3.count(), 0);

    // Reconnecting overrides the sub-sessions and disables all four. Types 1 and 4 were disabled
    // already and so emit nothing here.
    session.setReconnecting(true);
    for (Watcher* w : {&type1, &type2, &type3, &type4})
        EXPECT_FALSE(w->isSessionEnabled()) << w->type();
    // Each watcher goes back to what its own sub-session says and not simply to enabled, so that
    // state has to be kept apart from the reconnecting flag.
    session.setReconnecting(false);
    EXPECT_FALSE(type1.isSessionEnabled()) << "XMPP still failed";
    EXPECT_TRUE(type2.isSessionEnabled());
    EXPECT_TRUE(type3.isSessionEnabled());
    EXPECT_FALSE(type4.isSessionEnabled());
    session.changeSubSessionState(&xmpp, Sub::Connected);
    EXPECT_TRUE(type1.isSessionEnabled());
    // Off at Connecting and on at Connected makes two; the reconnect in between changed nothing
    // for type 1. Type 2 also reaches two, but by the reconnect alone: off when it began, on when
    // it ended.
    EXPECT_EQ(s1.count(), 2);
    EXPECT_EQ(s2.count(), 2);

    // Type 0 starts from the sub-session the session holds, when it is enabled.
    session.setDirectSubSession(&sip);
    // Set directly on the sub-session, with no signal through the session: a watcher of type 0 has
    // to read it when it is constructed. Each temporary watcher below lives for its one line only.
    sip.setState(Sub::Connecting);
    EXPECT_FALSE(Watcher(&session, 0, nullptr).isSessionEnabled());
    // The sub-session is still Connecting, but once switched off it no longer holds the watcher
    // back. Having none at all counts the same way.
    sip.setEnabled(false);
    EXPECT_TRUE(Watcher(&session, 0, nullptr).isSessionEnabled());
    session.setDirectSubSession(nullptr);
    EXPECT_TRUE(Watcher(&session, 0, nullptr).isSessionEnabled());
    session.setReconnecting(true);
    EXPECT_FALSE(Watcher(&session, 1, nullptr).isSessionEnabled()) << "made while reconnecting";

    // The enabler takes the current state as the watcher's vote and follows it.
    session.setReconnecting(false);
    Utils::AggregationEnabler enabler(nullptr);
    QAction action(nullptr);
    enabler.aggregate(&action);
    Watcher voter(&session, 2, nullptr);
    voter.connect(&enabler);
    // A null enabler is accepted, and the link made to the real one stays in force, as the
    // reconnect below shows.
    voter.connect(static_cast<Utils::AggregationEnabler*>(nullptr));
    EXPECT_TRUE(action.isEnabled());
    session.setReconnecting(true);
    EXPECT_FALSE(action.isEnabled());
    session.setReconnecting(false);
    EXPECT_TRUE(action.isEnabled());
}

TEST(KeyboardShortcuts, WholeTableAgainstQKeySequence)
{
    using K = Utils::KeyboardShortcuts;
    // Plain ints, so that modifiers and keys combine with | into the single int that QKeySequence
    // takes.
    const int C = Qt::CTRL, S = Qt::SHIFT, A = Qt::ALT, M = Qt::META;
    struct Row {
        int value;
        QKeySequence keys;
    };
    // Row numbers are the enum's values, 0 to 85. Rows 0, 44, 45 and 46 have no keys. Two pairs
    // share theirs: 19 and 63 (Ctrl+Shift+O), 54 and 76 (Ctrl+Shift+U), so keys do not lead back
    // to one value. Rows built from standard keys such as Copy or Find follow the platform's own
    // bindings.
    const Row table[] = {
        {0, QKeySequence()},
        {1, QKeySequence(QKeySequence::Undo)},
        {2, QKeySequence(QKeySequence::Redo)},
        {3, QKeySequence(QKeySequence::Copy)},
        {4, QKeySequence(QKeySequence::Cut)},
        {5, QKeySequence(QKeySequence::Paste)},
        {6, QKeySequence(QKeySequence::SelectAll)},
        {7, QKeySequence(C | M | Qt::Key_Space)},
        {8, QKeySequence(QKeySequence::Find)},
        {9, QKeySequence(QKeySequence::FindNext)},
        {10, QKeySequence(C | Qt::Key_M)},
        {11, QKeySequence(C | Qt::Key_W)},
        {12, QKeySequence(C | Qt::Key_Tab)},
        {13, QKeySequence(C | S | Qt::Key_Tab)},
        {14, QKeySequence(C | A | Qt::Key_Right)},
        {15, QKeySequence(C | A | Qt::Key_Left)},
        {16, QKeySequence(C | Qt::Key_Plus)},
        {17, QKeySequence(C | Qt::Key_Minus)},
        {18, QKeySequence(C | Qt::Key_T)},
        {19, QKeySequence(C | S | Qt::Key_O)},
        {20, QKeySequence(QKeySequence::Preferences)},
        {21, QKeySequence(QKeySequence::HelpContents)},
        {22, QKeySequence(C | S | Qt::Key_Q)},
        {23, QKeySequence(C | Qt::Key_N)},
        {24, QKeySequence(C | S | Qt::Key_N)},
        {25, QKeySequence(C | A | Qt::Key_C)},
        {26, QKeySequence(C | S | Qt::Key_F)},
        {27, QKeySequence(C | Qt::Key_Delete)},
        {28, QKeySequence(C | A | Qt::Key_G)},
        {29, QKeySequence(C | S | Qt::Key_Up)},
        {30, QKeySequence(C | S | Qt::Key_Down)},
        {31, QKeySequence(C | Qt::Key_P)},
        {32, QKeySequence(C | S | Qt::Key_P)},
        {33, QKeySequence(C | A | S | Qt::Key_P)},
        {34, QKeySequence(QKeySequence::Save)},
        {35, QKeySequence(C | Qt::Key_D)},
        {36, QKeySequence(C | Qt::Key_1)},
        {37, QKeySequence(C | Qt::Key_2)},
        {38, QKeySequence(C | Qt::Key_3)},
        {39, QKeySequence(C | Qt::Key_4)},
        {40, QKeySequence(C | Qt::Key_5)},
        {41, QKeySequence(C | A | Qt::Key_5)},
        {42, QKeySequence(C | Qt::Key_6)},
        {43, QKeySequence(C | Qt::Key_I)},
        {44, QKeySequence()},
        {45, QKeySequence()},
        {46, QKeySequence()},
        {47, QKeySequence(C | Qt::Key_Space)},
        {48, QKeySequence(C | Qt::Key_Greater)},
        {49, QKeySequence(C | Qt::Key_Less)},
        {50, QKeySequence(C | S | Qt::Key_H)},
        {51, QKeySequence(C | S | Qt::Key_I)},
        {52, QKeySequence(C | S | Qt::Key_T)},
        {53, QKeySequence(C | Qt::Key_U)},
        {54, QKeySequence(C | S | Qt::Key_U)},
        {55, QKeySequence(C | Qt::Key_7)},
        {56, QKeySequence(C | Qt::Key_8)},
        {57, QKeySequence(C | Qt::Key_9)},
        {58, QKeySequence(C | S | Qt::Key_S)},
        {59, QKeySequence(C | A | Qt::Key_Asterisk)},
        {60, QKeySequence(C | S | Qt::Key_A)},
        {61, QKeySequence(C | S | Qt::Key_Y)},
        {62, QKeySequence(C | S | Qt::Key_B)},
        {63, QKeySequence(C | S | Qt::Key_O)},
        {64, QKeySequence(C | S | Qt::Key_C)},
        {65, QKeySequence(C | S | Qt::Key_D)},
        {66, QKeySequence(C | S | Qt::Key_E)},
        {67, QKeySequence(C | S | Qt::Key_R)},
        {68, QKeySequence(C | A | Qt::Key_S)},
        {69, QKeySequence(C | Qt::Key_F1)},
        {70, QKeySequence(C | Qt::Key_F2)},
        {71, QKeySequence(C | Qt::Key_F3)},
        {72, QKeySequence(C | S | Qt::Key_W)},
        {73, QKeySequence(C | S | Qt::Key_2)},
        {74, QKeySequence(C | S | Qt::Key_3)},
        {75, QKeySequence(C | S | Qt::Key_4)},
        {76, QKeySequence(C | S | Qt::Key_U)},
        {77, QKeySequence(C | S | Qt::Key_M)},
        {78, QKeySequence(C | A | S | Qt::Key_N)},
        {79, QKeySequence(C | A | S | Qt::Key_F11)},
        {80, QKeySequence(C | A | S | 0x96)},
        {81, QKeySequence(C | A | S | Qt::Key_F)},
        {82, QKeySequence(C | A | S | Qt::Key_I)},
        {83, QKeySequence(C | S | Qt::Key_J)},
        {84, QKeySequence(C | A | S | Qt::Key_L)},
        {85, QKeySequence(C | A | S | Qt::Key_R)},
    };
    // Values 0 to 85 make 86 rows. A row lost or added by accident stops the test here, before the
    // loop could pass over it.
    ASSERT_EQ(sizeof(table) / sizeof(table[0]), 86u);
    UiTest::LogCapture log;
    for (const Row& row : table) {
        // Goes by number and not by enumerator name, so renumbering the enum fails here even if
        // each name keeps its keys.
        EXPECT_EQ(K::getShortcut(static_cast<K::Shortcut>(row.value)), row.keys) << row.value;
        // Rows without keys have a count of 0 and are left out. A standard key may also be empty
        // on a platform that does not define it.
        if (!row.keys.isEmpty())
            EXPECT_EQ(K::getShortcut(static_cast<K::Shortcut>(row.value)).count(), 1) << "one key, no chord";
    }
    // The values without a shortcut were asked for too, so an empty answer for a known value must
    // not be logged as an error.
    EXPECT_TRUE(log.lines(QtCriticalMsg).isEmpty());
}

} // namespace
