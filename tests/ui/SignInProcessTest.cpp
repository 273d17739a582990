// The sign-in as the program runs it, each start in a child process of this test program (its
// main builds the real application object): the first start shows the sign-in window and a user
// signs in with the PIN; the next start in the same home knows a version signed in before; a
// settings-only session quits when its window closes; the E911 disclosure's answers.
#include "outside/ulm/Client.h"
#include "outside/ulm/Configuration/Config.h"
#include "outside/ulm/Logging/Controller.h"
#include "outside/ulm/LoginHandler.h"
#include "outside/ulm/NetworkProxy/SessionProxyFactory.h"
#include "outside/ulm/Setting/ApplicationSettings.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Simulator.h"
#include "tests/support/TempDir.h"
#include "ui/pc/Dialogs/MessageWindow.h"
#include "ui/pc/Dialogs/SimpleCredentialsDialog.h"
#include "ui/pc/Startup/Run.h"
#include "tests/ui/ChildProcess.h"
#include "ui/pc/TesselApplication.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QQuickItem>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

// These three values make up the account that scenario() hands to the simulator. The first start
// types them into the sign-in window and later searches the log for the same constants, so a
// changed value reaches the typing and the search together. The dotted forms of the number are
// written out in the test and have to be changed by hand.
const char* const kNumber = "2145557878";
const char* const kDeviceName = "Zebra Phone Q";
const char* const kPin = "908172";

// The cast gives null when the process holds another kind of application, and the helpers below
// use the result unchecked. Call it inside a child, where main has built the real object.
TesselApplication* app()
{
    return qobject_cast<TesselApplication*>(QCoreApplication::instance());
}

using UiTest::check;
using UiTest::waitFor;

// The home is shared by the starts of a test: it stays.
[[noreturn]] void finish(const QStringList& failures, const char* marker)
{
    // Does not return, so a child ends here. The marker has to match the pattern of the
    // EXPECT_EXIT that started the child, because exit code 0 alone does not pass that check.
    UiTest::finish(failures, marker, false);
}

// A child is a new process and inherits no scenario from its parent, so it has to set one itself,
// before initialize() or runApplication() starts the application. A test that needs other
// behaviour changes fields of the returned copy first.
Ulm::Scenario scenario()
{
    Ulm::Scenario s;
    s.number = QLatin1String(kNumber);
    s.deviceName = QLatin1String(kDeviceName);
    s.pin = QLatin1String(kPin);
    return s;
}

// Searches from the window's root object on each call and keeps nothing, so a polling lambda finds
// an item that is created later, such as the error dialog. Without a window or a match the result
// is null: shown() then answers false, while typeInto() and click() do nothing, and the loss
// appears in a later check.
QQuickItem* item(const char* name)
{
    QML::LoginWindow* window = app()->loginWindow();
    QObject* root = window ? window->rootQmlObject() : nullptr;
    return root ? root->findChild<QQuickItem*>(QLatin1String(name)) : nullptr;
}

// Qt Quick reports the effective visibility here: a panel whose parent item is hidden counts as
// not shown, even if its own flag is set.
bool shown(const char* name)
{
    QQuickItem* found = item(name);
    return found && found->isVisible();
}

// The keys are sent to the window, which passes them to the item with active focus, so the focus
// has to move first. Text goes in at the cursor and replaces nothing; the caller empties a field
// that is to be retyped. Characters must be Latin-1, since toLatin1() turns others into 0.
void typeInto(const char* name, const QString& text)
{
    if (QQuickItem* input = item(name)) {
        input->forceActiveFocus();
        for (const QChar c : text)
            QTest::keyClick(app()->loginWindow(), c.toLatin1());
    }
}

