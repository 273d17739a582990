// The main window's call helpers: questions about numbers, calls asked for by the dial shortcut
// (cleaned, confirmed in a real question box), the confirmation of a default call, call park and
// its parked party, the window's return to minimised or background after calls started from
// outside, the executive menu, and when the contacts are synchronised after the SIP connection.
#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Contacts/Contact.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Contacts/ContactsImpl.h"
#include "outside/ulm/Controllers/CommsSessionController.h"
#include "outside/ulm/Models/ActiveCommsModel.h"
#include "outside/ulm/Services/ShortcutDialController.h"
#include "outside/ulm/Sessions/SubSession.h"
#include "tests/ui/LogCapture.h"
#include "tests/ui/SessionWindow.h"
#include "ui/pc/Dialogs/MessageWindow.h"
#include "ui/pc/Utils/Menu/MenuItem.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>

namespace {

using Ulm::Actions::Action;
using Ulm::Actions::Provider;
using Ulm::Contacts::Contact;
using UiTest::LogCapture;

// The number Alice holds under key 27. Since a contact is known for it, a call to it appears in
// takeCalls() as "contact 7" and not as the bare number.
const QString kAliceNumber = QStringLiteral("5551234567");

// A signed-in session's main window (not loaded) with Alice holding one number, and the dial
// shortcut wired to it as the application wires it.
struct HelperWindow : UiTest::SessionWindow {
    // Alice gets id 7 and the address sip:alice@x. Key 27 holds one number as a string, unlike key
    // 28, which a later test fills with a list.
    HelperWindow()
    {
        contacts = session->contactsManager().data();
        alice = contacts->putContact(QStringLiteral("7"), QStringLiteral("Alice"), QStringLiteral("sip:alice@x"))
                        .staticCast<Contact>();
        alice->setPropertyValue(27, kAliceNumber);
        QObject::connect(&dial, &Ulm::Services::ShortcutDialController::callToAddress, window.get(),
                         &QML::MainWindow::onShortcutCallTriggered);
    }
    // Message boxes are top-level widgets and can outlive a test. Those still open are deleted
    // here, before the base class takes the window down, so that openBoxes() in the next test does
    // not find them. The list is a copy, so deleting while looping over it does not disturb the
    // loop.
    ~HelperWindow()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<Dialogs::MessageWindow*>(widget))
                delete widget;
        }
    }
    Provider& provider() const { return *window->contactActionsProvider(); }
    // The numbers of the calls started since the last look: the number a temporary contact holds
    // under key 90, or the id of the contact called.
    QStringList takeCalls() const
    {
        // A trigger that is not an audio call, or whose source is not a contact, is reported as
        // "other", so an unexpected trigger makes the comparison fail instead of going unnoticed.
        QStringList called;
        for (const Provider::Trigger& t : provider().triggers()) {
            auto* contact = dynamic_cast<Ulm::Contacts::IContact*>(t.source);
            if (t.data.getId() != Action::AudioCall || !contact)
                called << QStringLiteral("other");
            else if (contact->isTemporary())
                called << contact->getPropertyValue(90).toStringList().value(0);
            else
                called << QStringLiteral("contact ") + contact->getId();
        }
        // Looking also empties the record, so the next look shows only newer calls.
        provider().clearTriggers();
        return called;
    }
    // Counts from the start of the session, so the tests compare it with an earlier reading.
    int temporaryContactsMade() const { return contacts->calls().count(QStringLiteral("createAndAddTemporaryContact")); }

    Ulm::Contacts::Contacts* contacts = nullptr;
    QSharedPointer<Contact> alice;
    Ulm::Services::ShortcutDialController dial;
};

// The first step lets queued calls open their boxes. The second carries out pending deleteLater()
// requests, which processEvents() on its own may leave waiting; without it a box already dismissed
// could still be counted.
QList<Dialogs::MessageWindow*> openBoxes()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QList<Dialogs::MessageWindow*> boxes;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<Dialogs::MessageWindow*>(widget))
            boxes << box;
    }
    return boxes;
}

