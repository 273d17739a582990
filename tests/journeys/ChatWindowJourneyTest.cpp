// In a chat: Edit > Copy copies the selected text; Communication > Send File sends the chosen file.
// The skipped journey's steps past the opened chat must be checked when its skip goes.
#include "tests/journeys/Journey.h"

#include "outside/ulm/Configuration/Config.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Simulator.h"
#include "ui/pc/TesselApplication.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQuickItem>
#include <QMap>
#include <QQmlListReference>
#include <QQuickWindow>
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
    // The chat may show in a window of its own.
    p.type(text, p.windowOf(QStringLiteral("chatTextArea")));
    return true;
}

// A menu text as shown, without its mnemonic marks.
QString shownText(const QString& text)
{
    QString shown = text;
    return shown.remove(QLatin1Char('&'));
}

// The entries of a menu of the window's menu bar as the user sees them: text and whether enabled.
QMap<QString, bool> menuBarEntries(QQuickWindow* window, const QString& title)
{
    QMap<QString, bool> entries;
    QQuickItem* frame = window->contentItem()->findChild<QQuickItem*>(QStringLiteral("communicationsWindowFrame"));
    QObject* bar = frame ? frame->property("menuBar").value<QObject*>() : nullptr;
    if (!bar)
        return entries;
    const QQmlListReference menus(bar, "menus");
    for (int m = 0; m < menus.count(); ++m) {
        QObject* menu = menus.at(m);
        if (shownText(menu->property("title").toString()) != title)
            continue;
        const QQmlListReference items(menu, "items");
        for (int i = 0; i < items.count(); ++i) {
            QObject* entry = items.at(i);
            if (entry->property("visible").toBool() && !entry->property("text").toString().isEmpty())
                entries.insert(shownText(entry->property("text").toString()), entry->property("enabled").toBool());
        }
    }
    return entries;
}

// A conversation in a window of its own: the demo's carrier opens every call and chat so when the
// scenario says "sessionWindows=always" (configuration value 5, set as the session opens). The
// window's Edit menu acts on the text selected in the chat's input, and what it copied is pasted
// into the main window's search field.
TEST(ChatWindowJourney, EditCopyCopiesTheSelectedText)
{
    // The scenario of a carrier that opens sessions in windows; the session opened after it reads it.
    struct Restore {
        ~Restore()
        {
            Ulm::Simulator::scenario().sessionWindows.clear();
            if (auto* session = Program::signedIn().application()->currentSession())
                session->config()->setValue(5, QVariant());
        }
    } restore;
    {
        Program& p = Program::signedIn();
        ASSERT_TRUE(p.ready()) << p.why().toStdString();
        Ulm::Simulator::scenario().sessionWindows = QStringLiteral("always");
        ASSERT_TRUE(p.signOut());
    }
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_EQ(p.application()->currentSession()->config()->value(5).toString(), QStringLiteral("always"));

    ASSERT_TRUE(openChatWithText(p, QStringLiteral("hello world")));
    QQuickWindow* window = p.windowOf(QStringLiteral("chatTextArea"));
    ASSERT_TRUE(window);
    ASSERT_NE(window, p.windows().value(0)) << "the chat shows in the main window";
    ASSERT_EQ(p.text(QStringLiteral("chatTextArea")), QStringLiteral("hello world"));
    // Nothing selected: Cut and Copy are not offered.
    EXPECT_TRUE(p.waitFor([&] { return menuBarEntries(window, QStringLiteral("Edit")).value(QStringLiteral("Copy"), true) == false; }));
    EXPECT_FALSE(menuBarEntries(window, QStringLiteral("Edit")).value(QStringLiteral("Cut"), true));

    // "world" selected from the keyboard: Cut and Copy are.
    for (int i = 0; i < 5; ++i)
        p.press(Qt::Key_Left, Qt::ShiftModifier, window);
    EXPECT_TRUE(p.waitFor([&] { return menuBarEntries(window, QStringLiteral("Edit")).value(QStringLiteral("Copy")); }));
    EXPECT_TRUE(menuBarEntries(window, QStringLiteral("Edit")).value(QStringLiteral("Cut")));

    // Edit > Copy, by the mouse.
    QGuiApplication::clipboard()->setText(QString());
    ASSERT_TRUE(p.click(p.itemShowing(QStringLiteral("Edit"), window)));
    QQuickItem* copy = nullptr;
    ASSERT_TRUE(p.waitFor([&] { return (copy = p.itemShowing(QStringLiteral("Copy"))) != nullptr; }));
    ASSERT_TRUE(p.click(copy));
    EXPECT_TRUE(p.waitFor([] { return QGuiApplication::clipboard()->text() == QLatin1String("world"); }))
            << QGuiApplication::clipboard()->text().toStdString();
    EXPECT_EQ(p.text(QStringLiteral("chatTextArea")), QStringLiteral("hello world")) << "Copy leaves the text";

    // Pasted into the main window's search field, as the user does with Ctrl+V there.
    QQuickWindow* main = p.windows().value(0);
    QQuickItem* search = p.item(QStringLiteral("searchField"), main);
    ASSERT_TRUE(search);
    main->requestActivate();
    ASSERT_TRUE(p.click(search));
    search->forceActiveFocus();
    p.press(Qt::Key_V, Qt::ControlModifier, main);
    EXPECT_TRUE(p.waitFor([&] { return search->property("text").toString() == QLatin1String("world"); }))
            << search->property("text").toString().toStdString();
    search->setProperty("text", QString());

    // The window goes, with the chat's tab.
    window->close();
    EXPECT_TRUE(p.waitFor([&] { return !p.windows().contains(window); }));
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
