#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QString>

#include "ui/pc/Utils/Settings/SettingsEnums.h"

namespace Ulm {
namespace Sessions {
class SessionManagerBase;
class SubSession;
} // namespace Sessions
namespace Utils {
class SettingsValueBool;
}
} // namespace Ulm

namespace Models {

// The error and information banners above the main window's views: one row per condition, raised
// and cleared by the core's signals, retranslated on a language change; "More" opens the carrier's
// dialog of the condition.
class ErrorInfoModel : public QAbstractListModel {
    Q_OBJECT
public:
    // Any number may arrive (a row's id read back from QML), so the type holds every int.
    enum Id : int {
        Network = 0,
        SIP = 1,
        DNDActive = 2,
        CallForwardActive = 3,
        LDAP = 4,
        Outlook = 5,
        EmergencyCalls = 6,
        ReadOnlyContacts = 7,
        CommsSessionLimit = 8,
        AutomaticUpdateDownloadError = 9,
        AutomaticUpdateDownloadInProgress = 10,
        OutlookPlugin = 11,
        LyncConnection = 12,
        ApiNotAvailable = 13,
        AutoReconfigureAvailable = 14,
        PluginRequiredDotNetMismatchError = 15,
        KRChat = 16,
        KrChatClientError = 17,
        KrVisualVoiceMail = 18,
        KrVisualVoiceMailError = 19,
        AppUpgradeRequired = 20,
        ROVACallLogs = 21,
        ROVACredentials = 22,
    };
    Q_ENUM(Id)

    static constexpr int AllowIgnoreRole = 371;
    // Whether the banner's text sends the user to the settings ("... from the Options"): the banner
    // then offers that link, which opens the settings page of the condition.
    static constexpr int SettingsLinkRole = 372;

    struct Data {
        Id id = Network;
        QString title;
        QString text;
        bool allowIgnore = false;
        bool settingsLink = false;
    };

    ErrorInfoModel(Ulm::Sessions::SessionManagerBase* session, QObject* parent = nullptr);
    ~ErrorInfoModel() override;

    QHash<int, QByteArray> roleNames() const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool event(QEvent* event) override;

    // The row's record (an empty one past the end), for the views' helpers and the tests.
    Data entryAt(int row) const;
    // The row of the first banner with the id, or -1.
    int rowOf(Id id) const;

signals:
    void settingsActivated(Utils::Settings::SettingsPageType::Value page,
                           Utils::Settings::SettingsSectionType::Value section,
                           Utils::Settings::SettingsItemTextId::Value item);
    void settingsActivated(Utils::Settings::SettingsPageType::Value page,
                           Utils::Settings::SettingsSectionType::Value section);
    void settingsActivated(Utils::Settings::SettingsPageType::Value page);
    void credentialUpdateSelected(int days, bool onlyNotify);
    void pwdExpiryNotifyIgnored();
    void showConfigureUpdateDialog();

public slots:
    void showExtendedInfo(int idx);
    void allowedToStartNewCommsSessionChanged();
    void infoIgnored(int idx);
    void ldapQueryAuthenticationFailed(bool networkError);
    void ldapQueryAuthenticationFixed();
    void outlookFeatureChanged();
    bool appUpgradeRequired(const Ulm::Sessions::SubSession* sess);
    bool isSessionAvailable(const Ulm::Sessions::SubSession* sess);
    void updateSessionStatuses();
    void reconnectionStateChanged(Ulm::Sessions::SessionManagerBase* sessionManager, bool reconnecting);
    void contactsReadOnlyChanged(bool readOnly);
    void openPreferencesLDAP();
    void automaticUpdateDownloadFailed(bool isMandatory);
    void automaticUpdateDownloadTriggered();
    void automaticUpdateDownloadComplete();
    void automaticUpdateDownloadInProgress();
    void onAutoReconfigureAvailable();
    void onVVMNotSupported(bool value);
    void onVvmProvisioningError(int state);
    void onVvmConnectionError(bool value);
    void onMesssagingClientCreationFailed();

protected:
    virtual void updateTexts(Data& data);
    virtual void addData(const Data& data);
    // Shows the carrier dialog through the application's main window (nothing without one).
    virtual void showDialog(int tag, const QString& title, const QString& text, const QString& confirmButtonText,
                            const QString& cancelButtonText, const QString& iconSourcePath, int iconWidth,
                            int iconHeight);

    // Adds the banner of the id with its table texts (nothing for an id without them).
    void raiseInfo(Id id);
    void removeData(Id id);

private:
    // Raises the banner while the condition holds, removes it otherwise.
    void showWhile(Id id, bool condition);
    void appendData(QList<Data>& list, Id id);
    void removeDataAt(int row);
    QList<Data> collectSessionStatuses();
    void retainVVMErrorIfNeeded(QList<Data>& list);
    // The records whose texts are not the banner table's.
    Data ldapFailureRecord(bool networkError) const;
    static bool vvmErrorTexts(int state, Data& data);
    void connectSessionStateSignals();
    void connectContactSignals();
    void connectAutomaticUpdateSignals();
    void connectAutoReconfigureSignals();
    void connectVisualVoiceMailSignals();
    void connectMessagingSignals();

    QPointer<Ulm::Sessions::SessionManagerBase> m_Session;
    bool m_Reconnecting = false;
    QList<Data*> m_Data;
    Ulm::Utils::SettingsValueBool* m_AutoShowSetting = nullptr;
    bool m_NetFrameworkAvailable = true;
};

} // namespace Models
