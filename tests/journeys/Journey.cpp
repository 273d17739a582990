#include "tests/journeys/Journey.h"

#include "outside/ulm/Client.h"
#include "tests/support/WaitScale.h"
#include "outside/ulm/LoginHandler.h"
#include "outside/ulm/Simulator.h"
#include "outside/ulm/Controllers/CommsSessionController.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Sessions/SessionScript.h"
#include "ui/pc/Providers/MenuActionProviderWin.h"
#include "ui/pc/TesselApplication.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/libqml/components/LoginWindow.h"
#include "ui/pc/libqml/components/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QPointer>

#include <utility>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QQmlListReference>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <algorithm>

namespace Journey {

namespace {

// Longer than any journey.
constexpr int kFarEndNeverAnswers = 60 * 60 * 1000;

TesselApplication* app()
{
    return qobject_cast<TesselApplication*>(QCoreApplication::instance());
}

void collect(QQuickItem* root, const QString& name, QList<QQuickItem*>& into)
{
    // Breadth first over the visual tree: a repeater's or a list's items have no QObject parent.
    QList<QQuickItem*> queue{root};
    while (!queue.isEmpty()) {
        QQuickItem* next = queue.takeFirst();
        if (next->objectName() == name)
            into << next;
        queue << next->childItems();
    }
}

// Shown: visible, not transparent, of some size, and inside every clipping item around it and the
// window (a list's rows scrolled out of it, or kept for reuse, are not shown).
bool shown(QQuickItem* item)
{
    if (!item || !item->isVisible() || item->opacity() <= 0 || item->width() <= 0 || item->height() <= 0)
        return false;
    const QRectF area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    for (QQuickItem* up = item; up; up = up->parentItem()) {
        if (!up->isVisible() || up->opacity() <= 0)
            return false;
        if (up != item && up->clip()
            && !area.intersects(up->mapRectToScene(QRectF(0, 0, up->width(), up->height()))))
            return false;
    }
    if (QQuickWindow* window = item->window())
        return area.intersects(QRectF(0, 0, window->width(), window->height()));
    return true;
}

// The part of an item that the clipping items around it let show (and take clicks), in the scene.
QRectF visibleArea(QQuickItem* item)
{
    QRectF area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    for (QQuickItem* up = item->parentItem(); up; up = up->parentItem()) {
        if (up->clip())
            area &= up->mapRectToScene(QRectF(0, 0, up->width(), up->height()));
    }
    return area;
}

} // namespace

// The middle of the shown part of an item once it stopped moving (rows expand, lists scroll and
// strips open with animations): the same place in three looks a frame's time apart. An item that
// still moves after a generous bound is taken where it is then; false when the item went
// meanwhile (a list that rebuilt its rows).
bool Program::restingCentre(QQuickItem* target, QPointF& centre) const
{
    const QPointer<QQuickItem> guarded(target);
    QElapsedTimer timer;
    timer.start();
    QRectF last;
    int same = 0;
    for (;;) {
        settle();
        // A list that rebuilt its rows meanwhile has taken the item out of the scene (it is
        // deleted later): its place is no longer on the screen.
        if (!guarded || !target->window() || !shown(target))
            return false;
        const QRectF now = visibleArea(target);
        same = now == last ? same + 1 : 0;
        if (same >= 2 || timer.elapsed() > 20000) {
            centre = now.center();
            return true;
        }
        last = now;
        QTest::qWait(16);
        if (!guarded)
            return false;
    }
}

Program::Program() = default;

namespace {

// What the core kept of a journey's changes for the user's next session (contacts, groups,
// favourites, on/off call services, deleted calls, the calling window's place): a later journey starts on the demo data as at a first start.
void forgetKeptUserData(const QString& dataPath)
{
    if (dataPath.isEmpty())
        return;
    QFile::remove(dataPath + QStringLiteral("/contacts.json"));
    QSettings ini(dataPath + QStringLiteral("/user_setting.ini"), QSettings::IniFormat);
    for (const QString& key : ini.allKeys())
        if (key.startsWith(QLatin1String("krw/callService")) || key == QLatin1String("krw/deletedCalls")
            || key == QLatin1String("krw/callingWindowPosition"))
            ini.remove(key);
    ini.sync();
}

} // namespace

Program& Program::signedIn()
{
    static Program* program = [] {
        auto* made = new Program;
        made->m_Ready = made->start();
        return made;
    }();
    // Each journey starts on a session of its own, as in a program of its own: what a journey
    // before it left (a call under way, windows, contacts added or starred, conversations read)
    // goes with that journey's session. The first journey of the process has the session of the
    // start.
    static std::string lastJourney;
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string journey = info ? std::string(info->test_suite_name()) + "." + info->name() : std::string();
    const bool anotherJourney = !lastJourney.empty() && journey != lastJourney;
    lastJourney = journey;
    if (program->m_Ready && anotherJourney && program->mainWindow()) {
        program->closeMenus();
        Ulm::Sessions::SessionManagerBase* session = app()->currentSession();
        const QString dataPath = session ? session->getDataPath() : QString();
        if (!program->endSession()) {
            program->m_Ready = false;
            program->m_Why = QStringLiteral("the session of the journey before did not end");
        }
        forgetKeptUserData(dataPath);
    }
    // A journey before this one signed out: the remembered device signs in again, as the demo's
    // does at start-up, so that each journey starts signed in.
    if (program->m_Ready && !program->mainWindow()) {
        app()->client()->getLoginHandler()->signInRemembered();
        program->m_Ready = program->waitForMainWindow();
    }
    if (program->m_Ready)
        program->toFirstView();
    return *program;
}

bool Program::aloneInThisProcess()
{
    static const char* const Child = "TESSEL_JOURNEY_ALONE";
    ::testing::UnitTest* unit = ::testing::UnitTest::GetInstance();
    if (unit->test_to_run_count() <= 1 || qEnvironmentVariableIsSet(Child))
        return true;
    const ::testing::TestInfo* info = unit->current_test_info();
    const QString journey = QString::fromStdString(std::string(info->test_suite_name()) + "." + info->name());
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(Child), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + journey});
    // The journey's own bounds end it long before this one.
    const bool finished = child.waitForFinished(15 * 60 * 1000);
    if (!finished)
        child.kill();
    child.waitForFinished();
    const QByteArray output = child.readAll();
    EXPECT_TRUE(finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0)
            << "the journey in a process of its own failed:\n" << output.right(20000).toStdString();
    return false;
}

