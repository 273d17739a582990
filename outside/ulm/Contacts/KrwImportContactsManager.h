#pragma once

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>

namespace Ulm {
namespace Contacts {

// Where a synchronisation of remote contacts (Google, Outlook, the carrier's store, a CSV file) is.
enum KrwRemoteContactSyncState { SyncNone = 0, SyncInProgress = 1, SyncDone = 2, SyncFailed = 3 };

// Contacts of an imported CSV file that clash with stored ones.
struct krwConflictContact {
    QString id;
    QString name;
};
using krwConflictContactList = QList<krwConflictContact>;

// Imports and synchronises contacts from remote sources; it reports each source's state and the
// conflicts of a CSV import.
class KrwImportContactsManager : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void krwRemoteContactSyncStateChanged(QString contactType, Ulm::Contacts::KrwRemoteContactSyncState syncState,
                                          QString error, bool isOAuthRequestTimeoutError);
    void sendConflictingData(Ulm::Contacts::krwConflictContactList& data);
};

} // namespace Contacts
} // namespace Ulm
