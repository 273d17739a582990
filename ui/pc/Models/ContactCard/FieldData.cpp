/*
 * Builds and keeps the rows of a contact card section. A static table gives each field type its
 * label and group, and a FieldData row copies both when it is created. The list model owns its
 * rows as pointers and wraps each insertion, removal or clearing in the matching begin and end
 * calls, so that views stay in step. contactDataChanged() adds or removes two special rows as the
 * shown contact changes, and a language change renews the labels in place.
 */
#include "ui/pc/Models/ContactCard/FieldData.h"

#include "outside/ulm/Configuration/Config.h"

#include <QCoreApplication>
#include <QEvent>

namespace Models {

namespace {

// The label is the untranslated source text. QT_TRANSLATE_NOOP only marks it for the translation
// tools; the lookup happens in updateFieldName(), whose QObject::tr() must use the same "QObject"
// context as the table.
struct TypeInfo {
    const char* label; // null: none
    FieldData::FieldGroup group;
};

// Indexed by type + 1 (UndefinedField is -1).
const TypeInfo kTypes[] = {
    {nullptr, FieldData::NamesGroup},
    {QT_TRANSLATE_NOOP("QObject", "Display Name"), FieldData::NamesGroup},
    {QT_TRANSLATE_NOOP("QObject", "First Name"), FieldData::NamesGroup},
    {QT_TRANSLATE_NOOP("QObject", "Last Name"), FieldData::NamesGroup},
    {QT_TRANSLATE_NOOP("QObject", "Work Phone"), FieldData::PhoneNumbersGroup},
    {QT_TRANSLATE_NOOP("QObject", "Work Extension"), FieldData::PhoneNumbersGroup},
    {QT_TRANSLATE_NOOP("QObject", "Mobile Phone"), FieldData::PhoneNumbersGroup},
    {QT_TRANSLATE_NOOP("QObject", "Personal Phone"), FieldData::PhoneNumbersGroup},
    {QT_TRANSLATE_NOOP("QObject", "Street Address"), FieldData::StreetAddressGroup},
    {QT_TRANSLATE_NOOP("QObject", "City"), FieldData::StreetAddressGroup},
    {QT_TRANSLATE_NOOP("QObject", "Postal Code"), FieldData::StreetAddressGroup},
    {QT_TRANSLATE_NOOP("QObject", "Country"), FieldData::StreetAddressGroup},
    {QT_TRANSLATE_NOOP("QObject", "Email Address"), FieldData::EAddressGroup},
    {QT_TRANSLATE_NOOP("QObject", "IM Address"), FieldData::EAddressGroup},
    {QT_TRANSLATE_NOOP("QObject", "Dial-in Number"), FieldData::ConferenceNumberGroup},
    {QT_TRANSLATE_NOOP("QObject", "Conference ID"), FieldData::ConferenceNumberGroup},
    {QT_TRANSLATE_NOOP("QObject", "Security PIN"), FieldData::ConferenceNumberGroup},
    {QT_TRANSLATE_NOOP("QObject", "Web Address"), FieldData::WebAddressGroup},
    {QT_TRANSLATE_NOOP("QObject", "Title"), FieldData::CompanyGroup},
    {QT_TRANSLATE_NOOP("QObject", "Department"), FieldData::CompanyGroup},
    {QT_TRANSLATE_NOOP("QObject", "First Name (Furigana)"), FieldData::NamesGroup},
    {QT_TRANSLATE_NOOP("QObject", "Last Name (Furigana)"), FieldData::NamesGroup},
    {QT_TRANSLATE_NOOP("QObject", "State"), FieldData::StreetAddressGroup},
    {QT_TRANSLATE_NOOP("QObject", "Location"), FieldData::CompanyGroup},
    {QT_TRANSLATE_NOOP("QObject", "Yahoo ID"), FieldData::EAddressGroup},
    {QT_TRANSLATE_NOOP("QObject", "Pager"), FieldData::PhoneNumbersGroup},
    {QT_TRANSLATE_NOOP("QObject", "Ferrow ID"), FieldData::WebAddressGroup},
    {QT_TRANSLATE_NOOP("QObject", "Group"), FieldData::CompanyGroup},
    {QT_TRANSLATE_NOOP("QObject", "Direct"), FieldData::PhoneNumbersGroup},
    {QT_TRANSLATE_NOOP("QObject", "Main"), FieldData::PhoneNumbersGroup},
    {QT_TRANSLATE_NOOP("QObject", "Fax"), FieldData::EAddressGroup},
    {QT_TRANSLATE_NOOP("QObject", "address"), FieldData::StreetAddressGroup},
    {nullptr, FieldData::NamesGroup},
    {nullptr, FieldData::NamesGroup},
    {QT_TRANSLATE_NOOP("QObject", "Confero Email Address"), FieldData::WebAddressGroup},
    {QT_TRANSLATE_NOOP("QObject", "Confero Uid "), FieldData::WebAddressGroup},
};

const TypeInfo* infoOf(int type)
{
    // Type -1 reads entry 0, type 3 entry 4 ("Work Phone") and type 34 the last entry, 35. Type 35
    // is past the end and gives null. The table's order must therefore follow the enum exactly,
    // and a new type needs its entry at the same place.
    const int at = type + 1;
    return at >= 0 && at < int(sizeof(kTypes) / sizeof(kTypes[0])) ? &kTypes[at] : nullptr;
}

} // namespace

FieldData::FieldData(FieldType type, bool editable, bool isDefault)
    : fieldEditable(editable)
    , fieldType(type)
    , fieldGroup(groupOf(type))
    , isDefaultPhoneNumber(isDefault)
{
    // Reads fieldType, so it can run only after the initialisers. A type without a label leaves
    // the new row's name empty.
    updateFieldName();
}

void FieldData::updateFieldName()
{
    const TypeInfo* info = infoOf(fieldType);
    if (info && info->label)
        fieldName = QObject::tr(info->label);
}

FieldData::FieldGroup FieldData::groupOf(FieldType type)
{
    const TypeInfo* info = infoOf(type);
    // A number outside the table falls back to NamesGroup, so callers get a valid group for it.
    return info ? info->group : NamesGroup;
}

// Setting 197 is read once, here; a later change of it does not reach this model. Without a
// configuration it counts as false, and contactDataChanged() then leaves the display name row
// alone.
ContactCardFieldsModel::ContactCardFieldsModel(const Ulm::Configuration::Config* config, QObject* parent)
    : QAbstractListModel(parent)
    , m_ShowDisplayNameField(config && config->value(197).toBool())
{
}

ContactCardFieldsModel::~ContactCardFieldsModel()
{
    qDeleteAll(m_Rows);
}

QVariant ContactCardFieldsModel::data(const QModelIndex& index, int role) const
{
    const FieldData* row = index.isValid() ? field(index.row()) : nullptr;
    if (!row)
        return {};
    switch (role) {
    case FieldEditableRole:
        return row->fieldEditable;
    case FieldGroupRole:
        return int(row->fieldGroup);
    case FieldTypeRole:
        return int(row->fieldType);
    case FieldNameRole:
        return row->fieldName;
    case IsDefaultPhoneNumberRole:
        return row->isDefaultPhoneNumber;
    default:
        return {};
    }
}

QHash<int, QByteArray> ContactCardFieldsModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    // FieldEditableRole has the number of Qt::EditRole, so this replaces the base class's name
    // "edit" for that role.
    names.insert(FieldEditableRole, "fieldEditable");
    names.insert(FieldGroupRole, "fieldGroup");
    names.insert(ContactPropertyRole, "contactProperty");
    names.insert(FieldTypeRole, "fieldType");
    names.insert(FieldNameRole, "fieldName");
    names.insert(IsDefaultPhoneNumberRole, "isDefaultPhoneNumber");
    return names;
}

