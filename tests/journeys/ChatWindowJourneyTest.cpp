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
    // what the user chose" (89) mended the handler; what is left is the road to the menu.
    GTEST_SKIP() << "a chat shown in a tab of the main window offers no Edit menu: the main window publishes no "
                    "menuBarHandler, and the chat input has no context menu with Copy";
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
    // The journey layer's part: the chosen file comes from the platform's file picker.
    GTEST_SKIP() << "the journey cannot yet answer the file picker that Send File opens (a platform dialog "
                    "outside the QML), so no file is chosen";
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_TRUE(openChatWithText(p, QString()));
    const int before = p.texts(QStringLiteral("messageText")).size();
    ASSERT_TRUE(p.click(QStringLiteral("attachButton")));
    ASSERT_TRUE(p.chooseMenuEntry(QStringLiteral("Send File")));
    EXPECT_TRUE(p.waitFor([&] { return p.texts(QStringLiteral("messageText")).size() > before; }));
}

} // namespace
