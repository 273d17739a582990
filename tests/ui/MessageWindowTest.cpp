/*
 * Drives MessageWindow boxes as a user or caller would and checks the signals, results, texts and
 * colours that come out. SignalLog turns one box's signals into strings, so that the case table
 * can compare whole sequences. The blocking helpers run their own event loop, so answerLater()
 * queues the answer beforehand and openBox() finds the window once that loop runs. Closed boxes
 * delete themselves by deferred deletion, which is why tests hold them in QPointer and flush
 * DeferredDelete events before expecting them gone. The colour test changes the shared QML::Style
 * and restores its defaults when it ends.
 */
#include "ui/pc/Dialogs/MessageWindow.h"
#include "ui/pc/libqml/utils/Style.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Dialogs::MessageWindow;
using Buttons = QDialogButtonBox::StandardButtons;

// Records the box's signals in the order they come.
class SignalLog {
public:
    // The connections have no context object and capture this, so they last as long as the box.
    // The box must be gone, or silent, before its log is destroyed.
    explicit SignalLog(MessageWindow* box)
    {
        QObject::connect(box, &MessageWindow::messageAccepted, [this](bool d) { add("messageAccepted", d); });
        QObject::connect(box, &MessageWindow::messageRejected, [this](bool d) { add("messageRejected", d); });
        // arg() writes a bool as 0 or 1. The first flag is the answer and the second the check
        // box: Yes with the box ticked gives "accepted(1,1)", Cancel with it ticked gives
        // "accepted(0,1)".
        QObject::connect(box, &MessageWindow::accepted, [this](bool a, bool d) {
            m_Entries << QStringLiteral("accepted(%1,%2)").arg(a).arg(d);
        });
        QObject::connect(box, &MessageWindow::closed, [this] { m_Entries << QStringLiteral("closed"); });
    }
    QStringList entries() const { return m_Entries; }

private:
    void add(const char* name, bool value) { m_Entries << QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(value); }
    QStringList m_Entries;
};

// One row of the table: how to build the box, what to do to it and which signals must follow. The
// answer has to leave the box closed, because the loop expects it deleted right afterwards.
struct AnswerCase {
    const char* name;
    Buttons buttons;
    bool answerOnClick;
    bool applicationModal;
    bool checkNeverAskAgain;
    std::function<void(MessageWindow*)> answer;
    QStringList expected;
};

// Gives null for a standard button the box was not built with, so ask only for buttons that were
// passed to its constructor.
QPushButton* button(MessageWindow* box, QDialogButtonBox::StandardButton which)
{
    return box->ui_message_window_dialog.buttonBox->button(which);
}

