// The main window of the signed-in demo as a user works it: a conversation of a number that no
// contact holds opens its chat, the contacts are searched, filtered and starred, the composer
// lists the contacts, Down walks the conversations, the preferences show a page and the test call
// calls.
#include "tests/journeys/Journey.h"

#include "outside/ulm/Actions/Provider.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/libqml/components/MainWindow.h"
#include "ui/pc/TesselApplication.h"
#include "ui/pc/Providers/MenuActionId.h"
#include "ui/pc/Providers/MenuActionProviderWin.h"
#include "ui/pc/libqml/components/About.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QScreen>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

namespace {

// The history rows, top first, whose name reads as given (all rows for an empty name).
QList<QQuickItem*> historyRows(const Journey::Program& program, const QString& name = QString())
{
    program.settle();
    QList<QQuickItem*> rows;
    for (QQuickItem* label : program.items(QStringLiteral("rowName"))) {
        if (!label->isVisible() || (!name.isEmpty() && label->property("text").toString() != name))
            continue;
        QQuickItem* row = label;
        while (row && !row->property("historyContainer").isValid())
            row = row->parentItem();
        if (row && row->height() > 0)
            rows << row;
    }
    std::sort(rows.begin(), rows.end(), [](QQuickItem* a, QQuickItem* b) {
        return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y();
    });
    return rows;
}

// The names the contacts section shows below the favourites, or the favourites.
QStringList contactNames(const Journey::Program& program, bool favorites)
{
    program.settle();
    QQuickItem* favoritesView = program.item(QStringLiteral("favoritesView"));
    QStringList names;
    for (QQuickItem* label : program.items(QStringLiteral("contactName"))) {
        if (!label->isVisible() || label->window() != program.mainWindow())
            continue;
        bool inFavorites = false;
        for (QQuickItem* at = label; at; at = at->parentItem())
            inFavorites = inFavorites || at == favoritesView;
        if (inFavorites == favorites)
            names << label->property("text").toString();
    }
    return names;
}

QQuickItem* starOf(const Journey::Program& program, const QString& name, bool favorites)
{
    program.settle();
    QQuickItem* favoritesView = program.item(QStringLiteral("favoritesView"));
    for (QQuickItem* label : program.items(QStringLiteral("contactName"))) {
        if (!label->isVisible() || label->property("text").toString() != name)
            continue;
        bool inFavorites = false;
        for (QQuickItem* at = label; at; at = at->parentItem())
            inFavorites = inFavorites || at == favoritesView;
        if (inFavorites != favorites)
            continue;
        for (QQuickItem* sibling : label->parentItem()->childItems())
            if (sibling->objectName() == QLatin1String("favoriteStar"))
                return sibling;
    }
    return nullptr;
}

TEST(MainWindowJourney, AConversationOfAnUnknownNumberOpensItsChat)
{
    Journey::Program& program = Journey::Program::signedIn();
    ASSERT_TRUE(program.ready()) << program.why().toStdString();
    // The list is live (a message that comes takes its conversation's row out and brings it back at
    // its place): a row that went while it was clicked is looked up again.
    const QString number = QStringLiteral("212.555.0111");
    ASSERT_TRUE(program.waitFor([&] {
        const QList<QQuickItem*> rows = historyRows(program, number);
        return !rows.isEmpty() && program.click(rows.first());
    }));
    // The chat opens in section C and the loading spinner goes once it has loaded.
    EXPECT_TRUE(program.waitFor([&] { return program.visible(QStringLiteral("tabbedCommunications")); }))
            << program.tree().toStdString();
    EXPECT_TRUE(program.waitFor([&] { return !program.visible(QStringLiteral("chatLoadingSpinner")); }));

    // The row's menu offers to keep the number. The user's pointer rests on the row first: while
    // it is on a row the list keeps its rows where they are (a conversation that changes keeps its
    // place), so the right click reaches the row aimed at. A new conversation still comes first
    // and moves the rows down, so the demo's new ones have come before (the garage's is the last).
    // Without the rest, a message of a stored contact's that came on a loaded machine moved their
    // row under the click, and the menu was theirs.
    ASSERT_TRUE(program.waitFor([&] {
        return program.texts(QStringLiteral("rowName")).contains(QStringLiteral("212.555.0144"));
    })) << program.texts(QStringLiteral("rowName")).join(QLatin1Char('|')).toStdString();
    // The row is looked up again until the pointer rests on it (the list may make its rows anew
    // before the pointer reaches it) and the list holds its rows.
    QPointer<QQuickItem> row;
    ASSERT_TRUE(program.waitFor([&] {
        const QList<QQuickItem*> rows = historyRows(program, number);
        row = rows.isEmpty() ? nullptr : rows.first();
        if (!row || !program.hover(row))
            return false;
        const QPointer<QQuickItem> area = row->findChild<QQuickItem*>(QStringLiteral("historyRowArea"));
        return area && program.waitFor([&] { return area && area->property("containsMouse").toBool(); }, 5000);
    }));
    ASSERT_TRUE(row && program.click(row, Qt::RightButton));
    ASSERT_TRUE(program.waitFor([&] { return !program.menuEntries().isEmpty(); }));
    EXPECT_TRUE(program.menuEntries().contains(QStringLiteral("Add to Contacts")))
        << program.menuEntries().join(QLatin1Char('|')).toStdString();
    program.closeMenus();
}

TEST(MainWindowJourney, DownOpensTheNextConversation)
{
    Journey::Program& program = Journey::Program::signedIn();
    ASSERT_TRUE(program.ready()) << program.why().toStdString();
    // The demo's new conversations have come (the garage's is the last): their arrivals move
    // rows, which would move the marked row away from under the key.
    ASSERT_TRUE(program.waitFor([&] {
        return historyRows(program).size() >= 2
               && program.texts(QStringLiteral("rowName")).contains(QStringLiteral("212.555.0144"));
    })) << program.texts(QStringLiteral("rowName")).join(QLatin1Char('|')).toStdString();
    QList<QQuickItem*> rows = historyRows(program);
    const QStringList before = program.texts(QStringLiteral("rowName"));
    ASSERT_TRUE(program.click(rows.at(0)));
    QQuickItem* list = program.item(QStringLiteral("historyList"));
    ASSERT_TRUE(program.waitFor([&] { return list->property("currentIndex").toInt() >= 0; }))
            << "rows at the click: " << before.join(", ").toStdString()
            << "; now: " << program.texts(QStringLiteral("rowName")).join(", ").toStdString()
            << "; count " << list->property("count").toInt();
    // The conversation below the current one, by its name: the list is live (new messages move
    // their conversations up), so its row number may change meanwhile.
    const auto nameOf = [](QQuickItem* row) {
        QQuickItem* label = row ? row->findChild<QQuickItem*>(QStringLiteral("rowName")) : nullptr;
        return label ? label->property("text").toString() : QString();
    };
    const auto currentName = [&] { return nameOf(list->property("currentItem").value<QQuickItem*>()); };
    QString next;
    ASSERT_TRUE(program.waitFor([&] {
        const QList<QQuickItem*> shown = historyRows(program);
        const int at = shown.indexOf(list->property("currentItem").value<QQuickItem*>());
        next = at >= 0 && at + 1 < shown.size() ? nameOf(shown.at(at + 1)) : QString();
        return !next.isEmpty();
    })) << currentName().toStdString();
    program.press(Qt::Key_Down);
    EXPECT_TRUE(program.waitFor([&] { return currentName() == next; }))
            << "current " << currentName().toStdString() << ", expected " << next.toStdString();
    EXPECT_EQ(program.mainWindow()->rootObject()->property("markHistorySelectionIndex").toInt(), -1);
}

TEST(MainWindowJourney, NewMessageListsTheContacts)
{
    Journey::Program& program = Journey::Program::signedIn();
    ASSERT_TRUE(program.ready()) << program.why().toStdString();
    ASSERT_TRUE(program.click(QStringLiteral("newMessageButton")));
    ASSERT_TRUE(program.waitFor([&] { return program.visible(QStringLiteral("composerContactList")); }));
    EXPECT_TRUE(program.waitFor([&] { return program.rows(QStringLiteral("composerContactList")) >= 5; }))
            << program.rows(QStringLiteral("composerContactList"));
}

TEST(MainWindowJourney, TheContactsAreSearchedFilteredAndStarred)
{
    Journey::Program& program = Journey::Program::signedIn();
    ASSERT_TRUE(program.ready()) << program.why().toStdString();
    ASSERT_TRUE(program.click(QStringLiteral("tabButtonContacts")));
    ASSERT_TRUE(program.waitFor([&] { return contactNames(program, false).size() >= 5; }));
    // The list as it shows from its top (with its groups it is longer than the view; the end of a
    // search brings the view back to the top).
    QMetaObject::invokeMethod(program.item(QStringLiteral("contactsView")), "positionViewAtBeginning");
    // Read once the rows the view makes have all come (a loaded machine makes them over a few frames).
    QStringList all;
    ASSERT_TRUE(program.waitFor([&] {
        const QStringList now = contactNames(program, false);
        const bool steady = now == all;
        all = now;
        return steady;
    }));

    // A steady read is no count: on a loaded machine the view may still make rows below the ones
    // read. So the whole list shows again once it begins with them (and then it is read anew).
    const auto showsAll = [&] {
        const QStringList now = contactNames(program, false);
        if (now.mid(0, all.size()) != all)
            return false;
        all = now;
        return true;
    };

    // Part of one name narrows the list after the search's pause.
    ASSERT_TRUE(program.click(QStringLiteral("searchField")));
    program.type(QStringLiteral("Orti"));
    EXPECT_TRUE(program.waitFor([&] { return contactNames(program, false) == QStringList{"Ana Ortiz"}; }))
            << contactNames(program, false).join(", ").toStdString();
    for (int i = 0; i < 4; ++i)
        program.press(Qt::Key_Backspace);
    ASSERT_TRUE(program.waitFor(showsAll))
            << contactNames(program, false).join(", ").toStdString() << " / " << all.join(", ").toStdString();

    // The type filters narrow it; "All" shows every contact again.
    if (!program.visible(QStringLiteral("filterBar")))
        ASSERT_TRUE(program.click(QStringLiteral("filterToggle")));
    for (const char* entry : {"Tessel", "Local", "Cloud"}) {
        SCOPED_TRACE(entry);
        ASSERT_TRUE(program.click(QStringLiteral("filterEntry") + QLatin1String(entry)));
        EXPECT_TRUE(program.waitFor([&] {
            const QStringList shown = contactNames(program, false);
            return !shown.isEmpty() && shown.size() < all.size();
        })) << contactNames(program, false).join(", ").toStdString();
    }
    ASSERT_TRUE(program.click(QStringLiteral("filterEntryAll")));
    EXPECT_TRUE(program.waitFor(showsAll));

    // The star makes a favourite, and takes it away again after the question.
    QString name;
    for (const QString& candidate : all)
        if (!contactNames(program, true).contains(candidate) && name.isEmpty() && candidate.at(0).isLetter()) {
            QQuickItem* star = starOf(program, candidate, false);
            if (star && star->property("toolTip").toString() == QLatin1String("Add to favorites"))
                name = candidate;
        }
    ASSERT_FALSE(name.isEmpty());
    ASSERT_TRUE(program.click(starOf(program, name, false)));
    // A contact of several numbers asks which one becomes the default (the pop-over is made when
    // it is first asked for).
    const auto numbersMenu = [&program] {
        return program.mainWindow()->rootObject()->findChild<QObject*>(QStringLiteral("defaultNumberMenu"));
    };
    const auto asking = [&numbersMenu] { return numbersMenu() && numbersMenu()->property("opened").toBool(); };
    program.waitFor([&] { return asking() || contactNames(program, true).contains(name); });
    if (asking()) {
        QObject* numbers = numbersMenu();
        QQuickItem* choice = nullptr;
        QMetaObject::invokeMethod(numbers, "itemAt", Q_RETURN_ARG(QQuickItem*, choice), Q_ARG(int, 0));
        ASSERT_TRUE(choice);
        ASSERT_TRUE(program.click(choice));
    }
    EXPECT_TRUE(program.waitFor([&] { return contactNames(program, true).contains(name); }))
            << contactNames(program, true).join(", ").toStdString();
    ASSERT_TRUE(program.click(starOf(program, name, true)));
    // "Remove … from Favorites?", answered Yes.
    ASSERT_TRUE(program.waitFor([&] { return program.visible(QStringLiteral("tesselDialogText")); }));
    EXPECT_EQ(program.text(QStringLiteral("tesselDialogText")), QStringLiteral("Remove %1 from Favorites?").arg(name));
    QQuickItem* dialog = program.item(QStringLiteral("tesselDialog"));
    ASSERT_TRUE(dialog);
    QQuickItem* yes = nullptr;
    QList<QQuickItem*> under = dialog->childItems();
    while (!under.isEmpty() && !yes) {
        QQuickItem* next = under.takeFirst();
        if (next->property("buttonText").toString() == QLatin1String("Yes"))
            yes = next;
        under << next->childItems();
    }
    ASSERT_TRUE(yes);
    ASSERT_TRUE(program.click(yes));
    EXPECT_TRUE(program.waitFor([&] { return !contactNames(program, true).contains(name); }));
    EXPECT_TRUE(program.waitFor([&] { return !program.visible(QStringLiteral("tesselDialog")); }));
}

} // namespace

