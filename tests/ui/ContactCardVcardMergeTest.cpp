// A vCard from a chat merged into an existing contact's card: read from a real file through the
// stand-in core's import, then added to the card's lists where the contact lacks it.
#include "messaging/api/Data/KrAttachment.h"
#include "outside/ulm/Contacts/Contact.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Contacts/VcardReader.h"
#include "outside/ulm/Controllers/KrChat/KrwVcard.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "tests/support/TempDir.h"
#include "ui/pc/Utils/ContactCardData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Models::FieldData;
using Ulm::Contacts::Contact;
using Utils::ContactCardData;
using Entries = QList<ContactCardData::FieldEntry>;

// Hands a vCard's contact to an existing contact through property 108 and checks which of its
// fields, picture and note the contact's card takes over on load. The fixture supplies the session
// manager, the contact store and the import from disk. One test follows a vCard from file text to
// the saved lists, another sets the vCard lists by hand to pin down placement by key and the
// reload paths, and the last drives the reader alone. Property 108 must be set before the card is
// constructed or reset, because loading consumes it and leaves 0.
constexpr int kWork = FieldData::WorkCommunicationGroup;
constexpr int kPersonal = FieldData::PersonalCommunicationGroup;
constexpr int kOccasion = FieldData::OccasionGroup;

// A card as a phone exports it: folded lines, escapes, a picture.
const char kAnnVcf[] = "BEGIN:VCARD\r\n"
                       "VERSION:3.0\r\n"
                       "N:Lee;Ann;;;\r\n"
                       "FN:Ann Lee\r\n"
                       "ORG:Example Corp\r\n"
                       "TEL;TYPE=WORK,VOICE:+1 214 555 0001\r\n"
                       "TEL;TYPE=CELL:214-555-0002\r\n"
                       "TEL;TYPE=HOME,FAX:2145550003\r\n"
                       "TEL;TYPE=HOME:2145550004\r\n"
                       "TEL;TYPE=HOME:2145550004\r\n"
                       "EMAIL;TYPE=INTERNET,WORK:Ann.Lee@Example.com\r\n"
                       "EMAIL;TYPE=HOME:ann@home.example\r\n"
                       "ADR;TYPE=WORK:;;1 Main St;Dallas;TX;75201;\r\n"
                       " USA\r\n"
                       "URL:https://example.com/ann\r\n"
                       "BDAY:1980-04-01\r\n"
                       "NOTE:Met at the fair\\, booth 7\r\n"
                       "PHOTO;ENCODING=b;TYPE=PNG:iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR4\r\n"
                       " nGNgYGD4DwABBAEAwS2OUAAAAABJRU5ErkJggg==\r\n"
                       "END:VCARD\r\n";

struct MergeFixture {
    MergeFixture()
    {
        // Keeps the user data in this test's own directory, so that runs do not share settings.
        manager->getUserLocalDataDb()->setFile(QDir(QString::fromStdString(dir.str())).filePath("user_setting.ini"));
        manager->searchController()->setContactSyncPossible(false);
    }
    QSharedPointer<Ulm::Contacts::Contacts> contacts() const { return manager->contactsManager(); }
    // The vCard file as the chat's attachment handed it over.
    Ulm::Contacts::ContactPtr import(const QByteArray& content)
    {
        // The name is fixed, so a second import in the same fixture replaces the first file:
        // WriteOnly truncates.
        const QString path = QDir(QString::fromStdString(dir.str())).filePath("card.vcf");
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(content);
        // Closing flushes the buffered bytes; otherwise the second QFile could read a short or
        // empty card.
        file.close();
        QFile read(path);
        read.open(QIODevice::ReadOnly);
        Ulm::Controllers::KrChat::KrwVcard converter(contacts());
        return converter.convertToContact(KorvelMessaging::Data::KrAttachment(), read.readAll());
    }

    // Declared before the manager, so it is destroyed after it: the settings file's directory
    // exists for as long as the manager does.
    TestSupport::TempDir dir{"tessel-vcfmerge"};
    std::unique_ptr<Ulm::Sessions::SessionManagerBase> manager = std::make_unique<Ulm::Sessions::SessionManagerBase>(nullptr);
};

