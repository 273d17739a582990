// The main window's lists driven through its own QML: a conversation of a number that no stored
// contact holds, the contacts view's search, type and group filters and favourite stars, the
// new-message composer's contacts, and the keys of the history list.
#include "outside/ulm/Utils/SettingsValueBool.h"
#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Contacts/Contact.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/MediaEngine/AudioPlayer.h"
#include "outside/ulm/Models/SelectionHandler.h"
#include "outside/ulm/Models/Timeline.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "tests/ui/SessionWindow.h"
#include "ui/pc/Utils/Sounds/Players.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"
#include "ui/pc/Utils/ContactSelectionHandler.h"
#include "ui/pc/Utils/WindowManagerChatHelper.h"
#include "ui/pc/Utils/Search/SearchManager.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/libqml/components/MainWindow.h"

#include <QDateTime>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include "ui/pc/Utils/MenuHandler.h"
#include <QMenu>
#include <QAction>
#include <gtest/gtest.h>

#include <functional>

namespace {

using Ulm::Actions::Action;
using Ulm::Actions::Provider;
using Ulm::Contacts::Contact;

// Neither number appears among those storeContacts hands out. The tests that expect a temporary
// contact rest on that, so keep both numbers out of the list of people below.
const QString kUnknownA = QStringLiteral("2125550111");
const QString kUnknownB = QStringLiteral("2125550112");

// The session's stored contacts: one of each source, two of the product's own directory in two
// departments; Ona has two numbers.
void storeContacts(Ulm::Sessions::SessionManagerBase* session)
{
    Ulm::Contacts::Contacts* contacts = session->contactsManager().data();
    struct Person {
        const char* id;
        const char* name;
        const char* type;
        const char* department;
        // Pairs in the shape setTypedEntries takes, with the number itself second. Their order
        // matters: the favourites test picks index 1 of the number menu and expects Ona's second
        // number, 2145550115.
        QList<QPair<int, QString>> numbers;
    };
    // The ids are used as literals by the tests, "4" for Otto and "5" for Ona. The people are
    // stored out of alphabetical order (Lena, Gus, Olga, Otto, Ona) while the view is expected to
    // show Gus, Lena, Olga, Ona, Otto, so the name checks also cover the sorting.
    const Person people[] = {
        {"1", "Lena Local", "", "", {{27, QStringLiteral("2145550101")}}},
        {"2", "Gus Google", "googleContact", "", {{27, QStringLiteral("2145550102")}}},
        {"3", "Olga Outlook", "outlookContact", "", {{27, QStringLiteral("2145550103")}}},
        {"4", "Otto Own", "tesselContact", "Sales", {{27, QStringLiteral("2145550104")}}},
        {"5", "Ona Own", "tesselContact", "Design",
         {{27, QStringLiteral("2145550105")}, {28, QStringLiteral("2145550115")}}},
    };
    QList<QSharedPointer<Contact>> made;
    for (const Person& p : people) {
        auto contact = QSharedPointer<Contact>::create(QLatin1String(p.id));
        contact->setNames(QString(), QString(), QString(), QLatin1String(p.name));
        contact->setTypedEntries(p.numbers);
        // Lena's type is the empty string, and the "Local" filter is expected to show her alone,
        // so an empty type is what counts as local here.
        contact->setCardField("contactType", QLatin1String(p.type));
        contact->setCardField("department", QLatin1String(p.department));
        made << contact;
    }
    contacts->putContacts(made);
}

// Brings up the main window over the stored contacts and finds its QML items by object name. The
// helpers walk the item tree anew on each call instead of keeping pointers, because a list may
// create and destroy its row items whenever its model or filter changes.
struct ListsWindow : UiTest::SessionWindow {
    ListsWindow() : UiTest::SessionWindow(storeContacts)
    {
        activate();
        window->resize(1000, 900);
        window->show();
        // The result is kept in a member because gtest's fatal assertions cannot be used in a
        // constructor. Tests that send mouse or key events assert it before they start.
        exposed = QTest::qWaitForWindowExposed(window.get(), 30000);
    }
    // Appends the descendants depth first, a parent ahead of its own children, and leaves out the
    // starting item. It follows childItems, the visual tree, since items made by a view need not
    // be QObject children of what they are drawn in.
    static void collect(QQuickItem* item, QList<QQuickItem*>& all)
    {
        for (QQuickItem* child : item->childItems()) {
            all << child;
            collect(child, all);
        }
    }
    // A null top gives an empty list, so a caller may pass on a failed lookup. In shownNames, for
    // example, a missing favourites view simply means that no name counts as a favourite.
    QList<QQuickItem*> itemsUnder(QQuickItem* top) const
    {
        QList<QQuickItem*> all;
        if (top)
            collect(top, all);
        return all;
    }
    // Gives the first match in tree order, hidden items included, or null. A null "under" means
    // the whole window, so test a looked-up parent before passing it on if the search must stay
    // inside it.
    QQuickItem* item(const QString& name, QQuickItem* under = nullptr) const
    {
        for (QQuickItem* candidate : itemsUnder(under ? under : window->contentItem()))
            if (candidate->objectName() == name)
                return candidate;
        return nullptr;
    }
    // Looks at visibility flags up the parent chain, not at clipping or scrolling, so a row
    // scrolled out of view still counts as visible. For a null target the loop does not run and
    // the result is true, which is why click tests the pointer first.
    bool visibleInWindow(QQuickItem* target) const
    {
        for (QQuickItem* at = target; at; at = at->parentItem())
            if (!at->isVisible())
                return false;
        return true;
    }
    // The names the contacts section shows, favourites apart.
    QStringList shownNames(bool favorites) const
    {
        // The image is thrown away. Grabbing renders a frame, which carries out pending layout, so
        // the rows read below match the current state of the model.
        window->grabWindow();
        QQuickItem* lists = item(QStringLiteral("contactLists"));
        QQuickItem* favoritesView = item(QStringLiteral("favoritesView"), lists);
        // The favourites lie inside contactLists too, so one walk over it meets both sections.
        // Membership in this list tells a favourite's label from the same contact's label in the
        // main section.
        const QList<QQuickItem*> inFavorites = itemsUnder(favoritesView);
        QStringList names;
        for (QQuickItem* candidate : itemsUnder(lists)) {
            if (candidate->objectName() != QLatin1String("contactName") || !visibleInWindow(candidate))
                continue;
            // With favorites true this keeps labels inside the favourites view, with false those
            // outside it. The names come out in tree order, and waitForNames compares them in that
            // order.
            if (inFavorites.contains(candidate) == favorites)
                names << candidate->property("text").toString();
        }
        return names;
    }
    // The row item of the contacts section (or the favourites) that shows the name.
    QQuickItem* rowOf(const QString& name, bool favorites) const
    {
        // Unlike shownNames this renders no frame first, so call it once the wanted names are
        // known to be shown, for instance after waitForNames. The result is the label's direct
        // parent, and clickStar relies on the star lying under that same item.
        QQuickItem* lists = item(QStringLiteral("contactLists"));
        const QList<QQuickItem*> inFavorites = itemsUnder(item(QStringLiteral("favoritesView"), lists));
        for (QQuickItem* candidate : itemsUnder(lists))
            if (candidate->objectName() == QLatin1String("contactName") && visibleInWindow(candidate)
                && candidate->property("text").toString() == name && inFavorites.contains(candidate) == favorites)
                return candidate->parentItem();
        return nullptr;
    }
    void clickItem(QQuickItem* target, Qt::MouseButton button = Qt::LeftButton) const
    {
        // Rendering first settles the geometry, so the centre computed next is where the item
        // really is. Without it a row that has just moved could be clicked at its old place.
        window->grabWindow();
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(window.get(), button, Qt::NoModifier, centre.toPoint());
    }
    // Reports a missing or hidden item as false instead of asserting, because gtest's fatal
    // assertions work only in functions that return void. Callers wrap the call in ASSERT_TRUE.
    bool click(const char* name) const
    {
        QQuickItem* target = item(QLatin1String(name));
        if (!target || !visibleInWindow(target))
            return false;
        clickItem(target);
        return true;
    }
    bool clickStar(const QString& contactName, bool favorites) const
    {
        QQuickItem* row = rowOf(contactName, favorites);
        // The row is tested before the lookup because item() takes null as the whole window and
        // could then return the star of another contact.
        QQuickItem* star = row ? item(QStringLiteral("favoriteStar"), row) : nullptr;
        if (!star)
            return false;
        clickItem(star);
        return true;
    }
    void type(const QString& text) const
    {
        // Sets the text property directly instead of sending key events, so the field needs no
        // focus. It must exist in the current view, as the pointer is used without a test.
        QQuickItem* field = item(QStringLiteral("searchField"));
        field->setProperty("text", text);
    }
    // Waits until the shown contacts are the expected ones (the search applies after a pause).
    bool waitForNames(const QStringList& expected, bool favorites = false) const
    {
        // Polls for up to five seconds and reads the names afresh each time. It returns at once if
        // they already match, so it waits for a change only when the expected names differ from
        // those on show.
        return QTest::qWaitFor([&] { return shownNames(favorites) == expected; }, 5000);
    }
    bool chooseFilter(const char* label) const
    {
        // The toggle is pressed only while the bar is hidden, so several filters can be chosen in
        // a row without touching it again.
        if (!item(QStringLiteral("filterBar"))->isVisible() && !click("filterToggle"))
            return false;
        // The label completes the object name: "Cloud" clicks "filterEntryCloud". The temporary
        // byte array lives until the end of the full expression, so the pointer stays valid
        // throughout the click.
        return click((QByteArray("filterEntry") + label).constData());
    }
    Ulm::Contacts::IContact* contact(const char* id) const
    {
        // The raw pointer owns nothing. The tests use it to read the contact's state and to
        // compare identity with what QML and the selection hold.
        return session->contactsManager()->getContact(QString::fromLatin1(id)).data();
    }
    Provider& provider() const { return *window->contactActionsProvider(); }
    QList<Provider::Trigger> takeTriggers() const
    {
        // Copied before the clearing, so that a later wait for a non-empty list ends on a new
        // trigger and not on one already looked at.
        const QList<Provider::Trigger> triggers = provider().triggers();
        provider().clearTriggers();
        return triggers;
    }
    // The pop-up confirmation the root raised last, answered.
    void answer(bool yes) const
    {
        // Calls the root's QML function by name in place of a button press. Untyped QML functions
        // take QVariant arguments, hence the wrapping of the text tag.
        QMetaObject::invokeMethod(window->rootObject(), yes ? "confirmCallback" : "cancelCallback",
                                  Q_ARG(QVariant, QStringLiteral("removeFavorite")));
    }
    QList<QQuickItem*> historyRows() const
    {
        window->grabWindow();
        QList<QQuickItem*> rows;
        // Rows are told from other items in the list by having a historyContainer property and a
        // non-null entry object, not by an object name.
        for (QQuickItem* candidate : itemsUnder(item(QStringLiteral("historyList"))))
            if (candidate->property("historyContainer").isValid() && candidate->property("entry").value<QObject*>()
                && visibleInWindow(candidate))
                rows << candidate;
        // The order of child items need not follow the order on screen, so the rows are sorted
        // from top to bottom. The tests count on the first one being the topmost.
        std::sort(rows.begin(), rows.end(), [](QQuickItem* a, QQuickItem* b) { return a->y() < b->y(); });
        return rows;
    }
    void addConversations() const
    {
        // The second conversation is 60 seconds older, which puts the one with kUnknownA on top.
        // The tests depend on that: a click on the first row must open kUnknownA, and Down from
        // there kUnknownB.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        window->getTimelineModel()->takeChats({{QStringLiteral("chat-a"), {kUnknownA}, QStringLiteral("first"), now, {}},
                                               {QStringLiteral("chat-b"), {kUnknownB}, QStringLiteral("second"),
                                                now.addSecs(-60), {}}});
    }

    bool exposed = false;
};

