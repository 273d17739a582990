// Toasts of incoming calls and chats: the caller's name, the configuration values that hide the
// toast or mute the alert, the incoming ringer and the ring-back, the chat toast's type and text,
// the message sound, and the stack of open toasts in the notification manager.
#include "outside/ulm/Contacts/Contact.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Controllers/CallController.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "tests/support/TempDir.h"
#include "tests/ui/LogCapture.h"
#include "tests/ui/SessionToastsFixture.h"
#include "ui/pc/Models/Chat/MessageModel.h"
#include "ui/pc/Models/Chat/SortedMessageModel.h"
#include "ui/pc/NotificationManager.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Utils/CommunicationSessionUiData.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"
#include "ui/pc/Utils/Sounds/Players.h"
#include "ui/pc/Utils/WindowManagerCallHelper.h"
#include "ui/pc/Utils/WindowManagerChatHelper.h"
#include "ui/pc/libqml/window/CommunicationNotification.h"

#include <QDir>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Session = Ulm::Controllers::CommunicationSession;
using Toast = QML::CommunicationNotification;
using Utils::CommunicationSessionUiData;

// Sessions of a signed-in user with their toasts, ringers and sounds.
using Fixture = UiTest::SessionToasts;

// A fresh fixture per row keeps a toast or name of one row from satisfying the next. Three
// readings are compared: the name from the SIP side, the name the call ends up with and the name
// of the session's contact, which must equal the call's. The SIP name and the shown name differ
// only where the SIP name is empty: with user "dora" the user part is shown, with neither part
// "Unknown".
TEST(CallToasts, CallerNameFromWhatTheNetworkSends)
{
    struct Row {
        const char* what;
        QString display;
        QString user;
        // True empties the identity list, which turns the name into "RESTRICTED" although the
        // display name "Carl" was sent.
        bool noIdentities;
        bool anonymous;
        // Stays empty when no display name came or the call is flagged anonymous; the fallback
        // goes into the shown name alone.
        QString sipName;
        QString shownName;
    };
    // The name has to survive at its full 400 characters in the call and the contact, while the
    // text of the toast may not exceed 400.
    const QString longName(400, QLatin1Char('x'));
    const Row rows[] = {
        {"anonymous in capitals", "ANONYMOUS", "anon", false, false, "Unknown", "Unknown"},
        {"unavailable", "Unavailable", "", false, false, "Unknown", "Unknown"},
        {"parameters after ';' dropped", "Bob;x=y", "bob", false, false, "Bob", "Bob"},
        {"markup kept as text", "<b>Eve</b>", "eve", false, false, "<b>Eve</b>", "<b>Eve</b>"},
        {"very long name kept whole", longName, "long", false, false, longName, longName},
        {"no identity URIs", "Carl", "carl", true, false, "RESTRICTED", "RESTRICTED"},
        {"no display name: the user name", "", "dora", false, false, "", "dora"},
        {"nothing at all", "", "", false, false, "", "Unknown"},
        {"anonymous call", "Fred", "fred", false, true, "", "Unknown"},
    };
    for (const Row& row : rows) {
        Fixture f;
        auto* call = Fixture::incoming(7, row.display, row.user);
        call->setRemoteParty(row.display, row.user);
        if (row.noIdentities)
            call->setIdentityUris({});
        call->setAnonymous(row.anonymous);
        CommunicationSessionUiData* data = f.make(Session::Call, call);
        // The caller's name is settled while the notification is shown, so everything set on the
        // call has to be set before this line.
        f.callHelper.showCallNotification(data, false);
        EXPECT_EQ(call->getSipDisplayName(), row.sipName) << row.what;
        EXPECT_EQ(call->getDisplayName(), row.shownName) << row.what;
        EXPECT_EQ(data->getSession()->getContact()->getDisplayName(), row.shownName) << row.what;
        Toast* toast = f.notifications.notification(data->getSession(), Toast::CallNotification);
        // ASSERT ends the whole test here because the next lines dereference the toast; the EXPECT
        // checks let the remaining rows run.
        ASSERT_NE(toast, nullptr) << row.what;
        EXPECT_FALSE(toast->text().contains("<b>")) << row.what << ": markup is escaped in the toast";
        EXPECT_LE(toast->text().size(), 400) << row.what;
    }
}