// The press goes to the window and not to the item, so the item's centre is first mapped to scene
// coordinates. An unscaled item of 80 by 30 at scene position (10, 20) is clicked at (50, 35).
// Whatever lies on top at that point receives the click, as with a real mouse.
void click(const char* name)
{
    if (QQuickItem* target = item(name))
        QTest::mouseClick(app()->loginWindow(), Qt::LeftButton, {},
                          target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
}

// Two EXPECT_EXIT statements in one test share a home, while another test gets a new fixture and
// with it another directory. The parent sets the variable and the child inherits it, so the path
// is already there when the child's main runs.
class SignInProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        // In this style GoogleTest runs the program again from main for an EXPECT_EXIT, instead of
        // continuing in a bare fork. That gives the child an application object of its own, not a
        // copy of the parent's state.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        ::setenv("TESSEL_UI_TEST_HOME", home.str().c_str(), 1);
    }
    void TearDown() override { ::unsetenv("TESSEL_UI_TEST_HOME"); }

    // As a member it is built before SetUp() and destroyed after TearDown(), so the directory
    // object exists for as long as the variable names its path.
    TestSupport::TempDir home{"tessel-sign-in"};
};

// The order of the two children matters. The first has to reach an open session, which stores
// value 88 in the shared home, before the second can be told that this is not a first start. A
// failed first child does not stop the test, so its failure can bring a second one after it.
TEST_F(SignInProcess, FirstStartSignsInWithThePinAndTheNextStartKnowsTheVersion)
{
    // Enter submits the number, and the field is emptied before the second try because typing adds
    // to what is there. Eleven digits with a leading 1 are typed then, and the title shows the ten
    // without it. At the end, an unreadable log gives an empty text, in which no typed value would
    // be found; the check for "Session opened" makes that case fail instead of pass.
    EXPECT_EXIT(
        {
            QStringList failures;
            Ulm::Simulator::setScenario(scenario());
            check(failures, app()->initialize(), "initialize");
            Ulm::LoginHandler* handler = app()->client()->getLoginHandler();
            check(failures, waitFor([] { return app()->loginWindow() && app()->loginWindow()->isVisible(); }),
                  "sign-in window shown");
            check(failures, handler->updateLoginDataCalls() == QList<bool>{true}, "first start: updateLoginData(true)");
            check(failures, shown("numberPanel"), "number panel");
            check(failures, app()->loginWindow()->title() == "Tessel", "title " + app()->loginWindow()->title());

            // A number the back end does not know: its error shows in the window, the panel comes back.
            typeInto("numberBoxInput", "2145550000");
            check(failures, item("numberBoxInput")->property("text").toString() == "214.555.0000",
                  "typed number formatted: " + item("numberBoxInput")->property("text").toString());
            typeInto("deviceNameBoxInput", kDeviceName);
            QTest::keyClick(app()->loginWindow(), Qt::Key_Return);
            check(failures, waitFor([] { return item("tesselDialog") != nullptr; }), "error dialog");
            if (QQuickItem* dialog = item("tesselDialog")) {
                // A dialog that did not come up was already recorded by the wait above. The null
                // test merely keeps the child alive, so that the later steps can still report.
                check(failures, dialog->property("title").toString() == "Phone Number Not Found",
                      "error title " + dialog->property("title").toString());
                // Dismissing the dialog comes before the next wait, which expects the number panel
                // to be visible again and its field enabled.
                click("tesselDialogCancel");
            }
            check(failures, waitFor([] { return shown("numberPanel") && item("numberBoxInput")->isEnabled(); }),
                  "number panel back and enabled");

            // The right number: PIN panel, then the session.
            item("numberBoxInput")->setProperty("text", QString());
            typeInto("numberBoxInput", QStringLiteral("1") + kNumber);
            QTest::keyClick(app()->loginWindow(), Qt::Key_Return);
            check(failures, waitFor([] { return shown("pinPanel"); }), "PIN panel");
            check(failures, app()->loginWindow()->title() == "Tessel 214.555.7878",
                  "title " + app()->loginWindow()->title());
            typeInto("pinBoxInput", kPin);
            click("activateButton");
            check(failures, waitFor([] { return app()->client()->currentSession() != nullptr; }), "session opened");
            check(failures, Ulm::Setting::Settings::applicationSettings().value(88).toString() == "3.2.2",
                  "version stored");

            // Nothing the user typed reaches the log.
            QFile log(Ulm::Logging::Controller::logFilePath());
            const QString text = log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
            check(failures, text.contains("Session opened"), "the log is the program's");
            for (const char* secret : {kNumber, "214.555.7878", "555.0000", kDeviceName, kPin})
                check(failures, !text.contains(QLatin1String(secret)), QStringLiteral("log holds ") + secret);
            finish(failures, "signed in");
        },
        ::testing::ExitedWithCode(0), "signed in");

    // No sign-in happens here; the window alone is enough to see what the login handler was told.
    // The whole list is compared, so {false} also means exactly one call: a second call would make
    // the list longer and fail the check.
    EXPECT_EXIT(
        {
            QStringList failures;
            Ulm::Simulator::setScenario(scenario());
            check(failures, app()->initialize(), "initialize");
            check(failures, waitFor([] { return app()->loginWindow() && app()->loginWindow()->isVisible(); }),
                  "sign-in window shown");
            check(failures, app()->client()->getLoginHandler()->updateLoginDataCalls() == QList<bool>{false},
                  "next start: updateLoginData(false)");
            finish(failures, "next start");
        },
        ::testing::ExitedWithCode(0), "next start");
}

