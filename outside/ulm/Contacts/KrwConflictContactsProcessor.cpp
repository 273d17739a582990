#include "outside/ulm/Contacts/KrwConflictContactsProcessor.h"

#include <QThread>

#include <atomic>

namespace Ulm {
namespace Contacts {

namespace {
std::atomic<int> failAfter{-1};
std::atomic<int> delayPerName{0};
} // namespace

KrwConflictContactsProcessor::KrwConflictContactsProcessor(Sessions::SessionManagerBase*,
                                                           krwConflictContactList conflicts, QStringList names,
                                                           int checkValue, QObject* parent)
    : QObject(parent), m_Conflicts(std::move(conflicts)), m_Names(std::move(names)), m_CheckValue(checkValue)
{
}

void KrwConflictContactsProcessor::setFailAfter(int names)
{
    failAfter.store(names);
}

void KrwConflictContactsProcessor::setDelayPerName(int msecs)
{
    delayPerName.store(msecs);
}

void KrwConflictContactsProcessor::process()
{
    int done = 0;
    for (const QString& name : qAsConst(m_Names)) {
        if (failAfter.load() >= 0 && done == failAfter.load()) {
            emit error(QStringLiteral("Contact processing stopped"));
            emit finished();
            return;
        }
        if (delayPerName.load() > 0)
            QThread::msleep(static_cast<unsigned long>(delayPerName.load()));
        const ConflictContactData* data = m_Conflicts.value(name);
        if (!data)
            continue;
        if (m_CheckValue == -1)
            emit addOrUpdateContact(data->contact, false);
        else
            emit mergeContact(name, m_CheckValue);
        emit mergeStatusChanged();
        ++done;
    }
    emit contactsProcessingDone();
    emit finished();
}

} // namespace Contacts
} // namespace Ulm
