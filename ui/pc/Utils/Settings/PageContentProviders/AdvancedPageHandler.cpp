/*
 * Builds the rows of one section at a time and answers the rows' text queries by text id.
 * populateSection() stores the session, which the credential functions and storeSecret() need
 * later. Log actions leave as signals that the constructor ties to the application object. An
 * edited directory row goes through saveLdapCredentials() to updateCredentials(), the meeting-room
 * values go through setText() to storeSecret(), and the Confero user name goes to the application
 * settings.
 */
#include "ui/pc/Utils/Settings/PageContentProviders/AdvancedPageHandler.h"

#include "outside/ulm/Configuration/Config.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/Settings.h"
#include "ui/pc/Application.h"
#include "ui/pc/Dialogs/MessageWindow.h"
#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/Utils/Checks.h"
#include "ui/pc/Utils/Settings/PageContentProviders/ProxySelectionItem.h"
#include "ui/pc/Utils/Settings/PageContentProviders/SettingsCredentialItem.h"
#include "ui/pc/Utils/Settings/SettingsConfig.h"
#include "ui/pc/Utils/Settings/SettingsItem.h"
#include "ui/pc/Utils/Settings/SettingsSection.h"
#include "ui/pc/libqml/window/Window.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPushButton>

namespace Utils {
namespace Settings {
namespace {

using T = SettingsItemTextId;
using I = SettingsItemType;
namespace Credentials = Ulm::Utils::Credentials;

// The numbers are cast to Ulm::Setting::ApplicationKey where they are used, so they have to agree
// with the keys of that enumeration.
enum ApplicationKey { ConfigurationUrl = 12, ConferoUserName = 27 };

// The names under which the personal meeting room's values are kept in the credentials store.
const QLatin1String kVorraDialInNumber("vorra/dialInNumber");
const QLatin1String kVorraHostPin("vorra/hostPin");
const QLatin1String kVorraPin1("vorra/pin1");
const QLatin1String kVorraPin2("vorra/pin2");

// Opens the settings on each call and keeps no copy, so a row that asks again gets the value
// stored at that moment.
QString applicationText(int key)
{
    return Ulm::Setting::Settings(Ulm::Setting::SettingKey::Application, nullptr)
        .value(Ulm::Setting::ApplicationKey(key))
        .toString();
}

// Hands the item back so that the caller can add it and go on to connect or adjust it.
SettingsItem* addItem(SettingsSection* section, SettingsItem* item)
{
    section->addItem(item);
    return item;
}

} // namespace

AdvancedPageHandler::AdvancedPageHandler(QObject* parent)
    : PageContentProvider(parent)
{
    // The cast gives null when no application object exists or it is of another class. The handler
    // still works then, but its log signals are not connected to anything here.
    auto* application = qobject_cast<Application*>(QCoreApplication::instance());
    if (!application)
        return;
    using Basic = void (Application::*)(bool, Ulm::Logging::LogRunningMode);
    using BasicSignal = void (AdvancedPageHandler::*)(bool, Ulm::Logging::LogRunningMode);
    // The casts spell out the two-argument signatures. A default argument is not part of a member
    // function's type, so both ends must name the running mode even though callers may omit it.
    ULM_CONNECT(this, static_cast<BasicSignal>(&AdvancedPageHandler::enableBasicLogging), application,
                static_cast<Basic>(&Application::enableBasicLogging));
    ULM_CONNECT(this, &AdvancedPageHandler::enableAdvancedLogging, application, &Application::enableAdvancedLogging);
    ULM_CONNECT(this, &AdvancedPageHandler::clearAllLogs, application, &Application::deleteLogFiles);
    ULM_CONNECT(this, &AdvancedPageHandler::openLogsFolder, application, &Application::openLogFolder);
}

AdvancedPageHandler::~AdvancedPageHandler() = default;

Dialogs::MessageWindow* AdvancedPageHandler::clearLogsQuestion() const
{
    // Null before the first question, and null again once the window is destroyed, because a
    // QPointer holds it.
    return m_ClearLogsQuestion.data();
}

void AdvancedPageHandler::populateSection(SettingsSection* section, const SettingsConfig& config, QObject* parent)
{
    // Stored ahead of the null check, so a call without a section still renews the session.
    m_Session = config.session();
    if (!section)
        return;
    using S = SettingsSectionType;
    switch (section->getType()) {
    case S::SystemPreferences:
        addItem(section, new SettingsItem(I::SystemPreferences, this, T::SystemPreferences, parent));
        break;
    case S::DownloadLocation:
        addItem(section, new SettingsItem(I::DownloadLocation, this, T::DownloadLocation, parent));
        break;
    case S::Troubleshoot:
        addItem(section, new SettingsItem(I::Troubleshoot, this, T::Troubleshoot, parent));
        break;
    case S::Proxy:
        addItem(section, new ProxySelectionItem(this, parent));
        break;
    case S::Credentials:
        populateCredentials(section, config, parent);
        break;
    // This section gets no row; its own case keeps it away from the assertion in the default
    // branch.
    case S::Cookies:
        break;
    case S::DeviceLists:
        addItem(section, new SettingsItem(I::DeactivateDevices, this, T::DeviceLists, parent));
        break;
    case S::SendLog:
        addItem(section, new SettingsItem(I::SendLogs, this, T::SendLog, parent));
        break;
    case S::TundraSettings: {
        SettingsItem* showLogs = addItem(section, new SettingsItem(I::ButtonSecondary, this, T::OpenFolder, parent));
        // This button emits openLogsFolder() at once, while the clear button below goes through a
        // question before anything is deleted.
        ULM_CONNECT(showLogs, &SettingsItem::clicked, this, &AdvancedPageHandler::openLogsFolder);
        SettingsItem* clearLogs = addItem(section, new SettingsItem(I::ButtonSecondary, this, T::ClearAllLogs, parent));
        ULM_CONNECT(clearLogs, &SettingsItem::clicked, this, &AdvancedPageHandler::clearAllLogsConfirmation);
        addItem(section, new SettingsItem(I::TundraSettings, this, T::TundraSettings, parent));
        break;
    }
    default:
        TESSEL_ASSERT_FAILED(false, Return);
        break;
    }
}

// Adds rows only in mode 1. As deviceManagementDisplay() returns false, the URL rows and the
// read-only SIP, XMPP and ROVA rows are skipped, which leaves the LDAP row as the only one that
// can appear.
void AdvancedPageHandler::populateCredentials(SettingsSection* section, const SettingsConfig& config, QObject* parent)
{
    if (config.mode() != 1)
        return;
    // Connected once, however often the section is filled.
    if (!m_Session)
        Ulm::nullReceiver("(m_Session)");
    else
        connect(this, &AdvancedPageHandler::credentialsChanged, m_Session.data(),
                &Ulm::Sessions::SessionManagerBase::credentialsChanged, Qt::UniqueConnection);
    const bool managed = deviceManagementDisplay();
    if (managed) {
        // The label and the field share one text id: getDescriptionText() has the caption for it
        // and getText() the stored URL. The field is read-only, in line with setText(), which
        // refuses this id.
        addItem(section, new SettingsItem(I::Label, this, T::DMUrl, parent));
        SettingsItem* url = addItem(section, new SettingsItem(I::InputField, this, T::DMUrl, parent));
        url->setReadOnly(true);
    }
    Credentials::CredentialsManager* manager = m_Session ? m_Session->getCredentialsManager() : nullptr;
    // Without a session there is no manager either, and the section ends here with the rows added
    // so far.
    if (!manager)
        return;
    Ulm::Configuration::Config* configuration = config.config();
    for (Credentials::Type type : manager->availableTypes()) {
        Credentials::CredentialsData data;
        switch (type) {
        case Credentials::LDAP: {
            // A configuration that brings its own LDAP credentials suppresses the editable row.
            // The break leaves only the switch, so the loop goes on with the next type.
            if (configuration && configuration->hasLdapCredentials())
                break;
            manager->getCurrentCredentials(Credentials::LDAP, data);
            auto* item = new SettingsCredentialItem(this, T::LDAPCredentials, parent);
            // The row is filled before its signals are connected, so showing the stored values
            // cannot start a save.
            item->setUsername(data.getUsername());
            item->setPassword(data.getPassword());
            ULM_CONNECT(item, &SettingsCredentialItem::usernameChanged, this, &AdvancedPageHandler::saveLdapCredentials);
            ULM_CONNECT(item, &SettingsCredentialItem::passwordChanged, this, &AdvancedPageHandler::saveLdapCredentials);
            addItem(section, item);
            break;
        }
        case Credentials::SIP:
        case Credentials::XMPP:
        case Credentials::ROVA: {
            if (!managed)
                break;
            // The case labels let just three types in, so the last arm can only mean ROVA.
            const T::Value textId = type == Credentials::SIP    ? T::SIPCredentials
                                    : type == Credentials::XMPP ? T::XMPPCredentials
                                                                : T::ROVACredentials;
            auto* item = new SettingsCredentialItem(this, textId, parent);
            item->setReadOnly(true);
            manager->getCurrentCredentials(type, data);
            // Only the user name is passed to the row; the password in data is not.
            item->setUsername(data.getUsername());
            addItem(section, item);
            break;
        }
        }
    }
}

// Serves both change signals of the row, so editing either field saves the pair. The row is found
// through sender(), which is null when the slot is called directly; nothing happens then.
void AdvancedPageHandler::saveLdapCredentials()
{
    if (auto* item = qobject_cast<SettingsCredentialItem*>(sender()))
        updateCredentials(Credentials::LDAP, *item);
}

// Reads the whole set of credentials, replaces the entry of one type and hands the whole set back,
// so the entries of the other types are carried along unchanged.
void AdvancedPageHandler::updateCredentials(Credentials::Type type, const SettingsCredentialItem& item)
{
    TESSEL_ASSERT_RETURN(m_Session && m_Session->getCredentialsManager());
    Credentials::CredentialsManager* manager = m_Session->getCredentialsManager();
    Credentials::UserCredentials all;
    if (!manager->getCurrentCredentials(all))
        return;
    // Copied before setCredentials() replaces the entry, because the signal at the end reports the
    // old value as well.
    const Credentials::CredentialsData old = all.getCredentials(type);
    const Credentials::CredentialsData data(item.username(), item.password());
    // A password without a user name is not stored.
    if (data.getUsername().isEmpty() && !data.getPassword().isEmpty())
        return;
    // Two empty fields get this far and replace the stored pair. With "ann" and a password stored,
    // clearing only the name returns above and keeps the old pair; clearing the password next
    // stores the empty pair.
    all.setCredentials(type, data);
    manager->addCredentials(all);
    emit credentialsChanged(all, old, type);
}

QString AdvancedPageHandler::textIdToCredentialsTypeName(SettingsItemTextId::Value textId) const
{
    switch (textId) {
    case T::SIPCredentials:
        return tr("SIP");
    case T::XMPPCredentials:
    case T::ROVACredentials:
        return tr("Unknown credentials type");
    case T::LDAPCredentials:
        return tr("Corporate Directory (LDAP)");
    default:
        break;
    }
    // getDescriptionText() passes on only the four ids handled above, so this check is reached
    // only when another caller gives a different id.
    ULM_CHECK(false);
    return QString();
}

QString AdvancedPageHandler::getDescriptionText(const SettingsItem& item, bool silent)
{
    switch (item.getTextId()) {
    // A row without a text id is legitimate, so it gets an empty text without the assertion.
    case T::None: return QString();
    case T::EnableBasicLogging: return tr("Basic Logging");
    case T::EnableAdvancedLogging: return tr("Detailed Logging");
    case T::SendAnalytics: return tr("Send Analytics");
    case T::ClearAllLogs: return tr("Clear All Logs");
    case T::OpenFolder: return tr("Show Logs");
    case T::ProxyRestartText: return tr("Restart this application for changes to take effect.");
    case T::DMUrl: return tr("Configuration URL");
    case T::SIPCredentials:
    case T::XMPPCredentials:
    case T::ROVACredentials:
    case T::LDAPCredentials: return textIdToCredentialsTypeName(item.getTextId());
    case T::CallBridge: return tr("Call bridge");
    case T::VorraDialInNumber: return tr("Phonenumber");
    case T::VorraHostPin: return tr("Moderator PIN");
    case T::VorraPin1: return tr("PIN 1");
    case T::VorraPin2: return tr("PIN 2");
    case T::ClearAllCookies: return tr("Clear All Cookies");
    case T::ConferoUserName: return tr("Confero Username");
    default:
        textIdAssertion(silent, Q_FUNC_INFO, item.getTextId());
        return QString();
    }
}

QString AdvancedPageHandler::getErrorText(const SettingsItem& item, bool silent)
{
    textIdAssertion(silent, Q_FUNC_INFO, item.getErrorTextId());
    return QString();
}

// The URL and the Confero user name are read from the settings each time. The four meeting-room
// values come from members, which stay empty until setText() or onVorraDataChanged() fills them.
QString AdvancedPageHandler::getText(const SettingsItem& item, bool silent)
{
    switch (item.getTextId()) {
    case T::DMUrl: return applicationText(ConfigurationUrl);
    case T::VorraDialInNumber: return m_VorraDialInNumber;
    case T::VorraHostPin: return m_VorraHostPin;
    case T::VorraPin1: return m_VorraPin1;
    case T::VorraPin2: return m_VorraPin2;
    case T::ConferoUserName: return applicationText(ConferoUserName);
    default:
        textIdAssertion(silent, Q_FUNC_INFO, item.getTextId());
        return QString();
    }
}

void AdvancedPageHandler::storeSecret(const QString& name, const QString& value)
{
    // Relies on the session from populateSection(); without it or its credentials manager the call
    // ends here and nothing is stored.
    TESSEL_ASSERT_RETURN(m_Session && m_Session->getCredentialsManager());
    m_Session->getCredentialsManager()->setSecret(name, value);
}

bool AdvancedPageHandler::setText(const SettingsItem& item, const QString& text)
{
    // The meeting room's number and PINs are kept with the credentials, not in the settings file.
    switch (item.getTextId()) {
    case T::DMUrl:
        return false;
    case T::VorraDialInNumber:
        // The member is set along with the store, so getText() returns the new text at once. No
        // change signal is emitted for an edit made here; the same holds for the three PINs.
        m_VorraDialInNumber = text;
        storeSecret(kVorraDialInNumber, text);
        return true;
    case T::VorraHostPin:
        m_VorraHostPin = text;
        storeSecret(kVorraHostPin, text);
        return true;
    case T::VorraPin1:
        m_VorraPin1 = text;
        storeSecret(kVorraPin1, text);
        return true;
    case T::VorraPin2:
        m_VorraPin2 = text;
        storeSecret(kVorraPin2, text);
        return true;
    case T::ConferoUserName:
        Ulm::Setting::Settings(Ulm::Setting::SettingKey::Application, nullptr)
            .setValue(Ulm::Setting::ApplicationKey(ConferoUserName), text);
        return true;
    default:
        textIdAssertion(false, Q_FUNC_INFO, item.getTextId());
        return false;
    }
}

QStringList AdvancedPageHandler::getValues(const SettingsItem& item, bool silent)
{
    textIdAssertion(silent, Q_FUNC_INFO, item.getTextId());
    return QStringList();
}

void AdvancedPageHandler::clearAllLogsConfirmation()
{
    // If the focused window stays on top, the question is asked to do so too, or that window could
    // cover it. No focused window, or one of another class, counts as not on top.
    auto* focused = qobject_cast<QML::Window*>(QGuiApplication::focusWindow());
    const bool onTop = focused && focused->alwaysOnTop();
    // Opened with no standard buttons, since both are added below. That happens after this call
    // returns, so the answer comes later through messageAccepted.
    Dialogs::MessageWindow* box = Dialogs::MessageWindow::showQuestion(
        tr("Confirm Deletion"), tr("Delete all log files for this application?"), onTop, QDialogButtonBox::NoButton,
        false, false);
    TESSEL_ASSERT_RETURN(box);
    m_ClearLogsQuestion = box;
    QDialogButtonBox* buttons = box->ui_message_window_dialog.buttonBox;
    QPushButton* cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::NoRole);
    // Cancel is the default and has the focus, so pressing Enter straight away deletes nothing.
    cancel->setDefault(true);
    cancel->setFocus();
    QPushButton* remove = buttons->addButton(tr("Delete Logs"), QDialogButtonBox::YesRole);
    remove->setDefault(false);
    // In a dialog an auto-default button becomes the default as soon as it gets the focus.
    // Switching that off leaves Cancel as the default even when the user tabs to this button.
    remove->setAutoDefault(false);
    // Connects signal to signal: accepting emits clearAllLogs(), which the constructor has tied to
    // Application::deleteLogFiles().
    ULM_CONNECT(box, &Dialogs::MessageWindow::messageAccepted, this, &AdvancedPageHandler::clearAllLogs);
}

void AdvancedPageHandler::onVorraDataChanged(QString, QString dialinNumber, QString conferenceId,
                                             QString moderatorCode, QString securityPin)
{
    // Each member is set before its own signal, so a receiver that calls getText() for that value
    // sees the new one, while the values further down are still old. The conference id becomes PIN
    // 1 and the security PIN becomes PIN 2. Unlike setText(), this stores nothing in the
    // credentials store.
    m_VorraDialInNumber = dialinNumber;
    emit vorraDialInNumberChanged(m_VorraDialInNumber);
    m_VorraHostPin = moderatorCode;
    emit vorraHostPinChanged(m_VorraHostPin);
    m_VorraPin1 = conferenceId;
    emit vorraPin1Changed(m_VorraPin1);
    m_VorraPin2 = securityPin;
    emit vorraPin2Changed(m_VorraPin2);
}

} // namespace Settings
} // namespace Utils
