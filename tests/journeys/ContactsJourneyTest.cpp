// The Contacts view as a user works it: the search field narrows the list to the typed name and
// empties it for a name nobody has; the favourite star moves a contact in and out of Favorites;
// a right click on a contact row, in either section, opens its menu, whose entries act on that contact.
#include "tests/journeys/Journey.h"

#include "outside/ulm/Actions/Provider.h"
#include "ui/pc/Utils/MenuHandler.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/libqml/components/MainWindow.h"

#include <QQuickItem>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using Journey::Program;

QStringList favourites(Program& p)
{
    QStringList names;
    if (QQuickItem* list = p.item(QStringLiteral("favoritesView"))) {
        for (QQuickItem* name : p.items(QStringLiteral("contactName"))) {
            for (QQuickItem* up = name; up; up = up->parentItem()) {
                if (up == list) {
                    if (name->isVisible())
                        names << name->property("text").toString();
                    break;
                }
            }
        }
    }
    return names;
}

// The names shown in the Contacts section (below Favorites).
QStringList contactsSection(Program& p)
{
    QStringList names = p.texts(QStringLiteral("contactName"));
    for (const QString& favourite : favourites(p))
        names.removeOne(favourite);
    return names;
}

TEST(ContactsJourney, TheSearchFieldNarrowsTheListToTheTypedName)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_TRUE(p.click(QStringLiteral("tabButtonContacts")));
    ASSERT_TRUE(p.waitFor([&] { return p.texts(QStringLiteral("contactName")).contains(QStringLiteral("Ben Kato")); }));
    ASSERT_TRUE(p.click(QStringLiteral("searchField")));
    p.type(QStringLiteral("Ana"));
    // Ana is a favourite too: her name shows in both sections, and nobody else's.
    EXPECT_TRUE(p.waitFor([&] {
        QStringList names = p.texts(QStringLiteral("contactName"));
        names.removeDuplicates();
        return names == QStringList{QStringLiteral("Ana Ortiz")};
    }))
        << p.texts(QStringLiteral("contactName")).join(QLatin1Char('|')).toStdString();
    // A name nobody has empties the list.
    p.press(Qt::Key_A, Qt::ControlModifier);
    p.type(QStringLiteral("Zzyzx"));
    EXPECT_TRUE(p.waitFor([&] { return contactsSection(p).isEmpty(); }))
        << contactsSection(p).join(QLatin1Char('|')).toStdString();
    // Emptying the field brings every contact back.
    p.press(Qt::Key_A, Qt::ControlModifier);
    p.press(Qt::Key_Backspace);
    EXPECT_TRUE(p.waitFor([&] { return p.texts(QStringLiteral("contactName")).contains(QStringLiteral("Ben Kato")); }));
}

TEST(ContactsJourney, TheFavouriteStarMovesAContactInAndOutOfFavorites)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_TRUE(p.click(QStringLiteral("tabButtonContacts")));
    ASSERT_FALSE(favourites(p).contains(QStringLiteral("Ben Kato")));
    // Ben Kato has one number: the star makes him a favourite at once.
    QQuickItem* ben = p.itemWithText(QStringLiteral("contactName"), QStringLiteral("Ben Kato"));
    ASSERT_NE(ben, nullptr);
    ASSERT_TRUE(p.click(p.sibling(ben, QStringLiteral("favoriteStar"))));
    EXPECT_TRUE(p.waitFor([&] { return favourites(p).contains(QStringLiteral("Ben Kato")); }))
        << favourites(p).join(QLatin1Char('|')).toStdString();
    // His star in Favorites asks first; Yes takes him out again.
    QQuickItem* favourite = nullptr;
    for (QQuickItem* name : p.items(QStringLiteral("contactName"), nullptr)) {
        if (name->property("text").toString() == QLatin1String("Ben Kato"))
            favourite = name;
    }
    ASSERT_TRUE(p.click(p.sibling(favourite, QStringLiteral("favoriteStar"))));
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("tesselDialogConfirm")); }));
    EXPECT_EQ(p.text(QStringLiteral("tesselDialogText")), QStringLiteral("Remove Ben Kato from Favorites?"));
    ASSERT_TRUE(p.click(QStringLiteral("tesselDialogConfirm")));
    EXPECT_TRUE(p.waitFor([&] { return !favourites(p).contains(QStringLiteral("Ben Kato")); }));
}