// The call toast names the caller once and shows the number the call comes from under the name.
TEST(CallToasts, TheToastNamesTheCallerOnceAndShowsTheNumberBelow)
{
    struct Row {
        const char* what;
        QString display;  // what the network calls the caller
        QString user;
        QString number;   // the call's phone number
        // The caller's name or, when the number is all that is known, the number in its dotted
        // form.
        QString title;
        QString text;
    };
    // Ten digits are grouped 3-3-4, so 2145550102 reads 214.555.0102. The second row has no phone
    // number and expects the same text, so the digits then come from the user part of the address;
    // "dora" in the last row is no number and leaves the text empty. The two rows for 9725550190
    // put the number in the title and expect an empty text, or it would appear twice.
    const Row rows[] = {
        {"a named caller with a number", "Ben Kato", "2145550102", "2145550102", "Ben Kato", "214.555.0102"},
        {"the number only in the address", "Ben Kato", "2145550102", "", "Ben Kato", "214.555.0102"},
        {"a caller known by the number", "", "9725550190", "9725550190", "972.555.0190", ""},
        {"the network names the number", "9725550190", "9725550190", "9725550190", "972.555.0190", ""},
        {"no number at all", "Dora", "dora", "", "Dora", ""},
    };
    for (const Row& row : rows) {
        Fixture f;
        auto* call = Fixture::incoming(9, row.display, row.user);
        call->setPhoneNumber(row.number);
        CommunicationSessionUiData* data = f.make(Session::Call, call);
        f.callHelper.showCallNotification(data, false);
        Toast* toast = f.notifications.notification(data->getSession(), Toast::CallNotification);
        ASSERT_NE(toast, nullptr) << row.what;
        EXPECT_EQ(toast->title(), row.title) << row.what;
        EXPECT_EQ(toast->text(), row.text) << row.what;
    }
}

// The two values work independently: hide decides the toast and mute decides the ringer, so hiding
// alone still rings and muting alone still shows the toast. For a call both "all" and "call" take
// effect, while "message" and an empty value leave it as it is.
TEST(CallToasts, HideAndMuteValuesDecideToastAndRingerWithTheirLogLines)
{
    struct Row {
        QString hide;  // configuration value 6
        QString mute;  // configuration value 7
        bool toast;
        bool ringer;
    };
    const Row rows[] = {
        {"", "", true, true},          {"call", "", false, true},  {"all", "", false, true},
        {"message", "", true, true},   {"", "all", true, false},   {"", "call", true, false},
        {"", "message", true, true},   {"call", "call", false, false},
    };
    for (const Row& row : rows) {
        Fixture f;
        // A capture per row keeps a line logged for an earlier row from satisfying this one.
        UiTest::LogCapture log;
        // Both values are written before the notification is shown, because showing it is what
        // decides on toast and ringer.
        f.session->config()->setValue(6, row.hide);
        f.session->config()->setValue(7, row.mute);
        auto* call = Fixture::incoming(8);
        CommunicationSessionUiData* data = f.make(Session::Call, call);
        f.callHelper.showCallNotification(data, false);
        const QString what = QStringLiteral("hide '%1' mute '%2'").arg(row.hide, row.mute);
        EXPECT_EQ(f.notifications.notification(data->getSession(), Toast::CallNotification) != nullptr, row.toast)
            << qPrintable(what);
        EXPECT_EQ(f.ringing(), row.ringer) << qPrintable(what);
        EXPECT_EQ(call->getDisplayName(), "Ann") << qPrintable(what) << ": the caller is named in every case";
        // This line is expected in muted rows too, so it only tells that the ringer was asked to
        // start; the line checked last tells what came of it.
        EXPECT_TRUE(log.contains(QtCriticalMsg, "AudioCall: startIncomingRinger")) << qPrintable(what);
        // The logged text carries the configured value, so for hide "all" it reads
        // "hideNotification is all -> not showing toaster".
        if (!row.toast) {
            EXPECT_TRUE(log.contains(QtDebugMsg, "hideNotification is " + row.hide + " -> not showing toaster"))
                << qPrintable(what);
        }
        const QString ringLine = row.ringer ? QStringLiteral("AudioCall: Playing incoming call ring tone")
                                            : "AudioCall: muteAlert is " + row.mute + " -> not playing ring tone";
        EXPECT_TRUE(log.contains(QtCriticalMsg, ringLine)) << qPrintable(what);
    }
}

