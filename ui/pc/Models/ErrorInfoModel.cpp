/*
 * Keeps a flat list of error and notice banners, one per id, and raises or removes them as
 * session, contacts, update and voicemail signals arrive. Single signals go through raiseInfo,
 * showWhile or addData, while updateSessionStatuses gathers the wanted records with
 * collectSessionStatuses and brings the rows in line with them. Both paths end in addData and
 * removeDataAt, which create and free the records and notify the views. updateTexts fills in the
 * translated texts by id and runs again on a language change. showExtendedInfo opens a dialog for
 * the ids that have one.
 */
#include "ui/pc/Models/ErrorInfoModel.h"

#include "outside/ulm/Actions/Enablers.h"
#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Client.h"
#include "outside/ulm/Communications/KrMessageHandler.h"
#include "outside/ulm/Communications/KrVvmHandler.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/KrwDialog.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Sessions/KrSubSession.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/SettingKey.h"
#include "outside/ulm/Utils/DotNetLookUp.h"
#include "outside/ulm/Utils/SettingsValueBool.h"
#include "outside/ulm/VersionUpdateControl/VersionUpdateHandler.h"
#include "ui/pc/Application.h"
#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/Utils/Checks.h"
#include "ui/pc/Utils/EnumToString.h"
#include "ui/pc/Utils/LanguageChangeHelper.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/libqml/components/MainWindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace Models {

namespace {

// Key of the user setting that decides in addData whether a new banner opens its dialog at once.
constexpr int kAutoShowUserKey = 36;
// The one value of the session's getState() in which updateSessionStatuses does its work; in any
// other state the rows stay as they are.
constexpr int kStateForStatuses = 12;
constexpr const char* kDotNetDownloadUrl = "https://dotnet.microsoft.com/download/dotnet-framework/net472";

// The ids that the status collection can call for; only these does a status update take away.
// The others come and go by their own signals.
bool ownedByStatusCollection(ErrorInfoModel::Id id)
{
    // Keep this list in step with collectSessionStatuses. An id collected there but absent here
    // would stay on screen after its cause is gone, since the removal loop skips it; an id listed
    // here but not collected would vanish at the next status update, whoever raised it.
    switch (id) {
    case ErrorInfoModel::Network:
    case ErrorInfoModel::SIP:
    case ErrorInfoModel::LDAP:
    case ErrorInfoModel::Outlook:
    case ErrorInfoModel::ReadOnlyContacts:
    case ErrorInfoModel::AutoReconfigureAvailable:
    case ErrorInfoModel::PluginRequiredDotNetMismatchError:
    case ErrorInfoModel::KRChat:
    // KrVisualVoiceMail is left out: its own signals raise and clear it, whereas this one is
    // worked out again from the provisioning state.
    case ErrorInfoModel::KrVisualVoiceMailError:
    case ErrorInfoModel::AppUpgradeRequired:
        return true;
    default:
        return false;
    }
}

QString idText(ErrorInfoModel::Id id)
{
    return ::Utils::enumToString(id);
}

Ulm::Communications::KrVvmHandler* vvmHandlerOf(Ulm::Sessions::SessionManagerBase* session)
{
    // Null when there is no session or the messaging sub-session is of another type; callers check
    // the result before use.
    auto* messaging = session ? qobject_cast<Ulm::Sessions::KrSubSession*>(session->messagingSubSession()) : nullptr;
    return messaging ? messaging->vvmHandler() : nullptr;
}

} // namespace

