#pragma once

#include "ui/pc/Utils/Settings/SettingsItem.h"

namespace Utils {
namespace Settings {

// A row with a user name and a password: the credentials of one kind (the corporate directory's
// as the user edits them, or read-only user names of a managed installation). The password is
// kept only here and in the core's credentials store; it is never logged.
class SettingsCredentialItem : public SettingsItem {
    Q_OBJECT
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY usernameChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)

public:
    SettingsCredentialItem(PageContentProvider* provider, SettingsItemTextId::Value textId, QObject* parent);
    ~SettingsCredentialItem() override;

    QString username() const { return m_Username; }
    QString password() const { return m_Password; }

public slots:
    // Each stores the value and reports it only when it differs from the one held.
    void setUsername(const QString& username);
    void setPassword(const QString& password);

signals:
    void usernameChanged(const QString& username);
    void passwordChanged(const QString& password);

private:
    QString m_Username;
    QString m_Password;
};

} // namespace Settings
} // namespace Utils
