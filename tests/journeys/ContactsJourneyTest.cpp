// The Contacts view as a user works it: the search field narrows the list to the typed name and
// empties it for a name nobody has; the favourite star moves a contact in and out of Favorites;
// a right click on a contact row, in either section, opens its menu, whose entries act on that contact.
#include "tests/journeys/Journey.h"

#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Controllers/CommsSessionController.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Sessions/SessionScript.h"
#include "ui/pc/TesselApplication.h"
#include "ui/pc/Utils/MenuHandler.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/libqml/components/MainWindow.h"

#include <QAction>
#include <QMenu>
#include <QQmlListReference>
#include <QQuickItem>
#include <QQuickWindow>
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

// The entries of the menu a right click on the named contact's row opens (Favorites when asked),
// each with whether it can be chosen; the menu is closed again.
QList<QPair<QString, bool>> rowMenu(Program& p, const QString& name, bool inFavorites = false)
{
    QList<QPair<QString, bool>> entries;
    QMetaObject::invokeMethod(p.item(QStringLiteral("contactsView")), "positionViewAtBeginning");
    p.settle();
    QQuickItem* row = nullptr;
    QQuickItem* favoritesList = p.item(QStringLiteral("favoritesView"));
    for (QQuickItem* label : p.items(QStringLiteral("contactName"))) {
        if (!label->isVisible() || label->property("text").toString() != name)
            continue;
        bool inFavoritesList = false;
        for (QQuickItem* up = label; up; up = up->parentItem())
            inFavoritesList = inFavoritesList || up == favoritesList;
        if (inFavoritesList == inFavorites)
            row = label;
    }
    if (!row || !p.click(row, Qt::RightButton) || !p.waitFor([&] { return !p.menuEntries().isEmpty(); }))
        return entries;
    if (QMenu* menu = p.openMenu()) {
        for (QAction* action : menu->actions())
            if (!action->isSeparator() && action->isVisible())
                entries << qMakePair(action->text(), action->isEnabled());
    } else {
        for (const QString& text : p.menuEntries())
            entries << qMakePair(text, true);
    }
    p.closeMenus();
    p.waitFor([&] { return p.menuEntries().isEmpty(); });
    return entries;
}

QStringList texts(const QList<QPair<QString, bool>>& entries)
{
    QStringList list;
    for (const auto& entry : entries)
        list << entry.first + (entry.second ? QString() : QStringLiteral(" (off)"));
    return list;
}