bool Program::start()
{
    // What ./run sets: its scenario file and the demo (the remembered device signs in by itself,
    // the session opens with the demo data and the libraries' simulated clients).
    Ulm::Scenario scenario =
            Ulm::Simulator::readScenario(QStringLiteral(TESSEL_SOURCE_DIR "/scripts/demo-scenario.ini"));
    scenario.demo = true;
    // The journeys wait for nobody: the back end answers at once.
    scenario.delayMs = 0;
    // The other party of a call the user places does not answer by itself (a journey that needs
    // the answer asks for it): an outgoing call stays on screen until the journey ends it, however
    // slowly the journey runs.
    scenario.callAnswerDelayMs = kFarEndNeverAnswers;
    scenario.presenceRequests = 0;
    Ulm::Simulator::setScenario(scenario);
    if (!app()) {
        m_Why = QStringLiteral("no application object");
        return false;
    }
    if (!app()->initialize()) {
        m_Why = QStringLiteral("the application did not initialise");
        return false;
    }
    return waitForMainWindow();
}

bool Program::waitForMainWindow()
{
    if (!waitFor([] { return app()->mainWindow() != nullptr; })) {
        m_Why = QStringLiteral("no main window after the sign-in");
        return false;
    }
    auto* window = qobject_cast<QQuickWindow*>(app()->mainWindow());
    if (!waitFor([&] { return window->isExposed() && view() == QLatin1String("chatHistoryView"); })) {
        m_Why = QStringLiteral("the main window did not show its first view");
        return false;
    }
    return true;
}

void Program::toFirstView()
{
    closeMenus();
    endCallsLeftOver();
    if (view() != QLatin1String("chatHistoryView"))
        click(QStringLiteral("tabButtonMessages"));
    settle();
}

