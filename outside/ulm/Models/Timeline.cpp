/*
 * Holds the rows of a communication history (chats, calls, voicemails and meeting rooms) in one
 * flat list model. Rows come from the demo data, from the session's messaging and voicemail
 * handlers, or from meeting records. Handler lists are merged into existing rows by id, sorted
 * newest first, and rows missing from a new list are dropped. Row changes and hasNewCommsChanged
 * lead to updateCounts, which derives the badge counters from the rows. The timeline owns its
 * entries, so removing a row deletes its entry, while a call held back by the direction filter
 * stays alive in m_FilteredOut.
 */
#include "outside/ulm/Models/Timeline.h"

#include <algorithm>

#include "outside/ulm/Communications/KrMessageHandler.h"
#include "outside/ulm/Communications/KrVvmHandler.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Contacts/IContact.h"
#include "outside/ulm/Data/UserLocalDataDb.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Models/TimelineEntryChat.h"
#include "outside/ulm/Models/TimelineEntryMeetings.h"
#include "outside/ulm/Models/TimelineDemo.h"
#include "outside/ulm/Models/TimelineEntryVoiceMail.h"
#include "outside/ulm/Simulator.h"
#include "outside/ulm/Simulator/DemoData.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Utils/PhoneNumberParser.h"

#include <QSet>
#include <QSignalBlocker>
#include <QTimer>

#include <utility>

