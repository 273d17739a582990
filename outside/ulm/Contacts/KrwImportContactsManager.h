#pragma once

#include "outside/ulm/Contacts/ConflictContact.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>

namespace Ulm {
namespace Contacts {

// Where a synchronisation of remote contacts (Google, Outlook, the carrier's store, a CSV file) is.
// Values are the core's; any int may arrive.
enum KrwRemoteContactSyncState : int {
    SyncNone = 0,
    SyncInProgress = 1,
    SyncDone = 2,
    SyncFailed = 3,
    SyncStopped = 4,
    SyncSynchronizing = 5,
    SyncSucceeded = 6,
    SyncError = 7,
    SyncInvalidFile = 8,
};

// Imports and synchronises contacts from remote sources; it reports each source's state and the
// conflicts of a CSV import.
class KrwImportContactsManager : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~KrwImportContactsManager() override
    {
        qDeleteAll(m_Conflicts);
        qDeleteAll(m_Replaced);
    }

    // Imports of the remote sources: each returns whether the import started (the control
    // surface's result, true unless set) and plays the states scripted for its source.
    bool importGoogleContacts() { return startRemoteImport(QStringLiteral("googleContact")); }
    bool importOutlookContacts() { return startRemoteImport(QStringLiteral("outlookContact")); }
    bool importTesselContacts() { return startRemoteImport(QStringLiteral("tesselContact")); }
    // Removes the stored contacts of a source ("googleContact", "outlookContact").
    void removeRemoteContacts(const QString& source);
    // Reads a CSV file of contacts: false when it cannot be opened; otherwise the states of
    // "localContact" follow (5, then 6, or 7 with an error text), contacts without a clash are
    // stored, and the clashing ones are reported through sendConflictingData before the end.
    bool importCSVContacts(const QString& path);
    // Writes the template file into the user's download folder (a free name); false when it could
    // not be written. templatePath() tells where the last one went.
    bool downloadCSVTemplate();
    QString templatePath() const { return m_TemplatePath; }
    // The user's choice for a clashing imported contact: its data replaces the stored entry it
    // was merged into, or it is stored as a further contact.
    void updateExistingContact(IContact* contact);
    void addDupContactAsNewContact(IContact* contact);
    void startOutlookContactsAvatarDownload(bool implicit);

    // Control surface.
    void setImportResult(bool started) { m_ImportResult = started; }
    // The states an import of the source reports, in order, each with the error text and the
    // time-out flag given.
    void scriptSyncStates(const QString& contactType, const QList<int>& states, const QString& error = QString(),
                          bool isOAuthRequestTimeoutError = false);
    // Reports one state now, as the core would.
    void reportSyncState(const QString& contactType, int state, const QString& error = QString(),
                         bool isOAuthRequestTimeoutError = false);
    // Contacts of a remote source appear in the store (the demo and tests).
    void putRemoteContact(const QString& contactType, const QString& id, const QString& name, const QString& number);
    // The calls made, in order ("importGoogleContacts", "removeRemoteContacts googleContact", ...).
    QStringList calls() const { return m_Calls; }
    int outlookAvatarDownloads() const { return m_OutlookAvatarDownloads; }

    // Control surface: the conflicts of a CSV import (the manager owns them) are reported. A run
    // applying the previous import's conflicts may still read them, so they stay until the manager
    // goes.
    void reportConflicts(const krwConflictContactList& conflicts)
    {
        for (ConflictContactData* old : qAsConst(m_Conflicts))
            if (!conflicts.values().contains(old) && !m_Replaced.contains(old))
                m_Replaced.append(old);
        for (ConflictContactData* reported : conflicts)
            m_Replaced.removeAll(reported);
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
    bool startRemoteImport(const QString& contactType);
    void runCsvImport(const QString& path);

    struct ScriptedState {
        int state;
        QString error;
        bool timeout;
    };
    QMap<QString, QList<ScriptedState>> m_Scripts;
    bool m_ImportResult = true;
    QString m_TemplatePath;
    QStringList m_Calls;
    int m_OutlookAvatarDownloads = 0;
    int m_NextCsvId = 1;
    krwConflictContactList m_Conflicts;
    QList<ConflictContactData*> m_Replaced; // earlier imports' conflicts
    int m_AddOrUpdateRuns = 0;
    QList<QPair<ContactPtr, bool>> m_AddedOrUpdated;
};

} // namespace Contacts
} // namespace Ulm
