// The calling window of a signed-in main window, offscreen: an incoming call shows it, and the
// user answers, holds, transfers and ends calls there with its own buttons.
#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Contacts/Contact.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Contacts/ContactsImpl.h"
#include "outside/ulm/Controllers/CommsSessionController.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/MediaEngine/Call.h"
#include "outside/ulm/Models/ActiveCommsModel.h"
#include "outside/ulm/Sessions/SessionScript.h"
#include "outside/ulm/Setting/ApplicationSettings.h"
#include "ui/pc/Utils/Actions/CommunicationsWindowMenuActions.h"
#include "ui/pc/Utils/CommunicationSessionUiData.h"
#include "ui/pc/Utils/MenuHandler.h"
#include "ui/pc/libqml/QmlTypes.h"
#include "tests/ui/SessionWindow.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"

#include "tests/support/TempDir.h"
#include "tests/ui/ChildProcess.h"
#include "tests/ui/XServer.h"

#include <QAction>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QStandardPaths>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <QMenu>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace {

using Ulm::Controllers::CommunicationSession;
using Ulm::MediaEngine::Call;

const QString kDash = QStringLiteral(" \u2013 ");

// A signed-in main window, shown, with its calling window.
struct CallingWindow : UiTest::SessionWindow {
    // Audio calls are provisioned, so a call's window actions include hold.
    // The carrier gives the calls their own transfer, conference and park buttons unless told
    // otherwise (configuration values 199 to 201).
    // waitForIt: the calling window is waited for (it is made in the background once the main
    // window has drawn its first frame).
    explicit CallingWindow(bool ownButtons = true, bool waitForIt = true)
        : UiTest::SessionWindow([ownButtons](Ulm::Sessions::SessionManagerBase* s) {
              if (Ulm::Configuration::Config* config = s->config())
                  config->setValue(125, true);
          })
    {
        // The main window reads the client's configuration.
        for (int key : {199, 200, 201})
            client->getConfig()->setValue(key, ownButtons);
        registerQmlTypes();
        windows->Initialize(session, factory.get());
        activate();
        window->show();
        exposed = QTest::qWaitForWindowExposed(window.get(), 30000);
        // The calling window comes once the main window has drawn its first frame.
        const auto callingWindow = [this] {
            return qobject_cast<QQuickWindow*>(window->rootObject()->property("dialerWindow").value<QObject*>());
        };
        if (!waitForIt)
            return;
        QTest::qWaitFor([&] { return callingWindow() != nullptr; }, 60000);
        dialer = callingWindow();
        contacts = session->contactsManager().data();
    }
    QQuickItem* item(const char* name) const
    {
        const QString wanted = QLatin1String(name);
        QList<QQuickItem*> queue{dialer->contentItem()};
        while (!queue.isEmpty()) {
            QQuickItem* next = queue.takeFirst();
            if (next->objectName() == wanted)
                return next;
            queue << next->childItems();
        }
        return nullptr;
    }
    // A left click in the middle of the named item of the calling window; false when it is
    // missing, hidden or disabled.
    bool click(const char* name) const
    {
        QQuickItem* target = item(name);
        if (!target || !target->isVisible() || !target->isEnabled())
            return false;
        dialer->grabWindow();
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(dialer, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        return true;
    }
    QString title() const { return item("callModalTitle")->property("text").toString(); }
    // A call of the core with the party's number, in the given state, listed in the model.
    CommunicationSession* addCall(const QString& name, const QString& number, int state, int type = Call::Audio)
    {
        auto contact = contacts->putContact(QString::number(++ids), name, QStringLiteral("sip:") + number + "@x");
        // As the core does, the session starts with its call.
        auto* call = new Call(ids, type);
        call->setPhoneNumber(number);
        call->setState(state);
        CommunicationSession* session = this->session->commsSessionController()->startSession(
            contact, CommunicationSession::Call, state == 2, 0, call);
        window->activeCommsModel()->addSession(session);
        QCoreApplication::processEvents();
        return session;
    }

    QQuickWindow* dialer = nullptr;
    Ulm::Contacts::Contacts* contacts = nullptr;
    bool exposed = false;
    int ids = 100;
};

// A main window that goes while its calling window is being made in the background finishes it
// first, while it is whole (the calling window's bindings read its properties), and the two go
// without a QML fault.
TEST(CallingWindow, AMainWindowThatGoesWhileItsCallingWindowIsBeingMadeEndsCleanly)
{
    auto t = std::make_unique<CallingWindow>(true, false);
    ASSERT_TRUE(t->activated);
    ASSERT_TRUE(t->exposed);
    QObject* page = t->window->rootObject();
    const auto beingMade = [page] { return !page->property("callingWindowIncubator").isNull(); };
    // One pass of the event loop at a time: the window is made in slices, one per pass.
    QElapsedTimer waited;
    waited.start();
    while (!beingMade() && page->property("dialerWindow").isNull() && waited.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    ASSERT_TRUE(beingMade()) << "the calling window was made before it could be watched being made";
    const QStringList warningsBefore = t->warnings;
    t->window.reset();
    const auto callingWindowLeft = [] {
        for (QWindow* window : QGuiApplication::topLevelWindows())
            if (window->objectName() == QLatin1String("callModalWindow"))
                return true;
        return false;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return !callingWindowLeft(); }, 60000)) << "the calling window stayed";
    EXPECT_EQ(t->warnings, warningsBefore);
}

