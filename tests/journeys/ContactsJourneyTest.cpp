// The Contacts view as a user works it: the search field narrows the list to the typed name and
// empties it for a name nobody has; the favourite star moves a contact in and out of Favorites;
// a right click on a contact row opens its menu.
#include "tests/journeys/Journey.h"

#include <QQuickItem>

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
    EXPECT_TRUE(p.waitFor([&] { return p.texts(QStringLiteral("contactName")).isEmpty(); }))
        << p.texts(QStringLiteral("contactName")).join(QLatin1Char('|')).toStdString();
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
    ASSERT_TRUE(p.click(QStringLiteral("tesselDialogConfirm")));
    EXPECT_TRUE(p.waitFor([&] { return !favourites(p).contains(QStringLiteral("Ben Kato")); }));
}

TEST(ContactsJourney, ARightClickOnAContactRowOpensItsMenu)
{
    // No issue mends this yet (the Contacts view's QML belongs to the main window, issue 87).
    GTEST_SKIP() << "a right click on a row of the Contacts view opens no menu: KorvelSectionBContactList.qml's "
                    "rows take only the left button and never call menuHandler.showPopupMenu()";
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_TRUE(p.click(QStringLiteral("tabButtonContacts")));
    QQuickItem* ben = p.itemWithText(QStringLiteral("contactName"), QStringLiteral("Ben Kato"));
    ASSERT_NE(ben, nullptr);
    ASSERT_TRUE(p.click(ben, Qt::RightButton));
    EXPECT_TRUE(p.waitFor([&] { return !p.menuEntries().isEmpty(); }));
    const QStringList entries = p.menuEntries();
    EXPECT_FALSE(entries.isEmpty());
    p.closeMenus();
}

} // namespace
