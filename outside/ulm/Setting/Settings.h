#pragma once

#include "outside/ulm/Setting/SettingKey.h"

#include <QHash>
#include <QString>
#include <QVariant>

class QObject;

namespace Ulm {
namespace Data {
class UserLocalDataDb;
}
namespace Setting {

class ApplicationSettings;
class SettingsNotifier;

// The core's process-wide settings: where its setting files live, how it runs, and the switches
// the program sets at start. State is in memory but for the application settings, which persist in
// the data folder; tests read back what the program set.
class Settings {
public:
    enum RunMode { Normal = 0, Background = 1 };

    // A short-lived accessor of one kind of stored settings: 0 user (on the given user's data;
    // without one, reads give the defaults and writes are dropped), 1 application, 2 proxy. The
    // parent is not used.
    Settings(int kind, Data::UserLocalDataDb* userData, QObject* parent = nullptr);

    // The stored value of the key, else the default; the two flags are the core's and unused.
    QVariant value(const SettingKey& key, const QVariant& defaultValue = QVariant(), bool = false,
                   bool = false) const;
    // Stores the value; the notifier reports it.
    void setValue(const SettingKey& key, const QVariant& value);

    // Reports every stored change, of every kind.
    static SettingsNotifier* getNotifier();
    // The proxy settings (proxy keys), kept in "proxy_setting.ini" beside the application
    // settings once those are bound to their folder.
    static ApplicationSettings& proxySettings();

    // The Convocat variant of the product, which opens its settings on the media page; off
    // unless set.
    static bool isConvocatVariant();
    static void setConvocatVariant(bool on);
    // The longest chat message the service takes, in characters.
    static int KChatMaxMessageLength;

    // Setting kinds handed to setPath: 1 and 2 live in the writable data folder, 3 next to the
    // program. Kind 1 binds the application settings to "application_setting.ini" in its folder.
    static void setPath(int kind, const QString& path);
    static QString path(int kind);

    // How the core runs and draws; the stand-in runs and draws the same either way.
    static void setRunMode(RunMode mode);
    static void setIs2dRendererEnabled(bool enabled);
    static bool is2dRendererEnabled();

    static void setOnTheFlyBrandingEnabled(bool enabled);
    static bool isOnTheFlyBrandingEnabled();

    // The desktop UCaaS edition; the stand-in core is never it.
    static bool isDesktopUCaaSMode();
    // The UCaaS variant of the product, whose brand colours differ; off unless set.
    static bool isUCaaSVariant();
    static void setUCaaSVariant(bool on);

    // The carrier's stored application settings are brought to the current format (counted).
    static void upgradeKrwApplicationSettings();
    static int upgradeKrwApplicationSettingsCount();

    // The carrier's troubleshooting logging: 1 running, 2 expired, anything else none.
    static int getTroubleShootingStatus();
    static void setTroubleShootingStatus(int status);
    // The running troubleshooting period: its start (milliseconds since the epoch; 0 when none or
    // not a number) and its length in minutes.
    static qint64 getTroubleshootStartTimestamp();
    static void setTroubleshootStartTimestamp(qint64 msecsSinceEpoch);
    static int getTroubleShootingSessionTime();
    static void setTroubleShootingSessionTime(int minutes);