ErrorInfoModel::ErrorInfoModel(Ulm::Sessions::SessionManagerBase* session, QObject* parent)
    : QAbstractListModel(parent), m_Session(session)
{
    if (!session)
        TESSEL_ASSERT_FAILED(session, Return);
    m_AutoShowSetting = new Ulm::Utils::SettingsValueBool(kAutoShowUserKey, false, session, this);
    // Assumed present until the lookup below says otherwise, so a session without either feature
    // gets no .NET banner.
    m_NetFrameworkAvailable = true;
    connectSessionStateSignals();
    connectContactSignals();
    connectAutomaticUpdateSignals();
    connectAutoReconfigureSignals();
    connectVisualVoiceMailSignals();
    connectMessagingSignals();
    if (m_Session) {
        using Ulm::Setting::ApplicationKey;
        using Ulm::Setting::InstallKey;
        // The lookup runs once, here, and its result is kept for the life of the model. If it
        // fails, each status update wants the banner again, so installing the framework clears it
        // only when the model is next created.
        if (m_Session->checkIfFeatureEnabled(ApplicationKey(76), InstallKey(3))
            || m_Session->checkIfFeatureEnabled(ApplicationKey(77), InstallKey(2)))
            m_NetFrameworkAvailable = Ulm::Utils::DotNetLookUp::pluginRequiredDotNetAvailable();
    }
    // event() refreshes the texts on QEvent::LanguageChange; a model whose parent is not a widget,
    // or that has no parent, subscribes to the helper for it.
    if (!qobject_cast<QWidget*>(parent))
        ::Utils::LanguageChangeHelper::Subscribe(this);
}

ErrorInfoModel::~ErrorInfoModel()
{
    // The list holds plain pointers made in addData, so the rows still there must be freed here.
    qDeleteAll(m_Data);
}

void ErrorInfoModel::connectSessionStateSignals()
{
    if (!m_Session)
        return;
    ULM_CONNECT(m_Session.data(), &Ulm::Sessions::SessionManagerBase::subSessionStateChanged, this,
                &ErrorInfoModel::updateSessionStatuses);
    ULM_CONNECT(m_Session.data(), &Ulm::Sessions::SessionManagerBase::sessionReconnectionChanged, this,
                &ErrorInfoModel::reconnectionStateChanged);
}

void ErrorInfoModel::connectContactSignals()
{
    Ulm::Contacts::Contacts* contacts = m_Session ? m_Session->contactsManager().data() : nullptr;
    if (!contacts)
        return;
    // The core's signal carries no value: the read-only state is read when it fires.
    ULM_CONNECT(contacts, &Ulm::Contacts::Contacts::readOnlyChanged, this,
                [this, guard = QPointer<Ulm::Contacts::Contacts>(contacts)] {
                    // The QPointer turns null if the contacts object is destroyed, which makes a
                    // late call do nothing.
                    if (guard)
                        contactsReadOnlyChanged(guard->isReadOnly());
                });
}

void ErrorInfoModel::connectAutomaticUpdateSignals()
{
    Ulm::VersionUpdateControl::VersionUpdateHandler* updates = m_Session ? m_Session->getVersionUpdateHandler() : nullptr;
    if (!updates)
        return;
    using Ulm::VersionUpdateControl::VersionUpdateHandler;
    ULM_CONNECT(updates, &VersionUpdateHandler::downloadError, this, &ErrorInfoModel::automaticUpdateDownloadFailed);
    // A started download has two effects: it raises the progress banner and removes the error left
    // by an earlier attempt.
    ULM_CONNECT(updates, &VersionUpdateHandler::downloadStarted, this,
                &ErrorInfoModel::automaticUpdateDownloadInProgress);
    ULM_CONNECT(updates, &VersionUpdateHandler::downloadStarted, this,
                &ErrorInfoModel::automaticUpdateDownloadTriggered);
    ULM_CONNECT(updates, &VersionUpdateHandler::downloadComplete, this,
                &ErrorInfoModel::automaticUpdateDownloadComplete);
}

void ErrorInfoModel::connectAutoReconfigureSignals()
{
    if (!m_Session)
        return;
    ULM_CONNECT(m_Session.data(), &Ulm::Sessions::SessionManagerBase::autoReconfigureAvailable, this,
                &ErrorInfoModel::onAutoReconfigureAvailable);
    ULM_CONNECT(this, &ErrorInfoModel::showConfigureUpdateDialog, m_Session.data(),
                &Ulm::Sessions::SessionManagerBase::onShowConfigureUpdateDialog);
}

void ErrorInfoModel::connectVisualVoiceMailSignals()
{
    if (!m_Session)
        return;
    using Ulm::Sessions::SessionManagerBase;
    ULM_CONNECT(m_Session.data(), &SessionManagerBase::vvmNotSupported, this, &ErrorInfoModel::onVVMNotSupported);
    ULM_CONNECT(m_Session.data(), &SessionManagerBase::vvmProvisioningError, this,
                &ErrorInfoModel::onVvmProvisioningError);
    ULM_CONNECT(m_Session.data(), &SessionManagerBase::vvmConnectionError, this, &ErrorInfoModel::onVvmConnectionError);
}