// Compares the whole text exactly and returns null when no button matches, which is why callers
// assert on the result before using it.
QPushButton* buttonNamed(Dialogs::MessageWindow* box, const QString& text)
{
    for (QAbstractButton* button : box->ui_message_window_dialog.buttonBox->buttons()) {
        if (button->text() == text)
            return qobject_cast<QPushButton*>(button);
    }
    return nullptr;
}

TEST(MainWindowCallHelpers, NumberQuestionsPassTheCoresAnswers)
{
    HelperWindow w;
    // The answers are planted in the core's contacts and asked for through the window. The two
    // numbers are given opposite properties, so mixing up the two questions would show.
    Ulm::Contacts::ContactsImpl* impl = w.session->contactsImpl();
    impl->setOnCallNumbers({kAliceNumber});
    impl->setVideoCapableNumbers({QStringLiteral("5559990000")});
    EXPECT_TRUE(w.window->isPhoneNumberOnCall(kAliceNumber));
    EXPECT_FALSE(w.window->isPhoneNumberOnCall(QStringLiteral("5559990000")));
    EXPECT_TRUE(w.window->isPhoneNumberVideoCapable(QStringLiteral("5559990000")));
    EXPECT_FALSE(w.window->isPhoneNumberVideoCapable(kAliceNumber));
    EXPECT_TRUE(w.window->isPremiumCode(QStringLiteral("9005550000")));
    EXPECT_FALSE(w.window->isPremiumCode(QString()));

    w.window->requestCapabilityForPhone(kAliceNumber);
    // Comparing the whole list also shows that the one request led to a single call on the SIP
    // session.
    EXPECT_EQ(w.session->sipSession()->calls(), QStringList(QStringLiteral("capability ") + kAliceNumber));

    LogCapture log;
    // The leading +1 is dropped and the remaining ten digits are grouped as 214.555.7878. The log
    // capture has to exist before the call, because its line is checked next.
    EXPECT_EQ(w.window->getFormattedPhoneNumberForDisplay(QStringLiteral("+12145557878")),
              QStringLiteral("214.555.7878"));
    EXPECT_TRUE(log.contains(QtInfoMsg, QStringLiteral("Current Number: +12145557878 Formatted Number: 214.555.7878")));
}

TEST(MainWindowCallHelpers, OwnNumberIsTheChosenNumberOrTheDefaultOne)
{
    HelperWindow w;
    Ulm::Setting::Settings::setLoginUsername(kAliceNumber);
    // Key 28 holds a list with an empty entry at 0 and 5550001111 at 1. Index 1 differs from the
    // login name 5551234567, so the answer is no. Index 0 is empty, so the default number is
    // compared instead and matches.
    w.alice->setPropertyValue(28, QStringList{QString(), QStringLiteral("5550001111")});
    w.alice->setDefaultPhoneNumber(kAliceNumber);
    // Null and an object that is no contact both give a plain no.
    EXPECT_FALSE(w.window->isLoggedInUserPhoneNumber(nullptr, 27, 0));
    EXPECT_FALSE(w.window->isLoggedInUserPhoneNumber(w.window.get(), 27, 0)) << "not a contact";
    EXPECT_TRUE(w.window->isLoggedInUserPhoneNumber(w.alice.data(), 27, 0));
    EXPECT_FALSE(w.window->isLoggedInUserPhoneNumber(w.alice.data(), 28, 1));
    // The key is passed as text here and is still read as 28.
    EXPECT_TRUE(w.window->isLoggedInUserPhoneNumber(w.alice.data(), QStringLiteral("28"), 0))
            << "an empty chosen number falls back to the default number";
}