void Program::endCallsLeftOver()
{
    // A call goes on through view changes until someone ends it: the other side of a call that a
    // journey before left hangs up.
    Ulm::Sessions::SessionManagerBase* session = app() ? app()->currentSession() : nullptr;
    Ulm::Controllers::CommsSessionController* sessions = session ? session->commsSessionController() : nullptr;
    if (!sessions)
        return;
    for (Ulm::Controllers::CommunicationSession* each : sessions->sessions())
        if (each && each->callActive() && !each->hasEnded())
            Ulm::Sessions::SessionScript::end(session, each);
    waitFor([&] {
        const QList<Ulm::Controllers::CommunicationSession*> left = sessions->sessions();
        return std::none_of(left.begin(), left.end(), [](Ulm::Controllers::CommunicationSession* each) {
            return each && each->callActive() && !each->hasEnded();
        });
    });
}

TesselApplication* Program::application() const
{
    return app();
}

QML::MainWindow* Program::mainWindow() const
{
    return app() ? qobject_cast<QML::MainWindow*>(app()->mainWindow()) : nullptr;
}

QList<QQuickWindow*> Program::windows() const
{
    QList<QQuickWindow*> found;
    if (QML::MainWindow* main = mainWindow(); main && main->isVisible())
        found << main;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        auto* quick = qobject_cast<QQuickWindow*>(window);
        if (quick && quick->isVisible() && !found.contains(quick))
            found << quick;
    }
    return found;
}

QList<QQuickItem*> Program::items(const QString& objectName, QQuickWindow* in) const
{
    QList<QQuickItem*> found;
    const QList<QQuickWindow*> where = in ? QList<QQuickWindow*>{in} : windows();
    for (QQuickWindow* window : where)
        collect(window->contentItem(), objectName, found);
    return found;
}

QQuickItem* Program::item(const QString& objectName, QQuickWindow* in) const
{
    const QList<QQuickItem*> found = items(objectName, in);
    for (QQuickItem* candidate : found) {
        if (shown(candidate))
            return candidate;
    }
    return found.value(0);
}

QQuickWindow* Program::windowOf(const QString& objectName) const
{
    QQuickItem* found = item(objectName);
    return found ? found->window() : nullptr;
}

bool Program::visible(const QString& objectName) const
{
    return shown(item(objectName));
}

QString Program::text(const QString& objectName) const
{
    QQuickItem* found = item(objectName);
    return found ? found->property("text").toString() : QString();
}

int Program::rows(const QString& objectName) const
{
    QQuickItem* found = item(objectName);
    return found ? found->property("count").toInt() : -1;
}

bool Program::click(const QString& objectName, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    settle();
    return click(item(objectName), button, modifiers);
}

bool Program::click(QQuickItem* target, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    QPointF centre;
    if (!shown(target) || !restingCentre(target, centre))
        return false;
    QTest::mouseClick(target->window(), button, modifiers, centre.toPoint());
    QCoreApplication::processEvents();
    return true;
}

bool Program::hover(QQuickItem* target)
{
    QPointF centre;
    if (!shown(target) || !restingCentre(target, centre))
        return false;
    QTest::mouseMove(target->window(), centre.toPoint());
    QCoreApplication::processEvents();
    return true;
}

