/*
 * Keeps the tab rows and the current tab in step with how each communication is shown. A change of
 * a tab's show mode arrives in onUiShowModeChanged, which adds or removes the row, and
 * setCurrentIndex then settles which tab is current. Two parallel lists hold the rows, plain
 * pointers for comparing and guarded ones that tell whether the object still lives, so each
 * insert, removal and move has to change both. A drag is first recorded as tab, target and side;
 * finalizeDrag carries it out at once or, for a tab in its own window, after that window is
 * destroyed. A smaller second model lists the sessions alone.
 */
#include "ui/pc/Models/TabbedCommunicationsModel.h"

#include "outside/ulm/LoggingCategories.h"
#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/Utils/CommunicationSessionUiData.h"
#include "ui/pc/Utils/TabData.h"
#include "ui/pc/libqml/window/Window.h"

#include "outside/ulm/Controllers/CommunicationSession.h"

#include <QMetaObject>

namespace Models {

TabbedCommunicationsModel::TabbedCommunicationsModel(QObject* parent) : QAbstractListModel(parent)
{
}

int TabbedCommunicationsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_TabDatas.size();
}

TabbedCommunicationsModel::ItemType TabbedCommunicationsModel::itemTypeOf(Utils::TabData* tab)
{
    if (qobject_cast<Utils::CommunicationSessionUiData*>(tab))
        return CommsSessionTab;
    // Recognised by its run-time class name, so this text and the one in data() have to match the
    // full name, namespace included. A null tab fails this and the other tests and ends as
    // ErrorTab.
    if (tab && tab->inherits("Utils::CreationUiData"))
        return CreationUiTab;
    if (qobject_cast<Utils::WebTabData*>(tab))
        return WebTab;
    if (qobject_cast<Utils::SettingsTabData*>(tab))
        return SettingsTab;
    qCWarning(appUi) << "Tab item type is not specified";
    return ErrorTab;
}