// A contact's menu offers what fits the contact as it is now: a favourite can be removed from
// Favorites, another contact set as one; a contact is subscribed to or unsubscribed from; calls
// and chats are ended, transferred or joined only while some are under way; no room or hangout
// is joined from a contact.
TEST(ContactsJourney, AContactsMenuOffersWhatFitsTheContactsState)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_TRUE(p.click(QStringLiteral("tabButtonContacts")));
    Ulm::Sessions::SessionManagerBase* session = p.application()->currentSession();
    ASSERT_TRUE(session);
    ASSERT_TRUE(p.waitFor([&] { return p.texts(QStringLiteral("contactName")).contains(QStringLiteral("Ben Kato")); }));
    Ulm::Contacts::ContactPtr ben;
    for (const Ulm::Contacts::ContactPtr& contact : session->contactsManager()->storedContacts())
        if (contact && contact->getDisplayName() == QLatin1String("Ben Kato"))
            ben = contact;
    ASSERT_TRUE(ben);
    ASSERT_FALSE(ben->isFavourite());
    ben->unsubscribe();

    // Ben: no favourite, not subscribed, nothing under way.
    QStringList entries = texts(rowMenu(p, QStringLiteral("Ben Kato")));
    const QString all = entries.join(QLatin1Char('|'));
    EXPECT_TRUE(entries.contains(QStringLiteral("Set as Favorite"))) << all.toStdString();
    EXPECT_TRUE(entries.contains(QStringLiteral("Subscribe"))) << all.toStdString();
    for (const char* absent : {"Remove from Favorites", "Unsubscribe", "End All Calls", "End All Chats", "Transfer",
                               "Conference", "Join Hangout", "Add to Contacts", "Answer Call"})
        EXPECT_FALSE(entries.contains(QLatin1String(absent))) << absent << ": " << all.toStdString();
    // A room is joined only from a room: the entry shows, but cannot be chosen.
    EXPECT_TRUE(entries.contains(QStringLiteral("Join Room")) || entries.contains(QStringLiteral("Join Room (off)")))
        << all.toStdString();
    Ulm::Actions::Action* joinRoom =
            p.mainWindow()->menuHandler()->actionsProvider()->findAction(Ulm::Actions::Action::JoinRoom);
    ASSERT_TRUE(joinRoom);
    EXPECT_FALSE(joinRoom->isEnabled());

    // Ana, a favourite, can leave Favorites and cannot be set as one again.
    entries = texts(rowMenu(p, QStringLiteral("Ana Ortiz"), true));
    EXPECT_TRUE(entries.contains(QStringLiteral("Remove from Favorites"))) << entries.join('|').toStdString();
    EXPECT_FALSE(entries.contains(QStringLiteral("Set as Favorite"))) << entries.join('|').toStdString();

    // Subscribed, Ben offers Unsubscribe instead.
    ben->subscribe();
    entries = texts(rowMenu(p, QStringLiteral("Ben Kato")));
    EXPECT_TRUE(entries.contains(QStringLiteral("Unsubscribe"))) << entries.join('|').toStdString();
    EXPECT_FALSE(entries.contains(QStringLiteral("Subscribe"))) << entries.join('|').toStdString();
    ben->unsubscribe();

    // The entries act: Subscribe from the menu subscribes him, and Set as Favorite puts him
    // into Favorites, whose menu then offers to take him out again.
    const auto chooseFor = [&](const QString& name, const QString& entry) {
        QQuickItem* row = p.itemWithText(QStringLiteral("contactName"), name);
        return row && p.click(row, Qt::RightButton) && p.waitFor([&] { return !p.menuEntries().isEmpty(); })
               && p.chooseMenuEntry(entry) && p.waitFor([&] { return p.menuEntries().isEmpty(); });
    };
    const auto choose = [&](const QString& entry) { return chooseFor(QStringLiteral("Ben Kato"), entry); };
    ASSERT_TRUE(choose(QStringLiteral("Subscribe")));
    EXPECT_TRUE(p.waitFor([&] { return ben->isSubscribed(); }));
    ASSERT_TRUE(choose(QStringLiteral("Set as Favorite")));
    EXPECT_TRUE(p.waitFor([&] { return favourites(p).contains(QStringLiteral("Ben Kato")); }))
        << favourites(p).join('|').toStdString();
    entries = texts(rowMenu(p, QStringLiteral("Ben Kato"), true));
    EXPECT_TRUE(entries.contains(QStringLiteral("Remove from Favorites"))) << entries.join('|').toStdString();
    EXPECT_TRUE(entries.contains(QStringLiteral("Unsubscribe"))) << entries.join('|').toStdString();
    session->contactsManager()->removeFavourite(ben->getId());
    ASSERT_TRUE(p.waitFor([&] { return !favourites(p).contains(QStringLiteral("Ben Kato")); }));
    ben->unsubscribe();

    // With a call to Ana under way, Ben can be added to it or take it over, and calls can end.
    Ulm::Controllers::CommunicationSession* call =
            Ulm::Sessions::SessionScript::startCall(session, QStringLiteral("Ana Ortiz"), false, false);
    ASSERT_TRUE(call);
    ASSERT_TRUE(p.waitFor([&] { return call->callActive(); }));
    entries = texts(rowMenu(p, QStringLiteral("Ben Kato")));
    for (const char* present : {"End All Calls", "Transfer", "Conference"})
        EXPECT_TRUE(entries.contains(QLatin1String(present))) << present << ": " << entries.join('|').toStdString();
    call->close();
    EXPECT_TRUE(p.waitFor([&] { return !session->commsSessionController()->commsList().contains(call); }));
    entries = texts(rowMenu(p, QStringLiteral("Ben Kato")));
    EXPECT_FALSE(entries.contains(QStringLiteral("End All Calls"))) << entries.join('|').toStdString();
}

} // namespace

namespace {

// The open pop-up menu of the main window (a Quick Controls 1 menu of the window's menu model).
QObject* openPopupMenu(Program& p)
{
    for (QQuickWindow* window : p.windows()) {
        for (QObject* object : window->contentItem()->findChildren<QObject*>()) {
            if (object->inherits("QQuickMenu1") && object->property("__popupVisible").toBool())
                return object;
        }
    }
    return nullptr;
}

// The shown entries of a Controls 1 menu: each object with its text (a sub-menu with its title).
QList<QPair<QObject*, QString>> popupEntries(QObject* menu)
{
    QList<QPair<QObject*, QString>> entries;
    QQmlListReference items(menu, "items");
    for (int i = 0; i < items.count(); ++i) {
        QObject* entry = items.at(i);
        if (!entry || entry->inherits("QQuickMenuSeparator1") || !entry->property("visible").toBool())
            continue;
        entries << qMakePair(entry, entry->inherits("QQuickMenu1") ? entry->property("title").toString()
                                                                   : entry->property("text").toString());
    }
    return entries;
}

// A contact with a work and a mobile number: the menu's "Audio Call" opens a sub-menu of both
// numbers, and the second entry calls the mobile number; the calling window's Cancel ends it.
TEST(ContactsJourney, AudioCallOffersEachNumberAndCallsTheOneChosen)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_TRUE(p.click(QStringLiteral("tabButtonContacts")));
    QMetaObject::invokeMethod(p.item(QStringLiteral("contactsView")), "positionViewAtBeginning");
    QQuickItem* ana = nullptr;
    ASSERT_TRUE(p.waitFor([&] {
        return (ana = p.itemWithText(QStringLiteral("contactName"), QStringLiteral("Ana Ortiz"))) != nullptr;
    }));
    ASSERT_TRUE(p.click(ana, Qt::RightButton));
    QObject* menu = nullptr;
    ASSERT_TRUE(p.waitFor([&] { return (menu = openPopupMenu(p)) != nullptr; })) << "no menu";
    QObject* audioCall = nullptr;
    for (const auto& entry : popupEntries(menu))
        if (entry.second == QLatin1String("Audio Call"))
            audioCall = entry.first;
    ASSERT_TRUE(audioCall);
    ASSERT_TRUE(audioCall->inherits("QQuickMenu1")) << "Audio Call has no sub-menu";
    const QList<QPair<QObject*, QString>> numbers = popupEntries(audioCall);
    QStringList shown;
    for (const auto& entry : numbers)
        shown << entry.second;
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Work: 2145550101"), QStringLiteral("Mobile: 2145550111")}))
        << shown.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(numbers.size(), 2);

