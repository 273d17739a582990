/*
 * Offers the user's recent transfer numbers between a fixed first row and a fixed "Add a
 * Number..." row, newest first. Numbers are read from the user's settings at construction and
 * written back after each addition. A number entered without a name is listed at once, then looked
 * up: lookUpContactForNumber finds a contact, synchronize may ask the directory, and the answer
 * ends in updateFromContact, which adds the number again with its label. m_PendingNumber and
 * m_PendingContact carry the lookup across that asynchronous step. List positions start at 0 and
 * rows at 1, so conversions between them add or subtract one.
 */
#include "ui/pc/Models/RecentNumbersModel.h"

#include "outside/hx2/TraceScope.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Contacts/IContact.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Search/SearchController.h"
#include "outside/ulm/Setting/UserSettings.h"
#include "outside/ulm/Utils/CountryCodeDataRetriever.h"
#include "outside/ulm/Utils/JsonBuilder.h"
#include "outside/ulm/Utils/JsonHelper.h"
#include "outside/ulm/Utils/PhoneNumberParser.h"
#include "ui/pc/Utils/Checks.h"

namespace Models {
namespace {

const int kWorkKey = 27;
const int kExtensionKey = 30;
const int kImAddressKey = 43;

// Translates contact property keys into the small type numbers that are stored and shown: 27
// becomes 1, 30 becomes 4. Any other key becomes 0, meaning no label. The results are part of the
// stored format, so renumbering them would mislabel saved entries.
int typeOfKey(int propertyType)
{
    switch (propertyType) {
    case 27: return 1;
    case 28: return 2;
    case 29: return 3;
    case 30: return 4;
    default: return 0;
    }
}

QString typeText(int type)
{
    switch (type) {
    case 1: return RecentNumbersModel::tr("Work");
    case 2: return RecentNumbersModel::tr("Mobile");
    case 3: return RecentNumbersModel::tr("Home");
    case 4: return RecentNumbersModel::tr("Extension");
    default: return QString();
    }
}

// For log lines only: the pointer as hexadecimal padded to eight digits, so 0x1a2b prints as
// 0x00001a2b. Longer addresses are not cut.
QString addressText(const void* contact)
{
    if (!contact)
        return QStringLiteral("NULL");
    return QStringLiteral("0x%1").arg(quintptr(contact), 8, 16, QLatin1Char('0'));
}

} // namespace

RecentNumbersModel::RecentNumbersModel(Ulm::Data::UserLocalDataDb* userLocalData,
                                       Ulm::Utils::CountryCodeDataRetriever* countryCodeDataRetriever,
                                       const QSharedPointer<Ulm::Contacts::Contacts>& contactsManager,
                                       Ulm::Controllers::Search::SearchController* searchController, QObject* parent)
    : QAbstractListModel(parent)
    , m_UserLocalData(userLocalData)
    , m_CountryCodeDataRetriever(countryCodeDataRetriever)
    , m_ContactsManager(contactsManager)
    , m_SearchController(searchController)
{
    // Row changes are forwarded as rowCountChanged, so removeEntry and insertAtTop need not emit
    // it themselves.
    ULM_CONNECT(this, &QAbstractItemModel::rowsInserted, this, &RecentNumbersModel::rowCountChanged);
    ULM_CONNECT(this, &QAbstractItemModel::rowsRemoved, this, &RecentNumbersModel::rowCountChanged);
    readNumbersFromSettings();
}

RecentNumbersModel::~RecentNumbersModel()
{
    // addNumber has already saved each change; this last write still uses the database, so
    // destruction is not free of storage access.
    writeNumbersToSettings();
}

int RecentNumbersModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant RecentNumbersModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || index.parent().isValid() || index.row() < 0 || index.row() >= count())
        return QVariant();
    if (index.row() == 0)
        return tr("Do Not Transfer");
    if (index.row() == indexOfAddANumber())
        return tr("Add a Number...");
    const RecentNumber& entry = m_Numbers.at(index.row() - 1);
    // The long form needs both a name and a known type; an entry lacking either shows its bare
    // number.
    if (!entry.name.isEmpty() && entry.type != 0)
        return tr("%1, %2: %3").arg(entry.name, typeText(entry.type), entry.number);
    return entry.number;
}

QString RecentNumbersModel::contactPropertyToString(int propertyType) const
{
    return typeText(typeOfKey(propertyType));
}