bool Program::doubleClick(QQuickItem* target)
{
    QPointF centre;
    if (!shown(target) || !restingCentre(target, centre))
        return false;
    QTest::mouseDClick(target->window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    QCoreApplication::processEvents();
    return true;
}

void Program::type(const QString& text, QQuickWindow* in)
{
    QQuickWindow* window = in ? in : mainWindow();
    // QTest types into widgets only: one key at a time into the window.
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
    QCoreApplication::processEvents();
}

void Program::press(Qt::Key key, Qt::KeyboardModifiers modifiers, QQuickWindow* in)
{
    // A press or a release may end the window (Ctrl+Q quits, and what it sets going may run while
    // a release is delivered): each release goes to the window only while it is there.
    const QPointer<QQuickWindow> window(in ? in : mainWindow());
    QTest::keyPress(window.data(), key, modifiers);
    const char ascii = QTest::keyToAscii(key);
    const auto release = [&](int code, Qt::KeyboardModifiers state, const QString& text) {
        if (window)
            QTest::simulateEvent(window.data(), false, code, state, text, false);
    };
    release(key, modifiers, ascii ? QString(QChar::fromLatin1(ascii)) : QString());
    const std::pair<Qt::KeyboardModifier, Qt::Key> held[] = {{Qt::MetaModifier, Qt::Key_Meta},
                                                             {Qt::AltModifier, Qt::Key_Alt},
                                                             {Qt::ControlModifier, Qt::Key_Control},
                                                             {Qt::ShiftModifier, Qt::Key_Shift}};
    Qt::KeyboardModifiers state = modifiers;
    for (const auto& [modifier, code] : held) {
        if (modifiers & modifier) {
            release(code, state, QString());
            state &= ~modifier;
        }
    }
    QCoreApplication::processEvents();
}

QMenu* Program::openMenu() const
{
    QCoreApplication::processEvents();
    if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
        return popup;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* menu = qobject_cast<QMenu*>(widget); menu && menu->isVisible())
            return menu;
    }
    return nullptr;
}

namespace {

bool inherits(const QObject* object, const char* className)
{
    for (const QMetaObject* mo = object->metaObject(); mo; mo = mo->superClass()) {
        if (qstrcmp(mo->className(), className) == 0)
            return true;
    }
    return false;
}

// The entries of the QML menus that are open in the window (Qt Quick Controls menus).
QList<QQuickItem*> quickMenuEntries(QQuickWindow* window)
{
    QList<QQuickItem*> entries;
    QList<QQuickItem*> queue{window->contentItem()};
    while (!queue.isEmpty()) {
        QQuickItem* next = queue.takeFirst();
        if (inherits(next, "QQuickMenuItem") && shown(next))
            entries << next;
        queue << next->childItems();
    }
    return entries;
}

// The window whose items hold the menu object.
QQuickWindow* windowOfMenu(QObject* menu)
{
    for (QObject* up = menu; up; up = up->parent()) {
        if (auto* item = qobject_cast<QQuickItem*>(up))
            return item->window();
    }
    return nullptr;
}

// The Quick Controls 1 menu that is open (the pop-up of a window's menu model: the window frame's
// context menu, which shows in a pop-up window of its own). Its entries are objects, not items.
QObject* openControls1Menu(const QList<QQuickWindow*>& windows)
{
    for (QQuickWindow* window : windows) {
        const QList<QObject*> objects = window->contentItem()->findChildren<QObject*>();
        for (QObject* object : objects) {
            if (inherits(object, "QQuickMenu1") && object->property("__popupVisible").toBool())
                return object;
        }
    }
    return nullptr;
}

// The shown entries of a Controls 1 menu with their texts (a sub-menu by its title).
QList<QPair<QObject*, QString>> controls1Entries(QObject* menu)
{
    QList<QPair<QObject*, QString>> entries;
    QQmlListReference items(menu, "items");
    for (int i = 0; i < items.count(); ++i) {
        QObject* entry = items.at(i);
        if (!entry || inherits(entry, "QQuickMenuSeparator1") || !entry->property("visible").toBool())
            continue;
        const QString text = inherits(entry, "QQuickMenu1") ? entry->property("title").toString()
                                                            : entry->property("text").toString();
        entries << qMakePair(entry, text);
    }
    return entries;
}

// After a Controls 1 pop-up closed: its window has gone and the window that opened it is active
// again, as a desktop's window manager leaves it (the offscreen platform leaves the focus where
// the pop-up had it, and a window shown next would lose it at once).
void afterControls1Menu(QWindow* opener)
{
    QTest::qWaitFor([] {
        for (QWindow* window : QGuiApplication::topLevelWindows()) {
            if (window->isVisible() && inherits(window, "QQuickMenuPopupWindow1"))
                return false;
        }
        return true;
    }, 5000);
    if (opener && opener->isVisible() && QGuiApplication::focusWindow() != opener) {
        opener->requestActivate();
        QTest::qWaitFor([opener] { return QGuiApplication::focusWindow() == opener; }, 5000);
    }
}

} // namespace

