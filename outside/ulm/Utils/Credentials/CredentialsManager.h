#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

namespace Ulm {
namespace Utils {
namespace Credentials {

// The kinds of credentials a user has.
enum Type : int { SIP = 0, XMPP = 1, ROVA = 2, LDAP = 3 };

// One user name and password.
class CredentialsData {
public:
    CredentialsData() = default;
    CredentialsData(const QString& username, const QString& password)
        : m_Username(username)
        , m_Password(password)
    {
    }
    QString getUsername() const { return m_Username; }
    QString getPassword() const { return m_Password; }
    void setUsername(const QString& username) { m_Username = username; }
    void setPassword(const QString& password) { m_Password = password; }

private:
    QString m_Username;
    QString m_Password;
};

// All credentials of one user, by kind.
class UserCredentials {
public:
    CredentialsData getCredentials(Type type) const { return m_Data.value(type); }
    void setCredentials(Type type, const CredentialsData& data) { m_Data.insert(type, data); }
    bool hasCredentials(Type type) const { return m_Data.contains(type); }
    QList<Type> types() const { return m_Data.keys(); }

private:
    QMap<Type, CredentialsData> m_Data;
};

// The session's credentials store, held in memory. The signed-in user's record is the current
// one; whether passwords are kept across sign-ins is a flag only.
class CredentialsManager : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void setSavePassword(bool save) { m_SavePassword = save; }
    bool savePassword() const { return m_SavePassword; }
    bool getCurrentCredentials(UserCredentials& credentials) const;
    bool getCurrentCredentials(Type type, CredentialsData& data) const;
    // Stores the record under the user name of its first kind and makes it the current one.
    void addCredentials(const UserCredentials& credentials);
    QString getLoginUsername() const { return m_LoginUsername; }
    bool getCredentials(const QString& username, UserCredentials& credentials) const;
    // Replaces a stored record (found by the user name of its first kind); false when none is.
    bool updateCredentials(const UserCredentials& credentials);
    QList<Type> availableTypes() const;
    // Secrets of the signed-in user that are no user name and password (a meeting room's PINs),
    // by name; kept with the credentials, never in a settings file. An empty value removes one.
    void setSecret(const QString& name, const QString& value);
    QString secret(const QString& name) const;

    // Control surface: the signed-in user and how often the store was written.
    void setLoginUsername(const QString& username) { m_LoginUsername = username; }
    int writeCount() const { return m_WriteCount; }

signals:
    void credentialsChanged();

private:
    static QString userOf(const UserCredentials& credentials);

    QMap<QString, UserCredentials> m_Users;
    QMap<QString, QMap<QString, QString>> m_Secrets;
    QString m_LoginUsername;
    bool m_SavePassword = false;
    int m_WriteCount = 0;
};

} // namespace Credentials
} // namespace Utils
} // namespace Ulm

Q_DECLARE_METATYPE(Ulm::Utils::Credentials::UserCredentials)
Q_DECLARE_METATYPE(Ulm::Utils::Credentials::CredentialsData)
Q_DECLARE_METATYPE(Ulm::Utils::Credentials::Type)
