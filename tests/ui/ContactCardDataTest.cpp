// The contact card's data: the fifteen list properties as field lists and back, the default
// number, the modes, indexes from the page, the presence refresh and the avatar files.
#include "outside/ulm/KrwProvision/krw_util.h"
#include "outside/ulm/Contacts/Contact.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Contacts/ContactsImpl.h"
#include "outside/ulm/Presence/PresenceData.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "tests/support/TempDir.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Utils/ContactCardData.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Models::FieldData;
using Ulm::Contacts::Contact;
using Utils::ContactCardData;

// Drives one contact card at a time against a contact store that lives in a temporary folder. A
// test puts a contact into the store, sets its numbered list properties, and builds the card,
// which loads them into work, personal and occasion entries. It then edits through group and index
// and checks what the card shows and what saving writes back to the contact. The fixture must
// outlive its cards, since they are handed raw pointers to its session and factory.
constexpr int kWork = FieldData::WorkCommunicationGroup;
constexpr int kPersonal = FieldData::PersonalCommunicationGroup;
constexpr int kOccasion = FieldData::OccasionGroup;

// A signed-in session's contact store, factory and settings in a temporary folder.
struct CardFixture {
    // The settings file is moved into the temporary folder before the factory is built, so factory
    // and cards start on a session that already uses this test's own file.
    CardFixture()
    {
        manager->getUserLocalDataDb()->setFile(QDir(QString::fromStdString(dir.str())).filePath("user_setting.ini"));
        factory = std::make_unique<Providers::Factory>(manager.get(), manager->contactsManager(), nullptr, nullptr);
    }
    // The factory was built with a raw pointer to the manager, so it has to go first. The explicit
    // resets keep that order even if the members are rearranged.
    ~CardFixture()
    {
        factory.reset();
        manager.reset();
    }
    QSharedPointer<Ulm::Contacts::Contacts> contacts() const { return manager->contactsManager(); }
    // Each call builds a separate card, even for the same contact. The last argument, where the
    // flow tests pass a search controller, is null here, so these cards work without a directory.
    std::unique_ptr<ContactCardData> card(const Ulm::Contacts::ContactPtr& contact)
    {
        return std::make_unique<ContactCardData>(manager.get(), contacts(), contact, manager->config(), factory.get(),
                                                 nullptr);
    }
    // The cast gives tests the concrete class with its recording methods, such as
    // storedAvatarPaths(). It is unchecked and relies on putContact() having made a Contact.
    QSharedPointer<Contact> stored(const QString& id, const QString& name, const QString& address = QString())
    {
        return contacts()->putContact(id, name, address).staticCast<Contact>();
    }

    // Declared first and so destroyed last, after the manager that keeps its settings file in this
    // folder.
    TestSupport::TempDir dir{"tessel-card"};
    std::unique_ptr<Ulm::Sessions::SessionManagerBase> manager = std::make_unique<Ulm::Sessions::SessionManagerBase>(nullptr);
    std::unique_ptr<Providers::Factory> factory;
};

// Ties a contact's list property number to the place its texts take on the card. The type alone is
// not enough: 90 and 93 are both DirectPhoneField and differ by group only.
struct ListKey {
    int key;
    int group;
    int type;
};
const ListKey kListKeys[] = {
        {90, kWork, FieldData::DirectPhoneField},     {91, kWork, FieldData::MainPhoneField},
        {92, kWork, FieldData::MobilePhoneField},     {96, kWork, FieldData::EmailField},
        {97, kWork, FieldData::WebUrlField},          {99, kWork, FieldData::FaxField},
        {98, kWork, FieldData::AddressField},         {93, kPersonal, FieldData::DirectPhoneField},
        {94, kPersonal, FieldData::MainPhoneField},   {95, kPersonal, FieldData::MobilePhoneField},
        {100, kPersonal, FieldData::EmailField},      {101, kPersonal, FieldData::WebUrlField},
        {105, kPersonal, FieldData::FaxField},        {102, kPersonal, FieldData::AddressField},
        {103, kOccasion, FieldData::OccasionField},
};