TEST(CallingWindow, AnIncomingCallIsAnsweredHeldAndEndedInTheCallingWindow)
{
    CallingWindow t;
    ASSERT_TRUE(t.activated);
    ASSERT_TRUE(t.exposed);
    ASSERT_NE(t.dialer, nullptr);
    EXPECT_FALSE(t.dialer->isVisible());
    QObject* owner = t.window->rootObject()->property("callModalOwnerWindow").value<QObject*>();
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->property("callWindow").value<QObject*>(), t.dialer);

    CommunicationSession* ringing = t.addCall(QStringLiteral("Alice"), QStringLiteral("2145550100"), 2);
    EXPECT_TRUE(t.dialer->isVisible()) << "a call shows the calling window";
    EXPECT_TRUE(t.dialer->flags() & Qt::WindowStaysOnTopHint) << "on top while a call rings";
    EXPECT_EQ(t.title(), QStringLiteral("1") + kDash + QStringLiteral("Incoming call"));
    EXPECT_FALSE(t.item("callModalCloseButton")->isVisible());
    Utils::CommunicationSessionUiData* uiData = t.windows->getUiDataForSession(ringing);
    ASSERT_NE(uiData, nullptr);
    QSignalSpy accepted(uiData, &Utils::CommunicationSessionUiData::callNotificationAccepted);
    ASSERT_TRUE(t.click("answerVoice"));
    EXPECT_EQ(ringing->getCall()->operations(), QStringList{"acceptAudioOnly"});
    EXPECT_EQ(accepted.count(), 1) << "the call's toast and ringer learn that it was answered";

    // The core connects the call: it takes line 1 with its controls.
    ringing->getCall()->setState(3);
    QCoreApplication::processEvents();
    EXPECT_TRUE(t.item("callModalLines")->isVisible());
    EXPECT_EQ(t.title(), QStringLiteral("1") + kDash + QStringLiteral("Call with Alice"));
    EXPECT_EQ(t.dialer->height(), 256);
    EXPECT_EQ(Ulm::Setting::Settings::applicationSettings().value(162).toInt(), 256) << "the main window keeps the height";
    EXPECT_EQ(Ulm::Setting::Settings::applicationSettings().value(161).toInt(), 240);

    // Hold is the session's hold action of the menu handler.
    auto* hold = qobject_cast<QAction*>(t.window->menuHandler()->getCommsWindowAction(ringing, 4));
    ASSERT_NE(hold, nullptr);
    EXPECT_EQ(hold, uiData->menuActions()->getAction(Utils::Actions::CommunicationsWindowMenuActions::ActionHoldCall));
    EXPECT_EQ(t.window->menuHandler()->getCommsWindowAction(ringing, 99), nullptr);
    QSignalSpy holds(hold, &QAction::triggered);
    // The core put the call on hold; Resume runs the action, and the core's call resumes.
    ringing->getCall()->setState(7);
    QCoreApplication::processEvents();
    EXPECT_EQ(t.title(), QStringLiteral("1") + kDash + QStringLiteral("Alice on hold"));
    ASSERT_TRUE(t.click("lineHold"));
    EXPECT_EQ(holds.count(), 1);
    EXPECT_EQ(ringing->getCall()->operations(), (QStringList{"acceptAudioOnly", "toggleHold"}));
    EXPECT_FALSE(t.window->canShowOnHoldInfo()) << "resuming records that the hint was seen";

    ringing->getCall()->setState(3);
    QCoreApplication::processEvents();
    EXPECT_EQ(t.title(), QStringLiteral("1") + kDash + QStringLiteral("Call with Alice"));
    ASSERT_TRUE(t.click("lineEndCall"));
    EXPECT_EQ(ringing->getCall()->operations(), (QStringList{"acceptAudioOnly", "toggleHold", "close"}));
    t.window->activeCommsModel()->removeSession(ringing);
    QCoreApplication::processEvents();
    EXPECT_EQ(t.title(), QStringLiteral("No calls"));
    EXPECT_EQ(t.warnings, QStringList()) << t.warnings.join('\n').toStdString();
}