void expectTemporaryChat(const QList<Provider::Trigger>& triggers, const QString& number)
{
    // Exactly one trigger is required, so a chat opened twice by one click fails too. A fatal
    // assertion here leaves only this helper; the calling test goes on to its next line.
    ASSERT_EQ(triggers.size(), 1);
    const Provider::Trigger& t = triggers.first();
    EXPECT_EQ(t.data.getId(), int(Action::Chat));
    EXPECT_EQ(t.data.getChatType(), 0);
    EXPECT_EQ(t.data.getContactPropertyType(), 90);
    EXPECT_EQ(t.data.getContactPropertyTypeIndex(), 0);
    auto* contact = dynamic_cast<Ulm::Contacts::IContact*>(t.source);
    ASSERT_NE(contact, nullptr);
    EXPECT_TRUE(contact->isTemporary());
    EXPECT_EQ(t.number, number);
}

TEST(MainWindowListsTree, AConversationOfAnUnknownNumberOpensItsChatAndOffersToSaveTheNumber)
{
    ListsWindow t;
    ASSERT_TRUE(t.activated);
    ASSERT_TRUE(t.exposed);
    t.addConversations();
    ASSERT_TRUE(t.click("tabButtonMessages"));
    QList<QQuickItem*> rows = t.historyRows();
    ASSERT_EQ(rows.size(), 2);
    // Drops whatever selecting the tab may have triggered, so that the wait below can end only on
    // the click.
    t.takeTriggers();
    t.clickItem(rows.first());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !t.provider().triggers().isEmpty(); }, 5000));
    expectTemporaryChat(t.takeTriggers(), kUnknownA);
    EXPECT_TRUE(t.item(QStringLiteral("chatLoadingSpinner"))->isVisible()) << "the chat is loading";

    // The row's menu, the window's popup of the selected entry, offers to keep the number (a
    // conversation's menu always holds its deletion, so the window keeps it open while it is read).
    QStringList entries;
    // Connected before the right click so that the signal is not missed. The texts are copied
    // inside the handler, while the menu is sure to exist, and the test looks at the copies
    // afterwards.
    const QMetaObject::Connection seen = QObject::connect(
        t.window->menuHandler(), &Utils::MenuHandler::openMenu,
        [&entries](QMenu* menu, QPoint, bool, Utils::Menu::MenuModel*) {
            for (QAction* action : menu->actions())
                if (!action->isSeparator())
                    entries << action->text();
        });
    // Looked up again because opening the chat may have replaced the row items found earlier.
    rows = t.historyRows();
    t.clickItem(rows.first(), Qt::RightButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !entries.isEmpty(); }, 5000));
    // The handler writes to a local list that is destroyed before the window is, so it must not
    // stay connected past this test.
    QObject::disconnect(seen);
    EXPECT_TRUE(entries.contains(QStringLiteral("Add to Contacts"))) << entries.join('|').toStdString();
    EXPECT_TRUE(entries.contains(QStringLiteral("Delete Conversation"))) << entries.join('|').toStdString();
    EXPECT_EQ(t.warnings, QStringList());
}