namespace {

// The window's centre, from its frame as the window manager placed it.
QPoint centreOf(const QWindow* window)
{
    return window->frameGeometry().center();
}

} // namespace

// About opens on the window it belongs to: centred on the main window and inside the screen,
// wherever the main window stands (not at a corner of the screen, half off it).
TEST(MainWindowJourney, AboutOpensCentredOnTheMainWindow)
{
    Journey::Program& p = Journey::Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    QWindow* main = p.mainWindow();
    QScreen* screen = main->screen();
    ASSERT_NE(screen, nullptr);
    const QRect area = screen->availableGeometry();
    const QRect before = main->geometry();
    // The main window smaller than the screen and off its centre, as a user may leave it.
    main->resize(qMin(main->width(), area.width() / 2), qMin(main->height(), area.height() / 2));
    main->setPosition(area.right() - main->width() - 20, area.top() + 30);
    ASSERT_TRUE(p.waitFor([&] { return main->x() == area.right() - main->width() - 20; }));

    QAction* about = p.application()->menuActionProvider()->getAction(Providers::MenuActionId::ActionAbout);
    ASSERT_NE(about, nullptr);
    about->trigger();
    QWindow* shown = nullptr;
    ASSERT_TRUE(p.waitFor([&] {
        shown = p.application()->aboutWindow();
        return shown && shown->isVisible();
    }));
    const QPoint centre = centreOf(shown);
    const QPoint wanted = centreOf(main);
    EXPECT_LE(qAbs(centre.x() - wanted.x()), 16) << centre.x() << " for " << wanted.x();
    EXPECT_LE(qAbs(centre.y() - wanted.y()), 16) << centre.y() << " for " << wanted.y();
    EXPECT_TRUE(area.contains(shown->frameGeometry())) << "About stands off the screen";
    shown->close();
    main->setGeometry(before);
}