namespace Ulm {
namespace Models {

// The steps run in a fixed order: the counters are wired first, then the demo rows are added,
// contacts are resolved for them, and last the libraries are connected and asked for their lists.
// Both session and contacts may be null; the parts that need them are then skipped.
Timeline::Timeline(Sessions::SessionManagerBase* session, Contacts::Contacts* contacts, int mode, QObject* parent)
    : QAbstractListModel(parent)
    , m_Session(session)
    , m_Contacts(contacts)
    , m_Mode(mode)
{
    // These connections stand before the first rows are added, so the initial history is counted
    // too. Code that changes rows with the proper begin/end calls needs no call to updateCounts of
    // its own.
    connect(this, &QAbstractItemModel::rowsInserted, this, &Timeline::updateCounts);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &Timeline::updateCounts);
    connect(this, &QAbstractItemModel::modelReset, this, &Timeline::updateCounts);
    connect(this, &QAbstractItemModel::dataChanged, this, &Timeline::updateCounts);
    // A number added to or removed from a contact: the rows of that number go under the contact
    // that holds it now, once the contact's change (a card saves its lists one by one) is done.
    if (contacts)
        connect(contacts, &Contacts::Contacts::contactNumbersChanged, this, [this] {
            // Several signals within one turn of the event loop lead to a single pass: the first
            // one schedules it and the others return here.
            if (m_ResolvePending)
                return;
            m_ResolvePending = true;
            QTimer::singleShot(0, this, [this] {
                // Cleared before the pass, so that a number change signalled during
                // resolveContacts schedules another one instead of being swallowed.
                m_ResolvePending = false;
                resolveContacts();
            });
        });
    // The demo run's history is there from the start; chats and voicemails that the session's
    // library clients hold come from them instead.
    if (Simulator::scenario().demo) {
        QList<TimelineEntry*> entries = TimelineDemo::entries(Demo::DemoData::instance(), contacts,
                                                              !chatsFromLibrary(), !voicemailsFromLibrary());
        // The calls the user deleted in an earlier session are gone from the call log.
        const QStringList deleted = deletedCalls();
        // These entries have no parent yet, so a skipped one is deleted by hand. erase returns the
        // next position, which is why the iterator advances only in the other branch.
        for (auto it = entries.begin(); it != entries.end();) {
            if ((*it)->getType() == TimelineEntry::Call && deleted.contains((*it)->getMessageId())) {
                delete *it;
                it = entries.erase(it);
            } else {
                ++it;
            }
        }
        addEntries(entries);
    }
    resolveContacts();
    connectLibraries();
    connectCalls();
}

bool Timeline::chatsFromLibrary() const
{
    // A true result also proves that the session and its message handler exist;
    // deleteSelectedTimelineChatIds relies on that and uses both without another check.
    return m_Session && m_Session->krMessageHandler()
        && (m_Session->krMessageHandler()->usesLibrary() || m_Session->krMessageHandler()->ownAccounts());
}

bool Timeline::voicemailsFromLibrary() const
{
    // As with the chats, true implies a session and a voicemail handler, which deleteVoiceMail
    // then uses unchecked.
    return m_Session && m_Session->krVvmHandler(false)
        && (m_Session->krVvmHandler(false)->usesLibrary() || m_Session->krVvmHandler(false)->ownAccounts());
}

void Timeline::connectLibraries()
{
    if (!m_Session)
        return;
    if (Communications::KrMessageHandler* messages = m_Session->krMessageHandler()) {
        connect(messages, &Communications::KrMessageHandler::chatsListed, this, &Timeline::takeChats);
        connect(messages, &Communications::KrMessageHandler::chatsLoaded, this, &Timeline::takeChats);
        connect(messages, &Communications::KrMessageHandler::chatRemoved, this,
                [this](const QString& id) { dropLibraryEntry(TimelineEntry::Chat, id); });
        // Asked for after the connections are made, so that a list emitted during the call itself
        // is not missed.
        messages->reloadChats();
    }
    if (Communications::KrVvmHandler* voicemails = m_Session->krVvmHandler(false)) {
        connect(voicemails, &Communications::KrVvmHandler::voicemailsLoaded, this, &Timeline::takeVoicemails);
        connect(voicemails, &Communications::KrVvmHandler::voicemailRemoved, this,
                [this](const QString& id) { dropLibraryEntry(TimelineEntry::VoiceMail, id); });
        connect(voicemails, &Communications::KrVvmHandler::voicemailDeleteAnswered, this,
                [this](const QString& id, bool deleted) {
                    // The handler's answer is passed on as the session's signal, the same one
                    // deleteVoiceMail emits when there is no library, so listeners have one place
                    // to hear the outcome.
                    if (m_Session)
                        emit m_Session->deletedVoicemailMessage(id, deleted ? Communications::Deleted
                                                                            : Communications::DeleteFailed);
                });
        voicemails->reloadVoicemails();
    }
}

// Finds the contact to show for a number. A stored contact wins, and the temporary one kept for
// that number is then let go; otherwise one temporary contact is made and reused for later calls
// with the same number. Returns null without a contact store or for an empty number.
Contacts::IContact* Timeline::contactOf(const QString& number)
{
    if (!m_Contacts || number.isEmpty())
        return nullptr;
    if (Contacts::ContactPtr stored = m_Contacts->getContactByPhoneNumberKorvel(number, false)) {
        m_TemporaryContacts.remove(number);
        return stored.data();
    }
    // operator[] puts a null pointer in the map for a new number, and the reference lets the lines
    // below fill that slot in place.
    Contacts::ContactPtr& temporary = m_TemporaryContacts[number];
    if (!temporary) {
        temporary = m_Contacts->createAndAddTemporaryContact();
        temporary->setPropertyValue(90, QStringList(number));
    }
    return temporary.data();
}

// Builds a title in the order of the numbers: a stored contact gives its display name, and an
// unknown number, a temporary contact or an empty name gives the formatted number. Two numbers of
// which just the first belongs to a stored "Ann" give "Ann, " followed by the second number
// formatted.
QString Timeline::peopleTitle(const QStringList& numbers)
{
    QStringList names;
    for (const QString& number : numbers) {
        const Contacts::ContactPtr contact =
                m_Contacts && !number.isEmpty() ? m_Contacts->getContactByPhoneNumberKorvel(number, false) : nullptr;
        const QString name = contact && !contact->isTemporary() ? contact->getDisplayName() : QString();
        names << (name.isEmpty() ? Utils::PhoneNumberParser::getFormattedPhoneNumber(number) : name);
    }
    return names.join(QStringLiteral(", "));
}

// Brings each listed row in line with the contacts as they are now, and signals just the rows that
// changed. Library groups get a new title; other rows are handled if they have exactly one number,
// as several numbers have no single contact to show.
void Timeline::resolveContacts()
{
    for (int row = 0; row < m_Rows.size(); ++row) {
        TimelineEntry* entry = m_Rows.at(row).entry;
        // A group of the library goes by its people's names, as they are known now.
        if (entry && entry->getType() == TimelineEntry::Chat && entry->getSubType() == TimelineEntry::GroupChat
            && chatsFromLibrary()) {
            const QString title = peopleTitle(entry->getEntryPhoneNumbers());
            if (title != entry->getThreadTitle()) {
                entry->setThreadTitle(title);
                emit dataChanged(index(row), index(row));
            }
            continue;
        }
        if (!entry || entry->getEntryPhoneNumbers().size() != 1)
            continue;
        auto* held = qobject_cast<Contacts::IContact*>(entry->contactObject());
        const QString number = entry->getEntryPhoneNumbers().first();
        // A stored contact keeps its rows while it holds their number.
        if (held && !held->isTemporary()
            && (held->holdsTelephoneNumber(number) || !m_Contacts || !m_Contacts->isStoredContact(held)))
            continue;
        Contacts::IContact* contact = contactOf(number);
        if (contact == held)
            continue;
        entry->setContact(contact);
        emit dataChanged(index(row), index(row));
    }
}

// Puts an entry at its place by time and takes ownership of it. The timestamp has to be set before
// the call, because the row is chosen from it here and is not revisited until notifyChanged.
void Timeline::insertSorted(TimelineEntry* entry, int itemType)
{
    // Equal times count as coming first, so a new entry goes below those already there: with rows
    // at 10:00 and 09:00, another entry of 09:00 lands at row 2. A row whose entry is gone stops
    // the search.
    int row = 0;
    // The meeting rooms keep their own order and stand outside the time order of the others.
    while (row < m_Rows.size() && m_Rows.at(row).entry
           && (m_Rows.at(row).entry->getType() == TimelineEntry::Meetings
               || m_Rows.at(row).entry->getTimestamp() >= entry->getTimestamp()))
        ++row;
    beginInsertRows(QModelIndex(), row, row);
    entry->setParent(this);
    watchEntry(entry);
    m_Rows.insert(row, Row{entry, itemType});
    endInsertRows();
}

void Timeline::watchEntry(TimelineEntry* entry)
{
    // The unique connection makes a repeated call harmless, which happens when a call held back by
    // the filter comes back through insertSorted.
    connect(entry, &TimelineEntry::hasNewCommsChanged, this, &Timeline::updateCounts, Qt::UniqueConnection);
}

// Counts from scratch rather than adjusting by one, so the result doesn't depend on which signal
// led here. Each counter signals only when its value differs.
void Timeline::updateCounts()
{
    int chats = 0;
    int calls = 0;
    int voicemails = 0;
    // Calls the direction filter holds back still count: the badge tells of every call not seen.
    const QList<Row> rows = m_Rows + m_FilteredOut;
    for (const Row& row : rows) {
        if (!row.entry || !row.entry->hasNewComms())
            continue;
        switch (row.entry->getType()) {
        case TimelineEntry::Chat:
            ++chats;
            break;
        case TimelineEntry::Call:
            ++calls;
            break;
        case TimelineEntry::VoiceMail:
            ++voicemails;
            break;
        default:
            break;
        }
    }
    if (chats != m_NewChats) {
        // The member is set before the signal, so a slot that reads the counter sees the new
        // value.
        m_NewChats = chats;
        emit newChatsCountChanged();
    }
    if (calls != m_NewCalls) {
        m_NewCalls = calls;
        emit newCallsCountChanged();
    }
    if (voicemails != m_UnreadVoiceMails) {
        m_UnreadVoiceMails = voicemails;
        emit newVoiceMailsCountChanged();
    }
}

// Counts the infos whose state is 1. The list holds guarded pointers, so an info destroyed
// elsewhere is skipped rather than read.
void Timeline::updateBlfCount()
{
    int onCall = 0;
    for (const QPointer<Data::Call::KrBLFInfo>& info : qAsConst(m_BlfInfos))
        if (info && info->state() == 1)
            ++onCall;
    if (onCall == m_BlfOnCall)
        return;
    m_BlfOnCall = onCall;
    emit blfContactOnCallCountChanged();
}

// To be called after an entry's fields were changed. It repaints the row if its time still sorts
// it to the same place, and otherwise takes it out and puts it back where it belongs. An entry
// that is not listed is ignored.
void Timeline::notifyChanged(TimelineEntry* entry)
{
    int from = -1;
    for (int row = 0; row < m_Rows.size() && from < 0; ++row)
        if (m_Rows.at(row).entry == entry)
            from = row;
    if (from < 0)
        return;
    // Where its time sorts it now (newest first), counted among the other rows.
    int to = 0;
    // The row itself is left out of the count, so the result is its index after removal and can be
    // used for the insertion as it is. With rows at 12:00, 11:00 and 10:00, the last one changing
    // to 11:30 gives from = 2 and to = 1, since counting stops at the 11:00 row.
    for (int row = 0; row < m_Rows.size(); ++row) {
        if (row == from)
            continue;
        const TimelineEntry* other = m_Rows.at(row).entry;
        // Meeting rows are passed whatever their time, as in insertSorted; comparing them by time
        // would let a chat settle among the rooms.
        if (other && other->getType() == TimelineEntry::Meetings) {
            ++to;
            continue;
        }
        if (!other || other->getTimestamp() < entry->getTimestamp())
            break;
        ++to;
    }
    if (to == from) {
        emit dataChanged(index(from), index(from));
        return;
    }
    // The row leaves and comes back at its place rather than moving: the history's proxies pass a
    // move on as a layout change without a hint, and the lists would make every row anew.
    const Row row = m_Rows.at(from);
    beginRemoveRows(QModelIndex(), from, from);
    m_Rows.removeAt(from);
    endRemoveRows();
    beginInsertRows(QModelIndex(), to, to);
    m_Rows.insert(to, row);
    endInsertRows();
}

// Merges a complete list of conversations into the rows. Known ones are updated in place, so that
// their entry objects stay the same for whoever holds them, new ones are inserted, and chat rows
// whose id is absent are removed at the end; an empty list therefore removes the chat rows.
void Timeline::takeChats(const QList<Communications::ChatSummary>& chats)
{
    QSet<QString> ids;
    for (const Communications::ChatSummary& chat : chats) {
        ids.insert(chat.id);
        // The cast also gives null if the id belongs to an entry of another kind, and a new chat
        // entry is then made.
        auto* entry = qobject_cast<TimelineEntryChat*>(findEntry(chat.id));
        const bool made = !entry;
        if (made) {
            entry = new TimelineEntryChat;
            // The one id serves as chat, message and conversation id: findEntry looks at the first
            // two, and the removals of chats compare the chat id.
            entry->setChatId(chat.id);
            entry->setMessageId(chat.id);
            entry->setConversationId(chat.id);
        }
        const bool group = chat.numbers.size() > 1;
        entry->setSubType(group ? TimelineEntry::GroupChat : TimelineEntry::SingleChat);
        // A group conversation of the library has no subject of its own: its members name it, by
        // their names where they are stored contacts (as the group's chat does).
        if (group)
            entry->setThreadTitle(peopleTitle(chat.numbers));
        entry->setEntryPhoneNumbers(chat.numbers);
        // value(0) gives an empty string for a conversation without numbers, where first() would
        // not be allowed.
        entry->setRemoteAddress(chat.numbers.value(0));
        entry->setUserName(chat.numbers.value(0));
        // The library's conversation time also moves when its messages are read. The row keeps the
        // time it had until a message comes or goes (a latest text of its own, or an unread message
        // not seen before), so that opening a conversation leaves it where it is.
        bool unreadCame = false;
        if (!made) {
            // Read before setUnreadMessageIds below replaces the ids. Going from {a} to {a, b}
            // counts as a new message, while going from {a} to an empty list is just reading and
            // leaves the time alone.
            const QStringList before = entry->unreadMessageIds();
            for (const QString& id : chat.unreadMessageIds)
                unreadCame = unreadCame || !before.contains(id);
        }
        // Has to stand before setLatestMessage, as it compares the entry's old text with the new
        // one.
        if (made || unreadCame || entry->getLatestMessage() != chat.latestMessage)
            entry->setTimestamp(chat.time);
        entry->setLatestMessage(chat.latestMessage);
        entry->setUnreadMessageIds(chat.unreadMessageIds);
        // Either sign is enough: a count without ids marks the conversation as new, and so do ids
        // without a count.
        entry->setHasNewComms(chat.unreadCount > 0 || !chat.unreadMessageIds.isEmpty());
        if (chat.numbers.size() == 1)
            entry->setContact(contactOf(chat.numbers.first()));
        // Placed after the fields are set, because both calls choose the row by the timestamp and
        // make views read the entry.
        if (made)
            insertSorted(entry);
        else
            notifyChanged(entry);
    }
    removeRows([&](const TimelineEntry& e) { return e.getType() == TimelineEntry::Chat && !ids.contains(e.getChatId()); });
    QStringList listed;
    for (const Communications::ChatSummary& chat : chats)
        listed << chat.id;
    qCInfo(appUi).noquote() << QStringLiteral("timeline: %1 conversations of the messaging library: %2")
                                   .arg(chats.size())
                                   .arg(listed.join(QLatin1Char(',')));
}

// Merges a complete list of voicemails in the same way as takeChats does for conversations, except
// that the timestamp is taken over each time.
void Timeline::takeVoicemails(const QList<Communications::VoicemailSummary>& voicemails)
{
    QSet<QString> ids;
    for (const Communications::VoicemailSummary& voicemail : voicemails) {
        ids.insert(voicemail.id);
        auto* entry = qobject_cast<TimelineEntryVoiceMail*>(findEntry(voicemail.id));
        const bool made = !entry;
        if (made) {
            entry = new TimelineEntryVoiceMail;
            entry->setMessageId(voicemail.id);
            // Hearing a voicemail marks it seen on the server; marking it new again is kept.
            connect(entry, &TimelineEntry::hasNewCommsChanged, this, [this, entry] {
                // The handler is looked up when the state changes, since the session may be gone
                // by then. The lambda can use the entry directly: the entry is the sender, so the
                // connection ends with it.
                Communications::KrVvmHandler* handler = m_Session ? m_Session->krVvmHandler(false) : nullptr;
                if (!handler)
                    return;
                if (entry->hasNewComms())
                    handler->markVoicemailNew(entry->getMessageId());
                else
                    handler->markVoicemailSeen(entry->getMessageId());
            });
        }
        entry->setRemoteAddress(voicemail.number);
        entry->setEntryPhoneNumbers({voicemail.number});
        entry->setUserName(voicemail.number);
        entry->setTimestamp(voicemail.time);
        entry->setDuration(voicemail.seconds);
        entry->setTranscriptionText(voicemail.transcript);
        QPointer<Communications::KrVvmHandler> handler = m_Session ? m_Session->krVvmHandler(false) : nullptr;
        const QString attachment = voicemail.attachmentId;
        // The fetcher holds a guarded pointer and its own copy of the attachment id, so it can
        // outlive both this list and the handler; without a handler it gives an empty array.
        entry->setMediaFetcher(
            [handler, attachment] { return handler ? handler->voicemailAudio(attachment) : QByteArray(); },
            TimelineDemo::voicemailFolder());
        entry->setContact(contactOf(voicemail.number));
        {
            const QSignalBlocker quiet(entry); // the server's own state, not the user's doing
            // With signals on, this would run the lambda above and send the server's own state
            // back to it. The blocker also keeps updateCounts from hearing of it, but insertSorted
            // or notifyChanged below emits a row signal that brings the counters up to date.
            entry->setHasNewComms(voicemail.unseen);
        }
        if (made)
            insertSorted(entry);
        else
            notifyChanged(entry);
    }
    removeRows([&](const TimelineEntry& e) {
        return e.getType() == TimelineEntry::VoiceMail && !ids.contains(e.getMessageId());
    });
    QStringList listed;
    for (const Communications::VoicemailSummary& voicemail : voicemails)
        listed << voicemail.id;
    qCInfo(appUi).noquote() << QStringLiteral("timeline: %1 voicemails of the voicemail library: %2")
                                   .arg(voicemails.size())
                                   .arg(listed.join(QLatin1Char(',')));
}

// Takes out one row after a handler reports its item gone. The row may already have been removed,
// for example by deleteSelectedTimelineChatIds, so an unknown id is logged and ignored; the type
// check keeps a chat event from removing a voicemail with the same id.
void Timeline::dropLibraryEntry(int type, const QString& id)
{
    TimelineEntry* entry = findEntry(id);
    if (!entry || entry->getType() != type) {
        qCWarning(appUi).noquote() << QStringLiteral("timeline: library event for unknown %1 %2 skipped")
                                          .arg(type == TimelineEntry::Chat ? QStringLiteral("conversation")
                                                                           : QStringLiteral("voicemail"), id);
        return;
    }
    // Compares addresses, so exactly this entry goes even if another one shares its id.
    removeRows([&](const TimelineEntry& e) { return &e == entry; });
}

int Timeline::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : m_Rows.size();
}

