// The creation tabs of the main window's communication area as a user opens and uses them: the
// new-tab button ("+") at the end of the tab bar, however many tabs there are, and the room
// invitation, which reaches each invitee as a chat message with the room's link.
#include "tests/journeys/Journey.h"

#include "outside/ulm/Actions/Provider.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/libqml/components/MainWindow.h"
#include "outside/ulm/Simulator.h"

#include <QAbstractItemModel>
#include <QMenu>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using Journey::Program;

int tabCount(const Program& p)
{
    auto* tabs = p.mainWindow() ? p.mainWindow()->property("tabbedCommunicationsModel").value<QAbstractItemModel*>()
                                : nullptr;
    return tabs ? tabs->rowCount() : -1;
}

// The history rows whose name reads as given, top first.
QList<QQuickItem*> historyRows(const Program& p, const QString& name)
{
    p.settle();
    QList<QQuickItem*> rows;
    for (QQuickItem* label : p.items(QStringLiteral("rowName"))) {
        if (!label->isVisible() || label->property("text").toString() != name)
            continue;
        QQuickItem* row = label;
        while (row && !row->property("historyContainer").isValid())
            row = row->parentItem();
        if (row && row->height() > 0)
            rows << row;
    }
    return rows;
}

// "+" and one of its entries; true when the entry was chosen.
bool newTab(Program& p, const QString& entry)
{
    QQuickItem* plus = p.item(QStringLiteral("newTabButton"));
    if (!plus || !plus->isVisible() || !p.click(plus)) {
        ADD_FAILURE() << "no + to click";
        return false;
    }
    if (!p.waitFor([&] { return p.openMenu() != nullptr; })) {
        ADD_FAILURE() << "no menu";
        return false;
    }
    return p.chooseMenuEntry(entry);
}

// The demo's calls answered at once.
struct Answering {
    int before = Ulm::Simulator::scenario().callAnswerDelayMs;
    Answering() { Ulm::Simulator::scenario().callAnswerDelayMs = 0; }
    ~Answering() { Ulm::Simulator::scenario().callAnswerDelayMs = before; }
};

// A call in progress keeps its tab beside the others: with two tabs the bar still leaves "+" its
// place at the end, and its menu still opens tabs.
TEST(CreationTabsJourney, TheNewTabButtonStaysReachableWithSeveralTabsOpen)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    Answering answering;
    p.press(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("dialpadField")); }));
    ASSERT_TRUE(p.click(QStringLiteral("dialpadField")));
    p.type(QStringLiteral("2145550102"));
    ASSERT_TRUE(p.click(QStringLiteral("dialpadButton4")));
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("lineEndCall")); }));
    ASSERT_TRUE(p.waitFor([&] { return tabCount(p) == 1; })) << tabCount(p);

    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("newTabButton")); })) << p.tree().toStdString();
    ASSERT_TRUE(newTab(p, QStringLiteral("New Message")));
    ASSERT_TRUE(p.waitFor([&] { return tabCount(p) == 2; })) << tabCount(p);
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("createChatUi")); }));
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("newTabButton")); }));
    // Nothing of the bar lies under the button: the tabs shown and "More" end before it.
    QQuickItem* plus = p.item(QStringLiteral("newTabButton"));
    ASSERT_TRUE(plus);
    const qreal plusLeft = plus->mapToScene(QPointF()).x();
    for (const char* name : {"communicationTab", "overflowButton"})
        for (QQuickItem* item : p.items(QString::fromLatin1(name)))
            if (item->isVisible() && item->width() > 0)
                EXPECT_LE(item->mapToScene(QPointF(item->width(), 0)).x(), plusLeft + 0.5) << name;
    // The new tab takes the place of the untouched one; the call keeps its tab.
    ASSERT_TRUE(newTab(p, QStringLiteral("New Contact Group")));
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("createGroupUi")); }));
    EXPECT_TRUE(p.waitFor([&] { return tabCount(p) == 2; })) << tabCount(p);
    EXPECT_TRUE(p.visible(QStringLiteral("newTabButton")));

    ASSERT_TRUE(p.click(QStringLiteral("lineEndCall")));
    EXPECT_TRUE(p.waitFor([&] { return !p.visible(QStringLiteral("lineEndCall")); }));
}

// Whether the open chat shows a message with that text.
bool chatShows(const Program& p, const QString& text)
{
    for (const QString& shown : p.texts(QStringLiteral("messageText")))
        if (shown.contains(text))
            return true;
    return false;
}

// Picks the contact of that name from the creation tab's search.
bool choose(Program& p, const QString& typed, const QString& name)
{
    if (!p.click(QStringLiteral("creationSearchField")))
        return false;
    p.type(typed);
    // The found names show what matched in bold.
    return p.waitFor([&] {
        for (QQuickItem* row : p.items(QStringLiteral("contactName")))
            if (row->isVisible() && row->property("text").toString().remove(QRegularExpression("<[^>]*>")) == name)
                return p.click(row);
        return false;
    });
}

// The room invitation: opened with "+", two contacts chosen, Send; the tab closes
// and each invitee's conversation of the messaging library holds the room's link (the chat reads
// it from the library's store).
TEST(CreationTabsJourney, ARoomInvitationReachesEachInviteeInTheirConversation)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    // A conversation's tab, then "+" for a new room invitation in its place.
    ASSERT_TRUE(p.waitFor([&] {
        const QList<QQuickItem*> rows = historyRows(p, QStringLiteral("212.555.0111"));
        return !rows.isEmpty() && p.click(rows.first());
    }));
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("newTabButton")); }));
    ASSERT_TRUE(newTab(p, QStringLiteral("New Room Invitation")));
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("createVorraInvitationUi")); }));
    ASSERT_TRUE(choose(p, QStringLiteral("Ben"), QStringLiteral("Ben Kato")));
    ASSERT_TRUE(choose(p, QStringLiteral("Cleo"), QStringLiteral("Cleo Marsh")));
    ASSERT_TRUE(p.waitFor([&] { return p.items(QStringLiteral("chosenContact")).size() == 2; }));
    ASSERT_TRUE(p.click(QStringLiteral("creationSendInvitationButton")));
    ASSERT_TRUE(p.waitFor([&] { return !p.visible(QStringLiteral("createVorraInvitationUi")); }))
        << p.text(QStringLiteral("creationError")).toStdString();

    const auto conversationShowsTheLink = [&](const QString& name) {
        if (!p.click(QStringLiteral("tabButtonMessages")))
            return false;
        if (!p.waitFor([&] {
                QQuickItem* row = p.itemWithText(QStringLiteral("rowName"), name);
                return row && p.click(row);
            }))
            return false;
        return p.waitFor([&] { return chatShows(p, QStringLiteral("Please join in Vorra")); })
            && p.waitFor([&] { return chatShows(p, QStringLiteral("https://rooms.example.com/")); });
    };
    EXPECT_TRUE(conversationShowsTheLink(QStringLiteral("Ben Kato"))) << p.texts(QStringLiteral("rowName")).join("|").toStdString();
    EXPECT_TRUE(conversationShowsTheLink(QStringLiteral("Cleo Marsh"))) << p.texts(QStringLiteral("rowName")).join("|").toStdString();
}

} // namespace
