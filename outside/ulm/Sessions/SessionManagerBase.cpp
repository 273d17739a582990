/*
 * Assembles a session from the parts its creator asks for and decides where the user's settings
 * are stored. The constructor creates the chosen controllers and handlers, connects the voicemail
 * handler to the session's own signals and finally gives the user data its file. The contacts
 * implementation is left until it is first needed.
 */
#include "outside/ulm/Sessions/SessionManagerBase.h"

#include "outside/ulm/Services/ShortcutDialController.h"
#include "outside/ulm/Setting/Settings.h"

#include <QRegularExpression>

namespace Ulm {
namespace Sessions {
namespace {

// The folder name of a user's data: the login name with anything but letters, digits, ".", "-",
// "_" and "@" replaced; empty (no folder) for no name, "." or "..".
QString userFolderName(const QString& login)
{
    QString name = login;
    // Each foreign character becomes its own underscore, so "ann b/c" gives "ann_b_c". With
    // slashes gone, the name stays a single folder.
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._@-]")), QStringLiteral("_"));
    // Dots survive the replacement, and these two names would point at the users folder itself or
    // the one above it.
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    return name;
}

} // namespace

SessionManagerBase::SessionManagerBase(QObject* parent, const SessionParts& parts)
    : QObject(parent), m_Contacts(new Contacts::Contacts)
{
    if (parts.troubleshootLogHandler)
        m_TroubleshootLogHandler = new KrwLog::KrwTroubleshootLogHandler(this);
    if (parts.callController)
        m_CallController = new Controllers::CallController(parts.audioHandler, parts.videoHandler, this);
    m_FtController = new Controllers::FtController(this);
    if (parts.commsSessionController) {
        m_CommsSessionController = new Controllers::CommsSessionController(this);
        m_CommsSessionController->setSessionConfig(&m_Config);
    }
    if (parts.callSettingsHandler) {
        m_CallSettingsHandler = new Controllers::CallSettingsHandler(this);
        // The handler gets the address of the session's member, which receives its file only at
        // the end of this constructor.
        m_CallSettingsHandler->setUserData(&m_UserLocalData);
    }
    if (parts.voiceMailNumberHelper)
        m_VoiceMailNumberHelper = new Utils::VoiceMailNumberHelper(this);
    if (parts.searchController)
        m_SearchController = new Controllers::Search::SearchController(this);
    if (parts.outlookCalendar)
        m_OutlookCalendar = new Controllers::OutlookCalendar(this);
    if (parts.blfController)
        m_BlfController = new Blf::BlfController(this);
    if (parts.protocolUriSchemeHandler)
        m_ProtocolUriSchemeHandler = new Communications::ProtocolUriSchemeHandler(this);
    if (parts.scaCallController)
        m_ScaCallController = new KrwSCA::KrwScaCallController(this);
    if (parts.sipSession)
        m_SipSession = new TundraSipSession(this);
    if (parts.vvmHandler) {
        m_VvmHandler = new Communications::KrVvmHandler(this);
        // The voicemail handler's signals are passed on as the session's own, so listeners need
        // not know the handler.
        connect(m_VvmHandler, &Communications::KrVvmHandler::activeGreetingChanged, this,
                &SessionManagerBase::activeVoicemailGreetingChanged);
        connect(m_VvmHandler, &Communications::KrVvmHandler::savingGreetingFailed, this,
                &SessionManagerBase::savingVoicemailSettingFailed);
        // The handler reports the greeting as a plain int, while the session's signal carries the
        // enum.
        connect(m_VvmHandler, &Communications::KrVvmHandler::greetingDeleted, this, [this](int type) {
            emit vvmGreetingDeleted(static_cast<KorvelVisualVoicemail::Enums::GreetingType>(type));
        });
    }
    if (parts.messageHandler)
        m_MessageHandler = new Communications::KrMessageHandler(this);
    if (parts.remoteContactsManager)
        m_RemoteContactsManager = new Contacts::KrwImportContactsManager(this);
    // Has to come after the message handler is created, since the pointer is handed over here.
    if (parts.chatController)
        m_ChatController = new Controllers::KrwChatController(m_MessageHandler, this);
    // The user's settings live in the data folder once a user signed in; a session without a
    // signed-in user (or without a data folder) keeps them in memory.
    const QString dataFolder = Setting::Settings::path(1);
    const QString user = userFolderName(Setting::Settings::getLoginUsername());
    // The login is read once, during construction. With the data folder "/data" and the login "ann
    // b", the file is "/data/users/ann_b/user_setting.ini".
    if (!dataFolder.isEmpty() && !user.isEmpty()) {
        m_DataPath = dataFolder + QStringLiteral("/users/") + user;
        m_UserLocalData.setFile(m_DataPath + QStringLiteral("/user_setting.ini"));
    }
}

// Created on the first call and kept; later calls return the same object.
Contacts::ContactsImpl* SessionManagerBase::contactsImpl()
{
    if (!m_ContactsImpl)
        m_ContactsImpl = new Contacts::ContactsImpl(&m_Config, this, this);
    return m_ContactsImpl;
}

void SessionManagerBase::setShortcutDialController(Services::ShortcutDialController* controller)
{
    // Each call is noted by name, even when the controller is the one already set.
    m_Calls << QStringLiteral("setShortcutDialController");
    m_ShortcutDialController = controller;
}

} // namespace Sessions
} // namespace Ulm

namespace Ulm {
namespace Sessions {

// A feature needs both switches: the application setting and the install setting, looked up by its
// number. A missing value counts as off on either side, so an application setting of true without
// an install entry gives false.
bool SessionManagerBase::checkIfFeatureEnabled(const Setting::SettingKey& applicationKey,
                                               const Setting::SettingKey& installKey) const
{
    const bool application = Setting::Settings(1, nullptr).value(applicationKey, false).toBool();
    return application && m_InstallSettings.value(installKey.number(), false);
}

} // namespace Sessions
} // namespace Ulm
