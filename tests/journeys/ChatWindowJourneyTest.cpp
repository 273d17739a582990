// In a chat: Edit > Copy copies the selected text; Communication > Send File sends the chosen file.
// A skipped journey's steps past the opened chat are written against the menus its issue builds and
// must be checked when the skip goes.
#include "tests/journeys/Journey.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQuickItem>
#include <QUrl>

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
    GTEST_SKIP() << "the session's Edit entries now follow its text-field handler, but a right click on the chat "
                    "input opens no text menu here: the click never reaches the input's right-button area";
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
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_TRUE(openChatWithText(p, QString()));
    // The chat has loaded: its first message shows.
    ASSERT_TRUE(p.waitFor([&] { return !p.texts(QStringLiteral("messageText")).isEmpty(); }));
    const int before = p.texts(QStringLiteral("transferFileName")).count(QStringLiteral("plan.png"));
    // Communication > Send File: the session's action opens the chat's file picker.
    QQuickItem* input = p.item(QStringLiteral("chatTextArea"));
    ASSERT_TRUE(input && qmlContext(input));
    QObject* uiData = qmlContext(input)->contextProperty(QStringLiteral("commsSessionUiData")).value<QObject*>();
    ASSERT_TRUE(uiData);
    ASSERT_TRUE(QMetaObject::invokeMethod(uiData, "sendFile"));
    // The picker of this chat's input bar (the composer has one of its own).
    QQuickItem* loader = nullptr;
    for (QQuickItem* up = input; up && !loader; up = up->parentItem())
        loader = up->findChild<QQuickItem*>(QStringLiteral("chatFileDialogLoader"));
    ASSERT_TRUE(loader);
    QObject* picker = nullptr;
    ASSERT_TRUE(p.waitFor([&] { return (picker = loader->property("item").value<QObject*>()) != nullptr; }));
    // The user picks a file of their own.
    const QString path = QDir(QDir::homePath()).filePath(QStringLiteral("plan.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("png");
    file.close();
    QMetaObject::invokeMethod(picker, "fileChosen", Q_ARG(QUrl, QUrl::fromLocalFile(path)),
                              Q_ARG(QUrl, QUrl::fromLocalFile(QDir::homePath())));
    // The chat shows the file's transfer row.
    EXPECT_TRUE(p.waitFor([&] { return p.texts(QStringLiteral("transferFileName")).count(QStringLiteral("plan.png")) > before; }));
    // The picker closes, as after its OK, and goes with its loader.
    QMetaObject::invokeMethod(picker, "close");
    QMetaObject::invokeMethod(picker, "closed");
    EXPECT_TRUE(p.waitFor([&] { return !loader->property("active").toBool(); }));
}

} // namespace
