/*
 * Answers searches asynchronously through the signals of a SearchResult2. startSearch records the
 * query and creates the result; then a script leaves it silent or queues an error, the session's
 * message handler looks up held messages, or step scans a prepared list in chunks. The two
 * searching paths emit searchDone and then schedule the result's deletion, so a receiver must not
 * keep a plain pointer to it. Cancelling sets a flag that step and the message callback test
 * before they emit.
 */
#include "outside/ulm/Search/SearchController.h"

#include "outside/ulm/Communications/KrMessageHandler.h"
#include "outside/ulm/Contacts/Contact.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"

#include <QTimer>

namespace Ulm {
namespace Controllers {
namespace Search {

namespace {
// How many prepared entries one round of the event loop looks at.
constexpr int kScanChunk = 4000;

void registerTypes()
{
    // The static's initializer runs once per process, however many controllers are created.
    static const bool done = [] {
        qRegisterMetaType<SearchResultBasePtr>();
        qRegisterMetaType<SearchResultList>("Ulm::Controllers::Search::SearchResultList");
        return true;
    }();
    Q_UNUSED(done)
}

bool matches(const SearchResultBasePtr& entry, const QString& needle)
{
    // An empty needle accepts every entry, which is how a query of just "*" lists a whole source.
    if (needle.isEmpty())
        return true;
    auto has = [&needle](const QString& text) { return text.contains(needle, Qt::CaseInsensitive); };
    if (auto* contact = qobject_cast<ContactSearchResult*>(entry.data()))
        return has(contact->displayName) || has(contact->firstName) || has(contact->lastName) ||
               has(contact->phone) || has(contact->jid);
    if (auto* group = qobject_cast<MessagingGroupSearchResult*>(entry.data()))
        return has(group->content) || has(group->sender) || has(group->orderData);
    return false;
}
} // namespace

void SearchResult2::sendPartial(const SearchResultList& results)
{
    // The emission waits for a later turn of the event loop and carries its own copy of the list;
    // it is dropped if this object is deleted first.
    QMetaObject::invokeMethod(this, [this, results] { emit partialResult(results); }, Qt::QueuedConnection);
}

void SearchResult2::sendDone(const SearchResultList& results)
{
    QMetaObject::invokeMethod(this, [this, results] { emit searchDone(results); }, Qt::QueuedConnection);
}

void SearchResult2::sendError(int code, const QString& text)
{
    QMetaObject::invokeMethod(this, [this, code, text] { emit searchError(code, text); }, Qt::QueuedConnection);
}

// The state of one list scan between rounds of the event loop. Only the pending timer's lambda
// keeps it alive, so it is freed when step schedules no further round.
struct SearchController::Job {
    QPointer<SearchResult2> result;
    SearchResultList source;
    QString needle;
    int position = 0;
    // Size of found at the last partial report; the difference to its present size decides when
    // the next one is due.
    int reported = 0;
    SearchResultList found;
};

SearchController::SearchController(QObject* parent) : QObject(parent)
{
    registerTypes();
}

Configuration::Config* SearchController::getConfig() const
{
    // A configuration set through setConfig takes precedence over the session's.
    if (m_Config)
        return m_Config;
    auto* session = qobject_cast<Sessions::SessionManagerBase*>(parent());
    return session ? session->getConfiguration() : nullptr;
}

void SearchController::setContacts(int type, const QList<ContactSearchResultPtr>& contacts)
{
    SearchResultList list;
    list.reserve(contacts.size());
    for (const ContactSearchResultPtr& contact : contacts)
        list << contact;
    // Replaces the type's earlier list. A scan already running goes on with the copy in its job.
    m_Contacts.insert(type, list);
}

SearchResult2* SearchController::lastResult(int type) const
{
    // Goes from the newest back and skips entries whose result object has been deleted.
    for (int i = m_Results.size() - 1; i >= 0; --i) {
        if (m_Results.at(i) && m_Results.at(i)->getType() == type)
            return m_Results.at(i);
    }
    return nullptr;
}

QObject* SearchController::startSearch(int type, const SearchData& data)
{
    // Recorded before the script is consulted, so started() lists refused queries too.
    m_Started << qMakePair(type, data.getText());
    const Script s = script(type);
    if (s.refuse)
        return nullptr;
    auto* result = new SearchResult2(type, data, this);
    m_Results << result;
    // Forget result objects that are gone, so a long run keeps a short list.
    if (m_Results.size() > 256)
        m_Results.removeAll(QPointer<SearchResult2>());
    // Tested before the error code: a script with both set stays silent.
    if (s.manual)
        return result;
    if (s.errorCode != 0) {
        // The error is queued, so the caller can connect to the returned object before it arrives.
        result->sendError(s.errorCode, s.errorText);
        return result;
    }
    // The chat messages are those the session's messaging library holds, unless a list was set.
    auto* session = qobject_cast<Sessions::SessionManagerBase*>(parent());
    Communications::KrMessageHandler* messages = session ? session->krMessageHandler() : nullptr;
    // A list given to setMessages wins over the library; without a library the scan below runs
    // over the empty list and reports no results.
    if (type == 9 && m_Messages.isEmpty() && messages && messages->usesLibrary()) {
        QString needle = data.getText();
        needle.remove(QLatin1Char('*'));
        searchHeldMessages(session, result, needle.trimmed());
        return result;
    }
    auto job = QSharedPointer<Job>::create();
    job->result = result;
    job->source = type == 9 ? m_Messages : m_Contacts.value(type);
    job->needle = data.getText();
    // Wildcards are dropped rather than interpreted, and the outer spaces go after them: "ann *"
    // becomes "ann".
    job->needle.remove(QLatin1Char('*'));
    job->needle = job->needle.trimmed();
    // Even a short list is scanned only after the caller has the result and can connect to it.
    // With this as the timer's context, no step runs once the controller is destroyed.
    QTimer::singleShot(0, this, [this, job] { step(job); });
    return result;
}

void SearchController::step(const QSharedPointer<Job>& job)
{
    // A deleted or cancelled result ends the chain here, without a signal. The test is repeated in
    // each round because a slot may cancel between rounds.
    SearchResult2* result = job->result;
    if (!result || result->isCancelled())
        return;
    // With 9000 entries and few matches the rounds cover 0 to 3999, 4000 to 7999 and 8000 to 8999,
    // and the event loop runs between them.
    const int end = qMin(job->source.size(), job->position + kScanChunk);
    for (; job->position < end && job->found.size() < m_MaxResults; ++job->position) {
        if (matches(job->source.at(job->position), job->needle))
            job->found << job->source.at(job->position);
    }
    // An empty source, or a limit of 0, finishes in the first round with an empty list.
    const bool finished = job->position >= job->source.size() || job->found.size() >= m_MaxResults;
    if (finished) {
        emit result->searchDone(job->found);
        result->deleteLater();
        return;
    }
    // Checked once per chunk, and the report holds all matches so far, not just the new ones. With
    // a batch size of 25, a chunk ending at 30 matches reports 30, and the next partial report
    // needs at least 55.
    if (job->found.size() - job->reported >= m_BatchSize) {
        job->reported = job->found.size();
        emit result->partialResult(job->found);
    }
    QTimer::singleShot(0, this, [this, job] { step(job); });
}

// Searches the held messages by text and by the numbers of matching contacts, then turns each hit
// into a MessageSearchResult. The session and its message handler must not be null; startSearch
// checks both before calling.
void SearchController::searchHeldMessages(Sessions::SessionManagerBase* session, SearchResult2* result,
                                          const QString& needle)
{
    const QSharedPointer<Contacts::Contacts> contacts = session->contactsManager();
    // The numbers of the stored contacts whose name holds the text: their conversations are found too.
    QSet<QString> numberKeys;
    // Every name contains the empty text, so without this test an empty needle would collect the
    // numbers of all stored contacts.
    if (contacts && !needle.isEmpty()) {
        for (const Contacts::ContactPtr& contact : contacts->storedContacts()) {
            if (!contact || !contact->getDisplayName().contains(needle, Qt::CaseInsensitive))
                continue;
            for (const QVariant& number : contact->phoneNumbers()) {
                const QString key = Communications::KrMessageHandler::numberKey(
                        number.toMap().value(QStringLiteral("number")).toString());
                if (!key.isEmpty())
                    numberKeys.insert(key);
            }
        }
    }
    Communications::KrMessageHandler* messages = session->krMessageHandler();
    const QString own = Communications::KrMessageHandler::numberKey(messages->ownNumber());
    // The callback holds these instead of plain pointers, so a result or session deleted before it
    // runs makes it return without a signal.
    const QPointer<SearchResult2> guarded(result);
    const QPointer<Sessions::SessionManagerBase> guardedSession(session);
    messages->searchMessages(
            needle, numberKeys, m_MaxResults,
            [guarded, guardedSession, contacts, own](const QList<Communications::FoundChatMessage>& found) {
                if (!guarded || guarded->isCancelled() || !guardedSession)
                    return;
                // The stored contact of a number, else one that goes by the number.
                const auto contactOf = [&contacts](const QString& number) {
                    Contacts::ContactPtr contact =
                            contacts ? contacts->getContactByPhoneNumberKorvel(number, false) : Contacts::ContactPtr();
                    // Temporary contacts are passed over. The substitute's "search-" id marks it
                    // as made up, and the loop below relies on that prefix to list the bare number
                    // as participant instead of the id.
                    if (contact && !contact->isTemporary())
                        return contact;
                    auto party = QSharedPointer<Contacts::Contact>::create(QStringLiteral("search-") + number);
                    party->setNames(QString(), QString(), QString(), number);
                    party->setAddress(number);
                    return Contacts::ContactPtr(party);
                };
                SearchResultList results;
                for (const Communications::FoundChatMessage& message : found) {
                    auto result = QSharedPointer<MessageSearchResult>::create();
                    QList<Contacts::ContactPtr> people;
                    for (const QString& number : message.numbers) {
                        people << contactOf(number);
                        result->participants << (people.last()->getId().startsWith(QLatin1String("search-"))
                                                         ? number
                                                         : people.last()->getId());
                    }
                    // One other party: a chat with that person; more: a group of numbers.
                    result->chatType = message.numbers.size() > 1 ? 4 : 0;
                    // Null when the message names no other party.
                    result->contextContact = people.value(0);
                    result->conversationContext = message.conversationId;
                    // Both sides are compared as number keys, not as the raw texts of the numbers.
                    result->sender = Communications::KrMessageHandler::numberKey(message.from) == own
                            ? QStringLiteral("Me")
                            : contactOf(message.from)->getDisplayName();
                    result->content = message.text;
                    result->timestamp = message.time;
                    result->orderData = message.time.toString(Qt::ISODate);
                    result->messageContext = message.messageId;
                    results << result;
                }
                emit guarded->searchDone(results);
                guarded->deleteLater();
            });
}

void SearchController::cancelSearch(QObject* result)
{
    // Counts every call, even one with null or an object of another type.
    ++m_Cancels;
    if (auto* search = qobject_cast<SearchResult2*>(result)) {
        search->setCancelled();
        // A manual result outlives its cancellation, so whoever drives it by hand can still use
        // it.
        if (!script(search->getType()).manual)
            search->deleteLater();
    }
}

} // namespace Search
} // namespace Controllers
} // namespace Ulm