void ErrorInfoModel::connectMessagingSignals()
{
    if (!m_Session)
        return;
    ULM_CONNECT(m_Session.data(), &Ulm::Sessions::SessionManagerBase::messagingClientCreationFailed, this,
                &ErrorInfoModel::onMesssagingClientCreationFailed);
}

QHash<int, QByteArray> ErrorInfoModel::roleNames() const
{
    QHash<int, QByteArray> roles = QAbstractListModel::roleNames();
    // The base names stay in use: a view reads the title as display and the text as statusTip, and
    // these two roles come on top.
    roles.insert(AllowIgnoreRole, QByteArrayLiteral("allowIgnore"));
    roles.insert(SettingsLinkRole, QByteArrayLiteral("settingsLink"));
    return roles;
}

int ErrorInfoModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a row has no children, so only the invalid root index gets a count.
    if (parent.isValid())
        return 0;
    qCDebug(appUi) << "ErrorInfoModel rows:" << m_Data.size();
    return m_Data.size();
}

QVariant ErrorInfoModel::data(const QModelIndex& index, int role) const
{
    // A stale index, such as row 3 after the list has shrunk to two entries, gives an empty value
    // and not a read past the end.
    if (!index.isValid() || index.row() < 0 || index.row() >= m_Data.size())
        return QVariant();
    const Data& entry = *m_Data.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return entry.title;
    case Qt::StatusTipRole:
        return entry.text;
    case AllowIgnoreRole:
        return entry.allowIgnore;
    case SettingsLinkRole:
        return entry.settingsLink;
    default:
        return QVariant();
    }
}

ErrorInfoModel::Data ErrorInfoModel::entryAt(int row) const
{
    // Gives a copy, so the caller holds nothing that a later removal would free; a row outside the
    // list gives a default record.
    return row >= 0 && row < m_Data.size() ? *m_Data.at(row) : Data();
}

int ErrorInfoModel::rowOf(Id id) const
{
    for (int row = 0; row < m_Data.size(); ++row)
        if (m_Data.at(row)->id == id)
            return row;
    // showExtendedInfo accepts this -1 and returns, so its callers can pass the result on
    // unchecked.
    return -1;
}

bool ErrorInfoModel::event(QEvent* event)
{
    if (event->type() != QEvent::LanguageChange)
        return QAbstractListModel::event(event);
    for (int row = 0; row < m_Data.size(); ++row) {
        // The copy starts with the current texts, so an id that updateTexts has no case for keeps
        // what it shows.
        Data copy = *m_Data.at(row);
        updateTexts(copy);
        Data& entry = *m_Data[row];
        entry.id = copy.id;
        entry.title = copy.title;
        entry.text = copy.text;
        entry.settingsLink = copy.settingsLink;
        // An empty role list tells the views that every role may have changed, so title, text and
        // link are all read again.
        emit dataChanged(index(row), index(row), {});
    }
    return true;
}

