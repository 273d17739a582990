// The stand-in core's history rows carry a contact for every one-number row: the stored holder of
// the number, or one temporary contact per number that the holder replaces once it is stored.
// Also the contact filters of the stand-in's contact proxies and the own directory's groups.
#include "outside/ulm/Contacts/Contact.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Models/ContactListProxies.h"
#include "outside/ulm/Models/Timeline.h"
#include "outside/ulm/Models/TimelineEntry.h"

#include <QDateTime>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using Ulm::Communications::ChatSummary;
using Ulm::Contacts::IContact;

IContact* rowContact(const Ulm::Models::Timeline& timeline, const QString& id)
{
    Ulm::Models::TimelineEntry* entry = timeline.findEntry(id);
    return entry ? qobject_cast<IContact*>(entry->contactObject()) : nullptr;
}

TEST(TimelineContacts, AConversationOfAnUnknownNumberKeepsOneTemporaryContactUntilTheNumberIsStored)
{
    Ulm::Contacts::Contacts contacts;
    Ulm::Models::Timeline timeline(nullptr, &contacts, 1);
    const QString number = QStringLiteral("2125550111");
    const QList<ChatSummary> chats{
        {QStringLiteral("chat-1"), {number}, QStringLiteral("hi"), QDateTime::currentDateTimeUtc(), {}},
        {QStringLiteral("chat-2"), {number, QStringLiteral("2125550112")}, QStringLiteral("all"),
         QDateTime::currentDateTimeUtc(), {}}};

    timeline.takeChats(chats);
    IContact* first = rowContact(timeline, QStringLiteral("chat-1"));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isTemporary());
    EXPECT_EQ(first->getPropertyValue(90).toStringList(), QStringList(number));
    int key = -1;
    int index = -1;
    first->getPropertyKeyAndIndexForNumber(number, key, index);
    EXPECT_EQ(key, 90);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(rowContact(timeline, QStringLiteral("chat-2")), nullptr) << "a group conversation has no one contact";

    // A refresh of the list keeps the same temporary contact.
    timeline.takeChats(chats);
    EXPECT_EQ(rowContact(timeline, QStringLiteral("chat-1")), first);

    // Once a stored contact holds the number, the rows carry it.
    auto stored = contacts.putContact(QStringLiteral("42"), QStringLiteral("Dana"), QString());
    stored->setPropertyValue(27, number);
    timeline.takeChats(chats);
    EXPECT_EQ(rowContact(timeline, QStringLiteral("chat-1")), stored.data());
    // The view is told when a refresh of the rows finds the holder.
    contacts.removeContact(stored);
    timeline.takeChats(chats);
    IContact* again = rowContact(timeline, QStringLiteral("chat-1"));
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isTemporary());
    auto later = contacts.putContact(QStringLiteral("43"), QStringLiteral("Eli"), QString());
    later->setPropertyValue(28, number);
    QSignalSpy changed(&timeline, &QAbstractItemModel::dataChanged);
    timeline.refreshUI();
    EXPECT_EQ(rowContact(timeline, QStringLiteral("chat-1")), later.data());
    EXPECT_FALSE(changed.isEmpty());
}

TEST(TimelineContacts, RefreshingOneRowTellsTheViewsAboutThatRowOnly)
{
    Ulm::Contacts::Contacts contacts;
    Ulm::Models::Timeline timeline(nullptr, &contacts, 1);
    timeline.takeChats({{QStringLiteral("a"), {QStringLiteral("2125550111")}, QString(),
                         QDateTime::currentDateTimeUtc(), {}},
                        {QStringLiteral("b"), {QStringLiteral("2125550112")}, QString(),
                         QDateTime::currentDateTimeUtc().addSecs(-60), {}}});
    QSignalSpy changed(&timeline, &QAbstractItemModel::dataChanged);
    timeline.refreshRow(1);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().at(0).toModelIndex().row(), 1);
    EXPECT_EQ(changed.first().at(1).toModelIndex().row(), 1);
    timeline.refreshRow(5);
    timeline.refreshRow(-1);
    EXPECT_EQ(changed.count(), 1) << "rows that do not exist are skipped";
}