    // The second entry chosen, as a click on it does: it triggers and the menu closes.
    Ulm::Actions::Provider* actions = p.mainWindow()->menuHandler()->actionsProvider();
    const int before = actions->triggers().size();
    QMetaObject::invokeMethod(numbers.at(1).first, "trigger");
    QMetaObject::invokeMethod(menu, "__dismissAndDestroy");
    ASSERT_TRUE(p.waitFor([&] { return actions->triggers().size() > before; }));
    EXPECT_EQ(actions->triggers().last().data.getId(), Ulm::Actions::Action::AudioCall);
    EXPECT_EQ(actions->triggers().last().number, QStringLiteral("2145550111"));
    // The call is under way in the calling window; the user cancels it.
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("cancelOutgoing")); }));
    ASSERT_TRUE(p.click(QStringLiteral("cancelOutgoing")));
    EXPECT_TRUE(p.waitFor([&] { return !p.visible(QStringLiteral("cancelOutgoing")); }));
}

// The directory view (View > Directory) lists the enterprise directory below the favourites;
// typing narrows it to the typed name, and emptying the field brings the whole directory back.
TEST(ContactsJourney, TheDirectoryListsTheTypedName)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    // As the menu bar's Directory entry does.
    p.mainWindow()->showEnterpriseDirectory();
    ASSERT_TRUE(p.waitFor([&] { return p.view() == QLatin1String("directoryView"); }));
    ASSERT_TRUE(p.waitFor([&] { return p.texts(QStringLiteral("contactName")).contains(QStringLiteral("Alice Moreau")); }))
        << p.texts(QStringLiteral("contactName")).join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(p.click(QStringLiteral("searchField")));
    p.type(QStringLiteral("priya"));
    EXPECT_TRUE(p.waitFor([&] { return contactsSection(p) == QStringList{QStringLiteral("Priya Raman")}; }))
        << contactsSection(p).join(QLatin1Char('|')).toStdString();
    p.press(Qt::Key_A, Qt::ControlModifier);
    p.press(Qt::Key_Backspace);
    EXPECT_TRUE(p.waitFor([&] { return p.texts(QStringLiteral("contactName")).contains(QStringLiteral("Alice Moreau")); }))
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
    // The contacts of no group first, by name; then each group's header and its members. The list
    // fills as the contacts and the groups come in: it is read until it is whole.
    const QStringList rows = {QStringLiteral("Gina Park"), QStringLiteral("Gus Okafor"), QStringLiteral("Lena Marsh"),
                              QStringLiteral("Omar Reyes"), QStringLiteral("[Design team (3)]"),
                              QStringLiteral("Ana Ortiz"), QStringLiteral("Ben Kato"), QStringLiteral("Eli Voss"),
                              QStringLiteral("[Support desk (4)]"), QStringLiteral("Cleo Marsh"),
                              QStringLiteral("Dev Patel"), QStringLiteral("Eli Voss"), QStringLiteral("Tara Nolan"),
                              QStringLiteral("[Family (2)]"), QStringLiteral("Fay Reyes"), QStringLiteral("Hal Nguyen")};
    QStringList shown;
    ASSERT_TRUE(p.waitFor([&] { return (shown = contactsRows(p)) == rows; })) << shown.join(QLatin1Char('|')).toStdString();
    const int family = rows.indexOf(QStringLiteral("[Family (2)]"));

    // A click folds Family: its members go, its header stays and says it can be unfolded.
    // The header is looked up afresh for each click and check: a list that changes may make its
    // rows anew.
    QQuickItem* header = nullptr;
    ASSERT_TRUE(p.waitFor([&] {
        return (header = groupHeader(p, QStringLiteral("Family"))) && header->property("expanded").toBool() &&
            p.click(header);
    }));
    EXPECT_TRUE(p.waitFor([&] { return (shown = contactsRows(p)) == rows.mid(0, family + 1); }))
        << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(p.waitFor([&] {
        header = groupHeader(p, QStringLiteral("Family"));
        return header && !header->property("expanded").toBool();
    }));
    // A second click unfolds it.
    ASSERT_TRUE(p.waitFor([&] { return (header = groupHeader(p, QStringLiteral("Family"))) && p.click(header); }));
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

