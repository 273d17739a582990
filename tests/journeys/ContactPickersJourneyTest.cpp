// Choosing a contact in the lists that pick one, as a user does: the new message's "To:" list, the
// dial pad's search and the target of a transfer. Each list shows the contacts by name; a click on
// one picks that contact.
#include "tests/journeys/Journey.h"

#include <QRegularExpression>

#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Controllers/CommsSessionController.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "ui/pc/TesselApplication.h"
#include "outside/ulm/Models/ActiveCommsModel.h"
#include "outside/ulm/Simulator.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/libqml/components/MainWindow.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

namespace {

using Journey::Program;

// The dial pad window, open; null when it did not open.
QQuickWindow* openDialPad(Program& p)
{
    // When the calling window is open already (a journey before this one may have left it after
    // its call), the Dialer button closes it first.
    const auto open = [&](int timeoutMs) {
        return p.click(QStringLiteral("tabButtonDialer"))
            && p.waitFor([&] { return p.visible(QStringLiteral("callModalDialField")); }, timeoutMs);
    };
    if (!p.visible(QStringLiteral("callModalDialField")) && !open(1000) && !open(5000))
        return nullptr;
    return p.windowOf(QStringLiteral("callModalDialField"));
}

// Clicks the row of the named contact in the calling window's list once the search has found it.
// The list rebuilds its rows while the search takes in the typed letters (on a busy machine the
// last rebuild may come after the row first showed): a row taken out of the scene before the
// click lands is looked up again.
bool clickContactRow(Program& p, QQuickWindow* calling, const QString& name)
{
    return p.waitFor([&] {
        QQuickItem* row = p.itemWithText(QStringLiteral("contactName"), name, calling);
        return row && p.click(row);
    });
}

// The names the calling window's contact list shows, without the marks of the searched text.
QStringList listedNames(Program& p, QQuickWindow* calling)
{
    QStringList names;
    for (QString name : p.texts(QStringLiteral("contactName"), calling))
        names << name.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    return names;
}

// A number typed in the dial pad finds the contact who holds it, however either is written (Ben's
// direct number is stored with dots, Dev's extension is short), and the contact is there to be
// chosen and called by name; a number nobody holds lists nobody.
TEST(ContactPickersJourney, ANumberTypedInTheDialPadFindsTheContactWhoHoldsIt)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    const struct {
        const char* typed;
        const char* holder;
    } cases[] = {{"2145550102", "Ben Kato"}, {"214.555.0102", "Ben Kato"}, {"4104", "Dev Patel"}, {"2145550999", nullptr}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.typed);
        QQuickWindow* calling = openDialPad(p);
        ASSERT_NE(calling, nullptr);
        QQuickItem* field = p.item(QStringLiteral("callModalDialField"), calling);
        ASSERT_TRUE(field && p.click(field));
        p.press(Qt::Key_A, Qt::ControlModifier, calling);
        p.press(Qt::Key_Backspace, Qt::NoModifier, calling);
        ASSERT_TRUE(p.waitFor([&] { return field->property("text").toString().isEmpty(); }));
        p.type(QString::fromLatin1(each.typed), calling);
        if (each.holder) {
            EXPECT_TRUE(p.waitFor([&] { return listedNames(p, calling).contains(QString::fromUtf8(each.holder)); }))
                << listedNames(p, calling).join('|').toStdString();
        } else {
            // (Each shorter number typed on the way lists someone.)
            ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("callModalAddToContacts")); }));
            EXPECT_TRUE(p.waitFor([&] { return listedNames(p, calling).isEmpty(); }))
                << listedNames(p, calling).join('|').toStdString();
        }
    }
    if (QQuickWindow* calling = p.windowOf(QStringLiteral("callModalDialField"))) {
        p.press(Qt::Key_A, Qt::ControlModifier, calling);
        p.press(Qt::Key_Backspace, Qt::NoModifier, calling);
    }
}