// Takes a row, not a list position: row 1 is m_Numbers[0]. The fixed rows at both ends give an
// empty string, so callers can tell them from real numbers.
QString RecentNumbersModel::getNumberFromIndex(int index) const
{
    if (index < 1 || index > m_Numbers.size())
        return QString();
    return m_Numbers.at(index - 1).number;
}

// Returns the row of the first match. 0 means not found and is also the row of "Do Not Transfer",
// so a selection by an unknown number lands there. Comparing normalised forms lets two spellings
// of one number match.
int RecentNumbersModel::getIndexOfNumber(QString number) const
{
    const QString countryCode = m_CountryCodeDataRetriever ? m_CountryCodeDataRetriever->getCountryCode() : QString();
    const QString prefix = m_CountryCodeDataRetriever ? m_CountryCodeDataRetriever->getPrefix() : QString();
    const auto normalised = [&](const QString& text) {
        return Ulm::Utils::PhoneNumberParser::normalizePhoneNumberAndRemovePrefixes(text, countryCode, prefix, false);
    };
    const QString wanted = normalised(number);
    for (int i = 0; i < m_Numbers.size(); ++i) {
        const QString& listed = m_Numbers.at(i).number;
        if (listed == number || normalised(listed) == wanted)
            return i + 1;
    }
    return 0;
}

// Expects a valid list position and announces the row one below it, because row 0 is fixed. The
// list must change between the begin and end calls, or attached views lose track of the rows.
void RecentNumbersModel::removeEntry(int position)
{
    beginRemoveRows(QModelIndex(), position + 1, position + 1);
    m_Numbers.removeAt(position);
    endRemoveRows();
}

void RecentNumbersModel::insertAtTop(const RecentNumber& entry)
{
    beginInsertRows(QModelIndex(), 1, 1);
    m_Numbers.prepend(entry);
    endInsertRows();
}

// Moves a known number to the top or inserts a new one there. The entry passed in replaces the
// listed one, so adding a bare number again with a name gives it its label.
void RecentNumbersModel::addNumber(QString name, QString number, int propertyType)
{
    if (number.isEmpty())
        return;
    const RecentNumber entry{name, number, typeOfKey(propertyType)};
    int replaced = -1;
    // An identical entry is looked for before a matching number. If the list holds one number
    // under two names, this moves the entry that was chosen instead of the first with that number.
    for (int i = 0; i < m_Numbers.size() && replaced < 0; ++i) {
        const RecentNumber& listed = m_Numbers.at(i);
        if (listed.name == entry.name && listed.number == entry.number && listed.type == entry.type)
            replaced = i;
    }
    // Turns the row into a list position; the 0 for not found becomes -1 and leads to the
    // insertion below.
    if (replaced < 0)
        replaced = getIndexOfNumber(number) - 1;
    if (replaced >= 0) {
        removeEntry(replaced);
        insertAtTop(entry);
    } else {
        // Drops the oldest entries until there is room. It is a loop because the stored list is
        // loaded without a cap on its length and may exceed the maximum by more than one.
        while (m_Numbers.size() >= kMaxNumbers)
            removeEntry(m_Numbers.size() - 1);
        insertAtTop(entry);
        // The last row can only move when an entry is added, so the replacing branch, which keeps
        // the count, does not emit this.
        emit indexOfAddANumberChanged();
    }
    // Kept at once: a crash or a kill loses nothing the user chose.
    writeNumbersToSettings();
}

void RecentNumbersModel::addOwnPresenceTransferNumber(QString number)
{
    // A number already listed is left in place, with no reordering and no new lookup.
    if (number.isEmpty() || getIndexOfNumber(number) > 0)
        return;
    addNumber(QString(), number, 0);
    lookUpContactForNumber(number);
}

void RecentNumbersModel::lookUpContactForNumber(const QString& number)
{
    // Must be set before any path reaches updateFromContact, which does nothing without a pending
    // number.
    m_PendingNumber = number;
    Ulm::Contacts::ContactPtr contact;
    if (m_ContactsManager) {
        contact = m_ContactsManager->getCreateContact(number, true, false);
        // The stand-in core makes no contact for an unknown number; a stored one that holds it
        // stands in.
        if (!contact)
            contact = m_ContactsManager->getContactByPhoneNumberKorvel(number, false);
    }
    if (contact && contact->isLookupContact()) {
        // synchronize takes a plain pointer and its answer comes later, so this shared pointer
        // keeps the contact alive in between.
        m_PendingContact = contact;
        // Filling in the work number gives synchronize a key to search by when the contact has no
        // address.
        contact->setPropertyValue(kWorkKey, number);
        synchronize(contact.data());
        return;
    }
    updateFromContact(contact.data());
}