TEST(MainWindowListsTree, DownInTheConversationsOpensTheNextOne)
{
    ListsWindow t;
    ASSERT_TRUE(t.activated);
    ASSERT_TRUE(t.exposed);
    t.addConversations();
    ASSERT_TRUE(t.click("tabButtonMessages"));
    QList<QQuickItem*> rows = t.historyRows();
    ASSERT_EQ(rows.size(), 2);
    t.clickItem(rows.first());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !t.provider().triggers().isEmpty(); }, 5000));
    t.takeTriggers();
    QQuickItem* list = t.item(QStringLiteral("historyList"));
    // Key events go to the item with active focus, so the list has to hold it before Down is sent.
    list->forceActiveFocus();
    QTest::keyClick(t.window.get(), Qt::Key_Down);
    // The click left row 0 current, so one Down gives index 1. The wait that follows shows that
    // moving the current row opens its chat without a further key.
    EXPECT_EQ(list->property("currentIndex").toInt(), 1) << "the second row is current";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !t.provider().triggers().isEmpty(); }, 5000));
    expectTemporaryChat(t.takeTriggers(), kUnknownB);
    EXPECT_EQ(t.warnings, QStringList());
}

TEST(MainWindowListsTree, TheContactsViewIsSearchedAndFilteredByTypeAndGroup)
{
    ListsWindow t;
    ASSERT_TRUE(t.activated);
    ASSERT_TRUE(t.exposed);
    ASSERT_TRUE(t.click("tabButtonContacts"));
    const QStringList all{"Gus Google", "Lena Local", "Olga Outlook", "Ona Own", "Otto Own"};
    ASSERT_TRUE(t.waitForNames(all)) << t.shownNames(false).join(", ").toStdString();
    // The rows hand the core's contacts to QML, whose garbage collector must leave them alone.
    QPointer<QObject> shown = t.contact("4");
    EXPECT_EQ(QQmlEngine::objectOwnership(shown.data()), QQmlEngine::CppOwnership);
    t.window->engine()->collectGarbage();
    // The engine disposes of QObjects it owns through deferred deletion. Without handling those
    // events here the pointer would still be set even if the contact had been collected, and the
    // check below would prove nothing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(shown.isNull());

    // Part of one name, then the pause of the search.
    t.type(QStringLiteral("olg"));
    EXPECT_TRUE(t.waitForNames({"Olga Outlook"})) << t.shownNames(false).join(", ").toStdString();
    // The search is cleared and the full list awaited before filtering, so that a search still
    // pending cannot mix with the first filter.
    t.type(QString());
    ASSERT_TRUE(t.waitForNames(all));

    struct Case {
        const char* entry;
        QStringList expected;
    };
    // The cases share one window, so each starts from the filter the previous one left. The
    // expected names follow from the types in storeContacts: "Cloud" joins the Google and Outlook
    // contacts, and "All" at the end brings back the full list.
    const Case cases[] = {
        {"Tessel", {"Ona Own", "Otto Own"}},
        {"Local", {"Lena Local"}},
        {"Cloud", {"Gus Google", "Olga Outlook"}},
        {"All", all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        ASSERT_TRUE(t.chooseFilter(c.entry));
        EXPECT_TRUE(t.waitForNames(c.expected)) << t.shownNames(false).join(", ").toStdString();
    }

    // The product's own contacts, then one of their groups.
    ASSERT_TRUE(t.chooseFilter("Tessel"));
    QQuickItem* chooser = t.item(QStringLiteral("tesselGroupChooser"));
    ASSERT_NE(chooser, nullptr);
    auto* groups = chooser->property("model").value<QAbstractItemModel*>();
    ASSERT_NE(groups, nullptr) << "the group chooser lists the groups";
    QStringList names;
    for (int row = 0; row < groups->rowCount(); ++row)
        names << groups->index(row, 0).data().toString();
    // The groups are the departments, sorted after the "No Filter" entry: Otto's Sales is stored
    // first, yet Design is expected before it.
    EXPECT_EQ(names, (QStringList{"No Filter", "Design", "Sales"}));
    t.window->setProperty("tesselContactGroupFilter", QStringLiteral("Sales"));
    EXPECT_TRUE(t.waitForNames({"Otto Own"})) << t.shownNames(false).join(", ").toStdString();
    t.window->setProperty("tesselContactGroupFilter", QStringLiteral("No Filter"));
    EXPECT_TRUE(t.waitForNames({"Ona Own", "Otto Own"}));

    // With a filter on, a click selects the contact the row shows.
    QQuickItem* first = t.rowOf(QStringLiteral("Ona Own"), false);
    ASSERT_NE(first, nullptr);
    t.clickItem(first);
    Utils::ContactSelectionHandler* selection = t.window->sectionCContactSelectionHandler();
    ASSERT_NE(selection, nullptr);
    ASSERT_EQ(selection->selection().size(), 1);
    // Ona is the first row of the filtered list but the fourth of the full one. A selection that
    // took the row number without mapping it through the filter would end up with another contact.
    EXPECT_EQ(selection->selection().first(), t.contact("5"));
    EXPECT_EQ(t.warnings, QStringList());
}

TEST(MainWindowListsTree, TheStarKeepsAndDropsFavourites)
{
    ListsWindow t;
    ASSERT_TRUE(t.activated);
    ASSERT_TRUE(t.exposed);
    ASSERT_TRUE(t.click("tabButtonContacts"));
    // Confirms that there are no favourites to begin with. The frame rendered inside the wait also
    // lays out the rows that the next click looks up.
    ASSERT_TRUE(t.waitForNames({}, true));

    // One number: a favourite at once, with that number as its default.
    ASSERT_TRUE(t.clickStar(QStringLiteral("Otto Own"), false));
    EXPECT_TRUE(t.waitForNames({"Otto Own"}, true)) << t.shownNames(true).join(", ").toStdString();
    EXPECT_TRUE(t.contact("4")->isFavourite());
    EXPECT_EQ(t.contact("4")->defaultPhoneNumber(), QStringLiteral("2145550104"));

    // Two numbers: the number chosen in the pop-over.
    ASSERT_TRUE(t.clickStar(QStringLiteral("Ona Own"), false));
    // Searched among QObject children and not with item(), because a Qt Quick Controls menu is a
    // popup object and not an item of the visual tree.
    QObject* menu = t.window->rootObject()->findChild<QObject*>(QStringLiteral("defaultNumberMenu"));
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->property("opened").toBool(); }, 5000));
    EXPECT_EQ(menu->property("count").toInt(), 2);
    QQuickItem* second = nullptr;
    // Index 1 is the second of Ona's two numbers. If the call fails, the pointer stays null and
    // the next assertion stops the test.
    QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, second), Q_ARG(int, 1));
    ASSERT_NE(second, nullptr);
    // Shown as numbers are shown everywhere; the default number is kept as the contact holds it.
    EXPECT_EQ(second->property("text").toString(), QStringLiteral("214.555.0115"));
    // Invoking a signal by name emits it, which stands in for a click on the entry.
    QMetaObject::invokeMethod(second, "triggered");
    EXPECT_TRUE(t.waitForNames({"Ona Own", "Otto Own"}, true)) << t.shownNames(true).join(", ").toStdString();
    EXPECT_EQ(t.contact("5")->defaultPhoneNumber(), QStringLiteral("2145550115"));

    // A favourite's star asks first; No keeps it, Yes drops it and its default number.
    QObject* root = t.window->rootObject();
    ASSERT_TRUE(t.clickStar(QStringLiteral("Otto Own"), true));
    // The root remembers which contact the question is about, and the answer given next carries
    // only a tag and no contact.
    EXPECT_EQ(root->property("selectedFavContact").value<QObject*>(), t.contact("4"));
    t.answer(false);
    EXPECT_TRUE(t.contact("4")->isFavourite());
    ASSERT_TRUE(t.clickStar(QStringLiteral("Otto Own"), true));
    t.answer(true);
    EXPECT_TRUE(t.waitForNames({"Ona Own"}, true)) << t.shownNames(true).join(", ").toStdString();
    EXPECT_FALSE(t.contact("4")->isFavourite());
    EXPECT_EQ(t.contact("4")->defaultPhoneNumber(), QString());
    EXPECT_EQ(t.warnings, QStringList());
}

