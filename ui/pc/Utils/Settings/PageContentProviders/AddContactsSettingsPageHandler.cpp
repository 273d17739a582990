/*
 * Gives the cloud section and the local section their two rows each, chosen by the section's type,
 * and makes this handler the provider of every row. All the text functions return an empty value
 * after handing the row's text id to textIdAssertion(), together with the caller's silent flag
 * where there is one.
 */
#include "ui/pc/Utils/Settings/PageContentProviders/AddContactsSettingsPageHandler.h"

#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/Utils/Settings/SettingsConfig.h"
#include "ui/pc/Utils/Settings/SettingsItem.h"
#include "ui/pc/Utils/Settings/SettingsSection.h"

namespace Utils {
namespace Settings {

using T = SettingsItemTextId;
using Type = SettingsItemType;

AddContactsSettingsPageHandler::AddContactsSettingsPageHandler(QObject* parent)
    : PageContentProvider(parent)
{
}

AddContactsSettingsPageHandler::~AddContactsSettingsPageHandler() = default;

void AddContactsSettingsPageHandler::populateSection(SettingsSection* section, const SettingsConfig& config,
                                                     QObject* parent)
{
    m_Session = config.session();
    // A null section is mapped to Invalid, so it ends in the default branch and its assertion and
    // is not dereferenced.
    const SettingsSectionType::Value type = section ? section->getType() : SettingsSectionType::Invalid;
    switch (type) {
    case SettingsSectionType::AddCloudContacts:
        section->addItem(new SettingsItem(Type::ImportGoogleContacts, this, T::ImportGoogleContacts, parent));
        section->addItem(new SettingsItem(Type::ImportOutlookContacts, this, T::ImportOutlookContacts, parent));
        break;
    case SettingsSectionType::AddLocalContacts:
        section->addItem(new SettingsItem(Type::ImportLocalContacts, this, T::LocalContacts, parent));
        section->addItem(new SettingsItem(Type::DownloadCSVTemplate, this, T::DownloadTemplate, parent));
        break;
    default:
        TESSEL_ASSERT_RETURN(false);
    }
}

// The rows' texts live in their controls.
QString AddContactsSettingsPageHandler::getDescriptionText(const SettingsItem& item, bool silent)
{
    textIdAssertion(silent, Q_FUNC_INFO, item.getTextId());
    return QString();
}

QString AddContactsSettingsPageHandler::getErrorText(const SettingsItem& item, bool silent)
{
    // A row without an error carries NoError, which is an expected id here; only another error id
    // goes to the assertion. The answer is empty in both cases.
    if (item.getErrorTextId() != T::NoError)
        textIdAssertion(silent, Q_FUNC_INFO, item.getErrorTextId());
    return QString();
}

QString AddContactsSettingsPageHandler::getText(const SettingsItem& item, bool silent)
{
    textIdAssertion(silent, Q_FUNC_INFO, item.getTextId());
    return QString();
}

bool AddContactsSettingsPageHandler::setText(const SettingsItem& item, const QString&)
{
    // There is no silent flag for a write, so false is passed, and the false result tells the
    // caller that the text was not taken.
    textIdAssertion(false, Q_FUNC_INFO, item.getTextId());
    return false;
}

QStringList AddContactsSettingsPageHandler::getValues(const SettingsItem& item, bool silent)
{
    textIdAssertion(silent, Q_FUNC_INFO, item.getTextId());
    return QStringList();
}

} // namespace Settings
} // namespace Utils
