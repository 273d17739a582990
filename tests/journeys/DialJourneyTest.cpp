// Dialling as a user does: the dial pad window, a typed number, Call; the calling window shows the
// line, and End ends it.
#include "tests/journeys/Journey.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using Journey::Program;

// The dial pad window with a typed number; true when Call was pressed.
bool dial(Program& p, const QString& number)
{
    // The Dialer button opens the dial pad window. When the calling window is open already (a
    // journey before this one may have left it after its call), the button closes it first.
    const auto open = [&](int timeoutMs) {
        return p.click(QStringLiteral("tabButtonDialer"))
            && p.waitFor([&] { return p.visible(QStringLiteral("callModalDialField")); }, timeoutMs);
    };
    if (!p.visible(QStringLiteral("callModalDialField")) && !open(1000) && !open(5000))
        return false;
    QQuickWindow* calling = p.windowOf(QStringLiteral("callModalDialField"));
    if (!calling || !p.click(QStringLiteral("callModalDialField")))
        return false;
    p.type(number, calling);
    if (!p.waitFor([&] { return p.item(QStringLiteral("callModalCallButton"))->isEnabled(); }))
        return false;
    return p.click(QStringLiteral("callModalCallButton"));
}

TEST(DialJourney, ATypedNumberIsCalledAndTheCallingWindowShowsTheCall)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_TRUE(dial(p, QStringLiteral("2145550102")));
    // The calling window is a window of its own, no child of the main window (minimising the main
    // window leaves the call on the screen); while the call needs it, it stays on top.
    QQuickWindow* calling = p.windowOf(QStringLiteral("callModalDialField"));
    ASSERT_NE(calling, nullptr);
    EXPECT_EQ(calling->transientParent(), nullptr);
    EXPECT_TRUE(p.waitFor([&] { return calling->flags().testFlag(Qt::WindowStaysOnTopHint); }));
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("incomingName")); }));
    EXPECT_FALSE(p.text(QStringLiteral("incomingName")).isEmpty());
}

TEST(DialJourney, CancelEndsTheOutgoingCall)
{
    // Issue: "A day with the demo works: calls can be ended, contacts called back and edited, history and
    // messages tie to people, and the program can be quit" (90), fault 2.
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_TRUE(dial(p, QStringLiteral("2145550102")));
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("cancelOutgoing")); }));
    ASSERT_TRUE(p.click(QStringLiteral("cancelOutgoing")));
    EXPECT_TRUE(p.waitFor([&] { return !p.visible(QStringLiteral("callModalIncomingPanel")); }));
}

TEST(DialJourney, CallWithAnEmptyFieldBringsBackTheLastNumberAndCallsItAgain)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_TRUE(dial(p, QStringLiteral("2145550104")));
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("cancelOutgoing")); }));
    ASSERT_TRUE(p.click(QStringLiteral("cancelOutgoing")));
    ASSERT_TRUE(p.waitFor([&] { return !p.visible(QStringLiteral("callModalIncomingPanel")); }));

    // The dial pad again, its field empty: Call puts the last number back, a second Call calls it.
    const auto open = [&](int timeoutMs) {
        return p.click(QStringLiteral("tabButtonDialer"))
            && p.waitFor([&] { return p.visible(QStringLiteral("callModalDialField")); }, timeoutMs);
    };
    ASSERT_TRUE(p.visible(QStringLiteral("callModalDialField")) || open(1000) || open(5000));
    ASSERT_TRUE(p.text(QStringLiteral("callModalDialField")).isEmpty());
    ASSERT_TRUE(p.waitFor([&] { return p.item(QStringLiteral("callModalCallButton"))->isEnabled(); }));
    ASSERT_TRUE(p.click(QStringLiteral("callModalCallButton")));
    EXPECT_TRUE(p.waitFor([&] {
        QString digits = p.text(QStringLiteral("callModalDialField"));
        digits.remove(QRegularExpression(QStringLiteral("[^0-9]")));
        return digits == QLatin1String("2145550104");
    })) << p.text(QStringLiteral("callModalDialField")).toStdString();
    ASSERT_TRUE(p.click(QStringLiteral("callModalCallButton")));
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("cancelOutgoing")); }));
    EXPECT_TRUE(p.text(QStringLiteral("callModalDialField")).isEmpty());
    ASSERT_TRUE(p.click(QStringLiteral("cancelOutgoing")));
    EXPECT_TRUE(p.waitFor([&] { return !p.visible(QStringLiteral("callModalIncomingPanel")); }));
}

} // namespace
