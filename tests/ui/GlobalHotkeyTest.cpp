// The highlight-to-call key taken for the whole X11 desktop, on an X server of the test's own: a
// key pressed there (by xdotool, through the XTEST extension, as a keyboard would) reaches the
// object that holds it, whatever window has the focus; a combination another program holds is
// refused; a key changed or given up is free for others again.
#include "outside/ulm/Services/GlobalHotkey.h"
#include "tests/ui/XServer.h"

#include <QKeySequence>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Ulm::Services::GlobalHotkey;

class HotkeyScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) << "xdotool is missing";
        m_Display = UiTest::startXvfb(m_Server, {QStringLiteral("-screen"), QStringLiteral("0"),
                                                 QStringLiteral("640x480x24")});
        ASSERT_FALSE(m_Display.isEmpty()) << "no X server";
    }
    void TearDown() override { UiTest::stopProcess(m_Server); }

    // Presses the keys on the test's display as its keyboard would.
    bool press(const QString& keys)
    {
        QProcess xdotool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_Display);
        xdotool.setProcessEnvironment(env);
        xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("key"), keys});
        return xdotool.waitForFinished(60000) && xdotool.exitCode() == 0;
    }
    // Waits until the spy has seen a press (bounded; a loaded machine is slow, never this slow).
    static bool pressedOnce(QSignalSpy& spy)
    {
        for (int i = 0; i < 300 && spy.isEmpty(); ++i)
            spy.wait(200);
        return !spy.isEmpty();
    }

    QProcess m_Server;
    QString m_Display;
};

TEST_F(HotkeyScreen, AKeyTakenForTheDesktopArrivesAndIsGivenBackWhenChangedOrDropped)
{
    auto hotkey = std::make_unique<GlobalHotkey>(m_Display);
    const QKeySequence copy(QStringLiteral("Ctrl+Shift+C"));
    ASSERT_TRUE(hotkey->setKey(copy)) << hotkey->error().toStdString();
    EXPECT_EQ(hotkey->key(), copy);
    QSignalSpy pressed(hotkey.get(), &GlobalHotkey::pressed);
    // Other keys, and the letter with other modifiers, are not it.
    ASSERT_TRUE(press(QStringLiteral("ctrl+c")));
    ASSERT_TRUE(press(QStringLiteral("shift+c")));
    ASSERT_TRUE(press(QStringLiteral("ctrl+shift+c")));
    ASSERT_TRUE(pressedOnce(pressed));
    EXPECT_EQ(pressed.size(), 1);

    // Another program cannot take the combination while it is held.
    GlobalHotkey other(m_Display);
    EXPECT_FALSE(other.setKey(copy));
    EXPECT_TRUE(other.error().contains(QLatin1String("held by another program"))) << other.error().toStdString();
    EXPECT_TRUE(other.key().isEmpty());

    // Changed, the old combination is free for others and the new one arrives.
    const QKeySequence digit(QStringLiteral("Ctrl+Alt+1"));
    ASSERT_TRUE(hotkey->setKey(digit)) << hotkey->error().toStdString();
    ASSERT_TRUE(other.setKey(copy)) << other.error().toStdString();
    QSignalSpy otherPressed(&other, &GlobalHotkey::pressed);
    pressed.clear();
    ASSERT_TRUE(press(QStringLiteral("ctrl+shift+c")));
    ASSERT_TRUE(pressedOnce(otherPressed));
    ASSERT_TRUE(press(QStringLiteral("ctrl+alt+1")));
    ASSERT_TRUE(pressedOnce(pressed));
    EXPECT_EQ(pressed.size(), 1);
    EXPECT_EQ(otherPressed.size(), 1);

    // Dropped with its object, the key is free again.
    hotkey.reset();
    GlobalHotkey third(m_Display);
    EXPECT_TRUE(third.setKey(digit)) << third.error().toStdString();
    // An empty key gives the combination up without taking another.
    EXPECT_TRUE(third.setKey(QKeySequence()));
    EXPECT_TRUE(third.key().isEmpty());
    EXPECT_TRUE(GlobalHotkey(m_Display).setKey(digit));
}

TEST_F(HotkeyScreen, KeysThatCannotBeTakenAreRefusedWithTheReason)
{
    struct Case {
        const char* name;
        QString display;
        QKeySequence key;
        const char* reason;
    };
    const Case cases[] = {
        {"no modifier", m_Display, QKeySequence(QStringLiteral("C")), "cannot be taken"},
        {"a key it does not map", m_Display, QKeySequence(QStringLiteral("Ctrl+Home")), "cannot be taken"},
        {"no such display", QStringLiteral(":65000"), QKeySequence(QStringLiteral("Ctrl+Shift+C")),
         "cannot be reached"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GlobalHotkey hotkey(c.display);
        EXPECT_FALSE(hotkey.setKey(c.key));
        EXPECT_TRUE(hotkey.error().contains(QLatin1String(c.reason))) << hotkey.error().toStdString();
        EXPECT_TRUE(hotkey.key().isEmpty());
    }
}

} // namespace
