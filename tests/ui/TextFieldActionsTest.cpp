// Cut, Copy, Paste and Select All of a window carried to its focused QML text field: real QML
// TextEdit fields, the real clipboard, fields that handle paste themselves, fields that go away.
#include "tests/support/TempDir.h"
#include "tests/ui/LogCapture.h"
#include "ui/pc/Utils/TextFieldActionsHandler.h"
#include "ui/pc/libqml/window/Window.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Utils::TextFieldActionsHandler;

// Two text edits that announce themselves to the handler as the window's fields do, and a field
// that handles paste itself.
const char* const kFields = R"(
import QtQuick 2.15
Item {
    property alias first: first
    property alias second: second
    property alias own: own
    TextEdit {
        id: first
        text: "hello world"
        onSelectedTextChanged: if (handler.checkContext(first)) handler.selectedText = selectedText
    }
    TextEdit {
        id: second
        text: "second field"
        onSelectedTextChanged: if (handler.checkContext(second)) handler.selectedText = selectedText
    }
    Item {
        id: own
        property string selectedText: ""
        property bool handlingPaste: true
        property bool canPaste: false
        property int pasted: 0
        function handlePaste() { pasted += 1 }
    }
}
)";

struct Fields {
    Fields()
    {
        engine.rootContext()->setContextProperty("handler", &handler);
        QQmlComponent component(&engine);
        component.setData(kFields, QUrl("qrc:/TextFieldActionsTest.qml"));
        root.reset(component.create());
        EXPECT_TRUE(root) << component.errorString().toStdString();
    }
    QObject* field(const char* name) const { return root->property(name).value<QObject*>(); }
    static QStringList texts(const QList<QAction*>& actions)
    {
        QStringList result;
        for (QAction* action : actions)
            result << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return result;
    }

    QQmlEngine engine;
    TextFieldActionsHandler handler;
    std::unique_ptr<QObject> root;
};

// The four enable signals, newest first: copy, cut, paste, select all.
QList<bool> lastEnables(QSignalSpy& copy, QSignalSpy& cut, QSignalSpy& paste, QSignalSpy& selectAll)
{
    return {copy.last().at(0).toBool(), cut.last().at(0).toBool(), paste.last().at(0).toBool(),
            selectAll.last().at(0).toBool()};
}

TEST(TextFieldActions, CommandsReachTheFocusedTextEditAndTheClipboard)
{
    Fields f;
    QObject* first = f.field("first");
    QGuiApplication::clipboard()->setText("pasted ");
    f.handler.setEnabled(true, first);
    QMetaObject::invokeMethod(first, "select", Q_ARG(int, 0), Q_ARG(int, 5));
    EXPECT_EQ(f.handler.selectedText(), "hello");
    EXPECT_TRUE(f.handler.isCopyEnabled());
    EXPECT_TRUE(f.handler.isCutEnabled());
    EXPECT_TRUE(f.handler.isPasteEnabled());
    EXPECT_TRUE(f.handler.isSelectAllEnabled());

    f.handler.copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "hello");
    f.handler.cut();
    EXPECT_EQ(first->property("text").toString(), " world");
    f.handler.paste();
    EXPECT_EQ(first->property("text").toString(), "hello world");
    f.handler.selectAll();
    EXPECT_EQ(f.handler.selectedText(), "hello world");

    // The context menu's actions run the same commands.
    const QList<QAction*> actions = f.handler.getActions(f.root.get());
    EXPECT_EQ(Fields::texts(actions), (QStringList{"Cut", "Copy", "Paste", "-", "Select All"}));
    EXPECT_EQ(actions.at(0)->shortcut(), QKeySequence(QKeySequence::Cut));
    EXPECT_EQ(actions.last()->shortcut(), QKeySequence(QKeySequence::SelectAll));
    actions.at(1)->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "hello world");
    for (QAction* action : actions)
        EXPECT_EQ(action->parent(), f.root.get());
}

// A read-only field with a selection: Copy on, Cut off; the menu still offers Cut. Without a
// selection or clipboard text the menu holds only the separator and Select All.
TEST(TextFieldActions, ReadOnlyFieldAndEmptyClipboard)
{
    Fields f;
    QObject* first = f.field("first");
    first->setProperty("readOnly", true);
    QMetaObject::invokeMethod(first, "select", Q_ARG(int, 0), Q_ARG(int, 5));
    QSignalSpy copy(&f.handler, &TextFieldActionsHandler::copyEnabled);
    QSignalSpy cut(&f.handler, &TextFieldActionsHandler::cutEnabled);
    QSignalSpy paste(&f.handler, &TextFieldActionsHandler::pasteEnabled);
    QSignalSpy selectAll(&f.handler, &TextFieldActionsHandler::selectAllEnabled);
    QGuiApplication::clipboard()->clear();
    paste.clear();
    f.handler.setEnabled(true, first);
    EXPECT_EQ(f.handler.selectedText(), "hello") << "taken from the field";
    EXPECT_EQ(lastEnables(copy, cut, paste, selectAll), (QList<bool>{true, false, false, true}));
    EXPECT_EQ(Fields::texts(f.handler.getActions(f.root.get())), (QStringList{"Cut", "Copy", "-", "Select All"}));

    QMetaObject::invokeMethod(first, "deselect");
    EXPECT_EQ(Fields::texts(f.handler.getActions(f.root.get())), (QStringList{"-", "Select All"}));

    // A clipboard change reports the paste rule (a read-only edit cannot paste).
    paste.clear();
    QGuiApplication::clipboard()->setText("new");
    ASSERT_FALSE(paste.isEmpty());
    EXPECT_FALSE(paste.last().at(0).toBool());
}