TEST(ContactPickersJourney, NewMessageAddsTheContactClickedInTheListAndListsEveryContactAgain)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_TRUE(p.click(QStringLiteral("newMessageButton")));
    ASSERT_TRUE(p.waitFor([&] { return p.rows(QStringLiteral("composerContactList")) >= 5; }))
        << p.rows(QStringLiteral("composerContactList"));
    const int all = p.rows(QStringLiteral("composerContactList"));
    ASSERT_TRUE(p.click(QStringLiteral("composerToField")));
    p.type(QStringLiteral("Gus"));
    // The search narrows the list to Gus (and the typed part of his name is marked); his row is
    // clicked, looked up again when the list rebuilt its rows before the click landed.
    ASSERT_TRUE(p.waitFor([&] {
        QQuickItem* gus = p.itemWithText(QStringLiteral("contactName"), QStringLiteral("<b>Gus</b> Okafor"));
        return gus && p.rows(QStringLiteral("composerContactList")) < all && p.click(gus);
    })) << p.texts(QStringLiteral("contactName")).join('|').toStdString();
    EXPECT_TRUE(p.waitFor([&] { return p.texts(QStringLiteral("recipientBlock")).join('|').contains(QLatin1String("Gus O.")); }))
        << p.texts(QStringLiteral("recipientBlock")).join('|').toStdString();
    EXPECT_TRUE(p.text(QStringLiteral("composerToField")).isEmpty());
    EXPECT_TRUE(p.waitFor([&] { return p.rows(QStringLiteral("composerContactList")) == all; }))
        << p.rows(QStringLiteral("composerContactList")) << " of " << all;
}

TEST(ContactPickersJourney, AContactFoundInTheDialPadIsChosenByAClickAndCalled)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    QQuickWindow* calling = openDialPad(p);
    ASSERT_NE(calling, nullptr);
    ASSERT_TRUE(p.click(QStringLiteral("callModalDialField")));
    p.type(QStringLiteral("Cleo"), calling);
    ASSERT_TRUE(clickContactRow(p, calling, QStringLiteral("<b>Cleo</b> Marsh")))
        << p.texts(QStringLiteral("contactName"), calling).join('|').toStdString();
    ASSERT_TRUE(p.waitFor([&] { return p.item(QStringLiteral("callModalCallButton"), calling)->isEnabled(); }));
    ASSERT_TRUE(p.click(QStringLiteral("callModalCallButton")));
    // Cleo has one number: the call goes to it at once.
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("incomingName")); }));
    EXPECT_TRUE(p.text(QStringLiteral("incomingName")).startsWith(QLatin1String("Cleo M")))
        << p.text(QStringLiteral("incomingName")).toStdString();
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("cancelOutgoing")); }));
    ASSERT_TRUE(p.click(QStringLiteral("cancelOutgoing")));
    EXPECT_TRUE(p.waitFor([&] { return !p.visible(QStringLiteral("callModalIncomingPanel")); }));
}

// The calls under way in this client.
int liveCalls(Program& p)
{
    Ulm::Sessions::SessionManagerBase* session = p.application()->currentSession();
    Ulm::Controllers::CommsSessionController* sessions = session ? session->commsSessionController() : nullptr;
    int live = 0;
    for (Ulm::Controllers::CommunicationSession* each : sessions ? sessions->sessions()
                                                                 : QList<Ulm::Controllers::CommunicationSession*>())
        if (each && each->getCall() && !each->hasEnded())
            ++live;
    return live;
}