QStringList Program::menuEntries() const
{
    QStringList entries;
    if (QObject* menu = openControls1Menu(windows())) {
        for (const auto& entry : controls1Entries(menu))
            entries << entry.second;
        return entries;
    }
    if (QMenu* menu = openMenu()) {
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator() && action->isVisible())
                entries << action->text();
        }
        return entries;
    }
    settle();
    for (QQuickWindow* window : windows()) {
        for (QQuickItem* entry : quickMenuEntries(window))
            entries << entry->property("text").toString();
    }
    return entries;
}

bool Program::chooseMenuEntry(const QString& text)
{
    if (QObject* menu = openControls1Menu(windows())) {
        for (const auto& entry : controls1Entries(menu)) {
            if (entry.second != text || !entry.first->property("enabled").toBool()
                || inherits(entry.first, "QQuickMenu1"))
                continue;
            // As a click on the entry does: the entry triggers and the menu closes.
            QQuickWindow* opener = windowOfMenu(menu);
            QMetaObject::invokeMethod(entry.first, "trigger");
            QMetaObject::invokeMethod(menu, "__dismissAndDestroy");
            QCoreApplication::processEvents();
            afterControls1Menu(opener);
            return true;
        }
        return false;
    }
    if (QMenu* menu = openMenu()) {
        for (QAction* action : menu->actions()) {
            if (action->text() == text && action->isEnabled()) {
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
                QCoreApplication::processEvents();
                return true;
            }
        }
        return false;
    }
    settle();
    for (QQuickWindow* window : windows()) {
        for (QQuickItem* entry : quickMenuEntries(window)) {
            if (entry->property("text").toString() == text)
                return click(entry);
        }
    }
    return false;
}

void Program::closeMenus()
{
    for (int i = 0; i < 5; ++i) {
        QObject* menu = openControls1Menu(windows());
        if (!menu)
            break;
        QQuickWindow* opener = windowOfMenu(menu);
        QMetaObject::invokeMethod(menu, "__dismissAndDestroy");
        QCoreApplication::processEvents();
        afterControls1Menu(opener);
    }
    for (int i = 0; i < 5; ++i) {
        QMenu* menu = openMenu();
        if (!menu)
            break;
        menu->close();
        QCoreApplication::processEvents();
    }
    for (QQuickWindow* window : windows()) {
        if (!quickMenuEntries(window).isEmpty())
            QTest::keyClick(window, Qt::Key_Escape);
    }
    QCoreApplication::processEvents();
}

QStringList Program::texts(const QString& objectName, QQuickWindow* in) const
{
    settle();
    QStringList found;
    for (QQuickItem* each : items(objectName, in)) {
        if (shown(each))
            found << each->property("text").toString();
    }
    return found;
}

QQuickItem* Program::itemWithText(const QString& objectName, const QString& text, QQuickWindow* in) const
{
    settle();
    for (QQuickItem* each : items(objectName, in)) {
        if (shown(each) && each->property("text").toString() == text)
            return each;
    }
    return nullptr;
}

QQuickItem* Program::itemShowing(const QString& text, QQuickWindow* in) const
{
    settle();
    const QList<QQuickWindow*> where = in ? QList<QQuickWindow*>{in} : windows();
    for (QQuickWindow* window : where) {
        QList<QQuickItem*> queue{window->contentItem()};
        while (!queue.isEmpty()) {
            QQuickItem* next = queue.takeFirst();
            if (next->property("text").toString() == text && shown(next))
                return next;
            queue << next->childItems();
        }
    }
    return nullptr;
}

QQuickItem* Program::sibling(QQuickItem* of, const QString& objectName) const
{
    for (QQuickItem* up = of ? of->parentItem() : nullptr; up; up = up->parentItem()) {
        QList<QQuickItem*> found;
        collect(up, objectName, found);
        if (!found.isEmpty())
            return found.first();
    }
    return nullptr;
}