TEST_F(SignInProcess, ClosingTheSettingsOnlyWindowQuitsWithZero)
{
    // This child leaves without finish(), because the code returned by runApplication() is itself
    // under test: it is printed and also becomes the exit status. _Exit() runs no destructors or
    // exit handlers, so the output is flushed and the temporary directories are removed by hand
    // first. The pattern asks for the logout line before the end line, with other lines allowed
    // between them.
    EXPECT_EXIT(
        {
            Ulm::Simulator::setScenario(scenario());
            // Once the window shows: the session opened in settings-only mode, the window switches
            // to its settings, and the user closes it.
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, [&poll] {
                // runApplication() builds the window while the timer is already running, so early
                // ticks may find none or a hidden one. Returning leaves the timer on, and the next
                // tick tries again 20 ms later.
                if (!app()->loginWindow() || !app()->loginWindow()->isVisible())
                    return;
                // Stopped before the window is touched, so that a later tick cannot repeat the two
                // steps below.
                poll.stop();
                // The mode has to be set before the close; otherwise the test would close an
                // ordinary sign-in window.
                app()->loginWindow()->enableSettingsOnlyMode();
                app()->loginWindow()->close();
            });
            poll.start(20);
            const int code = Startup::runApplication(*app());
            std::fprintf(stderr, "ended with %d\n", code);
            std::fflush(stderr);
            TestSupport::removeTempDirs();
            std::_Exit(code);
        },
        ::testing::ExitedWithCode(0), "Starting logout. quitting: yes(.|\n)*ended with 0");
}

TEST_F(SignInProcess, StartWaitsForTheBrandingImagesWhenTheCoreAsks)
{
    // The wait for a condition that stays false just lets events run for 150 ms. On a slow machine
    // the images may already be there: if starting took 900 ms, the clock shows about 1050 ms,
    // past the delay of 1000, and the hidden check is skipped. At 300 ms it applies. Visibility is
    // read before the clock, so a window that appears between the two reads cannot cause a false
    // failure.
    EXPECT_EXIT(
        {
            QStringList failures;
            Ulm::Scenario s = scenario();
            s.prepareAnswer = false;
            s.delayMs = 1000;
            Ulm::Simulator::setScenario(s);
            QElapsedTimer sinceStart;
            sinceStart.start();
            check(failures, app()->initialize(), "initialize");
            waitFor([] { return false; }, 150);
            // Read before the clock: while the images can't have come yet, the window waits for them.
            const bool shown = app()->loginWindow()->isVisible();
            if (sinceStart.elapsed() < s.delayMs)
                check(failures, !shown, "not shown while waiting");
            check(failures, waitFor([] { return app()->loginWindow()->isVisible(); }), "shown after the images");
            finish(failures, "waited");
        },
        ::testing::ExitedWithCode(0), "Login window will be shown when image downloading(.|\n)*waited");
}