QVariant Timeline::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_Rows.size())
        return QVariant();
    const Row& row = m_Rows.at(index.row());
    switch (role) {
    case ItemTypeRole:
        return row.itemType;
    case ModelItemRole:
    case TimelineEntryRole:
        // Null once the entry has been destroyed, because the row holds a guarded pointer; the
        // other roles fall back to empty values in that case.
        return QVariant::fromValue<QObject*>(row.entry.data());
    case ContactRole:
        return QVariant::fromValue<QObject*>(row.entry ? static_cast<QObject*>(row.entry->getContact()) : nullptr);
    case SortRole:
        // The row number itself, so a proxy that sorts by this role keeps the order built here,
        // including the meeting rooms' own order.
        return index.row();
    case Qt::DisplayRole: {
        // What a search of the history matches: the party's address and the name shown for it.
        if (!row.entry)
            return QString();
        const QObject* contact = row.entry->getContact();
        const QString name = contact ? contact->property("displayName").toString() : QString();
        // An address "100" with the name "Ann" gives "100 Ann"; a name that is empty or equal to
        // the address gives just "100", so the text is not doubled.
        return name.isEmpty() || name == row.entry->getRemoteAddress()
                   ? row.entry->getRemoteAddress()
                   : row.entry->getRemoteAddress() + QLatin1Char(' ') + name;
    }
    case SubTypeRole:
        return row.entry ? row.entry->getSubType() : 0;
    case UserNameRole:
        return row.entry ? row.entry->getUserName() : QString();
    case TimestampRole:
        return row.entry ? row.entry->getTimestamp() : QDateTime();
    case DeleteStatusRole:
        return row.entry ? row.entry->deleteStatus() : 0;
    case IsSelectedRole:
        return false;
    case IsAdHocRoomRole:
        return false;
    case DateGroupRole:
        return row.entry ? row.entry->dateGroupingHeader() : QString();
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> Timeline::roleNames() const
{
    // ModelItemRole, SortRole and the display role are not named here, so a QML delegate can't
    // reach them by name; C++ code and proxies use them by number.
    return {{ItemTypeRole, "timeline_itemtype"}, {TimelineEntryRole, "timeline_entry"}, {ContactRole, "contact"},
            {SubTypeRole, "timeline_itemsubtype"}, {UserNameRole, "username"}, {TimestampRole, "timestamp"},
            {DeleteStatusRole, "deleteStatus"}, {IsSelectedRole, "isSelected"}, {IsAdHocRoomRole, "isAdHocRoom"},
            {DateGroupRole, "dateGroupingHeader"}};
}

// Looks at the listed rows, so calls held back by the direction filter are missing. The pointers
// still belong to the timeline and end with their rows.
QList<TimelineEntry*> Timeline::getTimelineEntryForType(int type) const
{
    QList<TimelineEntry*> entries;
    for (const Row& row : m_Rows)
        if (row.entry && row.entry->getType() == type)
            entries << row.entry.data();
    return entries;
}

// Appends without regard to time; the caller answers for the order. Ownership passes to the
// timeline.
void Timeline::addEntry(TimelineEntry* entry, int itemType)
{
    beginInsertRows(QModelIndex(), m_Rows.size(), m_Rows.size());
    entry->setParent(this);
    watchEntry(entry);
    m_Rows.append(Row{entry, itemType});
    endInsertRows();
}

void Timeline::addEntries(const QList<TimelineEntry*>& entries, int itemType)
{
    // Without entries the range below would end before it begins (with 3 rows, from 3 to 2), which
    // beginInsertRows does not accept.
    if (entries.isEmpty())
        return;
    // One signal covers the whole batch: 3 rows and 2 new entries announce rows 3 to 4. The given
    // order is kept as it is.
    beginInsertRows(QModelIndex(), m_Rows.size(), m_Rows.size() + entries.size() - 1);
    m_Rows.reserve(m_Rows.size() + entries.size());
    for (TimelineEntry* entry : entries) {
        entry->setParent(this);
        watchEntry(entry);
        m_Rows.append(Row{entry, itemType});
    }
    endInsertRows();
}

void Timeline::clearEntries()
{
    beginResetModel();
    const QList<Row> rows = m_Rows;
    m_Rows.clear();
    endResetModel();
    // Deleted after the reset has ended, when views no longer have rows that lead to these
    // objects. take() gives a null pointer for an entry without a meeting record, and deleting
    // null does nothing.
    for (const Row& row : rows) {
        delete m_MeetingRecords.take(row.entry.data()).data();
        delete row.entry.data();
    }
}

TimelineEntry* Timeline::findEntry(const QString& id) const
{
    // Many entries may have just one of the two ids set, and an empty id would match the unset
    // one.
    if (id.isEmpty())
        return nullptr;
    for (const Row& row : m_Rows)
        if (row.entry && (row.entry->getMessageId() == id || row.entry->getChatId() == id))
            return row.entry.data();
    return nullptr;
}

// Deletes each listed entry the predicate accepts. Going from the last row to the first keeps the
// indexes still to be visited valid after a removal.
void Timeline::removeRows(const std::function<bool(const TimelineEntry&)>& matches)
{
    for (int i = m_Rows.size() - 1; i >= 0; --i)
        if (m_Rows.at(i).entry && matches(*m_Rows.at(i).entry))
            removeEntry(i);
}

void Timeline::setRetrievalFailed(bool voicemails, bool callLogs)
{
    m_VoicemailRetrievalFailed = voicemails;
    m_CalllogsRetrievalFailed = callLogs;
    emit retrievalFailedChanged();
}

// Remembers the id until deleteSeletedVoicemailEntry or a confirmed dialog answer acts on it.
void Timeline::setTimelineEntryToBeDeleted(const QString& id)
{
    m_ToBeDeleted = id;
}

void Timeline::deleteSeletedVoicemailEntry()
{
    TimelineEntry* entry = findEntry(m_ToBeDeleted);
    if (!entry || entry->getType() != TimelineEntry::VoiceMail)
        return;
    // The exchange empties the pending id before the deletion starts, so a second call finds no
    // entry and returns.
    deleteSelectedTimelineVVMs({std::exchange(m_ToBeDeleted, QString())});
}

void Timeline::handleKrwDialogCallback(Ulm::KrwDialog::DialogTag tag, Ulm::KrwDialog::DialogAction action)
{
    m_Calls << QStringLiteral("handleKrwDialogCallback %1 %2").arg(int(tag)).arg(int(action));
    TimelineEntry* entry = findEntry(m_ToBeDeleted);
    if (action != KrwDialog::Confirmed || !entry)
        return;
    // The dialog's tag and the entry's kind must agree before anything is deleted. The entry is
    // not to be touched after the branches below, as deleting a call or chat destroys it.
    const int kind = entry->getType();
    if (tag == KrwDialog::DeleteCallLog && kind == TimelineEntry::Call)
        deleteSelectedTimelineCallIds({m_ToBeDeleted});
    else if (tag == KrwDialog::DeleteChat && kind == TimelineEntry::Chat)
        deleteSelectedTimelineChatIds({m_ToBeDeleted});
    else if (tag == KrwDialog::DeleteVoicemail && kind == TimelineEntry::VoiceMail)
        deleteSelectedTimelineVVMs({m_ToBeDeleted});
    else
        return; // an answer meant for another kind of dialog
    // Reached only after a deletion was started; an answer that is not a confirmation, or that
    // fits another dialog, leaves the pending id in place.
    m_ToBeDeleted.clear();
}

// The rows leave at once, without waiting for the library's answer. A chatRemoved that comes later
// finds no row and is skipped in dropLibraryEntry.
void Timeline::deleteSelectedTimelineChatIds(const QStringList& ids)
{
    m_Calls << QStringLiteral("deleteSelectedTimelineChatIds ") + ids.join(QLatin1Char(','));
    if (chatsFromLibrary())
        for (const QString& id : ids)
            m_Session->krMessageHandler()->deleteConversation(id);
    removeRows([&](const TimelineEntry& e) { return e.getType() == TimelineEntry::Chat && ids.contains(e.getChatId()); });
    emit deleteTimelineChatIds(ids);
}

void Timeline::deleteSelectedTimelineCallIds(const QStringList& ids)
{
    m_Calls << QStringLiteral("deleteSelectedTimelineCallIds ") + ids.join(QLatin1Char(','));
    // The contacts' ids and the call ids are gathered first, because removeRows deletes the
    // entries they are read from. There is one contact id for each matching row, so two calls of
    // one contact list it twice, and a call without a contact adds none.
    QList<int> contactIds;
    for (const Row& row : m_Rows)
        if (row.entry && row.entry->getType() == TimelineEntry::Call && ids.contains(row.entry->getMessageId())
            && row.entry->getContact())
            contactIds << row.entry->getContact()->getIntId();
    // Holds the ids that matched a listed call, not the ones passed in, so an unknown id is not
    // written to the user's data.
    QStringList removed;
    for (const Row& row : m_Rows)
        if (row.entry && row.entry->getType() == TimelineEntry::Call && ids.contains(row.entry->getMessageId()))
            removed << row.entry->getMessageId();
    removeRows([&](const TimelineEntry& e) { return e.getType() == TimelineEntry::Call && ids.contains(e.getMessageId()); });
    noteDeletedCalls(removed);
    emit deleteTimelineCallIds(contactIds);
}

namespace {

const QString kDeletedCallsKey = QStringLiteral("deletedCalls");

} // namespace

QStringList Timeline::deletedCalls() const
{
    Data::UserLocalDataDb* data = m_Session ? m_Session->getUserLocalDataDb() : nullptr;
    if (!data)
        return {};
    // The file is the user's: a value of another type, or a longer list, is read as far as it goes.
    QStringList ids = data->namedValue(kDeletedCallsKey).toStringList();
    if (ids.size() > kMaxDeletedCalls)
        ids = ids.mid(ids.size() - kMaxDeletedCalls);
    return ids;
}

// Adds ids to the stored list that the constructor consults, which is how a deleted demo call
// stays away in the next run. Without a session database nothing is kept.
void Timeline::noteDeletedCalls(const QStringList& ids)
{
    Data::UserLocalDataDb* data = m_Session ? m_Session->getUserLocalDataDb() : nullptr;
    if (!data || ids.isEmpty())
        return;
    QStringList kept = deletedCalls();
    // An id already in the list keeps its older place and is not moved to the end.
    for (const QString& id : ids)
        if (!kept.contains(id))
            kept << id;
    // Cut before writing, so that the stored list stays within the limit deletedCalls applies when
    // reading.
    if (kept.size() > kMaxDeletedCalls)
        kept = kept.mid(kept.size() - kMaxDeletedCalls);
    data->setNamedValue(kDeletedCallsKey, kept);
}

void Timeline::deleteSelectedTimelineVVMs(const QStringList& ids)
{
    // Emitted before the first deletion, so listeners hear of the batch before any single answer
    // arrives.
    emit setNumberOfVMsToBeDeleted();
    for (const QString& id : ids)
        deleteVoiceMail(id);
}

// Starts the deletion but leaves the row, marked as Deleting. With a library the handler's signals
// bring the outcome; otherwise the timeline emits an answer itself. removeVoiceMailMessage then
// either removes the row or takes the mark off.
void Timeline::deleteVoiceMail(const QString& id)
{
    m_Calls << QStringLiteral("deleteVoiceMail ") + id;
    if (TimelineEntry* entry = findEntry(id))
        entry->setDeleteStatus(TimelineEntry::Deleting);
    if (voicemailsFromLibrary()) {
        m_Session->krVvmHandler(false)->deleteVoicemail(id);
        return;
    }
    // Copied now, so a later change of m_DeleteAnswer doesn't alter the answer to this request.
    // The timer delivers it from the event loop, after the caller has returned, as an answer from
    // a server would come.
    const Communications::DeleteStatus answer = m_DeleteAnswer;
    QTimer::singleShot(0, this, [this, id, answer] {
        if (m_Session)
            emit m_Session->deletedVoicemailMessage(id, answer);
    });
}

void Timeline::removeVoiceMailMessage(const QString& id, Ulm::Communications::DeleteStatus status)
{
    m_Calls << QStringLiteral("removeVoiceMailMessage %1 %2").arg(id).arg(int(status));
    if (status == Communications::Deleted) {
        removeRows([&](const TimelineEntry& e) { return e.getType() == TimelineEntry::VoiceMail && e.getMessageId() == id; });
        return;
    }
    // Any status other than Deleted takes the mark off again, so the row stays as an ordinary
    // voicemail.
    if (TimelineEntry* entry = findEntry(id))
        entry->setDeleteStatus(TimelineEntry::DeleteNone);
}

void Timeline::voiceMailListReceived(QList<Ulm::Data::Call::TimeLineInfo*> list)
{
    m_Calls << QStringLiteral("voiceMailListReceived %1").arg(list.size());
}

QStringList Timeline::getUnreadMsgIds(QObject* entry) const
{
    const auto* timelineEntry = qobject_cast<TimelineEntry*>(entry);
    // An object that is null or not a timeline entry gives an empty list, and so a count of 0 in
    // getUnreadMsgCount.
    return timelineEntry ? timelineEntry->unreadMessageIds() : QStringList();
}

int Timeline::getUnreadMsgCount(QObject* entry) const
{
    return getUnreadMsgIds(entry).size();
}

// The single place where a row's removal also destroys its entry and meeting record. Moves and the
// call filter take rows out without it, because their entries have to live on.
void Timeline::removeEntry(int row)
{
    if (row < 0 || row >= m_Rows.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    Row removed = m_Rows.takeAt(row);
    endRemoveRows();
    // A meeting room's record goes with its row.
    delete m_MeetingRecords.take(removed.entry.data()).data();
    // Deleted at once and after the row has left the model, so views are never shown a row with a
    // destroyed entry. Callers must not use a pointer to it afterwards.
    delete removed.entry.data();
}

void Timeline::setLastCallLogsVisitedTime(const QDateTime& time)
{
    m_LastCallLogsVisited = time;
    m_Calls << QStringLiteral("setLastCallLogsVisitedTime");
}

void Timeline::fetchCallLogs() { m_Calls << QStringLiteral("fetchCallLogs"); }
void Timeline::fetchVoiceMails() { m_Calls << QStringLiteral("fetchVoiceMails"); }
void Timeline::refreshVoiceMails() { m_Calls << QStringLiteral("refreshVoiceMails"); }
void Timeline::callLogFilterChanged(Ulm::Data::Comms::CallLogDirection direction)
{
    m_Calls << QStringLiteral("callLogFilterChanged %1").arg(int(direction));
    if (direction == m_CallLogDirection)
        return;
    // Stored before the rows are tested, since passesCallLogFilter is given just the entry.
    m_CallLogDirection = direction;
    // The call log answers with the calls of that direction: the others leave the list and the
    // held-back ones that pass come back in their places.
    QList<Row> back;
    // The held-back rows are copied and the list emptied first, because the loop below fills it
    // again with the rows that leave now. Entries destroyed meanwhile are dropped here.
    for (const Row& row : qAsConst(m_FilteredOut))
        if (row.entry)
            back << row;
    m_FilteredOut.clear();
    for (int row = m_Rows.size() - 1; row >= 0; --row) {
        TimelineEntry* entry = m_Rows.at(row).entry;
        if (!entry || passesCallLogFilter(*entry))
            continue;
        beginRemoveRows(QModelIndex(), row, row);
        // Prepending while walking backwards keeps the list order: if rows 1 and 3 leave, 3 goes
        // in first and 1 before it. It happens before endRemoveRows, whose signal runs
        // updateCounts, so an unseen call is still counted.
        m_FilteredOut.prepend(m_Rows.takeAt(row));
        endRemoveRows();
    }
    for (const Row& row : qAsConst(back)) {
        // A row that passes goes back by its time, not to its old index, as other rows may have
        // come or gone since.
        if (passesCallLogFilter(*row.entry))
            insertSorted(row.entry, row.itemType);
        else
            m_FilteredOut << row;
    }
}
void Timeline::voicemailTypeFilterChagned(Ulm::Data::Comms::VisualVoicemailType type)
{
    m_Calls << QStringLiteral("voicemailTypeFilterChagned %1").arg(int(type));
}
void Timeline::pauseMedia() { m_Calls << QStringLiteral("pauseMedia"); }
void Timeline::mediaMuteChanged(bool mute) { m_Calls << QStringLiteral("mediaMuteChanged %1").arg(mute); }
void Timeline::mediaVolumeChanged(int volume) { m_Calls << QStringLiteral("mediaVolumeChanged %1").arg(volume); }
void Timeline::messageTypeFilterChanged(Ulm::Data::Comms::MessageType type)
{
    m_Calls << QStringLiteral("messageTypeFilterChanged %1").arg(int(type));
}
void Timeline::blfContactTypeFilterChanged(Ulm::Data::Comms::BLFContactType type)
{
    m_Calls << QStringLiteral("blfContactTypeFilterChanged %1").arg(int(type));
}
namespace {

// Where a meeting room stands among the others: Confero, Zoom, the custom rooms by slot, and the
// empty custom entry last.
int meetingRank(const TimelineEntryMeetings& meeting)
{
    // Tested before the type, because an empty custom entry would otherwise get the rank of its
    // slot.
    if (meeting.isEmptyCustom())
        return 100;
    switch (meeting.meetingType()) {
    case 0:
        return 0;
    case 2:
        return 1;
    case 3:
        // Slots 1 to 3 give 11 to 13, after ranks 0 and 1 and before the 50 of other types and the
        // 100 of the empty entry.
        return 10 + meeting.customMeetingIndex();
    default:
        return 50;
    }
}

} // namespace

// Returns a separate list, so callers can drop or move rows while they go through it.
QList<TimelineEntryMeetings*> Timeline::meetingEntries() const
{
    QList<TimelineEntryMeetings*> meetings;
    for (const Row& row : m_Rows)
        if (auto* meeting = qobject_cast<TimelineEntryMeetings*>(row.entry.data()))
            meetings << meeting;
    return meetings;
}

int Timeline::meetingPlace(const TimelineEntryMeetings& meeting) const
{
    // After the last meeting row that comes before it, else before the first one that comes
    // after it, else at the end (the other rows keep their places).
    const int rank = meetingRank(meeting);
    // With rooms of rank 0 and 11 in rows 0 and 1, a room of rank 1 gets row 1: the first sets at
    // to 1 and the second leaves it. If a room of rank 11 in row 2 is the only one, a room of rank
    // 0 gets row 2 and pushes it down. An equal rank goes after.
    int at = -1;
    for (int row = 0; row < m_Rows.size(); ++row) {
        auto* other = qobject_cast<TimelineEntryMeetings*>(m_Rows.at(row).entry.data());
        if (other && meetingRank(*other) <= rank)
            at = row + 1;
        else if (other && at < 0)
            at = row;
    }
    return at < 0 ? m_Rows.size() : at;
}

void Timeline::dropMeeting(TimelineEntryMeetings* meeting)
{
    removeRows([meeting](const TimelineEntry& e) { return &e == meeting; });
}

// Lists a meeting room for the record and takes ownership of the record, which may be deleted
// before this returns. The record lives as long as its row, through m_MeetingRecords.
void Timeline::onMeetingInfoCreated(Ulm::Data::Call::KrwMeetingInfo* info)
{
    m_Calls << QStringLiteral("onMeetingInfoCreated");
    if (!info)
        return;
    info->setParent(this);
    const int type = info->meetingType();
    // Rooms that are not custom get -1, the value their entry is also constructed with, so the
    // comparison of type and slot below works for them too.
    const int slot = type == 3 ? info->customMeetingIndex() : -1;
    if (type == 3 && (slot < 1 || slot > 3)) {
        qCWarning(appUi).noquote() << QStringLiteral("timeline: meeting record of custom slot %1 skipped").arg(slot);
        delete info;
        return;
    }
    const bool empty = type == 3 && info->meetingName().isEmpty() && info->meetingUrl().isEmpty();
    for (TimelineEntryMeetings* listed : meetingEntries()) {
        // A record of a room already listed takes its place; one "Add other" entry at a time: a
        // new empty entry replaces a listed one whose slot is still free (not one the user has
        // just named, whose row stays for its room).
        bool replaced = listed->meetingType() == type && listed->customMeetingIndex() == slot;
        if (!replaced && empty && listed->isEmptyCustom()) {
            // reload() brings in the details stored since the entry was listed, so a name the user
            // has just saved is seen before the entry is judged empty.
            const bool stillFree = !listed->reload() || listed->isEmptyCustom();
            replaced = stillFree;
        }
        if (replaced)
            dropMeeting(listed);
    }
    auto* entry = new TimelineEntryMeetings(type, slot);
    // Fixed ids, one per room, so a record that replaces another gives a row that can be found
    // under the same id.
    const QString id = type == 0   ? QStringLiteral("meeting-confero")
                       : type == 2 ? QStringLiteral("meeting-zoom")
                                   : QStringLiteral("meeting-custom-%1").arg(slot);
    entry->setMessageId(id);
    entry->setSubType(type);
    entry->setUserName(info->meetingName());
    // A time of 0 means none is known; the entry's timestamp is then left as constructed.
    if (info->meetingTimestamp() > 0)
        entry->setTimestamp(QDateTime::fromMSecsSinceEpoch(info->meetingTimestamp()));
    entry->setDetails(info->meetingName(), info->meetingGreeting(), info->meetingUrl());
    QPointer<Sessions::SessionManagerBase> session = m_Session;
    // The database is looked up through the session at each use rather than kept, so the entry
    // gets null once the session is gone.
    entry->setStore([session]() -> Data::UserLocalDataDb* { return session ? session->getUserLocalDataDb() : nullptr; });
    m_MeetingRecords.insert(entry, info);

    // Placed by rank instead of insertSorted's time order, which passes over meeting rows without
    // ordering them.
    const int at = meetingPlace(*entry);
    beginInsertRows(QModelIndex(), at, at);
    entry->setParent(this);
    watchEntry(entry);
    m_Rows.insert(at, Row{entry, 0});
    endInsertRows();
    qCInfo(appUi).noquote() << QStringLiteral("timeline: meeting room %1 listed").arg(id);
}

void Timeline::onCustomMeetingDeleted(int index)
{
    m_Calls << QStringLiteral("onCustomMeetingDeleted %1").arg(index);
    // The custom entry of the slot leaves the list.
    for (TimelineEntryMeetings* meeting : meetingEntries())
        if (meeting->meetingType() == 3 && meeting->customMeetingIndex() == index)
            dropMeeting(meeting);
}

// Carries details saved elsewhere into the entries, their records and the views. An entry whose
// reload() fails is left as it is.
void Timeline::onCustomMeetingSaved()
{
    m_Calls << QStringLiteral("onCustomMeetingSaved");
    // The rooms show the details as they are stored now.
    for (TimelineEntryMeetings* meeting : meetingEntries()) {
        if (!meeting->reload())
            continue;
        if (Data::Call::KrwMeetingInfo* record = m_MeetingRecords.value(meeting)) {
            record->setMeetingName(meeting->meetingName());
            record->setMeetingGreeting(meeting->meetingGreeting());
            record->setMeetingUrl(meeting->meetingUrl());
            // An invalid time is written as 0, the same convention onMeetingInfoCreated reads.
            record->setMeetingTimestamp(meeting->getTimestamp().isValid() ? meeting->getTimestamp().toMSecsSinceEpoch() : 0);
        }
        meeting->setUserName(meeting->meetingName());
    }
    const QList<TimelineEntryMeetings*> meetings = meetingEntries();
    for (int row = 0; row < m_Rows.size(); ++row)
        if (meetings.contains(qobject_cast<TimelineEntryMeetings*>(m_Rows.at(row).entry.data())))
            emit dataChanged(index(row), index(row));
    // Comes after the reload because a rank can change with it: an empty entry of slot 2 that gets
    // a name falls from 100 to 12, and so belongs between slots 1 and 3.
    placeMeetings();
}

void Timeline::placeMeetings()
{
    // A room named in the empty entry goes to its slot's place: each meeting row out of order
    // leaves and comes back after the last row that comes before it.
    for (bool moved = true; moved;) {
        moved = false;
        int previous = -1;
        for (int row = 0; row < m_Rows.size() && !moved; ++row) {
            auto* meeting = qobject_cast<TimelineEntryMeetings*>(m_Rows.at(row).entry.data());
            if (!meeting)
                continue;
            if (previous >= 0
                && meetingRank(*meeting) < meetingRank(*qobject_cast<TimelineEntryMeetings*>(m_Rows.at(previous).entry.data()))) {
                const Row taken = m_Rows.at(row);
                beginRemoveRows(QModelIndex(), row, row);
                m_Rows.removeAt(row);
                endRemoveRows();
                const int at = meetingPlace(*meeting);
                beginInsertRows(QModelIndex(), at, at);
                m_Rows.insert(at, taken);
                endInsertRows();
                moved = true;
            }
            previous = row;
        }
    }
}
// The entries of those types are no longer new (missed calls seen, chats read, voicemails heard).
void Timeline::clearNew(std::initializer_list<int> types)
{
    // Clearing the flag of a library voicemail goes further than the list: hasNewCommsChanged runs
    // the lambda set in takeVoicemails, which marks the message seen on the server.
    for (const Row& row : qAsConst(m_Rows)) {
        if (row.entry && std::find(types.begin(), types.end(), int(row.entry->getType())) != types.end())
            row.entry->setHasNewComms(false);
    }
    // An empty model has no index 0 or last row to signal.
    if (!m_Rows.isEmpty())
        emit dataChanged(index(0), index(m_Rows.size() - 1));
}
void Timeline::clearMissedCalls()
{
    m_Calls << QStringLiteral("clearMissedCalls");
    clearNew({TimelineEntry::Call});
}
void Timeline::clearMissedCallsAndVoiceMails()
{
    m_Calls << QStringLiteral("clearMissedCallsAndVoiceMails");
    clearNew({TimelineEntry::Call, TimelineEntry::VoiceMail});
}
void Timeline::clearMissedChatItems()
{
    m_Calls << QStringLiteral("clearMissedChatItems");
    clearNew({TimelineEntry::Chat});
}
void Timeline::clearUnreadVoiceMails()
{
    m_Calls << QStringLiteral("clearUnreadVoiceMails");
    clearNew({TimelineEntry::VoiceMail});
}
void Timeline::onBlfInfoReceived(Ulm::Data::Call::KrBLFInfo* info)
{
    m_Calls << QStringLiteral("onBlfInfoReceived");
    // An info already known is not added twice, since updateBlfCount would count it twice. The
    // infos are not owned here.
    if (info && !m_BlfInfos.contains(info)) {
        m_BlfInfos << info;
        updateBlfCount();
    }
}
void Timeline::onBlfContactStateChanged(Ulm::Data::Call::KrBLFInfo* info)
{
    m_Calls << QStringLiteral("onBlfContactStateChanged");
    // A state change can come for an info not announced before; it is then taken up as well.
    if (info && !m_BlfInfos.contains(info))
        m_BlfInfos << info;
    // Clears out infos destroyed meanwhile, whose guarded pointers have become null.
    m_BlfInfos.removeAll(nullptr);
    updateBlfCount();
}
void Timeline::refreshUI()
{
    m_Calls << QStringLiteral("refreshUI");
    // Done before the signal, so the views repaint with the contacts and group titles as they are
    // now.
    resolveContacts();
    if (!m_Rows.isEmpty())
        emit dataChanged(index(0), index(m_Rows.size() - 1));
}

void Timeline::refreshRow(int row)
{
    m_Calls << QStringLiteral("refreshRow %1").arg(row);
    // The row comes from the caller and may be out of date, so one outside the list is ignored.
    if (row >= 0 && row < m_Rows.size())
        emit dataChanged(index(row), index(row));
}

} // namespace Models
} // namespace Ulm