// Two different reasons for a missing toast: a session that hides its toast still rings, while a
// call that does not alert gets no toast, no ringer and no name. The second fixture keeps the
// ringer started by the first case out of the second.
TEST(CallToasts, SessionHideTestAndNonAlertingCalls)
{
    Fixture f;
    auto* hidden = Fixture::incoming(9);
    CommunicationSessionUiData* hiddenData = f.make(Session::Call, hidden);
    // The last core belongs to the session made just above. The flag has to be on it before the
    // notification is shown.
    f.cores.back()->setHideToast(true);
    f.callHelper.showCallNotification(hiddenData, false);
    EXPECT_EQ(f.notifications.notification(hiddenData->getSession(), Toast::CallNotification), nullptr);
    EXPECT_TRUE(f.ringing());

    Fixture g;
    auto* quiet = Fixture::incoming(10);
    // Calls from the fixture alert unless told otherwise, so the flag is cleared before the call
    // is shown.
    quiet->setAlerting(false);
    CommunicationSessionUiData* quietData = g.make(Session::Call, quiet);
    g.callHelper.showCallNotification(quietData, false);
    EXPECT_TRUE(g.notifications.notifications().isEmpty());
    EXPECT_FALSE(g.ringing());
    EXPECT_TRUE(quiet->getDisplayName().isEmpty()) << "no caller name for a call that does not alert";
}

// One ringer serves both calls: it starts with the first and stops with the last. The signals are
// counted besides asking whether it rings, because a stop followed by a restart would look the
// same to ringing(); one start and one stop over the whole test rule that out.
TEST(CallToasts, RingerGoesOnWhileAnotherIncomingCallStillRings)
{
    Fixture f;
    QSignalSpy started(&f.callHelper, &Utils::WindowManagerCallHelper::playingIncomingCallAlert);
    QSignalSpy stopped(&f.callHelper, &Utils::WindowManagerCallHelper::stoppingIncomingCallAlert);
    auto* first = Fixture::incoming(11);
    auto* second = Fixture::incoming(12, "Bob", "bob");
    CommunicationSessionUiData* a = f.make(Session::Call, first);
    // The null argument is the chat, as this session has a call only. The name gives it a contact
    // apart from the default one, "Ann".
    CommunicationSessionUiData* b = f.make(Session::Call, second, nullptr, "Bob");
    f.callHelper.showCallNotification(a, false);
    f.callHelper.showCallNotification(b, false);
    EXPECT_EQ(started.count(), 1) << "the second call does not restart the ringer";
    EXPECT_EQ(f.notifications.notifications().size(), 2);

    // Only the toast of this call may go; the ringer still has the second call to announce.
    first->close();
    EXPECT_TRUE(f.ringing()) << "Bob's call still rings";
    EXPECT_EQ(f.notifications.notification(a->getSession(), Toast::CallNotification), nullptr)
        << "the closed call's toast closes";
    second->close();
    EXPECT_FALSE(f.ringing());
    EXPECT_EQ(stopped.count(), 1);
}