void ErrorInfoModel::updateTexts(Data& data)
{
    const QString options = tr("Options");
    // raiseInfo and appendData start from an empty record and take a title that is still empty
    // afterwards as a sign that the id has no table texts, so a new case must set a title or its
    // banner will not appear.
    switch (data.id) {
    case Network:
        data.title = tr("No connectivity");
        data.text = tr("No Network connection. Please verify your network connectivity and try again.");
        break;
    case SIP:
        data.title = tr("Calls unavailable");
        data.text = tr("Calling is unavailable. Please check your network connection to ensure that your system "
                       "allows calls (SIP). If the problem persists contact your service provider.");
        break;
    case LDAP: {
        const Ulm::Client* client = nullptr;
        if (auto* app = qobject_cast<Application*>(QCoreApplication::instance()))
            client = app->client();
        // The application client's configuration comes first; the session's is the fallback, for
        // instance when the running application object is not an Application. With neither, the
        // credentials count as the user's own.
        const Ulm::Configuration::Config* config = client ? client->getConfig() : nullptr;
        if (!config && m_Session)
            config = m_Session->getConfiguration();
        const bool carrierCredentials = config && config->hasLdapCredentials();
        // The hint is completed before it goes into the text below. Without carrier credentials
        // the English result reads: Your LDAP credentials seem to be unavailable or invalid. You
        // can update your credentials from the Options.
        const QString hint = carrierCredentials ? tr("Please contact your service provider")
                                                : tr("You can update your credentials from the %1").arg(options);
        // The user's own credentials are changed in the settings: the banner links there.
        data.settingsLink = !carrierCredentials;
        data.title = tr("Corporate directory credential error");
        data.text = tr("Your LDAP credentials seem to be unavailable or invalid. %1.").arg(hint);
        break;
    }
    case Outlook:
        data.title = tr("Outlook not detected");
        data.text = tr("There was an error locating Microsoft Outlook on your system. If you have Outlook installed, "
                       "please exit and restart your client. If you do not have Outlook installed, you can disable "
                       "Outlook features via %1.")
                        .arg(options);
        break;
    case EmergencyCalls:
        data.title = tr("Emergency calls unavailable");
        data.text = tr("Emergency calls are not supported. Please use another phone.");
        break;
    case ReadOnlyContacts:
        data.title = tr("Contact list version mismatch");
        data.text = tr("Contact list version mismatch - contact list is read only.");
        break;
    case CommsSessionLimit:
        data.title = tr("No new communications allowed");
        data.text = tr("The maximum amount of communication windows has been reached. Please close some to open new "
                       "ones.");
        break;
    case AutomaticUpdateDownloadError:
        data.title = tr("Update download failed.");
        data.text = tr("There was an issue downloading the update.") + QLatin1Char('\n')
                    + tr("Please try again at another time by going to File > Check for Updates.");
        break;
    case AutomaticUpdateDownloadInProgress:
        data.title = tr("Update download in progress...");
        data.text = tr("Newer version download is in progress. You will be notified once the download is complete");
        break;
    case LyncConnection:
        data.title = tr("Skype for Business Error");
        data.text = tr("Skype for Business integration connection failed");
        break;
    case ApiNotAvailable:
        data.title = tr("Extensions unavailable");
        data.text = tr("There was a problem adding extensions. Close all other communication applications and "
                       "restart %1.")
                        .arg(QCoreApplication::applicationName());
        break;
    case AutoReconfigureAvailable:
        data.title = tr("Configuration update is available.");
        data.text = QStringLiteral(" ");
        break;
    case PluginRequiredDotNetMismatchError:
        data.title = tr("Plugin Integration Error");
        // The only text here with HTML: the link and line breaks work only where the view renders
        // rich text. The address goes in through %1, which keeps it out of the translated string.
        data.text = tr("Could not locate .NET 4.7.2 on your system, click <a href=\"%1\">here</a> to download missing "
                       "components and complete the installation. Restarting the application is recommended after "
                       "completing installation.<br><br>Plugins may not work properly if required .NET version not "
                       "installed.")
                        .arg(QLatin1String(kDotNetDownloadUrl));
        break;
    case KRChat:
        data.title = tr("Chat unavailable");
        data.text = tr("Chat is unavailable. Please check your network connection to ensure that your system allows "
                       "messaging. If the problem persists contact your service provider.");
        break;
    case KrVisualVoiceMail:
        data.title = tr("VVM unavailable");
        data.text = tr("Voicemail is unavailable. Something went wrong with VVM server. Please try after some time.");
        break;
    case AppUpgradeRequired:
        data.title = tr("Please upgrade client");
        data.text = tr("Application upgrade is required to continue using messaging");
        break;
    case ROVACallLogs:
        data.title = tr("Error retrieving history");
        data.text = tr("Unable to retrieve updated call logs. Please check your network connection. If the problem "
                       "persists contact your service provider.");
        break;
    default:
        // DNDActive, CallForwardActive, OutlookPlugin, KrChatClientError, KrVisualVoiceMailError,
        // ROVACredentials and unknown values have no table texts.
        break;
    }
}

