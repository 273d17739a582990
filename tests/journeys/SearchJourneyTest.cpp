// The main window's search as a user works it: Ctrl+F puts the result pages in place of the list,
// on the page of the view the user is in; the typed text finds messages, contacts of the
// directory and calls; a found message opens its conversation; the texts searched come back as
// recent searches; Escape and the view buttons give the lists back. The directory has a button of
// its own and a shortcut.
#include "tests/journeys/Journey.h"

#include "outside/ulm/Actions/Provider.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/libqml/components/MainWindow.h"

#include <QAbstractItemModel>

#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

namespace {

using Journey::Program;

QStringList shownTexts(const Program& p, const QString& objectName)
{
    p.settle();
    QStringList texts;
    for (QQuickItem* item : p.items(objectName)) {
        if (item->isVisible() && item->window() == p.mainWindow())
            texts << item->property("text").toString();
    }
    return texts;
}

bool anyContains(const QStringList& texts, const QString& part)
{
    for (const QString& text : texts) {
        if (text.contains(part, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// The shown item of that objectName whose text holds the part (rows mark the search hit).
QQuickItem* shownItemContaining(const Program& p, const QString& objectName, const QString& part)
{
    for (QQuickItem* item : p.items(objectName)) {
        if (item->isVisible() && item->property("text").toString().contains(part))
            return item;
    }
    return nullptr;
}

bool openSearch(Program& p)
{
    p.press(Qt::Key_F, Qt::ControlModifier);
    return p.waitFor([&] { return p.visible(QStringLiteral("searchResults")); });
}

TEST(SearchJourney, TheSearchPagesFindMessagesContactsAndCalls)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_EQ(p.view(), QStringLiteral("chatHistoryView"));
    ASSERT_FALSE(p.visible(QStringLiteral("searchResults")));

    ASSERT_TRUE(openSearch(p));
    EXPECT_FALSE(p.visible(QStringLiteral("historyContainer")));
    EXPECT_EQ(shownTexts(p, QStringLiteral("searchPageTab")),
              (QStringList{QStringLiteral("Messages"), QStringLiteral("Contacts"), QStringLiteral("Calls")}));

    // The Messages view opens the Messages page: the chat messages held that hold the text.
    p.type(QStringLiteral("beach"));
    ASSERT_TRUE(p.waitFor([&] {
        return anyContains(shownTexts(p, QStringLiteral("messageResultText")), QStringLiteral("on Saturday"));
    })) << shownTexts(p, QStringLiteral("messageResultText")).join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(shownTexts(p, QStringLiteral("searchGroupTitle")).contains(QStringLiteral("Messages")))
        << shownTexts(p, QStringLiteral("searchGroupTitle")).join(QLatin1Char('|')).toStdString();

    // The Contacts page: the directory's people of that name, under their group.
    p.press(Qt::Key_A, Qt::ControlModifier);
    p.type(QStringLiteral("priya"));
    ASSERT_TRUE(p.click(p.itemWithText(QStringLiteral("searchPageTab"), QStringLiteral("Contacts"))));
    ASSERT_TRUE(p.waitFor([&] {
        return anyContains(shownTexts(p, QStringLiteral("contactName")), QStringLiteral("Raman"));
    })) << shownTexts(p, QStringLiteral("contactName")).join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(anyContains(shownTexts(p, QStringLiteral("contactName")), QStringLiteral("Moreau")));
    EXPECT_FALSE(shownTexts(p, QStringLiteral("searchGroupTitle")).isEmpty());
    // A click selects the contact found.
    QQuickItem* found = shownItemContaining(p, QStringLiteral("contactName"), QStringLiteral("Raman"));
    ASSERT_NE(found, nullptr);
    ASSERT_TRUE(p.click(found));
    QQuickItem* row = found->parentItem();
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(p.waitFor([&] { return row->property("selected").toBool(); }));

    // The Calls page: the calls of the typed party.
    p.press(Qt::Key_A, Qt::ControlModifier);
    p.type(QStringLiteral("Ana"));
    ASSERT_TRUE(p.click(p.itemWithText(QStringLiteral("searchPageTab"), QStringLiteral("Calls"))));
    ASSERT_TRUE(p.waitFor([&] {
        return shownTexts(p, QStringLiteral("searchGroupTitle")).contains(QStringLiteral("Recents"))
               && anyContains(shownTexts(p, QStringLiteral("contactName")), QStringLiteral("Ortiz"));
    })) << shownTexts(p, QStringLiteral("searchGroupTitle")).join(QLatin1Char('|')).toStdString() << " / "
               << shownTexts(p, QStringLiteral("contactName")).join(QLatin1Char('|')).toStdString();

    // Escape gives the list back, with an empty field.
    ASSERT_TRUE(p.click(QStringLiteral("searchField")));
    p.press(Qt::Key_Escape);
    ASSERT_TRUE(p.waitFor([&] { return !p.visible(QStringLiteral("searchResults")); }));
    EXPECT_TRUE(p.visible(QStringLiteral("historyContainer")));
    EXPECT_EQ(p.text(QStringLiteral("searchField")), QString());

    // Opened again: the texts searched, the newest first; one of them searches again.
    ASSERT_TRUE(openSearch(p));
    ASSERT_TRUE(p.waitFor([&] {
        return shownTexts(p, QStringLiteral("recentSearchText")).value(0) == QLatin1String("Ana");
    })) << shownTexts(p, QStringLiteral("recentSearchText")).join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(shownTexts(p, QStringLiteral("recentSearchText")).contains(QStringLiteral("beach")));
    ASSERT_TRUE(p.click(p.itemWithText(QStringLiteral("recentSearchText"), QStringLiteral("beach"))));
    EXPECT_EQ(p.text(QStringLiteral("searchField")), QStringLiteral("beach"));

    // A view button also gives the lists back.
    ASSERT_TRUE(p.click(QStringLiteral("tabButtonContacts")));
    ASSERT_TRUE(p.waitFor([&] { return !p.visible(QStringLiteral("searchResults")); }));
    EXPECT_EQ(p.view(), QStringLiteral("contactsView"));

    // Clear forgets the recent searches.
    ASSERT_TRUE(openSearch(p));
    ASSERT_TRUE(p.waitFor([&] { return !shownTexts(p, QStringLiteral("recentSearchText")).isEmpty(); }));
    ASSERT_TRUE(p.click(QStringLiteral("clearRecentSearches")));
    EXPECT_TRUE(p.waitFor([&] { return shownTexts(p, QStringLiteral("recentSearchText")).isEmpty(); }))
        << shownTexts(p, QStringLiteral("recentSearchText")).join(QLatin1Char('|')).toStdString();
    p.press(Qt::Key_Escape);
    EXPECT_TRUE(p.waitFor([&] { return !p.visible(QStringLiteral("searchResults")); }));
}

// The open chat's message rows that are marked as the message a search found, with their texts.
QStringList highlightedMessages(const Program& p)
{
    p.settle();
    QStringList texts;
    for (QQuickItem* text : p.items(QStringLiteral("messageText"))) {
        for (QQuickItem* up = text; up; up = up->parentItem()) {
            if (up->objectName().startsWith(QLatin1String("chatMessage:"))) {
                if (up->property("highlighted").toBool() && up->isVisible())
                    texts << text->property("text").toString();
                break;
            }
        }
    }
    return texts;
}

// Whether the item shows inside the chat's message list (scrolled to, not above or below it).
bool inChatView(const Program& p, const QString& part)
{
    QQuickItem* list = p.item(QStringLiteral("chatMessagesList"));
    if (!list)
        return false;
    const QRectF shown = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
    for (QQuickItem* text : p.items(QStringLiteral("messageText"))) {
        if (!text->isVisible() || !text->property("text").toString().contains(part))
            continue;
        const QRectF at = text->mapRectToScene(QRectF(0, 0, text->width(), text->height()));
        if (shown.intersects(at))
            return true;
    }
    return false;
}

// A found message is one the user holds: a single click opens its conversation at that message,
// marked, and Enter in the search field does the same; a contact's name finds the conversations
// with that contact.
TEST(SearchJourney, AFoundMessageOpensItsConversationAtThatMessage)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_TRUE(openSearch(p));
    p.type(QStringLiteral("mock-ups"));
    ASSERT_TRUE(p.waitFor([&] {
        return anyContains(shownTexts(p, QStringLiteral("messageResultText")), QStringLiteral("ready for Thursday"));
    })) << shownTexts(p, QStringLiteral("messageResultText")).join(QLatin1Char('|')).toStdString();
    QQuickItem* row = shownItemContaining(p, QStringLiteral("messageResultText"), QStringLiteral("ready for Thursday"));
    ASSERT_NE(row, nullptr);
    // The row names the conversation's person.
    EXPECT_TRUE(anyContains(shownTexts(p, QStringLiteral("messageResultPeople")), QStringLiteral("Ana Ortiz")))
        << shownTexts(p, QStringLiteral("messageResultPeople")).join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(p.click(row));
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("chatPanel")); }));
    EXPECT_TRUE(p.waitFor([&] { return p.text(QStringLiteral("chatName")) == QLatin1String("Ana Ortiz"); }))
        << p.text(QStringLiteral("chatName")).toStdString();
    EXPECT_TRUE(p.waitFor([&] {
        return anyContains(highlightedMessages(p), QStringLiteral("ready for Thursday"))
               && inChatView(p, QStringLiteral("ready for Thursday"));
    })) << highlightedMessages(p).join(QLatin1Char('|')).toStdString();

    // Enter in the search field opens the found message too.
    ASSERT_TRUE(p.click(QStringLiteral("searchField")));
    p.press(Qt::Key_A, Qt::ControlModifier);
    p.type(QStringLiteral("north car park"));
    ASSERT_TRUE(p.waitFor([&] {
        return anyContains(shownTexts(p, QStringLiteral("messageResultText")), QStringLiteral("north car park"));
    })) << shownTexts(p, QStringLiteral("messageResultText")).join(QLatin1Char('|')).toStdString();
    p.press(Qt::Key_Return);
    EXPECT_TRUE(p.waitFor([&] {
        return anyContains(highlightedMessages(p), QStringLiteral("north car park"))
               && inChatView(p, QStringLiteral("north car park"));
    })) << highlightedMessages(p).join(QLatin1Char('|')).toStdString();

    // A contact's name finds the conversation with that contact.
    ASSERT_TRUE(p.click(QStringLiteral("searchField")));
    p.press(Qt::Key_A, Qt::ControlModifier);
    p.type(QStringLiteral("Ana"));
    EXPECT_TRUE(p.waitFor([&] {
        return anyContains(shownTexts(p, QStringLiteral("messageResultPeople")), QStringLiteral("Ana Ortiz"));
    })) << shownTexts(p, QStringLiteral("messageResultPeople")).join(QLatin1Char('|')).toStdString();
    p.press(Qt::Key_Escape);
}