// Three ways to deal with a ringing call, each with its own fixture so that no ringer is left
// over: declined in the toast, opened by the core, and an acceptance that names no session.
TEST(CallToasts, AnsweringOrDecliningTheToastStopsTheRinger)
{
    {
        Fixture f;
        auto* call = Fixture::incoming(13);
        CommunicationSessionUiData* data = f.make(Session::Call, call);
        f.callHelper.showCallNotification(data, false);
        Toast* toast = f.notifications.notification(data->getSession(), Toast::CallNotification);
        ASSERT_NE(toast, nullptr);
        // Declining has to do both: close the toast and stop the ringer, without the call being
        // closed by the test.
        toast->ignore();
        EXPECT_FALSE(f.ringing());
        EXPECT_TRUE(f.notifications.notifications().isEmpty());
    }
    {
        Fixture f;
        auto* call = Fixture::incoming(14);
        CommunicationSessionUiData* data = f.make(Session::Call, call);
        f.callHelper.showCallNotification(data, false);
        call->open(); // answered in the toast: the core opens the call
        EXPECT_FALSE(f.ringing());
    }
    {
        // Accepted without a session while a call rings: the ringer goes on for that call.
        Fixture f;
        auto* call = Fixture::incoming(15);
        CommunicationSessionUiData* data = f.make(Session::Call, call);
        f.callHelper.showCallNotification(data, false);
        ASSERT_TRUE(f.ringing());
        // Null is an accepted argument here. Call 15 has been neither opened nor closed, so the
        // ringer has to go on until open() below.
        f.callHelper.handleNotificationAccepted(nullptr);
        EXPECT_TRUE(f.ringing()) << "the ringing call is still to be answered";
        call->open();
        EXPECT_FALSE(f.ringing());
    }
}

// The name a stranger's contact keeps: the caller's name replaces a fallback, an empty name or a
// bare number; a name of its own stays.
TEST(CallToasts, StrangersKeepTheCallersNameWhenTheyHaveNoBetterOne)
{
    struct Row {
        const char* what;
        QString display;
        QString user;
        // Put on the contact before the toast is shown; an empty string stands for a stranger
        // without a name.
        QString ownName;
        QString number;
        QString kept;
    };
    // The first and last rows differ in what the caller sent: with nothing sent the call is
    // "Unknown" and that replaces "Old", with "Bob" sent "Old" stays. The third row is the last
    // one plus a mobile number on the contact, and the number is enough for "Bob" to replace
    // "Old".
    const Row rows[] = {
        {"fallback name", "", "", "Old", "", "Unknown"},
        {"no name of its own", "Bob", "bob", "", "", "Bob"},
        {"only a number", "Bob", "bob", "Old", "2145550101", "Bob"},
        {"a name of its own", "Bob", "bob", "Old", "", "Old"},
    };
    for (const Row& row : rows) {
        Fixture f;
        auto* call = Fixture::incoming(21, row.display, row.user);
        call->setRemoteParty(row.display, row.user);
        CommunicationSessionUiData* data = f.make(Session::Call, call);
        // The setters used below belong to the concrete contact class. A failed cast gives a null
        // pointer, hence the ASSERT before the first use.
        auto contact = data->getSession()->getContact().dynamicCast<Ulm::Contacts::Contact>();
        ASSERT_TRUE(contact) << row.what;
        // Has to come after the session is made, since the session brings its contact along, and
        // before the toast is shown, since that is when the name is settled.
        contact->setName(row.ownName);
        if (!row.number.isEmpty())
            contact->setTypedEntries({{Ulm::Contacts::Contact::MobilePhone, row.number}});
        f.callHelper.showCallNotification(data, false);
        EXPECT_EQ(contact->getName(), row.kept) << row.what;
    }
}