TEST(MessageWindow, SignalSequences)
{
    // The button id is captured by value because the returned function runs later, from the table,
    // when the parameter no longer exists.
    const auto click = [](QDialogButtonBox::StandardButton which) {
        return [which](MessageWindow* box) { button(box, which)->click(); };
    };
    const auto closeFrame = [](MessageWindow* box) { box->close(); };
    // The lists are compared in full, so they also pin down which signals stay away. With
    // answerOnClick, Help followed by close() logs only "closed"; without it the same two steps
    // end as a rejection. emitMessageAccepted() yields messageAccepted but no accepted signal.
    const AnswerCase cases[] = {
        {"Yes with never ask again", QDialogButtonBox::Yes | QDialogButtonBox::No, false, false, true,
         click(QDialogButtonBox::Yes), {"messageAccepted(1)", "accepted(1,1)", "closed"}},
        {"No", QDialogButtonBox::Yes | QDialogButtonBox::No, false, false, false, click(QDialogButtonBox::No),
         {"messageRejected(0)", "accepted(0,0)", "closed"}},
        {"Cancel with never ask again", QDialogButtonBox::Ok | QDialogButtonBox::Cancel, false, false, true,
         click(QDialogButtonBox::Cancel), {"messageRejected(1)", "accepted(0,1)", "closed"}},
        {"Escape rejects", QDialogButtonBox::Ok | QDialogButtonBox::Cancel, false, false, false,
         [](MessageWindow* box) { QTest::keyClick(box->dialog(), Qt::Key_Escape); },
         {"messageRejected(0)", "accepted(0,0)", "closed"}},
        {"frame close of a non-modal box rejects", QDialogButtonBox::Ok, false, false, false, closeFrame,
         {"messageRejected(0)", "accepted(0,0)", "closed"}},
        {"frame close of an application-modal box only closes", QDialogButtonBox::Ok, false, true, false, closeFrame,
         {"closed"}},
        {"a click on Help answers when clicks answer", QDialogButtonBox::Ok | QDialogButtonBox::Help, true, false,
         false, [](MessageWindow* box) { button(box, QDialogButtonBox::Help)->click(); box->close(); }, {"closed"}},
        {"a click on Help does not answer otherwise", QDialogButtonBox::Ok | QDialogButtonBox::Help, false, false,
         false, [](MessageWindow* box) { button(box, QDialogButtonBox::Help)->click(); box->close(); },
         {"messageRejected(0)", "accepted(0,0)", "closed"}},
        {"accepted from code", QDialogButtonBox::Ok, false, false, false,
         [](MessageWindow* box) { box->emitMessageAccepted(); }, {"messageAccepted(0)", "closed"}},
    };

    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Allocated with new and without a parent because the box deletes itself on closing. The
        // eighth argument makes the check box available, which the rows that tick it need.
        auto* box = new MessageWindow(nullptr, "Title", "Text", c.answerOnClick, QStyle::SP_MessageBoxQuestion,
                                      c.buttons, false, true, c.applicationModal, false);
        QPointer<MessageWindow> guard(box);
        SignalLog log(box);
        box->show();
        if (c.checkNeverAskAgain)
            box->ui_message_window_dialog.newerAskAgain->setChecked(true);
        c.answer(box);
        EXPECT_EQ(log.entries(), c.expected);
        // Closing only posts the deletion and no event loop runs here to carry it out, so the
        // DeferredDelete events are sent by hand before the guard is read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(guard) << "the box deletes itself when it closes";
        // Does nothing when the guard is null. If the expectation above failed, it frees the box
        // before this round's log goes away.
        delete guard.data();
    }
}

TEST(MessageWindow, FormTextsAndNames)
{
    // Lives on the stack, so it must not be closed here: closing schedules a self-deletion that is
    // meant for heap objects.
    MessageWindow box(nullptr, "Delete", "Delete the <b>voicemail</b>?", false, QStyle::SP_MessageBoxQuestion,
                      QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel, false, false, false,
                      false);
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Delete"));
    EXPECT_EQ(box.windowIconText(), QStringLiteral("Delete"));
    EXPECT_EQ(box.ui_message_window_dialog.messageText->text(), QStringLiteral("Delete the <b>voicemail</b>?"));
    // Plain text means the tags in the message are shown literally instead of turning the word
    // bold.
    EXPECT_EQ(box.ui_message_window_dialog.messageText->textFormat(), Qt::PlainText);
    EXPECT_EQ(box.dialog()->objectName(), QStringLiteral("messageWindowDialog"));
    EXPECT_EQ(box.objectName(), QStringLiteral("popupWindow"));
    EXPECT_EQ(button(&box, QDialogButtonBox::No)->objectName(), QStringLiteral("noButton"));
    EXPECT_EQ(button(&box, QDialogButtonBox::Cancel)->objectName(), QStringLiteral("cancelButton"));
    EXPECT_EQ(button(&box, QDialogButtonBox::Yes)->text(), QStringLiteral("Yes"));
    EXPECT_EQ(button(&box, QDialogButtonBox::No)->text(), QStringLiteral("No"));
    EXPECT_EQ(box.ui_message_window_dialog.newerAskAgain->text(), QStringLiteral("Never ask again"));
    // isHidden() reads the widget's own state. isVisible() would be false in any case, since
    // neither window in this test is shown.
    EXPECT_TRUE(box.ui_message_window_dialog.newerAskAgain->isHidden());
    for (QAbstractButton* b : box.ui_message_window_dialog.buttonBox->buttons())
        EXPECT_TRUE(b->accessibleName().isEmpty()) << "no Ok button, no accessible name";

    MessageWindow withOk(nullptr, "Info", "Saved.", false, QStyle::SP_MessageBoxInformation,
                         QDialogButtonBox::Ok | QDialogButtonBox::SaveAll | QDialogButtonBox::YesToAll
                             | QDialogButtonBox::NoToAll | QDialogButtonBox::RestoreDefaults,
                         false, true, false, false);
    // The Ok button's accessible name starts with the message text, so "Saved." has to come first,
    // followed by a space.
    EXPECT_TRUE(button(&withOk, QDialogButtonBox::Ok)->accessibleName().startsWith(QStringLiteral("Saved. ")));
    EXPECT_EQ(button(&withOk, QDialogButtonBox::Ok)->text(), QStringLiteral("OK"));
    EXPECT_EQ(button(&withOk, QDialogButtonBox::SaveAll)->text(), QStringLiteral("Save All"));
    EXPECT_EQ(button(&withOk, QDialogButtonBox::YesToAll)->text(), QStringLiteral("Yes to All"));
    EXPECT_EQ(button(&withOk, QDialogButtonBox::NoToAll)->text(), QStringLiteral("No to All"));
    EXPECT_EQ(button(&withOk, QDialogButtonBox::RestoreDefaults)->text(), QStringLiteral("Restore Defaults"));
    EXPECT_FALSE(withOk.ui_message_window_dialog.newerAskAgain->isHidden());
    EXPECT_FALSE(withOk.ui_message_window_dialog.newerAskAgain->isChecked());

    // A language change puts the texts back in the current language.
    button(&withOk, QDialogButtonBox::Ok)->setText(QStringLiteral("stale"));
    withOk.ui_message_window_dialog.newerAskAgain->setText(QStringLiteral("stale"));
    // The captions were spoiled first, so the right texts can only come from handling this event
    // and not from construction. sendEvent() delivers it before returning.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&withOk, &change);
    EXPECT_EQ(button(&withOk, QDialogButtonBox::Ok)->text(), QStringLiteral("OK"));
    EXPECT_EQ(withOk.ui_message_window_dialog.newerAskAgain->text(), QStringLiteral("Never ask again"));
}