// Each key gets a fresh fixture, so a text that lands under a wrong key shows up as a non-empty
// list there. For key 90 the contact starts with "first 90", an empty text and "second", which
// load as entries 0 and 1.
TEST(ContactCardData, EveryListKeyLoadsIntoItsGroupAndSavesBack)
{
    for (const ListKey& k : kListKeys) {
        SCOPED_TRACE(k.key);
        CardFixture f;
        auto contact = f.stored("7", "Ann Lee");
        contact->setListProperty(k.key, {"first " + QString::number(k.key), "", "second"});
        auto card = f.card(contact);
        card->setMode(3);
        ASSERT_EQ(card->getCount(k.group), 2) << "empty texts are skipped";
        EXPECT_EQ(card->getContactFieldType(k.group, 0), k.type);
        EXPECT_EQ(card->getContactFieldValue(k.group, 1), "second");
        // Only the loaded group; the others got their one empty default entry in edit mode.
        for (const int other : {kWork, kPersonal, kOccasion}) {
            if (other != k.group) {
                EXPECT_EQ(card->getContactFieldValue(other, 0), "");
            }
        }

        card->setContactFieldValue(k.group, 0, "edited");
        card->addKrwContactField(k.group, k.type);
        // New entries go to the end: with two loaded, the first one added is index 2. The two
        // added below become 3 and 4, so five entries stand in the group when it is saved.
        card->updateKrwContactField(k.group, k.type, 2, "third");
        card->addKrwContactField(k.group, k.type); // stays empty: not saved
        card->addKrwContactField(k.group, k.type);
        card->updateKrwContactField(k.group, k.type, 4, "   "); // blanks: not saved either
        card->saveKrwContactCardData();
        EXPECT_EQ(contact->getListProperty(k.key), (QStringList{"edited", "second", "third"}));
        // The empty default entries that edit mode made in the other groups must not be written as
        // empty texts under their keys.
        for (const ListKey& other : kListKeys) {
            if (other.key != k.key) {
                EXPECT_TRUE(contact->getListProperty(other.key).isEmpty()) << other.key;
            }
        }
        // The card reloaded from the contact.
        EXPECT_EQ(card->getCount(k.group), 3);
    }
}

// Numbers 91 and 95 and the default differ only in letter case, so both entries match and the
// order of the keys has to decide. Key 95 is set first to show that the order of setting plays no
// part.
TEST(ContactCardData, TheDefaultFlagGoesToTheFirstMatchInKeyOrder)
{
    CardFixture f;
    auto contact = f.stored("7", "Ann Lee");
    contact->setListProperty(95, {"ABC5550001"});
    contact->setListProperty(91, {"abc5550001"});
    contact->setListProperty(90, {"2145550000"});
    contact->setDefaultPhoneNumber("Abc5550001");
    auto card = f.card(contact);
    const auto flag = [&](QAbstractItemModel* model, int row) {
        return model->index(row, 0).data(Models::ContactCardFieldsModel::IsDefaultPhoneNumberRole).toBool();
    };
    ASSERT_EQ(card->getCount(kWork), 2);
    EXPECT_FALSE(flag(card->workFieldsModel(), 0));
    EXPECT_TRUE(flag(card->workFieldsModel(), 1)) << "work main (91) comes before personal mobile (95)";
    EXPECT_FALSE(flag(card->personalFieldsModel(), 0));

    // The default is one for the whole card: flagging a personal entry takes the flag off the work
    // entry, although the two are in different models.
    card->updateDefaultPhoneNumberForContactField(kPersonal, 0, true);
    EXPECT_FALSE(flag(card->workFieldsModel(), 1));
    EXPECT_TRUE(flag(card->personalFieldsModel(), 0));
    card->updateDefaultPhoneNumberForContactField(kPersonal, 0, false);
    EXPECT_FALSE(flag(card->personalFieldsModel(), 0));
}