TEST(CallToasts, RingBackPlaysWhileAnOutgoingCallIsSetUp)
{
    struct Row {
        const char* what;
        int stopState;  // 0: stop by opening the call
        bool closeInstead;
    };
    // "hanging up" ends the ring-back by moving the call to state 5. The other two rows have stop
    // state 0 and end it by a signal of the session instead: callOpened for "answered", callClosed
    // where closeInstead is set.
    const Row rows[] = {{"hanging up", 5, false}, {"answered", 0, false}, {"closed", 0, true}};
    for (const Row& row : rows) {
        Fixture f;
        auto* call = new Ulm::MediaEngine::Call(20);
        CommunicationSessionUiData* data = f.make(Session::Call, call);
        Session* core = data->getSession();
        f.callHelper.connectSignals(core);
        f.callHelper.connectSignals(core); // a second call adds nothing
        // State 1 starts the ring-back. The sound is checked as playing first, since otherwise the
        // final check would pass without anything having been stopped.
        call->setState(1);
        EXPECT_TRUE(f.callHelper.outgoingSound()->isPlaying()) << row.what;
        // A doubled connection would start the sound twice for one state change. Whether it plays
        // would not show that; the number of starts does.
        EXPECT_EQ(Fixture::starts(f.callHelper.outgoingSound()), 1) << row.what;
        EXPECT_EQ(f.callHelper.outgoingSound()->file(), ":/sounds/calling.wav");
        if (row.stopState)
            call->setState(row.stopState);
        else if (row.closeInstead)
            emit core->callClosed();
        else
            emit core->callOpened();
        EXPECT_FALSE(f.callHelper.outgoingSound()->isPlaying()) << row.what;
    }
}

// Toast and sound are decided separately, so each row states both. Hiding toasts for messages
// still sounds once, while muted alerts and an open call show the toast silently.
TEST(ChatToasts, TypeTextAndSoundOfAnIncomingChat)
{
    struct Row {
        const char* what;
        QString text;
        bool room;
        bool fileTransfer;
        QString hide;
        QString mute;
        bool callOpen;
        int toastType;  // -1: none
        // Counts starts instead of asking whether the sound plays now, so a sound that has already
        // ended still counts.
        int sounds;
    };
    // Blanks count as no text: "   \t" gives neither toast nor sound, just like "". Without text a
    // toast appears only if there is something else to report, a room invitation or a file
    // transfer, and the file transfer also changes the type of the toast.
    const Row rows[] = {
        {"a message", "hello", false, false, "", "", false, Toast::ChatNotification, 1},
        {"empty one-to-one chat", "", false, false, "", "", false, -1, 0},
        {"blanks only", "   \t", false, false, "", "", false, -1, 0},
        {"room invitation without text", "", true, false, "", "", false, Toast::ChatNotification, 1},
        {"file transfer newer", "", false, true, "", "", false, Toast::FiletransferNotification, 1},
        {"toasts hidden for messages", "hi", false, false, "message", "", false, -1, 1},
        {"alerts muted", "hi", false, false, "", "all", false, Toast::ChatNotification, 0},
        {"during a call", "hi", false, false, "", "", true, Toast::ChatNotification, 0},
    };
    for (const Row& row : rows) {
        Fixture f;
        f.session->config()->setValue(6, row.hide);
        f.session->config()->setValue(7, row.mute);
        if (f.session->callController())
            f.session->callController()->setCurrentCall(row.callOpen);
        auto* chat = new Ulm::Controllers::ChatInterface(row.room ? 2 : 0);
        chat->setMultiUserChat(row.room);
        chat->receive(row.text, row.fileTransfer);
        CommunicationSessionUiData* data = f.make(Session::Chat, nullptr, chat);
        f.chatHelper.showChatNotification(data, false, false);
        // The whole list is read, not one toast looked up by type, so a toast of another type or a
        // second one is noticed.
        const QList<Toast*> open = f.notifications.notifications();
        if (row.toastType < 0) {
            EXPECT_TRUE(open.isEmpty()) << row.what;
        } else {
            // first() may not be called on an empty list, so the size is asserted before.
            ASSERT_EQ(open.size(), 1) << row.what;
            EXPECT_EQ(open.first()->type(), row.toastType) << row.what;
        }
        EXPECT_EQ(Fixture::starts(f.chatHelper.messageSound()), row.sounds) << row.what;
    }
}

