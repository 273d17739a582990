/*
 * Supplies the items of the general settings page and answers their requests for texts, values and
 * errors. populateSection picks a builder by section type; the builders create items, bind
 * switches to stored settings and connect the signals that carry out a change. The text methods
 * are driven by an item's text id, so the password strings, the language and the update channel
 * live in the handler and not in the items. A password change goes from the committed fields
 * through the session's password service and back to passwordChangeResult. Sections have to be
 * populated before the methods that use their items do any work.
 */
#include "ui/pc/Utils/Settings/GeneralPageHandler.h"

#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Configuration/Config.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/RegisterCallProtocol/RegisterCallProtocolHelper.h"
#include "outside/ulm/Rova/PasswordService.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/ApplicationSettings.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Utils/Credentials/CredentialsManager.h"
#include "outside/ulm/Utils/KeyHelper.h"
#include "outside/ulm/Utils/SettingsValueBool.h"
#include "outside/ulm/VersionUpdateControl/VersionUpdateHandler.h"
#include "ui/pc/Application.h"
#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/Utils/Checks.h"
#include "ui/pc/Utils/LanguageChangeHelper.h"
#include "ui/pc/Utils/LoginUiHelper.h"
#include "ui/pc/Utils/SessionStateWatcherEnabler.h"
#include "ui/pc/Utils/Settings/Helpers/RunOnStartup.h"
#include "ui/pc/Utils/Settings/SettingsConfig.h"
#include "ui/pc/Utils/Settings/SettingsItem.h"
#include "ui/pc/Utils/Settings/SettingsSection.h"
#include "ui/pc/Utils/SupportedLanguages.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/libqml/components/MainWindow.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QFile>

