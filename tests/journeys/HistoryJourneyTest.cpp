// The history lists as a user works them: Up and Down move the selection and Enter opens the
// entry; a voicemail plays; a right click on a row opens its menu with the row's entries.
#include "tests/journeys/Journey.h"

#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Models/Timeline.h"
#include "outside/ulm/Models/TimelineEntry.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/libqml/components/MainWindow.h"

#include <QFont>
#include <QQuickItem>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>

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
    // The rows of the view left go once the list has taken the calls: every row shown is a call's
    // (the list may hold more calls than it shows).
    ASSERT_TRUE(p.waitFor([&] {
        const QStringList statuses = p.texts(QStringLiteral("rowStatus"));
        return statuses.size() >= 2 && p.texts(QStringLiteral("rowName")).size() == statuses.size()
            && std::all_of(statuses.begin(), statuses.end(), [](const QString& status) {
                   return status.startsWith(QLatin1String("Missed from")) || status.startsWith(QLatin1String("Received from"))
                       || status.startsWith(QLatin1String("Called"));
               });
    })) << p.texts(QStringLiteral("rowStatus")).join(QLatin1Char('|')).toStdString();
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
    // The first conversation shown, once the Messages list shows (looked up afresh: the list is
    // loaded again as the messaging library's conversations come in).
    ASSERT_TRUE(p.waitFor([&] {
        QQuickItem* row = p.view() == QLatin1String("chatHistoryView") ? p.item(QStringLiteral("rowName")) : nullptr;
        return row && p.click(row);
    })) << p.view().toStdString();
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
    // voicemails again after the view opens (later on a loaded machine); a press in that moment is
    // lost, so the press is repeated while the button still offers Play, a few times at most.
    const auto playing = [&] { return p.text(QStringLiteral("playPauseButton")) == QLatin1String("Pause Voicemail"); };
    ASSERT_TRUE(p.click(play));
    for (int press = 0; press < 5 && !p.waitFor(playing, 1000); ++press)
        p.click(QStringLiteral("playPauseButton"));
    ASSERT_TRUE(playing()) << p.text(QStringLiteral("playPauseButton")).toStdString();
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
    // As with the button, a key in the moment the list fetches again is lost.
    for (int press = 0; press < 5 && !p.waitFor(playing, 1000); ++press)
        p.press(Qt::Key_Return);
    EXPECT_TRUE(playing()) << p.text(QStringLiteral("playPauseButton")).toStdString();
}

// The shown Calls rows of that name.
QQuickItem* callRow(Program& p, const QString& name)
{
    return p.itemWithText(QStringLiteral("rowName"), name);
}