TEST(ChatToasts, MarkupIsEscapedAndAcceptingShowsTheSession)
{
    Fixture f;
    auto* chat = new Ulm::Controllers::ChatInterface(0);
    chat->receive("<img src=x onerror=alert(1)> & <b>bold</b>");
    CommunicationSessionUiData* data = f.make(Session::Chat, nullptr, chat);
    QSignalSpy accepted(&f.chatHelper, &Utils::WindowManagerChatHelper::chatAccepted);
    f.chatHelper.showChatNotification(data, false, false);
    Toast* toast = f.notifications.notification(data->getSession(), Toast::ChatNotification);
    ASSERT_NE(toast, nullptr);
    // Each "<", ">" and "&" becomes its entity, so the message appears as the characters that were
    // typed and its tags have no effect in the toast.
    EXPECT_EQ(toast->text(), "&lt;img src=x onerror=alert(1)&gt; &amp; &lt;b&gt;bold&lt;/b&gt;");
    EXPECT_EQ(toast->title(), "Ann");
    toast->accept();
    ASSERT_EQ(accepted.count(), 1);
    // The spy keeps signal arguments as QVariant; the pointer taken out has to be the very session
    // the toast was shown for.
    EXPECT_EQ(accepted.at(0).at(0).value<Session*>(), data->getSession());
    EXPECT_TRUE(data->getSession()->calls().contains("acceptChat"));
    EXPECT_TRUE(f.notifications.notifications().isEmpty());

    // Closing the chat closes its toast.
    f.chatHelper.showChatNotification(data, false, false);
    ASSERT_EQ(f.notifications.notifications().size(), 1);
    // The signal comes from the chat object, not from the toast. The toast closed here is the
    // second one for this session, so an accepted toast does not keep later ones from opening.
    emit chat->closed();
    EXPECT_TRUE(f.notifications.notifications().isEmpty());
}

} // namespace