// The demo offers the directory: its button and Ctrl+Shift+E open its view.
TEST(SearchJourney, TheDirectoryHasAButtonAndAShortcut)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_TRUE(p.visible(QStringLiteral("tabButtonDirectory")));
    ASSERT_TRUE(p.click(QStringLiteral("tabButtonDirectory")));
    ASSERT_TRUE(p.waitFor([&] { return p.view() == QLatin1String("directoryView"); })) << p.view().toStdString();
    ASSERT_TRUE(p.click(QStringLiteral("tabButtonCalls")));
    ASSERT_TRUE(p.waitFor([&] { return p.view() == QLatin1String("callHistoryView"); }));
    p.press(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(p.waitFor([&] { return p.view() == QLatin1String("directoryView"); })) << p.view().toStdString();
}

} // namespace

namespace {

// Numbers in the search results are shown as everywhere else ("212.555.0144"), and a number
// searched by its digits stays marked on the shown number.
TEST(SearchJourney, NumbersInTheResultsAreShownAsEverywhereAndAHitStaysMarked)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_TRUE(openSearch(p));

    // Messages: the conversation's people and the sender of a number.
    p.type(QStringLiteral("the"));
    ASSERT_TRUE(p.waitFor([&] {
        return shownTexts(p, QStringLiteral("messageResultPeople")).contains(QStringLiteral("212.555.0111"));
    })) << shownTexts(p, QStringLiteral("messageResultPeople")).join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(anyContains(shownTexts(p, QStringLiteral("messageResultText")), QStringLiteral("212.555.0111: ")))
        << shownTexts(p, QStringLiteral("messageResultText")).join(QLatin1Char('|')).toStdString();
    for (const QString& objectName : {QStringLiteral("messageResultPeople"), QStringLiteral("messageResultText")})
        EXPECT_FALSE(anyContains(shownTexts(p, objectName), QStringLiteral("2125550")))
            << shownTexts(p, objectName).join(QLatin1Char('|')).toStdString();

    // Calls: a caller known only by the number shows it, the digits typed marked on it, whether
    // typed bare or formatted.
    for (const QString& typed : {QStringLiteral("5550190"), QStringLiteral("555-0190")}) {
        SCOPED_TRACE(typed.toStdString());
        ASSERT_TRUE(p.click(QStringLiteral("searchField")));
        p.press(Qt::Key_A, Qt::ControlModifier);
        p.type(typed);
        ASSERT_TRUE(p.click(p.itemWithText(QStringLiteral("searchPageTab"), QStringLiteral("Calls"))));
        EXPECT_TRUE(p.waitFor([&] {
            return shownTexts(p, QStringLiteral("contactName")).contains(QStringLiteral("972.<b>555.0190</b>"));
        })) << shownTexts(p, QStringLiteral("contactName")).join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(shownTexts(p, QStringLiteral("contactName")).contains(QStringLiteral("Unknown")));
    }
    ASSERT_TRUE(p.click(QStringLiteral("searchField")));
    p.press(Qt::Key_Escape);
    EXPECT_TRUE(p.waitFor([&] { return !p.visible(QStringLiteral("searchResults")); }));
}

} // namespace
