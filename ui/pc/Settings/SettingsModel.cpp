/*
 * Builds the settings pages and tracks the active one. configure empties the list and refills it
 * through addPage, which keeps one page per type, in ascending order of type. Pages are children
 * of the model but are held through QPointer, so one deleted elsewhere turns null and is skipped
 * by the lookups.
 */
#include "ui/pc/Settings/SettingsModel.h"

#include "outside/ulm/LoggingCategories.h"

#include <algorithm>

namespace Utils {
namespace Settings {

SettingsModel::SettingsModel(QObject* parent)
    : QObject(parent)
{
}

void SettingsModel::configure(const SettingsConfig& config, bool noAuthService)
{
    // Deleting the active page also nulls m_ActivePage, so a page has to be activated again after
    // this.
    for (const QPointer<SettingsPage>& page : qAsConst(m_Pages))
        delete page.data();
    m_Pages.clear();
    addPage(config, SettingsPageType::General, noAuthService);
    if (!config.isEmpty()) {
        addPage(config, SettingsPageType::Media, noAuthService);
        addPage(config, SettingsPageType::IncomingCalls, noAuthService);
        addPage(config, SettingsPageType::Voicemail, noAuthService);
    }
}

void SettingsModel::addPage(const SettingsConfig& config, SettingsPageType::Value type, bool noAuthService)
{
    auto existing = std::find_if(m_Pages.begin(), m_Pages.end(),
                                 [type](const QPointer<SettingsPage>& page) { return page && page->pageType() == type; });
    // Adding IncomingCalls (2) to General (0), Media (1) and Voicemail (4) gives index 2, before
    // the first higher type; with no higher type it is the end.
    int position = m_Pages.size();
    if (existing != m_Pages.end()) {
        // Taken before the erase, which invalidates the iterator.
        position = int(existing - m_Pages.begin());
        delete existing->data();
        m_Pages.erase(existing);
    } else {
        // Pages keep the order of their types.
        position = int(std::find_if(m_Pages.begin(), m_Pages.end(),
                                    [type](const QPointer<SettingsPage>& page) {
                                        return page && page->pageType() > type;
                                    })
                       - m_Pages.begin());
    }
    auto* page = new SettingsPage(type, config, noAuthService, this);
    m_Pages.insert(position, page);
    connect(page, &SettingsPage::sectionsChanged, this, &SettingsModel::pagesChanged);
    emit pagesChanged();
}

void SettingsModel::activatePage(int pageType, int, int)
{
    qCDebug(appUi) << "pageType:" << pageType;
    // A type without a page gives null as well, so it clears the active page just as a negative
    // number does.
    SettingsPage* found = pageType < 0 ? nullptr : page(static_cast<SettingsPageType::Value>(pageType));
    if (found == m_ActivePage)
        return;
    m_ActivePage = found;
    emit activePageChanged();
}

QList<SettingsPage*> SettingsModel::pages() const
{
    QList<SettingsPage*> result;
    for (const QPointer<SettingsPage>& page : m_Pages) {
        if (page)
            result << page.data();
    }
    return result;
}

SettingsPage* SettingsModel::page(SettingsPageType::Value type) const
{
    for (const QPointer<SettingsPage>& page : m_Pages) {
        if (page && page->pageType() == type)
            return page.data();
    }
    return nullptr;
}

} // namespace Settings
} // namespace Utils