namespace {

// The session starts with a call and no chat. A send that cannot go out returns false and may lose
// nothing: the attachments keep their order, the text stays in the input and the user is told
// once. The same data is then sent with a chat in place, and only that success empties both.
TEST(ChatSending, WithoutChatTheTextAndFilesStayAndTheUserIsTold)
{
    Fixture f;
    CommunicationSessionUiData* data = f.make(Session::Call, Fixture::incoming(40));
    QSignalSpy told(data, &CommunicationSessionUiData::messageNotSent);
    data->queueAttachment("/tmp/a.pdf");
    data->queueAttachment("/tmp/b.png");
    EXPECT_FALSE(data->sendMessage("see <these>"));
    EXPECT_EQ(told.count(), 1);
    EXPECT_EQ(data->attachmentsToSend(), (QStringList{"/tmp/a.pdf", "/tmp/b.png"}));
    EXPECT_EQ(data->getChatMessageInputText(), "see <these>");

    // Once the session has its chat, the same send goes out, files first.
    auto* chat = new Ulm::Controllers::ChatInterface(0);
    // The chat arrives after the UI data was made, so sending has to notice a chat that was not
    // there at first.
    data->getSession()->setChatObject(chat);
    EXPECT_TRUE(data->sendMessage(data->getChatMessageInputText()));
    // The filter keeps the recorded calls that contain "send", in the order they were made, so
    // this checks both what was sent and that the files precede the text.
    EXPECT_EQ(chat->calls().filter("send"),
              (QStringList{"sendFile /tmp/a.pdf", "sendFile /tmp/b.png", "sendMessage see <these>"}));
    EXPECT_TRUE(data->attachmentsToSend().isEmpty());
    EXPECT_TRUE(data->getChatMessageInputText().isEmpty());

    // Blanks alone send nothing.
    EXPECT_TRUE(data->sendMessage("   "));
    // Blank text returns true although nothing goes out, so it is not treated as a failure; the
    // one entry is still "see <these>".
    EXPECT_EQ(chat->calls().filter("sendMessage").size(), 1);

    // A file the view added to the attachments to send goes with the next message, and the list
    // empties.
    auto* queued = qobject_cast<QAbstractItemModel*>(data->attachmentsToSendModel());
    ASSERT_TRUE(queued);
    // Called by name through the meta-object, which needs no declaration of the model's class.
    // invokeMethod returns false if there is no invokable method of that name taking a QUrl.
    ASSERT_TRUE(QMetaObject::invokeMethod(queued, "addAttachment", Q_ARG(QUrl, QUrl::fromLocalFile("/tmp/c.txt"))));
    EXPECT_EQ(queued->rowCount(), 1);
    EXPECT_TRUE(data->sendMessage("and this"));
    // mid(3) skips the two files and the text of the first send and leaves what this one added.
    EXPECT_EQ(chat->calls().filter("send").mid(3),
              (QStringList{"sendFile /tmp/c.txt", "sendMessage and this"}));
    EXPECT_EQ(queued->rowCount(), 0);
}

TEST(ChatMessages, ChangingTheRowsHandsQmlTheNewSortedViewAtOnce)
{
    Fixture f;
    auto* chat = new Ulm::Controllers::ChatInterface(0);
    CommunicationSessionUiData* data = f.make(Session::Chat, nullptr, chat);
    QSignalSpy changed(data, &CommunicationSessionUiData::messageModelChanged);
    QSignalSpy sound(data, &CommunicationSessionUiData::playIncomingMessageSound);

    f.chatHelper.setChatInComWin(data);
    ASSERT_EQ(changed.count(), 1);
    // A QPointer turns null when its object is deleted, so later checks can tell a destroyed view
    // from one that was merely replaced.
    QPointer<QObject> firstSorted = data->messageModel();
    ASSERT_FALSE(firstSorted.isNull());
    EXPECT_EQ(changed.at(0).at(0).value<QAbstractItemModel*>(), firstSorted.data());

    // The chat flag set again: the same rows are kept and nothing changes for QML.
    f.chatHelper.setChatInComWin(data);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(data->messageModel(), firstSorted.data());

    // New rows without a delayed load: the old view is gone and QML already holds the new one.
    auto* rows = new Models::Chat::MessageModel(chat->getMessageModel(), nullptr, nullptr, {});
    // No event loop runs between this call and the checks, so both the signal and the deletion of
    // the old view have to happen inside it; a deleteLater() would come too late.
    data->setMessageModel(rows);
    ASSERT_EQ(changed.count(), 2);
    EXPECT_TRUE(firstSorted.isNull());
    auto* sorted = qobject_cast<QAbstractItemModel*>(data->messageModel());
    ASSERT_NE(sorted, nullptr);
    EXPECT_EQ(changed.at(1).at(0).value<QAbstractItemModel*>(), sorted);

    chat->receive("first");
    chat->sendMessage("second");
    ASSERT_EQ(sorted->rowCount(), 2);
    // The rows keep the order of the messages: "first" at row 0 has direction 1, received, and
    // "second" at row 1 has direction 0, sent.
    EXPECT_EQ(sorted->index(0, 0).data(Models::Chat::MessageModel::TextRole).toString(), "first");
    EXPECT_EQ(sorted->index(0, 0).data(Models::Chat::MessageModel::DirectionRole).toInt(), 1);
    EXPECT_EQ(sorted->index(1, 0).data(Models::Chat::MessageModel::DirectionRole).toInt(), 0);
    EXPECT_EQ(sound.count(), 1) << "only the incoming message sounds";

    // Taking the rows away leaves QML with no model rather than a deleted one.
    QPointer<QAbstractItemModel> lastSorted = sorted;
    data->setMessageModel(nullptr);
    ASSERT_EQ(changed.count(), 3);
    // The signal has to carry the null too, since a receiver that keeps the emitted pointer would
    // otherwise hold a deleted view.
    EXPECT_EQ(changed.at(2).at(0).value<QAbstractItemModel*>(), nullptr);
    EXPECT_EQ(data->messageModel(), nullptr);
    EXPECT_TRUE(lastSorted.isNull());
}

TEST(ChatMessages, ReloadNeedsAChatAndRebuildsTheSortedView)
{
    Fixture f;
    CommunicationSessionUiData* callOnly = f.make(Session::Call, Fixture::incoming(41));
    QSignalSpy noChat(callOnly, &CommunicationSessionUiData::messageModelChanged);
    // Without a chat there is nothing to load, so the call has to leave the model null and emit
    // nothing.
    callOnly->reloadChatMessages();
    EXPECT_EQ(noChat.count(), 0);
    EXPECT_EQ(callOnly->messageModel(), nullptr);

    auto* chat = new Ulm::Controllers::ChatInterface(0);
    CommunicationSessionUiData* data = f.make(Session::Chat, nullptr, chat, "Bo");
    chat->receive("hello");
    QSignalSpy changed(data, &CommunicationSessionUiData::messageModelChanged);
    data->reloadChatMessages();
    // How often the signal comes during a load is left open; what counts is the last model handed
    // out.
    ASSERT_FALSE(changed.isEmpty());
    QPointer<QObject> before = data->messageModel();
    ASSERT_FALSE(before.isNull());
    EXPECT_EQ(changed.last().at(0).value<QAbstractItemModel*>(), before.data());
    ASSERT_NE(data->chatMessageModel(), nullptr);
    // count() compares whole entries, so the text has to match exactly, including its two spaces.
    // One entry per reload is expected, hence 2 at the end.
    EXPECT_EQ(chat->getMessageModel()->calls().count("loadMoreMessages  1"), 1);

    chat->receive("again");
    data->reloadChatMessages();
    EXPECT_TRUE(before.isNull()) << "each load hands out a fresh sorted view";
    auto* sorted = qobject_cast<QAbstractItemModel*>(data->messageModel());
    ASSERT_NE(sorted, nullptr);
    EXPECT_EQ(changed.last().at(0).value<QAbstractItemModel*>(), sorted);
    EXPECT_EQ(sorted->rowCount(), 2) << "the core's chat keeps every message; the rows are its rows";
    EXPECT_EQ(chat->getMessageModel()->calls().count("loadMoreMessages  1"), 2);
}

} // namespace

