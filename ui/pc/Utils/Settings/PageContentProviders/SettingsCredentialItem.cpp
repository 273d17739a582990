#include "ui/pc/Utils/Settings/PageContentProviders/SettingsCredentialItem.h"

namespace Utils {
namespace Settings {

SettingsCredentialItem::SettingsCredentialItem(PageContentProvider* provider, SettingsItemTextId::Value textId,
                                               QObject* parent)
    : SettingsItem(SettingsItemType::Credentials, provider, textId, parent)
{
}

SettingsCredentialItem::~SettingsCredentialItem() = default;

void SettingsCredentialItem::setUsername(const QString& username)
{
    if (m_Username == username)
        return;
    m_Username = username;
    emit usernameChanged(m_Username);
}

void SettingsCredentialItem::setPassword(const QString& password)
{
    if (m_Password == password)
        return;
    m_Password = password;
    emit passwordChanged(m_Password);
}

} // namespace Settings
} // namespace Utils
