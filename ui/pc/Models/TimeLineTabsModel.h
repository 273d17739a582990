#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QSortFilterProxyModel>

namespace Ulm {
namespace Actions {
class Provider;
}
namespace Configuration {
class Config;
}
namespace Sessions {
class SessionManagerBase;
}
} // namespace Ulm

namespace Models {

// The tabs above the history list (calls, messages, voicemail...): filter type per tab.
class TimeLineTabsModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit TimeLineTabsModel(Ulm::Configuration::Config* config, QObject* parent = nullptr)
        : QAbstractListModel(parent), m_Config(config)
    {
    }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : 0; }
    QVariant data(const QModelIndex&, int) const override { return QVariant(); }
    // The filter type of the selected tab; 0 (calls) at start.
    int currentFilterType() const { return m_CurrentFilterType; }
    void setCurrentFilterType(int type) { m_CurrentFilterType = type; }
    // The filter type of the tab at the position; the first tab's for a position out of range.
    int filterTypeAt(int index) const { return m_TabTypes.value(index, m_TabTypes.value(0)); }

private:
    Ulm::Configuration::Config* m_Config;
    int m_CurrentFilterType = 0;
    // Calls, chats, voicemail.
    QList<int> m_TabTypes{0, 1, 2};
};


} // namespace Models
