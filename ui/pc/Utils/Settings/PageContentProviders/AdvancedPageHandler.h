#pragma once

#include "outside/ulm/Logging/Level.h"
#include "outside/ulm/Utils/Credentials/CredentialsManager.h"
#include "ui/pc/Utils/Settings/PageContentProvider.h"

#include <QPointer>

namespace Dialogs {
class MessageWindow;
}

namespace Utils {
namespace Settings {

class SettingsCredentialItem;

// The Advanced settings page: logs and troubleshooting, the proxy, the directory credentials, the
// carrier's device list, log sending, the download folder of attachments and the system
// preferences. The log actions go to the application object; the carrier rows do their work in
// their own controls through the main window.
class AdvancedPageHandler : public PageContentProvider {
    Q_OBJECT
public:
    explicit AdvancedPageHandler(QObject* parent);
    ~AdvancedPageHandler() override;

    void populateSection(SettingsSection* section, const SettingsConfig& config, QObject* parent) override;
    QString getDescriptionText(const SettingsItem& item, bool silent) override;
    QString getErrorText(const SettingsItem& item, bool silent) override;
    QString getText(const SettingsItem& item, bool silent) override;
    bool setText(const SettingsItem& item, const QString& text) override;
    QStringList getValues(const SettingsItem& item, bool silent) override;

    // The name of a credential kind's row, by its text id.
    QString textIdToCredentialsTypeName(SettingsItemTextId::Value textId) const;
    // The clear-logs question while it is open (for tests).
    Dialogs::MessageWindow* clearLogsQuestion() const;

signals:
    void enableBasicLogging(bool on, Ulm::Logging::LogRunningMode logRunningMode = Ulm::Logging::Normal);
    void enableAdvancedLogging(bool on);
    void clearAllLogs();
    void openLogsFolder();
    void vorraDialInNumberChanged(QString number);
    void vorraHostPinChanged(QString pin);
    void vorraPin1Changed(QString pin);
    void vorraPin2Changed(QString pin);
    void credentialsChanged(Ulm::Utils::Credentials::UserCredentials newCredentials,
                            Ulm::Utils::Credentials::CredentialsData oldCredentials,
                            Ulm::Utils::Credentials::Type type);

public slots:
    // Asks whether all log files should go; only "Delete Logs" emits clearAllLogs().
    void clearAllLogsConfirmation();
    // Stores the corporate directory's credentials of the row that sent the change.
    void saveLdapCredentials();
    void onVorraDataChanged(QString bridgeId, QString dialinNumber, QString conferenceId, QString moderatorCode,
                            QString securityPin);

private:
    void populateCredentials(SettingsSection* section, const SettingsConfig& config, QObject* parent);
    void updateCredentials(Ulm::Utils::Credentials::Type type, const SettingsCredentialItem& item);
    // Keeps a meeting-room value in the core's credentials store under the name.
    void storeSecret(const QString& name, const QString& value);
    // Whether the section shows the read-only data of a managed installation; no rule marks an
    // installation as managed yet, so it is off.
    bool deviceManagementDisplay() const { return false; }

    QPointer<Ulm::Sessions::SessionManagerBase> m_Session;
    QString m_VorraDialInNumber;
    QString m_VorraHostPin;
    QString m_VorraPin1;
    QString m_VorraPin2;
    QPointer<Dialogs::MessageWindow> m_ClearLogsQuestion;
};

} // namespace Settings
} // namespace Utils