void RecentNumbersModel::synchronize(Ulm::Contacts::IContact* contact)
{
    Hx::TraceScope trace("ContactSearchLogger", "Models::RecentNumbersModel::synchronize");
    // This and the failed start below still finish through updateFromContact, so the pending
    // number is cleared and listed, if need be without a name.
    if (!contact || contact->isNoSyncContact() || !m_SearchController) {
        qCCritical(appUi).noquote() << QStringLiteral("Preconditions to sync contact failed: ") + addressText(contact);
        updateFromContact(contact);
        return;
    }
    const QString work = contact->getPropertyValue(kWorkKey).toString();
    const QString extension = contact->getPropertyValue(kExtensionKey).toString();
    // A lookup contact with no address can be found by its phone numbers alone, so the filled ones
    // are passed as keys. With work "100" and no extension, the list holds just 27; for other
    // contacts it stays empty.
    const bool callOnly =
        contact->isLookupContact() && contact->getAddress().isEmpty() && (!work.isEmpty() || !extension.isEmpty());
    QList<int> keys;
    if (callOnly) {
        if (!work.isEmpty())
            keys << kWorkKey;
        if (!extension.isEmpty())
            keys << kExtensionKey;
        qCDebug(appUi).noquote() << QStringLiteral("Syncing call-only contact. WorkPhone: ") + work
                                        + QStringLiteral(" Extension: ") + extension;
    }
    Ulm::Controllers::Search::ContactSyncResult* result =
        m_SearchController->synchronizeContact(callOnly, contact, !callOnly, keys, true, true, 0);
    if (!result) {
        qCCritical(appUi).noquote() << QStringLiteral("Failed to sync contact: ") + addressText(contact);
        updateFromContact(contact);
        return;
    }
    ULM_CONNECT(result, &Ulm::Controllers::Search::ContactSyncResult::syncDone, this,
                &RecentNumbersModel::onContactSychronizationDone);
    ULM_CONNECT(result, &Ulm::Controllers::Search::ContactSyncResult::syncError, this,
                &RecentNumbersModel::onContactSychronizationError);
}

void RecentNumbersModel::onContactSychronizationDone()
{
    Hx::TraceScope trace("ContactSearchLogger", "Models::RecentNumbersModel::onContactSychronizationDone");
    auto* result = qobject_cast<Ulm::Controllers::Search::ContactSyncResult*>(sender());
    // Holds a reference of its own, because m_PendingContact is reset before updateFromContact
    // uses the contact.
    Ulm::Contacts::ContactPtr keep = m_PendingContact;
    Ulm::Contacts::IContact* contact = result ? result->getContact() : nullptr;
    if (contact) {
        const QMap<int, QVariant> properties = result->getProperties();
        if (contact->isLookupContact() && contact->getAddress().isEmpty() && properties.contains(kImAddressKey)
            && m_ContactsManager) {
            // The directory knows the number's chat address, and a stored contact has it: that
            // contact is labelled. The number's own contact stays the core's (never deleted here).
            if (const Ulm::Contacts::ContactPtr existing =
                    m_ContactsManager->getContactByJid(properties.value(kImAddressKey).toString())) {
                keep = existing;
                contact = existing.data();
            }
        }
        // Has to come before updateFromContact, which reads the name and numbers from the contact.
        contact->updateProperties(properties, {}, false);
    }
    if (result)
        disconnect(result, nullptr, this, nullptr);
    m_PendingContact.reset();
    updateFromContact(contact);
}

void RecentNumbersModel::onContactSychronizationError()
{
    Hx::TraceScope trace("ContactSearchLogger", "Models::RecentNumbersModel::onContactSychronizationError");
    // Without a contact the number stays listed, but unlabelled.
    updateFromContact(nullptr);
    m_PendingContact.reset();
    if (QObject* result = sender())
        disconnect(result, nullptr, this, nullptr);
}