namespace Utils {
namespace Settings {
namespace {

using T = SettingsItemTextId;
using I = SettingsItemType;
using Ulm::Setting::ApplicationKey;
using Ulm::Setting::UserKey;
using Channel = Ulm::VersionUpdateControl::VersionUpdateData;

// storedLanguage reads and languageChanged writes under this one key, which is how a new choice is
// recognised as differing from the stored one.
const ApplicationKey kLanguageKey(54);
// Serves twice: as the language when nothing is stored yet, and as the one to load when the chosen
// code is not a supported language.
const char* const kDefaultLanguage = "en";
// The sub-session whose state enables the password change.
const int kNetworkSubSession = 2;
// The credentials whose password the service changes.
const Ulm::Utils::Credentials::Type kServiceCredentials = Ulm::Utils::Credentials::ROVA;

// A config that holds no configuration object counts as having the value off, so callers need no
// null check of their own.
bool configValue(const SettingsConfig& config, int key)
{
    return config.config() && config.config()->value(key).toBool();
}

// Reads the application settings on each call instead of caching, so languageChanged compares
// against what is really stored at that moment.
QString storedLanguage()
{
    return Ulm::Setting::Settings(Ulm::Setting::SettingKey::Application, nullptr)
        .value(kLanguageKey, QString::fromLatin1(kDefaultLanguage))
        .toString();
}

} // namespace

// The subscription is meant to go with event(), which handles the LanguageChange event.
GeneralPageHandler::GeneralPageHandler(QObject* parent)
    : PageContentProvider(parent)
{
    LanguageChangeHelper::Subscribe(this);
}

GeneralPageHandler::~GeneralPageHandler() = default;

// Null until populateUpdatePasswordSettings has created the item, which needs a session and
// configuration value 489. Callers have to check the result.
SettingsItem* GeneralPageHandler::updatePasswordItem() const
{
    return m_UpdatePasswordItem.data();
}

SettingsItem* GeneralPageHandler::currentPasswordItem() const
{
    return m_CurrentPasswordItem.data();
}

SettingsItem* GeneralPageHandler::newPasswordItem() const
{
    return m_NewPasswordItem.data();
}

SettingsItem* GeneralPageHandler::verifyNewPasswordItem() const
{
    return m_VerifyNewPasswordItem.data();
}

// Both the login section and the calling window section set this item, so it is the one from
// whichever of them was populated last.
SettingsItem* GeneralPageHandler::runOnStartupItem() const
{
    return m_RunOnStartupItem.data();
}

// Null as long as no drop-down has been created; populateUpdateChannelDropDown makes one only for
// two or more channels.
SettingsItem* GeneralPageHandler::updateChannelsDropdown() const
{
    return m_UpdateChannelsDropdown.data();
}

// Channel names are translated when they are put into m_UpdateChannels, so they would stay in the
// old language after a switch. Feeding the known channels back through onUpdateChannelsChanged
// translates them again and announces the new names. The event still goes to the base class
// afterwards.
bool GeneralPageHandler::event(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        onUpdateChannelsChanged(m_UpdateChannels.keys());
    return PageContentProvider::event(event);
}

void GeneralPageHandler::setActive(bool active)
{
    PageContentProvider::setActive(active);
    // onUpdateChannelsChanged changes only the map and the offered values. The drop-down itself is
    // added or removed here and when the section is populated, so a channel count that changed in
    // the meantime takes effect with this call.
    populateUpdateChannelDropDown();
}

// Entry point for building the page. The session-dependent members are refreshed first, because
// the login and password builders rely on the credentials manager and the state watcher being in
// place.
void GeneralPageHandler::populateSection(SettingsSection* section, const SettingsConfig& config, QObject* parent)
{
    Ulm::Sessions::SessionManagerBase* session = config.session();
    // A different credentials manager is the sign that the session changed. While it stays the
    // same, populating further sections keeps the existing watcher instead of creating one per
    // section.
    if (session && m_CredentialsManager.data() != session->getCredentialsManager()) {
        m_CredentialsManager = session->getCredentialsManager();
        m_SessionStateWatcherEnabler = new SessionStateWatcherEnabler(session, kNetworkSubSession, this);
    }
    // Checked after the session update, so a call with a null section still brings the session
    // members up to date.
    if (!section)
        return;
    using S = SettingsSectionType;
    switch (section->getType()) {
    case S::Language:
        populateLanguageSettings(section, parent);
        break;
    case S::Login:
        populateLoginSettings(section, config, parent);
        break;
    case S::UserProfile:
        section->addItem(new SettingsItem(I::UserProfile, this, T::ShowUserProfile, parent));
        break;
    case S::CallingWindow:
        populateCallingWindowSettings(section, config, parent);
        break;
    case S::Notifications:
        populateNotificationsSettings(section, config, parent);
        break;
    // A known type for which this handler adds no items; the case keeps it from reaching the
    // assertion below.
    case S::SpaceNotifications:
        break;
    case S::Appearance:
        populateAppearanceSettings(section, config, parent);
        break;
    case S::DeviceID:
        section->addItem(new SettingsItem(I::SelectableLabel, this, T::DeviceId, parent));
        break;
    case S::Accessibility:
        populateAccessibilitySettings(section, config, parent);
        break;
    case S::SoftwareUpdate:
        populateSoftwareUpdateSettings(section, config, parent);
        break;
    default:
        TESSEL_ASSERT_RETURN(false);
    }
}

// Creates a switch, ties it to a setting and adds it to the section. The returned item lets the
// caller connect more slots or read its state, and these connections come after the ones
// bindSwitch makes.
SettingsItem* GeneralPageHandler::addBoundSwitch(SettingsItemTextId::Value textId, const Ulm::Setting::SettingKey& key,
                                                 bool defaultValue, const SettingsConfig& config,
                                                 SettingsSection* section, QObject* parent, bool inverted)
{
    auto* item = new SettingsItem(I::SwitchWithColumn, this, textId, parent);
    // Only user keys are given the user's local data. For application keys a null pointer goes in,
    // which is why populateRememberPasswordSettings can pass an empty config.
    bindSwitch(item, key, defaultValue, key.kind() == Ulm::Setting::SettingKey::User ? config.userLocalData() : nullptr,
               inverted);
    section->addItem(item);
    return item;
}

// ---- Language -------------------------------------------------------------------------------

void GeneralPageHandler::populateLanguageSettings(SettingsSection* section, QObject* parent)
{
    // The drop-down holds no list itself: getValues and getText answer from m_Languages and
    // m_CurrentLanguage, which are filled below.
    auto* item = new SettingsItem(I::DropDown, this, T::Languages, parent);
    ULM_CONNECT(item, &SettingsItem::valueChanged, this, &GeneralPageHandler::languageChanged);
    section->addItem(item);
    const QString stored = storedLanguage();
    const QMap<QString, QString> names = I18N::languageNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        // A language is offered only if it has a display name and its translation is built into
        // the resources. For a code "de", the file :/translations/ui_de.qm must exist.
        if (it.value().isEmpty()
            || !QFile::exists(QStringLiteral(":/translations/ui_") + it.key() + QStringLiteral(".qm")))
            continue;
        // The map is turned round here, from display name to code, because the drop-down hands
        // back the display name.
        m_Languages.insert(it.value(), it.key());
        // If the stored code was filtered out above, m_CurrentLanguage keeps its former value, and
        // getText falls back to the first language when that value is not in the map.
        if (it.key() == stored)
            m_CurrentLanguage = it.value();
    }
}

// Applies a language picked by its display name: stores the code, then loads the matching
// translators. setText may already have put the same name into m_CurrentLanguage, so that member
// cannot tell whether anything changed; the stored code decides.
void GeneralPageHandler::languageChanged(const QString& language)
{
    if (language != m_CurrentLanguage && m_Languages.contains(language))
        m_CurrentLanguage = language;
    // An unknown name leaves m_CurrentLanguage alone, so the code is then that of the previous
    // language. It is empty only when the previous name is not in the map either.
    const QString code = m_Languages.value(m_CurrentLanguage);
    if (code.isEmpty()) {
        qCWarning(appUi).noquote() << "Unknown language choice ignored";
        return;
    }
    // Picking the stored language again ends here, without writing settings or reloading
    // translators.
    if (storedLanguage() == code)
        return;
    Ulm::Setting::Settings(Ulm::Setting::SettingKey::Application, nullptr).setValue(kLanguageKey, code);
    I18N::setInstallerLanguage(code);

    auto* app = qobject_cast<Application*>(QCoreApplication::instance());
    if (!ULM_CHECK(app))
        return;
    // The chosen code stays stored even when it is not supported; only the loaded files change.
    // With an unsupported code "xx", the setting holds "xx" while ui_en, qt_en and ui_custom_en
    // are loaded.
    const QString loaded = I18N::isSupportedLanguage(code) ? code : QString::fromLatin1(kDefaultLanguage);
    const QString folder = QStringLiteral(":/translations");
    app->setTranslator(TranslatorType::UiTranslator, QStringLiteral("ui_") + loaded, folder);
    app->setTranslator(TranslatorType::QtTranslator, QStringLiteral("qt_") + loaded, folder);
    app->setTranslator(TranslatorType::CustomTranslator, QStringLiteral("ui_custom_") + loaded, folder);
    app->setTranslator(TranslatorType::BrandingTranslator, QString(), QString());
}

// Returns an empty string for a display name that is not offered.
QString GeneralPageHandler::getLanguageCode(const QString& displayText)
{
    return m_Languages.value(displayText);
}

// ---- Login ----------------------------------------------------------------------------------

void GeneralPageHandler::populateLoginSettings(SettingsSection* section, const SettingsConfig& config, QObject* parent)
{
    // Filled by the first builder and read by the second, because automatic sign-in depends on the
    // remember switch. The order of these calls is also the order of the items in the section.
    SettingsItem* remember = nullptr;
    populateRememberPasswordSettings(section, parent, remember);
    populateSigninAutomaticallySettings(section, parent, remember);
    populateRunOnStartupSettings(section, parent);
    populateUpdatePasswordSettings(section, config, parent);
}

void GeneralPageHandler::populateRememberPasswordSettings(SettingsSection* section, QObject* parent,
                                                          SettingsItem*& rememberItem)
{
    rememberItem = addBoundSwitch(T::RememberPassword, ApplicationKey(25), false, SettingsConfig(), section, parent);
    // savePassword asserts that there is a credentials manager, so without one the switch only
    // changes its setting.
    if (m_CredentialsManager)
        ULM_CONNECT(rememberItem, &SettingsItem::onChanged, this, &GeneralPageHandler::savePassword);
}

void GeneralPageHandler::populateSigninAutomaticallySettings(SettingsSection* section, QObject* parent,
                                                             SettingsItem* rememberItem)
{
    auto* item = new SettingsItem(I::SwitchWithColumn, this, T::SignInAutomatically, parent);
    bindSwitch(item, ApplicationKey(24), false, nullptr);
    // Signing in automatically needs a remembered password, so the switch can be used only while
    // remembering is on.
    item->setEnabled(rememberItem && rememberItem->isOn());
    if (rememberItem) {
        // Turning remembering off also turns automatic sign-in off, not just grey, so it does not
        // stay on without a password. Turning it back on only enables the switch. With item as the
        // context object, Qt drops the connection when the item is destroyed.
        ULM_CONNECT(rememberItem, &SettingsItem::onChanged, item, [item](bool on) {
            item->setEnabled(on);
            if (!on)
                item->setOn(false);
        });
    }
    section->addItem(item);
}

void GeneralPageHandler::populateRunOnStartupSettings(SettingsSection* section, QObject* parent)
{
    auto* item = new SettingsItem(I::SwitchWithColumn, this, T::RunOnStartup, parent);
    // initRunOnStartup works on this member, so it has to be set before that call.
    m_RunOnStartupItem = item;
    auto* note = new SettingsItem(I::Label, this, T::None, item);
    item->addChildItem(note);
    item->setShowColumnContentAlways(true);
    initRunOnStartup();
    section->addItem(item);
}

void GeneralPageHandler::savePassword(bool on)
{
    TESSEL_ASSERT_RETURN(m_CredentialsManager);
    // The choice is set before the current credentials are added again, so that addCredentials
    // runs with the new choice in effect. If there are no current credentials, only the choice
    // changes.
    m_CredentialsManager->setSavePassword(on);
    Ulm::Utils::Credentials::UserCredentials credentials;
    if (m_CredentialsManager->getCurrentCredentials(credentials))
        m_CredentialsManager->addCredentials(credentials);
}

// ---- Password change ------------------------------------------------------------------------

void GeneralPageHandler::populateUpdatePasswordSettings(SettingsSection* section, const SettingsConfig& config,
                                                        QObject* parent)
{
    Ulm::Sessions::SessionManagerBase* session = config.session();
    if (!session || !configValue(config, 489))
        return;
    auto* item = new SettingsItem(I::SwitchWithColumn, this, T::UpdatePassword, parent);
    // The input fields and the link below become children of this item, and
    // addUpdatePasswordInputField takes it from the member, so it must be set first.
    m_UpdatePasswordItem = item;
    ULM_CONNECT(item, &SettingsItem::onChanged, this, &GeneralPageHandler::passwordUpdateSwitchChanged);
    if (m_SessionStateWatcherEnabler)
        m_SessionStateWatcherEnabler->connect(item);
    section->addItem(item);

    // The session's password service does the change and reports back here.
    Ulm::Rova::PasswordService* service = session->getPasswordService();
    // The handler outlives single populate calls, and the section can be built again for the same
    // session. Unique connections keep one commit from requesting the change twice and one answer
    // from being handled twice.
    ULM_CONNECT(this, &GeneralPageHandler::updatePassword, service, &Ulm::Rova::PasswordService::updatePassword,
                Qt::UniqueConnection);
    ULM_CONNECT(service, &Ulm::Rova::PasswordService::passwordChangeResult, this,
                &GeneralPageHandler::passwordChangeResult, Qt::UniqueConnection);

    addUpdatePasswordInputField(m_CurrentPasswordItem, T::CurrentPassword);
    // An address of blanks only counts as none, and the link is then left out. Otherwise it sits
    // between the current and the new password, following the order in which children are added.
    if (!Ulm::Setting::Settings::KForgotPasswordUrl.trimmed().isEmpty()) {
        auto* link = new SettingsItem(I::Link, this, T::ForgotPassword, item);
        ULM_CONNECT(link, &SettingsItem::clicked, this, &GeneralPageHandler::forgotPasswordClicked);
        item->addChildItem(link);
    }
    addUpdatePasswordInputField(m_NewPasswordItem, T::NewPassword);
    // The new password and its repetition start disabled; checkPassword enables them as the fields
    // before them are filled.
    m_NewPasswordItem->setEnabled(false);
    addUpdatePasswordInputField(m_VerifyNewPasswordItem, T::VerifyNewPassword);
    m_VerifyNewPasswordItem->setEnabled(false);
}

// Creates one password field and stores it through the reference in the caller's member. Typing
// leads to checkPassword, which only enables fields, while a committed value leads to
// checkAndUpdatePassword, which can start the change.
void GeneralPageHandler::addUpdatePasswordInputField(QPointer<SettingsItem>& item, SettingsItemTextId::Value textId)
{
    auto* field = new SettingsItem(I::PasswordInputField, this, textId, m_UpdatePasswordItem.data());
    item = field;
    ULM_CONNECT(field, &SettingsItem::editedTextChanged, this, &GeneralPageHandler::checkPassword);
    ULM_CONNECT(field, &SettingsItem::valueChanged, this, &GeneralPageHandler::checkAndUpdatePassword);
    m_UpdatePasswordItem->addChildItem(field);
}

// Enables the fields step by step from what is being typed, before it is committed. With a current
// password "abc" and no new one, the new field is enabled and the repetition is not. Emptying the
// current password disables both again.
void GeneralPageHandler::checkPassword()
{
    TESSEL_ASSERT_RETURN(m_CurrentPasswordItem && m_NewPasswordItem && m_VerifyNewPasswordItem);
    const bool hasCurrent = !m_CurrentPasswordItem->getEditedText().isEmpty();
    const bool hasNew = !m_NewPasswordItem->getEditedText().isEmpty();
    // Set only on a real difference, since this runs with each edit.
    if (m_NewPasswordItem->isEnabled() != hasCurrent)
        m_NewPasswordItem->setEnabled(hasCurrent);
    if (m_VerifyNewPasswordItem->isEnabled() != (hasCurrent && hasNew))
        m_VerifyNewPasswordItem->setEnabled(hasCurrent && hasNew);
}

// Runs when any of the three fields is committed and works on the strings stored by setText, not
// on the text being edited. With current "old1" and new "new2", committing "new3" as the
// repetition shows the mismatch, while committing "new2" starts the change. Nothing happens while
// the switch is off or the current password is missing.
void GeneralPageHandler::checkAndUpdatePassword()
{
    TESSEL_ASSERT_RETURN(m_UpdatePasswordItem && m_NewPasswordItem && m_VerifyNewPasswordItem);
    if (!m_UpdatePasswordItem->isOn() || m_CurrentPassword.isEmpty())
        return;
    // One change at a time: commits while the service has not answered are ignored.
    if (m_UpdatePasswordItem->isWaiting())
        return;
    // The committed field decides where an error may appear, so that committing one field does not
    // blame another that the user has not reached. This relies on being called through a signal,
    // as sender() is null in a direct call.
    QObject* from = sender();
    // A new password of blanks only counts as empty.
    const bool newIsEmpty = m_NewPassword.trimmed().isEmpty();
    if (newIsEmpty) {
        if (from == m_NewPasswordItem.data() && m_NewPasswordItem->isEnabled())
            m_NewPasswordItem->setErrorTextId(T::NewPasswordEmpty);
    } else {
        m_NewPasswordItem->setErrorTextId(T::NoError);
    }
    // Two equal but empty passwords clear the mismatch message, yet start no change.
    if (m_NewPassword == m_VerifyNewPassword) {
        m_VerifyNewPasswordItem->setErrorTextId(T::NoError);
        if (!newIsEmpty) {
            // The waiting state and the cleared error come before the signal. A direct connection
            // could bring the answer back while emit is still running, and setting them afterwards
            // would overwrite that answer and leave the item waiting.
            m_UpdatePasswordItem->setWaiting(true);
            m_UpdatePasswordItem->setErrorTextId(T::NoError);
            m_PasswordErrorCode = 0;
            m_PasswordErrorText.clear();
            emit updatePassword(m_CurrentPassword, m_NewPassword);
        }
    } else if (from == m_VerifyNewPasswordItem.data() && m_VerifyNewPasswordItem->isEnabled()) {
        m_VerifyNewPasswordItem->setErrorTextId(T::VerifyPasswordDifferentFromNewPassword);
    }
}

// Empties both the committed value and the edited text of each field, then the handler's own
// copies. The copies are cleared even if a field no longer exists, so no password stays behind in
// these members.
void GeneralPageHandler::clearPasswordFields()
{
    for (SettingsItem* field : {m_CurrentPasswordItem.data(), m_NewPasswordItem.data(), m_VerifyNewPasswordItem.data()}) {
        if (!field)
            continue;
        field->setValue(QString());
        field->setEditedText(QString());
    }
    m_CurrentPassword.clear();
    m_NewPassword.clear();
    m_VerifyNewPassword.clear();
}

// Switching on needs no work, as the fields are already in their starting state. Switching off
// discards the input and removes the messages from all items that can show one.
void GeneralPageHandler::passwordUpdateSwitchChanged(bool on)
{
    TESSEL_ASSERT_RETURN(m_UpdatePasswordItem && m_CurrentPasswordItem && m_NewPasswordItem && m_VerifyNewPasswordItem);
    if (on)
        return;
    // What was typed goes too (the fields are then disabled again).
    clearPasswordFields();
    m_NewPasswordItem->setErrorTextId(T::NoError);
    m_VerifyNewPasswordItem->setErrorTextId(T::NoError);
    m_UpdatePasswordItem->setErrorTextId(T::NoError);
}

void GeneralPageHandler::forgotPasswordClicked()
{
    const QUrl url = LoginUiHelper::forgotPasswordUrl();
    qCInfo(appUi).noquote() << "Opening pw help link: " + url.toString();
    QDesktopServices::openUrl(url);
}

// Ends the waiting state for either outcome, which lets checkAndUpdatePassword accept commits
// again. Success updates the stored credentials and empties the fields; a failure keeps the typed
// passwords so that the user can try again.
void GeneralPageHandler::passwordChangeResult(bool success, Ulm::Rova::RovaErrorInfo errorInfo)
{
    if (m_UpdatePasswordItem && m_UpdatePasswordItem->isWaiting())
        m_UpdatePasswordItem->setWaiting(false);
    if (success) {
        Ulm::Utils::Credentials::UserCredentials credentials;
        if (m_CredentialsManager
            && m_CredentialsManager->getCredentials(m_CredentialsManager->getLoginUsername(), credentials)) {
            // Only the password is replaced: the user name is read from the entry and written back
            // with it. This must come before clearPasswordFields, which empties m_NewPassword.
            const QString user = credentials.getCredentials(kServiceCredentials).getUsername();
            credentials.setCredentials(kServiceCredentials,
                                       Ulm::Utils::Credentials::CredentialsData(user, m_NewPassword));
            m_CredentialsManager->updateCredentials(credentials);
        }
        // The passwords are not kept once the change is done.
        clearPasswordFields();
        return;
    }
    if (!m_UpdatePasswordItem)
        return;
    // getErrorText builds its message from these two members, so they are set before the error id
    // that makes the item show it.
    m_PasswordErrorCode = errorInfo.getErrorCode();
    m_PasswordErrorText = errorInfo.getErrorText();
    m_UpdatePasswordItem->setErrorTextId(T::PasswordUpdateFailed);
}

// ---- Calling window and start at login ------------------------------------------------------

void GeneralPageHandler::populateCallingWindowSettings(SettingsSection* section, const SettingsConfig& config,
                                                       QObject* parent)
{
    auto* runOnStartup = new SettingsItem(I::SwitchWithColumn, this, T::RunOnStartup, parent);
    m_RunOnStartupItem = runOnStartup;
    initRunOnStartup();
    if (m_RunOnStartupItem)
        section->addItem(m_RunOnStartupItem.data());
    addBoundSwitch(T::LaunchCallingWindowOnStartup, ApplicationKey(151), false, config, section, parent);
    SettingsItem* onTop = addBoundSwitch(T::KeepCallingWindowOnTop, ApplicationKey(152), false, config, section, parent);
    ULM_CONNECT(onTop, &SettingsItem::onChanged, this, &GeneralPageHandler::callingWindowStatusChanged);

    Ulm::Sessions::SessionManagerBase* session = config.session();
    // The switches above use application settings and work without a session. Those that follow
    // need the user's data or the session's helper.
    if (!session)
        return;
    // The notifications section offers a switch for the same user key, so both show one setting
    // and their defaults have to agree.
    addBoundSwitch(T::AskBeforeDeletingContact, UserKey(32), true, config, section, parent);
    if (!configValue(config, 125))
        return;
    auto* item = new SettingsItem(I::SwitchWithColumn, this, T::RegisterDefaultCalling, parent);
    m_RegisterCallProtocolHelper = session->getRegisterCallProtocolHelper();
    // Bound before registerToCallButtonClicked is connected, so a state change made by the binding
    // does not touch the registration.
    bindSwitch(item, ApplicationKey(153), false, nullptr);
    ULM_CONNECT(item, &SettingsItem::onChanged, this, &GeneralPageHandler::registerToCallButtonClicked);
    section->addItem(item);
}

// Brings the switch in line with the actual startup state, which is asked from the helper and not
// read from a stored setting. It can be called repeatedly for the same item.
void GeneralPageHandler::initRunOnStartup()
{
    if (!m_RunOnStartupItem)
        return;
    SettingsItem* item = m_RunOnStartupItem.data();
    const bool enabled = Helpers::isRunOnStartupEnabled();
    item->setErrorTextId(T::NoError);
    // The slot is disconnected while the switch is corrected, as runOnStartUpChanged would
    // otherwise write back the state that was just read. It is connected again below.
    if (enabled != item->isOn()) {
        disconnect(item, &SettingsItem::onChanged, this, &GeneralPageHandler::runOnStartUpChanged);
        item->setOn(enabled);
    }
    // A unique connection also reports failure when it already exists, which is normal if the
    // state matched and nothing was disconnected. A failure is therefore reported only as long as
    // no connection has ever succeeded. Being static, the flag is shared by all handlers.
    static bool connectedOnce = false;
    const bool connected =
        connect(item, &SettingsItem::onChanged, this, &GeneralPageHandler::runOnStartUpChanged, Qt::UniqueConnection);
    if (connected)
        connectedOnce = true;
    else if (!connectedOnce)
        Ulm::checkFailed(false, "___uniq_conn4_chk___");
}

void GeneralPageHandler::runOnStartUpChanged(bool on)
{
    if (!m_RunOnStartupItem || !m_RunOnStartupItem->isEnabled())
        return;
    // On failure the item shows an error but the switch is not moved back; the next
    // initRunOnStartup clears the error and reads the real state.
    if (!Helpers::setRunOnStartup(on)) {
        qCWarning(appUi).noquote() << "Start at login could not be" << (on ? "set" : "removed");
        m_RunOnStartupItem->setErrorTextId(T::SettingStartupFailed);
    }
}

// The helper is taken from the session in populateCallingWindowSettings; without one the choice
// has no effect on the registration.
void GeneralPageHandler::registerToCallButtonClicked(bool on)
{
    qCDebug(appUi).noquote() << "defaultCallSettingsChanged: " << on;
    if (!m_RegisterCallProtocolHelper)
        return;
    if (on)
        m_RegisterCallProtocolHelper->repairRegistryEntries();
    else
        m_RegisterCallProtocolHelper->Unregister();
}

// The new state is not passed on: the window is just told that the setting changed. Without an
// application or main window there is nobody to tell.
void GeneralPageHandler::callingWindowStatusChanged(bool)
{
    auto* app = qobject_cast<Application*>(QCoreApplication::instance());
    QML::MainWindow* window = app ? app->qmlMainWindow() : nullptr;
    if (window)
        emit window->keepCallingWindowOnTopChanged();
}

// ---- Notifications, appearance, accessibility -----------------------------------------------

void GeneralPageHandler::addNotificationsSettingsItem(SettingsItemTextId::Value textId, int userKey,
                                                      SettingsSection* section, const SettingsConfig& config,
                                                      QObject* parent)
{
    // These confirmations and tones are on until the user turns them off, hence the default of
    // true.
    addBoundSwitch(textId, UserKey(userKey), true, config, section, parent);
}

void GeneralPageHandler::populateNotificationsSettings(SettingsSection* section, const SettingsConfig& config,
                                                       QObject* parent)
{
    Ulm::Sessions::SessionManagerBase* session = config.session();
    TESSEL_ASSERT_RETURN(session);
    addNotificationsSettingsItem(T::AskBeforeDeletingContact, 32, section, config, parent);
    if (configValue(config, 162))
        addNotificationsSettingsItem(T::AskBeforeDeletingHistoryInformation, 34, section, config, parent);
    // The only switch here that is bound inverted, so it cannot go through
    // addNotificationsSettingsItem, which has no parameter for that.
    if (configValue(config, 422))
        addBoundSwitch(T::AskBeforePublishingLocation, UserKey(8), true, config, section, parent, true);
    // Either value is enough for this question, while the one about holding a call needs value
    // 125. With 125 off and 358 on, only the question about ending is added.
    if (configValue(config, 125) || configValue(config, 358))
        addNotificationsSettingsItem(T::AskBeforeEndingCommunication, 35, section, config, parent);
    if (configValue(config, 125))
        addNotificationsSettingsItem(T::AskBeforeHoldingCall, 33, section, config, parent);
    if (config.mode() == 1 && config.config() && configValue(config, 162))
        addNotificationsSettingsItem(T::PlayIncomingMessageTone, 71, section, config, parent);
}

void GeneralPageHandler::populateAppearanceSettings(SettingsSection* section, const SettingsConfig& config,
                                                    QObject* parent)
{
    Ulm::Sessions::SessionManagerBase* session = config.session();
    TESSEL_ASSERT_RETURN(session);
    // Both values are needed. The tooltip is set on the returned item because addBoundSwitch gives
    // it only its text id.
    if (configValue(config, 385) && configValue(config, 162)) {
        SettingsItem* item = addBoundSwitch(T::EnableSingleClick, UserKey(38), false, config, section, parent);
        item->setTooltipText(tr("Launch communication sessions without tabs with a single-click!\n"
                                "Includes other usability improvements and optimizations."));
    }
    // Whether chat toasts show the text of the message that came.
    addBoundSwitch(T::EnableMessagingPreview, UserKey(39), false, config, section, parent);
    addBoundSwitch(T::EnableDarkMode, UserKey(40), false, config, section, parent);
}

void GeneralPageHandler::populateAccessibilitySettings(SettingsSection* section, const SettingsConfig& config,
                                                       QObject* parent)
{
    Ulm::Sessions::SessionManagerBase* session = config.session();
    TESSEL_ASSERT_RETURN(session);
    addBoundSwitch(T::EnablePopupErrors, UserKey(36), false, config, section, parent);
    addBoundSwitch(T::EnableTooltips, UserKey(37), true, config, section, parent);
    if (configValue(config, 497)) {
        SettingsItem* spell = addBoundSwitch(T::EnableSpellChecker, UserKey(41), false, config, section, parent);
        auto* capitals = new SettingsItem(I::SwitchWithColumn, this, T::EnableSpellCheckerAutoCapitalization, parent);
        bindSwitch(capitals, UserKey(42), false, config.userLocalData());
        // Capitalization is part of spell checking, so its switch follows the other: disabled and
        // turned off when spell checking goes off, only enabled when it comes on.
        capitals->setEnabled(spell->isOn());
        ULM_CONNECT(spell, &SettingsItem::onChanged, capitals, [capitals](bool on) {
            capitals->setEnabled(on);
            if (!on)
                capitals->setOn(false);
        });
        section->addItem(capitals);
    } else {
        // Without the feature there are no switches to turn these settings off, so a value of true
        // left from earlier is overwritten here each time the section is built.
        Ulm::Setting::Settings user(Ulm::Setting::SettingKey::User, config.userLocalData());
        user.setValue(UserKey(41), false);
        user.setValue(UserKey(42), false);
    }
}

// ---- Software updates -----------------------------------------------------------------------

QString GeneralPageHandler::channelName(UpdateChannel channel)
{
    // An empty name marks a channel that is not offered; onUpdateChannelsChanged relies on this to
    // filter its list.
    switch (channel) {
    case Channel::Alpha:
        return tr("Alpha");
    case Channel::Beta:
        return tr("Beta");
    case Channel::Recommended:
        return tr("Recommended");
    default:
        return QString();
    }
}

// Builds the automatic update switch and, given an update handler, the column for the channel
// choice. Configuration value 216 decides whether anything is added, value 219 whether the user
// may operate the switch.
void GeneralPageHandler::populateSoftwareUpdateSettings(SettingsSection* section, const SettingsConfig& config,
                                                        QObject* parent)
{
    Ulm::Sessions::SessionManagerBase* session = config.session();
    TESSEL_ASSERT_RETURN(session);
    const bool allowed = configValue(config, 219);
    if (!configValue(config, 216))
        return;
    Ulm::VersionUpdateControl::VersionUpdateHandler* updates = session->getVersionUpdateHandler();

    auto* item = new SettingsItem(I::SwitchWithColumn, this, T::EnableAutomaticUpdate, parent);
    m_AutomaticUpdateSwitch = item;
    const ApplicationKey key(84);
    const bool stored =
        storedBool(Ulm::Setting::Settings(Ulm::Setting::SettingKey::Application, nullptr).value(key, true), true);
    // A forbidden update shows as off without changing the setting. With true stored and 219 off,
    // the switch is off and disabled while the wrapper still starts with true. This works because
    // the switch is set before its signals are connected.
    item->setOn(stored && allowed);
    item->setEnabled(allowed);
    // The wrapper belongs to the handler, which lives longer than the item. Deleting it along with
    // the item keeps wrappers from piling up as the page is rebuilt.
    auto* wrapper = new Ulm::Utils::SettingsValueBool(key, stored, nullptr, this);
    ULM_CONNECT(item, &QObject::destroyed, wrapper, &QObject::deleteLater);
    // Switch and wrapper update each other, so the exchange ends only because a setter given its
    // present value does not signal again.
    ULM_CONNECT(wrapper, &Ulm::Utils::SettingsValueBool::valueChanged, item, &SettingsItem::setOn);
    ULM_CONNECT(item, &SettingsItem::onChanged, wrapper, &Ulm::Utils::SettingsValueBool::setValue);
    if (updates)
        ULM_CONNECT(item, &SettingsItem::onChanged, updates,
                    &Ulm::VersionUpdateControl::VersionUpdateHandler::setAutomaticUpdateOn);
    section->addItem(item);
    if (!updates) {
        ULM_CHECK(updates);
        return;
    }

    // The handler is asked only while no channels are known; later changes arrive through
    // updateChannelsChanged, connected below.
    if (m_UpdateChannels.isEmpty())
        onUpdateChannelsChanged(updates->getAvailableUpdateChannels());
    ULM_CONNECT(updates, &Ulm::VersionUpdateControl::VersionUpdateHandler::updateChannelsChanged, this,
                &GeneralPageHandler::onUpdateChannelsChanged, Qt::UniqueConnection);
    ULM_CONNECT(updates, &Ulm::VersionUpdateControl::VersionUpdateHandler::automaticUpdateEnabledChanged, this,
                &GeneralPageHandler::onAutomaticUpdateEnabledChanged, Qt::UniqueConnection);
    ULM_CONNECT(this, &GeneralPageHandler::updateChannelChanged, updates,
                &Ulm::VersionUpdateControl::VersionUpdateHandler::onUpdateChannelChanged, Qt::UniqueConnection);
    ULM_CONNECT(updates, &Ulm::VersionUpdateControl::VersionUpdateHandler::updateChannelChangedOnAvailability, this,
                &GeneralPageHandler::onUpdateChannelChangedOnAvailability, Qt::UniqueConnection);
    // Must be known before the drop-down is created, as getText looks up the shown name with it.
    m_CurrentUpdateChannel = updates->getCurrentUpdateChannel();

    auto* column = new SettingsItem(I::Column, this, T::None, parent);
    m_AutomaticUpdateColumn = column;
    // The channel choice means nothing without the update handler, so the column goes when that
    // object is destroyed.
    ULM_CONNECT(updates, &QObject::destroyed, column, &QObject::deleteLater);
    populateUpdateChannelDropDown();
    section->addItem(column);
}

// Keeps the column in step with the number of channels. It holds either nothing or the drop-down,
// so its first child is the one to delete. Without a column, because the section was not built or
// the column is gone, there is nothing to do.
void GeneralPageHandler::populateUpdateChannelDropDown()
{
    if (!m_AutomaticUpdateColumn)
        return;
    SettingsItem* column = m_AutomaticUpdateColumn.data();
    // A single channel leaves no choice: with Recommended alone the drop-down is missing, with
    // Beta and Recommended it is shown.
    const bool needed = m_UpdateChannels.size() > 1;
    if (needed && column->childItems().isEmpty()) {
        auto* dropDown = new SettingsItem(I::DropDown, this, T::UpdateChannels, column);
        m_UpdateChannelsDropdown = dropDown;
        ULM_CONNECT(this, &GeneralPageHandler::updateChannelsChanged, dropDown, &SettingsItem::valuesChanged);
        column->addChildItem(dropDown);
    } else if (!needed && !column->childItems().isEmpty()) {
        delete column->childItems().first();
    }
}

// Rebuilds the map of offered channels with names in the current language and announces the names
// to the drop-down. Channels without a name are dropped, so they neither appear nor count towards
// the size that populateUpdateChannelDropDown tests.
void GeneralPageHandler::onUpdateChannelsChanged(QList<UpdateChannel> channels)
{
    m_UpdateChannels.clear();
    for (UpdateChannel channel : channels) {
        const QString name = channelName(channel);
        if (!name.isEmpty())
            m_UpdateChannels.insert(channel, name);
    }
    emit updateChannelsChanged(m_UpdateChannels.values());
}

// Shows a channel that the update handler switched to. The channel must be among the offered ones,
// and m_CurrentUpdateChannel is not written here.
void GeneralPageHandler::onUpdateChannelChangedOnAvailability(UpdateChannel channel)
{
    const QString channelName = m_UpdateChannels.value(channel);
    TESSEL_ASSERT_RETURN(!channelName.isEmpty());
    if (m_UpdateChannelsDropdown)
        m_UpdateChannelsDropdown->setValue(channelName);
}

void GeneralPageHandler::onAutomaticUpdateEnabledChanged(bool enabled)
{
    if (!m_AutomaticUpdateSwitch)
        return;
    // True only if the switch is on and updates become disabled, so this can turn the switch off
    // but not on. When updates are allowed again, the switch can be operated but stays off until
    // the user turns it on.
    if (m_AutomaticUpdateSwitch->isOn() && m_AutomaticUpdateSwitch->isOn() != enabled)
        m_AutomaticUpdateSwitch->setOn(enabled);
    m_AutomaticUpdateSwitch->setEnabled(enabled);
}

// ---- Texts ----------------------------------------------------------------------------------

QString GeneralPageHandler::getDescriptionText(const SettingsItem& item, bool silent)
{
    // The texts are translated at the time of the call and so follow the current language. The
    // language drop-down has no label by intention of this case: its empty string avoids the
    // assertion for unknown ids. The device id is a value, not a translated text.
    switch (item.getTextId()) {
    case T::Languages: return QString();
    case T::SignInAutomatically: return tr("Sign in automatically");
    case T::RunOnStartup: return tr("Open Tessel when my computer starts");
    case T::UpdatePassword: return tr("Update password");
    case T::CurrentPassword: return tr("Current password");
    case T::NewPassword: return tr("New password");
    case T::ForgotPassword: return tr("Forgot password?");
    case T::VerifyNewPassword: return tr("Verify new password");
    case T::RememberPassword: return tr("Remember password");
    case T::AskBeforeDeletingContact: return tr("Ask before deleting a contact");
    case T::AskBeforeDeletingHistoryInformation: return tr("Ask before deleting history information");
    case T::AskBeforePublishingLocation: return tr("Ask before publishing location information");
    case T::AskBeforeEndingCommunication: return tr("Ask before ending a communication");
    case T::AskBeforeHoldingCall: return tr("Ask to hold a call when starting a new call");
    case T::PlayIncomingMessageTone: return tr("Play tone for incoming message");
    case T::DeviceId: return Ulm::Utils::KeyHelper::getDeviceLockKey();
    case T::EnablePopupErrors: return tr("Enable pop-up errors");
    case T::EnableTooltips: return tr("Enable tooltips");
    case T::EnableSingleClick: return tr("Enable single-click mode");
    case T::EnableMessagingPreview: return tr("Enable messaging previews");
    case T::EnableDarkMode: return tr("Enable dark mode");
    case T::EnableSpellChecker: return tr("Enable spell checker");
    case T::EnableSpellCheckerAutoCapitalization: return tr("Enable auto-capitalization");
    case T::SpaceNotificationsDescription: return tr("Select notification preferences for all spaces.");
    case T::RegisterDefaultCalling: return tr("Set %1 as the default calling application").arg(QStringLiteral("Tessel"));
    case T::LaunchCallingWindowOnStartup: return tr("Launch calling window when app is opened");
    case T::KeepCallingWindowOnTop: return tr("Always keep calling window in front");
    case T::EnableAutomaticUpdate: return tr("Enable Automatic Update");
    case T::UpdateChannels: return tr("Update Channel");
    default:
        textIdAssertion(silent, Q_FUNC_INFO, item.getTextId());
        return QString();
    }
}

QString GeneralPageHandler::getErrorText(const SettingsItem& item, bool silent)
{
    switch (item.getErrorTextId()) {
    case T::NoError: return QString();
    // The second argument of tr is part of the key under which Qt finds the translation, so
    // changing it here loses the translated text.
    case T::NewPasswordEmpty: return tr("New password can't be empty", "ERROR");
    case T::VerifyPasswordDifferentFromNewPassword: return tr("New passwords don't match", "ERROR");
    case T::PasswordUpdateFailed:
        // The code is filled into the translated part only, so a "%1" inside the service's own
        // text stays as it is. A text "Denied" with code 7 gives "Denied", a line break and "Error
        // Code: 7".
        return m_PasswordErrorText + QLatin1Char('\n')
            + tr("Error Code: %1", "ERROR DESCRIPTION GENERIC NETWORK ERROR with Error Code: %1").arg(m_PasswordErrorCode);
    case T::SettingStartupMissingPrivilegesError:
        return tr("Action could not succeed due to missing administrator privileges.");
    case T::SettingStartupFailed: return tr("Action could not succeed.");
    default:
        textIdAssertion(silent, Q_FUNC_INFO, item.getErrorTextId());
        return QString();
    }
}

QString GeneralPageHandler::getText(const SettingsItem& item, bool silent)
{
    switch (item.getTextId()) {
    case T::Languages:
        // The current language may not be offered, for example when its translation is missing.
        // The first display name in the map's order is then shown, or nothing if the map is empty.
        if (m_Languages.contains(m_CurrentLanguage))
            return m_CurrentLanguage;
        return m_Languages.isEmpty() ? QString() : m_Languages.firstKey();
    case T::CurrentPassword: return m_CurrentPassword;
    case T::NewPassword: return m_NewPassword;
    case T::VerifyNewPassword: return m_VerifyNewPassword;
    case T::UpdateChannels: return m_UpdateChannels.value(m_CurrentUpdateChannel);
    default:
        textIdAssertion(silent, Q_FUNC_INFO, item.getTextId());
        return QString();
    }
}

// Takes a value into the handler's members and returns whether it was accepted. The password cases
// only store the text; checking and sending are left to checkAndUpdatePassword.
bool GeneralPageHandler::setText(const SettingsItem& item, const QString& text)
{
    // Repeating the stored text is reported as no change, except for an empty text, which counts
    // as taken even if nothing was stored before.
    auto take = [&text](QString& stored) {
        if (stored == text && !text.isEmpty())
            return false;
        stored = text;
        return true;
    };
    switch (item.getTextId()) {
    case T::Languages:
        // Only the member changes here; storing the code and loading the translators is the work
        // of languageChanged.
        if (!m_Languages.contains(text))
            return false;
        m_CurrentLanguage = text;
        return true;
    case T::CurrentPassword: return take(m_CurrentPassword);
    case T::NewPassword: return take(m_NewPassword);
    case T::VerifyNewPassword: return take(m_VerifyNewPassword);
    case T::UpdateChannels: {
        qCInfo(appUi).noquote() << "Update channel chosen:" << text.left(64);
        // None stands for a name that was not found. The name may come from outside the offered
        // list, so it is also checked against the values.
        const UpdateChannel channel = m_UpdateChannels.key(text, Channel::None);
        if (!m_UpdateChannels.values().contains(text))
            return false;
        // Choosing the current channel again is accepted but sends no signal. With Beta current,
        // "Beta" returns true and does nothing more, while "Alpha" is stored and passed to the
        // update handler.
        if (channel == Channel::None || channel == m_CurrentUpdateChannel)
            return channel != Channel::None;
        // Stored before the signal, so that a slot asking getText during the emit already gets the
        // new channel.
        m_CurrentUpdateChannel = channel;
        emit updateChannelChanged(channel);
        return true;
    }
    default:
        textIdAssertion(false, Q_FUNC_INFO, item.getTextId());
        return false;
    }
}

// Languages come sorted by display name, as they are the keys of the map. The returned names are
// the same strings that setText accepts.
QStringList GeneralPageHandler::getValues(const SettingsItem& item, bool silent)
{
    switch (item.getTextId()) {
    case T::Languages: return m_Languages.keys();
    case T::UpdateChannels: return m_UpdateChannels.values();
    default:
        textIdAssertion(silent, Q_FUNC_INFO, item.getTextId());
        return QStringList();
    }
}

} // namespace Settings
} // namespace Utils
