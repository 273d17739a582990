#pragma once

#include "outside/hx2/Core/Logging/CTraceClassScope.h"
#include "ui/pc/Utils/Settings/SettingsEnums.h"

#include <QList>
#include <QObject>
#include <QQmlListProperty>

namespace Utils {
namespace Settings {

class SettingsItem;

// A titled group of rows on a settings page. The page's handler fills it once; an emptied section
// leaves its page.
class SettingsSection : public QObject, public Hx::Core::Logging::CTraceClassScope {
    Q_OBJECT
    Q_PROPERTY(Utils::Settings::SettingsSectionType::Value type READ getType CONSTANT)
    Q_PROPERTY(QString header READ getHeader NOTIFY headerChanged)
    Q_PROPERTY(bool visible READ isVisible WRITE setVisible NOTIFY visibleChanged)
    Q_PROPERTY(QQmlListProperty<Utils::Settings::SettingsItem> items READ itemsProperty NOTIFY itemsChanged)

public:
    SettingsSection(SettingsSectionType::Value type, QObject* parent);
    ~SettingsSection() override;

    SettingsSectionType::Value getType() const { return m_Type; }
    bool isVisible() const { return m_Visible; }
    QList<SettingsItem*> items() const { return m_Items; }
    QQmlListProperty<SettingsItem> itemsProperty();

    // The section's title, translated; empty for sections shown without one.
    QString getHeader() const;
    // Appends a row; a row already in the section is refused.
    void addItem(SettingsItem* item);
    // After 10 ms tells the views to show this section and, when a row (or a nested row) stands for
    // the text id, that row to take the focus.
    void activate(SettingsItemTextId::Value textId);
    bool activateChildItem(SettingsItem* item, SettingsItemTextId::Value textId);

signals:
    void headerChanged(const QString& header);
    void visibleChanged(bool visible);
    void itemsChanged();
    void activated();

public slots:
    void setVisible(bool visible);

protected:
    bool event(QEvent* event) override;

private slots:
    void removeItemFromList(QObject* item);

private:
    const SettingsSectionType::Value m_Type;
    bool m_Visible = true;
    QList<SettingsItem*> m_Items;
    // The same rows as QObjects, side by side with m_Items, to find a row that is being destroyed.
    QList<QObject*> m_ItemObjects;
};

} // namespace Settings
} // namespace Utils