QVariant TabbedCommunicationsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_TabDatas.size())
        return QVariant();
    Utils::TabData* tab = m_TabDatas.at(index.row());
    switch (role) {
    case ItemTypeRole:
        return itemTypeOf(tab);
    case TabDataRole:
        return QVariant::fromValue<QObject*>(tab);
    // The roles for one kind of tab give a null object for a tab of another kind, so a delegate
    // can read them on any row.
    case CommsSessionUiDataRole:
        return QVariant::fromValue<QObject*>(qobject_cast<Utils::CommunicationSessionUiData*>(tab));
    case CreationUiDataRole:
        return QVariant::fromValue<QObject*>(tab && tab->inherits("Utils::CreationUiData") ? tab : nullptr);
    case WebTabDataRole:
        return QVariant::fromValue<QObject*>(qobject_cast<Utils::WebTabData*>(tab));
    case SettingsTabDataRole:
        return QVariant::fromValue<QObject*>(qobject_cast<Utils::SettingsTabData*>(tab));
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> TabbedCommunicationsModel::roleNames() const
{
    return {{ItemTypeRole, "itemType"},           {TabDataRole, "tabData"},
            {CommsSessionUiDataRole, "commsSessionUiData"}, {CreationUiDataRole, "creationUiData"},
            {WebTabDataRole, "webTabData"},        {SettingsTabDataRole, "settingsTabData"}};
}

Utils::TabData* TabbedCommunicationsModel::activeTab() const
{
    return m_ActiveTab.data();
}

QObject* TabbedCommunicationsModel::activeTabObject() const
{
    return m_ActiveTab.data();
}

void TabbedCommunicationsModel::addTab(Utils::TabData* tabData, int)
{
    TESSEL_ASSERT_RETURN(tabData);
    TESSEL_ASSERT_RETURN(!m_TabDatas.contains(tabData));
    beginInsertRows(QModelIndex(), 0, 0);
    m_TabDatas.prepend(tabData);
    m_Guards.prepend(QPointer<Utils::TabData>(tabData));
    endInsertRows();
    connect(tabData, &QObject::destroyed, this, &TabbedCommunicationsModel::forgetDestroyedTab, Qt::UniqueConnection);
    // Clears the active flag of the previous tab, which the closing loop below relies on: it skips
    // the active tab, and by then that is the new one.
    setCurrentIndex(0);
    const int n = m_TabDatas.size();
    emit countChanged(n);
    // Told only when the count crosses the limit: going from 1 to 2 tabs emits hasTwoOrMoreTabs,
    // going from 2 to 3 emits countChanged alone. takeRow does the same on the way down.
    if (n == 1)
        emit hasSessionsChanged(true);
    if (n == 2)
        emit hasTwoOrMoreTabs(true);
    // One communication at a time: every other tab is asked to close, except a session whose call
    // is still going on (closing it would end the call).
    const QList<QPointer<Utils::TabData>> snapshot = m_Guards;
    // Closing a tab may take its row out or destroy it while the loop runs. The copied list keeps
    // the iteration valid, and the guards show which tabs are gone.
    for (const QPointer<Utils::TabData>& tab : snapshot) {
        if (!tab || tab->isActiveTab())
            continue;
        if (hasCallInProgress(tab)) {
            qCInfo(appUi) << "A tab with a call in progress stays open";
            continue;
        }
        tab->closeUi();
    }
}

bool TabbedCommunicationsModel::hasCallInProgress(Utils::TabData* tab)
{
    auto* uiData = qobject_cast<Utils::CommunicationSessionUiData*>(tab);
    const Ulm::Controllers::CommunicationSession* session = uiData ? uiData->getSession() : nullptr;
    return session && session->callActive();
}

void TabbedCommunicationsModel::takeRow(int row)
{
    // Precondition: row is in range. Both lists shrink before endRemoveRows, and the signals
    // follow it, so a listener that reads the model finds rows, guards and count in agreement.
    beginRemoveRows(QModelIndex(), row, row);
    m_TabDatas.removeAt(row);
    m_Guards.removeAt(row);
    endRemoveRows();
    const int n = m_TabDatas.size();
    emit countChanged(n);
    if (n == 1)
        emit hasTwoOrMoreTabs(false);
    // With the last row gone there is no tab to select, so the current tab is cleared here;
    // callers choose a new one only while rows remain.
    if (n == 0) {
        emit hasSessionsChanged(false);
        m_ActiveTab.clear();
        emit activeTabChanged(nullptr);
    }
}

void TabbedCommunicationsModel::removeTab(Utils::TabData* tabData)
{
    const int row = m_TabDatas.indexOf(tabData);
    // A tab that is being destroyed (its guard is empty) is compared by pointer and never read;
    // whether it was the current one shows in the model's own guarded active-tab pointer.
    const bool alive = row >= 0 && m_Guards.at(row);
    bool wasActive = false;
    if (row >= 0) {
        if (alive) {
            if (auto* uiData = qobject_cast<Utils::CommunicationSessionUiData*>(tabData))
                uiData->resetVideoRenderers();
            // The tab may live on in a window and be destroyed later, when it has no row here;
            // addTab connects it again if it returns.
            disconnect(tabData, &QObject::destroyed, this, &TabbedCommunicationsModel::forgetDestroyedTab);
            wasActive = tabData->isActiveTab();
        } else {
            // A destroyed tab can't be asked for its flag. If it was the current one, the guarded
            // pointer has become null by itself.
            wasActive = m_ActiveTab.isNull();
        }
        // The row goes before a new current tab is chosen, because setCurrentIndex calls
        // isActiveTab on the remaining rows and must not reach a tab that is being destroyed.
        takeRow(row);
    } else {
        // Not in the model: the object may be gone already, so it is not read either.
        wasActive = m_ActiveTab.isNull();
    }
    if (wasActive && !m_TabDatas.isEmpty())
        setCurrentIndex(0);
}

void TabbedCommunicationsModel::forgetDestroyedTab(QObject* tab)
{
    // QObject emits destroyed from its own destructor, when the TabData part no longer exists. A
    // cast of the argument would fail, so only addresses are compared.
    for (int row = 0; row < m_TabDatas.size(); ++row) {
        if (static_cast<QObject*>(m_TabDatas.at(row)) != tab)
            continue;
        takeRow(row);
        // Guarded pointers are cleared before destroyed is emitted, so a null m_ActiveTab here
        // means that the current tab is the one that went. If another tab was destroyed, the
        // selection stays.
        if (!m_TabDatas.isEmpty() && !m_ActiveTab)
            setCurrentIndex(0);
        return;
    }
}

Utils::TabData* TabbedCommunicationsModel::getTabById(const QUuid& id) const
{
    for (Utils::TabData* tab : m_TabDatas)
        if (QUuid(tab->id()) == id)
            return tab;
    return nullptr;
}

void TabbedCommunicationsModel::setCurrentIndex(int index)
{
    TESSEL_ASSERT_RETURN(index >= 0 && index < rowCount());
    for (int row = 0; row < m_TabDatas.size(); ++row) {
        if (row != index && m_TabDatas.at(row)->isActiveTab()) {
            m_TabDatas.at(row)->setIsActiveTab(false);
            // One tab at most carries the flag, as the old one loses it before the new one gets
            // it; the search can stop at the first hit.
            break;
        }
    }
    Utils::TabData* tab = m_TabDatas.at(index);
    m_ActiveTab = tab;
    tab->setIsActiveTab(true);
    emit activeTabChanged(tab);
}

void TabbedCommunicationsModel::setCurrentTab(Utils::TabData* tabData, bool moveFirst)
{
    if (moveFirst) {
        // The first tab is the target, so the given tab lands on row 0. If it is there already,
        // the move does nothing and only the selection follows.
        moveBefore(tabData, m_TabDatas.value(0));
        setCurrentIndex(0);
        return;
    }
    const int row = m_TabDatas.indexOf(tabData);
    if (row >= 0)
        setCurrentIndex(row);
}

void TabbedCommunicationsModel::moveTab(int sourceIndex, int targetIndex)
{
    // Qt checks the range of a move only in debug builds: a release build would move a row that
    // is not there.
    TESSEL_ASSERT_RETURN(sourceIndex >= 0 && sourceIndex < rowCount() && targetIndex >= 0 && targetIndex <= rowCount());
    // Qt counts the target in the list as it is before the move and refuses one that would leave
    // the row in place (the source itself or the row after it).
    if (!beginMoveRows(QModelIndex(), sourceIndex, sourceIndex, QModelIndex(), targetIndex))
        return;
    // QList::move wants the final position instead. Moving row 0 to target 3 in A B C D means
    // "before D"; once A is out, that is position 2, giving B C A D.
    const int destination = sourceIndex < targetIndex ? targetIndex - 1 : targetIndex;
    m_TabDatas.move(sourceIndex, destination);
    m_Guards.move(sourceIndex, destination);
    endMoveRows();
}

void TabbedCommunicationsModel::moveBefore(Utils::TabData* tab, Utils::TabData* target)
{
    const int source = m_TabDatas.indexOf(tab);
    // Without a target the tab goes to the front. A tab already directly before its target has
    // destination == source + 1 and stays.
    const int destination = target ? m_TabDatas.indexOf(target) : 0;
    if (source < 0 || destination < 0 || destination == source || destination == source + 1)
        return;
    moveTab(source, destination);
}

void TabbedCommunicationsModel::moveAfter(Utils::TabData* tab, Utils::TabData* target)
{
    TESSEL_ASSERT_RETURN(target);
    const int source = m_TabDatas.indexOf(tab);
    const int t = m_TabDatas.indexOf(target);
    if (tab == target || source < 0 || source == t + 1)
        return;
    // With the tab on row 0 and the target on row 2 this asks for target 3: the tab ends on row 2,
    // and the drop target slides up to row 1.
    moveTab(source, t + 1);
}

void TabbedCommunicationsModel::setDraggedTabData(QObject* tabData)
{
    auto* tab = qobject_cast<Utils::TabData*>(tabData);
    if (tab != m_DraggedTabData)
        m_DraggedTabData = tab;
}

void TabbedCommunicationsModel::setDragTargetTabData(QObject* tabData, bool moveBefore)
{
    auto* tab = qobject_cast<Utils::TabData*>(tabData);
    if (tab == m_DragTargetTabData)
        return;
    m_DragTargetTabData = tab;
    m_MoveBefore = moveBefore;
}

void TabbedCommunicationsModel::reorderDraggedTab()
{
    // A drop without a target, or whose target has been destroyed meanwhile, takes the other
    // branch and puts the tab first.
    if (!m_MoveBefore && m_DragTargetTabData)
        moveAfter(m_DraggedTabData, m_DragTargetTabData);
    else
        moveBefore(m_DraggedTabData, m_DragTargetTabData);
}

void TabbedCommunicationsModel::finalizeDrag()
{
    if (!m_DraggedTabData) {
        qCWarning(appUi) << "Dragged TabData is null";
        return;
    }
    if (m_DraggedTabData->uiShowMode() == Utils::CommsUIDefs::ShownInWindow) {
        // A detached tab dropped back on the bar: it joins the bar once its window is gone.
        if (QML::Window* window = m_DraggedTabData->getWindow())
            connect(window, &QObject::destroyed, this, &TabbedCommunicationsModel::onWindowClosedAfterAttach,
                    Qt::UniqueConnection);
        // The connection is made before this signal, since the window may close while it is
        // handled. The drag pointers are kept, as onWindowClosedAfterAttach still needs them.
        emit m_DraggedTabData->closeWindow();
        return;
    }
    reorderDraggedTab();
    m_DraggedTabData.clear();
    m_DragTargetTabData.clear();
}

void TabbedCommunicationsModel::finalizeDragAsync()
{
    // Queued, so the rows change only after the calling handler has returned to the event loop.
    // The method is found by its name, which has to stay invokable and match this text.
    if (!QMetaObject::invokeMethod(this, "finalizeDrag", Qt::QueuedConnection))
        qCCritical(appUlm).noquote() << "QMetaObject::invokeMethod(this, \"finalizeDrag\", Qt::QueuedConnection) failed";
}

void TabbedCommunicationsModel::onWindowClosedAfterAttach()
{
    if (m_DraggedTabData) {
        if (m_DraggedTabData->uiShowMode() != Utils::CommsUIDefs::ShownInTab)
            m_DraggedTabData->setUiShowMode(Utils::CommsUIDefs::ShownInTab);
        // Checked again because changing the show mode runs other code, which may destroy the tab.
        // The reorder comes after the change, as it moves only a tab that already has a row.
        if (m_DraggedTabData)
            reorderDraggedTab();
    }
    m_DraggedTabData.clear();
    m_DragTargetTabData.clear();
}

void TabbedCommunicationsModel::onUiShowModeChanged()
{
    // sender() is set only while a signal is being delivered; a direct call of this slot finds no
    // tab and does nothing.
    auto* tab = qobject_cast<Utils::TabData*>(sender());
    if (!tab)
        return;
    auto* uiData = qobject_cast<Utils::CommunicationSessionUiData*>(tab);
    switch (tab->uiShowMode()) {
    case Utils::CommsUIDefs::NoUiShown:
        removeTab(tab);
        break;
    case Utils::CommsUIDefs::ShownInWindow:
        // The row goes before the detach is announced, so listeners no longer find the tab in the
        // model. Tabs that are not sessions change rows without either announcement.
        removeTab(tab);
        if (uiData)
            emit commsTabDetached(uiData);
        break;
    case Utils::CommsUIDefs::ShownInTab:
        addTab(tab);
        if (uiData)
            emit commsTabAttached(uiData);
        break;
    }
}

void TabbedCommunicationsModel::closeActiveTab()
{
    for (Utils::TabData* tab : m_TabDatas) {
        if (tab->isActiveTab()) {
            tab->closeUi();
            // Leaves at once, because closing may have changed the list being iterated.
            return;
        }
    }
}

int CommunicationsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_UiDatas.size();
}

QVariant CommunicationsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_UiDatas.size() || role != CommsSessionUiDataRole)
        return QVariant();
    return QVariant::fromValue<QObject*>(m_UiDatas.at(index.row()));
}

QHash<int, QByteArray> CommunicationsModel::roleNames() const
{
    return {{CommsSessionUiDataRole, "commsSessionUiData"}};
}

void CommunicationsModel::addCommunication(Utils::CommunicationSessionUiData* uiData)
{
    // Appending keeps the creation order. The pointer is plain and unguarded, so
    // removeCommunication has to be called before the object is destroyed.
    beginInsertRows(QModelIndex(), m_UiDatas.size(), m_UiDatas.size());
    m_UiDatas << uiData;
    endInsertRows();
}

void CommunicationsModel::removeCommunication(Utils::CommunicationSessionUiData* uiData)
{
    const int row = m_UiDatas.indexOf(uiData);
    TESSEL_ASSERT_RETURN(row >= 0);
    beginRemoveRows(QModelIndex(), row, row);
    m_UiDatas.removeAt(row);
    endRemoveRows();
}

} // namespace Models