TEST(ContactsJourney, ARightClickOnAContactRowOpensItsMenu)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_TRUE(p.click(QStringLiteral("tabButtonContacts")));
    // A favourite's row opens the contact's menu. (The user scrolls up to Favorites first: a journey
    // before may have left the list scrolled.)
    QMetaObject::invokeMethod(p.item(QStringLiteral("contactsView")), "positionViewAtBeginning");
    ASSERT_TRUE(p.waitFor([&] { return favourites(p).contains(QStringLiteral("Ana Ortiz")); }));
    QQuickItem* ana = nullptr;
    QQuickItem* favoritesList = p.item(QStringLiteral("favoritesView"));
    for (QQuickItem* name : p.items(QStringLiteral("contactName"))) {
        for (QQuickItem* up = name; up && !ana; up = up->parentItem()) {
            if (up == favoritesList && name->isVisible() && name->property("text").toString() == QLatin1String("Ana Ortiz"))
                ana = name;
        }
    }
    ASSERT_NE(ana, nullptr);
    ASSERT_TRUE(p.click(ana, Qt::RightButton));
    ASSERT_TRUE(p.waitFor([&] { return !p.menuEntries().isEmpty(); }));
    EXPECT_EQ(p.menuEntries().value(0), QStringLiteral("Audio Call")) << p.menuEntries().join(QLatin1Char('|')).toStdString();
    Ulm::Actions::Provider* actions = p.mainWindow()->menuHandler()->actionsProvider();
    ASSERT_TRUE(p.chooseMenuEntry(QStringLiteral("View Profile")));
    EXPECT_TRUE(p.waitFor([&] { return p.menuEntries().isEmpty(); }));
    ASSERT_FALSE(actions->triggers().isEmpty());
    EXPECT_EQ(actions->triggers().last().contactName, QStringLiteral("Ana Ortiz"));
    // So does a row of the Contacts section.
    ASSERT_FALSE(favourites(p).contains(QStringLiteral("Ben Kato")));
    QQuickItem* ben = p.itemWithText(QStringLiteral("contactName"), QStringLiteral("Ben Kato"));
    ASSERT_NE(ben, nullptr);
    ASSERT_TRUE(p.click(ben, Qt::RightButton));
    ASSERT_TRUE(p.waitFor([&] { return !p.menuEntries().isEmpty(); }));
    // The core's actions on the contact first, then the group sub-menus of a stored contact.
    const QStringList entries = p.menuEntries();
    EXPECT_EQ(entries.mid(0, 5), (QStringList{QStringLiteral("Audio Call"), QStringLiteral("Chat"),
                                               QStringLiteral("Video Call"), QStringLiteral("Add to Group"),
                                               QStringLiteral("Remove from Group")}))
        << entries.join(QLatin1Char('|')).toStdString();
    // The entries act on the row clicked: the core's View Profile action is asked for him.
    ASSERT_TRUE(p.chooseMenuEntry(QStringLiteral("View Profile")));
    EXPECT_TRUE(p.waitFor([&] { return p.menuEntries().isEmpty(); }));
    ASSERT_FALSE(actions->triggers().isEmpty());
    EXPECT_EQ(actions->triggers().last().data.getId(), Ulm::Actions::Action::ViewProfile);
    EXPECT_EQ(actions->triggers().last().contactName, QStringLiteral("Ben Kato"));
    p.closeMenus();
    EXPECT_TRUE(p.waitFor([&] { return p.menuEntries().isEmpty(); }));
}

} // namespace

namespace {

// The directory view (View > Directory) lists the enterprise directory below the favourites;
// typing narrows it to the typed name, and emptying the field brings the whole directory back.
TEST(ContactsJourney, TheDirectoryListsTheTypedName)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    // As the menu bar's Directory entry does.
    p.mainWindow()->showEnterpriseDirectory();
    ASSERT_TRUE(p.waitFor([&] { return p.view() == QLatin1String("directoryView"); }));
    ASSERT_TRUE(p.waitFor([&] { return p.texts(QStringLiteral("contactName")).contains(QStringLiteral("Alice Moreau")); }, 10000))
        << p.texts(QStringLiteral("contactName")).join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(p.click(QStringLiteral("searchField")));
    p.type(QStringLiteral("priya"));
    EXPECT_TRUE(p.waitFor([&] { return contactsSection(p) == QStringList{QStringLiteral("Priya Raman")}; }, 10000))
        << contactsSection(p).join(QLatin1Char('|')).toStdString();
    p.press(Qt::Key_A, Qt::ControlModifier);
    p.press(Qt::Key_Backspace);
    EXPECT_TRUE(p.waitFor([&] { return p.texts(QStringLiteral("contactName")).contains(QStringLiteral("Alice Moreau")); }, 10000))
        << p.texts(QStringLiteral("contactName")).join(QLatin1Char('|')).toStdString();
}

} // namespace

namespace {

// What the Contacts section shows from top to bottom, read while the list scrolls through it (a
// list makes only the rows near its view): "[title]" for a group's header, else a contact's name.
QStringList contactsRows(Program& p)
{
    QStringList rows;
    QQuickItem* view = p.item(QStringLiteral("contactsView"));
    if (!view)
        return rows;
    const int count = view->property("count").toInt();
    for (int row = 0; row < count; ++row) {
        QMetaObject::invokeMethod(view, "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, 0));
        p.settle();
        QQuickItem* loader = nullptr;
        QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, loader), Q_ARG(int, row));
        QQuickItem* shown = loader && !loader->childItems().isEmpty() ? loader->childItems().first() : nullptr;
        if (!shown) {
            rows << QStringLiteral("?");
            continue;
        }
        if (shown->objectName() == QLatin1String("groupHeader")) {
            rows << QStringLiteral("[%1]").arg(shown->property("title").toString());
            continue;
        }
        QString name;
        for (QQuickItem* child : shown->childItems())
            if (child->objectName() == QLatin1String("contactName"))
                name = child->property("text").toString();
        rows << name;
    }
    QMetaObject::invokeMethod(view, "positionViewAtBeginning");
    p.settle();
    return rows;
}