namespace {

// The user's groups in the order the Contacts section shows them.
QStringList groupOrder(Program& p)
{
    QStringList groups;
    for (const QString& row : contactsRows(p))
        if (row.startsWith(QLatin1Char('[')))
            groups << row.mid(1, row.lastIndexOf(QLatin1String(" (")) - 1);
    return groups;
}

// A right click on the group's header opens its menu; the entry is chosen there.
bool chooseForGroup(Program& p, const QString& group, const QString& entry)
{
    QQuickItem* header = nullptr;
    if (!p.waitFor([&] { return (header = groupHeader(p, group)) && p.click(header, Qt::RightButton); })
        || !p.waitFor([&] { return p.menuEntries().contains(entry); }))
        return false;
    return p.chooseMenuEntry(entry);
}

// A group's menu moves it among the user's groups: the list shows the new order at once, and the
// order is the one the next sign-in shows; the group moved back, the demo's order is there again.
TEST(ContactsJourney, AGroupsMenuMovesItAndTheOrderIsKept)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_TRUE(p.click(QStringLiteral("tabButtonContacts")));
    const QStringList demo = {QStringLiteral("Design team"), QStringLiteral("Support desk"), QStringLiteral("Family")};
    ASSERT_TRUE(p.waitFor([&] { return groupOrder(p) == demo; })) << groupOrder(p).join(QLatin1Char('|')).toStdString();

    // The last group offers no move down; it moves up one place, then to the first.
    QQuickItem* family = nullptr;
    ASSERT_TRUE(p.waitFor([&] {
        return (family = groupHeader(p, QStringLiteral("Family"))) && p.click(family, Qt::RightButton);
    }));
    ASSERT_TRUE(p.waitFor([&] { return p.menuEntries().contains(QStringLiteral("Move Up")); }));
    EXPECT_FALSE(p.menuEntries().contains(QStringLiteral("Move Down"))) << p.menuEntries().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(p.chooseMenuEntry(QStringLiteral("Move Up")));
    EXPECT_TRUE(p.waitFor([&] {
        return groupOrder(p) == QStringList{QStringLiteral("Design team"), QStringLiteral("Family"), QStringLiteral("Support desk")};
    })) << groupOrder(p).join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(chooseForGroup(p, QStringLiteral("Family"), QStringLiteral("Move First")));
    const QStringList moved = {QStringLiteral("Family"), QStringLiteral("Design team"), QStringLiteral("Support desk")};
    EXPECT_TRUE(p.waitFor([&] { return groupOrder(p) == moved; })) << groupOrder(p).join(QLatin1Char('|')).toStdString();

    // The next sign-in shows the order the user left.
    ASSERT_TRUE(p.signOut());
    ASSERT_TRUE(Program::signedIn().ready()) << p.why().toStdString();
    ASSERT_TRUE(p.click(QStringLiteral("tabButtonContacts")));
    EXPECT_TRUE(p.waitFor([&] { return groupOrder(p) == moved; })) << groupOrder(p).join(QLatin1Char('|')).toStdString();

    // Moved down and last, the demo's order is back.
    ASSERT_TRUE(chooseForGroup(p, QStringLiteral("Design team"), QStringLiteral("Move Down")));
    EXPECT_TRUE(p.waitFor([&] {
        return groupOrder(p) == QStringList{QStringLiteral("Family"), QStringLiteral("Support desk"), QStringLiteral("Design team")};
    })) << groupOrder(p).join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(chooseForGroup(p, QStringLiteral("Family"), QStringLiteral("Move Last")));
    ASSERT_TRUE(chooseForGroup(p, QStringLiteral("Design team"), QStringLiteral("Move First")));
    EXPECT_TRUE(p.waitFor([&] { return groupOrder(p) == demo; })) << groupOrder(p).join(QLatin1Char('|')).toStdString();
}