QString Program::view() const
{
    QML::MainWindow* main = mainWindow();
    QQuickItem* active = main ? item(QStringLiteral("activeView"), main) : nullptr;
    return active ? active->state() : QString();
}

bool Program::waitFor(const std::function<bool()>& done, int timeoutMs) const
{
    return QTest::qWaitFor(done, TestSupport::scaledMs(timeoutMs));
}

void Program::settle() const
{
    QCoreApplication::processEvents();
    for (QQuickWindow* window : windows()) {
        // Offscreen windows render on request: a grab polishes and places what was just made.
        window->grabWindow();
    }
    QCoreApplication::processEvents();
}

bool Program::signOut()
{
    QAction* signOut = app()->menuActionProvider()->getAction(Providers::MenuActionId::ActionSignOut);
    if (!signOut)
        return false;
    signOut->trigger();
    return waitFor([] { return app()->currentSession() == nullptr && app()->loginWindow() != nullptr; });
}

bool Program::endSession()
{
    QAction* signOut = app()->menuActionProvider()->getAction(Providers::MenuActionId::ActionSignOut);
    if (!signOut)
        return false;
    signOut->trigger();
    // With a call or chat under way the program asks first: the user confirms.
    const auto confirmation = [] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            for (QPushButton* button : window->findChildren<QPushButton*>())
                if (button->isVisible() && button->text() == QLatin1String("Sign Out"))
                    return button;
        }
        return static_cast<QPushButton*>(nullptr);
    };
    const auto ended = [] { return app()->currentSession() == nullptr && app()->loginWindow() != nullptr; };
    if (!waitFor([&] { return ended() || confirmation(); }))
        return false;
    if (QPushButton* confirm = confirmation())
        confirm->click();
    return waitFor(ended);
}

bool Program::signInAgain()
{
    // As a user signs in: the demo number, a device name and the demo PIN (scripts/demo-scenario.ini).
    auto* login = qobject_cast<QQuickWindow*>(app()->loginWindow());
    if (!login || !waitFor([&] { return visible(QStringLiteral("numberBox")); })) {
        m_Why = QStringLiteral("the sign-in window shows no number field: ")
                + (login ? QStringLiteral("shown %1\n").arg(login->isVisible()) + tree(login) : QStringLiteral("none"));
        return false;
    }
    const auto typeInto = [&](const char* field, const QString& text) {
        QQuickItem* box = item(QLatin1String(field), login);
        if (!click(box))
            return false;
        box->forceActiveFocus();
        // The window may show what was typed at an earlier sign-in: it is replaced.
        press(Qt::Key_A, Qt::ControlModifier, login);
        press(Qt::Key_Backspace, Qt::NoModifier, login);
        type(text, login);
        return true;
    };
    if (!typeInto("numberBox", QStringLiteral("2145557878")) || !typeInto("deviceNameBox", QStringLiteral("Journey"))
        || !click(QStringLiteral("requestButton"))) {
        m_Why = QStringLiteral("the number could not be entered");
        return false;
    }
    if (!waitFor([&] { return visible(QStringLiteral("pinBox")); }) || !typeInto("pinBox", QStringLiteral("1234"))
        || !click(QStringLiteral("activateButton"))) {
        m_Why = QStringLiteral("the PIN could not be entered");
        return false;
    }
    return waitForMainWindow();
}

QString Program::tree(QQuickWindow* in) const
{
    QStringList lines;
    const QList<QQuickWindow*> where = in ? QList<QQuickWindow*>{in} : windows();
    for (QQuickWindow* window : where) {
        lines << QStringLiteral("window %1").arg(QString::fromLatin1(window->metaObject()->className()));
        const std::function<void(QQuickItem*, int)> walk = [&](QQuickItem* node, int depth) {
            const bool named = !node->objectName().isEmpty();
            if (named) {
                lines << QString(depth * 2, QLatin1Char(' ')) + node->objectName()
                                 + (shown(node) ? QString() : QStringLiteral(" (hidden)"));
            }
            for (QQuickItem* child : node->childItems())
                walk(child, named ? depth + 1 : depth);
        };
        walk(window->contentItem(), 1);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace Journey