bool ContactCardFieldsModel::event(QEvent* event)
{
    // With no rows the range below would run from 0 to -1 and have no valid index, so nothing is
    // announced. The event still goes on to the base class.
    if (event->type() == QEvent::LanguageChange && !m_Rows.isEmpty()) {
        for (FieldData* row : qAsConst(m_Rows))
            row->updateFieldName();
        emit dataChanged(index(0), index(m_Rows.size() - 1), {FieldNameRole});
    }
    return QAbstractListModel::event(event);
}

void ContactCardFieldsModel::appendField(int type, bool isDefault)
{
    const int row = m_Rows.size();
    beginInsertRows(QModelIndex(), row, row);
    // Rows added here are not editable, and a type that is already listed is added again, unlike
    // in insertFieldAtTop().
    m_Rows.append(new FieldData(FieldData::FieldType(type), false, isDefault));
    endInsertRows();
}

void ContactCardFieldsModel::removeField(int row)
{
    // The check comes before beginRemoveRows(), which must not be given a row that does not exist.
    if (row < 0 || row >= m_Rows.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    delete m_Rows.takeAt(row);
    endRemoveRows();
}

void ContactCardFieldsModel::setDefaultPhoneNumber(int row)
{
    beginResetModel();
    // At most one row ends up marked. With three rows, row 1 gives false, true, false; a row
    // outside the list, such as -1, clears every mark.
    for (int i = 0; i < m_Rows.size(); ++i)
        m_Rows.at(i)->isDefaultPhoneNumber = i == row;
    endResetModel();
}

void ContactCardFieldsModel::clearDefaultPhoneNumber()
{
    beginResetModel();
    for (FieldData* row : qAsConst(m_Rows))
        row->isDefaultPhoneNumber = false;
    endResetModel();
}

void ContactCardFieldsModel::insertFieldAtTop(int type, bool editable)
{
    // Makes repeated calls harmless: a type already listed keeps its row, its position and its
    // editable flag.
    for (const FieldData* row : qAsConst(m_Rows))
        if (row->fieldType == type)
            return;
    beginInsertRows(QModelIndex(), 0, 0);
    m_Rows.prepend(new FieldData(FieldData::FieldType(type), editable, false));
    endInsertRows();
}

void ContactCardFieldsModel::removeFieldOfType(int type)
{
    for (int i = 0; i < m_Rows.size(); ++i) {
        if (m_Rows.at(i)->fieldType == type) {
            // Stops after the first match, since removing a row shifts the ones behind it. Further
            // rows of the same type stay.
            removeField(i);
            return;
        }
    }
}

void ContactCardFieldsModel::clearFields()
{
    beginResetModel();
    // Between the begin and end of the reset, views do not expect valid rows, so the records can
    // be deleted before the list is emptied.
    qDeleteAll(m_Rows);
    m_Rows.clear();
    endResetModel();
}

void ContactCardFieldsModel::contactDataChanged(bool contactHasDisplayNameField, bool isConferoOnly)
{
    // Works on changes of the flag only. A call with true removes the display name row, a
    // following call with false puts an editable one at the top, and a second false does nothing.
    if (m_ShowDisplayNameField && contactHasDisplayNameField != m_ContactHasDisplayNameField) {
        m_ContactHasDisplayNameField = contactHasDisplayNameField;
        if (contactHasDisplayNameField)
            removeFieldOfType(FieldData::DisplayNameField);
        else
            insertFieldAtTop(FieldData::DisplayNameField, true);
    }
    // Needs no remembered state, because inserting a listed type and removing an absent one both
    // do nothing. Coming after the step above, a new ConferoEmail row lands above a display name
    // row inserted in the same call.
    if (isConferoOnly)
        insertFieldAtTop(FieldData::ConferoEmail, false);
    else
        removeFieldOfType(FieldData::ConferoEmail);
}

} // namespace Models