// The mode asked for and the mode kept can differ. Asking for 3 on a read-only store keeps 4, and
// so does asking for 1 on the user's own card, while 0 stays 0 even there.
TEST(ContactCardData, ModesStoreFourWhileEditingIsBlocked)
{
    struct Case {
        const char* what;
        bool readOnlyStore;
        bool own;
        int requested;
        int stored;
    };
    const Case cases[] = {
            {"view", false, false, 1, 1},
            {"edit", false, false, 3, 3},
            {"edit, read-only store", true, false, 3, 4},
            {"view of the own card", false, true, 1, 4},
            {"none of the own card", false, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CardFixture f;
        f.contacts()->setReadOnly(c.readOnlyStore);
        Ulm::Contacts::ContactPtr contact;
        if (c.own)
            contact = f.contacts()->getContactPtr(f.contacts()->getOwnContact());
        else
            contact = f.stored("7", "Ann Lee");
        ASSERT_TRUE(contact);
        auto card = f.card(contact);
        card->setMode(2); // from another mode, so that 0 is a change too
        QSignalSpy changed(card.get(), &ContactCardData::modeChanged);
        card->setMode(c.requested);
        EXPECT_EQ(card->mode(), c.stored);
        EXPECT_EQ(changed.count(), 1);
        // The timer follows the requested mode and not the stored one: the own card asked for 1
        // stores 4, yet its timer runs.
        EXPECT_EQ(card->presenceTimerActive(), c.requested == 1) << "the timer runs in view mode only";
        card->setMode(c.requested);
        // A request is compared with the stored mode. Asking for 3 again while 4 is stored counts
        // as a change and signals a second time; asking for 3 while 3 is stored is silent.
        EXPECT_EQ(changed.count(), c.stored == c.requested ? 1 : 2);
        EXPECT_EQ(card->ownContactCard(), c.own);
    }
}

TEST(ContactCardData, ANullContactGivesANewTemporaryContactThatGoesWithTheCard)
{
    CardFixture f;
    // Becomes null by itself when the contact is destroyed, which is how the end of the test can
    // tell without touching a dead object.
    QPointer<Ulm::Contacts::IContact> made;
    {
        auto card = f.card(nullptr);
        ASSERT_TRUE(card->contact());
        made = card->contact().data();
        EXPECT_TRUE(made->isTemporary());
        EXPECT_EQ(made->marks(), 1);
        EXPECT_TRUE(f.contacts()->calls().contains("createContact -1"));
    }
    // Read after the inner block, because the card disposes of its temporary contact when it is
    // destroyed.
    EXPECT_EQ(f.contacts()->disposedContacts(), 1);
    EXPECT_TRUE(made.isNull()) << "the unsaved contact went with the card";

    // A stored contact is shown itself and stays.
    auto ann = f.stored("7", "Ann Lee");
    // Destroys the card at once. The count of disposed contacts staying at 1 shows that a card
    // leaves a stored contact alone.
    f.card(ann).reset();
    EXPECT_EQ(f.contacts()->disposedContacts(), 1);
    EXPECT_TRUE(f.contacts()->getContact("7"));
}

// The contact given here was created by the store but never added to it. The card therefore builds
// a temporary contact of its own and carries over the number and the presence, so changes made on
// the card do not happen on the given object.
TEST(ContactCardData, AContactOutsideTheListIsShownAsANewContactWithItsData)
{
    CardFixture f;
    f.manager->config()->setValue(12, true);
    const Ulm::Contacts::ContactPtr number = f.contacts()->createContact(-1);
    number->setTemporary(true);
    number->setListProperty(92, {"2145550777"});
    number->getPresence()->setInternalPresence(3);
    auto card = f.card(number);
    ASSERT_TRUE(card->contact());
    EXPECT_NE(card->contact(), number);
    EXPECT_TRUE(card->contact()->isTemporary());
    EXPECT_EQ(card->contact()->marks(), 2);
    EXPECT_EQ(card->contact()->getPresence()->internalPresence(), 3);
    EXPECT_EQ(card->entries(kWork), (QList<ContactCardData::FieldEntry>{{FieldData::MobilePhoneField, "2145550777"}}));
    // The path is stored on the given contact, not on the one the card shows, so the signal proves
    // that the card still listens to the original.
    QSignalSpy avatar(card.get(), &ContactCardData::avatarImageChanged);
    number->storeAvatarPath("/tmp/number.png");
    EXPECT_EQ(avatar.count(), 1) << "the given contact's picture changes reach the card";

    // A number that a stored contact has (the same address) shows that contact.
    auto ann = f.stored("7", "Ann Lee", "ann@example.com");
    // With Ann's address the same object now resolves to a stored contact, and a new card shows
    // Ann herself instead of making a temporary copy.
    number->setChatAddress("ann@example.com");
    EXPECT_EQ(f.card(number)->contact(), ann);
}

TEST(ContactCardData, IndexesOutsideTheListsAndGroupsWithoutOneChangeNothing)
{
    CardFixture f;
    auto contact = f.stored("7", "Ann Lee");
    contact->setListProperty(90, {"2145550001", "2145550002"});
    auto card = f.card(contact);
    // In Fatal mode the tester aborts the run on an inconsistent model notification, so a refused
    // operation may not announce rows that did not change.
    QAbstractItemModelTester tester(card->workFieldsModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    const QList<ContactCardData::FieldEntry> before = card->entries(kWork);
    // There are two entries, so 2 is the first index past the end and the likeliest slip; the
    // others cover a negative, a near and a far index.
    for (const int index : {-1, 2, 3, 1000}) {
        SCOPED_TRACE(index);
        card->updateKrwContactField(kWork, FieldData::EmailField, index, "x");
        card->setContactFieldValue(kWork, index, "x");
        card->setContactFieldType(kWork, index, FieldData::EmailField);
        card->removeKrwContactField(kWork, index);
        card->updateDefaultPhoneNumberForContactField(kWork, index, true);
        EXPECT_EQ(card->entries(kWork), before);
        EXPECT_EQ(card->workFieldsModel()->rowCount(), 2);
        // Reading outside the list has fixed answers, an empty text and type -1, so callers can
        // tell a missing entry from one with an empty text by its type.
        EXPECT_EQ(card->getContactFieldValue(kWork, index), "");
        EXPECT_EQ(card->getContactFieldType(kWork, index), -1);
    }
    // Group 9 (notes) has no list.
    card->addKrwContactField(FieldData::NotesGroup, FieldData::NotesField);
    EXPECT_EQ(card->getCount(FieldData::NotesGroup), 0);
    // An empty value leaves an entry; an update with an empty value clears it.
    card->setContactFieldValue(kWork, 0, "");
    EXPECT_EQ(card->getContactFieldValue(kWork, 0), "2145550001");
    card->updateKrwContactField(kWork, FieldData::DirectPhoneField, 0, "");
    EXPECT_EQ(card->getContactFieldValue(kWork, 0), "");
    // Entry 1 held "2145550002". Changing its type drops the text too, so the pair afterwards is
    // the new type with an empty value.
    card->setContactFieldType(kWork, 1, FieldData::MainPhoneField);
    EXPECT_EQ(card->entries(kWork).at(1), ContactCardData::FieldEntry(FieldData::MainPhoneField, QString()));

    // The position of an entry within its run of equal types.
    for (int i = 0; i < 2; ++i)
        card->removeKrwContactField(kWork, 0);
    // The last 27 follows a 28 and starts a new run, so it counts from 0 again and does not become
    // 2: the positions are 0, 1, 0, 0.
    for (const int type : {27, 27, 28, 27})
        card->addKrwContactField(kWork, type);
    QList<int> positions;
    for (int i = 0; i < 4; ++i)
        positions << card->getContactFieldIndex(kWork, i);
    EXPECT_EQ(positions, (QList<int>{0, 1, 0, 0}));
}

// With each constructor argument null, most of these calls pass by returning at all. The order
// matters for the last check: entries are added in edit mode, then view mode is entered and has to
// leave the work list empty.
TEST(ContactCardData, WithoutAContactEveryOperationIsSafe)
{
    // No store, no factory, no contact: nothing to show.
    ContactCardData card(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(card.contact());
    card.setMode(3);
    card.addDefaultFields();
    card.addKrwContactField(kWork, FieldData::DirectPhoneField);
    card.removeKrwContactField(kWork, 0);
    card.updateKrwContactField(kWork, 27, 0, "1");
    card.saveKrwContactCardData();
    card.resetKrwContactCardData(true);
    card.resetKrwContactCardData();
    card.deleteAvatar();
    card.krwInitiateCall(kWork, 27, 0);
    card.krwInitiateChat(kWork, 27, 0);
    card.addContact();
    card.deleteContact();
    // A confirmed deletion arrives although there is no contact to delete; it has to be ignored
    // like the direct calls above.
    card.handleKrwDialogCallback(Ulm::KrwDialog::DeleteContact, Ulm::KrwDialog::Confirmed);
    card.syncContactIfPossible();
    card.setMode(1);
    card.appActiveStateChanged(true);
    EXPECT_FALSE(card.checkIfContactExists());
    EXPECT_EQ(card.getVcfContactName(), "");
    EXPECT_EQ(card.workFieldsModel()->rowCount(), 0) << "view mode reloads from no contact";
}

// Of the two numbers only the one with 10 characters is asked for; the one with 9 is too short.
// One request on entering view mode and four from the timer make 5, and a restart adds four more
// for 9.
TEST(ContactCardData, CapabilityRequestsGoToLongNumbersAtMostFourTimesInViewMode)
{
    CardFixture f;
    auto contact = f.stored("7", "Ann Lee");
    contact->setListProperty(90, {"214555000"});   // 9 characters
    contact->setListProperty(95, {"2145550001"});  // 10
    auto card = f.card(contact);
    Ulm::Contacts::ContactsImpl* impl = f.manager->contactsImpl();
    card->setMode(1);
    EXPECT_EQ(impl->capabilityRequests(), QStringList{"2145550001"}) << "entering view mode asks once";
    // The handler is invoked by name instead of waiting for real time to pass. Six rounds are
    // offered, but the check on the timer ends the calls after the fourth.
    for (int i = 0; i < 6; ++i)
        if (card->presenceTimerActive())
            QMetaObject::invokeMethod(card.get(), "handlePresenceTimer");
    EXPECT_EQ(impl->capabilityRequests().size(), 5) << "four firings, then the timer stops";
    EXPECT_FALSE(card->presenceTimerActive());

    // The program becoming active again starts four firings anew.
    card->appActiveStateChanged(true);
    // The restart itself sends nothing: the total of 9 further down is 5 plus the four firings.
    EXPECT_TRUE(card->presenceTimerActive());
    for (int i = 0; i < 3; ++i)
        QMetaObject::invokeMethod(card.get(), "handlePresenceTimer");
    EXPECT_TRUE(card->presenceTimerActive()) << "three firings after the new start";
    QMetaObject::invokeMethod(card.get(), "handlePresenceTimer");
    EXPECT_FALSE(card->presenceTimerActive());
    EXPECT_EQ(impl->capabilityRequests().size(), 9);
    card->appActiveStateChanged(true);
    card->appActiveStateChanged(false);
    EXPECT_FALSE(card->presenceTimerActive());
    card->setMode(3);
    card->appActiveStateChanged(true);
    EXPECT_FALSE(card->presenceTimerActive()) << "not outside view mode";
    // Called directly with the timer stopped, so the handler itself has to check the mode. The
    // total still being 9 also shows that the activations in between asked for nothing.
    QMetaObject::invokeMethod(card.get(), "handlePresenceTimer");
    EXPECT_EQ(impl->capabilityRequests().size(), 9) << "no requests outside view mode";
}

TEST(ContactCardData, AvatarFilesAndWhatSavingStores)
{
    CardFixture f;
    const QDir dir(QString::fromStdString(f.dir.str()));
    const QString picture = dir.filePath("ann.png");
    const QString thumbnail = dir.filePath("ann-small.png");
    // Opening for writing creates an empty file, and the temporary QFile closes it at once.
    // Existence is what the card looks at, not the image data.
    QFile(picture).open(QIODevice::WriteOnly);
    auto contact = f.stored("7", "Ann Lee");
    auto card = f.card(contact);
    QSignalSpy changed(card.get(), &ContactCardData::avatarImageChanged);
    card->setAvatarPath(picture);
    card->setAvatarThumbnailPath(thumbnail);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_FALSE(card->isAvatarAvailable()) << "the thumbnail file is missing";
    QFile(thumbnail).open(QIODevice::WriteOnly);
    EXPECT_TRUE(card->isAvatarAvailable());

    // A path is stored as a local-file URL.
    card->saveKrwContactCardData();
    // Saving hands the path to the contact once, turned from a plain file path into a URL; the
    // thumbnail does not appear in this list.
    EXPECT_EQ(contact->storedAvatarPaths(), QStringList{QUrl::fromLocalFile(picture).toString()});
    // A path that differs only in letter case is not stored again.
    card->setAvatarPath(contact->getAvatarPath().toUpper());
    card->saveKrwContactCardData();
    EXPECT_EQ(contact->storedAvatarPaths().size(), 1);
    // "REMOVED" reaches the contact as it is.
    card->setAvatarPath("REMOVED");
    EXPECT_FALSE(card->isAvatarAvailable());
    card->saveKrwContactCardData();
    EXPECT_EQ(contact->storedAvatarPaths().last(), "REMOVED");
    EXPECT_EQ(card->avatarPath(), "");

    // Cancelling an add drops the avatar picked for the new contact.
    card->setMode(2);
    // The check compares with a count taken here, so calls made by the earlier steps do not
    // matter.
    const int deletes = contact->deleteAvatarCalls();
    card->resetKrwContactCardData(true);
    EXPECT_EQ(contact->deleteAvatarCalls(), deletes + 1);
}

// Property 107 carries a number into the card. Building the card appends it after the loaded
// entries and empties the property, so the next card built for this contact does not add it again.
TEST(ContactCardData, ANumberHandedOverIsAddedAsAWorkDirectNumber)
{
    CardFixture f;
    auto contact = f.stored("7", "Ann Lee");
    contact->setListProperty(92, {"2145550009"});
    contact->setPropertyValue(107, "9725550100");
    auto card = f.card(contact);
    EXPECT_EQ(card->entries(kWork), (QList<ContactCardData::FieldEntry>{{FieldData::MobilePhoneField, "2145550009"},
                                                                       {FieldData::DirectPhoneField, "9725550100"}}));
    // The state lasts from the hand-over until the window is closed, not until the contact is
    // saved.
    EXPECT_TRUE(card->isAddingContactToExistingContact());
    EXPECT_EQ(contact->getPropertyValue(107).toString(), "");
    card->closeWindow();
    EXPECT_FALSE(card->isAddingContactToExistingContact());
}

TEST(ContactCardData, NameParts)
{
    CardFixture f;
    auto card = f.card(f.stored("7", "Ann Lee"));
    // Parts are trimmed and empty ones skipped before joining, so " Ann " and "Lee" give "Ann Lee"
    // with a single space and none at the ends.
    EXPECT_EQ(card->getDisplayName("", " Ann ", "", "Lee", ""), "Ann Lee");
    const QList<QString> parts = card->setKrwNameProperyMapFromDisplayName("Ann Marie Lee");
    // The card returns five places, with empty texts in the first and last, while the core's split
    // below holds just the parts it found.
    EXPECT_EQ(parts, (QList<QString>{"", "Ann", "Marie", "Lee", ""}));
    EXPECT_EQ(card->getDisplayName(" Dr ", "Ann", " Marie", "", "Jr"), "Dr Ann Marie Jr");
    // The core's split itself: first, middle and last name under the core's keys.
    const QMap<int, QString> keyed = Ulm::KrwProvision::krw_util::getKrwNameProperyMapFromDisplayName("Ann Marie Lee");
    EXPECT_EQ(keyed, (QMap<int, QString>{{6, "Ann"}, {48, "Marie"}, {8, "Lee"}}));
}

} // namespace
