#pragma once

#include "ui/pc/Utils/Settings/PageContentProvider.h"

#include <QPointer>

namespace Utils {
namespace Settings {

// The Contact settings page: rows for linking a Google or an Office 365 account, importing a CSV
// file of contacts and downloading a CSV template. The rows' controls hold their texts and call
// the main window; this handler only puts the rows on the page.
class AddContactsSettingsPageHandler : public PageContentProvider {
    Q_OBJECT
public:
    explicit AddContactsSettingsPageHandler(QObject* parent);
    ~AddContactsSettingsPageHandler() override;

    void populateSection(SettingsSection* section, const SettingsConfig& config, QObject* parent) override;
    QString getDescriptionText(const SettingsItem& item, bool silent) override;
    QString getErrorText(const SettingsItem& item, bool silent) override;
    QString getText(const SettingsItem& item, bool silent) override;
    bool setText(const SettingsItem& item, const QString& text) override;
    QStringList getValues(const SettingsItem& item, bool silent) override;

private:
    QPointer<Ulm::Sessions::SessionManagerBase> m_Session;
};

} // namespace Settings
} // namespace Utils