// The contact card's star and the list's show one favourite state: starred on the card, the
// contact is in Favorites at once; taken off there (answered Yes), it leaves them at once.
TEST(ContactsJourney, TheCardsStarStarsTheContactInTheListAtOnce)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_TRUE(p.click(QStringLiteral("tabButtonContacts")));
    ASSERT_TRUE(p.waitFor([&] { return p.itemWithText(QStringLiteral("contactName"), QStringLiteral("Ben Kato")); }));
    ASSERT_FALSE(favourites(p).contains(QStringLiteral("Ben Kato")));
    ASSERT_TRUE(p.click(p.itemWithText(QStringLiteral("contactName"), QStringLiteral("Ben Kato"))));
    ASSERT_TRUE(p.waitFor([&] {
        return p.visible(QStringLiteral("favouriteButton")) && p.text(QStringLiteral("cardName")) == QStringLiteral("Ben Kato");
    })) << p.text(QStringLiteral("cardName")).toStdString();
    ASSERT_TRUE(p.click(QStringLiteral("favouriteButton")));
    for (QQuickItem* b : p.items(QStringLiteral("favouriteButton"))) {
        QObject* card = b; while (card && !card->property("favourite").isValid()) card = card->parent();
        QQuickItem* up = b; while (up->parentItem() && up->objectName() != "cardRoot") up = up->parentItem();
        if (auto* c = qobject_cast<Ulm::Contacts::IContact*>(card ? card->property("contact").value<QObject*>() : nullptr))
            qWarning() << "DIAG contact" << c->getId() << c->getPropertiesForKeys({}) << c->getTypedEntries();
        for (const auto& st : p.application()->currentSession()->contactsManager()->storedContacts())
            if (st->getDisplayName() == QStringLiteral("Rhea Novak"))
                qWarning() << "DIAG stored" << st.data() << st->getId() << st->getPropertiesForKeys({});
        qWarning() << "DIAG button" << b->isVisible() << (card ? card->property("favourite") : QVariant())
                   << (card && card->property("contact").value<QObject*>() ? card->property("contact").value<QObject*>()->property("allTelephoneNumbers") : QVariant());
    }
    EXPECT_TRUE(p.waitFor([&] { return favourites(p).contains(QStringLiteral("Ben Kato")); }))
        << favourites(p).join(QLatin1Char('|')).toStdString();

    ASSERT_TRUE(p.click(QStringLiteral("favouriteButton")));
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("tesselDialogConfirm")); }));
    ASSERT_TRUE(p.click(QStringLiteral("tesselDialogConfirm")));
    EXPECT_TRUE(p.waitFor([&] { return !favourites(p).contains(QStringLiteral("Ben Kato")); }))
        << favourites(p).join(QLatin1Char('|')).toStdString();
}

} // namespace

namespace {

// A contact's card shows its numbers as the rest of the program does: a ten-digit number in dotted
// groups, an extension as it is ("4104", never "410.4").
TEST(ContactsJourney, TheCardShowsATenDigitNumberDottedAndAnExtensionAsItIs)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_TRUE(p.click(QStringLiteral("tabButtonContacts")));
    ASSERT_TRUE(p.click(QStringLiteral("searchField")));
    p.type(QStringLiteral("Dev"));
    ASSERT_TRUE(p.waitFor([&] {
        QQuickItem* dev = p.itemWithText(QStringLiteral("contactName"), QStringLiteral("Dev Patel"));
        return dev && p.click(dev);
    }));
    QStringList values;
    EXPECT_TRUE(p.waitFor([&] {
        values = p.texts(QStringLiteral("fieldValue"));
        return p.text(QStringLiteral("cardName")) == QStringLiteral("Dev Patel")
            && values.contains(QStringLiteral("214.555.0104")) && values.contains(QStringLiteral("4104"));
    })) << values.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(values.contains(QStringLiteral("410.4"))) << values.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(p.click(QStringLiteral("searchField")));
    p.press(Qt::Key_A, Qt::ControlModifier);
    p.press(Qt::Key_Backspace);
}