// The rows stay newest first when the library's list brings a conversation a newer message (or
// its newest message goes): the row leaves and comes back at its place, one row each time. Reading
// a conversation moves the library's conversation time too; that keeps the row and its time.
TEST(TimelineContacts, AConversationWhoseTimeChangesGoesToItsPlace)
{
    Ulm::Contacts::Contacts contacts;
    Ulm::Models::Timeline timeline(nullptr, &contacts, 1);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    auto chat = [](const char* id, const QDateTime& time, const char* latest, QStringList unread = {}) {
        return ChatSummary{QString::fromLatin1(id), {QStringLiteral("21255501") + QLatin1String(id)},
                           QString::fromLatin1(latest), time, unread};
    };
    auto entryAt = [&timeline](int row) {
        return qobject_cast<Ulm::Models::TimelineEntry*>(
            timeline.data(timeline.index(row), Ulm::Models::Timeline::TimelineEntryRole).value<QObject*>());
    };
    auto order = [&] {
        QStringList ids;
        for (int row = 0; row < timeline.rowCount(); ++row)
            ids << (entryAt(row) ? entryAt(row)->getChatId() : QStringLiteral("?"));
        return ids;
    };
    const auto a = chat("11", now.addSecs(-60), "a");
    const auto b = chat("22", now.addSecs(-120), "b");
    timeline.takeChats({a, b, chat("33", now.addSecs(-180), "c")});
    ASSERT_EQ(order(), (QStringList{"11", "22", "33"}));

    QSignalSpy moved(&timeline, &QAbstractItemModel::rowsMoved);
    QSignalSpy inserted(&timeline, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&timeline, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&timeline, &QAbstractItemModel::modelReset);
    // The oldest gets a new message and goes to the top.
    timeline.takeChats({a, b, chat("33", now, "new", {"m1"})});
    EXPECT_EQ(order(), (QStringList{"33", "11", "22"}));
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 0);
    // Reading it: no unread message left, a later conversation time, the same latest text.
    timeline.takeChats({a, b, chat("33", now.addSecs(30), "new")});
    EXPECT_EQ(order(), (QStringList{"33", "11", "22"}));
    EXPECT_EQ(entryAt(0)->getTimestamp(), now) << "reading does not change the row's time";
    EXPECT_EQ(inserted.count(), 1);
    // A second message with the same text is told by its unread id.
    timeline.takeChats({chat("11", now.addSecs(60), "a", {"m2"}), b, chat("33", now.addSecs(30), "new")});
    EXPECT_EQ(order(), (QStringList{"11", "33", "22"}));
    ASSERT_EQ(inserted.count(), 2);
    // Its newest message deleted, a conversation goes back behind the others.
    timeline.takeChats({chat("11", now.addSecs(-600), "older", {"m2"}), b, chat("33", now.addSecs(30), "new")});
    EXPECT_EQ(order(), (QStringList{"33", "22", "11"}));
    ASSERT_EQ(inserted.count(), 3);
    EXPECT_EQ(inserted.at(2).at(1).toInt(), 2);
    // The same list again keeps every row.
    timeline.takeChats({chat("11", now.addSecs(-600), "older", {"m2"}), b, chat("33", now.addSecs(30), "new")});
    EXPECT_EQ(order(), (QStringList{"33", "22", "11"}));
    EXPECT_EQ(inserted.count(), 3);
    EXPECT_EQ(removed.count(), 3);
    EXPECT_EQ(moved.count(), 0);
    EXPECT_EQ(reset.count(), 0);
}

