// In a chat: Edit > Copy copies the selected text; Communication > Send File sends the chosen file.
// Both are skipped today; their steps past the opened chat are written against the menus those
// issues build and must be checked when the skip goes.
#include "tests/journeys/Journey.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQuickItem>

#include <gtest/gtest.h>

namespace {

using Journey::Program;

// A chat with a stored contact, opened from the composer, with a typed text in its input.
bool openChatWithText(Program& p, const QString& text)
{
    if (!p.click(QStringLiteral("newMessageButton")) || !p.click(QStringLiteral("composerToField")))
        return false;
    p.type(QStringLiteral("2145550102"));
    p.press(Qt::Key_Return);
    if (!p.click(QStringLiteral("composerChatInput")))
        return false;
    p.type(QStringLiteral("hi"));
    p.press(Qt::Key_Return);
    if (!p.waitFor([&] { return p.visible(QStringLiteral("chatTextArea")); }) || !p.click(QStringLiteral("chatTextArea")))
        return false;
    p.type(text);
    return true;
}

TEST(ChatWindowJourney, EditCopyCopiesTheSelectedText)
{
    // Issue: "Edit commands, number sub-menus, the own mute and the settings drop-downs and switches act on
    // what the user chose" (89), fault 1.
    GTEST_SKIP() << "Edit > Cut, Copy, Paste and Select All of a session never act: the UI data builds its menu "
                    "bar with a null text-field handler (MenuActionStore: \"m_TextFieldActionsHandler failed\")";
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_TRUE(openChatWithText(p, QStringLiteral("copy me")));
    QGuiApplication::clipboard()->clear();
    p.press(Qt::Key_A, Qt::ControlModifier);
    ASSERT_TRUE(p.click(QStringLiteral("chatTextArea"), Qt::RightButton));
    ASSERT_TRUE(p.chooseMenuEntry(QStringLiteral("Copy")));
    EXPECT_TRUE(p.waitFor([] { return QGuiApplication::clipboard()->text() == QLatin1String("copy me"); }));
}

TEST(ChatWindowJourney, SendFileSendsTheChosenFile)
{
    // Issue: "While signed in, users see every carrier error, and session windows' menus, Send File and calls
    // work as configured" (88).
    GTEST_SKIP() << "Communication > Send File opens the file picker but the chosen file is never sent (the "
                    "window assigns the chosen files to the invokable transferFiles instead of calling it)";
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_TRUE(openChatWithText(p, QString()));
    const int before = p.texts(QStringLiteral("messageText")).size();
    ASSERT_TRUE(p.click(QStringLiteral("attachButton")));
    ASSERT_TRUE(p.chooseMenuEntry(QStringLiteral("Send File")));
    EXPECT_TRUE(p.waitFor([&] { return p.texts(QStringLiteral("messageText")).size() > before; }));
}

} // namespace