bool ErrorInfoModel::vvmErrorTexts(int state, Data& data)
{
    // The id is set even when the state has no texts, so a caller must use the record only when
    // the result is true.
    data.id = KrVisualVoiceMailError;
    // States 2, 5 and 6 have texts; they share one id, so only one of them can be on show at a
    // time.
    switch (state) {
    case 2:
        data.title = tr("VVM Service Disabled");
        data.text = tr("VVM service is disabled for this account. Please contact your service provider.");
        return true;
    case 5:
        data.title = tr("New Subscriber for VVM");
        data.text = tr("New Subscriber for VVM. Please dial into Voicemail to set up your mailbox.");
        return true;
    case 6:
        data.title = tr("VVM Provisioning Error");
        data.text = tr("VVM Provisioning Error. Something went wrong with VVM server. Please contact your service "
                       "provider.");
        return true;
    default:
        return false;
    }
}

ErrorInfoModel::Data ErrorInfoModel::ldapFailureRecord(bool networkError) const
{
    Data data;
    data.id = LDAP;
    data.title = tr("Corporate Directory (LDAP) Error");
    // A connection failure has its own text and leaves settingsLink at its default; a credential
    // failure borrows text and link from the table but keeps the title set above.
    if (networkError) {
        data.text = tr("Can not connect to LDAP server.");
    } else {
        Data table;
        table.id = LDAP;
        // updateTexts is not const, but it writes only to the record it is given, so the cast
        // changes nothing in the model.
        const_cast<ErrorInfoModel*>(this)->updateTexts(table);
        data.text = table.text;
        data.settingsLink = table.settingsLink;
    }
    return data;
}

void ErrorInfoModel::addData(const Data& data)
{
    // One row per id: rowOf, removeData and the status update rely on it. A second record with an
    // id already shown is dropped, even if its texts differ, so the first stays until it is
    // removed.
    if (rowOf(data.id) >= 0)
        return;
    qCInfo(appUi).noquote() << "Error info raised: " + idText(data.id) + " text: " + data.title;
    const int row = m_Data.size();
    beginInsertRows(QModelIndex(), row, row);
    m_Data.append(new Data(data));
    endInsertRows();
    // The dialog is asked for only after endInsertRows, when list and views agree again. With
    // three banners shown, the new one is row 3, and size() - 1 is then 3 as well.
    if (m_AutoShowSetting && m_AutoShowSetting->getValue())
        showExtendedInfo(m_Data.size() - 1);
}

void ErrorInfoModel::raiseInfo(Id id)
{
    Data data;
    data.id = id;
    updateTexts(data);
    if (!data.title.isEmpty())
        addData(data);
}

void ErrorInfoModel::appendData(QList<Data>& list, Id id)
{
    Data data;
    data.id = id;
    updateTexts(data);
    // The same test as in raiseInfo, but the record goes into the wanted list; the model's rows
    // stay untouched until updateSessionStatuses merges it.
    if (!data.title.isEmpty())
        list.append(data);
}

void ErrorInfoModel::removeData(Id id)
{
    const int row = rowOf(id);
    if (row >= 0)
        removeDataAt(row);
}

void ErrorInfoModel::removeDataAt(int row)
{
    TESSEL_ASSERT_RETURN(row >= 0 && row < m_Data.size());
    // The list may change only between the begin and end calls, or the views lose track of the
    // rows. The entry is taken out first and freed after the log line has read it.
    beginRemoveRows(QModelIndex(), row, row);
    Data* entry = m_Data.takeAt(row);
    qCInfo(appUi).noquote() << "Removing error info: " + idText(entry->id) + ", text: " + entry->title;
    delete entry;
    endRemoveRows();
}

void ErrorInfoModel::reconnectionStateChanged(Ulm::Sessions::SessionManagerBase*, bool reconnecting)
{
    // Stored for collectSessionStatuses, which reports Network in place of the call, chat,
    // voicemail and LDAP errors while this is set.
    m_Reconnecting = reconnecting;
    // These three go whether a reconnection starts or ends. During it, Network stands for them;
    // afterwards the next status update raises again whichever still holds.
    removeData(KRChat);
    removeData(SIP);
    removeData(LDAP);
    showWhile(Network, reconnecting);
}

void ErrorInfoModel::showWhile(Id id, bool condition)
{
    // Repeated calls with the same condition change nothing, since addData drops a duplicate and
    // removeData ignores an id that is not shown.
    if (condition)
        raiseInfo(id);
    else
        removeData(id);
}