// One child: the login handler's carrier reports are drawn by the sign-in window.
void carrierReportsChild()
{
    QStringList failures;
    Ulm::Simulator::setScenario(scenario());
    check(failures, app()->initialize(), "initialize");
    check(failures, waitFor([] { return app()->loginWindow() && app()->loginWindow()->isVisible(); }), "window");
    Ulm::LoginHandler* handler = app()->client()->getLoginHandler();
    // Taken after the wait, because the window has to exist first. The same root is used for the
    // whole child, so the window must live until finish().
    QObject* root = app()->loginWindow()->rootQmlObject();
    // Looks through all descendants and returns a new list on each call, so the loop below can
    // delete what it finds while walking over it.
    auto dialogs = [root] {
        QList<QObject*> found;
        for (QObject* object : root->findChildren<QObject*>(QStringLiteral("tesselDialog")))
            found << object;
        return found;
    };
    // One row pairs a signal of the login handler with the dialog it should produce. The table
    // stands in a function because EXPECT_EXIT is a macro, which would split a braced list at its
    // commas.
    struct Case {
        const char* name;
        std::function<void()> report;
        int tag;
        QString title;
        QString text;
        QString cancel;
    } cases[] = {
        {"dialog map with the text only",
         [handler] { emit handler->showKorvelDialog({{Ulm::KrwDialog::Text, QStringLiteral("Only text")}}); }, 17, "",
         "Only text", ""},
        {"known code", [handler] { emit handler->showKrwError("1002", "401", Ulm::KrwNetwork::Enums::ActivateDevice); },
         1002, "Incorrect PIN", "The PIN you entered is not correct. Check the e-mail and try again.", "OK"},
        {"huge code", [handler] {
             // 5000 nines fit no integer type. The report must still give one dialog, with tag 0,
             // no title and the general activation text, where the known code 1002 gives its own
             // number as the tag.
             emit handler->showKrwError(QString(5000, QLatin1Char('9')), "", Ulm::KrwNetwork::Enums::ActivateDevice);
         }, 0, "", "We could not activate this device. Please try again.", "OK"},
    };
    for (const Case& c : cases) {
        // Deleted at once and not with deleteLater(), which would need the event loop to run; a
        // dialog left from the row before would make the count 2.
        for (QObject* old : dialogs())
            delete old;
        // No wait follows, so the window must have built the dialog by the time the emit returns.
        c.report();
        const QList<QObject*> shown = dialogs();
        const QString name = QLatin1String(c.name) + QStringLiteral(": ");
        check(failures, shown.size() == 1, name + QStringLiteral("%1 dialogs").arg(shown.size()));
        // first() on an empty list is not allowed, and with two dialogs it would be unclear which
        // one to compare. The wrong count is already recorded.
        if (shown.size() != 1)
            continue;
        QObject* dialog = shown.first();
        check(failures, dialog->property("tag").toInt() == c.tag, name + "tag " + dialog->property("tag").toString());
        check(failures, dialog->property("title").toString() == c.title, name + "title");
        check(failures, dialog->property("text").toString() == c.text, name + "text " + dialog->property("text").toString());
        check(failures, dialog->property("cancelButtonText").toString() == c.cancel, name + "cancel button");
    }

    // The session's proxy credential requests reach the prompt once the proxy is known.
    Ulm::NetworkProxy::SessionProxyFactory* factory =
            app()->client()->getProxyInitializer()->getSessionProxyFactory();
    QStringList prompts;
    QTimer poll;
    // The emit below is expected to return after the prompt has been answered, so the answer must
    // come from a timer that runs in the prompt's own event loop. Code after the emit would be too
    // late to press the button.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<Dialogs::SimpleCredentialsDialog*>(widget);
            if (!dialog || !dialog->isVisible())
                continue;
            // The title is read before the click, since the click may take the dialog away.
            prompts << dialog->form().titleLabel->text();
            dialog->form().cancelButton->click();
        }
    });
    poll.start(10);
    QAuthenticator authenticator;
    emit factory->proxyAuthenticationRequired(QNetworkProxy(QNetworkProxy::HttpProxy, "proxy.example.com", 3128),
                                              &authenticator);
    // The list is compared as a whole: no prompt and a prompt shown twice both fail, as does a
    // title without host and port.
    check(failures, prompts == QStringList{"Proxy authentication required for server: proxy.example.com:3128"},
          "proxy prompt " + prompts.join(','));
    finish(failures, "carrier reports shown");
}