    // The phone number of the user who signed in last (digits), empty before any sign-in.
    static QString getLoginUsername();
    static void setLoginUsername(const QString& username);
    // The carrier's user data of the signed-in user, kept in the application settings file
    // (group "krw"): tokens, provisioning state, the user's names and company. Sign-out empties
    // them.
    static void setKrwAspToken(const QString& value);
    static void setKrwBCEProvisioningStatus(const QString& value);
    static void setKrwBCERequestEventId(const QString& value);
    static void setKrwDeviceNameChangeStatus(bool value);
    static void setKrwE911Status(const QString& value);
    static void setKrwPrId(const QString& value);
    static void setKrwUlmMEToken(const QString& value);
    static void setKrwUlmSysTime(const QString& value);
    static void setKrwUserCompany(const QString& value);
    static void setKrwUsername(const QString& value);
    static void setKrwUserPassword(const QString& value);
    static void setKrwUserPosition(const QString& value);
    // One of the values above by its name ("AspToken", "UlmMEToken", ...).
    static QVariant krwValue(const QString& name);
    // The stored softphone name of this device, and this device's PRID (its id with the carrier).
    static QString getKrwUserDeviceName();
    static void setKrwUserDeviceName(const QString& value);
    static QString getKrwPrId();
    // The user's name parts, kept beside the user name.
    static void setKrwUserNamePrefix(const QString& value);
    static void setKrwUserNameSuffix(const QString& value);
    static void setKrwUserFirstName(const QString& value);
    static void setKrwUserMiddleName(const QString& value);
    static void setKrwUserLastName(const QString& value);
    // Whether a changed device name needs a new login token; set by a test or the demo.
    static bool shouldRenewKrwUlmMEToken();
    static void setShouldRenewKrwUlmMEToken(bool renew);
    // The carrier's user-information hash (profile and emergency address), kept as application
    // setting 108.
    static QHash<QString, QVariant> getKrwUserInfoHash();
    static void setKrwUserInfo(const QString& key, const QString& value);
    static QHash<QString, QVariant> krwUserInfoHash() { return getKrwUserInfoHash(); }
    static void clearKrwUserInfoHash();

    // The carrier's help and forgot-password pages; empty when the carrier has none.
    static QString KHelpFileUrl;
    static QString KForgotPasswordUrl;
    // The support mailbox of the deployment; empty unless the deployment sets one.
    static QString KSupportEmailAddress;

    // The carrier's values of one user, kept in the user's local data (a null store reads the
    // defaults and keeps nothing): how often the onboarding screen was shown, whether the on-hold
    // hint was seen, the chat signature, the three quick responses and the attachment folder.
    static int getKrwOnboardingShownCount(Data::UserLocalDataDb* user);
    static void setKrwOnboardingShownCount(int count, Data::UserLocalDataDb* user);
    static bool getKrwOnHoldInfoShown(Data::UserLocalDataDb* user);
    static void setKrwOnHoldInfoShown(bool shown, Data::UserLocalDataDb* user);
    static bool getKrwSignatureState(Data::UserLocalDataDb* user);
    static void setKrwSignatureState(bool on, Data::UserLocalDataDb* user);
    static QString getKrwSignatureText(Data::UserLocalDataDb* user);
    static void setKrwSignatureText(const QString& text, Data::UserLocalDataDb* user);
    static QString getKrwFirstRespondMessage(Data::UserLocalDataDb* user);
    static QString getKrwSecondRespondMessage(Data::UserLocalDataDb* user);
    static QString getKrwThirdRespondMessage(Data::UserLocalDataDb* user);
    static void saveKrwFirstRespondMessage(const QString& text, Data::UserLocalDataDb* user);
    static void saveKrwSecondRespondMessage(const QString& text, Data::UserLocalDataDb* user);
    static void saveKrwThirdRespondMessage(const QString& text, Data::UserLocalDataDb* user);
    static QString getKrwAttachmentDownloadLocation(Data::UserLocalDataDb* user);
    static void saveKrwAttachmentDownloadLocation(const QString& path, Data::UserLocalDataDb* user);
    static bool getKrwAutoSaveVoicemails(Data::UserLocalDataDb* user);
    // Whether a remote source's contacts were synchronised once, and when last (milliseconds since
    // the epoch; 0 when never), per user.
    static bool isGoogleContactsSyncDone(Data::UserLocalDataDb* user);
    static bool isOutlookContactsSyncDone(Data::UserLocalDataDb* user);
    static bool isTesselContactsSyncDone(Data::UserLocalDataDb* user);
    static qint64 getGoogleContactsSyncTimestamp(Data::UserLocalDataDb* user);
    static qint64 getOutlookContactsSyncTimestamp(Data::UserLocalDataDb* user);
    static qint64 getTesselContactsSyncTimestamp(Data::UserLocalDataDb* user);
    // Records a finished synchronisation of a source ("googleContact", ...; other names: nothing).
    static void setRemoteContactsSynced(const QString& contactType, bool done, qint64 timestamp,
                                        Data::UserLocalDataDb* user);
    static void setKrwAutoSaveVoicemails(Data::UserLocalDataDb* user, bool& save);

