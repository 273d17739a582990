// In a chat: Edit > Copy copies the selected text; Communication > Send File sends the chosen file.
// The skipped journey's steps past the opened chat must be checked when its skip goes.
#include "tests/journeys/Journey.h"

#include "outside/ulm/Configuration/Config.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Sessions/SessionScript.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/libqml/components/MainWindow.h"
#include "outside/ulm/Simulator.h"
#include "ui/pc/TesselApplication.h"

#include <QClipboard>
#include <QColor>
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

// A conversation in a window of its own calls the application as the main window's tabs do: its
// header names the contact and its call button places the call.
TEST(ChatWindowJourney, TheCallButtonOfAChatInAWindowOfItsOwnCallsTheNumber)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    Ulm::Configuration::Config* config = p.application()->currentSession()->config();
    const QVariant before = config->value(5);
    config->setValue(5, QStringLiteral("always"));
    struct Restore {
        Ulm::Configuration::Config* config;
        QVariant value;
        ~Restore() { config->setValue(5, value); }
    } restore{config, before};

    ASSERT_TRUE(openChatWithText(p, QString()));
    QQuickWindow* window = p.windowOf(QStringLiteral("chatTextArea"));
    ASSERT_TRUE(window);
    ASSERT_NE(window, p.windows().value(0)) << "the chat shows in the main window";
    EXPECT_TRUE(p.waitFor([&] { return !p.texts(QStringLiteral("chatName"), window).value(0).isEmpty(); }));

    QQuickItem* call = p.item(QStringLiteral("callButton"), window);
    ASSERT_TRUE(p.click(call));
    const QString outgoing = QStringLiteral("1 \u2013 Outgoing call");
    EXPECT_TRUE(p.waitFor([&] {
        return p.visible(QStringLiteral("callModalTitle")) && p.text(QStringLiteral("callModalTitle")) == outgoing;
    })) << p.text(QStringLiteral("callModalTitle")).toStdString();
    ASSERT_TRUE(p.click(QStringLiteral("cancelOutgoing")));
    EXPECT_TRUE(p.waitFor([&] { return !p.visible(QStringLiteral("cancelOutgoing")); }));

    window->close();
    EXPECT_TRUE(p.waitFor([&] { return !p.windows().contains(window); }));
}

// The bubble of a shown message whose text contains the words.
QQuickItem* bubbleShowing(Program& p, const QString& words)
{
    p.settle();
    for (QQuickItem* text : p.items(QStringLiteral("messageText"))) {
        if (text->isVisible() && text->property("text").toString().contains(words))
            return text->parentItem();
    }
    return nullptr;
}