// A call to Ben (who answers at once) and its transfer panel, with Gus Okafor chosen as the target.
bool callBenAndChooseGus(Program& p, QQuickWindow*& calling)
{
    calling = openDialPad(p);
    if (!calling || !p.click(QStringLiteral("callModalDialField")))
        return false;
    p.type(QStringLiteral("2145550102"), calling);
    if (!p.waitFor([&] { return p.item(QStringLiteral("callModalCallButton"), calling)->isEnabled(); })
        || !p.click(QStringLiteral("callModalCallButton")))
        return false;
    if (!p.waitFor([&] {
            QQuickItem* transfer = p.item(QStringLiteral("lineTransfer"), calling);
            return transfer && transfer->isVisible() && transfer->isEnabled();
        }))
        return false;
    if (!p.click(QStringLiteral("lineTransfer")))
        return false;
    // The window grows for the search; the field takes the keys once a click has reached it. (The
    // call's tab has made the main window the active one; a user's click on the calling window makes
    // it active again, which the test platform leaves to the program.)
    calling->requestActivate();
    if (!p.waitFor([&] { return calling->isActive(); }))
        return false;
    if (!p.waitFor([&] {
            QQuickItem* field = p.item(QStringLiteral("callModalDialField"), calling);
            return field && field->isVisible() && p.click(field) && field->hasActiveFocus();
        }))
        return false;
    p.type(QStringLiteral("Gus"), calling);
    if (!clickContactRow(p, calling, QStringLiteral("<b>Gus</b> Okafor")))
        return false;
    return p.waitFor([&] { return p.item(QStringLiteral("callModalCallButton"), calling)->isEnabled(); })
        && p.click(QStringLiteral("callModalCallButton"));
}

struct Answering {
    int before = Ulm::Simulator::scenario().callAnswerDelayMs;
    Answering() { Ulm::Simulator::scenario().callAnswerDelayMs = 0; }
    ~Answering() { Ulm::Simulator::scenario().callAnswerDelayMs = before; }
};

TEST(ContactPickersJourney, ACallIsTransferredToTheContactChosenInTheList)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    Answering answering;
    QQuickWindow* calling = nullptr;
    ASSERT_TRUE(callBenAndChooseGus(p, calling));
    ASSERT_EQ(liveCalls(p), 1);
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("directTransfer")); }));
    ASSERT_TRUE(p.click(QStringLiteral("directTransfer")));
    // The core is asked to transfer the call to Gus's one (work) number.
    Ulm::Models::ActiveCommsModel* comms = p.mainWindow()->activeCommsModel();
    ASSERT_NE(comms, nullptr);
    EXPECT_TRUE(p.waitFor([&] {
        for (const QString& request : comms->requests())
            if (request.startsWith(QLatin1String("transferCallWithNumber"))
                && request.endsWith(QLatin1String(" contact 27 0 2145550107")))
                return true;
        return false;
    })) << comms->requests().join('|').toStdString();
    // The call has left this client: no call is under way, the window offers no line to end.
    EXPECT_TRUE(p.waitFor([&] { return liveCalls(p) == 0; })) << liveCalls(p);
    if (p.visible(QStringLiteral("transferClose")))
        p.click(QStringLiteral("transferClose"));
    EXPECT_TRUE(p.waitFor([&] { return !p.visible(QStringLiteral("lineEndCall")); }));
}

// After a direct transfer the call has gone, yet the calling window stays to say where it went, under
// the name of the party who was transferred, until the user closes that view; with no call left the
// window then goes, and the dial pad opened next is the dial pad, not the old transfer.
TEST(ContactPickersJourney, ADirectTransferSaysWhoWentWhereUntilClosedAndTheNextDialPadIsADialPad)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    Answering answering;
    QQuickWindow* calling = nullptr;
    ASSERT_TRUE(callBenAndChooseGus(p, calling));
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("directTransfer")); }));
    ASSERT_TRUE(p.click(QStringLiteral("directTransfer")));
    ASSERT_TRUE(p.waitFor([&] { return liveCalls(p) == 0; })) << liveCalls(p);
    // The call's end has been taken in by the window (its model counts no communication) and the
    // window still shows the completed transfer.
    ASSERT_TRUE(p.waitFor([&] { return p.mainWindow()->activeCommsModel()->rowCount() == 0; }));
    p.settle();
    EXPECT_TRUE(calling->isVisible());
    ASSERT_TRUE(p.visible(QStringLiteral("transferClose")));
    EXPECT_EQ(p.text(QStringLiteral("transferCompletedText")).simplified(),
              QStringLiteral("Ben K. \u2192 Gus Okafor"));
    ASSERT_TRUE(p.click(QStringLiteral("transferClose")));
    EXPECT_TRUE(p.waitFor([&] { return !calling->isVisible(); }));
    // The dial pad opens with its field and keys, ready for the next number.
    QQuickWindow* again = openDialPad(p);
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(p.visible(QStringLiteral("transferClose")));
    EXPECT_TRUE(p.visible(QStringLiteral("callModalKeypad")));
}