// The header of the group whose title starts with the name, scrolled into view.
QQuickItem* groupHeader(Program& p, const QString& name)
{
    QQuickItem* view = p.item(QStringLiteral("contactsView"));
    const int count = view ? view->property("count").toInt() : 0;
    for (int row = 0; row < count; ++row) {
        QMetaObject::invokeMethod(view, "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, 0));
        p.settle();
        for (QQuickItem* header : p.items(QStringLiteral("groupHeader")))
            if (header->isVisible() && header->property("title").toString().startsWith(name + QLatin1String(" (")))
                return header;
    }
    return nullptr;
}

// The Contacts section lists the contacts of no group, then the demo's three groups, each a
// header with its name and number of members above its members (a contact of two groups shows in
// both). A click folds a group and a second one unfolds it; a search lists each contact once and
// no headers.
TEST(ContactsJourney, TheContactsListShowsTheGroupsWithTheirMembersAndFoldsThem)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_TRUE(p.click(QStringLiteral("tabButtonContacts")));
    ASSERT_TRUE(p.waitFor([&] { return !p.items(QStringLiteral("groupHeader")).isEmpty(); }));
    const QStringList rows = contactsRows(p);
    const QStringList headers = rows.filter(QRegularExpression(QStringLiteral("^\\[")));
    EXPECT_EQ(headers, (QStringList{QStringLiteral("[Design team (3)]"), QStringLiteral("[Support desk (4)]"),
                                    QStringLiteral("[Family (2)]")}))
        << rows.join(QLatin1Char('|')).toStdString();
    const int design = rows.indexOf(QStringLiteral("[Design team (3)]"));
    const int support = rows.indexOf(QStringLiteral("[Support desk (4)]"));
    const int family = rows.indexOf(QStringLiteral("[Family (2)]"));
    ASSERT_TRUE(design > 0 && support > design && family > support) << rows.join(QLatin1Char('|')).toStdString();
    // The contacts of no group come first, by name.
    EXPECT_EQ(rows.mid(0, design), (QStringList{QStringLiteral("Gina Park"), QStringLiteral("Gus Okafor"),
                                                QStringLiteral("Lena Marsh"), QStringLiteral("Omar Reyes")}))
        << rows.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(rows.mid(design + 1, support - design - 1),
              (QStringList{QStringLiteral("Ana Ortiz"), QStringLiteral("Ben Kato"), QStringLiteral("Eli Voss")}));
    EXPECT_EQ(rows.mid(support + 1, family - support - 1),
              (QStringList{QStringLiteral("Cleo Marsh"), QStringLiteral("Dev Patel"), QStringLiteral("Eli Voss"),
                           QStringLiteral("Tara Nolan")}));
    EXPECT_EQ(rows.mid(family + 1), (QStringList{QStringLiteral("Fay Reyes"), QStringLiteral("Hal Nguyen")}));

    // A click folds Family: its members go, its header stays and says it can be unfolded.
    QQuickItem* header = groupHeader(p, QStringLiteral("Family"));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->property("expanded").toBool(), true);
    ASSERT_TRUE(p.click(header));
    EXPECT_TRUE(p.waitFor([&] { return !contactsRows(p).contains(QStringLiteral("Hal Nguyen")); }))
        << contactsRows(p).join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(contactsRows(p).mid(family), QStringList{QStringLiteral("[Family (2)]")});
    header = groupHeader(p, QStringLiteral("Family"));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->property("expanded").toBool(), false);
    // A second click unfolds it.
    ASSERT_TRUE(p.click(header));
    EXPECT_TRUE(p.waitFor([&] { return contactsRows(p) == rows; })) << contactsRows(p).join(QLatin1Char('|')).toStdString();

    // A search lists Eli Voss once, and no header.
    ASSERT_TRUE(p.click(QStringLiteral("searchField")));
    p.type(QStringLiteral("Eli"));
    EXPECT_TRUE(p.waitFor([&] { return contactsRows(p) == QStringList{QStringLiteral("Eli Voss")}; }))
        << contactsRows(p).join(QLatin1Char('|')).toStdString();
    p.press(Qt::Key_A, Qt::ControlModifier);
    p.press(Qt::Key_Backspace);
    EXPECT_TRUE(p.waitFor([&] { return contactsRows(p) == rows; })) << contactsRows(p).join(QLatin1Char('|')).toStdString();
}

} // namespace