// What the dial shortcut does with an address: whether the controller hears it was handled and
// what is called. Only "sip:" in lower case passes an address unchanged.
TEST(MainWindowCallHelpers, ShortcutAddressesAreCleanedBeforeTheyAreCalled)
{
    // 102400 digits, to show that a long address is neither shortened nor refused.
    const QString manyDigits(100 * 1024, QLatin1Char('7'));
    // Cleaning keeps digits and the signs + * # and the comma. "(555) 123-4567 ext. 9" becomes
    // 55512345679, so the extension's digit is joined to the number. "SIP:bob@x" and "call me
    // maybe" have nothing left after cleaning and are refused.
    struct Case {
        QString address;
        bool accepted;
        QString called; // empty: nothing
    } cases[] = {
        {QStringLiteral("sip:bob@x"), true, QStringLiteral("sip:bob@x")},
        {QStringLiteral("SIP:bob@x"), false, QString()},
        {QStringLiteral("(555) 123-4567 ext. 9"), true, QStringLiteral("55512345679")},
        {QStringLiteral("+1 (800) *#,42"), true, QStringLiteral("+1800*#,42")},
        {QStringLiteral("call me maybe"), false, QString()},
        {QString(), false, QString()},
        {manyDigits, true, manyDigits},
        {kAliceNumber, true, QStringLiteral("contact 7")},
    };
    // One window serves all cases, which works because takeCalls() empties the record in each
    // round.
    HelperWindow w;
    for (const Case& c : cases) {
        // Cut to 40 characters, or a failure in the long case would print all its digits.
        SCOPED_TRACE(c.address.left(40).toStdString());
        LogCapture log;
        // The return value says at once whether the address was accepted, while the call itself
        // follows from the event loop. The record is therefore looked at twice, before and after
        // the events are processed.
        EXPECT_EQ(w.dial.trigger(c.address, false), c.accepted);
        EXPECT_TRUE(w.takeCalls().isEmpty()) << "the call is placed on a later turn";
        QCoreApplication::processEvents();
        EXPECT_EQ(w.takeCalls(), c.called.isEmpty() ? QStringList() : QStringList(c.called));
        // The warning has to appear exactly when the address is refused. The capture is new in
        // each round, so a warning from an earlier case does not count.
        EXPECT_EQ(log.contains(QtWarningMsg, QStringLiteral("Not callable address: ") + c.address), !c.accepted);
    }
}

TEST(MainWindowCallHelpers, ConfirmedShortcutCallsWaitForTheCallButton)
{
    HelperWindow w;
    // The number is cleaned before the question is asked: the box shows 5550001111 for the dashed
    // input. Here true means "handed to the question box", not "called".
    EXPECT_TRUE(w.dial.trigger(QStringLiteral("555-000-1111"), true));
    EXPECT_FALSE(w.dial.trigger(QStringLiteral("no digits"), true)) << "nothing to confirm";
    QList<Dialogs::MessageWindow*> boxes = openBoxes();
    // A single box although there were two requests, as the address without digits was refused
    // before a question could open.
    ASSERT_EQ(boxes.size(), 1);
    Dialogs::MessageWindow* box = boxes.first();
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Confirm your call"));
    EXPECT_EQ(box->ui_message_window_dialog.messageText->text(), QStringLiteral("Do you want to call 5550001111"));
    QPushButton* call = buttonNamed(box, QStringLiteral("Call"));
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(box->ui_message_window_dialog.buttonBox->buttonRole(call), QDialogButtonBox::AcceptRole);
    EXPECT_FALSE(call->isDefault());
    // Another turn of the event loop with the box open, to show that the call waits for the button
    // and is not merely late.
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.takeCalls().isEmpty()) << "nothing before Call";

    QTest::mouseClick(call, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.takeCalls(), QStringList(QStringLiteral("5550001111")));

    // Cancel calls nothing.
    EXPECT_TRUE(w.dial.trigger(QStringLiteral("5550002222"), true));
    boxes = openBoxes();
    ASSERT_FALSE(boxes.isEmpty());
    // Cancel is found as a standard button and not by its text, as it is one of the button box's
    // own kinds.
    QTest::mouseClick(boxes.last()->ui_message_window_dialog.buttonBox->button(QDialogButtonBox::Cancel),
                      Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.takeCalls().isEmpty());
}

