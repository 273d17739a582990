/*
 * Offers the calls tab and, when the configuration enables it, the voicemail tab, each with a
 * filter number, an icon path and a tooltip. The tabs are read from the configuration once, during
 * construction, and sorted by position; later changes of those settings don't reach the model.
 * After that only a colour change of the style acts on it, making views lay out their rows anew.
 */
#include "ui/pc/Models/TimeLineTabsModel.h"

#include "outside/ulm/Configuration/Config.h"
#include "ui/pc/Providers/BrandedImageProvider.h"
#include "ui/pc/Utils/Checks.h"
#include "ui/pc/libqml/utils/Style.h"

#include <algorithm>

namespace Models {
namespace {

const int kCallsPositionKey = 264;
const int kVoicemailEnabledKey = 154;
const int kVoicemailPositionKey = 265;
// Also the answer of getFilterType when there are no tabs, so an empty model reads as calls there
// and in getToolTip.
const int kCallsFilter = 0;
const int kVoicemailFilter = 2;

} // namespace

TimeLineTabsModel::TimeLineTabsModel(const Ulm::Configuration::Config* config, QObject* parent)
    : QAbstractListModel(parent), m_Config(config)
{
    createTabs();
    if (QML::Style* style = QML::Style::instance())
        ULM_CONNECT(style, &QML::Style::colorsChanged, this, &TimeLineTabsModel::updateIconColors);
}

void TimeLineTabsModel::createTabs()
{
    if (!m_Config)
        return;
    int callsPosition = m_Config->value(kCallsPositionKey).toInt();
    int voicemailDefault = 1;
    // Position 0 counts as not set. With neither position set, calls get 1 and voicemail 2. With
    // calls at 2 and voicemail not set, voicemail gets 1 and stands first; with calls at 1 both
    // have 1, and the stable sort leaves calls in front. Positions are sort keys, not row numbers.
    if (callsPosition == 0) {
        callsPosition = 1;
        voicemailDefault = 2;
    }
    m_Tabs.append({kCallsFilter, callsPosition, QStringLiteral("calls")});
    if (m_Config->value(kVoicemailEnabledKey).toBool()) {
        const int voicemailPosition = m_Config->value(kVoicemailPositionKey).toInt();
        m_Tabs.append({kVoicemailFilter, voicemailPosition != 0 ? voicemailPosition : voicemailDefault,
                       QStringLiteral("voicemail")});
    }
    // Equal positions keep the calls tab first.
    std::stable_sort(m_Tabs.begin(), m_Tabs.end(),
                     [](const Tab& a, const Tab& b) { return a.position < b.position; });
}

const TimeLineTabsModel::Tab* TimeLineTabsModel::tabAt(int row) const
{
    // The pointer leads into m_Tabs and holds only while that list is unchanged. Callers have to
    // expect null, which comes when there are no tabs.
    if (row >= 0 && row < m_Tabs.size())
        return &m_Tabs.at(row);
    // Out of range: the tab named as the first one is.
    return m_Tabs.isEmpty() ? nullptr : &m_Tabs.first();
}

int TimeLineTabsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_Tabs.size();
}

QVariant TimeLineTabsModel::data(const QModelIndex& index, int role) const
{
    // Unlike tabAt, this has no fallback to the first tab: a row out of range gives an empty
    // value.
    if (index.parent().isValid() || index.row() < 0 || index.row() >= m_Tabs.size())
        return QVariant();
    const Tab& tab = m_Tabs.at(index.row());
    switch (role) {
    case Qt::DisplayRole: {
        // The display role carries an image path, not a text; the prefix is asked for on each read
        // and not stored.
        const QString prefix = Providers::BrandedImageProvider::instance()->pathPrefix();
        if (tab.filterType == kCallsFilter)
            return prefix + QStringLiteral("windows/MainList/timeline_call_tab");
        if (tab.filterType == kVoicemailFilter)
            return prefix + QStringLiteral("windows/MainList/timeline_vm_tab");
        return QString();
    }
    case FilterTypeRole:
        return tab.filterType;
    case PositionRole:
        return tab.position;
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> TimeLineTabsModel::roleNames() const
{
    // The base names are kept so that QML still reaches the icon path as "display". PositionRole
    // gets no name and is open to C++ callers only.
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(FilterTypeRole, "filterType");
    return names;
}

QString TimeLineTabsModel::getToolTip(int row) const
{
    const Tab* tab = tabAt(row);
    const int type = tab ? tab->filterType : kCallsFilter;
    if (type == kCallsFilter)
        return tr("Recents");
    if (type == kVoicemailFilter)
        return tr("Voicemail");
    return QString();
}

int TimeLineTabsModel::getFilterType(int row) const
{
    const Tab* tab = tabAt(row);
    return tab ? tab->filterType : 0;
}

void TimeLineTabsModel::updateIconColors()
{
    emit layoutChanged();
}

} // namespace Models