// The directory view's search field searches: the window's search takes the text, and the list
// shows the main list pointed at the directory.
TEST(MainWindowListsTree, TheDirectoryViewsSearchFieldSearches)
{
    ListsWindow t;
    ASSERT_TRUE(t.activated);
    ASSERT_TRUE(t.exposed);
    t.window->showEnterpriseDirectory();
    ASSERT_EQ(t.window->currentViewName(), QStringLiteral("directoryView"));
    ASSERT_TRUE(t.visibleInWindow(t.item(QStringLiteral("contactLists"))));
    EXPECT_EQ(t.item(QStringLiteral("contactLists"))->property("contactsModel").value<QObject*>(),
              static_cast<QObject*>(t.window->listProxy(QStringLiteral("contacts"))));
    t.type(QStringLiteral("Ali"));
    Utils::Search::SearchManager* search = t.window->searchManager();
    // No stored contact has "Ali" in its name, so the test waits for the text to reach the
    // window's search and does not look for rows.
    EXPECT_TRUE(QTest::qWaitFor([&] { return search->searchText() == QLatin1String("Ali"); }, 5000))
        << search->searchText().toStdString();
    // The directory's own list shows what the text finds; the result pages stay closed.
    EXPECT_FALSE(search->isActive());
    EXPECT_TRUE(t.visibleInWindow(t.item(QStringLiteral("contactLists"))));
    EXPECT_EQ(t.warnings, QStringList());
}