// The box takes the contact's name from the status bar provider's source and stays tied to the
// action it was opened for. The steps build on each other: no contact, replacement of an open box,
// a change of the action, and finally the confirmed call.
TEST(MainWindowCallHelpers, CallConfirmationNamesTheContactAndFollowsTheAction)
{
    HelperWindow w;
    Provider* status = w.window->statusBarActionsProvider();
    ASSERT_NE(status, nullptr);
    Action* call = status->addAction(Action::AudioCall, true);

    // A source without a contact: no box.
    Ulm::Actions::ContactSourceComposite empty;
    // The composite is there but empty, so there is nobody to name and the request ends without a
    // box.
    status->setActionSource(&empty);
    w.window->showCallConfirmationDialog(call);
    EXPECT_TRUE(openBoxes().isEmpty());

    // A composite holding the contact names it; a second request replaces the first box.
    Ulm::Actions::ContactSourceComposite withAlice;
    withAlice.addSource(w.alice.data());
    status->setActionSource(&withAlice);
    w.window->showCallConfirmationDialog(call);
    // A QPointer turns null when its object is destroyed, which is how the replacement of the
    // first box is noticed.
    QPointer<QObject> first = w.window->callConfirmationDialog();
    ASSERT_FALSE(first.isNull());
    // The source is now the contact itself and no longer a composite around it; both forms have to
    // lead to a box.
    status->setActionSource(w.alice.data());
    w.window->showCallConfirmationDialog(call);
    // Has to come before the check of first, because openBoxes() is what carries out the deferred
    // deletion of the replaced box.
    QList<Dialogs::MessageWindow*> boxes = openBoxes();
    EXPECT_TRUE(first.isNull());
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.first()->windowTitle(), QStringLiteral("Call (Alice)"));
    EXPECT_EQ(boxes.first()->ui_message_window_dialog.messageText->text(),
              QStringLiteral("This user is configured to accept calls only."));

    // The action's state changes while the box is open: the box goes, nothing is called.
    call->setEnabled(false);
    EXPECT_TRUE(openBoxes().isEmpty());
    // The window must forget the box too; otherwise it would keep pointing at one that no longer
    // exists.
    EXPECT_EQ(w.window->callConfirmationDialog(), nullptr);
    EXPECT_EQ(call->triggerCount(), 0);

    // "Call Now" places the call.
    call->setEnabled(true);
    w.window->showCallConfirmationDialog(call);
    boxes = openBoxes();
    ASSERT_EQ(boxes.size(), 1);
    QPushButton* callNow = buttonNamed(boxes.first(), QStringLiteral("Call Now"));
    ASSERT_NE(callNow, nullptr);
    EXPECT_EQ(call->triggerCount(), 0);
    QTest::mouseClick(callNow, Qt::LeftButton);
    QCoreApplication::processEvents();
    // One click gives exactly one trigger; the earlier boxes added none.
    EXPECT_EQ(call->triggerCount(), 1);
}

