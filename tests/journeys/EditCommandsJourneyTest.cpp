// The Edit commands of a window act on the text the user selected in it.
#include "tests/journeys/Journey.h"
#include "ui/pc/Utils/TextFieldActionsHandler.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

namespace {

// The main window's search field: typed and selected words become what Copy takes.
TEST(EditCommandsJourney, CopyTakesTheWordsSelectedInTheSearchField)
{
    Journey::Program& program = Journey::Program::signedIn();
    ASSERT_TRUE(program.ready()) << program.why().toStdString();
    QQuickWindow* window = program.windows().value(0); // the main window
    ASSERT_TRUE(window);
    auto* handler = qobject_cast<Utils::TextFieldActionsHandler*>(
            window->property("textFieldActionsHandler").value<QObject*>());
    ASSERT_TRUE(handler);
    QQuickItem* field = program.item(QStringLiteral("searchField"));
    ASSERT_TRUE(field);
    ASSERT_TRUE(program.click(field));
    program.type(QStringLiteral("hello world"));
    EXPECT_TRUE(program.waitFor([&] { return handler->checkContext(field); }));
    EXPECT_FALSE(handler->isCopyEnabled()) << "nothing selected";
    QMetaObject::invokeMethod(field, "select", Q_ARG(int, 6), Q_ARG(int, 11));
    EXPECT_EQ(handler->selectedText(), QStringLiteral("world"));
    EXPECT_TRUE(handler->isCopyEnabled());
    EXPECT_TRUE(handler->isCutEnabled());
    QGuiApplication::clipboard()->setText(QString());
    handler->copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("world"));
    // A right click on the field opens its menu, whose Paste puts the clipboard's text in.
    QGuiApplication::clipboard()->setText(QStringLiteral("there"));
    QMetaObject::invokeMethod(field, "select", Q_ARG(int, 6), Q_ARG(int, 11));
    ASSERT_TRUE(program.click(field, Qt::RightButton));
    ASSERT_TRUE(program.waitFor([&] { return !program.menuEntries().isEmpty(); }));
    const QStringList entries = program.menuEntries();
    EXPECT_TRUE(entries.contains(QStringLiteral("Copy")) && entries.contains(QStringLiteral("Paste")))
        << entries.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(program.chooseMenuEntry(QStringLiteral("Paste")));
    EXPECT_TRUE(program.waitFor([&] { return field->property("text").toString() == QLatin1String("hello there"); }))
        << field->property("text").toString().toStdString();
    // The field is left empty again for the next journey.
    field->setProperty("text", QString());
}

} // namespace
