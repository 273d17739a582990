/*
 * Gives a view direct access to the stored proxy settings. The four texts are not cached: a getter
 * reads the setting, and a setter goes through store() and announces the result. Only the mode has
 * a copy in m_Mode, loaded by the constructor and changed together with the setting in setMode().
 */
#include "ui/pc/Utils/Settings/PageContentProviders/ProxySelectionItem.h"

#include "ui/pc/Utils/Settings/PageContentProvider.h"

namespace Utils {
namespace Settings {
namespace {

// These numbers are the keys of stored entries, so they must stay as they are even if the list is
// reordered.
enum ProxyKey { ServerKey = 0, PortKey = 1, SecureServerKey = 2, SecurePortKey = 3, ModeKey = 4 };

} // namespace

ProxySelectionItem::ProxySelectionItem(PageContentProvider* provider, QObject* parent)
    : SettingsItem(SettingsItemType::ProxySelection, provider, SettingsItemTextId::ProxyRestartText, parent)
    , m_Settings(Ulm::Setting::SettingKey::Proxy, nullptr, nullptr)
{
    // m_Mode already holds NoProxy here and serves as the default, so an absent entry gives 0.
    m_Mode = PageContentProvider::storedInt(m_Settings.value(Ulm::Setting::ProxyKey(ModeKey), m_Mode), m_Mode);
}

ProxySelectionItem::~ProxySelectionItem() = default;

QString ProxySelectionItem::text(int key) const
{
    return m_Settings.value(Ulm::Setting::ProxyKey(key)).toString();
}

// Returns what the settings hold after the write, not the argument, so the change signals carry
// the value a getter would give.
QString ProxySelectionItem::store(int key, const QString& text)
{
    m_Settings.setValue(Ulm::Setting::ProxyKey(key), text);
    return this->text(key);
}

QString ProxySelectionItem::server() const
{
    return text(ServerKey);
}

QString ProxySelectionItem::port() const
{
    return text(PortKey);
}

QString ProxySelectionItem::secureServer() const
{
    return text(SecureServerKey);
}

QString ProxySelectionItem::securePort() const
{
    return text(SecurePortKey);
}

void ProxySelectionItem::setMode(Mode mode)
{
    m_Settings.setValue(Ulm::Setting::ProxyKey(ModeKey), static_cast<int>(mode));
    m_Mode = mode;
}

void ProxySelectionItem::setNoProxy(bool on)
{
    if (on)
        setMode(NoProxy);
}

void ProxySelectionItem::setSystemProxy(bool on)
{
    if (on)
        setMode(SystemProxy);
}

void ProxySelectionItem::setClientProxy(bool on)
{
    if (on)
        setMode(ClientProxy);
}

void ProxySelectionItem::setServer(const QString& server)
{
    emit serverChanged(store(ServerKey, server));
}

void ProxySelectionItem::setPort(const QString& port)
{
    emit portChanged(store(PortKey, port));
}

void ProxySelectionItem::setSecureServer(const QString& server)
{
    emit secureServerChanged(store(SecureServerKey, server));
}

void ProxySelectionItem::setSecurePort(const QString& port)
{
    emit securePortChanged(store(SecurePortKey, port));
}

} // namespace Settings
} // namespace Utils