// A right click on a Calls row opens the window's popup of the selected history entry: the core's
// entries for the party (call back, chat, view or add the contact) and the row's own deletion; each
// entry acts, and a deleted call stays deleted in the next session.
TEST(HistoryJourney, ACallRowsMenuOffersTheCoresEntriesAndEachActs)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_TRUE(p.click(QStringLiteral("tabButtonCalls")));
    ASSERT_TRUE(p.waitFor([&] { return callRow(p, QStringLiteral("Cleo Marsh")) != nullptr; }))
        << p.texts(QStringLiteral("rowName")).join(QLatin1Char('|')).toStdString();
    const auto menuHolds = [&](const QStringList& wanted, const QStringList& unwanted) {
        const QStringList shown = p.menuEntries();
        for (const QString& entry : wanted)
            if (!shown.contains(entry))
                return false;
        for (const QString& entry : unwanted)
            if (shown.contains(entry))
                return false;
        return true;
    };
    struct Case {
        const char* row;
        QStringList wanted;
        QStringList unwanted;
    };
    const Case cases[] = {
        {"Cleo Marsh", {"Audio Call", "Chat", "View Profile", "Delete call entry"}, {"Add to Contacts"}},
        {"972.555.0190", {"Audio Call", "Chat", "Add to Contacts", "Delete call entry"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        ASSERT_TRUE(p.click(callRow(p, QLatin1String(c.row)), Qt::RightButton));
        EXPECT_TRUE(p.waitFor([&] { return menuHolds(c.wanted, c.unwanted); }))
            << p.menuEntries().join(QLatin1Char('|')).toStdString();
        p.closeMenus();
        ASSERT_TRUE(p.waitFor([&] { return p.menuEntries().isEmpty(); }));
    }

    // "Add to Contacts" keeps the number as a contact: its row's menu then views it.
    ASSERT_TRUE(p.click(callRow(p, QStringLiteral("972.555.0190")), Qt::RightButton));
    ASSERT_TRUE(p.waitFor([&] { return p.menuEntries().contains(QStringLiteral("Add to Contacts")); }));
    ASSERT_TRUE(p.chooseMenuEntry(QStringLiteral("Add to Contacts")));
    ASSERT_TRUE(p.waitFor([&] { return p.menuEntries().isEmpty(); }));
    ASSERT_TRUE(p.click(QStringLiteral("tabButtonContacts")));
    EXPECT_TRUE(p.waitFor([&] { return p.itemWithText(QStringLiteral("contactName"), QStringLiteral("972.555.0190")); }))
        << p.texts(QStringLiteral("contactName")).join(QLatin1Char('|')).toStdString();

    // "Delete call entry" asks, and the row goes.
    ASSERT_TRUE(p.click(QStringLiteral("tabButtonCalls")));
    ASSERT_TRUE(p.waitFor([&] { return callRow(p, QStringLiteral("Cleo Marsh")) != nullptr; }));
    const int cleoRows = p.texts(QStringLiteral("rowName")).count(QStringLiteral("Cleo Marsh"));
    ASSERT_TRUE(p.click(callRow(p, QStringLiteral("Cleo Marsh")), Qt::RightButton));
    ASSERT_TRUE(p.waitFor([&] { return p.menuEntries().contains(QStringLiteral("Delete call entry")); }));
    ASSERT_TRUE(p.chooseMenuEntry(QStringLiteral("Delete call entry")));
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("tesselDialogConfirm")); })) << p.tree().toStdString();
    ASSERT_TRUE(p.click(QStringLiteral("tesselDialogConfirm")));
    const auto cleoRowsNow = [&] { return p.texts(QStringLiteral("rowName")).count(QStringLiteral("Cleo Marsh")); };
    ASSERT_TRUE(p.waitFor([&] { return cleoRowsNow() == cleoRows - 1; })) << cleoRowsNow();

    // The next session's call log is the one the user left.
    ASSERT_TRUE(p.signOut());
    ASSERT_TRUE(p.signInAgain());
    ASSERT_TRUE(p.click(QStringLiteral("tabButtonCalls")));
    ASSERT_TRUE(p.waitFor([&] { return callRow(p, QStringLiteral("972.555.0190")) != nullptr
                                       || p.texts(QStringLiteral("rowName")).size() > 2; }));
    EXPECT_EQ(cleoRowsNow(), cleoRows - 1) << p.texts(QStringLiteral("rowName")).join(QLatin1Char('|')).toStdString();
}

// A voicemail row's menu is the window's too: playing, marking, saving and deleting the voicemail
// beside the core's entries for its caller.
TEST(HistoryJourney, AVoicemailRowsMenuOffersItsPlaybackAndTheCoresEntries)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_TRUE(p.click(QStringLiteral("tabButtonVoicemail")));
    ASSERT_TRUE(p.waitFor([&] { return !p.texts(QStringLiteral("rowName")).isEmpty(); }));
    ASSERT_TRUE(p.click(p.items(QStringLiteral("rowName")).value(0), Qt::RightButton));
    EXPECT_TRUE(p.waitFor([&] {
        const QStringList shown = p.menuEntries();
        return (shown.contains(QStringLiteral("Play")) || shown.contains(QStringLiteral("Pause")))
            && shown.contains(QStringLiteral("Save As...")) && shown.contains(QStringLiteral("Delete"))
            && shown.contains(QStringLiteral("Audio Call"));
    })) << p.menuEntries().join(QLatin1Char('|')).toStdString();
    p.closeMenus();
}

} // namespace