TEST(CallingWindow, ACallIsTransferredDirectlyToATypedNumber)
{
    CallingWindow t;
    ASSERT_TRUE(t.activated);
    CommunicationSession* talking = t.addCall(QStringLiteral("Bob"), QStringLiteral("2145550101"), 3);
    Ulm::Models::ActiveCommsModel* model = t.window->activeCommsModel();
    ASSERT_TRUE(t.dialer->isVisible());
    ASSERT_TRUE(t.click("lineTransfer"));
    EXPECT_EQ(t.title(), QStringLiteral("1") + kDash + QStringLiteral("Transferring Bob to..."));
    QQuickItem* field = t.item("callModalDialField");
    ASSERT_NE(field, nullptr);
    for (const char* typed : {"911", "12"}) {
        field->setProperty("text", QString::fromLatin1(typed));
        ASSERT_TRUE(t.click("callModalCallButton"));
        EXPECT_FALSE(t.item("callTransferPanel")->isVisible()) << typed;
    }
    field->setProperty("text", QStringLiteral("2145550199"));
    ASSERT_TRUE(t.click("callModalCallButton"));
    ASSERT_TRUE(t.item("callTransferPanel")->isVisible());
    EXPECT_EQ(t.dialer->height(), 223);
    ASSERT_TRUE(t.click("directTransfer"));
    ASSERT_EQ(model->requests().size(), 1);
    EXPECT_TRUE(model->requests().first().startsWith(QStringLiteral("transferCallWithNumber 0 ")))
        << model->requests().first().toStdString();
    EXPECT_TRUE(model->requests().first().endsWith(QStringLiteral(" 2145550199")));
    // The core hands the call over: it leaves this client and the list, the completed view stays
    // until closed.
    const QPointer<CommunicationSession> handedOver = talking;
    EXPECT_TRUE(QTest::qWaitFor([&] { return model->rowCount() == 0; }, 60000));
    EXPECT_TRUE(!handedOver || handedOver->hasEnded());
    EXPECT_EQ(t.title(), QStringLiteral("Transfer complete"));
    EXPECT_EQ(t.dialer->height(), 134);
    ASSERT_TRUE(t.click("transferClose"));
    EXPECT_FALSE(t.item("callTransferPanel")->isVisible());
    EXPECT_EQ(t.title(), QStringLiteral("No calls"));
    EXPECT_EQ(t.warnings, QStringList()) << t.warnings.join('\n').toStdString();
}