// A number added on a contact's card is one of the contact's numbers: the core finds the contact
// by it, so a call to it from the card goes under the contact's name, in the tab and on the
// call's card, as a call to the contact's other numbers does.
TEST(ContactsJourney, ANumberAddedOnTheCardIsTheContactsAndItsCallGoesUnderTheContactsName)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_TRUE(p.click(QStringLiteral("tabButtonContacts")));
    ASSERT_TRUE(p.click(QStringLiteral("searchField")));
    p.type(QStringLiteral("Cleo"));
    ASSERT_TRUE(p.waitFor([&] {
        QQuickItem* cleo = p.itemWithText(QStringLiteral("contactName"), QStringLiteral("Cleo Marsh"));
        return cleo && p.click(cleo);
    }));
    ASSERT_TRUE(p.waitFor([&] {
        return p.text(QStringLiteral("cardName")) == QStringLiteral("Cleo Marsh") && p.visible(QStringLiteral("editButton"));
    })) << p.text(QStringLiteral("cardName")).toStdString();

    // Edit: "+" beside her mobile number gives a new number field, which takes the new number.
    ASSERT_TRUE(p.click(QStringLiteral("editButton")));
    QQuickItem* mobile = nullptr;
    ASSERT_TRUE(p.waitFor([&] { return (mobile = p.itemWithText(QStringLiteral("valueField"), QStringLiteral("2145550103"))); }))
        << p.texts(QStringLiteral("valueField")).join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(p.click(p.sibling(mobile, QStringLiteral("addFieldButton"))));
    QQuickItem* added = nullptr;
    ASSERT_TRUE(p.waitFor([&] {
        for (QQuickItem* field : p.items(QStringLiteral("valueField")))
            if (field->isVisible() && field->property("text").toString().isEmpty()
                && field->property("placeholderText").toString() == QStringLiteral("Enter Number"))
                added = field;
        return added != nullptr;
    })) << p.texts(QStringLiteral("valueField")).join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(p.click(added));
    p.type(QStringLiteral("2145550199"));
    ASSERT_TRUE(p.waitFor([&] { return p.item(QStringLiteral("saveButton"))->isEnabled(); }));
    ASSERT_TRUE(p.click(QStringLiteral("saveButton")));
    // "Contact Saved" with its one button, OK.
    ASSERT_TRUE(p.waitFor([&] {
        return p.visible(QStringLiteral("tesselDialogCancel"))
            && p.text(QStringLiteral("tesselDialogText")) == QStringLiteral("The contact was saved to your contact list.");
    })) << p.text(QStringLiteral("tesselDialogText")).toStdString();
    ASSERT_TRUE(p.click(QStringLiteral("tesselDialogCancel")));

    // The card shows the number, and its call button calls it.
    QQuickItem* number = nullptr;
    ASSERT_TRUE(p.waitFor([&] {
        return !p.visible(QStringLiteral("saveButton"))
            && (number = p.itemWithText(QStringLiteral("fieldValue"), QStringLiteral("214.555.0199")));
    })) << p.texts(QStringLiteral("fieldValue")).join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(p.click(p.sibling(number, QStringLiteral("callButton"))));
    QStringList titles;
    EXPECT_TRUE(p.waitFor([&] {
        titles = p.texts(QStringLiteral("communicationTabTitle"));
        return p.visible(QStringLiteral("callModalTitle")) && titles.contains(QStringLiteral("Cleo Marsh"))
            && p.text(QStringLiteral("cardName")) == QStringLiteral("Cleo Marsh");
    })) << titles.join(QLatin1Char('|')).toStdString() << " / " << p.text(QStringLiteral("cardName")).toStdString();
    for (const QString& shown : {QStringLiteral("2145550199"), QStringLiteral("214.555.0199")})
        EXPECT_FALSE(titles.contains(shown)) << titles.join(QLatin1Char('|')).toStdString();

    // The number is hers in the core too, by its digits whatever the formatting.
    Ulm::Sessions::SessionManagerBase* session = p.application()->currentSession();
    ASSERT_NE(session, nullptr);
    const Ulm::Contacts::ContactPtr holder =
            session->contactsManager()->getContactByPhoneNumberKorvel(QStringLiteral("+1 (214) 555-0199"), false);
    ASSERT_FALSE(holder.isNull());
    EXPECT_EQ(holder->getDisplayName(), QStringLiteral("Cleo Marsh"));

    ASSERT_TRUE(p.click(QStringLiteral("tabButtonContacts")));
    ASSERT_TRUE(p.click(QStringLiteral("searchField")));
    p.press(Qt::Key_A, Qt::ControlModifier);
    p.press(Qt::Key_Backspace);
}

} // namespace

