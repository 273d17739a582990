/*
 * Keeps the contacts and groups in memory, rebuilds the list models from them and writes them to a
 * bound file. Stored contacts sit in m_Contacts by id; created, temporary and directory contacts
 * are held in lists of their own and are neither shown in the models nor saved. Changes come in
 * through the store's methods or through contact signals that watchGroups() connects, and lead to
 * a list refresh, a scheduled save or both. Saves wait for the event loop, so a burst of changes
 * costs one write, and nothing is written until bindFile() has set a path.
 */
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Contacts/Properties.h"

#include "outside/ulm/Contacts/ContactsFile.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Models/ContactListModel.h"
#include "outside/ulm/Models/PresenceRequestsModel.h"
#include "outside/ulm/Utils/PhoneNumberParser.h"

#include <algorithm>
#include <QCoreApplication>
#include <QQmlEngine>
#include <QTimer>
#include <QStringList>

namespace Ulm {
namespace Contacts {

namespace {

// The positions of the user's own groups (ids below the built-in range).
QList<int> ownGroupPositions(const QMap<int, IGroup*>& groups)
{
    QList<int> positions;
    for (IGroup* group : groups)
        if (group && group->getId() < IGroup::MyContactsGroupId)
            positions << group->getPosition();
    // Callers take first() as the lowest and last() as the highest position, which holds only once
    // sorted.
    std::sort(positions.begin(), positions.end());
    return positions;
}

} // namespace


// m_Own is a plain pointer to the object m_OwnShared keeps alive; getContactPtr() hands out the
// shared handle for it.
Contacts::Contacts(QObject* parent)
    : QObject(parent)
    , m_OwnShared(QSharedPointer<OwnContact>::create(QStringLiteral("own")))
    , m_Own(m_OwnShared.data())
    , m_PresenceRequests(new Models::PresenceRequestsModel(this))
{
    m_Own->setOwnContact(true);
    // Without a parent, a QML caller that receives it must not take it over.
    QQmlEngine::setObjectOwnership(m_Own, QQmlEngine::CppOwnership);
    // The list of all contacts shows the user's groups.
    auto* all = new Models::ContactListModel(3, {}, this);
    all->setGrouped(true);
    // getModel() finds a list by the number given here. The third list's filter accepts no
    // contact.
    m_Lists << all
            << new Models::ContactListModel(0x1003, [](const IContact& c) { return c.isFavourite(); }, this)
            << new Models::ContactListModel(0x8000, [](const IContact&) { return false; }, this);
    // Kept out of m_Lists, so getModel() does not find it and only refreshLists() resets it.
    m_GroupsModel = new Models::ContactListModel(0, {}, this);
    // A change that waits is written before the program ends.
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &Contacts::saveNow);
}

Contacts::~Contacts()
{
    // The queued timer dies with this object, so a change still waiting has to be written here.
    saveNow();
}

bool Contacts::bindFile(const QString& path)
{
    // A waiting change belongs to the file bound so far and must be written before the path
    // changes.
    saveNow();
    m_File = path;
    if (path.isEmpty())
        return false;
    ContactsFile::Content content;
    if (!ContactsFile::read(path, content)) {
        // Nothing could be read, so the contacts and groups already in memory stay and are
        // scheduled to be written to the new path.
        scheduleSave();
        return false;
    }
    for (IGroup* group : qAsConst(m_Groups)) {
        const int id = group->getId();
        // Deleted from the event loop rather than at once, so the pointers still in m_Groups stay
        // valid while groupRemoved is handled.
        group->deleteLater();
        emit groupRemoved(id);
    }
    m_Groups.clear();
    m_Contacts.clear();
    // Groups go in before the contacts: the refresh that ends putContacts() then sees each group
    // at its kept position.
    for (const ContactsFile::Group& kept : qAsConst(content.groups))
        putGroup(kept.id, kept.name)->setPosition(kept.position);
    putContacts(content.contacts);
    // The refreshes above scheduled a save of what was just read. Clearing the flag turns the
    // queued saveNow() into a no-op, so loading does not rewrite the file.
    m_SavePending = false;
    return true;
}

void Contacts::scheduleSave()
{
    if (m_File.isEmpty() || m_SavePending)
        return;
    m_SavePending = true;
    // A zero timer fires once control is back in the event loop: ten changes made in one slot set
    // the flag once and give one write.
    QTimer::singleShot(0, this, &Contacts::saveNow);
}

void Contacts::saveNow()
{
    if (!m_SavePending || m_File.isEmpty())
        return;
    m_SavePending = false;
    QList<QSharedPointer<Contact>> contacts;
    // Entries that are not Contact objects fail the cast and are left out of the file.
    for (const ContactPtr& contact : qAsConst(m_Contacts))
        if (const auto own = contact.objectCast<Contact>())
            contacts << own;
    QList<ContactsFile::Group> groups;
    // Only the user's own groups are written; ids from MyContactsGroupId upwards are skipped.
    for (IGroup* group : getGroups(true))
        if (group && group->getId() < IGroup::MyContactsGroupId)
            groups << ContactsFile::Group{group->getId(), group->getName(), group->getPosition()};
    // The pending flag is already cleared, so after a failed write the next change schedules
    // another attempt.
    if (!ContactsFile::write(m_File, ContactsFile::serialize(contacts, groups)))
        qCWarning(appUi).noquote() << QStringLiteral("contacts: the contact list could not be written to ") + m_File;
}

QAbstractItemModel* Contacts::getModel(int id) const
{
    // The presence requests are a model of another type outside m_Lists, so their number is tested
    // first. An unknown number gives null.
    if (id == 132)
        return m_PresenceRequests;
    for (Models::ContactListModel* list : m_Lists) {
        if (list->kind() == id)
            return list;
    }
    return nullptr;
}

QAbstractItemModel* Contacts::getGroupsModel() const
{
    return m_GroupsModel;
}

void Contacts::refreshLists()
{
    const QList<ContactPtr> contacts = m_Contacts.values();
    const QList<IGroup*> groups = getGroups(true);
    // Lists that show no groups get an empty group list; passing the groups is what makes the
    // difference between the two kinds.
    for (Models::ContactListModel* list : m_Lists)
        list->reset(contacts, list->grouped() ? groups : QList<IGroup*>());
    m_GroupsModel->reset(contacts);
    scheduleSave();
}

void Contacts::refreshGroupedLists()
{
    // Runs when group membership, names or order change. Ungrouped lists do not depend on these
    // and are left as they are, which spares their views a reset.
    const QList<ContactPtr> contacts = m_Contacts.values();
    const QList<IGroup*> groups = getGroups(true);
    for (Models::ContactListModel* list : m_Lists)
        if (list->grouped())
            list->reset(contacts, groups);
    scheduleSave();
}

void Contacts::watchGroups(const ContactPtr& contact)
{
    if (!contact)
        return;
    // The same contact can be put into the store more than once; without UniqueConnection each
    // signal would then run its slot several times. Qt supports that flag for member functions but
    // not for lambdas, so the slots here must stay member functions.
    connect(contact.data(), &IContact::groupIdsChanged, this, &Contacts::refreshGroupedLists, Qt::UniqueConnection);
    // The favourite state has one source, the contact: whoever sets it, the lists follow.
    connect(contact.data(), &IContact::favouriteChanged, this, &Contacts::refreshLists, Qt::UniqueConnection);
    // A plain change, such as a new label, is saved but does not rebuild the lists.
    connect(contact.data(), &IContact::changed, this, &Contacts::scheduleSave, Qt::UniqueConnection);
    // A number added or removed is kept, and whoever shows what a number belongs to looks again.
    connect(contact.data(), &IContact::numbersChanged, this, &Contacts::scheduleSave, Qt::UniqueConnection);
    connect(contact.data(), &IContact::numbersChanged, this, &Contacts::contactNumbersChanged, Qt::UniqueConnection);
}

void Contacts::addFavourite(const QString& id)
{
    // An id the store does not hold is recorded in m_Calls and otherwise ignored. The same goes
    // for removeFavourite().
    m_Calls << QStringLiteral("addFavourite ") + id;
    // The contact's own change refreshes the lists.
    if (IContact* contact = m_Contacts.value(id).data())
        contact->setFavourite(true);
}

void Contacts::removeFavourite(const QString& id)
{
    m_Calls << QStringLiteral("removeFavourite ") + id;
    if (IContact* contact = m_Contacts.value(id).data())
        contact->setFavourite(false);
}

namespace {

// An id the store does not use yet: the wanted one, else it with "-2", "-3", ... appended.
QString freeId(const QMap<QString, ContactPtr>& used, const QString& wanted)
{
    QString id = wanted;
    // The suffix is always added to the wanted id: with "local" and "local-2" in use the result is
    // "local-3", not "local-2-2".
    for (int n = 2; used.contains(id); ++n)
        id = wanted + QStringLiteral("-%1").arg(n);
    return id;
}

} // namespace

void Contacts::addContact(const ContactPtr& contact, bool, bool, bool)
{
    if (!contact)
        return;
    m_Calls << QStringLiteral("addContact ") + contact->getId();
    // A contact the store already holds is saved where it is: an edit updates it, it makes no copy.
    if (isStoredContact(contact.data())) {
        refreshLists();
        return;
    }
    // A contact the store made or keeps for the program (a new contact its card filled in, a
    // vCard's) becomes the stored contact itself, held by the store's own handle (the caller's may
    // be one that keeps nothing alive): whoever shows it shows the stored contact from now on. A
    // temporary one (the dial pad's, a history row's) and a directory entry stay what they are;
    // the store keeps a contact of their data.
    QSharedPointer<Contact> stored;
    // Compared by raw pointer, since the caller's handle may not share ownership with the one in
    // m_Created. An object that is no Contact leaves stored null and is copied below.
    for (const ContactPtr& made : qAsConst(m_Created))
        if (made.data() == contact.data() && !made->isTemporary())
            stored = made.dynamicCast<Contact>();
    if (stored) {
        // stored already holds a reference, so taking the contact off this list cannot delete it.
        m_Created.removeAll(stored);
        stored->setDisposable(false);
        // The id has to be final before the insert below, because it becomes the map key and
        // isStoredContact() looks the contact up by it.
        stored->setId(freeId(m_Contacts, stored->getId().isEmpty() ? QStringLiteral("local") : stored->getId()));
    } else {
        // Each stored contact has an id of its own (a contact made by the program has none yet).
        stored = QSharedPointer<Contact>::create(freeId(
                m_Contacts, contact->getId().isEmpty() ? QStringLiteral("local") : contact->getId() + QStringLiteral("-stored")));
        stored->setNames(contact->getFirstName(), contact->getNickName(), contact->getLastName(),
                         contact->getDisplayName());
        stored->setAddress(contact->getAddress());
        const QHash<QString, QString> fields = contact->cardFields();
        for (auto it = fields.constBegin(); it != fields.constEnd(); ++it)
            stored->setCardField(it.key().toUtf8().constData(), it.value());
        stored->setFavourite(contact->isFavourite());
        stored->setDefaultPhoneNumber(contact->defaultPhoneNumber());
        for (int group : contact->groupIds())
            stored->joinGroup(group);
        // The stored contact keeps what the contact had: its properties and numbers.
        const QMap<int, QVariant> properties = contact->getPropertiesForKeys({});
        // For a Contact, the empty key list above means each property with a valid value, less the
        // numbers taken off its card.
        for (auto it = properties.constBegin(); it != properties.constEnd(); ++it)
            stored->setPropertyValue(it.key(), it.value());
        stored->setTypedEntries(contact->getTypedEntries());
        // A contact made for a number (a history row's, a typed number's) is kept as a contact of
        // that number, named by it until the user names it.
        const QString number = stored->getPropertyText(Properties::TemporaryNumber, 0).trimmed();
        if (!number.isEmpty()) {
            // An invalid value makes getPropertiesForKeys() leave the key out, so the stored
            // contact no longer reports a temporary number.
            stored->setPropertyValue(Properties::TemporaryNumber, QVariant());
            // Numbers the copy already has take precedence. With none, a temporary "5551234567"
            // becomes its mobile entry, and also its display name if it has no name.
            if (stored->allTelephoneNumbers().isEmpty()) {
                // setTypedEntries() replaces the whole list, so the present entries are fetched
                // and extended first.
                QList<QPair<int, QString>> entries = stored->getTypedEntries();
                entries << qMakePair(int(IContact::MobilePhone), number);
                stored->setTypedEntries(entries);
            }
            if (stored->getDisplayName().isEmpty() && stored->getFirstName().isEmpty() && stored->getLastName().isEmpty())
                stored->setNames(QString(), QString(), QString(), number);
        }
    }
    // freeId() chose an unused id, so this insert replaces no other contact.
    m_Contacts.insert(stored->getId(), stored);
    // A copy is connected only now: its setters above emitted signals while nobody listened, and
    // the single refresh below covers them.
    watchGroups(stored);
    refreshLists();
}

ContactPtr Contacts::getSimilarContact(const ContactPtr& contact, bool) const
{
    // An empty address would match each contact that has none, so it finds nothing.
    if (!contact || contact->getAddress().isEmpty())
        return {};
    // The map runs in string order of the ids, so among several matches the lowest id wins, and
    // "10" comes before "9".
    for (const ContactPtr& stored : m_Contacts) {
        if (stored != contact && stored->getAddress() == contact->getAddress())
            return stored;
    }
    return {};
}

bool Contacts::isSimilarContact(const ContactPtr& one, const ContactPtr& other, const QList<int>& keys) const
{
    if (!one || !other)
        return false;
    // Equal display names are enough, whatever the keys say; empty names count for nothing.
    if (!one->getDisplayName().isEmpty() && one->getDisplayName() == other->getDisplayName())
        return true;
    for (const int key : keys) {
        const QString value = one->getPropertyValue(key).toString();
        // Values are compared as text under the same key: "555-1234" does not match "5551234", nor
        // does a work number match the same number held as mobile.
        if (!value.isEmpty() && value == other->getPropertyValue(key).toString())
            return true;
    }
    return false;
}

// Finds the shared handle that already owns a raw pointer. Building a new QSharedPointer from the
// pointer instead would give the object a second owner and delete it twice. The argument is only
// compared, not dereferenced.
ContactPtr Contacts::getContactPtr(const IContact* contact) const
{
    if (!contact)
        return {};
    for (const QList<ContactPtr>* list : {&m_Created, &m_Temporary, &m_Directory}) {
        for (const ContactPtr& known : *list) {
            if (known.data() == contact)
                return known;
        }
    }
    for (const ContactPtr& stored : m_Contacts) {
        if (stored.data() == contact)
            return stored;
    }
    if (contact == m_Own)
        return m_OwnShared;
    return {};
}

void Contacts::keepContact(const ContactPtr& contact)
{
    // The contact stays in this list until addContact() makes it a stored one or disposeContact()
    // drops it.
    if (contact && !m_Created.contains(contact))
        m_Created << contact;
}

QSharedPointer<Contact> Contacts::putDirectoryContact(const QString& id, const QString& name, const QString& address)
{
    auto contact = QSharedPointer<Contact>::create(id);
    contact->setNames(QString(), QString(), QString(), name);
    contact->setAddress(address);
    contact->setOrigins(true, false);
    contact->setNoRemoval(true);
    // Held apart from m_Contacts, so the phone number and address lookups do not return it;
    // getContactPtr() and getKnownContact() do.
    m_Directory << contact;
    return contact;
}

void Contacts::removeContact(const ContactPtr& contact)
{
    if (!contact)
        return;
    m_Calls << QStringLiteral("removeContact ") + contact->getId();
    m_Contacts.remove(contact->getId());
    refreshLists();
    // Sent after the refresh, so a listener that asks the store by this id finds nothing there any
    // more.
    emit contactRemoved(contact.data(), nullptr);
}

void Contacts::removeGroup(int id)
{
    m_Calls << QStringLiteral("removeGroup %1").arg(id);
    // Taken out of the map first: each leaveGroup() below may trigger a grouped refresh, which
    // must not show the group again.
    if (IGroup* group = m_Groups.take(id)) {
        group->deleteLater();
        // Its members are in it no more.
        for (const ContactPtr& contact : qAsConst(m_Contacts))
            if (contact)
                contact->leaveGroup(id);
        // Needed for a group without members, where no contact's signal has refreshed the lists.
        refreshGroupedLists();
        emit groupRemoved(id);
    }
}

ContactPtr Contacts::createContact(int type)
{
    m_Calls << QStringLiteral("createContact %1").arg(type);
    ContactPtr contact(new Contact(QString()));
    contact->setDisposable(true);
    // This handle keeps the contact alive for callers that hold only a raw pointer. It has an
    // empty id and is not stored until addContact() is called; type is just recorded.
    m_Created << contact;
    return contact;
}

IContact* Contacts::getContact(int id) const
{
    // 0 is the number of the user's own contact, which is not in m_Contacts.
    if (id == 0)
        return m_Own;
    // Direct hit when the number is written just like the id. A contact with id "007" is missed
    // here, but the loop below finds it for 7 through getIntId().
    if (const ContactPtr stored = m_Contacts.value(QString::number(id)))
        return stored.data();
    // A contact whose id is no number goes by the number the core gave it.
    for (const ContactPtr& stored : m_Contacts)
        if (stored && stored->getIntId() == id)
            return stored.data();
    return nullptr;
}

ContactPtr Contacts::getContactByPhoneNumberKorvel(const QString& number, bool) const
{
    // The core's lookup is looser than a contact's own key-and-index query: it compares the
    // digits of every number the contact holds, so "+1 (555) 123-4567" finds the holder of
    // "5551234567", whichever of its numbers that is.
    for (const ContactPtr& contact : m_Contacts) {
        if (contact->holdsTelephoneNumber(number))
            return contact;
    }
    return ContactPtr();
}

QList<ContactPtr> Contacts::getContactsByPhoneNumberKorvel(const QString& number, bool) const
{
    // Uses the same test as the single lookup but gathers every holder in id order, so its first
    // entry is the contact the single lookup returns.
    QList<ContactPtr> found;
    for (const ContactPtr& contact : m_Contacts) {
        if (contact->holdsTelephoneNumber(number))
            found << contact;
    }
    return found;
}

ContactPtr Contacts::createAndAddTemporaryContact()
{
    m_Calls << QStringLiteral("createAndAddTemporaryContact");
    // Ids count down from -1 with the size of the list: when two temporary contacts are held, the
    // next one gets "-3".
    auto contact = QSharedPointer<Contact>::create(QString::number(-1 - m_Temporary.size()));
    contact->setTemporary(true);
    m_Temporary << contact;
    return contact;
}

ContactPtr Contacts::putContact(const QString& id, const QString& name, const QString& address)
{
    auto contact = QSharedPointer<Contact>::create(id);
    contact->setNames(QString(), QString(), QString(), name);
    contact->setAddress(address);
    // A contact already stored under this id is replaced.
    m_Contacts.insert(id, contact);
    watchGroups(contact);
    refreshLists();
    return contact;
}

void Contacts::putContact(const QSharedPointer<Contact>& contact)
{
    if (!contact)
        return;
    // The contact must carry its final id by now, as later lookups compare that id with the map
    // key.
    m_Contacts.insert(contact->getId(), contact);
    watchGroups(contact);
    refreshLists();
}

void Contacts::putContacts(const QList<QSharedPointer<Contact>>& contacts)
{
    for (const QSharedPointer<Contact>& contact : contacts)
        if (contact) {
            m_Contacts.insert(contact->getId(), contact);
            watchGroups(contact);
        }
    // One refresh after the loop: loading 500 contacts rebuilds the lists once instead of 500
    // times.
    refreshLists();
}

int Contacts::removeContactsOfType(const QString& contactType)
{
    int removed = 0;
    for (auto it = m_Contacts.begin(); it != m_Contacts.end();) {
        if (it.value() && it.value()->contactType().compare(contactType, Qt::CaseInsensitive) == 0) {
            // erase() returns the entry after the removed one, so the iterator moves on by itself
            // only in the other branch. No contactRemoved is sent for these contacts.
            it = m_Contacts.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    if (removed)
        refreshLists();
    return removed;
}

IGroup* Contacts::putGroup(int id, const QString& name)
{
    auto* group = new IGroup(id, name, this);
    // A group put again under its id keeps its place. A new group of the user's goes last: with
    // positions 0, 1 and 4 in use it gets 5.
    if (IGroup* before = m_Groups.value(id))
        group->setPosition(before->getPosition());
    else if (id < IGroup::MyContactsGroupId) {
        const QList<int> positions = ownGroupPositions(m_Groups);
        group->setPosition(positions.isEmpty() ? 0 : positions.last() + 1);
    }
    // The old group's position had to be read before this. Deleting it also ends its connections,
    // so it can no longer ask for a move or refresh.
    delete m_Groups.value(id);
    m_Groups.insert(id, group);
    // A renamed group's header shows its new name.
    connect(group, &IGroup::nameChanged, this, &Contacts::refreshGroupedLists);
    // Captures the id instead of the pointer; moveGroup() looks up whichever group holds that id
    // at the time.
    connect(group, &IGroup::moveAsked, this, [this, id](int move) { moveGroup(id, move); });
    refreshGroupedLists();
    emit groupAdded(id);
    return group;
}

ContactPtr Contacts::lookup(const QString& address, bool loose) const
{
    const auto digits = [](const QString& text) {
        QString kept;
        for (const QChar c : text)
            if (c.isDigit())
                kept += c;
        return kept;
    };
    const QString wanted = loose ? digits(address) : address;
    // In loose mode an address without digits ends up empty here. Without this test it would match
    // each contact whose address has no digits either.
    if (wanted.isEmpty())
        return ContactPtr();
    // With loose set, "+1 (555) 123" and "1555123" compare equal; otherwise the addresses must
    // match exactly, case included.
    for (const ContactPtr& contact : m_Contacts)
        if ((loose ? digits(contact->getAddress()) : contact->getAddress()) == wanted)
            return contact;
    return ContactPtr();
}

ContactPtr Contacts::getContactByField(int field, const QString& value) const
{
    for (const ContactPtr& contact : m_Contacts) {
        const QVariant stored = contact->getPropertyValue(field);
        // A missing property also converts to an empty text, so without isValid() a search for an
        // empty value would find contacts that lack the field.
        if (stored.isValid() && stored.toString() == value)
            return contact;
    }
    return ContactPtr();
}

ContactPtr Contacts::getCreateContact(const QString& idOrAddress, bool create, bool temporary) const
{
    Q_UNUSED(create)
    Q_UNUSED(temporary)
    if (idOrAddress.isEmpty())
        return {};
    // An exact id wins over an address, which is compared without regard to case. When neither
    // matches the result is null, whatever the two flags say.
    if (ContactPtr contact = m_Contacts.value(idOrAddress))
        return contact;
    for (const ContactPtr& contact : m_Contacts) {
        if (contact->getAddress().compare(idOrAddress, Qt::CaseInsensitive) == 0)
            return contact;
    }
    return {};
}

} // namespace Contacts
} // namespace Ulm

namespace Ulm {
namespace Contacts {


QList<IGroup*> Contacts::getGroups(bool) const
{
    QList<IGroup*> groups = m_Groups.values();
    std::stable_sort(groups.begin(), groups.end(), [](const IGroup* a, const IGroup* b) {
        // Groups that share a position are ordered by id, which keeps their order the same from
        // one call to the next.
        return a->getPosition() != b->getPosition() ? a->getPosition() < b->getPosition() : a->getId() < b->getId();
    });
    return groups;
}

void Contacts::moveGroup(int id, int move)
{
    IGroup* moving = m_Groups.value(id);
    // Only the user's own groups can be moved; an unknown id or a built-in group changes nothing.
    if (!moving || id >= IGroup::MyContactsGroupId)
        return;
    QList<IGroup*> own;
    for (IGroup* group : getGroups(true))
        if (group && group->getId() < IGroup::MyContactsGroupId)
            own << group;
    const int from = own.indexOf(moving);
    int to = from;
    switch (move) {
    case IGroup::MoveFirst: to = 0; break;
    case IGroup::MoveUp: to = from - 1; break;
    case IGroup::MoveDown: to = from + 1; break;
    case IGroup::MoveLast: to = own.size() - 1; break;
    default: return;
    }
    // Clamping turns a step past either end into no move: moving the first group up gives -1, then
    // 0, which equals from.
    to = qBound(0, to, own.size() - 1);
    if (from < 0 || to == from)
        return;
    own.move(from, to);
    // Renumbers the user's groups from 0 without gaps: A, B, C at 0, 3, 7 with B moved down become
    // A 0, C 1, B 2.
    for (int position = 0; position < own.size(); ++position)
        own.at(position)->setPosition(position);
    refreshGroupedLists();
    announceGroupModified(id);
}

bool Contacts::isFirstGroupPosition(int position) const
{
    const QList<int> positions = ownGroupPositions(m_Groups);
    // A position below the lowest one counts as first too: with 2 and 5 in use, 1 and 2 are first
    // and 3 is not. Without groups of the user's, both this and isLastGroupPosition() say yes.
    return positions.isEmpty() || position <= positions.first();
}

bool Contacts::isLastGroupPosition(int position) const
{
    const QList<int> positions = ownGroupPositions(m_Groups);
    return positions.isEmpty() || position >= positions.last();
}

ContactPtr Contacts::findStoredMatch(const IContact* contact) const
{
    if (!contact)
        return {};
    const ContactPtr stored = m_Contacts.value(contact->getId());
    // The object itself is the best match. Another object with the same id does not count by its
    // id alone and is judged by its address.
    if (stored && stored.data() == contact)
        return stored;
    if (contact->getAddress().isEmpty())
        return {};
    for (const ContactPtr& candidate : m_Contacts)
        if (candidate && candidate->getAddress() == contact->getAddress())
            return candidate;
    return {};
}

bool Contacts::isStoredContact(const IContact* contact) const
{
    if (!contact)
        return false;
    const ContactPtr stored = m_Contacts.value(contact->getId());
    // Tests identity, not just the id: a copy that carries a stored contact's id is not stored.
    // addContact() relies on this to tell an edit from a new contact.
    return stored && stored.data() == contact;
}

ContactPtr Contacts::getContactByJid(const QString& jid) const
{
    if (jid.isEmpty())
        return {};
    for (const ContactPtr& contact : m_Contacts) {
        // Ignores case, unlike the exact mode of lookup().
        if (contact->getAddress().compare(jid, Qt::CaseInsensitive) == 0)
            return contact;
    }
    return {};
}

IGroup* Contacts::addGroup(const QString& name, int position, int kind, const QStringList& contactIds)
{
    m_Calls << QStringLiteral("addGroup %1 %2 %3 %4").arg(name).arg(position).arg(kind).arg(contactIds.join(QLatin1Char(',')));
    // The call is recorded even when m_AddGroupFails makes it return null.
    if (m_AddGroupFails)
        return nullptr;
    int id = 1;
    // Picks the lowest free id, so ids of removed groups are used again: with 1, 2 and 4 taken,
    // the new group gets 3.
    while (m_Groups.contains(id))
        ++id;
    // groupAdded is sent from in here, before the position and the members below are set.
    IGroup* group = putGroup(id, name);
    // A negative position means the end. m_Groups counts the new group already, so as the fourth
    // one it gets position 3.
    if (position >= 0)
        group->setPosition(position);
    else
        group->setPosition(m_Groups.size() - 1);
    for (const QString& contactId : contactIds) {
        // Ids the store does not hold are passed over.
        if (const ContactPtr contact = m_Contacts.value(contactId))
            contact->joinGroup(id);
    }
    // The group's place among the others.
    refreshGroupedLists();
    return group;
}

void Contacts::disposeContact(const IContact* contact)
{
    // Compares addresses only. Dropping the handle deletes the contact unless someone else still
    // shares it; stored and directory contacts are not touched.
    const auto held = [contact](const ContactPtr& one) { return one.data() == contact; };
    const int before = m_Created.size() + m_Temporary.size();
    m_Created.erase(std::remove_if(m_Created.begin(), m_Created.end(), held), m_Created.end());
    m_Temporary.erase(std::remove_if(m_Temporary.begin(), m_Temporary.end(), held), m_Temporary.end());
    // Counts a disposal only when one of the two lists really got shorter.
    if (m_Created.size() + m_Temporary.size() != before)
        ++m_Disposed;
}

ContactPtr Contacts::getKnownContact(int id) const
{
    // The user's own contact and contacts with an empty id both report 0, so that number
    // identifies none of the contacts searched here.
    if (id == 0)
        return {};
    for (const ContactPtr& stored : m_Contacts)
        if (stored && stored->getIntId() == id)
            return stored;
    // Unlike getContact(), this also searches the contacts outside the store, after the stored
    // ones, so -1 can find a temporary contact.
    for (const QList<ContactPtr>* list : {&m_Created, &m_Temporary, &m_Directory})
        for (const ContactPtr& known : *list)
            if (known && known->getIntId() == id)
                return known;
    return {};
}

} // namespace Contacts
} // namespace Ulm
