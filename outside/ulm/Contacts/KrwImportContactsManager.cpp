#include "outside/ulm/Contacts/KrwImportContactsManager.h"

#include "outside/ulm/Contacts/Contact.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Contacts/CsvContactReader.h"
#include "outside/ulm/Contacts/Properties.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Utils/Path.h"

#include <algorithm>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>

namespace Ulm {
namespace Contacts {

namespace {

const char kLocalContact[] = "localContact";

QSharedPointer<Contacts> storeOf(QObject* parent)
{
    auto* session = qobject_cast<Sessions::SessionManagerBase*>(parent);
    return session ? session->contactsManager() : QSharedPointer<Contacts>();
}

QString digitsOf(const QString& number)
{
    QString digits;
    for (const QChar c : number)
        if (c.isDigit())
            digits += c;
    return digits;
}

struct NumberField {
    int key;
    const char* column;
    const char* type;
};
const NumberField kNumberFields[] = {{Properties::WorkPhone, "work phone", "Work"},
                                     {Properties::MobilePhone, "mobile phone", "Mobile"},
                                     {Properties::HomePhone, "home phone", "Home"}};

// The stored contact's numbers with their kinds.
QList<QPair<QString, QString>> numbersOf(const IContact& contact)
{
    QList<QPair<QString, QString>> numbers;
    for (const NumberField& field : kNumberFields) {
        const QString number = contact.getPropertyValue(field.key).toString();
        if (!number.trimmed().isEmpty())
            numbers << qMakePair(number, QString::fromLatin1(field.type));
    }
    // Numbers kept as typed entries count as well.
    for (const auto& entry : contact.getTypedEntries()) {
        for (const NumberField& field : kNumberFields) {
            const auto pair = qMakePair(entry.second, QString::fromLatin1(field.type));
            if (entry.first == field.key && !entry.second.trimmed().isEmpty() && !numbers.contains(pair))
                numbers << pair;
        }
    }
    return numbers;
}

} // namespace

bool KrwImportContactsManager::startRemoteImport(const QString& contactType)
{
    const QString call = contactType == QLatin1String("googleContact")    ? QStringLiteral("importGoogleContacts")
                         : contactType == QLatin1String("outlookContact") ? QStringLiteral("importOutlookContacts")
                                                                          : QStringLiteral("importTesselContacts");
    m_Calls << call;
    if (!m_ImportResult)
        return false;
    const QList<ScriptedState> script = m_Scripts.value(contactType);
    QTimer::singleShot(0, this, [this, contactType, script]() {
        for (const ScriptedState& step : script)
            reportSyncState(contactType, step.state, step.error, step.timeout);
    });
    return true;
}

void KrwImportContactsManager::scriptSyncStates(const QString& contactType, const QList<int>& states,
                                                const QString& error, bool isOAuthRequestTimeoutError)
{
    QList<ScriptedState> script;
    for (const int state : states)
        script << ScriptedState{state, error, isOAuthRequestTimeoutError};
    m_Scripts.insert(contactType, script);
}

void KrwImportContactsManager::reportSyncState(const QString& contactType, int state, const QString& error,
                                               bool isOAuthRequestTimeoutError)
{
    // A finished synchronisation is recorded for the user before it is announced.
    if (state == SyncSucceeded) {
        if (auto* session = qobject_cast<Sessions::SessionManagerBase*>(parent())) {
            Setting::Settings::setRemoteContactsSynced(contactType, true, QDateTime::currentMSecsSinceEpoch(),
                                                       session->getUserLocalDataDb());
            if (session->contactsManager())
                session->contactsManager()->setRemoteContactsSyncDone(contactType, true);
        }
    }
    emit krwRemoteContactSyncStateChanged(contactType, static_cast<KrwRemoteContactSyncState>(state), error,
                                          isOAuthRequestTimeoutError);
}

void KrwImportContactsManager::putRemoteContact(const QString& contactType, const QString& id, const QString& name,
                                                const QString& number)
{
    const QSharedPointer<Contacts> store = storeOf(parent());
    if (!store)
        return;
    auto contact = QSharedPointer<Contact>::create(id);
    contact->setNames(QString(), QString(), QString(), name);
    contact->setCardField("contactType", contactType);
    if (!number.isEmpty()) {
        contact->setPropertyValue(Properties::MobilePhone, number);
        contact->setAddress(number);
    }
    store->putContact(contact);
}

void KrwImportContactsManager::removeRemoteContacts(const QString& source)
{
    m_Calls << QStringLiteral("removeRemoteContacts ") + source;
    if (const QSharedPointer<Contacts> store = storeOf(parent()))
        store->removeContactsOfType(source);
    if (auto* session = qobject_cast<Sessions::SessionManagerBase*>(parent())) {
        Setting::Settings::setRemoteContactsSynced(source, false, 0, session->getUserLocalDataDb());
        if (session->contactsManager())
            session->contactsManager()->setRemoteContactsSyncDone(source, false);
    }
}

bool KrwImportContactsManager::importCSVContacts(const QString& path)
{
    m_Calls << QStringLiteral("importCSVContacts ") + path;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile() || !info.isReadable())
        return false;
    QTimer::singleShot(0, this, [this, path]() { runCsvImport(path); });
    return true;
}

void KrwImportContactsManager::runCsvImport(const QString& path)
{
    const QString type = QString::fromLatin1(kLocalContact);
    emit krwRemoteContactSyncStateChanged(type, SyncSynchronizing, QString(), false);
    const auto fail = [&](const QString& error) {
        emit krwRemoteContactSyncStateChanged(type, SyncError, error, false);
    };

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("The file could not be read."));
    if (file.size() > CsvContactReader::kMaxFileSize)
        return fail(QStringLiteral("The file is too large."));
    const QByteArray bytes = file.read(CsvContactReader::kMaxFileSize + 1);
    QList<QStringList> rows;
    QString error;
    if (!CsvContactReader::parse(bytes, rows, error))
        return fail(error);
    if (rows.size() < 2)
        return fail(QStringLiteral("The file holds no contacts."));