void ErrorInfoModel::contactsReadOnlyChanged(bool readOnly)
{
    showWhile(ReadOnlyContacts, readOnly);
}

void ErrorInfoModel::automaticUpdateDownloadFailed(bool isMandatory)
{
    // A failed mandatory update raises no banner here.
    if (!isMandatory)
        raiseInfo(AutomaticUpdateDownloadError);
}

void ErrorInfoModel::automaticUpdateDownloadTriggered()
{
    removeData(AutomaticUpdateDownloadError);
}

void ErrorInfoModel::automaticUpdateDownloadComplete()
{
    removeData(AutomaticUpdateDownloadInProgress);
}

void ErrorInfoModel::automaticUpdateDownloadInProgress()
{
    raiseInfo(AutomaticUpdateDownloadInProgress);
    showExtendedInfo(rowOf(AutomaticUpdateDownloadInProgress));
}

void ErrorInfoModel::onAutoReconfigureAvailable()
{
    raiseInfo(AutoReconfigureAvailable);
    showExtendedInfo(rowOf(AutoReconfigureAvailable));
}

void ErrorInfoModel::onVVMNotSupported(bool value)
{
    qCDebug(appUi) << "onVVMNotSupported" << value;
    showWhile(KrVisualVoiceMail, value);
}

void ErrorInfoModel::onVvmConnectionError(bool value)
{
    qCDebug(appUi) << "onVvmConnectionError" << value;
    // Shares one banner with onVVMNotSupported, so the latest signal of the two decides whether it
    // shows.
    showWhile(KrVisualVoiceMail, value);
}

void ErrorInfoModel::onVvmProvisioningError(int state)
{
    qCDebug(appUi) << "onVvmProvisioningError" << state;
    Data data;
    // A state without texts, such as 3, adds nothing. The banner leaves with a status update made
    // while reconnecting, or once retainVVMErrorIfNeeded finds no state with texts.
    if (vvmErrorTexts(state, data))
        addData(data);
}

void ErrorInfoModel::onMesssagingClientCreationFailed()
{
    Data chat;
    chat.id = KRChat;
    updateTexts(chat);
    // The text is borrowed from KRChat, but the row gets an id of its own: a status update or a
    // reconnection that removes KRChat leaves this one in place.
    Data data;
    data.id = KrChatClientError;
    data.title = tr("Chat unavailable");
    data.text = chat.text;
    addData(data);
}

void ErrorInfoModel::ldapQueryAuthenticationFailed(bool networkError)
{
    // LDAP belongs to the status collection, so the next status update removes this row if the
    // session reports itself authenticated or is reconnecting.
    addData(ldapFailureRecord(networkError));
}

void ErrorInfoModel::ldapQueryAuthenticationFixed()
{
    removeData(LDAP);
}

void ErrorInfoModel::outlookFeatureChanged()
{
    if (!m_Session)
        return;
    showWhile(Outlook, !m_Session->isOutlookAvailable());
}

void ErrorInfoModel::allowedToStartNewCommsSessionChanged()
{
    // sender() is set only while a signal is being delivered to this slot; a call made outside
    // that finds no enabler and leaves the banner as it is.
    auto* enabler = qobject_cast<Ulm::Actions::Enabler*>(sender());
    if (!enabler)
        return;
    showWhile(CommsSessionLimit, !enabler->isEnabled(4));
}

void ErrorInfoModel::openPreferencesLDAP()
{
    // Only emits: opening the page is up to whoever listens.
    emit settingsActivated(Utils::Settings::SettingsPageType::Advanced, Utils::Settings::SettingsSectionType::Credentials,
                           Utils::Settings::SettingsItemTextId::LDAPCredentials);
}

void ErrorInfoModel::infoIgnored(int idx)
{
    TESSEL_ASSERT_RETURN(idx >= 0 && idx < m_Data.size());
}