TEST(ContactCardVcardMerge, TheCardAddsWhatTheContactLacks)
{
    MergeFixture f;
    const Ulm::Contacts::ContactPtr vcf = f.import(kAnnVcf);
    ASSERT_TRUE(vcf);
    // Property 108 carries this identifier, and 0 there means that nothing is handed over, so it
    // has to be positive.
    ASSERT_GT(vcf->getIntId(), 0);
    ASSERT_FALSE(vcf->getAvatarPath().isEmpty());
    EXPECT_TRUE(QFileInfo(vcf->getAvatarPath()).isFile());
    // The file holds a backslash before the comma, as vCard escapes it; the reader returns the
    // plain comma.
    EXPECT_EQ(vcf->notes(), "Met at the fair, booth 7");

    auto ann = f.contacts()->putContact("7", "Ann Lee", QString()).staticCast<Contact>();
    // Each seeded value meets a counterpart in the vCard: the URL and the fax are spelled
    // identically and must not be doubled, while the phone and the email differ in spelling only
    // and so count as new.
    ann->setListProperty(90, {"2145550001"});
    ann->setListProperty(96, {"ann.lee@example.com"});
    ann->setListProperty(97, {"https://example.com/ann"});
    ann->setListProperty(99, {"2145550003"});
    // Has to precede the card's construction, which performs the merge and resets the property.
    ann->setPropertyValue(108, vcf->getIntId());

    ContactCardData card(f.manager.get(), f.contacts(), ann, f.manager->config(), nullptr, nullptr);
    EXPECT_EQ(card.vcfContact(), vcf.data());
    EXPECT_TRUE(card.isAddingContactToExistingContact());
    EXPECT_EQ(card.getVcfContactNote(), "Met at the fair, booth 7");
    EXPECT_EQ(ann->getPropertyValue(108).toInt(), 0);
    // The contact's own four entries come first, then the vCard's additions. The folded ADR line
    // is joined to "75201;USA" before it is split, and its empty leading parts are dropped, which
    // gives "1 Main St, Dallas, TX, 75201, USA".
    EXPECT_EQ(card.entries(kWork), (Entries{
                                           {FieldData::DirectPhoneField, "2145550001"},
                                           {FieldData::EmailField, "ann.lee@example.com"},
                                           {FieldData::WebUrlField, "https://example.com/ann"},
                                           {FieldData::FaxField, "2145550003"},
                                           // differently written: added
                                           {FieldData::DirectPhoneField, "+1 214 555 0001"},
                                           {FieldData::MobilePhoneField, "214-555-0002"},
                                           // other letter case: added again
                                           {FieldData::EmailField, "Ann.Lee@Example.com"},
                                           {FieldData::AddressField, "1 Main St, Dallas, TX, 75201, USA"},
                                   }));
    // The same fax is not added, as personal fax neither; the vCard's own duplicate is kept.
    EXPECT_EQ(card.entries(kPersonal), (Entries{{FieldData::DirectPhoneField, "2145550004"},
                                                {FieldData::DirectPhoneField, "2145550004"},
                                                {FieldData::EmailField, "ann@home.example"}}));
    EXPECT_EQ(card.entries(kOccasion), (Entries{{FieldData::OccasionField, "1980-04-01"}}));
    EXPECT_EQ(card.avatarPath(), vcf->getAvatarPath()) << "the contact had no picture";
    // Four own entries plus four added ones; the model has to agree with the entry list.
    EXPECT_EQ(card.workFieldsModel()->rowCount(), 8);

    // Saving stores the merged lists; the next load merges nothing again.
    card.saveKrwContactCardData();
    EXPECT_EQ(ann->getListProperty(92), QStringList{"214-555-0002"});
    EXPECT_EQ(ann->getListProperty(93), (QStringList{"2145550004", "2145550004"}));
    EXPECT_FALSE(card.vcfContact());
    EXPECT_EQ(card.entries(kWork).size(), 8);
}