#include "ui/pc/Dialogs/MessageWindow.h"

#include <QApplication>
#include <QDialog>

namespace {

// Pending events are run first so that popups shown or closed by them are settled. Hidden windows
// and other widgets are skipped, and the titles are sorted because Qt promises no order for
// top-level widgets. Duplicates stay in the list, so counting a title tells how many popups of
// that kind are open.
QStringList openDialogTitles()
{
    QCoreApplication::processEvents();
    QStringList titles;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<Dialogs::MessageWindow*>(w) && w->isVisible())
            titles << w->windowTitle();
    }
    titles.sort();
    return titles;
}

// Kind 1 is the output device and kind 2 the input device, each with a popup of its own; the error
// without a kind has a third. The pointer comparison shows that a repeated error reuses the popup,
// and the complete title list shows that kind 7 added none.
TEST(CallPopups, OnePopupPerDeviceKindAndTheConferenceRefusal)
{
    Fixture f;
    f.callHelper.onAudioDeviceErrorWithAvailableDevices(1);
    Dialogs::MessageWindow* output = f.callHelper.devicePopup(1);
    ASSERT_NE(output, nullptr);
    f.callHelper.onAudioDeviceErrorWithAvailableDevices(1);
    EXPECT_EQ(f.callHelper.devicePopup(1), output) << "a repeated error brings the open popup forward";
    f.callHelper.onAudioDeviceError();
    f.callHelper.onAudioDeviceErrorWithAvailableDevices(2);
    f.callHelper.onAudioDeviceErrorWithAvailableDevices(7); // not a device kind: nothing
    EXPECT_EQ(openDialogTitles(), (QStringList{"Audio Device Error", "Input Device Error", "Output Device Error"}));

    UiTest::LogCapture log;
    // 486, the SIP code for busy, is logged and opens no popup, while 403, forbidden, opens
    // "Action Failed".
    f.callHelper.handleSipCallError(486, "bob");
    EXPECT_TRUE(log.contains(QtDebugMsg, "Error: 486 on user: bob"));
    EXPECT_EQ(openDialogTitles().count("Action Failed"), 0);
    f.callHelper.handleSipCallError(403, "bob");
    EXPECT_EQ(openDialogTitles().count("Action Failed"), 1);
}

} // namespace
