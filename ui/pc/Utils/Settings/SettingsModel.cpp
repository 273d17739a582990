#include "ui/pc/Utils/Settings/SettingsModel.h"

#include "outside/ulm/Configuration/Config.h"
#include "outside/ulm/LoggingCategories.h"
#include "ui/pc/Utils/Checks.h"
#include "ui/pc/Utils/EnumToString.h"
#include "ui/pc/Utils/Settings/SettingsPage.h"

namespace Utils {
namespace Settings {
namespace {

bool configValue(const SettingsConfig& config, int key)
{
    return config.config() && config.config()->value(key).toBool();
}

} // namespace

SettingsModel::SettingsModel(QObject* apiProvider)
    : QAbstractListModel(nullptr)
    , CTraceClassScope("AppLogger", QStringLiteral("SettingsModel"))
    , m_ApiProvider(apiProvider)
{
    qRegisterMetaType<SettingsPageType::Value>("Utils::Settings::SettingsPageType::Value");
    qRegisterMetaType<SettingsSectionType::Value>("Utils::Settings::SettingsSectionType::Value");
    qRegisterMetaType<SettingsItemTextId::Value>("Utils::Settings::SettingsItemTextId::Value");
    qRegisterMetaType<Ulm::Utils::SettingsMap>("Ulm::Utils::SettingsMap");
}

SettingsModel::~SettingsModel()
{
    const QList<SettingsPage*> pages = m_Pages;
    m_Pages.clear();
    qDeleteAll(pages);
}

int SettingsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_Pages.size();
}

QVariant SettingsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_Pages.size()) {
        qCWarning(appUi).nospace() << "trying to access invalid item, valid: " << index.isValid()
                                   << ", index: " << index.row();
        return QVariant();
    }
    SettingsPage* page = m_Pages.at(index.row());
    switch (role) {
    case TitleRole:
        return page->getTitle();
    case IconBaseRole:
        return page->getIconBase();
    case TypeRole:
        return static_cast<int>(page->getType());
    case ActiveRole:
        return page == m_ActivePage.data();
    default:
        ULM_CHECK(false);
        return QVariant();
    }
}

QHash<int, QByteArray> SettingsModel::roleNames() const
{
    return {{TitleRole, "title"}, {IconBaseRole, "iconBase"}, {TypeRole, "type"}, {ActiveRole, "active"}};
}

void SettingsModel::configure(const SettingsConfig& config, bool flag)
{
    // Views attached to the model see one reset, never a list that changed under them.
    beginResetModel();
    const QList<SettingsPage*> old = m_Pages;
    m_Pages.clear();
    qDeleteAll(old);
    endResetModel();

    using P = SettingsPageType;
    QList<P::Value> types;
    if (config.mode() == 1) {
        types << P::General;
        if (configValue(config, 162) || configValue(config, 125) || configValue(config, 132))
            types << P::Media;
        if (configValue(config, 238))
            types << P::IncomingCalls;
        // The call-settings menu's "Outgoing calls" entry (Config 428) opens this page: it is listed.
        if (configValue(config, 428))
            types << P::OutgoingCalls;
        if (configValue(config, 256) && config.config()
            && config.config()->value(156).toString() != QLatin1String("hide"))
            types << P::Voicemail;
        types << P::Services;
        if (configValue(config, 365))
            types << P::Extensions;
        types << P::AddContacts << P::Advanced;
    } else if (config.mode() == 2) {
        types << P::Media << P::Advanced;
    } else {
        types << P::General << P::Advanced;
    }
    for (P::Value type : qAsConst(types))
        addPage(config, type, flag);

    if (config.mode() == 1) {
        emit itemsCollected(Ulm::Utils::SettingsMap(m_CollectedSettings));
        m_CollectedSettings.clear();
    }
}