// Returns the first visible box among the top-level windows, or null. Tests that use it should
// have just one box open at a time.
MessageWindow* openBox()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<MessageWindow*>(widget); box && box->isVisible())
            return box;
    }
    return nullptr;
}

// Call this before the blocking helper. The zero timer cannot fire until an event loop runs, and
// the next one to run is the helper's own, by which time the box is up.
void answerLater(std::function<void(MessageWindow*)> answer)
{
    QTimer::singleShot(0, [answer] {
        MessageWindow* box = openBox();
        // A failure here leaves only this lambda. The blocking call would then still be waiting
        // for an answer.
        ASSERT_NE(box, nullptr);
        answer(box);
    });
}

TEST(MessageWindow, BlockingHelpersReturnTheAnswer)
{
    answerLater([](MessageWindow* box) { button(box, QDialogButtonBox::Yes)->click(); });
    EXPECT_EQ(MessageWindow::execQuestion("Quit", "Quit now?", false, QDialogButtonBox::Yes | QDialogButtonBox::No,
                                          QDialogButtonBox::No),
              QDialog::Accepted);

    // A default button the box does not have focuses nothing; the question still runs.
    answerLater([](MessageWindow* box) {
        EXPECT_TRUE(box->isModal());
        button(box, QDialogButtonBox::No)->click();
    });
    EXPECT_EQ(MessageWindow::execQuestion("Quit", "Quit now?", false, QDialogButtonBox::Yes | QDialogButtonBox::No,
                                          QDialogButtonBox::Retry),
              QDialog::Rejected);

    // Closing the frame presses no button, yet the helper still has to return a definite result,
    // which is Rejected.
    answerLater([](MessageWindow* box) { box->close(); });
    EXPECT_EQ(MessageWindow::execCritical("Error", "It failed.", false), QDialog::Rejected);

    answerLater([](MessageWindow* box) { button(box, QDialogButtonBox::Ok)->click(); });
    EXPECT_EQ(MessageWindow::execCritical("Error", "It failed.", false), QDialog::Accepted);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(openBox(), nullptr);
}