// QDesktopServices calls a handler through the meta-object, by the name of its slot. That is why
// this small class needs Q_OBJECT and the file includes its own moc output at the end.
class OpenedUrls : public QObject {
    Q_OBJECT
public slots:
    void open(const QUrl& url) { *urls << url.toString(); }

public:
    // Not owned. It has to be set before the object is registered as a handler, because open()
    // writes through it unchecked, and the list must outlive the registration.
    QStringList* urls = nullptr;
};

// Answers the first message box that shows.
class BoxAnswerer {
public:
    // Create the object before the box is opened: a modal box blocks the caller, and this timer
    // then runs inside the box's event loop. One object answers one box, so a second box needs
    // another answerer.
    explicit BoxAnswerer(std::function<void(Dialogs::MessageWindow*)> answer)
    {
        QObject::connect(&m_Timer, &QTimer::timeout, [this, answer] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<Dialogs::MessageWindow*>(widget);
                if (!box || !box->isVisible())
                    continue;
                // Stopped before the answer, because the click can run further events, and a tick
                // among them would answer again.
                m_Timer.stop();
                answer(box);
                // Leaves the loop at once, since the widget list was taken before the answer and
                // may now hold a box that is gone.
                return;
            }
        });
        m_Timer.start(10);
    }

private:
    // Destroying the answerer destroys the timer and its connection, so the lambda cannot run
    // later with a dangling this.
    QTimer m_Timer;
};