// The menu a call control opens, as the main window's popup menus hand it over: "opened", then its
// entries (read only from a menu with entries: the window deletes an empty menu at once, before
// this receiver runs).
QStringList openedMenu(const CallingWindow& t, const std::function<void()>& open, bool readEntries = true)
{
    QStringList texts;
    QMetaObject::Connection seen = QObject::connect(
        t.window->menuHandler(), &Utils::MenuHandler::openMenu,
        [&texts, readEntries](QMenu* menu, QPoint, bool, Utils::Menu::MenuModel*) {
            texts << QStringLiteral("opened");
            if (!readEntries)
                return;
            for (QAction* action : menu->actions())
                if (!action->isSeparator() && action->isVisible())
                    texts << action->text();
        });
    open();
    QTest::qWaitFor([&] { return !texts.isEmpty(); }, 10000);
    QObject::disconnect(seen);
    return texts;
}

// Without the carrier's own transfer, conference and park buttons the calls' "More" button opens
// the call's menu, which holds them; with them the buttons show instead. An executive call's
// Transfer opens its menu of transfer entries in place of the transfer panel.
TEST(CallingWindow, TheCarriersOwnButtonsAndTheMoreMenuShareTheCallsActions)
{
    for (const bool own : {false, true}) {
        SCOPED_TRACE(own ? "own buttons" : "no own buttons");
        CallingWindow t(own);
        ASSERT_TRUE(t.activated);
        CommunicationSession* talking = t.addCall(QStringLiteral("Bob"), QStringLiteral("2145550101"), 3);
        for (const char* button : {"lineTransfer", "lineMerge", "linePark"})
            EXPECT_EQ(t.item(button)->isVisible(), own) << button;
        EXPECT_EQ(t.item("lineMore")->isVisible(), !own);
        EXPECT_EQ(t.window->menuHandler()->getButtonEnabled(9), own);
        if (!own) {
            const QStringList more = openedMenu(t, [&] { ASSERT_TRUE(t.click("lineMore")); });
            EXPECT_TRUE(more.contains(QStringLiteral("&Park Call"))) << more.join('|').toStdString();
        } else {
            talking->getCall()->setExecutiveCall(true);
            const QStringList transfer = openedMenu(t, [&] { ASSERT_TRUE(t.click("lineTransfer")); }, false);
            EXPECT_EQ(transfer.value(0), QStringLiteral("opened"));
            EXPECT_NE(t.title(), QStringLiteral("1") + kDash + QStringLiteral("Transferring Bob to..."));
        }
        EXPECT_EQ(t.warnings, QStringList()) << t.warnings.join('\n').toStdString();
    }
}

TEST(CallingWindow, ARemoteCallIsRetrievedAndTheParkedCallPickedUp)
{
    CallingWindow t;
    ASSERT_TRUE(t.activated);
    CommunicationSession* remote = t.addCall(QStringLiteral("Cy"), QStringLiteral("2145550102"), 16);
    Ulm::Models::ActiveCommsModel* model = t.window->activeCommsModel();
    EXPECT_EQ(t.title(), QStringLiteral("1") + kDash + QStringLiteral("Cy on shared device"));
    ASSERT_TRUE(t.click("retrieveOrBargeButton"));
    remote->getCall()->setState(14);
    QCoreApplication::processEvents();
    ASSERT_TRUE(t.click("retrieveOrBargeButton"));
    EXPECT_EQ(model->requests(), (QStringList{"retrieveCall 0", "bargeCall 0"}));

    t.window->onCallParkHandler(QStringLiteral("2145550177"));
    QCoreApplication::processEvents();
    EXPECT_EQ(t.dialer->height(), 256 + 120);
    t.window->contactActionsProvider()->clearTriggers();
    ASSERT_TRUE(t.click("pickUpParkedCall"));
    QCoreApplication::processEvents();
    QStringList called;
    for (const Ulm::Actions::Provider::Trigger& trigger : t.window->contactActionsProvider()->triggers())
        if (auto* contact = dynamic_cast<Ulm::Contacts::IContact*>(trigger.source))
            called << contact->getPropertyValue(90).toStringList().value(0);
    EXPECT_EQ(called, QStringList{"**88"});
    model->removeSession(remote);
    QCoreApplication::processEvents();
    EXPECT_EQ(t.warnings, QStringList());
}

