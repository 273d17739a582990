// The one table of key sequences.
#include "tests/ui/LogCapture.h"
#include "tests/ui/QtPrinting.h"
#include "ui/pc/Utils/KeyboardShortcuts.h"

#include <gtest/gtest.h>

namespace {

using Utils::KeyboardShortcuts;

TEST(KeyboardShortcuts, CombinationsAndStandardKeys)
{
    struct Case { KeyboardShortcuts::Shortcut shortcut; QKeySequence keys; };
    // The last three rows take their keys from Qt's standard keys, which differ by platform, so
    // expected and actual values follow the platform together. The rows before them spell out
    // modifiers and key.
    const Case cases[] = {
        {KeyboardShortcuts::sMute, QKeySequence(Qt::CTRL | Qt::Key_Space)},
        {KeyboardShortcuts::sCloseWindow, QKeySequence(Qt::CTRL | Qt::Key_W)},
        {KeyboardShortcuts::sQuit, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Q)},
        {KeyboardShortcuts::sEmoji, QKeySequence(Qt::CTRL | Qt::META | Qt::Key_Space)},
        {KeyboardShortcuts::sZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Plus)},
        {KeyboardShortcuts::sVolumeDown, QKeySequence(Qt::CTRL | Qt::Key_Less)},
        {KeyboardShortcuts::sPresenceAutomatic, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Asterisk)},
        {KeyboardShortcuts::sWebLinks1, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W)},
        {KeyboardShortcuts::sWebLinks2, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_2)},
        {KeyboardShortcuts::sShowQmlLoggerWindow, QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_F11)},
        {KeyboardShortcuts::sShowStyleView, QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | 0x96)},
        {KeyboardShortcuts::sCallDebugRenderSwitch, QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_R)},
        {KeyboardShortcuts::sHelp, QKeySequence(QKeySequence::HelpContents)},
        {KeyboardShortcuts::sSaveProfile, QKeySequence(QKeySequence::Save)},
        {KeyboardShortcuts::sFindAgain, QKeySequence(QKeySequence::FindNext)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyboardShortcuts::getShortcut(c.shortcut), c.keys) << c.shortcut;

    // Pairs that share a combination stay both in the table.
    EXPECT_EQ(KeyboardShortcuts::getShortcut(KeyboardShortcuts::sSignOut),
              KeyboardShortcuts::getShortcut(KeyboardShortcuts::sPresenceOffline));
    // The two lookups are compared with each other, not with a fixed sequence, so the shared keys
    // may change as long as both entries change together.
    EXPECT_EQ(KeyboardShortcuts::getShortcut(KeyboardShortcuts::sStopShare),
              KeyboardShortcuts::getShortcut(KeyboardShortcuts::sHub));
}

TEST(KeyboardShortcuts, ValuesWithoutKeyAreEmptyAndUnknownValuesAreLogged)
{
    UiTest::LogCapture log;
    // These values are known to the table but carry no key. An unknown value gives an empty
    // sequence too, so only the absence of a critical line tells the two cases apart.
    for (auto shortcut : {KeyboardShortcuts::sNone, KeyboardShortcuts::sCallVoiceMail,
                          KeyboardShortcuts::sRovaCallVoiceMail, KeyboardShortcuts::sVideoCallVoiceMail})
        EXPECT_TRUE(KeyboardShortcuts::getShortcut(shortcut).isEmpty()) << shortcut;
    EXPECT_TRUE(log.lines(QtCriticalMsg).isEmpty());

    for (int value : {86, -1}) {
        // Each round counts its own lines; without the clear, the round for -1 would find two and
        // fail.
        log.clear();
        EXPECT_TRUE(KeyboardShortcuts::getShortcut(static_cast<KeyboardShortcuts::Shortcut>(value)).isEmpty());
        // Stops the test on a missing line, because first() must not be called on an empty list.
        ASSERT_EQ(log.lines(QtCriticalMsg).size(), 1) << value;
        // The spacing follows QDebug, which quotes a QString and puts a space between items: for
        // 86 the text holds "Shortcut::86" with a space before the comma.
        EXPECT_EQ(log.lines(QtCriticalMsg).first(),
                  QString("Trying to get shortcut for nonexistent key  \"Shortcut::%1\" , giving empty").arg(value));
    }
}

} // namespace