TEST(ContactPickersJourney, AConsultativeTransferHoldsTheCallCallsTheTargetAndCompletesOnTheUsersWord)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    Answering answering;
    QQuickWindow* calling = nullptr;
    ASSERT_TRUE(callBenAndChooseGus(p, calling));
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("consultativeTransfer")); }));
    ASSERT_TRUE(p.click(QStringLiteral("consultativeTransfer")));
    // Gus is called while Ben waits on hold; the user talks to Gus first.
    ASSERT_TRUE(p.waitFor([&] { return liveCalls(p) == 2; })) << liveCalls(p);
    Ulm::Models::ActiveCommsModel* comms = p.mainWindow()->activeCommsModel();
    ASSERT_TRUE(p.waitFor([&] { return comms->getCallTransferSession() != nullptr; }));
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("consultationTransfer")); }));
    EXPECT_EQ(liveCalls(p), 2);
    ASSERT_TRUE(p.click(QStringLiteral("consultationTransfer")));
    // On the user's word both calls leave this client: Ben and Gus talk to each other.
    EXPECT_TRUE(p.waitFor([&] { return liveCalls(p) == 0; })) << liveCalls(p);
    if (p.visible(QStringLiteral("transferClose")))
        p.click(QStringLiteral("transferClose"));
    EXPECT_TRUE(p.waitFor([&] { return !p.visible(QStringLiteral("lineEndCall")); }));
}

// A call to Ben (who answers at once), parked to an extension: the park service's call is
// dialled and the line's keypad opens for the extension.
bool callBenAndParkToAnExtension(Program& p, QQuickWindow*& calling)
{
    calling = openDialPad(p);
    if (!calling || !p.click(QStringLiteral("callModalDialField")))
        return false;
    p.type(QStringLiteral("2145550102"), calling);
    if (!p.waitFor([&] { return p.item(QStringLiteral("callModalCallButton"), calling)->isEnabled(); })
        || !p.click(QStringLiteral("callModalCallButton")))
        return false;
    if (!p.waitFor([&] {
            QQuickItem* park = p.item(QStringLiteral("linePark"), calling);
            return park && park->isVisible() && park->isEnabled();
        }))
        return false;
    if (!p.click(QStringLiteral("linePark")) || !p.waitFor([&] { return p.visible(QStringLiteral("parkToExtension")); }))
        return false;
    // The whole panel is inside the window, its Cancel too.
    QQuickItem* cancel = p.item(QStringLiteral("parkCancel"), calling);
    if (!cancel)
        return false;
    const QPointF bottom = cancel->mapToScene(QPointF(0, cancel->height()));
    EXPECT_LE(bottom.y(), calling->height()) << bottom.y() << " of " << calling->height();
    if (!p.click(QStringLiteral("parkToExtension")))
        return false;
    return p.waitFor([&] {
        QQuickItem* keypad = p.item(QStringLiteral("lineKeypad"), calling);
        return keypad && keypad->isVisible() && liveCalls(p) == 2;
    });
}

// Presses the keys of the line's keypad, one click each.
bool clickLineKeys(Program& p, QQuickWindow* calling, const QString& keys)
{
    QQuickItem* keypad = p.item(QStringLiteral("lineKeypad"), calling);
    for (const QChar key : keys) {
        const QString name = QStringLiteral("keypadKey")
                + (key == QLatin1Char('*') ? QStringLiteral("Star") : key == QLatin1Char('#') ? QStringLiteral("Hash") : QString(key));
        QQuickItem* button = keypad ? p.sibling(keypad, name) : nullptr;
        if (!button || !p.click(button))
            return false;
    }
    return true;
}