    // Columns by their header names, without regard to case or surrounding spaces.
    QHash<QString, int> columns;
    const QStringList header = rows.first();
    for (int i = 0; i < header.size(); ++i)
        columns.insert(header.at(i).trimmed().toLower(), i);
    const auto column = [&](const QStringList& row, const char* name) {
        const int at = columns.value(QString::fromLatin1(name), -1);
        return at >= 0 && at < row.size() ? row.at(at).trimmed() : QString();
    };
    if (!columns.contains(QStringLiteral("first name")) && !columns.contains(QStringLiteral("last name"))
        && !columns.contains(QStringLiteral("display name")))
        return fail(QStringLiteral("The file is not a contact list."));

    const QSharedPointer<Contacts> store = storeOf(parent());
    if (!store)
        return fail(QStringLiteral("No contact store."));

    // The stored contacts by name and by number, to find clashes.
    QMultiHash<QString, ContactPtr> byName;
    QMultiHash<QString, ContactPtr> byNumber;
    for (const ContactPtr& stored : store->storedContacts()) {
        if (!stored)
            continue;
        if (!stored->getDisplayName().trimmed().isEmpty())
            byName.insert(stored->getDisplayName().trimmed().toLower(), stored);
        for (const auto& number : numbersOf(*stored)) {
            const QString digits = digitsOf(number.first);
            if (!digits.isEmpty())
                byNumber.insert(digits, stored);
        }
    }