// A chat message plays the message sound and raises a toast that reads attachments and JSON
// texts; a click opens the chat, a drag to the right sends the toast away.
TEST(MainWindowListsTree, ChatToastsShowTheMessageAndOpenTheChatWhenClicked)
{
    ListsWindow t;
    ASSERT_TRUE(t.activated);
    ASSERT_TRUE(t.exposed);
    t.windows->chatHelper()->setup(t.session->contactsManager(), t.session, t.factory.get());
    Utils::Sounds::IncomingMessagePlayer* sound = t.windows->chatHelper()->messageSound();
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(sound->audioPlayer(), nullptr);
    // A spy counts only what is emitted after its creation, so it has to exist before the first
    // message. The count is read right after that message without a wait, so the player must start
    // within the call.
    QSignalSpy played(sound->audioPlayer(), &Ulm::MediaEngine::AudioPlayer::started);
    QObject* root = t.window->rootObject();
    // Reads the root's list afresh on each call, as toasts come and go. The list is in order of
    // arrival, so index 0 is the toast of the first message.
    const auto toasts = [&] {
        QList<QQuickWindow*> open;
        for (const QVariant& toast : root->property("openChatToasts").toList())
            open << qobject_cast<QQuickWindow*>(toast.value<QObject*>());
        return open;
    };
    const auto textOf = [&](QQuickWindow* toast, const char* name) {
        QQuickItem* found = t.item(QLatin1String(name), toast->contentItem());
        return found ? found->property("text").toString() : QStringLiteral("<none>");
    };
    const QString delimiter = QString(QChar(0x1D)) + QChar(0x1E) + QChar(0x1F);
    // The sender is Gus Google's stored number. Of this text the toast is later expected to show
    // just "hi": the part up to the bar and the part from the delimiter on are left out.
    t.window->chatMessageReceived(QStringLiteral("2145550102"), {}, QStringLiteral("chat-2|hi") + delimiter + "2");
    EXPECT_EQ(played.count(), 1);
    t.window->chatMessageReceived(kUnknownA, {}, QStringLiteral("chat-3|{\"message\":\"x\"}"));
    ASSERT_EQ(toasts().size(), 2);
    QQuickWindow* gus = toasts().at(0);
    QQuickWindow* unknown = toasts().at(1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(gus, 5000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(unknown, 5000));
    // Without message previews (the user's default) a toast only says that a message came; with
    // them, it shows the text.
    EXPECT_EQ(textOf(gus, "chatToastText"), QStringLiteral("New message"));
    // Written while both toasts are open, and the text is read on the next line without a wait, so
    // open toasts must follow the setting at once.
    Ulm::Utils::SettingsValueBool(39, false, t.session->getUserLocalDataDb()).setValue(true);
    EXPECT_EQ(textOf(gus, "chatToastText"), QStringLiteral("hi"));
    EXPECT_EQ(textOf(unknown, "chatToastName"), QStringLiteral("212.555.0111")) << "no contact: the number";
    int clips = 0;
    // Counted by a walk over the toast's items, since item() would stop at the first clip.
    for (QQuickItem* item : t.itemsUnder(gus->contentItem()))
        clips += item->objectName() == QLatin1String("chatToastClip") ? 1 : 0;
    EXPECT_EQ(clips, 2);
    EXPECT_EQ(textOf(unknown, "chatToastText"), QStringLiteral("x"));
    // Stacked from y 40 down, overlapping by 10.
    EXPECT_EQ(gus->y(), 40);
    // For example, a first toast 90 pixels high puts the second at 40 + 90 - 10 = 120.
    EXPECT_EQ(unknown->y(), 40 + gus->height() - 10);

    // A drag of 3 pixels to the right sends the toast away and opens nothing.
    t.takeTriggers();
    QQuickItem* area = t.item(QStringLiteral("chatToastArea"), gus->contentItem());
    ASSERT_NE(area, nullptr);
    QTest::qWait(300); // the toast has slid in
    // A toast is a window of its own, so the scene position of its area is relative to the toast,
    // and the mouse events go to that window. clickItem cannot serve here, as it clicks in the
    // main window.
    const QPoint start = area->mapToScene(QPointF(area->width() / 2, area->height() / 2)).toPoint();
    QTest::mousePress(gus, Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(gus, start + QPoint(3, 0));
    QTest::mouseRelease(gus, Qt::LeftButton, Qt::NoModifier, start + QPoint(3, 0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return toasts().size() == 1; }, 5000));
    EXPECT_TRUE(t.takeTriggers().isEmpty());
    ASSERT_EQ(toasts().size(), 1);
    EXPECT_EQ(toasts().first(), unknown);
    EXPECT_EQ(unknown->y(), 40) << "the rest move up";

    // A click opens the chat with the sender.
    QQuickItem* unknownArea = t.item(QStringLiteral("chatToastArea"), unknown->contentItem());
    ASSERT_NE(unknownArea, nullptr);
    QTest::mouseClick(unknown, Qt::LeftButton, Qt::NoModifier,
                      unknownArea->mapToScene(QPointF(unknownArea->width() / 2, unknownArea->height() / 2)).toPoint());
    EXPECT_TRUE(QTest::qWaitFor([&] { return toasts().isEmpty(); }, 5000));
    expectTemporaryChat(t.takeTriggers(), kUnknownA);
    EXPECT_EQ(t.warnings, QStringList());
}

// The root answers its own text tags; only the back end's numeric tags reach it, so an open
// back-end dialog of tag 0 stays open.
TEST(MainWindowListsTree, TheRootsOwnDialogTagsLeaveTheBackEndsDialogsAlone)
{
    ListsWindow t;
    ASSERT_TRUE(t.activated);
    t.window->showKorvelDialog(0, t.window.get(), QStringLiteral("File transfer"), QStringLiteral("It failed."),
                               QStringLiteral("OK"), QString(), QString(), 0, 0);
    ASSERT_EQ(t.window->openDialogCount(), 1);
    QObject* root = t.window->rootObject();
    // Tag 0 is the telling case: a text such as this one turned into an integer becomes 0, which
    // is exactly the tag of the open dialog. If the root passed its own tags on, the dialog would
    // close here.
    for (const char* function : {"confirmCallback", "cancelCallback"}) {
        QMetaObject::invokeMethod(root, function, Q_ARG(QVariant, QStringLiteral("groupAddSelfNumber")));
        EXPECT_EQ(t.window->openDialogCount(), 1) << function;
    }
    // A numeric tag still reaches the back end.
    QMetaObject::invokeMethod(root, "confirmCallback", Q_ARG(QVariant, 0));
    // The same function called with the number 0 does close the dialog, which shows that the text
    // tags above were kept back and that the call itself works.
    EXPECT_EQ(t.window->openDialogCount(), 0);
    EXPECT_EQ(t.warnings, QStringList());
}

TEST(MainWindowListsTree, NewMessageListsTheContacts)
{
    ListsWindow t;
    ASSERT_TRUE(t.activated);
    ASSERT_TRUE(t.exposed);
    ASSERT_TRUE(t.click("tabButtonMessages"));
    ASSERT_TRUE(t.click("newMessageButton"));
    QQuickItem* list = t.item(QStringLiteral("composerContactList"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(t.visibleInWindow(list));
    // One row per stored contact is expected: Ona's two numbers do not add a row, so five people
    // with six numbers give 5. Adding a person to storeContacts changes this count.
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->property("count").toInt() == 5; }, 5000))
            << list->property("count").toInt();
    EXPECT_EQ(t.warnings, QStringList());
}

} // namespace
