#pragma once

#include "outside/ulm/Contacts/ConflictContact.h"

#include <QObject>

namespace Ulm {
namespace Sessions {
class SessionManagerBase;
}
namespace Contacts {

// Resolves every conflict of an import the same way, on a worker thread: with the check value -1
// each imported contact is added as a new one (addOrUpdateContact), otherwise the entry at that
// index is merged (mergeContact, carried out by the receiver on its own thread). It works on its
// own copies of the conflicts and the names, and only reads them.
class KrwConflictContactsProcessor : public QObject {
    Q_OBJECT
public:
    KrwConflictContactsProcessor(Sessions::SessionManagerBase* sessionManager, krwConflictContactList conflicts,
                                 QStringList names, int checkValue, QObject* parent = nullptr);

    // Control surface: the run stops after this many names and reports an error (-1: never).
    static void setFailAfter(int names);
    // Control surface: each name waits this long (milliseconds) before it is processed.
    static void setDelayPerName(int msecs);

public slots:
    void process();

signals:
    void error(QString message);
    void finished();
    void mergeStatusChanged();
    void addOrUpdateContact(Ulm::Contacts::ContactPtr contact, bool updateFlag);
    void mergeContact(QString conflictContactName, int contactIndex);
    void contactsProcessingDone();

private:
    krwConflictContactList m_Conflicts;
    QStringList m_Names;
    int m_CheckValue;
};

} // namespace Contacts
} // namespace Ulm
