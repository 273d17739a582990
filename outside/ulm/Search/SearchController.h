#pragma once

#include "outside/ulm/Contacts/IContact.h"
#include "outside/ulm/Search/SearchData.h"
#include "outside/ulm/Search/SearchResult2.h"
#include "outside/ulm/Search/SearchResults.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariant>

namespace Ulm {
namespace Configuration {
class Config;
}
namespace Sessions {
class SessionManagerBase;
}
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

    // ---- A directory that fails.
public:
    // Control surface: the directory answered with an error.
    void fail(int code, const QString& text) { emit syncError(code, text); }

signals:
    void syncError(int code, const QString& text);
};

// Searches the directories and the chat messages, and synchronises one contact with the directory.
// The stand-in answers queries of each type from a prepared list (contacts, or message results
// for type 9): the entries whose texts contain the query's text (without its wildcards, any
// letter case), at most maxResults of them, reported in batches through the event loop. A type
// can be scripted to refuse queries, to fail with an error, or to stay silent (manual), so that a
// test sends the reports itself through the result object.
class SearchController : public QObject {
    Q_OBJECT
public:
    // Per type: the four answers about the source and the script of its queries.
    struct Script {
        bool enabled = true;
        bool available = true;
        bool shown = true;
        bool searchable = true;
        bool refuse = false;
        bool manual = false;
        int errorCode = 0; // 0: no error
        QString errorText;
    };

    explicit SearchController(QObject* parent = nullptr);

    // The configuration of the session the controller serves (that of its parent session).
    Configuration::Config* getConfig() const;

    bool isSourceEnabled(int type) const { return script(type).enabled; }
    bool isSourceAvailable(int type) const { return script(type).available; }
    bool isSourceShown(int type) const { return script(type).shown; }
    bool isSourceSearchable(int type) const { return script(type).searchable; }
    // Starts a query; the result object (owned by the controller) or null when refused.
    QObject* startSearch(int type, const SearchData& data);
    void cancelSearch(QObject* result);
    // The number of entries the enterprise directory (type 2) reported last.
    int getLastSearchCount(int type) const { return type == 2 ? m_LastCount2 : 0; }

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
        scheduleSyncAnswer(m_LastResult);
        return m_LastResult;
    }

    // Control surface.
    void setConfig(Configuration::Config* config) { m_Config = config; }
    void setScript(int type, const Script& script) { m_Scripts.insert(type, script); }
    Script script(int type) const { return m_Scripts.value(type); }
    void setContacts(int type, const QList<ContactSearchResultPtr>& contacts);
    void setMessages(const SearchResultList& messages) { m_Messages = messages; }
    void setBatchSize(int size) { m_BatchSize = qMax(1, size); }
    void setMaxResults(int count) { m_MaxResults = qMax(0, count); }
    void setLastSearchCount(int count) { m_LastCount2 = count; }
    // Queries started, in order, with their texts; and the result objects cancelled.
    QList<QPair<int, QString>> started() const { return m_Started; }
    QList<QPointer<SearchResult2>> results() const { return m_Results; }
    SearchResult2* lastResult(int type) const;
    int cancels() const { return m_Cancels; }
    void setAnswers(bool answers) { m_Answers = answers; }
    int requests() const { return m_Requests; }
    QList<int> lastKeys() const { return m_LastKeys; }
    QString lastAddress() const { return m_LastAddress; }
    ContactSyncResult* lastResult() const { return m_LastResult; }

private:
    struct Job;
    void step(const QSharedPointer<Job>& job);
    // A query of the chat messages over those the session's messaging library holds.
    void searchHeldMessages(Sessions::SessionManagerBase* session, SearchResult2* result, const QString& needle);

    Configuration::Config* m_Config = nullptr;
    QHash<int, Script> m_Scripts;
    QHash<int, SearchResultList> m_Contacts;
    SearchResultList m_Messages;
    int m_BatchSize = 25;
    int m_MaxResults = 100;
    int m_LastCount2 = 0;
    QList<QPair<int, QString>> m_Started;
    QList<QPointer<SearchResult2>> m_Results;
    int m_Cancels = 0;
    bool m_Answers = true;
    int m_Requests = 0;
    QList<int> m_LastKeys;
    QString m_LastAddress;
    QPointer<ContactSyncResult> m_LastResult;

public:
    // Synchronises a contact known by a number with the directory: callOnly when only the work
    // number or extension can find it, then the keys to match. The result object (owned by the
    // controller), which answers later, or null when the controller is scripted not to answer
    // (setAnswers). Records "synchronizeContact <callOnly> <keys>".
    ContactSyncResult* synchronizeContact(bool callOnly, Contacts::IContact* contact, bool full,
                                          const QList<int>& keys, bool a, bool b, int c)
    {
        Q_UNUSED(full)
        Q_UNUSED(a)
        Q_UNUSED(b)
        Q_UNUSED(c)
        QStringList texts;
        for (int key : keys)
            texts << QString::number(key);
        m_SyncCalls << QStringLiteral("synchronizeContact %1 %2").arg(callOnly ? 1 : 0).arg(texts.join(QLatin1Char(',')));
        ++m_Requests;
        m_LastKeys = keys;
        if (!m_Answers)
            return nullptr;
        m_LastResult = new ContactSyncResult(contact, this);
        return m_LastResult;
    }
    QStringList syncCalls() const { return m_SyncCalls; }

private:
    QStringList m_SyncCalls;

    // ---- Scripted contact synchronisation.
public:
    // The sync test: whether the directory can match contacts now (true unless set).
    bool isContactSyncPossible() const { return m_SyncPossible; }
    void setContactSyncPossible(bool possible) { m_SyncPossible = possible; }
    // How the directory answers the next syncs, later on the GUI thread: not at all (a test
    // finishes the result itself), one match with the properties, several matches, an error.
    enum SyncAnswer { NoSyncAnswer, OneMatch, SeveralMatches, SyncFails };
    void setSyncAnswer(SyncAnswer answer, const QMap<int, QVariant>& properties = {})
    {
        m_SyncAnswer = answer;
        m_SyncProperties = properties;
    }

private:
    void scheduleSyncAnswer(ContactSyncResult* result)
    {
        const SyncAnswer answer = m_SyncAnswer;
        const QMap<int, QVariant> properties = m_SyncProperties;
        if (answer == NoSyncAnswer)
            return;
        QTimer::singleShot(0, result, [result, answer, properties] {
            if (answer == SyncFails)
                result->fail(1, QStringLiteral("Directory unavailable"));
            else
                result->finish(properties, answer == SeveralMatches);
        });
    }
    bool m_SyncPossible = true;
    SyncAnswer m_SyncAnswer = NoSyncAnswer;
    QMap<int, QVariant> m_SyncProperties;
};

} // namespace Search
} // namespace Controllers
} // namespace Ulm