TEST(MessageWindow, NonBlockingHelpersShowLater)
{
    // The helper returns before the window is shown; the showing waits for the event loop, hence
    // the checks on both sides of processEvents().
    QPointer<MessageWindow> warning = MessageWindow::showWarning("Warning", "Careful.", false);
    EXPECT_EQ(warning->icon(), QStyle::SP_MessageBoxWarning);
    EXPECT_FALSE(warning->isVisible());
    QCoreApplication::processEvents();
    EXPECT_TRUE(warning->isVisible());
    warning->close();

    QPointer<MessageWindow> question = MessageWindow::showQuestion(
        "Question", "Sure?", false, QDialogButtonBox::Yes | QDialogButtonBox::No, true, true);
    EXPECT_TRUE(question->isModal());
    EXPECT_FALSE(question->ui_message_window_dialog.newerAskAgain->isHidden());
    // Closed without having been shown by this point; the check at the end expects it to be
    // deleted all the same.
    question->close();

    // Started before the helper is called, so it never reads less than the time the window has
    // been waiting.
    QElapsedTimer elapsed;
    elapsed.start();
    QPointer<MessageWindow> information = MessageWindow::showInformationDelayed("Info", "Later.", false, 300);
    QCoreApplication::processEvents();
    // Read before the clock: while less than the delay has passed, the window is not shown yet.
    const bool shownEarly = information->isVisible();
    // On a slow machine 300 ms may already have passed, and then an early showing proves nothing.
    // At 120 ms the window must still be hidden; at 350 ms the check is skipped.
    if (elapsed.elapsed() < 300) {
        EXPECT_FALSE(shownEarly);
    }
    // Returns as soon as the window is visible; the 60 seconds are only an upper limit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return information->isVisible(); }, 60000));
    information->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(warning);
    EXPECT_FALSE(question);
    EXPECT_FALSE(information);
}

} // namespace

namespace {

// The colour of a widget's middle point as it paints itself.
QColor paintedColour(QWidget* widget, QPoint at)
{
    // grab() renders the widget into an image, so the point counts from the widget's own top left
    // corner and must lie inside that image.
    return QColor(widget->grab().toImage().pixel(at));
}

} // namespace

// A widget box has the look of the QML dialogs, in the style's colours: its background, its
// buttons dark with light text, and a colour change of the style repaints it.
TEST(MessageWindow, BoxesTakeTheStyleColours)
{
    // The program's style (the application made it), its colours back to the defaults at the end.
    QML::Style& style = *QML::Style::instance();
    // Used as a scope guard: the deleter resets the style instead of deleting it, and it also runs
    // when an ASSERT leaves the test early. The box is declared later and so is destroyed before
    // the reset.
    const std::unique_ptr<QML::Style, void (*)(QML::Style*)> defaults(
        &style, [](QML::Style* used) { used->setDefaults(QML::Style::Advanced, true); });
    MessageWindow box(nullptr, "Ending Communication", "End the call?", false, QStyle::SP_MessageBoxQuestion,
                      QDialogButtonBox::Yes | QDialogButtonBox::No, false, false, false, false);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    QPushButton* yes = button(&box, QDialogButtonBox::Yes);
    ASSERT_NE(yes, nullptr);
    // Allows a difference of 2 per channel for rounding while painting: for a red of 240, anything
    // from 238 to 242 passes.
    const auto near = [](const QColor& a, const QColor& b) {
        return qAbs(a.red() - b.red()) <= 2 && qAbs(a.green() - b.green()) <= 2 && qAbs(a.blue() - b.blue()) <= 2;
    };
    EXPECT_TRUE(near(paintedColour(box.dialog(), QPoint(3, 3)), style.getColor("ContentBackground")))
        << paintedColour(box.dialog(), QPoint(3, 3)).name().toStdString();
    EXPECT_TRUE(near(paintedColour(&box, QPoint(1, 1)), style.getColor("ContentBackground")))
        << paintedColour(&box, QPoint(1, 1)).name().toStdString();
    // Sampled near the top edge, where the fill shows, rather than at mid-height, where the
    // centred label could be hit.
    EXPECT_TRUE(near(paintedColour(yes, QPoint(yes->width() / 2, 3)), style.getColor("PrimaryBackground")))
        << paintedColour(yes, QPoint(yes->width() / 2, 3)).name().toStdString();

    style.changeColor("ContentBackground", "#f0e0d0");
    // Lets queued updates reach the box before it is painted again. The expected colour is 240,
    // 224, 208, each within 2.
    QCoreApplication::processEvents();
    EXPECT_TRUE(near(paintedColour(box.dialog(), QPoint(3, 3)), QColor("#f0e0d0")))
        << paintedColour(box.dialog(), QPoint(3, 3)).name().toStdString();
}
