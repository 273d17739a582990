// The contact card's data: the fields as they are edited, their default number, the name parts,
// and what saving writes onto the contact.
#include "outside/ulm/Contacts/Contact.h"
#include "ui/pc/Utils/ContactCardData.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Models::FieldData;
using Ulm::Contacts::Contact;
using Utils::ContactCardData;

// A card without session, store, factory or search: only the contact.
std::unique_ptr<ContactCardData> cardOf(Ulm::Contacts::ContactPtr contact)
{
    return std::make_unique<ContactCardData>(nullptr, nullptr, std::move(contact), nullptr, nullptr, nullptr);
}

QSharedPointer<Contact> makeContact()
{
    auto contact = QSharedPointer<Contact>::create("7");
    contact->setNames("Ann", QString(), "Lee", "Ann Lee");
    contact->setPropertyValue(Contact::WorkPhone, "2145550001");
    contact->setPropertyValue(Contact::MobilePhone, "2145550002");
    contact->setDefaultPhoneNumber("2145550002");
    return contact;
}

TEST(ContactCardData, FieldsComeFromTheContactAndEveryGroupHasOne)
{
    auto owned = cardOf(makeContact());
    ContactCardData& card = *owned;
    EXPECT_EQ(card.getCount(FieldData::WorkCommunicationGroup), 1);
    EXPECT_EQ(card.getContactFieldType(FieldData::WorkCommunicationGroup, 0), FieldData::DirectPhoneField);
    EXPECT_EQ(card.getContactFieldValue(FieldData::PersonalCommunicationGroup, 0), "2145550002");
    auto* personal = qobject_cast<Models::ContactFieldsModel*>(card.personalFields());
    EXPECT_TRUE(personal->index(0).data(Models::ContactFieldsModel::IsDefaultPhoneNumberRole).toBool());
    // Out of range and unknown groups answer empty.
    EXPECT_EQ(card.getContactFieldType(FieldData::WorkCommunicationGroup, 5), -1);
    EXPECT_EQ(card.getContactFieldValue(99, 0), "");
    EXPECT_EQ(card.getCount(FieldData::NotesGroup), 0);

    auto empty = cardOf(QSharedPointer<Contact>::create("8"));
    EXPECT_EQ(empty->getCount(FieldData::WorkCommunicationGroup), 1);
    EXPECT_EQ(empty->getContactFieldValue(FieldData::WorkCommunicationGroup, 0), "");
}

TEST(ContactCardData, EditingSavingAndUndoing)
{
    auto contact = makeContact();
    auto owned = cardOf(contact);
    ContactCardData& card = *owned;
    QSignalSpy added(&card, &ContactCardData::contactAdded);
    card.setMode(3);
    EXPECT_TRUE(card.addOrEditMode());

    card.updateKrwContactField(FieldData::WorkCommunicationGroup, FieldData::DirectPhoneField, 0, "9725550009");
    card.addKrwContactField(FieldData::PersonalCommunicationGroup, FieldData::MainPhoneField);
    card.updateKrwContactField(FieldData::PersonalCommunicationGroup, FieldData::MainPhoneField, 1, "   ");
    card.updateDefaultPhoneNumberForContactField(FieldData::WorkCommunicationGroup, 0, true);
    // The contact is untouched until the card saves.
    EXPECT_EQ(contact->getPropertyValue(Contact::WorkPhone).toString(), "2145550001");
    card.addContact();
    EXPECT_EQ(added.count(), 1);
    EXPECT_EQ(contact->getPropertyValue(Contact::WorkPhone).toString(), "9725550009");
    // A field of blanks is no number.
    EXPECT_EQ(contact->getPropertyValue(Contact::HomePhone).toString(), "");
    EXPECT_EQ(contact->defaultPhoneNumber(), "9725550009");

    // Removing the only field of a group empties it; undoing reads the contact again.
    card.removeKrwContactField(FieldData::WorkCommunicationGroup, 0);
    EXPECT_EQ(card.getCount(FieldData::WorkCommunicationGroup), 1);
    EXPECT_EQ(card.getContactFieldValue(FieldData::WorkCommunicationGroup, 0), "");
    card.resetKrwContactCardData(true);
    EXPECT_EQ(card.getContactFieldValue(FieldData::WorkCommunicationGroup, 0), "9725550009");
}

TEST(ContactCardData, NameParts)
{
    auto owned = cardOf(nullptr);
    ContactCardData& card = *owned;
    const struct {
        const char* display;
        QStringList parts;
    } cases[] = {
        {"Ann Lee", {"", "Ann", "", "Lee", ""}},
        {"  Ann   Marie  Lee ", {"", "Ann", "Marie", "Lee", ""}},
        {"Cher", {"", "Cher", "", "", ""}},
        {" ", {"", "", "", "", ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(card.setKrwNameProperyMapFromDisplayName(c.display), c.parts) << c.display;
    EXPECT_EQ(card.getDisplayName("Dr.", "Ann", " ", "Lee", ""), "Dr. Ann Lee");
}

} // namespace