TEST(MainWindowCallHelpers, ParkCodesAndTheParkedPartysContact)
{
    HelperWindow w;
    w.window->krwInitiateCallPark();
    w.window->krwInitiateGroupCallPark();
    w.window->krwInitiateParkedCall();
    // The three codes are called in the order of the requests above. They show up as bare numbers
    // because no contact holds them.
    EXPECT_EQ(w.takeCalls(), (QStringList{"**25", "**58", "**88"}));

    QSignalSpy available(w.window.get(), &QML::MainWindow::callParkAvailabilityChanged);
    QSignalSpy contact(w.window.get(), &QML::MainWindow::callParkContactChanged);
    // The test makes this connection itself and uses it for the first notice. The later notices
    // call the handler directly.
    QObject::connect(w.session->getKrwScaCallController(), &Ulm::KrwSCA::KrwScaCallController::onCallParkNotify,
                     w.window.get(), &QML::MainWindow::onCallParkHandler);
    emit w.session->getKrwScaCallController()->onCallParkNotify(QStringLiteral("5557770000"));
    EXPECT_TRUE(w.window->property("isCallParkAvailable").toBool());
    // The reads of the parked call's contact log no number (bindings read it often).
    LogCapture readLog;
    // Read after the notice and before the contact is first asked for. The count is one higher
    // after the reads, so the temporary contact is made on first use and not when the notice
    // arrives.
    const int before = w.temporaryContactsMade();
    auto* parked = qobject_cast<Ulm::Contacts::IContact*>(w.window->property("callParkContact").value<QObject*>());
    ASSERT_NE(parked, nullptr);
    EXPECT_EQ(parked->getPropertyValue(90).toStringList(), QStringList("5557770000"));
    // Repeated reads must return the same object. Bindings ask often, and a new contact per read
    // would pile up temporary contacts.
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(w.window->property("callParkContact").value<QObject*>(), parked);
    EXPECT_EQ(w.temporaryContactsMade(), before + 1) << "one temporary contact per parked number";

    // The same number again keeps it; another number gets its own; a known number its holder.
    w.window->onCallParkHandler(QStringLiteral("5557770000"));
    EXPECT_EQ(w.window->getCallParkContact(), parked);
    w.window->onCallParkHandler(QStringLiteral("5558880000"));
    QObject* other = w.window->getCallParkContact();
    EXPECT_NE(other, nullptr);
    EXPECT_EQ(w.temporaryContactsMade(), before + 2);
    // The known number gives Alice's own contact, not a temporary copy.
    w.window->onCallParkHandler(kAliceNumber);
    EXPECT_EQ(w.window->getCallParkContact(), w.alice.data());
    // Only lines mentioning the call park are searched. The numbers used up to here all begin with
    // 555, so that prefix is enough to find a leaked one.
    for (QtMsgType type : {QtDebugMsg, QtInfoMsg, QtWarningMsg})
        for (const QString& line : readLog.lines(type))
            if (line.contains(QLatin1String("Call Park")))
                EXPECT_FALSE(line.contains(QLatin1String("555"))) << line.toStdString();

    // Blank or long numbers are numbers like any other; an empty one ends the parked call.
    w.window->onCallParkHandler(QStringLiteral("   "));
    // Three spaces still count as a parked call, so only a truly empty string ends it.
    EXPECT_TRUE(w.window->isCallParkAvailable());
    w.window->onCallParkHandler(QString(5000, QLatin1Char('9')));
    EXPECT_NE(w.window->getCallParkContact(), nullptr);
    w.window->onCallParkHandler(QString());
    EXPECT_FALSE(w.window->isCallParkAvailable());
    EXPECT_EQ(w.window->getCallParkContact(), nullptr);
    // Seven notices were handled: 5557770000 twice, 5558880000, Alice's number, the blanks, the
    // long number and the empty one. Both signals are sent for each of them, even when the number
    // is the same as before.
    EXPECT_EQ(available.count(), 7);
    EXPECT_EQ(contact.count(), 7);
}

// The carrier dialogs of this window, on a loaded page: the parked-call dialog opens once while
// it is open, again after it was answered; the transfer to oneself is refused with dialog 2.
TEST(MainWindowCallHelpers, ParkedCallAndSelfTransferDialogs)
{
    HelperWindow w;
    // Loads the page, which these dialogs need in order to open; the next test shows what happens
    // without it.
    ASSERT_TRUE(w.activate());
    // The second request arrives while the dialog is open and is dropped, so one dialog remains,
    // with tag 22 pending.
    w.window->showRetrieveParkedCallMaxLineReached();
    w.window->showRetrieveParkedCallMaxLineReached();
    EXPECT_EQ(w.window->openDialogCount(), 1);
    EXPECT_EQ(w.window->pendingDialogTag(), 22);
    // Answering the dialog clears the pending tag, and that lets the next request open it again.
    // Without the clearing, the dialog would show only once per window.
    w.window->cancelCallback(22);
    EXPECT_EQ(w.window->pendingDialogTag(), 0);
    w.window->showRetrieveParkedCallMaxLineReached();
    EXPECT_EQ(w.window->openDialogCount(), 1);
    w.window->cancelCallback(22);

    w.window->handleCallTransferToSelf();
    EXPECT_EQ(w.window->openDialogCount(), 1);
    // The open dialog is closed through its own number, 2, after which none is left.
    w.window->cancelCallback(2);
    EXPECT_EQ(w.window->openDialogCount(), 0);
}

// Without a page the parked-call dialog cannot show; it must not block the next request.
TEST(MainWindowCallHelpers, ParkedCallDialogThatNeverShowedDoesNotBlock)
{
    HelperWindow w;
    w.window->showRetrieveParkedCallMaxLineReached();
    EXPECT_EQ(w.window->openDialogCount(), 0);
    // The tag must not stay at 22 when nothing was shown. A pending tag means "already open", and
    // with no dialog on screen nobody could answer it to clear the tag.
    EXPECT_EQ(w.window->pendingDialogTag(), 0);
}