void RecentNumbersModel::updateFromContact(Ulm::Contacts::IContact* contact)
{
    if (m_PendingNumber.isEmpty())
        return;
    QString name;
    int key = 0;
    if (contact) {
        // Numbers are compared as exact text, without normalising. The loop does not stop at a
        // match, so if the contact holds the number under several keys, the last one decides the
        // label.
        for (const auto& entry : contact->getTypedEntries()) {
            if (entry.second == m_PendingNumber) {
                name = contact->getDisplayName();
                key = entry.first;
            }
        }
    }
    // Cleared first: a number added below starts no lookup of its own.
    const QString number = std::exchange(m_PendingNumber, QString());
    addNumber(name, number, key);
}

// Gives an empty list for anything it cannot use. Damaged text sets the error, while a newer
// version sets just the version, so the caller has to check both. Empty text is neither: it is
// simply a user with nothing stored.
QList<RecentNumbersModel::RecentNumber> RecentNumbersModel::parseStoredText(const QByteArray& text, int* versionOut,
                                                                            QString* errorOut)
{
    QList<RecentNumber> numbers;
    if (versionOut)
        *versionOut = 0;
    if (text.isEmpty())
        return numbers;
    // Checked before parsing, so that oversized text never reaches the JSON parser.
    if (text.size() > kLongestStoredText) {
        if (errorOut)
            *errorOut = QStringLiteral("%1 bytes, more than %2").arg(text.size()).arg(kLongestStoredText);
        return numbers;
    }
    const Ulm::Utils::JsonHelper json(text);
    if (!json.isValid()) {
        if (errorOut)
            *errorOut = json.errorString();
        return numbers;
    }
    const int version = json.getInt(QStringLiteral("version"), 0);
    if (versionOut)
        *versionOut = version;
    if (version > kVersion)
        return numbers;
    if (json.contains(QStringLiteral("numbers")) && !json.object().value(QStringLiteral("numbers")).isArray()) {
        if (errorOut)
            *errorOut = QStringLiteral("\"numbers\" is no list");
        return numbers;
    }
    for (const QJsonValue& value : json.getArray(QStringLiteral("numbers"))) {
        const QJsonObject item = value.toObject();
        RecentNumber entry;
        entry.type = Ulm::Utils::JsonHelper::toInt(item.value(QStringLiteral("type")), 0);
        // An unknown type, say 7, costs the entry its label but not its number.
        if (entry.type < 0 || entry.type > 4)
            entry.type = 0;
        entry.number = Ulm::Utils::JsonHelper::toString(item.value(QStringLiteral("number")));
        entry.name = Ulm::Utils::JsonHelper::toString(item.value(QStringLiteral("name")));
        // Items that are no objects also end here, since they convert to an empty object without a
        // number.
        if (!entry.number.isEmpty())
            numbers << entry;
    }
    return numbers;
}

// The key names must match those read in parseStoredText, and a change of layout needs a higher
// kVersion so that older readers turn it down.
QString RecentNumbersModel::storedText(const QList<RecentNumber>& numbers)
{
    QVariantList list;
    for (const RecentNumber& entry : numbers) {
        QVariantMap item;
        item.insert(QStringLiteral("name"), entry.name);
        item.insert(QStringLiteral("number"), entry.number);
        item.insert(QStringLiteral("type"), entry.type);
        list << item;
    }
    QVariantMap root;
    root.insert(QStringLiteral("version"), kVersion);
    root.insert(QStringLiteral("numbers"), list);
    return Ulm::Utils::JsonBuilder(root).toString(false);
}

void RecentNumbersModel::readNumbersFromSettings()
{
    const QVariant stored = Ulm::Setting::UserSettings(m_UserLocalData).value(kSettingKey, QVariant());
    int version = 0;
    QString error;
    // Assigned without model signals, so it belongs in construction, before a view is attached.
    m_Numbers = parseStoredText(stored.toString().toUtf8(), &version, &error);
    if (version > kVersion) {
        qCWarning(appUi).noquote() << QStringLiteral("Recent numbers data stored with newer unsupported version: ")
                                          + QString::number(version) + QStringLiteral(". Current version: ")
                                          + QString::number(kVersion);
    } else if (!error.isEmpty()) {
        qCWarning(appUi).noquote() << QStringLiteral("Recent numbers data unreadable, none loaded: ") + error;
    }
}

void RecentNumbersModel::writeNumbersToSettings()
{
    Ulm::Setting::UserSettings(m_UserLocalData).setValue(kSettingKey, storedText(m_Numbers));
}

} // namespace Models