bool ErrorInfoModel::isSessionAvailable(const Ulm::Sessions::SubSession* sess)
{
    // A sub-session not yet started counts as available, so it brings no banner. Null does too,
    // but collectSessionStatuses deals with missing ones before it calls here.
    if (!sess || !sess->isStarted())
        return true;
    const int state = sess->getState();
    if (sess->type() == Ulm::Sessions::SubSession::SelfContained) {
        auto* kr = qobject_cast<const Ulm::Sessions::KrSubSession*>(sess);
        if (Ulm::Communications::KrMessageHandler* handler = kr ? kr->messageHandler() : nullptr) {
            // With a message handler, provisioning alone decides; the state and reconnection tests
            // below are not reached.
            if (!handler->isProvisioned()) {
                qCDebug(appUi) << "****KRW chat not provisioned";
                return false;
            }
            qCDebug(appUi) << "****KRW chat provisioned";
            return true;
        }
    }
    // For the rest, states 0, 1, 4 and 5 mean unavailable at once. In another state, say 2, the
    // result is false only while the session is reconnecting.
    if (state == 0 || state == 1 || state == 4 || state == 5)
        return false;
    if (m_Session && m_Session->reconnectionActive())
        return false;
    return true;
}

bool ErrorInfoModel::appUpgradeRequired(const Ulm::Sessions::SubSession* sess)
{
    // This answer brings no banner by itself: isSessionAvailable gives true in the same case, and
    // collectSessionStatuses reads the upgrade flag only when chat is unavailable.
    if (!sess || !sess->isStarted())
        return true;
    if (sess->type() == Ulm::Sessions::SubSession::SelfContained) {
        auto* kr = qobject_cast<const Ulm::Sessions::KrSubSession*>(sess);
        if (Ulm::Communications::KrMessageHandler* handler = kr ? kr->messageHandler() : nullptr)
            return handler->appUpgradeAvailable();
    }
    return false;
}

void ErrorInfoModel::retainVVMErrorIfNeeded(QList<Data>& list)
{
    qCDebug(appUi) << "retainVVMErrorIfNeeded";
    // Reads the provisioning state afresh, so the voicemail error stays wanted as long as the
    // state is 2, 5 or 6. Without this the removal loop would take away the row that
    // onVvmProvisioningError added.
    Ulm::Communications::KrVvmHandler* vvm = vvmHandlerOf(m_Session);
    Data data;
    if (vvm && vvmErrorTexts(vvm->vvmProvisioningState(), data))
        list.append(data);
}

QList<ErrorInfoModel::Data> ErrorInfoModel::collectSessionStatuses()
{
    QList<Data> list;
    if (!m_Session)
        return list;
    // The defaults make a missing sub-session an error: without a calling one SIP is reported,
    // without a KrSubSession for messaging KRChat. A calling sub-session that exists but is
    // disabled counts as available.
    bool callingAvailable = false;
    if (Ulm::Sessions::SubSession* calling = m_Session->callingSubSession())
        callingAvailable = calling->isEnabled() ? isSessionAvailable(calling) : true;
    bool chatAvailable = false;
    bool upgradeRequired = false;
    if (auto* messaging = qobject_cast<Ulm::Sessions::KrSubSession*>(m_Session->messagingSubSession())) {
        chatAvailable = isSessionAvailable(messaging);
        upgradeRequired = appUpgradeRequired(messaging);
    }
    if (m_Reconnecting) {
        Data network;
        network.id = Network;
        updateTexts(network);
        list.prepend(network);
    } else {
        if (!callingAvailable)
            appendData(list, SIP);
        // Unavailable chat gives one record, not both: if the handler is not provisioned, an
        // available upgrade leads to AppUpgradeRequired, otherwise to KRChat.
        if (!chatAvailable)
            appendData(list, upgradeRequired ? AppUpgradeRequired : KRChat);
        retainVVMErrorIfNeeded(list);
        bool failed = false;
        if (!m_Session->isLdapAuthenticated(failed)) {
            // Both branches end with the same body text and link; failed only picks the title,
            // Corporate Directory (LDAP) Error in place of Corporate directory credential error.
            if (failed)
                list.append(ldapFailureRecord(false));
            else
                appendData(list, LDAP);
        }
    }
    // The checks from here on stand outside the branch above, so their banners are wanted during a
    // reconnection too.
    if (!m_Session->isOutlookAvailable())
        appendData(list, Outlook);
    const QSharedPointer<Ulm::Contacts::Contacts> contacts = m_Session->contactsManager();
    if (contacts && contacts->isReadOnly())
        appendData(list, ReadOnlyContacts);
    if (m_Session->isAutoReconfigureAvailable())
        appendData(list, AutoReconfigureAvailable);
    if (!m_NetFrameworkAvailable)
        appendData(list, PluginRequiredDotNetMismatchError);
    return list;
}

