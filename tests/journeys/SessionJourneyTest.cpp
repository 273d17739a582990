// Signing out and in again, and quitting, as a user does.
#include "tests/journeys/Journey.h"

#include "ui/pc/Providers/MenuActionProviderWin.h"
#include "ui/pc/TesselApplication.h"
#include "ui/pc/libqml/components/About.h"

#include <QAction>
#include <QQuickWindow>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using Journey::Program;

TEST(SessionJourney, SignOutClosesTheMainWindowAndShowsTheSignInWindow)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_TRUE(p.signOut());
    EXPECT_EQ(p.mainWindow(), nullptr);
    ASSERT_NE(p.application()->loginWindow(), nullptr);
    EXPECT_TRUE(p.application()->loginWindow()->isVisible());
}

TEST(SessionJourney, AfterSignOutTheUserSignsInAgainThroughTheSignInWindow)
{
    // The stand-in engine's part: "A day with the demo works: calls can be ended, contacts called back and
    // edited, history and messages tie to people, and the program can be quit" (90); no fault of that issue
    // names it yet.
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_TRUE(p.signOut());
    ASSERT_TRUE(p.signInAgain()) << p.why().toStdString();
    EXPECT_EQ(p.view(), QStringLiteral("chatHistoryView"));
    // The signed-in program works again: the contacts are listed.
    ASSERT_TRUE(p.click(QStringLiteral("tabButtonContacts")));
    EXPECT_TRUE(p.waitFor([&] { return p.texts(QStringLiteral("contactName")).contains(QStringLiteral("Ben Kato")); }));
}

TEST(SessionJourney, QuitEndsTheSessionAndClosesTheWindows)
{
    // Issue: "A day with the demo works: calls can be ended, contacts called back and edited, history and
    // messages tie to people, and the program can be quit" (90), faults 1 and 10.
    if (!Program::aloneInThisProcess())
        return;
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    QSignalSpy quitting(p.application(), &Application::quitting);
    p.press(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(p.waitFor([&] { return !quitting.isEmpty(); }));
    EXPECT_TRUE(p.waitFor([&] { return p.application()->currentSession() == nullptr && p.windows().isEmpty(); }));
}

// Ctrl+Q quits from any of the program's windows, not only from the main window: here from the
// About window in front of it.
TEST(SessionJourney, CtrlQInAnotherWindowOfTheProgramQuitsToo)
{
    if (!Program::aloneInThisProcess())
        return;
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    QAction* about = p.application()->menuActionProvider()->getAction(Providers::MenuActionId::ActionAbout);
    ASSERT_NE(about, nullptr);
    about->trigger();
    QQuickWindow* shown = nullptr;
    ASSERT_TRUE(p.waitFor([&] {
        shown = p.application()->aboutWindow();
        return shown && shown->isVisible();
    }));
    QSignalSpy quitting(p.application(), &Application::quitting);
    p.press(Qt::Key_Q, Qt::ControlModifier, shown);
    EXPECT_TRUE(p.waitFor([&] { return !quitting.isEmpty(); }));
    EXPECT_TRUE(p.waitFor([&] { return p.application()->currentSession() == nullptr && p.windows().isEmpty(); }));
}

} // namespace