// One child: each mode of configuration value 425, answered as the user would.
void disclosureChild()
{
    QStringList failures;
    Ulm::Simulator::setScenario(scenario());
    check(failures, app()->initialize(), "initialize");
    Ulm::Client* client = app()->client();
    QStringList opened;
    OpenedUrls recorder;
    recorder.urls = &opened;
    // From here on a page that the program opens goes to the recorder and not to a browser. The
    // handler applies to the whole process and stays for the "exit" part at the end.
    QDesktopServices::setUrlHandler("https", &recorder, "open");

    // The counts are the expected changes caused by one answer, not totals. OK in the first row
    // gives accepted 1, rejected 0 and no page, while Cancel in the second gives 0, 1 and the
    // page. The "disabled" row offers just OK, and closing the window still counts as a rejection.
    struct Case {
        const char* mode;
        QDialogButtonBox::StandardButton answer; // NoButton: the window frame
        QStringList buttons;
        int accepted;
        int rejected;
        bool opensUrl;
    } cases[] = {
        {"", QDialogButtonBox::Ok, {"OK", "Cancel"}, 1, 0, false},
        {"", QDialogButtonBox::Cancel, {"OK", "Cancel"}, 0, 1, true},
        {"disabled", QDialogButtonBox::NoButton, {"OK"}, 0, 1, true},
        {"reject", QDialogButtonBox::Cancel, {"OK", "Cancel"}, 0, 1, true},
    };
    for (const Case& c : cases) {
        // A new object for each row, so no value of the row before remains. The client takes
        // ownership.
        auto config = std::make_unique<Ulm::Configuration::Config>();
        config->setValue(425, QString::fromUtf8(c.mode));
        config->setValue(426, QStringLiteral("https://example.com/e911"));
        client->setConfig(std::move(config));
        // The client's counters run on through the whole child, so the state before the box is
        // kept and subtracted afterwards.
        const int acceptedBefore = client->disclaimerAnswers(true);
        const int rejectedBefore = client->disclaimerAnswers(false);
        opened.clear();
        QStringList buttons;
        // The lambda refers to locals of this round, which is sound because the answerer is
        // destroyed at the end of the same round. The labels are collected before the answer,
        // while the box is still open.
        BoxAnswerer answerer([&](Dialogs::MessageWindow* box) {
            for (QAbstractButton* button : box->ui_message_window_dialog.buttonBox->buttons())
                buttons << button->text();
            if (c.answer == QDialogButtonBox::NoButton)
                box->close();
            else
                box->ui_message_window_dialog.buttonBox->button(c.answer)->click();
        });
        app()->onShowDisclaimerDialog();
        const QString name = QStringLiteral("mode '%1': ").arg(c.mode);
        check(failures, buttons == c.buttons, name + "buttons " + buttons.join(','));
        check(failures, client->disclaimerAnswers(true) - acceptedBefore == c.accepted, name + "accepted");
        check(failures, client->disclaimerAnswers(false) - rejectedBefore == c.rejected, name + "rejected");
        check(failures, opened == (c.opensUrl ? QStringList{"https://example.com/e911"} : QStringList()),
              name + "opened " + opened.join(','));
    }

    // Only a web page with a host opens; any other address of value 426 opens nothing.
    for (const char* scheme : {"http", "file", "javascript", "ftp"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &recorder, "open");
    // The schemes registered just above make the empty rows meaningful: a wrongly opened address
    // would be recorded here instead of starting another program. The last row has an accepted
    // scheme but no host, so checking the scheme alone would not be enough.
    const struct {
        const char* address;
        QStringList opens;
    } addresses[] = {
        {"https://carrier.example/e911", {"https://carrier.example/e911"}},
        {"file:///etc/passwd", {}},
        {"javascript:x", {}},
        {"", {}},
        {"ftp://x", {}},
        {"https:///no-host", {}},
    };
    for (const auto& a : addresses) {
        auto config = std::make_unique<Ulm::Configuration::Config>();
        // In this mode Cancel opens the page, as the table above has shown. An empty result
        // therefore comes from the address and not from the button.
        config->setValue(425, QStringLiteral("reject"));
        config->setValue(426, QString::fromUtf8(a.address));
        client->setConfig(std::move(config));
        opened.clear();
        BoxAnswerer answerer([](Dialogs::MessageWindow* box) {
            box->ui_message_window_dialog.buttonBox->button(QDialogButtonBox::Cancel)->click();
        });
        app()->onShowDisclaimerDialog();
        check(failures, opened == a.opens, QStringLiteral("address '%1' opened %2").arg(a.address, opened.join(',')));
    }
    for (const char* scheme : {"http", "file", "javascript", "ftp"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));

    // "exit": not accepting opens the page and quits, without telling the core.
    auto config = std::make_unique<Ulm::Configuration::Config>();
    config->setValue(425, QStringLiteral("exit"));
    config->setValue(426, QStringLiteral("https://example.com/e911"));
    client->setConfig(std::move(config));
    opened.clear();
    const int rejectedBefore = client->disclaimerAnswers(false);
    BoxAnswerer answerer([](Dialogs::MessageWindow* box) {
        box->ui_message_window_dialog.buttonBox->button(QDialogButtonBox::Cancel)->click();
    });
    // The call is queued so that it runs inside exec(). A quit requested before the loop starts
    // has no effect in Qt, and exec() would then not return.
    QTimer::singleShot(0, app(), &TesselApplication::onShowDisclaimerDialog);
    const int loop = QCoreApplication::exec();
    check(failures, loop == 0, "quit");
    check(failures, opened == QStringList{"https://example.com/e911"}, "exit: page opened");
    // Under "reject" the same button raises this counter by 1; here it must stay where it was.
    check(failures, client->disclaimerAnswers(false) == rejectedBefore, "exit: core not told");
    finish(failures, "disclosure checked");
}

// The exit status tells whether the child passed, and the marker shows that it got to its last
// line and did not end early with 0.
TEST_F(SignInProcess, CarrierReportsAndProxyPromptsReachTheUser)
{
    EXPECT_EXIT(carrierReportsChild(), ::testing::ExitedWithCode(0), "carrier reports shown");
}

TEST_F(SignInProcess, DisclosureModes)
{
    EXPECT_EXIT(disclosureChild(), ::testing::ExitedWithCode(0), "disclosure checked");
}

} // namespace

#include "SignInProcessTest.moc"