void ErrorInfoModel::updateSessionStatuses()
{
    if (!m_Session || m_Session->getState() != kStateForStatuses)
        return;
    const QList<Data> wanted = collectSessionStatuses();
    if (wanted.isEmpty() && m_Data.isEmpty())
        return;
    // Runs backwards, so that removing row 2 does not shift rows 1 and 0, which are still to come.
    // removeDataAt frees the record behind entry, which must not be read after that call.
    for (int row = m_Data.size() - 1; row >= 0; --row) {
        const Data& entry = *m_Data.at(row);
        // Banners raised by their own signals stay until their own clearing signal.
        if (!ownedByStatusCollection(entry.id))
            continue;
        bool found = false;
        for (const Data& want : wanted) {
            qCDebug(appUi).noquote() << "Looking for data: " + idText(want.id) + " text: " + want.title;
            if (want.id == entry.id) {
                found = true;
                break;
            }
        }
        if (!found) {
            qCDebug(appUi).noquote() << "Did not find. Removing at " + QString::number(row);
            removeDataAt(row);
        }
    }
    // addData skips the rows already there, so they keep their place and texts, and new ones go to
    // the end. With SIP and Outlook shown and LDAP and Outlook wanted, SIP leaves and the rows
    // become Outlook, LDAP.
    for (const Data& want : wanted) {
        qCDebug(appUi).noquote() << "Adding data: " + idText(want.id) + " text: " + want.title;
        addData(want);
    }
}

void ErrorInfoModel::showExtendedInfo(int idx)
{
    if (idx < 0 || idx >= m_Data.size())
        return;
    const Data entry = *m_Data.at(idx);
    qCInfo(appUi).noquote() << "extended info clicked for: " + idText(entry.id);
    // Stays -1 for an id without a case below, such as LDAP, and the method then returns after the
    // log line without a dialog.
    int tag = -1;
    switch (entry.id) {
    case Network:
        tag = 5;
        break;
    case SIP:
        tag = 7;
        break;
    case KRChat:
        tag = 6;
        break;
    case KrVisualVoiceMail:
        tag = 11;
        break;
    case KrVisualVoiceMailError:
        // The dialog follows the state at this moment, not the one that raised the banner. State 2
        // gives tag 12 and state 5 gives 13; state 6, or no handler, gives no dialog.
        if (Ulm::Communications::KrVvmHandler* vvm = vvmHandlerOf(m_Session)) {
            if (vvm->vvmProvisioningState() == 2)
                tag = 12;
            else if (vvm->vvmProvisioningState() == 5)
                tag = 13;
        }
        break;
    case AppUpgradeRequired:
        tag = 26;
        break;
    default:
        break;
    }
    if (tag < 0)
        return;
    using namespace Ulm::KrwDialog;
    const QMap<DialogKey, QString> info = getKrwDialogInfo(tag, QString());
    // QMap::value gives an empty string for a key that is not in the map, so a part the dialog
    // lacks is passed on as empty.
    const QString icon = info.value(Icon);
    const QString cancel = info.value(CancelButton);
    const QString confirm = info.value(ConfirmButton);
    const QString text = info.value(Text);
    const QString title = info.value(Title);
    // The confirm text goes before the cancel text; both are strings, so the compiler would not
    // notice a swap.
    showDialog(tag, title, text, confirm, cancel, icon, 22, 20);
}

void ErrorInfoModel::showDialog(int tag, const QString& title, const QString& text, const QString& confirmButtonText,
                                const QString& cancelButtonText, const QString& iconSourcePath, int iconWidth,
                                int iconHeight)
{
    auto* app = qobject_cast<Application*>(QCoreApplication::instance());
    QML::MainWindow* main = app ? app->qmlMainWindow() : nullptr;
    // Without an Application instance or its QML main window there is nowhere to show the dialog,
    // and the call ends quietly.
    if (!main)
        return;
    main->showKorvelDialog(tag, this, title, text, confirmButtonText, cancelButtonText, iconSourcePath, iconWidth,
                           iconHeight);
}

} // namespace Models