// A contact the main window hands to QML (a transfer target) stays the contacts store's: the
// engine's garbage collection never deletes it under the store.
TEST(CallingWindow, AContactHandedToTheWindowOutlivesGarbageCollection)
{
    CallingWindow t;
    ASSERT_TRUE(t.activated);
    QQmlExpression lookup(t.window->childContext(), nullptr,
                          QStringLiteral("rootWindow.getContactForNumber(\"2145550199\")"));
    QPointer<QObject> contact = lookup.evaluate().value<QObject*>();
    ASSERT_FALSE(contact.isNull());
    t.window->engine()->collectGarbage();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(contact.isNull());
}

// An X server of one 1920x1080 screen with openbox managing its windows. Each step waits for its
// condition up to two minutes of the clock (a loaded machine starts both slowly); why() names the
// step that did not come. A window manager that has not announced itself after a while is
// started again (its log says why it did not).
class ManagedScreen {
public:
    ManagedScreen()
    {
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        if (openbox.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) {
            m_Why = QStringLiteral("Xvfb or openbox not installed");
            return;
        }
        constexpr qint64 StepMs = 120000;
        const QString display = UiTest::startXvfb(m_Server, {QStringLiteral("-screen"), QStringLiteral("0"),
                                                             QStringLiteral("1920x1080x24")},
                                                  int(StepMs));
        if (display.isEmpty()) {
            m_Why = QStringLiteral("Xvfb named no display");
            return;
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        m_Manager.setProcessEnvironment(env);
        m_Manager.setProcessChannelMode(QProcess::MergedChannels);
        QElapsedTimer step;
        step.start();
        for (int attempt = 1; step.elapsed() < StepMs; ++attempt) {
            m_Manager.start(openbox, {QStringLiteral("--sm-disable")});
            if (!m_Manager.waitForStarted(StepMs)) {
                m_Why = QStringLiteral("openbox did not start");
                return;
            }
            // The manager is ready once it announces itself on the root window.
            QElapsedTimer attemptTime;
            attemptTime.start();
            while (attemptTime.elapsed() < StepMs / 4 && step.elapsed() < StepMs
                   && m_Manager.state() == QProcess::Running) {
                if (xprop(display, {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                        .contains(QStringLiteral("window id"))) {
                    m_Display = display;
                    return;
                }
                m_Manager.waitForReadyRead(100);
            }
            m_Said += m_Manager.readAll();
            m_Why = QStringLiteral("openbox did not announce itself on %1 after %2 starts (%3; it said: %4; "
                                   "the root window has: %5)")
                            .arg(display)
                            .arg(attempt)
                            .arg(m_Manager.state() == QProcess::Running
                                         ? QStringLiteral("running")
                                         : QStringLiteral("ended with %1").arg(m_Manager.exitCode()),
                                 QString::fromLocal8Bit(m_Said).trimmed().right(2000),
                                 xprop(display, {QStringLiteral("-root")}).left(2000));
            std::fprintf(stderr, "%s\n", m_Why.toLocal8Bit().constData());
            UiTest::stopProcess(m_Manager);
        }
    }
    ~ManagedScreen()
    {
        UiTest::stopProcess(m_Manager);
        UiTest::stopProcess(m_Server);
    }
    QString display() const { return m_Display; }
    QString why() const { return m_Why; }

    // What xprop says.
    static QString xprop(const QString& display, const QStringList& arguments)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        process.setProcessEnvironment(env);
        process.start(QStringLiteral("xprop"), arguments);
        process.waitForFinished(30000);
        return QString::fromLocal8Bit(process.readAllStandardOutput());
    }

private:
    QProcess m_Server;
    QProcess m_Manager;
    QByteArray m_Said;
    QString m_Display;
    QString m_Why;
};

QString windowProperty(QWindow* window, const char* name)
{
    return ManagedScreen::xprop(QString::fromLocal8Bit(qgetenv("DISPLAY")),
                                {QStringLiteral("-id"), QString::number(window->winId()), QLatin1String(name)});
}

// Under a real window manager: on top while a call needs the user, docked at the screen's right
// edge, full screen over the whole screen and listed as a normal window there; the geometry it
// reports is kept under keys 159 to 162 and is still there when the program starts again.
TEST(CallingWindowOnScreen, OnTopDockingFullScreenAndTheKeptGeometry)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The checks run in new processes of this program on the server's display, with a home of
    // their own; those processes (already on X) start no server.
    const bool child = QGuiApplication::platformName() == QLatin1String("xcb");
    std::unique_ptr<ManagedScreen> screen;
    std::unique_ptr<TestSupport::TempDir> home;
    if (!child) {
        screen = std::make_unique<ManagedScreen>();
        ASSERT_FALSE(screen->display().isEmpty())
            << screen->why().toStdString() << " (Xvfb and openbox are needed: scripts/install-deps)";
        home = std::make_unique<TestSupport::TempDir>("tessel-calling-window");
        ::setenv("TESSEL_UI_TEST_HOME", home->str().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        ::setenv("DISPLAY", screen->display().toLocal8Bit().constData(), 1);
    }
    const auto settingsFile = [] { return QDir::homePath() + QStringLiteral("/application_setting.ini"); };
    EXPECT_EXIT(
        {
            QStringList failures;
            {
                CallingWindow t;
                Ulm::Setting::Settings::applicationSettings().setFile(settingsFile());
                UiTest::check(failures, t.activated && t.dialer, QStringLiteral("window"));
                // A video call: full screen is the video panel's (without a video line the window
                // leaves full screen at the next change of a call).
                CommunicationSession* call =
                        t.addCall(QStringLiteral("Dee"), QStringLiteral("2145550103"), 2, Call::Video);
                UiTest::waitFor([&] { return t.dialer->isExposed(); }, 30000);
                UiTest::waitFor([&] { return windowProperty(t.dialer, "_NET_WM_STATE").contains("ABOVE"); }, 30000);
                UiTest::check(failures, windowProperty(t.dialer, "_NET_WM_STATE").contains("_NET_WM_STATE_ABOVE"),
                              QStringLiteral("on top while ringing: ") + windowProperty(t.dialer, "_NET_WM_STATE"));
                UiTest::check(failures,
                              windowProperty(t.dialer, "_NET_WM_WINDOW_TYPE").contains("_NET_WM_WINDOW_TYPE_UTILITY"),
                              QStringLiteral("a tool window: ") + windowProperty(t.dialer, "_NET_WM_WINDOW_TYPE"));
                call->getCall()->setState(3);
                QObject* content = t.dialer->findChild<QObject*>(QStringLiteral("callModal"));
                // Closed with a selected line: docked at the right edge, 73 pixels wide.
                QMetaObject::invokeMethod(content, "closeClicked");
                UiTest::waitFor([&] { return t.dialer->geometry().right() == 1919; }, 30000);
                UiTest::check(failures, t.dialer->width() == 73 && t.dialer->geometry().right() == 1919,
                              QStringLiteral("docked at %1,%2 %3 wide").arg(t.dialer->x()).arg(t.dialer->y())
                                      .arg(t.dialer->width()));
                UiTest::check(failures, windowProperty(t.dialer, "_NET_WM_STATE").contains("_NET_WM_STATE_ABOVE"),
                              QStringLiteral("on top while docked"));
                QMetaObject::invokeMethod(t.dialer, "restore");
                // Full screen: the whole screen, a normal window, not kept above others.
                QMetaObject::invokeMethod(t.dialer, "setFullScreen", Q_ARG(QVariant, true));
                UiTest::waitFor([&] { return t.dialer->geometry() == QRect(0, 0, 1920, 1080); }, 30000);
                UiTest::waitFor([&] { return !windowProperty(t.dialer, "_NET_WM_STATE").contains("ABOVE"); }, 30000);
                UiTest::check(failures, t.dialer->geometry() == QRect(0, 0, 1920, 1080),
                              QStringLiteral("full screen at %1,%2 %3x%4").arg(t.dialer->x()).arg(t.dialer->y())
                                      .arg(t.dialer->width()).arg(t.dialer->height()));
                UiTest::check(failures,
                              windowProperty(t.dialer, "_NET_WM_WINDOW_TYPE").contains("_NET_WM_WINDOW_TYPE_NORMAL"),
                              QStringLiteral("listed in full screen: ") + windowProperty(t.dialer, "_NET_WM_WINDOW_TYPE"));
                UiTest::check(failures, !windowProperty(t.dialer, "_NET_WM_STATE").contains("_NET_WM_STATE_ABOVE"),
                              QStringLiteral("not above others in full screen"));
                // Back to normal mode: the window manager gives the window its own size again (a
                // move made before that would be kept with the full screen's width).
                QMetaObject::invokeMethod(t.dialer, "setFullScreen", Q_ARG(QVariant, false));
                UiTest::waitFor([&] { return t.dialer->width() == 240; }, 30000);
                t.dialer->setPosition(1200, 300);
                UiTest::waitFor([&] {
                    return t.dialer->width() == 240
                           && Ulm::Setting::Settings::applicationSettings().value(161).toInt() == t.dialer->width()
                           && Ulm::Setting::Settings::applicationSettings().value(162).toInt() == t.dialer->height()
                           && Ulm::Setting::Settings::applicationSettings().value(159).toInt() == 1200;
                }, 30000);
                const QVariant x = Ulm::Setting::Settings::applicationSettings().value(159);
                UiTest::check(failures, x.toInt() == t.dialer->x(), QStringLiteral("x kept: ") + x.toString());
                UiTest::check(failures,
                              Ulm::Setting::Settings::applicationSettings().value(160).toInt() == t.dialer->y(),
                              QStringLiteral("y kept"));
                UiTest::check(failures,
                              Ulm::Setting::Settings::applicationSettings().value(161).toInt() == t.dialer->width(),
                              QStringLiteral("width kept: %1 of %2")
                                      .arg(Ulm::Setting::Settings::applicationSettings().value(161).toString())
                                      .arg(t.dialer->width()));
                UiTest::check(failures,
                              Ulm::Setting::Settings::applicationSettings().value(162).toInt() == t.dialer->height(),
                              QStringLiteral("height kept"));
            }
            UiTest::finish(failures, "FIRST RUN DONE", false);
        },
        ::testing::ExitedWithCode(0), "FIRST RUN DONE");
    EXPECT_EXIT(
        {
            QStringList failures;
            Ulm::Setting::Settings::applicationSettings().setFile(settingsFile());
            const auto value = [](int key) { return Ulm::Setting::Settings::applicationSettings().value(key).toInt(); };
            UiTest::check(failures, value(159) == 1200 && value(160) == 300 && value(161) == 240 && value(162) > 0,
                          QStringLiteral("read back: %1 %2 %3 %4").arg(value(159)).arg(value(160)).arg(value(161))
                                  .arg(value(162)));
            UiTest::finish(failures, "SECOND RUN DONE");
        },
        ::testing::ExitedWithCode(0), "SECOND RUN DONE");
    ::unsetenv("TESSEL_UI_TEST_HOME");
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::unsetenv("DISPLAY");
}

} // namespace

namespace {

using Ulm::Sessions::SessionScript;

// The button's face text.
QString textOf(const CallingWindow& t, const char* name)
{
    QQuickItem* button = t.item(name);
    return button ? button->property("text").toString() : QString();
}

// Calls played by the simulated network, as in the demo: the user ends, mutes, holds and resumes
// them with the calling window's buttons, and a second call answered puts the first on hold.
TEST(CallingWindow, TheNetworksCallsAreEndedMutedHeldAndResumedWithTheButtons)
{
    CallingWindow t;
    ASSERT_TRUE(t.activated);
    Ulm::Models::ActiveCommsModel* model = t.window->activeCommsModel();

    // An outgoing call is cancelled before the far end answers: it goes from the window.
    CommunicationSession* dialled = SessionScript::startCall(t.session, QStringLiteral("2145550199"), false, false);
    ASSERT_NE(dialled, nullptr);
    QCoreApplication::processEvents();
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(t.title(), QStringLiteral("1") + kDash + QStringLiteral("Outgoing call"));
    ASSERT_TRUE(t.click("muteOutgoing"));
    EXPECT_EQ(textOf(t, "muteOutgoing"), QStringLiteral("Unmute"));
    ASSERT_TRUE(t.click("cancelOutgoing"));
    QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(), 0, 5000);
    EXPECT_EQ(t.title(), QStringLiteral("No calls"));