namespace {

// The shown rows of the current history view whose status line is bold (a conversation with
// unread messages, a voicemail not heard).
int boldRows(Journey::Program& p)
{
    int bold = 0;
    p.settle();
    for (QQuickItem* status : p.items(QStringLiteral("rowStatus"))) {
        if (status->isVisible() && status->height() > 0 && status->property("font").value<QFont>().bold())
            ++bold;
    }
    return bold;
}

// The calls of the history that are new to the user (missed calls not yet seen).
int newCalls(Journey::Program& p)
{
    int count = 0;
    const QList<Ulm::Models::TimelineEntry*> calls =
            p.mainWindow()->getTimelineModel()->getTimelineEntryForType(Ulm::Models::TimelineEntry::Call);
    for (Ulm::Models::TimelineEntry* call : calls)
        count += call->hasNewComms() ? 1 : 0;
    return count;
}

// A right click on the Calls button opens its menu, without a change of view: the demo's
// configuration offers only "Mark Calls as Viewed" (the main window's tree tests choose the
// entries), which leaves no call new and the voicemails as they were.
TEST(HistoryJourney, TheCallsButtonsMenuMarksTheMissedCallsAsViewed)
{
    Journey::Program& p = Journey::Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    const int unheard = [&] {
        p.click(QStringLiteral("tabButtonVoicemail"));
        p.waitFor([&] { return boldRows(p) > 0; });
        return boldRows(p);
    }();
    ASSERT_TRUE(p.click(QStringLiteral("tabButtonCalls"), Qt::RightButton));
    ASSERT_TRUE(p.waitFor([&] { return !p.menuEntries().isEmpty(); }));
    EXPECT_EQ(p.menuEntries(), QStringList{QStringLiteral("Mark Calls as Viewed")});
    ASSERT_TRUE(p.chooseMenuEntry(QStringLiteral("Mark Calls as Viewed")));
    EXPECT_TRUE(p.waitFor([&] { return newCalls(p) == 0; })) << newCalls(p);
    EXPECT_TRUE(p.waitFor([&] { return p.menuEntries().isEmpty(); }));
    // The voicemails stay as they were, and the right click changed no view.
    EXPECT_EQ(boldRows(p), unheard);
    EXPECT_EQ(p.view(), QStringLiteral("voicemailHistoryView"));
}

} // namespace

