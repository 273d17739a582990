/*
 * Holds the clashes of a contact import as list rows and carries out the decision made for them. A
 * row number leads to a name in m_Names, the name to its record in m_ConflictMap, and the same row
 * number to an inner list model of the entries it clashes with, so the three containers are filled
 * and emptied together. For one contact, its name and a check value are set before mergeContact()
 * acts on that record. With apply-all set, mergeContact() starts a worker on its own thread
 * instead, and the worker's merge results are looked up again here by name.
 */
#include "ui/pc/Models/ConflictContactListModel.h"

#include "outside/ulm/Contacts/KrwConflictContactsProcessor.h"
#include "outside/ulm/Contacts/KrwImportContactsManager.h"
#include "outside/ulm/Contacts/Properties.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/Utils/Checks.h"

#include <QFileInfo>
#include <QThread>
#include <QUrl>

namespace Ulm {
namespace Models {

namespace {

// "Ann Lee" gives "AL", a contact with only the last name "Lee" gives "L", and one with neither
// gives an empty string. The isEmpty() checks must stay in front of at(0), which may not be called
// on an empty string.
QString initialsOf(const Contacts::ContactPtr& contact)
{
    if (!contact)
        return QString();
    QString initials;
    const QString first = contact->getFirstName();
    const QString last = contact->getLastName();
    if (!first.isEmpty())
        initials += first.at(0);
    if (!last.isEmpty())
        initials += last.at(0);
    return initials;
}

// The picture's thumbnail beside it: "<path without the last .png>_THUMB.png" as a local-file URL;
// a path without ".png" as it is. The last ".png" counts, so a folder named "x.png" stays intact.
QString thumbnailOf(const Contacts::ContactPtr& contact)
{
    if (!contact)
        return QString();
    const QString path = contact->getAvatarPath();
    const int at = path.lastIndexOf(QLatin1String(".png"));
    if (at < 0)
        return path;
    const QString thumb = QUrl::fromLocalFile(path.left(at) + QStringLiteral("_THUMB.png")).toString();
    qCDebug(appUi).noquote() << "** THUMB - data: " + thumb;
    return thumb;
}

} // namespace

ConflictContactListModel::ConflictContactListModel(QObject* sessionManager, QObject* parent)
    : QAbstractListModel(parent), m_SessionManager(sessionManager)
{
    // A ContactPtr travels through a queued connection set up in mergeContact(). Qt can store such
    // an argument in an event only when its type is registered under the name the signal uses.
    qRegisterMetaType<Contacts::ContactPtr>("Ulm::Contacts::ContactPtr");
}

ConflictContactListModel::~ConflictContactListModel() = default;

int ConflictContactListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_ConflictMap.size();
}

QVariant ConflictContactListModel::data(const QModelIndex& index, int role) const
{
    const int row = index.row();
    if (!index.isValid() || row < 0 || row >= m_Names.size())
        return QVariant();
    const QString& name = m_Names.at(row);
    // A name without a record gives null here, and the roles below then fall back to empty text or
    // false.
    const Contacts::ConflictContactData* entry = m_ConflictMap.value(name);
    switch (role) {
    case DisplayNameRole:
        return name;
    case InitialsRole: {
        const QString initials = entry ? initialsOf(entry->contact) : QString();
        qCDebug(appUi).noquote() << "*** CONFLICT: RET_VALUE(Initials) - " + initials;
        return initials;
    }
    case ContactAvatarPathRole: {
        const QString path = entry ? thumbnailOf(entry->contact) : QString();
        qCDebug(appUi).noquote() << "*** CONFLICT: RET_VALUE(Image) - " + path;
        return path;
    }
    case CurrentConflictListRole:
        // The inner model stays owned by this model, its parent. A row without one gives a null
        // pointer, since value() checks the index.
        return QVariant::fromValue<QObject*>(m_LocalModels.value(row));
    case IsMergedRole:
        return entry && entry->merged;
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> ConflictContactListModel::roleNames() const
{
    return {{DisplayNameRole, "displayName"},
            {InitialsRole, "initials"},
            {ContactAvatarPathRole, "contactAvatarPath"},
            {CurrentConflictListRole, "currentConflictList"},
            {IsMergedRole, "isMerged"}};
}

void ConflictContactListModel::setContactList(Contacts::krwConflictContactList& conflicts)
{
    // This runs a complete reset of its own, which has to end before the next beginResetModel().
    // It also takes back the name, check value and apply-all flag chosen for the earlier set.
    if (!m_ConflictMap.isEmpty())
        clearData();
    // Views bound to the rows hear of the new set (a second import must not show the first one's).
    beginResetModel();
    m_ConflictMap = conflicts;
    // Rows take the map's iteration order. Appending to both lists in the same pass keeps one
    // index pointing at the same contact in each.
    for (auto it = m_ConflictMap.cbegin(); it != m_ConflictMap.cend(); ++it) {
        qCDebug(appUi).noquote() << "(Conflict model) NAMES: " + it.key();
        m_Names.append(it.key());
        m_LocalModels.append(new LocalConflictContactListModel(it.value(), this));
    }
    endResetModel();
}

void ConflictContactListModel::clearData()
{
    // A running apply-all works on its own copies of the conflicts and names, so clearing is safe;
    // its late results for names no longer listed are ignored.
    if (isRunning())
        qCInfo(appUi) << "Conflict list cleared while an apply-all run is active";
    beginResetModel();
    // Only the pointers are dropped; the conflict records behind them are not deleted here.
    m_ConflictMap.clear();
    m_Names.clear();
    // The rows' local lists go once the views have let go of them.
    for (LocalConflictContactListModel* local : qAsConst(m_LocalModels))
        local->deleteLater();
    m_LocalModels.clear();
    endResetModel();
    m_CurrentContactName.clear();
    m_CheckValue = -1;
    m_ApplyAll = false;
}

bool ConflictContactListModel::createNew() const
{
    const Contacts::ConflictContactData* entry = m_ConflictMap.value(m_CurrentContactName);
    // With no current contact, or a name that is not listed, the answer is true: there is no
    // stored entry to merge into.
    return m_CurrentContactName.isEmpty() || !entry || entry->createNew;
}

void ConflictContactListModel::setCreateNew(bool createNew)
{
    if (m_CurrentContactName.isEmpty())
        return;
    Contacts::ConflictContactData* entry = m_ConflictMap.value(m_CurrentContactName);
    if (!entry || entry->createNew == createNew)
        return;
    // The choice is kept in the contact's own record, so it is still there when another contact is
    // made current and this one is chosen again.
    entry->createNew = createNew;
    emit createNewChanged();
}

void ConflictContactListModel::setApplyAll(bool applyAll)
{
    qCDebug(appUi).noquote() << "****** APPLY : " + QString(applyAll ? "true" : "false");
    m_ApplyAll = applyAll;
}

void ConflictContactListModel::setCheckValue(int index)
{
    qCDebug(appUi).noquote() << QStringLiteral("******** CSV: setCheckValue %1, %2").arg(index).arg(m_CheckValue);
    m_CheckValue = index;
    // Sent even when the index is the same as before. isSelected() is a plain call without a
    // change signal, so this is the cue to ask it again.
    emit checkValueChanged();
}

bool ConflictContactListModel::isSelected(int index)
{
    const bool selected = index == m_CheckValue;
    qCDebug(appUi).noquote()
        << QStringLiteral("******** CSV: isSelected %1, %2, %3").arg(index).arg(m_CheckValue).arg(selected);
    return selected;
}

bool ConflictContactListModel::isValidPath(const QString& fileName)
{
    const QUrl url(fileName);
    const QString path = url.isLocalFile() ? url.toLocalFile() : fileName;
    return !path.isEmpty() && QFileInfo(path).isFile();
}

void ConflictContactListModel::setCurrentContactName(const QString& name)
{
    m_CurrentContactName = name;
}

bool ConflictContactListModel::isAllConflictsMerged()
{
    // An empty list counts as fully merged, and null records are passed over.
    for (const Contacts::ConflictContactData* entry : qAsConst(m_ConflictMap))
        if (entry && !entry->merged)
            return false;
    return true;
}

void ConflictContactListModel::mergeContact()
{
    if (!m_ApplyAll) {
        Contacts::ConflictContactData* entry = m_ConflictMap.value(m_CurrentContactName);
        if (!entry)
            return;
        // With three conflicts, check values 0 to 2 merge the imported contact into that entry and
        // -1 adds it as a new one. Other values, such as 3, change nothing and leave the contact
        // unmerged.
        if (m_CheckValue >= 0 && m_CheckValue < entry->conflicts.size()) {
            if (Contacts::ConflictContact* chosen = entry->conflicts.at(m_CheckValue))
                chosen->Merge(entry->contact);
            entry->merged = true;
            entry->createNew = false;
            emit mergeStatusChanged();
        } else if (m_CheckValue == -1) {
            entry->createNew = true;
            emit addOrUpdateContact(entry->contact, false);
            entry->merged = true;
            emit mergeStatusChanged();
        }
        return;
    }

    // The session is held by a QPointer, so it reads as null once destroyed. Without a session or
    // its contacts manager no thread is started and no signal is sent.
    auto* session = qobject_cast<Sessions::SessionManagerBase*>(m_SessionManager.data());
    Contacts::KrwImportContactsManager* imports = session ? session->getRemoteContactsManager() : nullptr;
    if (!imports)
        return;
    auto* thread = new QThread;
    // The worker gets its own copies of the conflicts and the names: the list may be replaced or
    // cleared here while it runs.
    auto* worker = new Contacts::KrwConflictContactsProcessor(session, m_ConflictMap, m_Names, m_CheckValue);
    // process() must run on the new thread, not on the caller's, so the worker is moved there
    // before the thread starts and its started signal calls it.
    worker->moveToThread(thread);
    using Contacts::KrwConflictContactsProcessor;
    connect(thread, &QThread::started, worker, &KrwConflictContactsProcessor::process);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    connect(worker, &KrwConflictContactsProcessor::error, this, &ConflictContactListModel::contactsProcessingFailed);
    // The finished signal of the worker ends the thread's event loop, and the thread's own
    // finished signal then deletes the thread object. Without this link the thread would idle on
    // and isRunning() would stay true.
    connect(worker, &KrwConflictContactsProcessor::finished, thread, &QThread::quit);
    connect(worker, &KrwConflictContactsProcessor::finished, worker, &QObject::deleteLater);
    ULM_CONNECT(worker, &KrwConflictContactsProcessor::mergeStatusChanged, this,
                &ConflictContactListModel::mergeStatusChanged);
    // The queued connection makes the slot run in the thread this model lives in, where the signal
    // can be passed on to views and other listeners.
    ULM_CONNECT(worker, &KrwConflictContactsProcessor::addOrUpdateContact, this,
                &ConflictContactListModel::onAddOrUpdateContact, Qt::QueuedConnection);
    ULM_CONNECT(worker, &KrwConflictContactsProcessor::mergeContact, this, &ConflictContactListModel::onMergeContact);
    ULM_CONNECT(worker, &KrwConflictContactsProcessor::contactsProcessingDone, imports,
                &Contacts::KrwImportContactsManager::startAddOrUpdating);
    // The end of the run also closes the progress dialog.
    ULM_CONNECT(worker, &KrwConflictContactsProcessor::contactsProcessingDone, this,
                &ConflictContactListModel::contactsProcessingDone);
    // The QPointer turns null by itself when the thread object is deleted, which is what ends
    // isRunning(); no code has to reset it.
    m_RunThread = thread;
    // Announces the start of the run with isDone false, before the worker can report anything. The
    // matching call with true comes from contactsProcessingDone().
    emit allConflictsMerged(false, m_CheckValue == -1);
    thread->start(QThread::InheritPriority);
}

void ConflictContactListModel::onMergeContact(QString conflictContactName, int contactIndex)
{
    // The list may have been cleared or replaced since the worker chose this contact, so both the
    // name and the index are checked again before the record is used.
    Contacts::ConflictContactData* entry = m_ConflictMap.value(conflictContactName);
    if (!entry || contactIndex < 0 || contactIndex >= entry->conflicts.size()) {
        qCInfo(appUi).noquote() << "Merge result for a conflict no longer listed: " + conflictContactName;
        return;
    }
    Contacts::ConflictContact* chosen = entry->conflicts.at(contactIndex);
    if (!chosen)
        return;
    chosen->Merge(entry->contact);
    // The flag true marks an update of the stored contact that was merged into; the single path
    // sends false when it adds a new one.
    emit addOrUpdateContact(chosen->getContact(), true);
}

void ConflictContactListModel::onAddOrUpdateContact(Contacts::ContactPtr c, bool updateFlag)
{
    emit addOrUpdateContact(c, updateFlag);
}

void ConflictContactListModel::contactsProcessingDone()
{
    qCDebug(appUi) << "** CSV import: all Contacts processing done";
    emit allConflictsMerged(true, m_CheckValue == -1);
}

void ConflictContactListModel::contactsProcessingFailed(QString)
{
}

// Keeps a bare pointer to the record without owning it, so the record has to outlive this model.
// Null is allowed and gives an empty list.
LocalConflictContactListModel::LocalConflictContactListModel(Contacts::ConflictContactData* conflictData,
                                                             QObject* parent)
    : QAbstractListModel(parent), m_ConflictData(conflictData)
{
}

int LocalConflictContactListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_ConflictData ? 0 : m_ConflictData->conflicts.size();
}

QVariant LocalConflictContactListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_ConflictData || index.row() < 0 || index.row() >= m_ConflictData->conflicts.size())
        return QVariant();
    const Contacts::ConflictContact* entry = m_ConflictData->conflicts.at(index.row());
    if (!entry)
        return QVariant();
    switch (role) {
    case DisplayNameRole:
        return entry->getName();
    case DisplayNumberRole:
        return entry->getNumber();
    case NumberTypeRole:
        return entry->getNumberType();
    case IsCheckedRole:
        // Read from the entry on each call, independently of the check value of the outer model.
        return entry->isCheked();
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> LocalConflictContactListModel::roleNames() const
{
    // Role numbers hold only within their own model: 366 is "isChecked" here but "isMerged" in the
    // outer list.
    return {{DisplayNameRole, "displayName"},
            {DisplayNumberRole, "displayNumber"},
            {NumberTypeRole, "numberType"},
            {IsCheckedRole, "isChecked"}};
}

} // namespace Models
} // namespace Ulm
