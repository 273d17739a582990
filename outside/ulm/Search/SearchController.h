#pragma once

#include "outside/ulm/Contacts/IContact.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QVariant>

namespace Ulm {
namespace Controllers {
namespace Search {

// The answer to one contact synchronisation: the directory entry found for the contact.
class ContactSyncResult : public QObject {
    Q_OBJECT
public:
    ContactSyncResult(Contacts::IContact* contact, QObject* parent) : QObject(parent), m_Contact(contact) {}

    Contacts::IContact* getContact() const { return m_Contact; }
    bool hasMultipleMatches() const { return m_MultipleMatches; }
    QMap<int, QVariant> getProperties() const { return m_Properties; }

    // Control surface: the directory answered.
    void finish(const QMap<int, QVariant>& properties, bool multipleMatches)
    {
        m_Properties = properties;
        m_MultipleMatches = multipleMatches;
        emit syncDone();
    }

signals:
    void syncDone();

private:
    QPointer<Contacts::IContact> m_Contact;
    bool m_MultipleMatches = false;
    QMap<int, QVariant> m_Properties;
};

// Searches the directories; here only the synchronisation of one contact, answered by a test.
class SearchController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    ContactSyncResult* syncContact(QObject* source, Contacts::IContact* contact, int a, const QList<int>& keys,
                                   int b, int c, const QString& address)
    {
        Q_UNUSED(source)
        Q_UNUSED(a)
        Q_UNUSED(b)
        Q_UNUSED(c)
        m_LastKeys = keys;
        m_LastAddress = address;
        ++m_Requests;
        if (!m_Answers)
            return nullptr;
        m_LastResult = new ContactSyncResult(contact, this);
        return m_LastResult;
    }

    // Control surface.
    void setAnswers(bool answers) { m_Answers = answers; }
    int requests() const { return m_Requests; }
    QList<int> lastKeys() const { return m_LastKeys; }
    QString lastAddress() const { return m_LastAddress; }
    ContactSyncResult* lastResult() const { return m_LastResult; }

private:
    bool m_Answers = true;
    int m_Requests = 0;
    QList<int> m_LastKeys;
    QString m_LastAddress;
    QPointer<ContactSyncResult> m_LastResult;
};

} // namespace Search
} // namespace Controllers
} // namespace Ulm