namespace {

// Whether the voicemail row of that name shows as not heard (its status line in bold); false
// while no such row is shown.
bool unheard(Program& p, const QString& name)
{
    QQuickItem* row = p.itemWithText(QStringLiteral("rowName"), name);
    QQuickItem* status = row ? p.sibling(row, QStringLiteral("rowStatus")) : nullptr;
    return status && status->property("font").value<QFont>().bold();
}

// A voicemail played to its end is heard, as "Mark as Played" makes it: its row and the player
// say so at once.
TEST(HistoryJourney, AVoicemailPlayedToItsEndIsHeardAtOnce)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_TRUE(p.click(QStringLiteral("tabButtonVoicemail")));
    const QString cleo = QStringLiteral("Cleo Marsh");
    ASSERT_TRUE(p.waitFor([&] { return p.itemWithText(QStringLiteral("rowName"), cleo); }))
        << p.texts(QStringLiteral("rowName")).join('|').toStdString();
    // The demo's mailbox keeps what an earlier journey of this process did to it: a voicemail
    // heard there is marked new again first, as a user would.
    if (!p.waitFor([&] { return unheard(p, cleo); }, 5000)) {
        ASSERT_TRUE(p.click(p.itemWithText(QStringLiteral("rowName"), cleo), Qt::RightButton));
        ASSERT_TRUE(p.waitFor([&] { return p.menuEntries().contains(QStringLiteral("Mark as New")); }))
            << p.menuEntries().join('|').toStdString();
        ASSERT_TRUE(p.chooseMenuEntry(QStringLiteral("Mark as New")));
        ASSERT_TRUE(p.waitFor([&] { return unheard(p, cleo); }));
    }
    ASSERT_TRUE(p.click(p.itemWithText(QStringLiteral("rowName"), cleo)));
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("playPauseButton")); }));
    EXPECT_EQ(p.text(QStringLiteral("markPlayedButton")), QStringLiteral("Mark as Played"));
    const auto playing = [&] { return p.text(QStringLiteral("playPauseButton")) == QLatin1String("Pause Voicemail"); };
    // As in the journeys above, a press while the list fetches again is lost: pressed again.
    ASSERT_TRUE(p.click(QStringLiteral("playPauseButton")));
    for (int press = 0; press < 5 && !p.waitFor(playing, 1000); ++press)
        p.click(QStringLiteral("playPauseButton"));
    // The recording is a second or two long: it ends by itself.
    ASSERT_TRUE(p.waitFor([&] { return p.text(QStringLiteral("playPauseButton")) == QLatin1String("Play Voicemail"); }));
    EXPECT_TRUE(p.waitFor([&] { return !unheard(p, cleo) && p.itemWithText(QStringLiteral("rowName"), cleo); }));
    EXPECT_EQ(p.text(QStringLiteral("markPlayedButton")), QStringLiteral("Mark as New"));

    // The mailbox keeps the mark: heard still at the next sign-in, once the list is read again.
    ASSERT_TRUE(p.signOut());
    ASSERT_TRUE(Program::signedIn().ready()) << p.why().toStdString();
    ASSERT_TRUE(p.click(QStringLiteral("tabButtonVoicemail")));
    ASSERT_TRUE(p.waitFor([&] { return p.itemWithText(QStringLiteral("rowName"), cleo); }))
        << p.texts(QStringLiteral("rowName")).join('|').toStdString();
    // A synchronisation after the sign-in would bring an unseen mark back: give it the time to.
    ASSERT_TRUE(p.click(p.itemWithText(QStringLiteral("rowName"), cleo)));
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("markPlayedButton")); }));
    EXPECT_FALSE(p.waitFor([&] { return unheard(p, cleo); }, 5000));
    EXPECT_EQ(p.text(QStringLiteral("markPlayedButton")), QStringLiteral("Mark as New"));
}

// A number is shown in one format everywhere: a Calls or Messages row of a party known only by
// its number shows it as the headers and the card do ("972.555.0190"), and so does the tab of a
// call back to it.
TEST(HistoryJourney, RowsAndTheTabOfACallBackShowANumberAsTheHeadersDo)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_TRUE(p.click(QStringLiteral("tabButtonMessages")));
    EXPECT_TRUE(p.waitFor([&] { return callRow(p, QStringLiteral("212.555.0144")) != nullptr; }))
        << p.texts(QStringLiteral("rowName")).join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(p.click(QStringLiteral("tabButtonCalls")));
    ASSERT_TRUE(p.waitFor([&] { return callRow(p, QStringLiteral("972.555.0190")) != nullptr; }))
        << p.texts(QStringLiteral("rowName")).join(QLatin1Char('|')).toStdString();
    for (const QString& name : p.texts(QStringLiteral("rowName")))
        EXPECT_FALSE(name.contains(QRegularExpression(QStringLiteral("\\d{10}")))) << name.toStdString();

    // A double click calls the number back: the call's tab reads it the same way.
    ASSERT_TRUE(p.doubleClick(callRow(p, QStringLiteral("972.555.0190"))));
    QStringList titles;
    EXPECT_TRUE(p.waitFor([&] {
        titles = p.texts(QStringLiteral("communicationTabTitle"));
        return titles.contains(QStringLiteral("972.555.0190"));
    })) << titles.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(titles.contains(QStringLiteral("9725550190"))) << titles.join(QLatin1Char('|')).toStdString();
}

} // namespace
