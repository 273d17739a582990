#include "outside/ulm/Setting/Settings.h"

#include "outside/ulm/Data/UserLocalDataDb.h"

#include "outside/ulm/Setting/ApplicationSettings.h"
#include "outside/ulm/Setting/SettingsNotifier.h"

#include <QDir>
#include <QHash>

namespace Ulm {
namespace Setting {
namespace {

struct State {
    QHash<int, QString> paths;
    bool onTheFlyBranding = true;
    bool ucaasVariant = false;
    int krwUpgrades = 0;
    QString loginUsername;
    bool convocatVariant = false;
    bool desktopPlenarMode = false;
    bool desktopVariant = true;
    QString accessCode;
};

State& state()
{
    static State s;
    return s;
}

} // namespace

QString Settings::KHelpFileUrl = QStringLiteral("https://help.example.com/tessel/index.html");
QString Settings::KForgotPasswordUrl;
QString Settings::KSupportEmailAddress;
int Settings::KChatMaxMessageLength = 3000;

Settings::Settings(int kind, Data::UserLocalDataDb* userData, QObject*)
    : m_Kind(kind)
    , m_UserData(kind == SettingKey::User ? userData : nullptr)
{
}

QVariant Settings::value(const SettingKey& key, const QVariant& defaultValue, bool, bool) const
{
    switch (m_Kind) {
    case SettingKey::User:
        return m_UserData ? m_UserData->userSetting(key.number(), defaultValue) : defaultValue;
    case SettingKey::Application:
        return applicationSettings().value(key.number(), defaultValue);
    case SettingKey::Proxy:
        return proxySettings().value(key.number(), defaultValue);
    default:
        return defaultValue;
    }
}

void Settings::setValue(const SettingKey& key, const QVariant& value)
{
    switch (m_Kind) {
    case SettingKey::User:
        if (m_UserData)
            m_UserData->setUserSetting(key.number(), value);
        break;
    case SettingKey::Application:
        applicationSettings().setValue(key.number(), value);
        break;
    case SettingKey::Proxy:
        proxySettings().setValue(key.number(), value);
        break;
    default:
        break;
    }
}

SettingsNotifier* Settings::getNotifier()
{
    return SettingsNotifier::instance();
}

ApplicationSettings& Settings::proxySettings()
{
    static ApplicationSettings settings(SettingKey::Proxy);
    return settings;
}

bool Settings::isConvocatVariant()
{
    return state().convocatVariant;
}

void Settings::setConvocatVariant(bool on)
{
    state().convocatVariant = on;
}

QString Settings::getLoginUsername()
{
    return state().loginUsername;
}

void Settings::setLoginUsername(const QString& username)
{
    state().loginUsername = username;
}

namespace {

void setKrw(const char* name, const QVariant& value)
{
    Settings::applicationSettings().setNamedValue(QStringLiteral("krw/") + QLatin1String(name), value);
}

} // namespace

void Settings::setKrwAspToken(const QString& value) { setKrw("AspToken", value); }
void Settings::setKrwBCEProvisioningStatus(const QString& value) { setKrw("BCEProvisioningStatus", value); }
void Settings::setKrwBCERequestEventId(const QString& value) { setKrw("BCERequestEventId", value); }
void Settings::setKrwDeviceNameChangeStatus(bool value) { setKrw("DeviceNameChangeStatus", value); }
void Settings::setKrwE911Status(const QString& value) { setKrw("E911Status", value); }
void Settings::setKrwPrId(const QString& value) { setKrw("PrId", value); }
void Settings::setKrwUlmMEToken(const QString& value) { setKrw("UlmMEToken", value); }
void Settings::setKrwUlmSysTime(const QString& value) { setKrw("UlmSysTime", value); }
void Settings::setKrwUserCompany(const QString& value) { setKrw("UserCompany", value); }
void Settings::setKrwUsername(const QString& value) { setKrw("Username", value); }
void Settings::setKrwUserPassword(const QString& value) { setKrw("UserPassword", value); }
void Settings::setKrwUserPosition(const QString& value) { setKrw("UserPosition", value); }

QVariant Settings::krwValue(const QString& name)
{
    return applicationSettings().namedValue(QStringLiteral("krw/") + name);
}

namespace {
const int kUserInfoKey = 108;
bool renewToken = false;
} // namespace

QString Settings::getKrwUserDeviceName() { return krwValue(QStringLiteral("UserDeviceName")).toString(); }
void Settings::setKrwUserDeviceName(const QString& value) { setKrw("UserDeviceName", value); }
QString Settings::getKrwPrId() { return krwValue(QStringLiteral("PrId")).toString(); }
void Settings::setKrwUserNamePrefix(const QString& value) { setKrw("UserNamePrefix", value); }
void Settings::setKrwUserNameSuffix(const QString& value) { setKrw("UserNameSuffix", value); }
void Settings::setKrwUserFirstName(const QString& value) { setKrw("UserFirstName", value); }
void Settings::setKrwUserMiddleName(const QString& value) { setKrw("UserMiddleName", value); }
void Settings::setKrwUserLastName(const QString& value) { setKrw("UserLastName", value); }
bool Settings::shouldRenewKrwUlmMEToken() { return renewToken; }
void Settings::setShouldRenewKrwUlmMEToken(bool renew) { renewToken = renew; }

QHash<QString, QVariant> Settings::getKrwUserInfoHash()
{
    return applicationSettings().value(kUserInfoKey).toHash();
}

void Settings::setKrwUserInfo(const QString& key, const QString& value)
{
    QHash<QString, QVariant> info = getKrwUserInfoHash();
    info.insert(key, value);
    applicationSettings().setValue(kUserInfoKey, info);
}

void Settings::clearKrwUserInfoHash()
{
    applicationSettings().remove(kUserInfoKey);
}

void Settings::setPath(int kind, const QString& path)
{
    state().paths.insert(kind, path);
    // The application settings live in an ini file in the writable data folder.
    if (kind == 1) {
        applicationSettings().setFile(path.isEmpty() ? QString()
                                                     : QDir(path).filePath(QStringLiteral("application_setting.ini")));
        proxySettings().setFile(path.isEmpty() ? QString() : QDir(path).filePath(QStringLiteral("proxy_setting.ini")));
    }
}

QString Settings::path(int kind)
{
    return state().paths.value(kind);
}

void Settings::setRunMode(RunMode)
{
}

namespace {
bool renderer2d = false;
}

void Settings::setIs2dRendererEnabled(bool enabled)
{
    renderer2d = enabled;
}

bool Settings::is2dRendererEnabled()
{
    return renderer2d;
}

void Settings::setOnTheFlyBrandingEnabled(bool enabled)
{
    state().onTheFlyBranding = enabled;
}

bool Settings::isOnTheFlyBrandingEnabled()
{
    return state().onTheFlyBranding;
}

bool Settings::isDesktopUCaaSMode()
{
    return false;
}

bool Settings::isUCaaSVariant()
{
    return state().ucaasVariant;
}

void Settings::setUCaaSVariant(bool on)
{
    state().ucaasVariant = on;
}

void Settings::upgradeKrwApplicationSettings()
{
    ++state().krwUpgrades;
}

int Settings::upgradeKrwApplicationSettingsCount()
{
    return state().krwUpgrades;
}

// The troubleshooting period lives in the application settings file, so a restart finds it.
int Settings::getTroubleShootingStatus()
{
    return applicationSettings().namedValue(QStringLiteral("troubleshoot/Status"), 0).toInt();
}

void Settings::setTroubleShootingStatus(int status)
{
    applicationSettings().setNamedValue(QStringLiteral("troubleshoot/Status"), status);
}

qint64 Settings::getTroubleshootStartTimestamp()
{
    return applicationSettings().namedValue(QStringLiteral("troubleshoot/StartTimestamp"), 0).toLongLong();
}

void Settings::setTroubleshootStartTimestamp(qint64 msecsSinceEpoch)
{
    applicationSettings().setNamedValue(QStringLiteral("troubleshoot/StartTimestamp"), msecsSinceEpoch);
}

int Settings::getTroubleShootingSessionTime()
{
    return applicationSettings().namedValue(QStringLiteral("troubleshoot/SessionTime"), 0).toInt();
}

void Settings::setTroubleShootingSessionTime(int minutes)
{
    applicationSettings().setNamedValue(QStringLiteral("troubleshoot/SessionTime"), minutes);
}

ApplicationSettings& Settings::applicationSettings()
{
    static ApplicationSettings settings;
    return settings;
}

bool Settings::isDesktopPlenarMode()
{
    return state().desktopPlenarMode;
}

void Settings::setDesktopPlenarMode(bool on)
{
    state().desktopPlenarMode = on;
}

bool Settings::isDesktopVariant()
{
    return state().desktopVariant;
}

void Settings::setDesktopVariant(bool on)
{
    state().desktopVariant = on;
}

QString Settings::getAccessCode()
{
    return state().accessCode;
}

void Settings::setAccessCode(const QString& code)
{
    state().accessCode = code;
}

void Settings::reset()
{
    state() = State();
    renewToken = false;
    applicationSettings().setFile(QString());
    applicationSettings().clear();
    proxySettings().setFile(QString());
    proxySettings().clear();
}

namespace {

QVariant userValue(Data::UserLocalDataDb* user, const char* name, const QVariant& defaultValue)
{
    return user ? user->namedValue(QLatin1String(name), defaultValue) : defaultValue;
}

void setUserValue(Data::UserLocalDataDb* user, const char* name, const QVariant& value)
{
    if (user)
        user->setNamedValue(QLatin1String(name), value);
}

} // namespace

int Settings::getKrwOnboardingShownCount(Data::UserLocalDataDb* user)
{
    return userValue(user, "OnboardingShownCount", 0).toInt();
}
void Settings::setKrwOnboardingShownCount(int count, Data::UserLocalDataDb* user)
{
    setUserValue(user, "OnboardingShownCount", count);
}
bool Settings::getKrwOnHoldInfoShown(Data::UserLocalDataDb* user)
{
    return userValue(user, "OnHoldInfoShown", false).toBool();
}
void Settings::setKrwOnHoldInfoShown(bool shown, Data::UserLocalDataDb* user)
{
    setUserValue(user, "OnHoldInfoShown", shown);
}
bool Settings::getKrwSignatureState(Data::UserLocalDataDb* user)
{
    return userValue(user, "SignatureState", false).toBool();
}
void Settings::setKrwSignatureState(bool on, Data::UserLocalDataDb* user)
{
    setUserValue(user, "SignatureState", on);
}
QString Settings::getKrwSignatureText(Data::UserLocalDataDb* user)
{
    return userValue(user, "SignatureText", QString()).toString();
}
void Settings::setKrwSignatureText(const QString& text, Data::UserLocalDataDb* user)
{
    setUserValue(user, "SignatureText", text);
}
QString Settings::getKrwFirstRespondMessage(Data::UserLocalDataDb* user)
{
    return userValue(user, "FirstRespondMessage", QString()).toString();
}
QString Settings::getKrwSecondRespondMessage(Data::UserLocalDataDb* user)
{
    return userValue(user, "SecondRespondMessage", QString()).toString();
}
QString Settings::getKrwThirdRespondMessage(Data::UserLocalDataDb* user)
{
    return userValue(user, "ThirdRespondMessage", QString()).toString();
}
void Settings::saveKrwFirstRespondMessage(const QString& text, Data::UserLocalDataDb* user)
{
    setUserValue(user, "FirstRespondMessage", text);
}
void Settings::saveKrwSecondRespondMessage(const QString& text, Data::UserLocalDataDb* user)
{
    setUserValue(user, "SecondRespondMessage", text);
}
void Settings::saveKrwThirdRespondMessage(const QString& text, Data::UserLocalDataDb* user)
{
    setUserValue(user, "ThirdRespondMessage", text);
}
QString Settings::getKrwAttachmentDownloadLocation(Data::UserLocalDataDb* user)
{
    return userValue(user, "AttachmentDownloadLocation", QString()).toString();
}
void Settings::saveKrwAttachmentDownloadLocation(const QString& path, Data::UserLocalDataDb* user)
{
    setUserValue(user, "AttachmentDownloadLocation", path);
}
bool Settings::getKrwAutoSaveVoicemails(Data::UserLocalDataDb* user)
{
    return userValue(user, "AutoSaveVoicemails", false).toBool();
}
void Settings::setKrwAutoSaveVoicemails(Data::UserLocalDataDb* user, bool& save)
{
    setUserValue(user, "AutoSaveVoicemails", save);
}

} // namespace Setting
} // namespace Ulm