// Focus moves on: the new field becomes the context at once; the old field's late "lost focus"
// changes nothing; the same selected text written twice is reported once.
TEST(TextFieldActions, FocusMovesBetweenFields)
{
    Fields f;
    QObject* first = f.field("first");
    QObject* second = f.field("second");
    f.handler.setEnabled(true, first);
    QSignalSpy selectAll(&f.handler, &TextFieldActionsHandler::selectAllEnabled);
    QSignalSpy changed(&f.handler, &TextFieldActionsHandler::selectedTextChanged);
    QMetaObject::invokeMethod(second, "select", Q_ARG(int, 0), Q_ARG(int, 6));
    EXPECT_TRUE(f.handler.selectedText().isEmpty()) << "not the context yet";
    f.handler.setEnabled(true, second);
    EXPECT_EQ(f.handler.selectedText(), "second");
    EXPECT_EQ(changed.count(), 0) << "taken silently";
    EXPECT_EQ(selectAll.count(), 1);
    f.handler.setEnabled(false, first);
    EXPECT_TRUE(f.handler.checkContext(second));
    EXPECT_EQ(selectAll.count(), 1);
    QMetaObject::invokeMethod(first, "select", Q_ARG(int, 0), Q_ARG(int, 2));
    EXPECT_EQ(f.handler.selectedText(), "second") << "the old field no longer reports";

    f.handler.setSelectedText("x");
    f.handler.setSelectedText("x");
    EXPECT_EQ(changed.count(), 1);

    QSignalSpy copy(&f.handler, &TextFieldActionsHandler::copyEnabled);
    QSignalSpy cut(&f.handler, &TextFieldActionsHandler::cutEnabled);
    QSignalSpy paste(&f.handler, &TextFieldActionsHandler::pasteEnabled);
    f.handler.setEnabled(false, second);
    EXPECT_EQ(lastEnables(copy, cut, paste, selectAll), (QList<bool>{false, false, false, false}));
    EXPECT_EQ(f.handler.selectedText(), "second") << "the lost field's selection stays";
    EXPECT_FALSE(f.handler.checkContext(second));
    EXPECT_FALSE(f.handler.checkContext(nullptr));
}

// A field that handles paste itself: Paste is on although it reports no "canPaste", and runs its
// own handlePaste().
TEST(TextFieldActions, FieldHandlingPaste)
{
    Fields f;
    QObject* own = f.field("own");
    f.handler.setEnabled(true, own);
    EXPECT_TRUE(f.handler.isPasteEnabled());
    EXPECT_FALSE(f.handler.isSelectAllEnabled());
    f.handler.paste();
    EXPECT_EQ(own->property("pasted").toInt(), 1);
    own->setProperty("handlingPaste", false);
    EXPECT_FALSE(f.handler.isPasteEnabled()) << "no paste() and no canPaste";
    UiTest::LogCapture log;
    f.handler.paste();
    EXPECT_TRUE(log.contains(QtCriticalMsg,
                             "QMetaObject::invokeMethod(m_Context, handlePaste ? s_HandlePasteSig : s_PasteSig) failed"));
}

// A field without copy(): the command is off and a copy logs the failed call. Without a context
// copy logs, paste does nothing.
TEST(TextFieldActions, MissingMethodsAndNoContext)
{
    Fields f;
    UiTest::LogCapture log;
    f.handler.paste();
    EXPECT_TRUE(log.lines(QtCriticalMsg).filter("invokeMethod").isEmpty());
    f.handler.copy();
    EXPECT_EQ(log.count(QtCriticalMsg, "QMetaObject::invokeMethod(m_Context, s_CopySig) failed"), 1);
    QObject* own = f.field("own");
    own->setProperty("selectedText", "abc");
    f.handler.setEnabled(true, own);
    EXPECT_EQ(f.handler.selectedText(), "abc");
    EXPECT_FALSE(f.handler.isCopyEnabled());
    EXPECT_FALSE(f.handler.isCutEnabled());
    f.handler.copy();
    f.handler.cut();
    f.handler.selectAll();
    EXPECT_EQ(log.count(QtCriticalMsg, "QMetaObject::invokeMethod(m_Context, s_CopySig) failed"), 2);
    EXPECT_EQ(log.count(QtCriticalMsg, "QMetaObject::invokeMethod(m_Context, s_CutSig) failed"), 1);
    EXPECT_EQ(log.count(QtCriticalMsg, "QMetaObject::invokeMethod(m_Context, s_SelectAllSig) failed"), 1);
}

