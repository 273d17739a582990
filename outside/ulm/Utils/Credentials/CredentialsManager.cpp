/*
 * Keeps user records and named secrets in memory, both looked up through one shared login name.
 * Changing that name switches which record and secrets count as current without touching the
 * stored data. Writes raise a counter, and changes to records also emit a signal.
 */
#include "outside/ulm/Utils/Credentials/CredentialsManager.h"

namespace Ulm {
namespace Utils {
namespace Credentials {

QString CredentialsManager::userOf(const UserCredentials& credentials)
{
    // The map's keys come in enum order, so a record with SIP and XMPP is filed under its SIP user
    // name. A record with no kinds gives an empty name.
    const QList<Type> kinds = credentials.types();
    return kinds.isEmpty() ? QString() : credentials.getCredentials(kinds.first()).getUsername();
}

bool CredentialsManager::getCurrentCredentials(UserCredentials& credentials) const
{
    if (!m_Users.contains(m_LoginUsername))
        return false;
    credentials = m_Users.value(m_LoginUsername);
    return true;
}

bool CredentialsManager::getCurrentCredentials(Type type, CredentialsData& data) const
{
    const auto it = m_Users.constFind(m_LoginUsername);
    if (it == m_Users.constEnd() || !it->hasCredentials(type))
        return false;
    data = it->getCredentials(type);
    return true;
}

void CredentialsManager::addCredentials(const UserCredentials& credentials)
{
    const QString user = userOf(credentials);
    m_Users.insert(user, credentials);
    // Only an empty login name is filled in; adding a second user leaves the current one as it
    // was.
    if (m_LoginUsername.isEmpty())
        m_LoginUsername = user;
    ++m_WriteCount;
    emit credentialsChanged();
}

bool CredentialsManager::getCredentials(const QString& username, UserCredentials& credentials) const
{
    if (username.isEmpty() || !m_Users.contains(username))
        return false;
    credentials = m_Users.value(username);
    return true;
}

bool CredentialsManager::updateCredentials(const UserCredentials& credentials)
{
    const QString user = userOf(credentials);
    // Matching goes by the derived name, so a record whose first kind has a new user name is not
    // found.
    if (!m_Users.contains(user))
        return false;
    m_Users.insert(user, credentials);
    ++m_WriteCount;
    emit credentialsChanged();
    return true;
}

QList<Type> CredentialsManager::availableTypes() const
{
    return m_Users.value(m_LoginUsername).types();
}

void CredentialsManager::setSecret(const QString& name, const QString& value)
{
    if (value.isEmpty())
        m_Secrets[m_LoginUsername].remove(name);
    else
        m_Secrets[m_LoginUsername].insert(name, value);
    // Counted even when the value is unchanged or there was nothing to remove; no signal is
    // emitted for secrets.
    ++m_WriteCount;
}

QString CredentialsManager::secret(const QString& name) const
{
    return m_Secrets.value(m_LoginUsername).value(name);
}

} // namespace Credentials
} // namespace Utils
} // namespace Ulm