TEST(TimelineContacts, TheContactProxyShowsOnlyTheChosenTypeAndDepartment)
{
    Ulm::Contacts::Contacts contacts;
    struct Person {
        const char* id;
        const char* name;
        const char* type;
        const char* department;
    };
    const Person people[] = {{"1", "Local Lee", "", ""},
                             {"2", "Google Gus", "googleContact", ""},
                             {"3", "Outlook Olga", "outlookContact", ""},
                             {"4", "Own Otto", "tesselContact", "Sales"},
                             {"5", "Own Ona", "tesselContact", "Design"},
                             {"6", "Own Oli", "tesselContact", "sales"}};
    for (const Person& p : people) {
        auto contact = contacts.putContact(QLatin1String(p.id), QLatin1String(p.name), QString());
        contact->setCardField("contactType", QLatin1String(p.type));
        contact->setCardField("department", QLatin1String(p.department));
    }
    // The store's lists are taken again once the fields are set.
    contacts.putContact(QStringLiteral("7"), QStringLiteral("Plain Pat"), QString());

    Ulm::Models::ContactGroupSortProxy proxy(nullptr);
    proxy.setSourceModel(contacts.getModel(3));
    proxy.sort(0);
    const auto names = [&] {
        QStringList shown;
        for (int row = 0; row < proxy.rowCount(); ++row)
            shown << proxy.index(row, 0).data().toString();
        return shown;
    };
    struct Case {
        int type;
        const char* department;
        QStringList expected;
    };
    const Case cases[] = {
        {0, "", {"Google Gus", "Local Lee", "Outlook Olga", "Own Oli", "Own Ona", "Own Otto", "Plain Pat"}},
        {1, "", {"Local Lee", "Plain Pat"}},
        {2, "", {"Google Gus", "Outlook Olga"}},
        {3, "", {"Own Oli", "Own Ona", "Own Otto"}},
        {3, "Sales", {"Own Oli", "Own Otto"}},
        {3, "Design", {"Own Ona"}},
        {0, "", {"Google Gus", "Local Lee", "Outlook Olga", "Own Oli", "Own Ona", "Own Otto", "Plain Pat"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.department);
        proxy.setShowContactType(c.type);
        proxy.setShowDepartment(QLatin1String(c.department));
        EXPECT_EQ(names(), c.expected);
    }

    // The own directory's groups: "No Filter", then each department once.
    Ulm::Models::TesselContactGroups groups(&contacts);
    QStringList listed;
    for (int row = 0; row < groups.rowCount(); ++row)
        listed << groups.index(row, 0).data().toString();
    EXPECT_EQ(listed, (QStringList{"No Filter", "Design", "Sales"}));
    EXPECT_EQ(groups.roleNames().value(Qt::DisplayRole), QByteArray("display"));
    auto more = contacts.putContact(QStringLiteral("8"), QStringLiteral("Own Ada"), QString());
    more->setCardField("contactType", QStringLiteral("tesselContact"));
    more->setCardField("department", QStringLiteral("Accounts"));
    contacts.putContact(QStringLiteral("9"), QStringLiteral("Other"), QString());
    EXPECT_EQ(groups.groupNames(), (QStringList{"No Filter", "Accounts", "Design", "Sales"}));
}

// A contact is found by any number it holds, under a field kind or in one of the card's number
// lists, whatever formatting the number is given in; the contact says where it holds it (the
// contact's own query, unlike the store's lookup, takes no country code its number lacks).
TEST(TimelineContacts, AContactIsFoundByAnyOfItsNumbersByTheirDigits)
{
    Ulm::Contacts::Contacts contacts;
    auto cleo = contacts.putContact(QStringLiteral("7"), QStringLiteral("Cleo"), QString());
    cleo->setPropertyValue(28, QStringLiteral("2145550103"));
    cleo->setListProperty(95, {QStringLiteral("2145550103")});
    cleo->setListProperty(93, {QStringLiteral("214.555.0199")});
    cleo->setListProperty(91, {QStringLiteral("4104"), QStringLiteral("2145550155")});
    struct Case {
        const char* asked;
        bool found;
        int key;
        int index;
    };
    const Case cases[] = {
        {"2145550103", true, 28, 0},       {"2145550199", true, 93, 0},    {"(214) 555-0199", true, 93, 0},
        {"+1 (214) 555-0199", true, -1, -1}, {"1-214-555-0155", true, -1, -1}, {"214-555-0155", true, 91, 1},
        {"4104", true, 91, 0},             {"2145550198", false, -1, -1},  {"", false, -1, -1},
        {"214555019", false, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        const QString asked = QString::fromLatin1(c.asked);
        EXPECT_EQ(contacts.getContactByPhoneNumberKorvel(asked, false) == cleo, c.found);
        EXPECT_EQ(contacts.getContactsByPhoneNumberKorvel(asked, false).size(), c.found ? 1 : 0);
        int key = -1;
        int index = -1;
        cleo->getPropertyKeyAndIndexForNumber(asked, key, index);
        EXPECT_EQ(key, c.key);
        EXPECT_EQ(index, c.index);
    }
    // The numbers a call can go to hold the card's numbers, each once.
    QStringList callable;
    for (const QVariant& entry : cleo->allTelephoneNumbers())
        callable << entry.toMap().value(QStringLiteral("phoneNumber")).toString();
    EXPECT_EQ(callable, (QStringList{QStringLiteral("2145550103"), QStringLiteral("4104"), QStringLiteral("2145550155"),
                                     QStringLiteral("214.555.0199")}));
    EXPECT_EQ(cleo->getLabelForNumber(QStringLiteral("2145550199")), QString()) << "a direct number";
    EXPECT_EQ(cleo->getLabelForNumber(QStringLiteral("2145550155")), QStringLiteral("main"));
}

} // namespace

namespace {

// A card's save empties its number lists and fills them again: a number it leaves out is the
// contact's under no key any more (field kind, typed entry, lookup, what is kept), one it puts
// back and one the card never showed (a directory's work number) stay.
TEST(TimelineContacts, ANumberTakenOffTheCardIsTheContactsUnderNoKey)
{
    Ulm::Contacts::Contacts contacts;
    auto ben = contacts.putContact(QStringLiteral("8"), QStringLiteral("Ben"), QString());
    auto* contact = qobject_cast<Ulm::Contacts::Contact*>(ben.data());
    ASSERT_NE(contact, nullptr);
    contact->setTypedEntries({{IContact::MobilePhone, QStringLiteral("2145550102")},
                              {IContact::HomePhone, QStringLiteral("2145550112")}});
    ben->setPropertyValue(IContact::MobilePhone, QStringLiteral("2145550102"));
    ben->setPropertyValue(IContact::HomePhone, QStringLiteral("2145550112"));
    ben->setPropertyValue(IContact::WorkPhone, QStringLiteral("9725550100"));
    ben->setListProperty(95, {QStringLiteral("2145550102")});
    ben->setListProperty(93, {QStringLiteral("2145550112")});
    QSignalSpy changed(ben.data(), &IContact::numbersChanged);

    // The save: every list emptied, then the numbers the card still shows.
    for (int key : {90, 91, 92, 93, 94, 95})
        ben->setListProperty(key, {});
    ben->setListProperty(93, {QStringLiteral("214.555.0112")});
    EXPECT_GE(changed.count(), 1);

    EXPECT_FALSE(ben->getPropertyValue(IContact::MobilePhone).isValid());
    EXPECT_TRUE(contacts.getContactByPhoneNumberKorvel(QStringLiteral("2145550102"), false).isNull());
    EXPECT_EQ(ben->getTypedEntries(), (QList<QPair<int, QString>>{{IContact::HomePhone, QStringLiteral("2145550112")}}));
    EXPECT_FALSE(ben->getPropertiesForKeys({}).contains(IContact::MobilePhone));
    EXPECT_EQ(ben->getPropertyValue(IContact::HomePhone).toString(), QStringLiteral("2145550112"));
    EXPECT_EQ(ben->getPropertyValue(IContact::WorkPhone).toString(), QStringLiteral("9725550100"));
    EXPECT_EQ(contacts.getContactByPhoneNumberKorvel(QStringLiteral("9725550100"), false), ben);

    // Given again, it is his again.
    ben->setListProperty(92, {QStringLiteral("2145550102")});
    EXPECT_EQ(contacts.getContactByPhoneNumberKorvel(QStringLiteral("2145550102"), false), ben);
}

} // namespace
