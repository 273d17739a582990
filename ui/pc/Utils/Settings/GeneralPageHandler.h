#pragma once

#include "outside/ulm/Rova/RovaErrorInfo.h"
#include "outside/ulm/VersionUpdateControl/VersionUpdateData.h"
#include "ui/pc/Utils/Settings/PageContentProvider.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>

namespace Ulm {
namespace RegisterCallProtocol {
class RegisterCallProtocolHelper;
}
namespace Utils {
namespace Credentials {
class CredentialsManager;
}
} // namespace Utils
} // namespace Ulm

namespace Utils {
class SessionStateWatcherEnabler;

namespace Settings {

// The General settings page: language, sign-in options, start at login, the calling window's
// options and the default calling application, the password change, notification, appearance
// and accessibility switches, software updates, the device id and the user's profile. It also
// names the states of the emergency-address exchange that the main window reports to the page's
// profile view.
class GeneralPageHandler : public PageContentProvider {
    Q_OBJECT
public:
    enum E911AddressStatus : int {
        E911_None = 0,
        E911_Fetching = 1,
        E911_Fetched = 2,
        E911_Updating = 3,
        E911_Updated = 4,
        E911_AlternateAddressFound = 5,
        E911_Error = 6,
    };
    Q_ENUM(E911AddressStatus)

    using UpdateChannel = Ulm::VersionUpdateControl::VersionUpdateData::UpdateChannel;

    explicit GeneralPageHandler(QObject* parent = nullptr);
    ~GeneralPageHandler() override;

    bool event(QEvent* event) override;
    void setActive(bool active) override;
    void populateSection(SettingsSection* section, const SettingsConfig& config, QObject* parent) override;
    QString getDescriptionText(const SettingsItem& item, bool silent) override;
    QString getErrorText(const SettingsItem& item, bool silent) override;
    QString getText(const SettingsItem& item, bool silent) override;
    bool setText(const SettingsItem& item, const QString& text) override;
    QStringList getValues(const SettingsItem& item, bool silent) override;
    QString getLanguageCode(const QString& displayText) override;

    // Registers or unregisters the program as the desktop's calling application.
    void registerToCallButtonClicked(bool on);

    // The items of the password group and the start-at-login switch, while they exist (for the
    // views and tests).
    SettingsItem* updatePasswordItem() const;
    SettingsItem* currentPasswordItem() const;
    SettingsItem* newPasswordItem() const;
    SettingsItem* verifyNewPasswordItem() const;
    SettingsItem* runOnStartupItem() const;
    SettingsItem* updateChannelsDropdown() const;
    QMap<QString, QString> languages() const { return m_Languages; }

signals:
    void updatePassword(const QString& currentPassword, const QString& newPassword);
    void updateChannelsChanged(const QStringList& channels);
    void updateChannelChanged(Ulm::VersionUpdateControl::VersionUpdateData::UpdateChannel channel);

public slots:
    void languageChanged(const QString& language);
    void savePassword(bool on);
    void passwordUpdateSwitchChanged(bool on);
    void checkAndUpdatePassword();
    void forgotPasswordClicked();
    void passwordChangeResult(bool success, Ulm::Rova::RovaErrorInfo errorInfo);
    void checkPassword();
    void runOnStartUpChanged(bool on);
    void onUpdateChannelsChanged(QList<Ulm::VersionUpdateControl::VersionUpdateData::UpdateChannel> channels);
    void onUpdateChannelChangedOnAvailability(Ulm::VersionUpdateControl::VersionUpdateData::UpdateChannel channel);
    void onAutomaticUpdateEnabledChanged(bool enabled);
    void callingWindowStatusChanged(bool on);

private:
    // Sections.
    void populateLanguageSettings(SettingsSection* section, QObject* parent);
    void populateLoginSettings(SettingsSection* section, const SettingsConfig& config, QObject* parent);
    void populateRememberPasswordSettings(SettingsSection* section, QObject* parent, SettingsItem*& rememberItem);
    void populateSigninAutomaticallySettings(SettingsSection* section, QObject* parent, SettingsItem* rememberItem);
    void populateRunOnStartupSettings(SettingsSection* section, QObject* parent);
    void populateUpdatePasswordSettings(SettingsSection* section, const SettingsConfig& config, QObject* parent);
    void addUpdatePasswordInputField(QPointer<SettingsItem>& item, SettingsItemTextId::Value textId);
    void populateCallingWindowSettings(SettingsSection* section, const SettingsConfig& config, QObject* parent);
    void initRunOnStartup();
    void populateNotificationsSettings(SettingsSection* section, const SettingsConfig& config, QObject* parent);
    void addNotificationsSettingsItem(SettingsItemTextId::Value textId, int userKey, SettingsSection* section,
                                      const SettingsConfig& config, QObject* parent);
    void populateAppearanceSettings(SettingsSection* section, const SettingsConfig& config, QObject* parent);
    void populateAccessibilitySettings(SettingsSection* section, const SettingsConfig& config, QObject* parent);
    void populateSoftwareUpdateSettings(SettingsSection* section, const SettingsConfig& config, QObject* parent);
    void populateUpdateChannelDropDown();
    // A switch bound to a stored boolean, appended to the section.
    SettingsItem* addBoundSwitch(SettingsItemTextId::Value textId, const Ulm::Setting::SettingKey& key,
                                 bool defaultValue, const SettingsConfig& config, SettingsSection* section,
                                 QObject* parent, bool inverted = false);
    static QString channelName(UpdateChannel channel);
    // Empties the three password fields (their values, what is being typed and this handler's
    // copies).
    void clearPasswordFields();

    QPointer<Ulm::RegisterCallProtocol::RegisterCallProtocolHelper> m_RegisterCallProtocolHelper;
    QPointer<SessionStateWatcherEnabler> m_SessionStateWatcherEnabler;
    QMap<QString, QString> m_Languages;
    QString m_CurrentLanguage;
    QPointer<Ulm::Utils::Credentials::CredentialsManager> m_CredentialsManager;
    QPointer<SettingsItem> m_UpdatePasswordItem;
    QString m_CurrentPassword;
    QPointer<SettingsItem> m_CurrentPasswordItem;
    QString m_NewPassword;
    QPointer<SettingsItem> m_NewPasswordItem;
    QString m_VerifyNewPassword;
    QPointer<SettingsItem> m_VerifyNewPasswordItem;
    QPointer<SettingsItem> m_RunOnStartupItem;
    int m_PasswordErrorCode = 0;
    QString m_PasswordErrorText;
    QMap<UpdateChannel, QString> m_UpdateChannels;
    UpdateChannel m_CurrentUpdateChannel = Ulm::VersionUpdateControl::VersionUpdateData::None;
    QPointer<SettingsItem> m_AutomaticUpdateSwitch;
    QPointer<SettingsItem> m_AutomaticUpdateColumn;
    QPointer<SettingsItem> m_UpdateChannelsDropdown;
};

} // namespace Settings
} // namespace Utils