// A right click on a sent message opens its menu: "Copy message text" puts the text on the
// clipboard; "Delete message" asks first and, on "Delete", has the core delete the message.
TEST(ChatWindowJourney, TheMenuOfAMessageCopiesAndDeletesIt)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_TRUE(openChatWithText(p, QString()));
    // The composer's first message is sent first (it goes through the chat's input a moment later).
    ASSERT_TRUE(p.waitFor([&] { return bubbleShowing(p, QStringLiteral("hi")) != nullptr; }));
    ASSERT_TRUE(p.click(QStringLiteral("chatTextArea")));
    QQuickWindow* window = p.windowOf(QStringLiteral("chatTextArea"));
    p.type(QStringLiteral("Menu words"), window);
    p.press(Qt::Key_Return, Qt::NoModifier, window);
    QQuickItem* bubble = nullptr;
    ASSERT_TRUE(p.waitFor([&] { return (bubble = bubbleShowing(p, QStringLiteral("Menu words"))) != nullptr; }))
            << p.texts(QStringLiteral("messageText")).join(QLatin1Char('|')).toStdString() << " input: "
            << p.text(QStringLiteral("chatTextArea")).toStdString();

    ASSERT_TRUE(p.click(bubble, Qt::RightButton));
    ASSERT_TRUE(p.waitFor([&] { return !p.menuEntries().isEmpty(); }));
    EXPECT_EQ(p.menuEntries(), (QStringList{QStringLiteral("Copy message text"), QStringLiteral("Forward message"),
                                            QStringLiteral("Message info"), QStringLiteral("Delete message")}));
    QGuiApplication::clipboard()->setText(QString());
    ASSERT_TRUE(p.chooseMenuEntry(QStringLiteral("Copy message text")));
    EXPECT_TRUE(p.waitFor([] { return QGuiApplication::clipboard()->text() == QLatin1String("Menu words"); }))
            << QGuiApplication::clipboard()->text().toStdString();
    EXPECT_TRUE(p.waitFor([&] { return p.menuEntries().isEmpty(); })) << "the menu closes";

    ASSERT_TRUE(p.click(bubbleShowing(p, QStringLiteral("Menu words")), Qt::RightButton));
    ASSERT_TRUE(p.waitFor([&] { return p.menuEntries().contains(QStringLiteral("Delete message")); }));
    ASSERT_TRUE(p.chooseMenuEntry(QStringLiteral("Delete message")));
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("tesselDialogConfirm")); }));
    EXPECT_EQ(p.text(QStringLiteral("tesselDialogTitle")), QStringLiteral("Delete Message?"));
    // The core is asked to delete that message of this chat.
    QObject* uiData = qmlContext(bubble)->contextProperty(QStringLiteral("commsSessionUiData")).value<QObject*>();
    auto* session = uiData ? qobject_cast<Ulm::Controllers::CommunicationSession*>(
                                     uiData->property("session").value<QObject*>())
                           : nullptr;
    ASSERT_TRUE(session);
    const auto deletes = [session] { return session->calls().filter(QStringLiteral("deleteKrwMessage ")).size(); };
    const int before = deletes();
    ASSERT_TRUE(p.click(QStringLiteral("tesselDialogConfirm")));
    EXPECT_TRUE(p.waitFor([&] { return deletes() == before + 1; }));
    EXPECT_TRUE(p.waitFor([&] { return !p.visible(QStringLiteral("tesselDialogConfirm")); })) << "the question closes";
}

// The chat header's colour: the active-call green while its number is on a call, else the blue.
QColor headerColour(Program& p)
{
    QQuickItem* header = p.item(QStringLiteral("chatHeader"));
    return header ? header->property("color").value<QColor>() : QColor();
}

// While a call with the chat's number is under way (answered by the other side), the chat's
// header has the in-call look; once the call ends it has the usual look again.
TEST(ChatWindowJourney, TheHeaderOfAChatIsGreenWhileItsNumberIsOnACall)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    const QColor inCall(QStringLiteral("#2e7d32"));
    const QColor usual(QStringLiteral("#0067b8"));
    // The other side answers the call at once.
    struct Answering {
        int before = Ulm::Simulator::scenario().callAnswerDelayMs;
        Answering() { Ulm::Simulator::scenario().callAnswerDelayMs = 0; }
        ~Answering() { Ulm::Simulator::scenario().callAnswerDelayMs = before; }
    } answering;
    // The Dialer button opens the dial pad window (it closes the calling window when it is open).
    if (!p.visible(QStringLiteral("callModalDialField")))
        ASSERT_TRUE(p.click(QStringLiteral("tabButtonDialer")));
    if (!p.waitFor([&] { return p.visible(QStringLiteral("callModalDialField")); }, 2000))
        ASSERT_TRUE(p.click(QStringLiteral("tabButtonDialer")));
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("callModalDialField")); }));
    QQuickWindow* calling = p.windowOf(QStringLiteral("callModalDialField"));
    ASSERT_TRUE(calling && p.click(QStringLiteral("callModalDialField")));
    p.type(QStringLiteral("2145550102"), calling);
    ASSERT_TRUE(p.waitFor([&] { return p.item(QStringLiteral("callModalCallButton"))->isEnabled(); }));
    ASSERT_TRUE(p.click(QStringLiteral("callModalCallButton")));
    // Answered: the line shows its End button.
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("lineEndCall")); }, 60000));

    // Message on the call's line opens the chat with its party.
    ASSERT_TRUE(p.click(QStringLiteral("lineMessage")));
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("chatHeader")); }));
    EXPECT_TRUE(p.waitFor([&] { return headerColour(p) == inCall; })) << headerColour(p).name().toStdString();

    ASSERT_TRUE(p.click(QStringLiteral("lineEndCall")));
    EXPECT_TRUE(p.waitFor([&] { return headerColour(p) == usual; }, 60000)) << headerColour(p).name().toStdString();
}