namespace {

// The card's first number field (the work number a new card starts with), not its notes.
QQuickItem* firstNumberField(Program& p)
{
    for (QQuickItem* field : p.items(QStringLiteral("valueField")))
        if (field->isVisible() && field->property("placeholderText").toString() == QStringLiteral("Enter Number"))
            return field;
    return nullptr;
}

// A contact made from the Contacts view's "New contact" is, once saved, the stored contact its tab
// and card show: the tab takes its name, the card offers its favourite star, the star moves it in
// and out of Favorites at once, and the contact and its star are there at the next sign-in.
TEST(ContactsJourney, ANewContactsTabAndCardAreTheStoredContactOnceSaved)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_TRUE(p.click(QStringLiteral("tabButtonContacts")));
    ASSERT_TRUE(p.waitFor([&] { return p.texts(QStringLiteral("contactName")).contains(QStringLiteral("Ben Kato")); }));
    ASSERT_TRUE(p.click(QStringLiteral("newContactButton")));
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("nameField")) && firstNumberField(p); }));
    EXPECT_TRUE(p.waitFor([&] {
        return p.texts(QStringLiteral("communicationTabTitle")).contains(QStringLiteral("New Contact"));
    }));
    ASSERT_TRUE(p.click(QStringLiteral("nameField")));
    p.type(QStringLiteral("Rhea Novak"));
    ASSERT_TRUE(p.click(firstNumberField(p)));
    p.type(QStringLiteral("2145550178"));
    ASSERT_TRUE(p.waitFor([&] { return p.item(QStringLiteral("saveButton"))->isEnabled(); }));
    ASSERT_TRUE(p.click(QStringLiteral("saveButton")));

    // The tab is the contact's now, and the contact is in the list (not among the favourites).
    EXPECT_TRUE(p.waitFor([&] {
        const QStringList titles = p.texts(QStringLiteral("communicationTabTitle"));
        return titles.contains(QStringLiteral("Rhea Novak")) && !titles.contains(QStringLiteral("New Contact"));
    })) << p.texts(QStringLiteral("communicationTabTitle")).join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(p.click(QStringLiteral("tabButtonContacts")));
    ASSERT_TRUE(p.waitFor([&] { return contactsSection(p).contains(QStringLiteral("Rhea Novak")); }))
        << p.texts(QStringLiteral("contactName")).join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(favourites(p).contains(QStringLiteral("Rhea Novak")));

    // Its card, in its tab, has the star; the star stars the contact in the list at once.
    QQuickItem* tab = p.itemWithText(QStringLiteral("communicationTabTitle"), QStringLiteral("Rhea Novak"));
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(p.click(tab));
    ASSERT_TRUE(p.waitFor([&] {
        return p.text(QStringLiteral("cardName")) == QStringLiteral("Rhea Novak") && p.visible(QStringLiteral("favouriteButton"));
    })) << p.text(QStringLiteral("cardName")).toStdString();
    ASSERT_TRUE(p.click(QStringLiteral("favouriteButton")));
    EXPECT_TRUE(p.waitFor([&] { return favourites(p).contains(QStringLiteral("Rhea Novak")); }))
        << favourites(p).join(QLatin1Char('|')).toStdString();
    // One contact: the favourite is the contact of the list, no second one.
    EXPECT_TRUE(p.waitFor([&] { return contactsSection(p).count(QStringLiteral("Rhea Novak")) == 1; }))
        << p.texts(QStringLiteral("contactName")).join(QLatin1Char('|')).toStdString();

    // At the next sign-in it is there, still a favourite, with its number; its star takes it out
    // of Favorites.
    ASSERT_TRUE(p.signOut());
    ASSERT_TRUE(Program::signedIn().ready()) << p.why().toStdString();
    ASSERT_TRUE(p.click(QStringLiteral("tabButtonContacts")));
    EXPECT_TRUE(p.waitFor([&] { return favourites(p).contains(QStringLiteral("Rhea Novak")); }))
        << favourites(p).join(QLatin1Char('|')).toStdString();
    QQuickItem* rhea = p.itemWithText(QStringLiteral("contactName"), QStringLiteral("Rhea Novak"));
    ASSERT_NE(rhea, nullptr);
    ASSERT_TRUE(p.click(rhea));
    ASSERT_TRUE(p.waitFor([&] {
        return p.text(QStringLiteral("cardName")) == QStringLiteral("Rhea Novak") && p.visible(QStringLiteral("favouriteButton"))
            && p.texts(QStringLiteral("fieldValue")).contains(QStringLiteral("214.555.0178"));
    })) << p.texts(QStringLiteral("fieldValue")).join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(p.click(QStringLiteral("favouriteButton")));
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("tesselDialogConfirm")); }));
    ASSERT_TRUE(p.click(QStringLiteral("tesselDialogConfirm")));
    EXPECT_TRUE(p.waitFor([&] { return !favourites(p).contains(QStringLiteral("Rhea Novak")); }))
        << favourites(p).join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(contactsSection(p).contains(QStringLiteral("Rhea Novak")));
}

} // namespace

namespace {

// The contact card of the contact the contacts view's search finds by the name.
bool openCardOf(Program& p, const QString& search, const QString& name)
{
    if (!p.click(QStringLiteral("tabButtonContacts")) || !p.click(QStringLiteral("searchField")))
        return false;
    p.press(Qt::Key_A, Qt::ControlModifier);
    p.type(search);
    return p.waitFor([&] {
        QQuickItem* row = p.itemWithText(QStringLiteral("contactName"), name);
        return row && p.click(row);
    }) && p.waitFor([&] { return p.text(QStringLiteral("cardName")) == name && p.visible(QStringLiteral("editButton")); });
}

// The star of a contact with several numbers asks which becomes the default: the numbers are
// shown as everywhere, an extension as it is.
TEST(ContactsJourney, TheDefaultNumberMenuShowsTheNumbersInTheOneFormat)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_TRUE(p.click(QStringLiteral("tabButtonContacts")));
    // The user scrolls down to his row.
    QQuickItem* view = p.item(QStringLiteral("contactsView"));
    ASSERT_NE(view, nullptr);
    QMetaObject::invokeMethod(view, "positionViewAtBeginning");
    // Rows may still be coming in, and a row may be made anew meanwhile: the star is looked for
    // again until it is clicked where it rests.
    ASSERT_TRUE(p.waitFor([&] {
        QQuickItem* dev = p.itemWithText(QStringLiteral("contactName"), QStringLiteral("Dev Patel"));
        if (dev && dev->isVisible()) {
            const QPointF at = dev->mapToItem(view, QPointF(0, dev->height()));
            if (at.y() > 0 && at.y() < view->height())
                return p.click(p.sibling(dev, QStringLiteral("favoriteStar")));
        }
        // Down by a row's height, back at the top past the end.
        const qreal top = view->property("originY").toReal();
        const qreal end = top + view->property("contentHeight").toReal() - view->height();
        const qreal next = view->property("contentY").toReal() + 40;
        view->setProperty("contentY", next > end + 1 ? top : next);
        return false;
    }));
    QStringList entries;
    EXPECT_TRUE(p.waitFor([&] {
        entries.clear();
        for (QQuickItem* entry : p.items(QStringLiteral("defaultNumberEntry")))
            if (entry->isVisible())
                entries << entry->property("text").toString();
        return entries == QStringList{QStringLiteral("214.555.0104"), QStringLiteral("4104")};
    })) << entries.join(QLatin1Char('|')).toStdString();
    p.press(Qt::Key_Escape);
}