TEST(ContactPickersJourney, AParkedCallLeavesThisClientIsShownAsParkedAndIsPickedUpAgain)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    Answering answering;
    QQuickWindow* calling = nullptr;
    ASSERT_TRUE(callBenAndParkToAnExtension(p, calling)) << liveCalls(p);
    // The extension: two digits on the keypad, two from the keyboard. Until "#" nothing is parked:
    // Ben is still on the line.
    // The keys stay under the pointer once the keyed tones show above them.
    QQuickItem* two = p.sibling(p.item(QStringLiteral("lineKeypad"), calling), QStringLiteral("keypadKey2"));
    ASSERT_NE(two, nullptr);
    p.settle();
    const QPointF twoAt = two->mapToScene(QPointF(0, 0));
    ASSERT_TRUE(clickLineKeys(p, calling, QStringLiteral("12")));
    p.settle();
    EXPECT_EQ(two->mapToScene(QPointF(0, 0)).y(), twoAt.y());
    calling->requestActivate();
    ASSERT_TRUE(p.waitFor([&] { return calling->isActive(); }));
    p.type(QStringLiteral("34"), calling);
    EXPECT_TRUE(p.waitFor([&] { return p.text(QStringLiteral("lineKeypadDigits")) == QLatin1String("1234"); }))
        << p.text(QStringLiteral("lineKeypadDigits")).toStdString();
    EXPECT_EQ(liveCalls(p), 2);
    EXPECT_FALSE(p.visible(QStringLiteral("parkedCallBlock")));
    ASSERT_TRUE(clickLineKeys(p, calling, QStringLiteral("#")));
    // The call is parked: it left this client, and the window shows it as parked, under Ben's name.
    EXPECT_TRUE(p.waitFor([&] { return liveCalls(p) == 0; })) << liveCalls(p);
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("parkedCallBlock")); }));
    EXPECT_TRUE(p.text(QStringLiteral("parkedCallName")).startsWith(QLatin1String("Ben")))
        << p.text(QStringLiteral("parkedCallName")).toStdString();
    EXPECT_TRUE(p.visible(QStringLiteral("parkedCallAvatar")));
    EXPECT_EQ(p.text(QStringLiteral("parkedCallInitials")), QStringLiteral("BK"));
    // Picked up, Ben is on the line again and nothing is parked any more.
    ASSERT_TRUE(p.click(QStringLiteral("pickUpParkedCall")));
    EXPECT_TRUE(p.waitFor([&] { return liveCalls(p) == 1 && !p.visible(QStringLiteral("parkedCallBlock")); }));
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("lineEndCall")); }));
    ASSERT_TRUE(p.click(QStringLiteral("lineEndCall")));
    EXPECT_TRUE(p.waitFor([&] { return liveCalls(p) == 0; }));
}

TEST(ContactPickersJourney, AnExtensionTooShortParksNothingAndTheUserKeepsTheCall)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    Answering answering;
    QQuickWindow* calling = nullptr;
    ASSERT_TRUE(callBenAndParkToAnExtension(p, calling)) << liveCalls(p);
    ASSERT_TRUE(clickLineKeys(p, calling, QStringLiteral("1#")));
    // The service's call ends; Ben waits on hold, on the line, and nothing is shown as parked.
    EXPECT_TRUE(p.waitFor([&] { return liveCalls(p) == 1 && !p.visible(QStringLiteral("lineKeypad")); }))
        << liveCalls(p);
    EXPECT_FALSE(p.visible(QStringLiteral("parkedCallBlock")));
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("lineHold")); }));
    EXPECT_TRUE(p.waitFor([&] { return p.text(QStringLiteral("lineHold")) == QLatin1String("Resume"); }))
        << p.text(QStringLiteral("lineHold")).toStdString();
    // The user takes Ben back and ends the call.
    ASSERT_TRUE(p.click(QStringLiteral("lineHold")));
    EXPECT_TRUE(p.waitFor([&] { return p.text(QStringLiteral("lineHold")) == QLatin1String("Hold"); }));
    EXPECT_EQ(liveCalls(p), 1);
    ASSERT_TRUE(p.click(QStringLiteral("lineEndCall")));
    EXPECT_TRUE(p.waitFor([&] { return liveCalls(p) == 0; }));
    EXPECT_FALSE(p.visible(QStringLiteral("parkedCallBlock")));
}

} // namespace