// Auto-minimise in the normal model: a call asked for from outside while the window is
// minimised minimises it again when the last communication ends, unless something the user did
// cancelled it.
TEST(MainWindowCallHelpers, WindowMinimisesAgainAfterAnOutsideCallUnlessCancelled)
{
    // The step in during runs while the call is active, between the window's return to normal and
    // the end of the call. The two party checks work in opposite ways: a chat cancels the
    // minimising when it is with someone else, whereas an added call cancels it when it is for the
    // same party, alice@x.
    struct Case {
        const char* name;
        bool minimisedAtRequest;
        std::function<void(HelperWindow&)> during;
        bool minimisedAtEnd;
    } cases[] = {
        {"restored only", true, [](HelperWindow& w) { w.window->showNormal(); }, true},
        {"maximised", true, [](HelperWindow& w) { w.window->showMaximized(); }, false},
        {"put on top", true, [](HelperWindow& w) { emit w.window->alwaysOnTopChanged(true); }, false},
        {"chat with another party", true,
         [](HelperWindow& w) { emit w.session->commsSessionController()->chatChanged(QStringLiteral("bob@x")); },
         false},
        {"chat with the call party", true,
         [](HelperWindow& w) { emit w.session->commsSessionController()->chatChanged(QStringLiteral("alice@x")); },
         true},
        {"chat activity", true, [](HelperWindow& w) { emit w.session->commsSessionController()->chatActivityChanged(); },
         false},
        {"call added for the party", true,
         [](HelperWindow& w) { emit w.windows->handleCallAddedToDisableMinimize(QStringLiteral("alice@x")); }, false},
        {"call added for another party", true,
         [](HelperWindow& w) { emit w.windows->handleCallAddedToDisableMinimize(QStringLiteral("bob@x")); }, true},
        {"window open at the request", false, [](HelperWindow&) {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HelperWindow w;
        w.window->show();
        // The state at the moment of the request decides. A window that was open then is left
        // alone when the call ends.
        if (c.minimisedAtRequest)
            w.window->showMinimized();
        QCoreApplication::processEvents();
        bool canSucceed = false;
        // The answer comes back through the bool reference, so the call has to be direct: the
        // local variable is then filled before the next line reads it.
        ASSERT_TRUE(QMetaObject::invokeMethod(w.window.get(), "handleAboutToMakeLyncCall", Qt::DirectConnection,
                                              Q_ARG(QString, QStringLiteral("alice@x")), Q_ARG(bool&, canSucceed)));
        EXPECT_TRUE(canSucceed);
        EXPECT_EQ(w.window->needsToMinimize(), c.minimisedAtRequest);
        // Brings the window back as a call would need it. This alone does not cancel the
        // minimising, as the "restored only" case shows.
        w.window->showNormal();
        QCoreApplication::processEvents();
        Ulm::Controllers::CommsSessionController* controller = w.session->commsSessionController();
        Ulm::Controllers::CommunicationSession* call = controller->startSession(w.alice, 0, false);
        // The window follows its list of active communications. This is the only entry, so
        // removing it below is the end of the last communication.
        w.window->activeCommsModel()->addSession(call);
        c.during(w);
        QCoreApplication::processEvents();
        w.window->activeCommsModel()->removeSession(call);
        QCoreApplication::processEvents();
        // The state is a set of flags, so only the minimised bit is tested and others may be set
        // beside it.
        EXPECT_EQ(bool(w.window->windowStates() & Qt::WindowMinimized), c.minimisedAtEnd);
        // The request is used up at the end of the call whether or not it was cancelled, so it
        // does not affect a later call.
        EXPECT_FALSE(w.window->needsToMinimize());
    }
}

// The other windowing model: the window goes to the background (all sessions end, the window
// closes) after the calls, and nothing the user does cancels it.
TEST(MainWindowCallHelpers, BackgroundModelClosesTheWindowAfterTheCalls)
{
    HelperWindow w;
    // Set before the request, because the request is where the window decides between minimising
    // and going to the background.
    w.session->setSfbWindowingModelEnabled(true);
    w.window->show();
    w.window->showMinimized();
    QCoreApplication::processEvents();
    LogCapture log;
    bool canSucceed = true; // no application provider here: the answer stays as it came
    ASSERT_TRUE(QMetaObject::invokeMethod(w.window.get(), "handleAboutToMakeLyncCall", Qt::DirectConnection,
                                          Q_ARG(QString, QStringLiteral("alice@x")), Q_ARG(bool&, canSucceed)));
    EXPECT_TRUE(canSucceed);
    EXPECT_TRUE(w.window->goesToBackground());
    EXPECT_FALSE(w.window->needsToMinimize());
    // These three steps would cancel the minimising in the normal model. Here the pending move to
    // the background has to survive them all.
    w.window->disableAutoMinimize();
    w.window->showMaximized();
    emit w.window->alwaysOnTopChanged(true);
    EXPECT_TRUE(w.window->goesToBackground());

    Ulm::Controllers::CommunicationSession* call = w.session->commsSessionController()->startSession(w.alice, 0, false);
    w.window->activeCommsModel()->addSession(call);
    // Still visible while the call runs; the window closes only when the last communication is
    // removed.
    EXPECT_TRUE(w.window->isVisible());
    w.window->activeCommsModel()->removeSession(call);
    EXPECT_TRUE(w.session->commsSessionController()->calls().contains(QStringLiteral("closeAllSessions")));
    EXPECT_FALSE(w.window->isVisible());
    // The mark is cleared once it has been acted on, so the window can be opened again without
    // closing at once.
    EXPECT_FALSE(w.window->goesToBackground());
    EXPECT_TRUE(log.contains(QtInfoMsg, QStringLiteral("Go to background after actions.")));

    // A call the core cannot place brings the hidden window forward (background pending again).
    canSucceed = false;
    ASSERT_TRUE(QMetaObject::invokeMethod(w.window.get(), "handleAboutToMakeLyncCall", Qt::DirectConnection,
                                          Q_ARG(QString, QStringLiteral("bob@x")), Q_ARG(bool&, canSucceed)));
    EXPECT_TRUE(log.contains(QtWarningMsg, QStringLiteral("Default call action NOT enabled.")));
    EXPECT_TRUE(w.window->isVisible());
    EXPECT_TRUE(w.window->goesToBackground());
}

// Two conditions have to hold together: the other windowing model and a window that is not in
// front. The first two steps leave out one condition each. The successful step comes last because
// it leaves the mark set.
TEST(MainWindowCallHelpers, AnsweringFromAToastGoesToBackgroundOnlyInTheOtherModel)
{
    HelperWindow w;
    w.window->hide();
    w.window->handleAboutToAnswerCall();
    EXPECT_FALSE(w.window->goesToBackground()) << "normal model";
    w.session->setSfbWindowingModelEnabled(true);
    w.window->show();
    QCoreApplication::processEvents();
    w.window->handleAboutToAnswerCall();
    EXPECT_FALSE(w.window->goesToBackground()) << "window in front";
    w.window->hide();
    w.window->handleAboutToAnswerCall();
    EXPECT_TRUE(w.window->goesToBackground());
}

TEST(MainWindowCallHelpers, ContactSyncDelayAfterTheSipConnection)
{
    // A fixed moment used as the window's clock, so the expected delays can be compared to the
    // millisecond.
    const QDateTime now(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);
    // The next sync is due 24 hours after the last. After 23 hours one hour is left, 3600000 ms; a
    // time one hour ahead gives 25 hours, 90000000 ms. Overdue or unreadable times give 1000 ms,
    // and a contact list that was never synchronised gives 5000 ms. The year 2100 is cut to the
    // largest int, 2147483647 ms or 596 hours 31 minutes, as a QTimer interval is an int.
    struct Case {
        const char* name;
        bool done;
        QDateTime last;
        qint64 delay;
        // The two numbers at the end of the text are the hours and minutes of the delay.
        const char* log; // "" when none
    } cases[] = {
        {"never", false, QDateTime(), 5000, ""},
        {"23 h ago", true, now.addSecs(-23 * 3600), 3600000, "Will sync contacts in 1 0"},
        {"25 h ago", true, now.addSecs(-25 * 3600), 1000, "Will sync contacts in 0 0"},
        {"1 h ahead", true, now.addSecs(3600), 90000000, "Will sync contacts in 25 0"},
        {"unreadable time", true, QDateTime(), 1000, "Will sync contacts in 0 0"},
        {"1970", true, QDateTime::fromMSecsSinceEpoch(0, Qt::UTC), 1000, "Will sync contacts in 0 0"},
        {"2100", true, QDateTime(QDate(2100, 1, 1), QTime(0, 0), Qt::UTC), std::numeric_limits<int>::max(),
         "Will sync contacts in 596 31"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HelperWindow w;
        // The clock and the last sync have to be in place before the state signal, because the
        // delay is worked out when the connection is reported.
        w.window->contactSyncClock = [now] { return now; };
        w.window->setLastContactSync(c.done, c.last);
        Ulm::Sessions::SubSession sip(Ulm::Sessions::SubSession::Sip);
        QSignalSpy status(w.window.get(), &QML::MainWindow::sipSessionStatusChanged);
        LogCapture log;
        // State 3 is the one that counts as connected for the SIP sub-session.
        emit w.session->subSessionStateChanged(w.session, &sip, Ulm::Sessions::SubSession::State(3));
        EXPECT_TRUE(w.window->isSipSessionConnected());
        EXPECT_TRUE(w.window->contactSyncTimer().isActive());
        EXPECT_EQ(w.window->contactSyncTimer().interval(), c.delay);
        // The first case has no expected text, so the log is not looked at there.
        if (*c.log)
            EXPECT_TRUE(log.contains(QtInfoMsg, QString::fromLatin1(c.log)));
        // Another state disconnects and leaves the timer alone; other sub-sessions count for nothing.
        emit w.session->subSessionStateChanged(w.session, &sip, Ulm::Sessions::SubSession::State(77));
        EXPECT_FALSE(w.window->isSipSessionConnected());
        EXPECT_TRUE(w.window->contactSyncTimer().isActive());
        Ulm::Sessions::SubSession odd(Ulm::Sessions::SubSession::Type(42));
        // The same state 3 from a sub-session of another type must not mark SIP as connected.
        emit w.session->subSessionStateChanged(w.session, &odd, Ulm::Sessions::SubSession::State(3));
        EXPECT_FALSE(w.window->isSipSessionConnected());
        // One change for the connection and one for its loss; the foreign sub-session adds none.
        EXPECT_EQ(status.count(), 2);
    }
}

TEST(MainWindowCallHelpers, PersonalRoomAndExecutiveMenu)
{
    HelperWindow w;
    QSignalSpy ready(w.window.get(), &QML::MainWindow::vorraReadyChanged);
    QSignalSpy start(w.window.get(), &QML::MainWindow::startVorra);
    // Invoked by name, as a page would do it. The same name is also read as a property afterwards,
    // so the call and the property have to agree.
    ASSERT_TRUE(QMetaObject::invokeMethod(w.window.get(), "vorraReady"));
    EXPECT_TRUE(w.window->property("vorraReady").toBool());
    EXPECT_EQ(ready.count(), 1);
    w.window->emitStartVorra();
    ASSERT_EQ(start.count(), 1);
    EXPECT_EQ(start.first().first().toString(), QString());
    EXPECT_FALSE(w.window->property("hasVorra").toBool());
    EXPECT_EQ(w.window->property("executiveSelectorHeight").toInt(), 28);

    LogCapture log;
    Utils::Menu::MenuItem item(QStringLiteral("Call as"), nullptr);
    // Text that is no number and a null item are both dropped before a contact is searched for.
    // Only 42 gets as far as the search, which is why the critical log holds exactly one line.
    item.setData(QStringLiteral("not a number"));
    w.window->callAsExecutiveMenuTriggered(&item);
    w.window->callAsExecutiveMenuTriggered(nullptr);
    item.setData(42);
    w.window->callAsExecutiveMenuTriggered(&item);
    EXPECT_EQ(log.lines(QtCriticalMsg), QStringList(QStringLiteral("no contact found with id: 42")));
    // A failed search must leave no trace: no call is started and no executive contact is set.
    EXPECT_TRUE(w.takeCalls().isEmpty());
    EXPECT_EQ(w.window->property("executiveCallContact").value<QObject*>(), nullptr);
}

} // namespace
