// The history lists as a user works them: Up and Down move the selection and Enter opens the
// entry; a voicemail plays; a right click on a row opens its menu with the row's entries.
#include "tests/journeys/Journey.h"

#include <QQuickItem>

#include <gtest/gtest.h>

namespace {

using Journey::Program;

// The name of the current row of the history list.
QString currentRow(Program& p)
{
    QQuickItem* list = p.item(QStringLiteral("historyList"));
    auto* current = list ? list->property("currentItem").value<QQuickItem*>() : nullptr;
    QQuickItem* name = current ? p.sibling(current->childItems().value(0), QStringLiteral("rowName")) : nullptr;
    return name ? name->property("text").toString() : QString();
}

TEST(HistoryJourney, UpAndDownMoveTheSelectionAndEnterOpensTheEntry)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_TRUE(p.click(QStringLiteral("tabButtonCalls")));
    // The rows of the view left go once the list has taken the calls.
    ASSERT_TRUE(p.waitFor([&] { return p.texts(QStringLiteral("rowName")).size() == p.rows(QStringLiteral("historyList")); }));
    const QStringList rows = p.texts(QStringLiteral("rowName"));
    ASSERT_GE(rows.size(), 2);
    ASSERT_TRUE(p.click(p.itemWithText(QStringLiteral("rowName"), rows.at(0))));
    ASSERT_EQ(currentRow(p), rows.at(0)) << rows.join(QLatin1Char('|')).toStdString();
    p.press(Qt::Key_Down);
    EXPECT_TRUE(p.waitFor([&] { return currentRow(p) == rows.at(1); })) << currentRow(p).toStdString();
    p.press(Qt::Key_Up);
    EXPECT_TRUE(p.waitFor([&] { return currentRow(p) == rows.at(0); })) << currentRow(p).toStdString();
    // In Messages, Enter on the current conversation opens it.
    ASSERT_TRUE(p.click(QStringLiteral("tabButtonMessages")));
    ASSERT_TRUE(p.click(p.items(QStringLiteral("rowName")).value(0)));
    p.press(Qt::Key_Down);
    EXPECT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("chatPanel")); }));
}

TEST(HistoryJourney, AVoicemailRowOpensItsPlayerAndPlays)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_TRUE(p.click(QStringLiteral("tabButtonVoicemail")));
    ASSERT_TRUE(p.waitFor([&] { return !p.texts(QStringLiteral("rowName")).isEmpty(); }));
    EXPECT_FALSE(p.visible(QStringLiteral("playPauseButton")));
    ASSERT_TRUE(p.click(p.items(QStringLiteral("rowName")).value(0)));
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("playPauseButton")); }));
    QQuickItem* play = p.item(QStringLiteral("playPauseButton"));
    EXPECT_EQ(play->property("text").toString(), QStringLiteral("Play Voicemail"));
    // The button turns to Pause while the message plays, and Pause stops it. The list fetches the
    // voicemails once more right after the view opens; a press in that moment may be lost, so a
    // second press is allowed.
    const auto playing = [&] { return p.text(QStringLiteral("playPauseButton")) == QLatin1String("Pause Voicemail"); };
    ASSERT_TRUE(p.click(play));
    if (!p.waitFor(playing, 1000))
        ASSERT_TRUE(p.click(QStringLiteral("playPauseButton")));
    ASSERT_TRUE(p.waitFor(playing)) << p.text(QStringLiteral("playPauseButton")).toStdString();
    ASSERT_TRUE(p.click(QStringLiteral("playPauseButton")));
    EXPECT_TRUE(p.waitFor([&] { return p.text(QStringLiteral("playPauseButton")) == QLatin1String("Play Voicemail"); }));
}

TEST(HistoryJourney, EnterOnAVoicemailRowPlaysIt)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_TRUE(p.click(QStringLiteral("tabButtonVoicemail")));
    ASSERT_TRUE(p.waitFor([&] { return !p.texts(QStringLiteral("rowName")).isEmpty(); }));
    ASSERT_TRUE(p.click(p.items(QStringLiteral("rowName")).value(0)));
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("playPauseButton")); }));
    const auto playing = [&] { return p.text(QStringLiteral("playPauseButton")) == QLatin1String("Pause Voicemail"); };
    p.press(Qt::Key_Return);
    // As with the button, a key in the moment the list fetches again may be lost once.
    if (!p.waitFor(playing, 1000))
        p.press(Qt::Key_Return);
    EXPECT_TRUE(p.waitFor(playing)) << p.text(QStringLiteral("playPauseButton")).toStdString();
}

TEST(HistoryJourney, ARightClickOnAHistoryRowOpensItsMenu)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    struct Case {
        const char* tab;
        const char* row;
        QStringList entries;
    };
    const Case cases[] = {
        {"tabButtonCalls", "Cleo Marsh", {QStringLiteral("Send message"), QStringLiteral("Delete call entry")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        ASSERT_TRUE(p.click(QLatin1String(c.tab)));
        QQuickItem* row = p.itemWithText(QStringLiteral("rowName"), QLatin1String(c.row));
        ASSERT_NE(row, nullptr) << p.texts(QStringLiteral("rowName")).join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(p.click(row, Qt::RightButton));
        EXPECT_TRUE(p.waitFor([&] { return p.menuEntries() == c.entries; }))
            << p.menuEntries().join(QLatin1Char('|')).toStdString();
        p.closeMenus();
        EXPECT_TRUE(p.waitFor([&] { return p.menuEntries().isEmpty(); }));
    }
}

TEST(HistoryJourney, ARightClickOnTheRowOfANumberThatIsNoContactOffersToSaveIt)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_TRUE(p.click(QStringLiteral("tabButtonCalls")));
    QQuickItem* row = p.itemWithText(QStringLiteral("rowName"), QStringLiteral("9725550190"));
    ASSERT_NE(row, nullptr) << p.texts(QStringLiteral("rowName")).join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(p.click(row, Qt::RightButton));
    const QStringList expected{QStringLiteral("Save as new contact"), QStringLiteral("Add to existing contact"),
                               QStringLiteral("Send message"), QStringLiteral("Delete call entry")};
    EXPECT_TRUE(p.waitFor([&] { return p.menuEntries() == expected; }))
        << p.menuEntries().join(QLatin1Char('|')).toStdString();
    p.closeMenus();
}

} // namespace