// Covers the key that picks a number's group, the picture rule when both sides have one, and
// reloading through resetKrwContactCardData instead of constructing a new card.
TEST(ContactCardVcardMerge, KeysPlaceEntriesAndAContactsOwnPictureStays)
{
    MergeFixture f;
    auto vcf = QSharedPointer<Contact>::create("900500");
    // The key 93 number goes to the personal group and so does the key 100 email. The last phone
    // map has a key but no number and must leave no entry in either group.
    vcf->setVcfLists({QVariantMap{{"callablePhoneNumber", "111"}, {"propertyKey", 93}},
                      QVariantMap{{"callablePhoneNumber", "222"}, {"propertyKey", 90}},
                      QVariantMap{{"callablePhoneNumber", "333"}, {"propertyKey", 7}},
                      QVariantMap{{"callablePhoneNumber", "444"}},
                      QVariantMap{{"propertyKey", 95}}},
                     {QVariantMap{{"email", "a@b.example"}, {"propertyKey", 100}}}, {});
    vcf->storeAvatarPath("/tmp/vcf.png");
    // The card finds the vCard contact by identifier, so this hand-made one must be in the store
    // before the card loads.
    f.contacts()->keepContact(vcf);
    auto ann = f.contacts()->putContact("7", "Ann Lee", QString()).staticCast<Contact>();
    ann->storeAvatarPath("/tmp/ann.png");
    ann->setPropertyValue(108, 900500);
    ContactCardData card(f.manager.get(), f.contacts(), ann, f.manager->config(), nullptr, nullptr);
    EXPECT_EQ(card.entries(kWork), (Entries{{FieldData::DirectPhoneField, "222"},
                                            {FieldData::DirectPhoneField, "333"},
                                            {FieldData::DirectPhoneField, "444"}}))
            << "key 90, an unknown key and a missing key are work direct numbers";
    EXPECT_EQ(card.entries(kPersonal), (Entries{{FieldData::DirectPhoneField, "111"},
                                                {FieldData::EmailField, "a@b.example"}}));
    // The contact already has a picture, so the vCard's is ignored; in the test above the contact
    // had none and took it over.
    EXPECT_EQ(card.avatarPath(), "/tmp/ann.png");

    // In edit mode the lists the merge filled get no empty default entry; the others one.
    ann->setPropertyValue(108, 900500);
    card.setMode(3);
    card.resetKrwContactCardData(false);
    EXPECT_EQ(card.entries(kWork).size(), 3);
    EXPECT_EQ(card.entries(kOccasion), (Entries{{FieldData::OccasionField, QString()}}));

    // No contact of the identifier: nothing merged, the hand-over still cleared.
    ann->setPropertyValue(108, 123456);
    card.resetKrwContactCardData(true);
    EXPECT_EQ(ann->getPropertyValue(108).toInt(), 0);
    // The three merged numbers were never saved to the contact, so this reload drops them and edit
    // mode supplies its single empty entry.
    EXPECT_EQ(card.entries(kWork), (Entries{{FieldData::DirectPhoneField, QString()}}));
}

// The reader returns false for input that it rejects as a whole, and true when it can skip the bad
// parts and keep the rest.
TEST(ContactCardVcardMerge, TheReaderBoundsAndToleratesWhatItIsGiven)
{
    Ulm::Contacts::VcardData card;
    struct Case {
        const char* what;
        QByteArray content;
        bool read;
    };
    // The picture is 700 * 1024 = 716800 base64 characters, or 537600 bytes decoded. The text as a
    // whole must stay within kMaximumSize, or the case would test the size limit and not the
    // dropped picture.
    const QByteArray hugePhoto = "BEGIN:VCARD\nFN:Big\nPHOTO;ENCODING=b:" + QByteArray(700 * 1024, 'A') + "\nTEL:1\nEND:VCARD\n";
    // The "too large" content exceeds the limit by just its 22 bytes of framing. The last case
    // also has blank lines before the card and a lower-case begin line, both of which are
    // accepted.
    const Case cases[] = {
            {"no vCard", "hello", false},
            {"no end", "BEGIN:VCARD\nFN:Ann\n", false},
            {"empty", "", false},
            {"too large", "BEGIN:VCARD\n" + QByteArray(Ulm::Contacts::VcardReader::kMaximumSize, 'x') + "\nEND:VCARD", false},
            {"a huge picture is left out", hugePhoto, true},
            {"missing fields, broken lines", "\n\nbegin:vcard\n:no name\nTEL\nEMAIL;TYPE=HOME:\nEND:VCARD", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Ulm::Contacts::VcardReader::read(c.content, &card), c.read);
    }
    // The loop has already read this content into the same object. One phone, not two, shows that
    // a read replaces earlier results and does not append to them.
    ASSERT_TRUE(Ulm::Contacts::VcardReader::read(hugePhoto, &card));
    EXPECT_TRUE(card.photo.isEmpty());
    EXPECT_EQ(card.phones.size(), 1) << "the lines after the picture are read";
}

} // namespace