// A call asked for from outside while the main window was minimised would minimise it again once
// the communications end; a session the user turns to (activated) ends that.
TEST(ChatWindowJourney, ASessionTurnedToKeepsTheMainWindowFromMinimisingAgain)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    QML::MainWindow* main = p.mainWindow();
    ASSERT_TRUE(main);
    main->showMinimized();
    ASSERT_TRUE(p.waitFor([&] { return bool(main->windowStates() & Qt::WindowMinimized); }));
    bool canSucceed = false;
    ASSERT_TRUE(QMetaObject::invokeMethod(main, "handleAboutToMakeLyncCall", Qt::DirectConnection,
                                          Q_ARG(QString, QStringLiteral("bo.park@example.com")),
                                          Q_ARG(bool&, canSucceed)));
    ASSERT_TRUE(main->needsToMinimize());
    Ulm::Sessions::SessionManagerBase* session = p.application()->currentSession();
    Ulm::Controllers::CommunicationSession* chat =
            Ulm::Sessions::SessionScript::startChat(session, QStringLiteral("Bo Park"), true);
    ASSERT_TRUE(chat);
    emit chat->activated();
    EXPECT_FALSE(main->needsToMinimize());
    main->showNormal();
    Ulm::Sessions::SessionScript::end(session, chat);
    EXPECT_TRUE(p.waitFor([&] { return !(main->windowStates() & Qt::WindowMinimized); }));
}

// Communications > Send File in the menu bar of a chat's window opens the chat's file picker, and
// the chosen file is sent.
constexpr int kSendFileOffered = 209;

TEST(ChatWindowJourney, SendFileSendsTheChosenFile)
{
    // A carrier that opens sessions in windows of their own (the session opened after it reads it)
    // and offers sending files (the menu bar shows Send File only then).
    struct Restore {
        ~Restore()
        {
            Ulm::Simulator::scenario().sessionWindows.clear();
            if (auto* session = Program::signedIn().application()->currentSession()) {
                session->config()->setValue(5, QVariant());
                session->config()->setValue(kSendFileOffered, QVariant());
            }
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
    p.application()->currentSession()->config()->setValue(kSendFileOffered, true);
    ASSERT_TRUE(openChatWithText(p, QString()));
    QQuickWindow* window = p.windowOf(QStringLiteral("chatTextArea"));
    ASSERT_TRUE(window);
    ASSERT_NE(window, p.windows().value(0)) << "the chat shows in the main window";
    const int before = p.texts(QStringLiteral("transferFileName"), window).count(QStringLiteral("plan.png"));
    ASSERT_TRUE(p.waitFor([&] { return menuBarEntries(window, QStringLiteral("Communications")).value(QStringLiteral("Send File")); }))
            << QStringList(menuBarEntries(window, QStringLiteral("Communications")).keys()).join(", ").toStdString();
    ASSERT_TRUE(p.click(p.itemShowing(QStringLiteral("Communications"), window)));
    QQuickItem* sendFile = nullptr;
    ASSERT_TRUE(p.waitFor([&] { return (sendFile = p.itemShowing(QStringLiteral("Send File"))) != nullptr; }));
    ASSERT_TRUE(p.click(sendFile));
    QQuickItem* input = p.item(QStringLiteral("chatTextArea"), window);
    ASSERT_TRUE(input);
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
    EXPECT_TRUE(p.waitFor([&] { return p.texts(QStringLiteral("transferFileName"), window).count(QStringLiteral("plan.png")) > before; }));
    // The picker closes, as after its OK, and goes with its loader.
    QMetaObject::invokeMethod(picker, "close");
    QMetaObject::invokeMethod(picker, "closed");
    EXPECT_TRUE(p.waitFor([&] { return !loader->property("active").toBool(); }));
}

} // namespace
