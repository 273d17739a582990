#pragma once

#include "ui/pc/Settings/SettingsPage.h"

#include <QList>
#include <QObject>
#include <QPointer>

namespace Utils {
namespace Settings {

// The pages of the settings view, in order, and the one shown.
class SettingsModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* activePage READ activePage NOTIFY activePageChanged)
public:
    explicit SettingsModel(QObject* parent = nullptr);

    // Rebuilds the pages for the configuration (the signed-out pages for an empty one).
    void configure(const SettingsConfig& config, bool noAuthService);
    // Adds the page of the type; a page of that type already present is replaced.
    void addPage(const SettingsConfig& config, SettingsPageType::Value type, bool noAuthService);
    // Makes the page of the type current (-1 clears it); section and item are -1 when not given.
    void activatePage(int pageType, int sectionType = -1, int itemTextId = -1);

    QObject* activePage() const { return m_ActivePage.data(); }
    QList<SettingsPage*> pages() const;
    SettingsPage* page(SettingsPageType::Value type) const;

signals:
    void activePageChanged();
    void pagesChanged();

private:
    QList<QPointer<SettingsPage>> m_Pages;
    QPointer<SettingsPage> m_ActivePage;
};

} // namespace Settings
} // namespace Utils