    // An incoming call answered in the window is connected; mute, hold and resume act on it.
    CommunicationSession* first = SessionScript::startCall(t.session, QStringLiteral("Ann Lee"), true, false);
    QCoreApplication::processEvents();
    ASSERT_TRUE(t.click("answerVoice"));
    QCoreApplication::processEvents();
    ASSERT_EQ(first->getCall()->getState(), 3);
    EXPECT_EQ(t.title(), QStringLiteral("1") + kDash + QStringLiteral("Call with Ann Lee"));
    EXPECT_EQ(textOf(t, "lineMute"), QStringLiteral("Mute"));
    ASSERT_TRUE(t.click("lineMute"));
    EXPECT_TRUE(first->getCall()->isMicrophoneMuted());
    EXPECT_EQ(textOf(t, "lineMute"), QStringLiteral("Unmute"));
    ASSERT_TRUE(t.click("lineMute"));
    EXPECT_FALSE(first->getCall()->isMicrophoneMuted());
    ASSERT_TRUE(t.click("lineHold")) << "a connected call can be held";
    EXPECT_EQ(first->getCall()->getState(), 7);
    EXPECT_EQ(t.title(), QStringLiteral("1") + kDash + QStringLiteral("Ann Lee on hold"));
    EXPECT_EQ(textOf(t, "lineHold"), QStringLiteral("Resume"));
    ASSERT_TRUE(t.click("lineHold"));
    EXPECT_EQ(first->getCall()->getState(), 3);

    // A second call answered: the first goes on hold, and Merge is offered with two calls.
    CommunicationSession* second = SessionScript::startCall(t.session, QStringLiteral("Bo Park"), true, false);
    QCoreApplication::processEvents();
    ASSERT_TRUE(t.click("answerVoice"));
    ASSERT_TRUE(t.click("answerHoldCurrent")) << "with a call up, the window asks what becomes of it";
    QCoreApplication::processEvents();
    EXPECT_EQ(second->getCall()->getState(), 3);
    EXPECT_EQ(first->getCall()->getState(), 7) << "the first call is held when the second is answered";
    EXPECT_EQ(model->rowCount(), 2);

    // End closes the selected line's call, and the line goes.
    ASSERT_TRUE(t.click("lineEndCall"));
    QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(), 1, 5000);
    SessionScript::end(t.session, first);
    QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(), 0, 5000);
    EXPECT_EQ(t.title(), QStringLiteral("No calls"));
    EXPECT_EQ(t.warnings, QStringList()) << t.warnings.join('\n').toStdString();
}

} // namespace
