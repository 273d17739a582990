#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>

namespace Ulm {
namespace Configuration {
class Config;
}
} // namespace Ulm

namespace Models {

// The tabs above the main window's history list: "calls" (shown as "Recents") and, when the
// configuration enables voicemail, "voicemail", in the configured order. Each row carries the
// timeline filter type the main window applies when the tab is chosen, the tab's position (role
// 359, the sort role of the main window's proxy) and its icon URL (display).
class TimeLineTabsModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int FilterTypeRole = 298;
    static constexpr int PositionRole = 359;

    struct Tab {
        int filterType = 0;
        int position = 0;
        QString name;
    };

    explicit TimeLineTabsModel(const Ulm::Configuration::Config* config, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // "Recents" for the calls tab, "Voicemail" for the voicemail tab; a row out of range answers
    // for the first tab.
    Q_INVOKABLE QString getToolTip(int row) const;
    // The filter type of the row; for a row out of range that of the first tab, 0 without tabs.
    int getFilterType(int row) const;

    // The filter type the main window applied last (0, calls, at start).
    int currentFilterType() const { return m_CurrentFilterType; }
    void setCurrentFilterType(int type) { m_CurrentFilterType = type; }

private slots:
    void updateIconColors();

private:
    void createTabs();
    const Tab* tabAt(int row) const;

    QList<Tab> m_Tabs;
    const Ulm::Configuration::Config* m_Config;
    int m_CurrentFilterType = 0;
};

} // namespace Models
