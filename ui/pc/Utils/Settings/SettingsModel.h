#pragma once

#include "outside/hx2/Core/Logging/CTraceClassScope.h"
#include "outside/ulm/Utils/SettingsMap.h"
#include "ui/pc/Utils/Settings/SettingsConfig.h"
#include "ui/pc/Utils/Settings/SettingsEnums.h"
#include "ui/pc/Utils/Settings/SettingsPage.h"

#include <QAbstractListModel>
#include <QList>
#include <QMap>
#include <QPointer>

namespace Utils {
namespace Settings {

class SettingsPage;

// The settings pages in order, and the one shown. Configured without a session while the sign-in
// window is up and with the session's configuration once it opens; pages whose handler gives them
// no content are left out.
class SettingsModel : public QAbstractListModel, public Hx::Core::Logging::CTraceClassScope {
    Q_OBJECT
    Q_PROPERTY(QObject* activePage READ activePage NOTIFY activePageChanged)
public:
    enum Roles { TitleRole = 0, IconBaseRole = 1, TypeRole = 2, ActiveRole = 3 };

    // apiProvider is handed to every page (the application object).
    explicit SettingsModel(QObject* apiProvider);
    ~SettingsModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Rebuilds the page list for the configuration.
    void configure(const SettingsConfig& config, bool flag);
    // Builds the page of the type and puts it in place of a page of that type (else at the end);
    // a page without content is not kept.
    void addPage(const SettingsConfig& config, SettingsPageType::Value type, bool flag);

    Q_INVOKABLE void activatePage(Utils::Settings::SettingsPageType::Value pageType,
                                  Utils::Settings::SettingsSectionType::Value sectionType,
                                  Utils::Settings::SettingsItemTextId::Value itemTextId);
    Q_INVOKABLE void activatePage(Utils::Settings::SettingsPageType::Value pageType,
                                  Utils::Settings::SettingsSectionType::Value sectionType);
    Q_INVOKABLE void activatePage(Utils::Settings::SettingsPageType::Value pageType);
    Q_INVOKABLE Utils::Settings::SettingsPageType::Value nextPageType() const;
    Q_INVOKABLE Utils::Settings::SettingsPageType::Value prevPageType() const;

    QObject* activePage() const;
    SettingsPageType::Value activePageType() const { return m_ActivePageType; }
    QList<SettingsPage*> pages() const { return m_Pages; }
    // The first page of the type, or null.
    SettingsPage* page(SettingsPageType::Value type) const;

signals:
    void activePageChanged(QObject* activePage);
    void activeSettingsPageTypeChanged(Utils::Settings::SettingsPageType::Value pageType);
    void itemsCollected(const Ulm::Utils::SettingsMap& items);

private slots:
    void pageSectionsChanged();

private:
    int indexOfActivePage() const;
    void activeRowsChanged();

    QList<SettingsPage*> m_Pages;
    QPointer<SettingsPage> m_ActivePage;
    SettingsPageType::Value m_ActivePageType = SettingsPageType::Invalid;
    QPointer<QObject> m_ApiProvider;
    QMap<QString, QString> m_CollectedSettings;
};

} // namespace Settings
} // namespace Utils
