#include "ui/pc/Utils/FieldProxyModel.h"

#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Models/Helper.h"
#include "ui/pc/Models/ContactCard/FieldData.h"

namespace Utils {

using Models::FieldData;

FieldProxyModel::FieldProxyModel(QObject* parent)
    : QSortFilterProxyModel(parent)
{
}

FieldProxyModel::~FieldProxyModel() = default;

void FieldProxyModel::resetFieldOrder()
{
    m_FieldOrder.clear();
    const bool furigana = Ulm::Models::Helper::furiganaSelected(QStringLiteral("en"));
    m_FieldOrder << FieldData::DirectPhoneField << FieldData::MainPhoneField << FieldData::MobilePhoneField
                 << FieldData::EmailField << FieldData::WebUrlField << FieldData::AddressField << FieldData::FaxField
                 << FieldData::DisplayNameField;
    if (furigana)
        m_FieldOrder << FieldData::LastNameField << FieldData::HiraganaLastNameField << FieldData::FirstNameField
                     << FieldData::HiraganaFirstNameField;
    else
        m_FieldOrder << FieldData::FirstNameField << FieldData::HiraganaFirstNameField << FieldData::LastNameField
                     << FieldData::HiraganaLastNameField;
    m_FieldOrder << FieldData::TitleField << FieldData::DepartmentField << FieldData::GroupIdField
                 << FieldData::LocationField << FieldData::WorkPhoneField << FieldData::ExtensionField
                 << FieldData::PersonalPhoneField << FieldData::PagerField << FieldData::StreetField
                 << FieldData::CityField << FieldData::RegionField << FieldData::PostalCodeField
                 << FieldData::CountryField << FieldData::JidField << FieldData::YahooIdField
                 << FieldData::ConferencePhoneField << FieldData::ConferenceIdField << FieldData::ConferencePinField
                 << FieldData::FeUserIdField;
    sort(0, Qt::AscendingOrder);
}

bool FieldProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const int l = left.data(Models::ContactCardFieldsModel::FieldTypeRole).toInt();
    const int r = right.data(Models::ContactCardFieldsModel::FieldTypeRole).toInt();
    for (const int type : m_FieldOrder) {
        if (type == r)
            return false;
        if (type == l)
            return true;
    }
    qCCritical(appUi).nospace() << "Order not specified for field types! left: " << l << ", right: " << r;
    return false;
}

} // namespace Utils
