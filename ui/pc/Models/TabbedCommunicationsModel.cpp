#include "ui/pc/Models/TabbedCommunicationsModel.h"

#include "outside/ulm/LoggingCategories.h"
#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/Utils/CommunicationSessionUiData.h"
#include "ui/pc/Utils/TabData.h"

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
    TESSEL_ASSERT_RETURN(tabData && !m_TabDatas.contains(tabData));
    beginInsertRows(QModelIndex(), 0, 0);
    m_TabDatas.prepend(tabData);
    endInsertRows();
    connect(tabData, &QObject::destroyed, this, &TabbedCommunicationsModel::forgetDestroyedTab, Qt::UniqueConnection);
    setCurrentIndex(0);
    const int n = m_TabDatas.size();
    emit countChanged(n);
    if (n == 1)
        emit hasSessionsChanged(true);
    if (n == 2)
        emit hasTwoOrMoreTabs(true);
    // One communication at a time: every other tab is asked to close.
    const QList<QPointer<Utils::TabData>> snapshot(m_TabDatas.cbegin(), m_TabDatas.cend());
    for (const QPointer<Utils::TabData>& tab : snapshot)
        if (tab && !tab->isActiveTab())
            tab->closeUi();
}

void TabbedCommunicationsModel::removeTab(Utils::TabData* tabData)
{
    const int row = m_TabDatas.indexOf(tabData);
    if (row >= 0) {
        if (auto* uiData = qobject_cast<Utils::CommunicationSessionUiData*>(tabData))
            uiData->resetVideoRenderers();
        beginRemoveRows(QModelIndex(), row, row);
        m_TabDatas.removeAt(row);
        endRemoveRows();
        disconnect(tabData, &QObject::destroyed, this, &TabbedCommunicationsModel::forgetDestroyedTab);
        const int n = m_TabDatas.size();
        emit countChanged(n);
        if (n == 1)
            emit hasTwoOrMoreTabs(false);
        if (n == 0) {
            emit hasSessionsChanged(false);
            m_ActiveTab.clear();
            emit activeTabChanged(nullptr);
        }
    }
    if (tabData && tabData->isActiveTab() && !m_TabDatas.isEmpty())
        setCurrentIndex(0);
}

void TabbedCommunicationsModel::forgetDestroyedTab(QObject* tab)
{
    for (int row = 0; row < m_TabDatas.size(); ++row) {
        if (static_cast<QObject*>(m_TabDatas.at(row)) != tab)
            continue;
        beginRemoveRows(QModelIndex(), row, row);
        m_TabDatas.removeAt(row);
        endRemoveRows();
        emit countChanged(m_TabDatas.size());
        if (m_TabDatas.size() == 1)
            emit hasTwoOrMoreTabs(false);
        if (m_TabDatas.isEmpty())
            emit hasSessionsChanged(false);
        else if (!m_ActiveTab)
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
    if (!beginMoveRows(QModelIndex(), sourceIndex, sourceIndex, QModelIndex(), targetIndex))
        return;
    const int destination = sourceIndex < targetIndex ? targetIndex - 1 : targetIndex;
    m_TabDatas.move(sourceIndex, destination);
    endMoveRows();
}

void TabbedCommunicationsModel::moveBefore(Utils::TabData* tab, Utils::TabData* target)
{
    const int source = m_TabDatas.indexOf(tab);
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
    moveTab(source, t + 1);
}

void TabbedCommunicationsModel::setDraggedTabData(QObject* tabData)
{
    m_DraggedTabData = qobject_cast<Utils::TabData*>(tabData);
}

void TabbedCommunicationsModel::onUiShowModeChanged()
{
    auto* tab = qobject_cast<Utils::TabData*>(sender());
    if (!tab)
        return;
    auto* uiData = qobject_cast<Utils::CommunicationSessionUiData*>(tab);
    switch (tab->uiShowMode()) {
    case Utils::CommsUIDefs::NoUiShown:
        removeTab(tab);
        break;
    case Utils::CommsUIDefs::ShownInWindow:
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