void SettingsModel::addPage(const SettingsConfig& config, SettingsPageType::Value type, bool flag)
{
    int position = -1;
    for (int i = 0; i < m_Pages.size(); ++i) {
        if (m_Pages.at(i)->getType() == type) {
            position = i;
            break;
        }
    }
    if (position != -1) {
        beginRemoveRows(QModelIndex(), position, position);
        SettingsPage* old = m_Pages.takeAt(position);
        endRemoveRows();
        delete old;
    }

    auto* page = new SettingsPage(type, m_ApiProvider.data(), this);
    page->configure(config, flag);
    if (config.mode() == 1) {
        for (auto it = page->collectedSettings().cbegin(); it != page->collectedSettings().cend(); ++it)
            m_CollectedSettings.insert(it.key(), it.value());
        page->collectedSettings().clear();
    }
    if (page->sections().isEmpty()) {
        delete page;
        return;
    }
    ULM_CONNECT(page, &SettingsPage::sectionsChanged, this, &SettingsModel::pageSectionsChanged);
    ULM_CONNECT(this, &SettingsModel::activePageChanged, page, &SettingsPage::pageChanged);

    const int row = position == -1 ? m_Pages.size() : position;
    beginInsertRows(QModelIndex(), row, row);
    m_Pages.insert(row, page);
    endInsertRows();
}

void SettingsModel::activatePage(SettingsPageType::Value pageType)
{
    activatePage(pageType, SettingsSectionType::Invalid, SettingsItemTextId::Invalid);
}

void SettingsModel::activatePage(SettingsPageType::Value pageType, SettingsSectionType::Value sectionType)
{
    activatePage(pageType, sectionType, SettingsItemTextId::Invalid);
}

void SettingsModel::activatePage(SettingsPageType::Value pageType, SettingsSectionType::Value sectionType,
                                 SettingsItemTextId::Value itemTextId)
{
    qCDebug(appUi) << "pageType:" << pageType;
    if (!SettingsPageType::isValid(pageType)) {
        qCWarning(appUi).noquote() << "trying to activate unknown page:" << Utils::enumToString(pageType);
        return;
    }
    if (pageType == SettingsPageType::Invalid) {
        m_ActivePage = nullptr;
        activeRowsChanged();
        emit activePageChanged(nullptr);
        return;
    }
    SettingsPage* found = page(pageType);
    if (found != m_ActivePage.data() || pageType != m_ActivePageType) {
        m_ActivePage = found;
        m_ActivePageType = pageType;
        activeRowsChanged();
        emit activePageChanged(found);
        emit activeSettingsPageTypeChanged(pageType);
    }
    if (m_ActivePage && m_ActivePage->getType() == pageType && sectionType != SettingsSectionType::Invalid)
        m_ActivePage->activateSection(sectionType, itemTextId);
}

void SettingsModel::activeRowsChanged()
{
    if (!m_Pages.isEmpty())
        emit dataChanged(index(0), index(m_Pages.size() - 1), {ActiveRole});
}

QObject* SettingsModel::activePage() const
{
    return m_ActivePage.data();
}

SettingsPage* SettingsModel::page(SettingsPageType::Value type) const
{
    for (SettingsPage* page : m_Pages) {
        if (page->getType() == type)
            return page;
    }
    return nullptr;
}

int SettingsModel::indexOfActivePage() const
{
    const int index = m_ActivePage ? m_Pages.indexOf(m_ActivePage.data()) : -1;
    ULM_CHECK(index != -1);
    return index;
}

SettingsPageType::Value SettingsModel::nextPageType() const
{
    const int index = indexOfActivePage();
    return index + 1 < m_Pages.size() ? m_Pages.at(index + 1)->getType() : SettingsPageType::Invalid;
}

SettingsPageType::Value SettingsModel::prevPageType() const
{
    const int index = indexOfActivePage();
    return index > 0 ? m_Pages.at(index - 1)->getType() : SettingsPageType::Invalid;
}

void SettingsModel::pageSectionsChanged()
{
    auto* page = qobject_cast<SettingsPage*>(sender());
    if (!page || !page->sections().isEmpty())
        return;
    if (page == m_ActivePage.data())
        activatePage(SettingsPageType::General);
    const int row = m_Pages.indexOf(page);
    if (row == -1)
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_Pages.removeAt(row);
    endRemoveRows();
    page->deleteLater();
}

} // namespace Settings
} // namespace Utils
