#pragma once

// The journey layer: the signed-in program as ./run starts it (the stand-in engine with the demo
// data, both libraries' simulated clients), in this test process, driven as a user drives it.
//
// Usage:
//     TEST(Contacts, SearchFollowsTheTypedName)
//     {
//         Journey::Program& program = Journey::Program::signedIn();   // started once per process
//         ASSERT_TRUE(program.ready()) << program.why();
//         ASSERT_TRUE(program.click("tabButtonContacts"));             // an item by objectName
//         ASSERT_TRUE(program.click("searchField"));
//         program.type("Ana");                                          // keys to the focused item
//         EXPECT_TRUE(program.waitFor([&] { return program.rows("contactList") == 1; }));
//     }
// Items are found by objectName in every window of the program (the visual tree, so list rows
// count too; the main window first). Each action renders a frame first, so rows just made are
// placed. Waits are bounded (waitFor, 60 s unless given: only a failure waits that long, and a loaded
// machine under the sanitizers with full stacks is many times slower) and never sleep. Check what the user sees:
// texts, row counts, visible items, views, windows, menus. A QML fault fails the journey (the
// QML fault gate of the test program).
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <Qt>

#include <functional>

class QMenu;
class QQuickItem;
class QQuickWindow;
class QWindow;
class TesselApplication;

namespace QML {
class MainWindow;
}

namespace Journey {

class Program
{
public:
    // The program of this process, started and signed in on first use. Each later journey of the
    // process starts on a new session: the session of the journey before is signed out (confirmed
    // when a call is under way) and the remembered device signs in again, as at start-up, with the
    // demo data afresh. The main window shows the Messages view when each journey starts.
    static Program& signedIn();
    // For a journey that ends the program (Quit): no later journey of the process could use it. True
    // when the journey is the only one this process runs: its body runs here. Otherwise the journey
    // is run alone in a process of its own, its failures are reported here, and false is returned.
    static bool aloneInThisProcess();

    bool ready() const { return m_Ready; }
    // Why the program is not ready.
    QString why() const { return m_Why; }

    TesselApplication* application() const;
    QML::MainWindow* mainWindow() const;
    // The program's Quick windows that are shown, the main window first.
    QList<QQuickWindow*> windows() const;

    // The first shown item of that objectName in the given window (any window of the program when
    // none is given); hidden ones only when no shown one exists.
    QQuickItem* item(const QString& objectName, QQuickWindow* in = nullptr) const;
    // Every item of that objectName (list rows share one).
    QList<QQuickItem*> items(const QString& objectName, QQuickWindow* in = nullptr) const;
    // The window that shows an item of that objectName.
    QQuickWindow* windowOf(const QString& objectName) const;
    bool visible(const QString& objectName) const;
    // The item's text property (labels, fields).
    QString text(const QString& objectName) const;
    // The rows of a list view (its count property).
    int rows(const QString& objectName) const;

    // A click of the mouse in the middle of the item (false: no such shown item, or it went before
    // it came to rest).
    bool click(const QString& objectName, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    bool click(QQuickItem* item, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    bool doubleClick(QQuickItem* item);
    // The pointer moved to the middle of the item once it came to rest, as a user's pointer rests
    // on a row before a click (false: no such shown item, or it went before it came to rest).
    bool hover(QQuickItem* item);
    // Keys to the focused item of the window (the main window unless given).
    void type(const QString& text, QQuickWindow* in = nullptr);
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, QQuickWindow* in = nullptr);

    // The texts of the shown items of that objectName (list rows share one), in tree order.
    QStringList texts(const QString& objectName, QQuickWindow* in = nullptr) const;
    // The shown item of that objectName whose text is the given one (a row by its name).
    QQuickItem* itemWithText(const QString& objectName, const QString& text, QQuickWindow* in = nullptr) const;
    // The shown item that shows that text, whatever its name (the titles and entries of a window's
    // menu bar and its menus have none).
    QQuickItem* itemShowing(const QString& text, QQuickWindow* in = nullptr) const;
    // The nearest item of that objectName around an item (the star of a row whose name was found).
    QQuickItem* sibling(QQuickItem* of, const QString& objectName) const;

    // The context menu on the screen (a widget menu, if any) and the entries of the open menu:
    // a window's pop-up of its menu model (a Quick Controls 1 menu in a pop-up window of its own),
    // a widget menu or a Quick Controls 2 menu; choosing one of them; closing every open menu.
    QMenu* openMenu() const;
    QStringList menuEntries() const;
    bool chooseMenuEntry(const QString& text);
    void closeMenus();

    // The main window's current view ("chatHistoryView", "contactsView", ...).
    QString view() const;
    // Runs the events until done() holds or the time is up; done()'s last answer.
    bool waitFor(const std::function<bool()>& done, int timeoutMs = 60000) const;
    // Renders a frame of every window, so items just made are placed.
    void settle() const;
    // The named items of a window (of every window when none is given), indented by nesting, for
    // finding the names a journey needs.
    QString tree(QQuickWindow* in = nullptr) const;

    // Signs out through the program's Sign Out action and waits for the sign-in window; then signs
    // in again through the sign-in window (number, device name, PIN) and waits for the main window.
    bool signOut();
    bool signInAgain();

private:
    Program();
    bool start();
    bool waitForMainWindow();
    // Ends the session as a user signs out, confirming when a call or chat is under way.
    bool endSession();
    void toFirstView();
    void endCallsLeftOver();
    bool restingCentre(QQuickItem* target, QPointF& centre) const;

    bool m_Ready = false;
    QString m_Why;
};

} // namespace Journey
