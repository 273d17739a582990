#pragma once

#include "outside/ulm/Contacts/ConflictContact.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>

namespace Ulm {
namespace Contacts {

// Where a synchronisation of remote contacts (Google, Outlook, the carrier's store, a CSV file) is.
enum KrwRemoteContactSyncState { SyncNone = 0, SyncInProgress = 1, SyncDone = 2, SyncFailed = 3 };

// Imports and synchronises contacts from remote sources; it reports each source's state and the
// conflicts of a CSV import.
class KrwImportContactsManager : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~KrwImportContactsManager() override { qDeleteAll(m_Conflicts); }

    // Control surface: the conflicts of a CSV import (the manager owns them) are reported.
    void reportConflicts(const krwConflictContactList& conflicts)
    {
        for (ConflictContactData* old : qAsConst(m_Conflicts))
            if (!conflicts.values().contains(old))
                delete old;
        m_Conflicts = conflicts;
        emit sendConflictingData(m_Conflicts);
    }
    // How often the resolved contacts were stored (startAddOrUpdating).
    int addOrUpdateRuns() const { return m_AddOrUpdateRuns; }

public slots:
    // Stores the contacts that a conflict run resolved.
    void startAddOrUpdating() { ++m_AddOrUpdateRuns; }
    // Adds an imported contact, or updates the stored one it was merged into (recorded).
    void addOrUpdateContact(Ulm::Contacts::ContactPtr contact, bool update)
    {
        m_AddedOrUpdated.append(qMakePair(contact, update));
    }

public:
    QList<QPair<ContactPtr, bool>> addedOrUpdated() const { return m_AddedOrUpdated; }

signals:
    void krwRemoteContactSyncStateChanged(QString contactType, Ulm::Contacts::KrwRemoteContactSyncState syncState,
                                          QString error, bool isOAuthRequestTimeoutError);
    void sendConflictingData(Ulm::Contacts::krwConflictContactList& data);

private:
    krwConflictContactList m_Conflicts;
    int m_AddOrUpdateRuns = 0;
    QList<QPair<ContactPtr, bool>> m_AddedOrUpdated;
};

} // namespace Contacts
} // namespace Ulm