    QList<QSharedPointer<Contact>> added;
    krwConflictContactList conflicts;
    for (int r = 1; r < rows.size(); ++r) {
        const QStringList& row = rows.at(r);
        const QString first = column(row, "first name");
        const QString last = column(row, "last name");
        QString display = column(row, "display name");
        if (display.isEmpty())
            display = QStringList({first, last}).join(QLatin1Char(' ')).trimmed();
        auto contact = QSharedPointer<Contact>::create(QStringLiteral("csv-%1").arg(m_NextCsvId++));
        contact->setNames(first, QString(), last, display);
        contact->setCardField("contactType", type);
        contact->setNameCompany(column(row, "company"));
        contact->setNamePosition(column(row, "job title"));
        QStringList digitsList;
        for (const NumberField& field : kNumberFields) {
            const QString number = column(row, field.column);
            if (number.isEmpty())
                continue;
            contact->setPropertyValue(field.key, number);
            if (contact->getAddress().isEmpty())
                contact->setAddress(number);
            digitsList << digitsOf(number);
        }
        if (display.isEmpty() && digitsList.isEmpty())
            continue; // a row without name and number holds no contact

        QList<ContactPtr> clashes;
        if (!display.isEmpty())
            clashes << byName.values(display.toLower());
        for (const QString& digits : qAsConst(digitsList))
            if (!digits.isEmpty())
                for (const ContactPtr& stored : byNumber.values(digits))
                    if (!clashes.contains(stored))
                        clashes << stored;
        if (clashes.isEmpty()) {
            added << contact;
            continue;
        }
        auto* data = new ConflictContactData;
        data->contact = contact;
        for (const ContactPtr& stored : qAsConst(clashes)) {
            const auto numbers = numbersOf(*stored);
            if (numbers.isEmpty())
                data->conflicts << new ConflictContact(stored->getDisplayName(), QString(), QString(), stored);
            for (const auto& number : numbers)
                data->conflicts << new ConflictContact(stored->getDisplayName(), number.first, number.second, stored);
        }
        // The list is keyed by the imported name; a second clash of the same name gets its row.
        QString key = display.isEmpty() ? contact->getAddress() : display;
        if (conflicts.contains(key))
            key = QStringLiteral("%1 (%2)").arg(key).arg(r);
        conflicts.insert(key, data);
    }
    store->putContacts(added);
    if (!conflicts.isEmpty())
        reportConflicts(conflicts);
    emit krwRemoteContactSyncStateChanged(type, SyncSucceeded, QString(), false);
}

bool KrwImportContactsManager::downloadCSVTemplate()
{
    m_Calls << QStringLiteral("downloadCSVTemplate");
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (folder.isEmpty())
        folder = Utils::Path::writableDataPath();
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return false;
    // A file of the user's is never replaced: the next free name is taken.
    QString path = folder + QStringLiteral("/Contacts_Template.csv");
    for (int n = 1; QFileInfo::exists(path) && n < 1000; ++n)
        path = folder + QStringLiteral("/Contacts_Template (%1).csv").arg(n);
    if (QFileInfo::exists(path))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(CsvContactReader::templateColumns().join(QLatin1Char(',')).toUtf8() + "\r\n");
    if (!file.commit())
        return false;
    m_TemplatePath = path;
    return true;
}

void KrwImportContactsManager::updateExistingContact(IContact* contact)
{
    m_Calls << QStringLiteral("updateExistingContact");
    if (!contact)
        return;
    // The stored entry the contact was merged into takes its name and numbers.
    for (const ConflictContactData* data : qAsConst(m_Conflicts)) {
        if (!data)
            continue;
        for (const ConflictContact* entry : data->conflicts) {
            if (!entry || !entry->getContact())
                continue;
            const QList<ContactPtr> merged = entry->merged();
            const bool mergedHere = entry->getContact().data() == contact
                                    || std::any_of(merged.cbegin(), merged.cend(),
                                                   [contact](const ContactPtr& c) { return c.data() == contact; });
            if (!mergedHere)
                continue;
            ConflictContact::mergeInto(entry->getContact().data(), data->contact.data());
            if (const QSharedPointer<Contacts> store = storeOf(parent()))
                store->putContact(qSharedPointerObjectCast<Contact>(entry->getContact()));
            return;
        }
    }
}

void KrwImportContactsManager::addDupContactAsNewContact(IContact* contact)
{
    m_Calls << QStringLiteral("addDupContactAsNewContact");
    const QSharedPointer<Contacts> store = storeOf(parent());
    if (!contact || !store)
        return;
    for (const ConflictContactData* data : qAsConst(m_Conflicts)) {
        if (data && data->contact.data() == contact) {
            if (auto shared = qSharedPointerObjectCast<Contact>(data->contact))
                store->putContact(shared);
            return;
        }
    }
}

void KrwImportContactsManager::startOutlookContactsAvatarDownload(bool implicit)
{
    m_Calls << QStringLiteral("startOutlookContactsAvatarDownload %1").arg(implicit ? "true" : "false");
    ++m_OutlookAvatarDownloads;
    if (const QSharedPointer<Contacts> store = storeOf(parent()))
        store->setOutlookContactsAvatarDownloaded(true);
}

} // namespace Contacts
} // namespace Ulm