// "Add to contact" › "Add to existing contact" of a number typed as a recipient names the number
// as numbers are shown everywhere.
TEST(ContactsJourney, AddingATypedNumberToAContactNamesItInTheOneFormat)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_TRUE(p.click(QStringLiteral("tabButtonMessages")));
    ASSERT_TRUE(p.click(QStringLiteral("newMessageButton")));
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("composerToField")); }));
    ASSERT_TRUE(p.click(QStringLiteral("composerToField")));
    p.type(QStringLiteral("2145550177"));
    QQuickItem* add = nullptr;
    ASSERT_TRUE(p.waitFor([&] { return (add = p.itemShowing(QStringLiteral("Add to contact"))) && add->isVisible(); }));
    ASSERT_TRUE(p.click(add));
    QQuickItem* existing = nullptr;
    ASSERT_TRUE(p.waitFor([&] {
        return (existing = p.itemShowing(QStringLiteral("Add to existing contact"))) && existing->isVisible();
    }));
    ASSERT_TRUE(p.click(existing));
    EXPECT_TRUE(p.waitFor([&] { return p.text(QStringLiteral("recipientsLabel")) == QStringLiteral("Add 214.555.0177 to:"); }))
        << p.text(QStringLiteral("recipientsLabel")).toStdString();
}

// A number removed on the card is no longer the contact's: the contact is not found by it and
// the call to it is no longer under the contact's name, also at the next sign-in.
TEST(ContactsJourney, ANumberRemovedOnTheCardNoLongerFindsTheContactNorNamesItsCalls)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    const auto holder = [&] {
        Ulm::Sessions::SessionManagerBase* session = p.application()->currentSession();
        const Ulm::Contacts::ContactPtr found = session && session->contactsManager()
            ? session->contactsManager()->getContactByPhoneNumberKorvel(QStringLiteral("214.555.0103"), false)
            : Ulm::Contacts::ContactPtr();
        return found && !found->isTemporary() ? found->getDisplayName() : QString();
    };
    const auto callRows = [&] {
        if (!p.click(QStringLiteral("tabButtonCalls")))
            return QStringList();
        p.settle();
        return p.texts(QStringLiteral("rowName"));
    };
    ASSERT_EQ(holder(), QStringLiteral("Cleo Marsh"));
    ASSERT_TRUE(p.waitFor([&] { return callRows().contains(QStringLiteral("Cleo Marsh")); }))
        << callRows().join(QLatin1Char('|')).toStdString();

    // Edit: her mobile number emptied, then Save.
    ASSERT_TRUE(openCardOf(p, QStringLiteral("Cleo"), QStringLiteral("Cleo Marsh")));
    ASSERT_TRUE(p.click(QStringLiteral("editButton")));
    QQuickItem* mobile = nullptr;
    ASSERT_TRUE(p.waitFor([&] { return (mobile = p.itemWithText(QStringLiteral("valueField"), QStringLiteral("2145550103"))); }))
        << p.texts(QStringLiteral("valueField")).join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(p.click(mobile));
    p.press(Qt::Key_A, Qt::ControlModifier);
    p.press(Qt::Key_Backspace);
    ASSERT_TRUE(p.waitFor([&] { return mobile->property("text").toString().isEmpty(); }));
    ASSERT_TRUE(p.waitFor([&] { return p.item(QStringLiteral("saveButton"))->isEnabled(); }));
    ASSERT_TRUE(p.click(QStringLiteral("saveButton")));
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("tesselDialogCancel")); }))
        << p.text(QStringLiteral("tesselDialogText")).toStdString();
    ASSERT_TRUE(p.click(QStringLiteral("tesselDialogCancel")));
    ASSERT_TRUE(p.waitFor([&] { return !p.visible(QStringLiteral("saveButton")); }));

    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start == 0 ? "after the save" : "at the next sign-in");
        EXPECT_TRUE(p.waitFor([&] { return holder().isEmpty(); })) << holder().toStdString();
        QStringList rows;
        EXPECT_TRUE(p.waitFor([&] {
            rows = callRows();
            return rows.contains(QStringLiteral("214.555.0103")) && !rows.contains(QStringLiteral("Cleo Marsh"));
        })) << rows.join(QLatin1Char('|')).toStdString();
        if (start == 0) {
            ASSERT_TRUE(p.signOut());
            ASSERT_TRUE(Program::signedIn().ready()) << p.why().toStdString();
        }
    }
    ASSERT_TRUE(openCardOf(p, QStringLiteral("Cleo"), QStringLiteral("Cleo Marsh")));
    EXPECT_FALSE(p.texts(QStringLiteral("fieldValue")).contains(QStringLiteral("214.555.0103")))
        << p.texts(QStringLiteral("fieldValue")).join(QLatin1Char('|')).toStdString();
}

} // namespace
