#pragma once

#include "outside/hx2/Core/Logging/CTraceClassScope.h"
#include "ui/pc/Utils/Settings/SettingsConfig.h"
#include "ui/pc/Utils/Settings/SettingsEnums.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QQmlListProperty>
#include <QString>

#include <functional>

namespace Ulm {
namespace ApiProvider {
class Controller;
}
} // namespace Ulm

namespace Utils {
namespace Settings {

class PageContentProvider;
class SettingsPage;
class SettingsSection;

// One entry of the settings page list: a type, a translated title, an icon and the sections its
// configuration calls for, filled by the page handler of its type.
class SettingsPage : public QObject, public Hx::Core::Logging::CTraceClassScope {
    Q_OBJECT
    Q_PROPERTY(Utils::Settings::SettingsPageType::Value type READ getType CONSTANT)
    Q_PROPERTY(QString title READ getTitle NOTIFY titleChanged)
    Q_PROPERTY(QString iconBase READ getIconBase CONSTANT)
    Q_PROPERTY(QQmlListProperty<Utils::Settings::SettingsSection> sections READ sectionsProperty NOTIFY sectionsChanged)

public:
    // Makes the page handler of a page type (null: the type has none), with the page as parent.
    using ContentProviderFactory = std::function<PageContentProvider*(SettingsPageType::Value, SettingsPage*)>;

    SettingsPage(SettingsPageType::Value type, QObject* apiProvider, QObject* parent);
    ~SettingsPage() override;

    SettingsPageType::Value getType() const { return m_Type; }
    PageContentProvider* contentProvider() const { return m_ContentProvider; }
    QList<SettingsSection*> sections() const { return m_Sections; }
    QQmlListProperty<SettingsSection> sectionsProperty();
    Ulm::ApiProvider::Controller* apiProviderController() const;
    // The settings the page's handlers collected for the core (merged by the model).
    QMap<QString, QString>& collectedSettings() { return m_CollectedSettings; }
    // The flag of the last configure (the sign-in window's no-authentication-service flag); the
    // page does not use it.
    bool noAuthService() const { return m_NoAuthService; }

    // Rebuilds the sections the configuration calls for and lets the handler fill them; sections
    // left empty are dropped.
    void configure(const SettingsConfig& config, bool flag);
    QString getTitle() const;
    QString getIconBase() const;
    // The help id of the focused control (found through the "settingsTextId" property of it or
    // one of its parents), else the page's.
    QString getHelpContext() const;
    QString getHelpContextForItem(SettingsItemTextId::Value textId) const;
    void setSectionVisible(SettingsSectionType::Value type, bool visible);

    // The handlers of the page types; tests put their own in place and get the previous back.
    static ContentProviderFactory setContentProviderFactory(ContentProviderFactory factory);

signals:
    void titleChanged(const QString& title);
    void sectionsChanged();

public slots:
    void pageChanged(QObject* page);
    void activateSection(Utils::Settings::SettingsSectionType::Value sectionType,
                         Utils::Settings::SettingsItemTextId::Value itemTextId);

protected:
    bool event(QEvent* event) override;

private slots:
    void sectionItemsChanged();

private:
    void clearSections();

    QMap<QString, QString> m_CollectedSettings;
    const SettingsPageType::Value m_Type;
    PageContentProvider* m_ContentProvider = nullptr;
    QList<SettingsSection*> m_Sections;
    QPointer<Ulm::ApiProvider::Controller> m_ApiProviderController;
    bool m_NoAuthService = false;
};

} // namespace Settings
} // namespace Utils