// The focused field is destroyed: the four commands fall to off and nothing points at it.
TEST(TextFieldActions, FocusedFieldDestroyed)
{
    Fields f;
    QObject* first = f.field("first");
    f.handler.setEnabled(true, first);
    QMetaObject::invokeMethod(first, "selectAll");
    ASSERT_TRUE(f.handler.isCopyEnabled());
    QSignalSpy copy(&f.handler, &TextFieldActionsHandler::copyEnabled);
    QSignalSpy cut(&f.handler, &TextFieldActionsHandler::cutEnabled);
    QSignalSpy paste(&f.handler, &TextFieldActionsHandler::pasteEnabled);
    QSignalSpy selectAll(&f.handler, &TextFieldActionsHandler::selectAllEnabled);
    f.root.reset();
    ASSERT_FALSE(copy.isEmpty());
    EXPECT_EQ(lastEnables(copy, cut, paste, selectAll), (QList<bool>{false, false, false, false}));
    EXPECT_EQ(f.handler.context(), nullptr);
    UiTest::LogCapture log;
    f.handler.copy();
    f.handler.paste();
    EXPECT_FALSE(f.handler.isSelectAllEnabled());
}

// Megabytes of clipboard text: offered and pasted whole.
TEST(TextFieldActions, LargeClipboardText)
{
    Fields f;
    const QString big(4 * 1024 * 1024, QLatin1Char('x'));
    QGuiApplication::clipboard()->setText(big);
    QObject* second = f.field("second");
    second->setProperty("text", QString());
    f.handler.setEnabled(true, second);
    EXPECT_TRUE(f.handler.isPasteEnabled());
    EXPECT_TRUE(Fields::texts(f.handler.getActions(f.root.get())).contains("Paste"));
    f.handler.paste();
    EXPECT_EQ(second->property("length").toInt(), big.size());
    QGuiApplication::clipboard()->clear();
}

// The program's own fields in a window: the kit's text box and the chat input become the context
// of their window's handler when they gain the focus, their selection reaches the handler, and
// they stop being the context when the focus moves on or they are hidden.
TEST(TextFieldActions, TheProgramsFieldsAnnounceThemselvesToTheirWindowsHandler)
{
    TestSupport::TempDir dir("tessel-field-context");
    const QString path = QString::fromStdString((dir / "Root.qml").string());
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"(import QtQuick 2.15
import "qrc:/windows/KorvelControls/"
import "qrc:/windows/CommunicationsWindow/Chat/"
Column {
    width: 400
    KorvelTextBox { objectName: "box" }
    KorvelChatMessageInput { objectName: "chat"; width: 400; height: 60; isForInitialMessage: true }
}
)");
    }
    QML::Window window(false, false, false);
    TextFieldActionsHandler handler;
    window.setTextFieldActionsHandler(&handler);
    ASSERT_TRUE(window.loadQML(path, false));
    window.resize(400, 200);
    window.show();
    window.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QObject* root = window.rootObject();
    ASSERT_TRUE(root);
    auto* box = root->findChild<QQuickItem*>(QStringLiteral("boxInput"));
    auto* chat = root->findChild<QQuickItem*>(QStringLiteral("chatTextArea"));
    ASSERT_TRUE(box && chat);
    QSignalSpy copyEnabled(&handler, &TextFieldActionsHandler::copyEnabled);

    for (QQuickItem* field : {box, chat}) {
        SCOPED_TRACE(field->objectName().toStdString());
        field->setProperty("text", QStringLiteral("hello world"));
        field->forceActiveFocus();
        ASSERT_TRUE(field->hasActiveFocus());
        EXPECT_TRUE(handler.checkContext(field));
        EXPECT_FALSE(handler.isCopyEnabled()) << "nothing selected yet";
        QMetaObject::invokeMethod(field, "select", Q_ARG(int, 6), Q_ARG(int, 11));
        EXPECT_EQ(handler.selectedText(), "world");
        EXPECT_TRUE(handler.isCopyEnabled());
        EXPECT_TRUE(handler.isCutEnabled());
        QMetaObject::invokeMethod(field, "deselect");
        EXPECT_FALSE(handler.isCopyEnabled());
    }
    // The focus moves to the text box: the chat input is no longer the context.
    box->forceActiveFocus();
    EXPECT_TRUE(handler.checkContext(box));
    // A hidden field gives the commands up.
    box->parentItem()->setVisible(false);
    EXPECT_FALSE(handler.checkContext(box));
    EXPECT_FALSE(handler.isSelectAllEnabled());
    EXPECT_GE(copyEnabled.count(), 1);
}

} // namespace
