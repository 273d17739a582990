/*
 * Gives the program one access point to its settings, which end up in one of three places.
 * Run-time flags, paths and the login name sit in process memory; application and proxy values go
 * to two ApplicationSettings stores; per-user values go to the UserLocalDataDb the caller passes
 * in. setPath() with kind 1 ties the two stores to their ini files and has to come before values
 * meant to last are set, because binding replaces what is in memory. reset() empties and unbinds
 * both stores and puts State back to its defaults.
 */
#include "outside/ulm/Setting/Settings.h"

#include "outside/ulm/Data/UserLocalDataDb.h"

#include "outside/ulm/Setting/ApplicationSettings.h"
#include "outside/ulm/Setting/SettingsNotifier.h"

#include <QDir>
#include <QHash>

namespace Ulm {
namespace Setting {
namespace {

// Values for the whole process that are not written to disk. The initialisers are also what
// reset() goes back to, so a new member needs its default here; on-the-fly branding and the
// desktop variant start as true.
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

// The object is built on the first call, so it is ready even when a static initialiser elsewhere
// asks for it.
State& state()
{
    static State s;
    return s;
}

} // namespace

// These four can be changed at run time and lie outside State, so reset() leaves them as they are.
QString Settings::KHelpFileUrl = QStringLiteral("https://help.example.com/tessel/index.html");
QString Settings::KForgotPasswordUrl;
QString Settings::KSupportEmailAddress;
int Settings::KChatMaxMessageLength = 3000;

// The user database is kept only for the User kind; for the others m_UserData is null, and value()
// and setValue() do not look at it. The QObject argument is unused.
Settings::Settings(int kind, Data::UserLocalDataDb* userData, QObject*)
    : m_Kind(kind)
    , m_UserData(kind == SettingKey::User ? userData : nullptr)
{
}

// The store is chosen by the kind this object was built with, and only the number is taken from
// the key: a User object given ApplicationKey(7) reads user setting 7. The two unnamed flags have
// no effect. A missing database, or a kind without a store such as Install, yields the default.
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

// Makes the same choice as value(). Application and proxy changes are reported to the notifier by
// their store. With no database, or for a kind without a store, the value is dropped.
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

// The same instance the ApplicationSettings stores report to, so a listener also hears of numeric
// changes made directly on the stores.
SettingsNotifier* Settings::getNotifier()
{
    return SettingsNotifier::instance();
}

// One store for the whole process, built on the first call. The kind passed here selects the
// "proxy" ini group and marks the store's change reports.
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

// Puts the value in the application store under "krw/", so "PrId" is kept as "krw/PrId". Named
// values are written to the ini file when one is bound but, unlike numeric keys, cause no change
// report.
void setKrw(const char* name, const QVariant& value)
{
    Settings::applicationSettings().setNamedValue(QStringLiteral("krw/") + QLatin1String(name), value);
}

} // namespace

// The setters below differ only in the name they pass. That name is the key in the ini file, so
// changing one cuts off the value already stored under the old spelling.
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

// Reads back what setKrw() stored; the name comes without the "krw/" prefix. A name that was not
// set gives an invalid QVariant, which toString() in the getters turns into an empty string.
QVariant Settings::krwValue(const QString& name)
{
    return applicationSettings().namedValue(QStringLiteral("krw/") + name);
}

namespace {
// Numeric key under which the whole user info hash is kept as one value.
const int kUserInfoKey = 108;
// Held in memory only and outside State, so reset() has to clear it separately.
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

// Returns a copy, empty when nothing is stored; a change to it reaches the store only through
// setKrwUserInfo().
QHash<QString, QVariant> Settings::getKrwUserInfoHash()
{
    return applicationSettings().value(kUserInfoKey).toHash();
}

// The fields share one stored value, so changing one means reading the whole hash, replacing the
// entry and storing the hash again. Other fields are kept. Because key 108 is numeric, each call
// sends a change report that carries the whole hash.
void Settings::setKrwUserInfo(const QString& key, const QString& value)
{
    QHash<QString, QVariant> info = getKrwUserInfoHash();
    info.insert(key, value);
    applicationSettings().setValue(kUserInfoKey, info);
}

// Drops the key itself rather than storing an empty hash, and so sends no change report.
void Settings::clearKrwUserInfoHash()
{
    applicationSettings().remove(kUserInfoKey);
}

// Records the folder for any kind, but only kind 1 touches the ini files. With "/data" the stores
// bind to "/data/application_setting.ini" and "/data/proxy_setting.ini", and what those files hold
// takes the place of the values in memory. An empty path unbinds both stores and keeps their
// values.
void Settings::setPath(int kind, const QString& path)
{
    state().paths.insert(kind, path);
    // The application settings live in an ini file in the writable data folder.
    if (kind == 1) {
        // The empty path is handled apart because QDir treats it as the current directory, which
        // would bind the store to a file there.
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
    // A number loaded from an ini file comes back as a string; toInt() makes "2" from the file and
    // 2 set in this run read alike.
    return applicationSettings().namedValue(QStringLiteral("troubleshoot/Status"), 0).toInt();
}

void Settings::setTroubleShootingStatus(int status)
{
    applicationSettings().setNamedValue(QStringLiteral("troubleshoot/Status"), status);
}

qint64 Settings::getTroubleshootStartTimestamp()
{
    // Milliseconds since the epoch do not fit an int (1700000000000 is far above 2147483647),
    // hence toLongLong().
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

// The default kind gives the "application" ini group. The object is rebound and cleared but not
// replaced during the run, so a reference to it stays usable across setPath() and reset().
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
    // Unbinding alone keeps the values in memory, so clear() is needed too. The ini files stay on
    // disk as they were, and values set after this live in memory until setPath() binds a file
    // again.
    applicationSettings().setFile(QString());
    applicationSettings().clear();
    proxySettings().setFile(QString());
    proxySettings().clear();
}

namespace {

// Behind the per-user getters below: with a null user the caller's default is the answer, so they
// need no check of their own.
QVariant userValue(Data::UserLocalDataDb* user, const char* name, const QVariant& defaultValue)
{
    return user ? user->namedValue(QLatin1String(name), defaultValue) : defaultValue;
}

// With a null user the value is dropped without a sign to the caller, and the matching getter goes
// on returning its default.
void setUserValue(Data::UserLocalDataDb* user, const char* name, const QVariant& value)
{
    if (user)
        user->setNamedValue(QLatin1String(name), value);
}

} // namespace

// From here on a getter and its setter meet only through the literal name they pass. The two must
// match exactly: a misspelt name compiles and simply reads as the default.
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
// An empty result means that no folder has been stored; picking a fallback is left to the caller.
QString Settings::getKrwAttachmentDownloadLocation(Data::UserLocalDataDb* user)
{
    return userValue(user, "AttachmentDownloadLocation", QString()).toString();
}
void Settings::saveKrwAttachmentDownloadLocation(const QString& path, Data::UserLocalDataDb* user)
{
    setUserValue(user, "AttachmentDownloadLocation", path);
}
// These flags and the timestamps below have no setters of their own; setRemoteContactsSynced()
// writes each pair under the same names.
bool Settings::isGoogleContactsSyncDone(Data::UserLocalDataDb* user) { return userValue(user, "GoogleContactsSyncDone", false).toBool(); }
bool Settings::isOutlookContactsSyncDone(Data::UserLocalDataDb* user) { return userValue(user, "OutlookContactsSyncDone", false).toBool(); }
bool Settings::isTesselContactsSyncDone(Data::UserLocalDataDb* user) { return userValue(user, "TesselContactsSyncDone", false).toBool(); }
qint64 Settings::getGoogleContactsSyncTimestamp(Data::UserLocalDataDb* user) { return userValue(user, "GoogleContactsSyncTimestamp", 0).toLongLong(); }
qint64 Settings::getOutlookContactsSyncTimestamp(Data::UserLocalDataDb* user) { return userValue(user, "OutlookContactsSyncTimestamp", 0).toLongLong(); }
qint64 Settings::getTesselContactsSyncTimestamp(Data::UserLocalDataDb* user) { return userValue(user, "TesselContactsSyncTimestamp", 0).toLongLong(); }
void Settings::setRemoteContactsSynced(const QString& contactType, bool done, qint64 timestamp, Data::UserLocalDataDb* user)
{
    // Lower case makes the match ignore case: "GoogleContact" and "googlecontact" both select the
    // Google pair.
    const QString type = contactType.toLower();
    const char* doneKey = nullptr;
    const char* timeKey = nullptr;
    if (type == QLatin1String("googlecontact")) {
        doneKey = "GoogleContactsSyncDone";
        timeKey = "GoogleContactsSyncTimestamp";
    } else if (type == QLatin1String("outlookcontact")) {
        doneKey = "OutlookContactsSyncDone";
        timeKey = "OutlookContactsSyncTimestamp";
    } else if (type == QLatin1String("tesselcontact")) {
        doneKey = "TesselContactsSyncDone";
        timeKey = "TesselContactsSyncTimestamp";
    } else {
        // An unknown type changes nothing, so the two names are set whenever the writes below are
        // reached.
        return;
    }
    // The time is stored even when done is false, so a timestamp alone does not tell that a sync
    // was completed.
    setUserValue(user, doneKey, done);
    setUserValue(user, timeKey, timestamp);
}
bool Settings::getKrwAutoSaveVoicemails(Data::UserLocalDataDb* user)
{
    return userValue(user, "AutoSaveVoicemails", false).toBool();
}
// The flag is only read here. As a non-const reference it needs a variable, not a literal such as
// true, and the user comes first, unlike in the other per-user setters.
void Settings::setKrwAutoSaveVoicemails(Data::UserLocalDataDb* user, bool& save)
{
    setUserValue(user, "AutoSaveVoicemails", save);
}

// The stored name is shorter than the method's: the value is found under "ConferoConferencingUrl".
QString Settings::getKrwOrvaneConferoConferencingUrl(Data::UserLocalDataDb* user) { return userValue(user, "ConferoConferencingUrl", QString()).toString(); }
void Settings::setKrwOrvaneConferoConferencingUrl(const QString& value, Data::UserLocalDataDb* user) { setUserValue(user, "ConferoConferencingUrl", value); }
QString Settings::getKrwOrvaneConferoConferencingGreeting(Data::UserLocalDataDb* user) { return userValue(user, "ConferoConferencingGreeting", QString()).toString(); }
void Settings::setKrwOrvaneConferoConferencingGreeting(const QString& value, Data::UserLocalDataDb* user) { setUserValue(user, "ConferoConferencingGreeting", value); }
// The time is whatever the caller gives; storing a new URL or greeting does not update it.
qint64 Settings::getKrwOrvaneConferoTimestamp(Data::UserLocalDataDb* user) { return userValue(user, "ConferoTimestamp", 0).toLongLong(); }
void Settings::setKrwOrvaneConferoTimestamp(qint64 value, Data::UserLocalDataDb* user) { setUserValue(user, "ConferoTimestamp", value); }
// The Zoom entries repeat the same three fields under their own prefix, so changing one service
// leaves the other alone.
QString Settings::getKrwZoomConferencingUrl(Data::UserLocalDataDb* user) { return userValue(user, "ZoomConferencingUrl", QString()).toString(); }
void Settings::setKrwZoomConferencingUrl(const QString& value, Data::UserLocalDataDb* user) { setUserValue(user, "ZoomConferencingUrl", value); }
QString Settings::getKrwZoomConferencingGreeting(Data::UserLocalDataDb* user) { return userValue(user, "ZoomConferencingGreeting", QString()).toString(); }
void Settings::setKrwZoomConferencingGreeting(const QString& value, Data::UserLocalDataDb* user) { setUserValue(user, "ZoomConferencingGreeting", value); }
qint64 Settings::getKrwZoomTimestamp(Data::UserLocalDataDb* user) { return userValue(user, "ZoomTimestamp", 0).toLongLong(); }
void Settings::setKrwZoomTimestamp(qint64 value, Data::UserLocalDataDb* user) { setUserValue(user, "ZoomTimestamp", value); }
// Three numbered meetings follow, each with a name, URL, greeting and timestamp. The number is
// part of the stored name, so "CustomMeeting1Url" and "CustomMeeting2Url" are independent, and a
// further meeting would need its own eight methods.
QString Settings::getKrwCustomMeeting1Name(Data::UserLocalDataDb* user) { return userValue(user, "CustomMeeting1Name", QString()).toString(); }
void Settings::setKrwCustomMeeting1Name(const QString& value, Data::UserLocalDataDb* user) { setUserValue(user, "CustomMeeting1Name", value); }
QString Settings::getKrwCustomMeeting1Url(Data::UserLocalDataDb* user) { return userValue(user, "CustomMeeting1Url", QString()).toString(); }
void Settings::setKrwCustomMeeting1Url(const QString& value, Data::UserLocalDataDb* user) { setUserValue(user, "CustomMeeting1Url", value); }
QString Settings::getKrwCustomMeeting1Greeting(Data::UserLocalDataDb* user) { return userValue(user, "CustomMeeting1Greeting", QString()).toString(); }
void Settings::setKrwCustomMeeting1Greeting(const QString& value, Data::UserLocalDataDb* user) { setUserValue(user, "CustomMeeting1Greeting", value); }
qint64 Settings::getKrwCustomMeeting1Timestamp(Data::UserLocalDataDb* user) { return userValue(user, "CustomMeeting1Timestamp", 0).toLongLong(); }
void Settings::setKrwCustomMeeting1Timestamp(qint64 value, Data::UserLocalDataDb* user) { setUserValue(user, "CustomMeeting1Timestamp", value); }
QString Settings::getKrwCustomMeeting2Name(Data::UserLocalDataDb* user) { return userValue(user, "CustomMeeting2Name", QString()).toString(); }
void Settings::setKrwCustomMeeting2Name(const QString& value, Data::UserLocalDataDb* user) { setUserValue(user, "CustomMeeting2Name", value); }
QString Settings::getKrwCustomMeeting2Url(Data::UserLocalDataDb* user) { return userValue(user, "CustomMeeting2Url", QString()).toString(); }
void Settings::setKrwCustomMeeting2Url(const QString& value, Data::UserLocalDataDb* user) { setUserValue(user, "CustomMeeting2Url", value); }
QString Settings::getKrwCustomMeeting2Greeting(Data::UserLocalDataDb* user) { return userValue(user, "CustomMeeting2Greeting", QString()).toString(); }
void Settings::setKrwCustomMeeting2Greeting(const QString& value, Data::UserLocalDataDb* user) { setUserValue(user, "CustomMeeting2Greeting", value); }
qint64 Settings::getKrwCustomMeeting2Timestamp(Data::UserLocalDataDb* user) { return userValue(user, "CustomMeeting2Timestamp", 0).toLongLong(); }
void Settings::setKrwCustomMeeting2Timestamp(qint64 value, Data::UserLocalDataDb* user) { setUserValue(user, "CustomMeeting2Timestamp", value); }
// As with the other two, a meeting that was not stored reads as empty strings and a timestamp of
// 0. No separate flag tells whether it is in use, so callers have to judge by the fields.
QString Settings::getKrwCustomMeeting3Name(Data::UserLocalDataDb* user) { return userValue(user, "CustomMeeting3Name", QString()).toString(); }
void Settings::setKrwCustomMeeting3Name(const QString& value, Data::UserLocalDataDb* user) { setUserValue(user, "CustomMeeting3Name", value); }
QString Settings::getKrwCustomMeeting3Url(Data::UserLocalDataDb* user) { return userValue(user, "CustomMeeting3Url", QString()).toString(); }
void Settings::setKrwCustomMeeting3Url(const QString& value, Data::UserLocalDataDb* user) { setUserValue(user, "CustomMeeting3Url", value); }
QString Settings::getKrwCustomMeeting3Greeting(Data::UserLocalDataDb* user) { return userValue(user, "CustomMeeting3Greeting", QString()).toString(); }
void Settings::setKrwCustomMeeting3Greeting(const QString& value, Data::UserLocalDataDb* user) { setUserValue(user, "CustomMeeting3Greeting", value); }
qint64 Settings::getKrwCustomMeeting3Timestamp(Data::UserLocalDataDb* user) { return userValue(user, "CustomMeeting3Timestamp", 0).toLongLong(); }
void Settings::setKrwCustomMeeting3Timestamp(qint64 value, Data::UserLocalDataDb* user) { setUserValue(user, "CustomMeeting3Timestamp", value); }

} // namespace Setting
} // namespace Ulm
