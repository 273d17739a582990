#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QUuid>

#include "ui/pc/Utils/TabData.h"

namespace Utils {
class CommunicationSessionUiData;
} // namespace Utils

namespace Models {

// The tabs of the main window's communication area, in display order, with one current tab. The
// model never owns a tab.
class TabbedCommunicationsModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(bool hasSessions READ hasSessions NOTIFY hasSessionsChanged)
    Q_PROPERTY(QObject* activeTab READ activeTabObject NOTIFY activeTabChanged)
public:
    enum ItemType { ErrorTab = -1, CommsSessionTab = 0, CreationUiTab = 1, WebTab = 2, SettingsTab = 3 };
    Q_ENUM(ItemType)
    enum Roles {
        ItemTypeRole = 322,
        TabDataRole = 376,
        CommsSessionUiDataRole = 377,
        CreationUiDataRole = 378,
        WebTabDataRole = 379,
        SettingsTabDataRole = 380,
    };

    explicit TabbedCommunicationsModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return m_TabDatas.size(); }
    bool hasSessions() const { return !m_TabDatas.isEmpty(); }
    Utils::TabData* activeTab() const;
    Utils::TabData* tabAt(int row) const { return m_TabDatas.value(row); }
    int rowOf(Utils::TabData* tab) const { return m_TabDatas.indexOf(tab); }
    static ItemType itemTypeOf(Utils::TabData* tab);
    // Whether the tab is a session whose call is still going on (such a tab is not asked to close
    // when another tab opens, nor when the communication area is cleared).
    static bool hasCallInProgress(Utils::TabData* tab);

    // Puts the tab first and makes it current; the other tabs are asked to close.
    void addTab(Utils::TabData* tabData, int unused = 0);
    // Takes the tab's row out (never deletes the tab).
    void removeTab(Utils::TabData* tabData);
    Utils::TabData* getTabById(const QUuid& id) const;
    void moveBefore(Utils::TabData* tab, Utils::TabData* target);
    void moveAfter(Utils::TabData* tab, Utils::TabData* target);

    Q_INVOKABLE void setCurrentIndex(int index);
    Q_INVOKABLE void setCurrentTab(Utils::TabData* tabData, bool moveFirst = false);
    Q_INVOKABLE void moveTab(int sourceIndex, int targetIndex);
    Q_INVOKABLE void setDraggedTabData(QObject* tabData);
    Q_INVOKABLE void setDragTargetTabData(QObject* tabData, bool moveBefore);
    Q_INVOKABLE void finalizeDrag();
    Q_INVOKABLE void finalizeDragAsync();
    // The tab being dragged into the main window, or null.
    Utils::TabData* draggedTabData() const { return m_DraggedTabData.data(); }

signals:
    void countChanged(int count);
    void hasSessionsChanged(bool hasSessions);
    void hasTwoOrMoreTabs(bool isTwoOrMoreTabsOpen);
    void selectNextTab();
    void selectPreviousTab();
    void commsTabDetached(Utils::CommunicationSessionUiData* uiData);
    void commsTabAttached(Utils::CommunicationSessionUiData* uiData);
    void activeTabChanged(Utils::TabData* activeTabUiData);

public slots:
    // The sender is a tab whose show mode changed: a tab shown in the area gets its row, any
    // other mode loses it.
    void onUiShowModeChanged();
    void onWindowClosedAfterAttach();
    void closeActiveTab();

private:
    QObject* activeTabObject() const;
    // A tab destroyed while in the model loses its row without being asked anything.
    void forgetDestroyedTab(QObject* tab);
    // Takes a row out and tells the count; a tab being destroyed is compared by pointer only.
    void takeRow(int row);
    // Drops the dragged tab where the drop target says.
    void reorderDraggedTab();

    QList<Utils::TabData*> m_TabDatas;
    // One guard per row: empty once the row's tab is being destroyed.
    QList<QPointer<Utils::TabData>> m_Guards;
    QPointer<Utils::TabData> m_ActiveTab;
    QPointer<Utils::TabData> m_DraggedTabData;
    QPointer<Utils::TabData> m_DragTargetTabData;
    bool m_MoveBefore = false;
};

// The UI data of every communication session, whatever shows it, in creation order.
class CommunicationsModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Roles { CommsSessionUiDataRole = 377 };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void addCommunication(Utils::CommunicationSessionUiData* uiData);
    void removeCommunication(Utils::CommunicationSessionUiData* uiData);
    Utils::CommunicationSessionUiData* at(int row) const { return m_UiDatas.value(row); }

private:
    QList<Utils::CommunicationSessionUiData*> m_UiDatas;
};

} // namespace Models
