#pragma once

#include "ui/pc/Utils/Settings/PageContentProvider.h"

#include <QAbstractItemModel>
#include <QPointer>

namespace Utils {
namespace Settings {

// The Extensions page: one switch per connector the core offers (with its connected state,
// vendor, description and version under it), enabling or disabling the connector. Switching the
// hub's connector on loads the hub anew.
class ExtensionsPageHandler : public PageContentProvider {
    Q_OBJECT
public:
    explicit ExtensionsPageHandler(QObject* parent);
    ~ExtensionsPageHandler() override;

    // ManageExtensions gets the column of connector switches, filled from the connector model of
    // the page's API provider (or the one given with setConnectorModel).
    void populateSection(SettingsSection* section, const SettingsConfig& config, QObject* parent) override;
    QString getDescriptionText(const SettingsItem& item, bool silent) override;
    QString getErrorText(const SettingsItem& item, bool silent) override;
    QString getText(const SettingsItem& item, bool silent) override;
    bool setText(const SettingsItem& item, const QString& text) override;
    QStringList getValues(const SettingsItem& item, bool silent) override;

    // The core's list of connectors (role 365 of a row holds its connector object); rows that
    // arrive later are added as they come.
    void setConnectorModel(QAbstractItemModel* model);

    static constexpr int kConnectorRole = 365;

private slots:
    void extensionEnabledChanged(bool enabled);
    void connectorChanged();
    void extensionsAdded(const QModelIndex& parent, int first, int last);

private:
    QPointer<Ulm::Sessions::SessionManagerBase> m_SessionMgr;
    QPointer<QAbstractItemModel> m_ConnectorModel;
    QPointer<SettingsItem> m_ExtensionsColumn;
};

} // namespace Settings
} // namespace Utils
