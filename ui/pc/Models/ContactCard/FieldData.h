#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QObject>
#include <QString>

namespace Ulm {
namespace Configuration {
class Config;
}
} // namespace Ulm

namespace Models {

// One row of a contact card section: which kind of field the card page shows, its label, its
// group, whether it may be edited and whether it holds the contact's default number.
class FieldData {
    Q_GADGET
public:
    enum FieldGroup {
        NamesGroup = 0,
        CompanyGroup = 1,
        PhoneNumbersGroup = 2,
        StreetAddressGroup = 3,
        EAddressGroup = 4,
        ConferenceNumberGroup = 5,
        WebAddressGroup = 6,
        WorkCommunicationGroup = 7,
        PersonalCommunicationGroup = 8,
        NotesGroup = 9,
        OccasionGroup = 10,
    };
    Q_ENUM(FieldGroup)
    enum FieldType {
        UndefinedField = -1,
        DisplayNameField = 0,
        FirstNameField = 1,
        LastNameField = 2,
        WorkPhoneField = 3,
        ExtensionField = 4,
        MobilePhoneField = 5,
        PersonalPhoneField = 6,
        StreetField = 7,
        CityField = 8,
        PostalCodeField = 9,
        CountryField = 10,
        EmailField = 11,
        JidField = 12,
        ConferencePhoneField = 13,
        ConferenceIdField = 14,
        ConferencePinField = 15,
        WebUrlField = 16,
        TitleField = 17,
        DepartmentField = 18,
        HiraganaFirstNameField = 19,
        HiraganaLastNameField = 20,
        RegionField = 21,
        LocationField = 22,
        YahooIdField = 23,
        PagerField = 24,
        FeUserIdField = 25,
        GroupIdField = 26,
        DirectPhoneField = 27,
        MainPhoneField = 28,
        FaxField = 29,
        AddressField = 30,
        NotesField = 31,
        OccasionField = 32,
        ConferoEmail = 33,
        ConferoGuid = 34,
    };
    Q_ENUM(FieldType)

    FieldData(FieldType type, bool editable, bool isDefault);

    // The translated label of the type (kept for types without one).
    void updateFieldName();

    static bool isTelephoneType(int type)
    {
        return type == MobilePhoneField || type == DirectPhoneField || type == MainPhoneField || type == FaxField;
    }
    // The group a row of the type belongs to.
    static FieldGroup groupOf(FieldType type);

    QString fieldName;
    bool fieldEditable = false;
    FieldType fieldType = UndefinedField;
    FieldGroup fieldGroup = NamesGroup;
    bool isDefaultPhoneNumber = false;
};

// The rows of one section of a contact card, in display order.
class ContactCardFieldsModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Roles {
        FieldEditableRole = Qt::EditRole,
        FieldGroupRole = 321,
        ContactPropertyRole = 361,
        FieldTypeRole = 362,
        FieldNameRole = 363,
        IsDefaultPhoneNumberRole = 364,
    };

    ContactCardFieldsModel(const Ulm::Configuration::Config* config, QObject* parent);
    ~ContactCardFieldsModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_Rows.size();
    }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    bool event(QEvent* event) override;

    void appendField(int type, bool isDefault);
    void removeField(int row);
    void setDefaultPhoneNumber(int row);
    void clearDefaultPhoneNumber();
    void insertFieldAtTop(int type, bool editable);
    void removeFieldOfType(int type);
    void clearFields();

    // The row's record; null outside the rows.
    const FieldData* field(int row) const { return row >= 0 && row < m_Rows.size() ? m_Rows.at(row) : nullptr; }

public slots:
    void contactDataChanged(bool contactHasDisplayNameField, bool isConferoOnly);

private:
    QList<FieldData*> m_Rows;
    bool m_ShowDisplayNameField = false;
    bool m_ContactHasDisplayNameField = false;
};

} // namespace Models