    // The user's meeting rooms (user local data): the Confero and Zoom rooms' URL, greeting and
    // timestamp (milliseconds since the epoch, 0 when none), and three numbered custom rooms with
    // a name as well. The setters are the meetings panel's (and the tests').
    static QString getKrwOrvaneConferoConferencingUrl(Data::UserLocalDataDb* user);
    static void setKrwOrvaneConferoConferencingUrl(const QString& value, Data::UserLocalDataDb* user);
    static QString getKrwOrvaneConferoConferencingGreeting(Data::UserLocalDataDb* user);
    static void setKrwOrvaneConferoConferencingGreeting(const QString& value, Data::UserLocalDataDb* user);
    static qint64 getKrwOrvaneConferoTimestamp(Data::UserLocalDataDb* user);
    static void setKrwOrvaneConferoTimestamp(qint64 value, Data::UserLocalDataDb* user);
    static QString getKrwZoomConferencingUrl(Data::UserLocalDataDb* user);
    static void setKrwZoomConferencingUrl(const QString& value, Data::UserLocalDataDb* user);
    static QString getKrwZoomConferencingGreeting(Data::UserLocalDataDb* user);
    static void setKrwZoomConferencingGreeting(const QString& value, Data::UserLocalDataDb* user);
    static qint64 getKrwZoomTimestamp(Data::UserLocalDataDb* user);
    static void setKrwZoomTimestamp(qint64 value, Data::UserLocalDataDb* user);
    static QString getKrwCustomMeeting1Name(Data::UserLocalDataDb* user);
    static void setKrwCustomMeeting1Name(const QString& value, Data::UserLocalDataDb* user);
    static QString getKrwCustomMeeting1Url(Data::UserLocalDataDb* user);
    static void setKrwCustomMeeting1Url(const QString& value, Data::UserLocalDataDb* user);
    static QString getKrwCustomMeeting1Greeting(Data::UserLocalDataDb* user);
    static void setKrwCustomMeeting1Greeting(const QString& value, Data::UserLocalDataDb* user);
    static qint64 getKrwCustomMeeting1Timestamp(Data::UserLocalDataDb* user);
    static void setKrwCustomMeeting1Timestamp(qint64 value, Data::UserLocalDataDb* user);
    static QString getKrwCustomMeeting2Name(Data::UserLocalDataDb* user);
    static void setKrwCustomMeeting2Name(const QString& value, Data::UserLocalDataDb* user);
    static QString getKrwCustomMeeting2Url(Data::UserLocalDataDb* user);
    static void setKrwCustomMeeting2Url(const QString& value, Data::UserLocalDataDb* user);
    static QString getKrwCustomMeeting2Greeting(Data::UserLocalDataDb* user);
    static void setKrwCustomMeeting2Greeting(const QString& value, Data::UserLocalDataDb* user);
    static qint64 getKrwCustomMeeting2Timestamp(Data::UserLocalDataDb* user);
    static void setKrwCustomMeeting2Timestamp(qint64 value, Data::UserLocalDataDb* user);
    static QString getKrwCustomMeeting3Name(Data::UserLocalDataDb* user);
    static void setKrwCustomMeeting3Name(const QString& value, Data::UserLocalDataDb* user);
    static QString getKrwCustomMeeting3Url(Data::UserLocalDataDb* user);
    static void setKrwCustomMeeting3Url(const QString& value, Data::UserLocalDataDb* user);
    static QString getKrwCustomMeeting3Greeting(Data::UserLocalDataDb* user);
    static void setKrwCustomMeeting3Greeting(const QString& value, Data::UserLocalDataDb* user);
    static qint64 getKrwCustomMeeting3Timestamp(Data::UserLocalDataDb* user);
    static void setKrwCustomMeeting3Timestamp(qint64 value, Data::UserLocalDataDb* user);

    // Settings of the application kind (numeric keys with defaults).
    static ApplicationSettings& applicationSettings();

    // The editions of the product: the plenar desktop mode and the desktop variant (the desktop
    // variant is the stand-in's default), and the access code the edition was activated with
    // (empty unless set).
    static bool isDesktopPlenarMode();
    static void setDesktopPlenarMode(bool on);
    static bool isDesktopVariant();
    static void setDesktopVariant(bool on);
    static QString getAccessCode();
    static void setAccessCode(const QString& code);

    // Back to the state of a fresh process (for tests).
    static void reset();

private:
    int m_Kind;
    Data::UserLocalDataDb* m_UserData;
};

} // namespace Setting
} // namespace Ulm
