#pragma once

#include <QMetaType>
#include <QString>

namespace Ulm {
namespace Setting {

// A stored setting's address: its kind and its number. Made through one of the kinds below
// (ApplicationKey(54), UserKey(7), ProxyKey(4), InstallKey(2)).
class SettingKey {
public:
    enum Kind { User = 0, Application = 1, Proxy = 2, Install = 3 };

    SettingKey() = default;
    SettingKey(Kind kind, int number)
        : m_Kind(kind)
        , m_Number(number)
    {
    }

    Kind kind() const { return m_Kind; }
    int number() const { return m_Number; }
    // "application key 54" and the like, for log lines.
    QString toString() const;

    bool operator==(const SettingKey& other) const { return m_Kind == other.m_Kind && m_Number == other.m_Number; }
    bool operator!=(const SettingKey& other) const { return !(*this == other); }

private:
    Kind m_Kind = Application;
    int m_Number = -1;
};

class ApplicationKey : public SettingKey {
public:
    explicit ApplicationKey(int number)
        : SettingKey(Application, number)
    {
    }
};

class UserKey : public SettingKey {
public:
    explicit UserKey(int number)
        : SettingKey(User, number)
    {
    }
};

class ProxyKey : public SettingKey {
public:
    explicit ProxyKey(int number)
        : SettingKey(Proxy, number)
    {
    }
};

class InstallKey : public SettingKey {
public:
    explicit InstallKey(int number)
        : SettingKey(Install, number)
    {
    }
};

} // namespace Setting
} // namespace Ulm

Q_DECLARE_METATYPE(Ulm::Setting::SettingKey)
