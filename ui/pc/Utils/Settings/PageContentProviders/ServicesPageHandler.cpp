/*
 * Builds the Hub and Rallin sections and supplies the texts and choices of their rows.
 * populateSection() stores the session first, because later steps reach the database, the
 * controllers and the contacts through it. The Rallin rows come in two stages:
 * populateRallinSettings() adds a disabled column, and blfControllerReady() fills it once the list
 * of monitored lines is there. The ring signal rows share m_RingSignalFiles, m_RingSignals and
 * m_CurrentRingSignal; updateRingSignals() rebuilds the choices from the files and the stored
 * settings and announces them. Settings therefore have to be written before that call.
 */
#include "ui/pc/Utils/Settings/PageContentProviders/ServicesPageHandler.h"

#include "outside/ulm/Blf/BlfController.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Controllers/CallController.h"
#include "outside/ulm/Controllers/CommsSessionController.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Utils/SettingsValueBool.h"
#include "outside/ulm/Utils/URLUtilities.h"
#include "ui/pc/Application.h"
#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/Utils/Checks.h"
#include "ui/pc/Utils/LanguageChangeHelper.h"
#include "ui/pc/Utils/SessionStateWatcherEnabler.h"
#include "ui/pc/Utils/Settings/SettingsConfig.h"
#include "ui/pc/Utils/Settings/SettingsItem.h"
#include "ui/pc/Utils/Settings/SettingsSection.h"
#include "ui/pc/Utils/Sounds/Players.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/libqml/components/MainWindow.h"
#include "ui/pc/libqml/utils/QmlHelper.h"

#include <QCoreApplication>
#include <QEvent>

namespace Utils {
namespace Settings {
namespace {

using T = SettingsItemTextId;
using Helpers::RingSignalHelper;

// These four numbers identify stored entries: the first is looked up with ApplicationKey, the
// others with UserKey. A changed number would address a different entry.
constexpr int kApplicationHubEnabled = 71;
constexpr int kUserPreferHubVisible = 62;
constexpr int kUserRingSignalEnabled = 24;
constexpr int kUserRingSignalFile = 68;
constexpr int kXmppSubSession = 1;
constexpr int kNetworkSubSession = 2;

// Gives null when the application object is missing or is not an Application, since qobject_cast
// returns null in both cases. Callers test the result for that reason.
QML::MainWindow* mainWindow()
{
    auto* app = qobject_cast<Application*>(QCoreApplication::instance());
    return app ? app->qmlMainWindow() : nullptr;
}

// Asked for on each call and not cached, because the name is a translation.
QString hubName()
{
    return QML::QmlHelper().getHubTranslation(true);
}

} // namespace

ServicesPageHandler::ServicesPageHandler(QObject* parent)
    : PageContentProvider(parent)
{
    // Qt does not deliver a language change to a plain QObject by itself; the subscription is
    // there for the branch in event().
    Utils::LanguageChangeHelper::Subscribe(this);
}

ServicesPageHandler::~ServicesPageHandler() = default;

// Rebuilds the ring signals only when files have been read, which happens in blfControllerReady();
// before that there is no drop-down to update. The event goes on to the base class in either case.
bool ServicesPageHandler::event(QEvent* event)
{
    // The names of the shipped ring signals are translated.
    if (event && event->type() == QEvent::LanguageChange && !m_RingSignalFiles.isEmpty())
        updateRingSignals();
    return PageContentProvider::event(event);
}

// Null until initSection() has stored a session.
Ulm::Data::UserLocalDataDb* ServicesPageHandler::userLocalData() const
{
    return m_SessionManager ? m_SessionManager->getUserLocalDataDb() : nullptr;
}

void ServicesPageHandler::populateSection(SettingsSection* section, const SettingsConfig& config, QObject* parent)
{
    // Comes before the switch because both builders get the session from m_SessionManager, not
    // from the config.
    initSection(config);
    if (!section)
        return;
    switch (section->getType()) {
    case SettingsSectionType::Hub:
        populateHubSettings(section, parent);
        break;
    case SettingsSectionType::Rallin:
        populateRallinSettings(section, parent);
        break;
    // These two types are accepted without rows, which keeps them away from the assertion below.
    case SettingsSectionType::Queues:
    case SettingsSectionType::MeetingMethod:
        break;
    default:
        TESSEL_ASSERT_RETURN(false);
    }
}

// Stores the session and creates the two enablers for it. A further call with the same session
// returns early, so one pair serves the sections populated from it.
void ServicesPageHandler::initSection(const SettingsConfig& config)
{
    Ulm::Sessions::SessionManagerBase* session = config.session();
    TESSEL_ASSERT_RETURN(session);
    if (m_SessionManager.data() == session)
        return;
    m_SessionManager = session;
    // The enablers are bound to the session they are made with, and the check states the rule that
    // none exist yet when a session is taken.
    ULM_CHECK(!m_XmppStateEnabler && !m_NetworkEnabler);
    m_XmppStateEnabler = new SessionStateWatcherEnabler(session, kXmppSubSession, this);
    m_NetworkEnabler = new SessionStateWatcherEnabler(session, kNetworkSubSession, this);
}

// A click on the switch runs through a chain: onChanged writes enableHubValue, whose valueChanged
// sets the second setting and informs the main window. A change that starts at enableHubValue
// takes the same path and also updates the switch.
void ServicesPageHandler::populateHubSettings(SettingsSection* section, QObject* parent)
{
    using Ulm::Utils::SettingsValueBool;
    Ulm::Data::UserLocalDataDb* userData = userLocalData();
    auto* enableHub = new SettingsItem(SettingsItemType::SwitchWithColumn, this, T::EnableHub, parent);
    const Ulm::Setting::SettingKey hubKey = Ulm::Setting::ApplicationKey(kApplicationHubEnabled);
    // True is the default here and for the second setting below, so both count as on until
    // something else is stored.
    const bool hubEnabled =
        storedBool(Ulm::Setting::Settings(hubKey.kind(), userData).value(hubKey, true, false, false), true);
    // Done before the connections are made, so showing the stored state writes nothing and does
    // not touch the window.
    enableHub->setOn(hubEnabled);

    auto* enableHubValue = new SettingsValueBool(hubKey, hubEnabled, userData, this);
    ULM_CONNECT(enableHubValue, &SettingsValueBool::valueChanged, enableHub, &SettingsItem::setOn);
    ULM_CONNECT(enableHub, &SettingsItem::onChanged, enableHubValue, &SettingsValueBool::setValue);

    const Ulm::Setting::SettingKey preferKey = Ulm::Setting::UserKey(kUserPreferHubVisible);
    const bool preferVisible =
        storedBool(Ulm::Setting::Settings(preferKey.kind(), userData).value(preferKey, true, false, false), true);
    auto* preferHubVisibleValue = new SettingsValueBool(preferKey, preferVisible, userData, this);
    // The value object is also the receiver of the connection, so the connection ends when that
    // object is destroyed and the captured pointer is not used afterwards.
    ULM_CONNECT(enableHubValue, &SettingsValueBool::valueChanged, preferHubVisibleValue, [preferHubVisibleValue](bool on) {
        // Written whether or not there is a window; without one, only the immediate effect is left
        // out.
        preferHubVisibleValue->setValue(on);
        if (QML::MainWindow* window = mainWindow())
            window->setHubEnabled(on);
    });
    section->addItem(enableHub);

    auto* linkHubDesc = new SettingsItem(SettingsItemType::Label, this, T::LinkHubDesc, parent);
    auto* linkHub = new SettingsItem(SettingsItemType::Link, this, T::LinkHub, parent);
    ULM_CONNECT(enableHub, &SettingsItem::onChanged, linkHubDesc, &SettingsItem::setEnabled);
    ULM_CONNECT(enableHub, &SettingsItem::onChanged, linkHub, &SettingsItem::setEnabled);
    ULM_CONNECT(linkHub, &SettingsItem::clicked, this, [] {
        if (QML::MainWindow* window = mainWindow())
            window->showHub();
    });
    enableHub->addChildItem(linkHubDesc);
    enableHub->addChildItem(linkHub);
}

// First stage of the Rallin section: connects the call and line controllers and adds the empty
// column. The rows themselves are left to blfControllerReady().
void ServicesPageHandler::populateRallinSettings(SettingsSection* section, QObject* parent)
{
    if (!m_SessionManager)
        return;
    // Call activity is passed on through this handler's own signal, so the play button, which is
    // created later, only has to be connected to the handler.
    if (auto* calls = m_SessionManager->callController())
        ULM_CONNECT(calls, &Ulm::Controllers::CallController::activeCalls, this, &ServicesPageHandler::activeCalls);
    Ulm::Contacts::BlfController* blf = m_SessionManager->getBlfController();
    if (!blf)
        return; // no monitored lines: the section stays empty and is dropped

    m_RallinColumn = new SettingsItem(SettingsItemType::Column, this, T::None, parent);
    // The section's visibility follows the enabled state of the column. The connection has to
    // exist before the column is disabled, or that change would not reach the section.
    ULM_CONNECT(m_RallinColumn.data(), &SettingsItem::enabledChanged, section, &SettingsSection::setVisible);
    // Hidden until the list of monitored lines is there.
    m_RallinColumn->setEnabled(false);
    section->addItem(m_RallinColumn.data());

    // Connected before the present state is asked for, so a list that arrives later is reported
    // too.
    ULM_CONNECT(blf, &Ulm::Contacts::BlfController::monitoredListAvailable, this,
                &ServicesPageHandler::blfControllerReady);
    // Covers a list that was complete before this section was built, for which no further signal
    // may come. If a report follows anyway, no rows are added twice, because the column already
    // has children.
    if (blf->isControllerReady())
        blfControllerReady(true);
}

// Second stage of the Rallin section, reached by the signal or directly. The first call with true
// shows the column and fills it; a further call with true only enables it; a call with false
// changes nothing.
void ServicesPageHandler::blfControllerReady(bool ready)
{
    TESSEL_ASSERT_RETURN(m_RallinColumn);
    // A later report without the list leaves what was shown.
    if (ready)
        m_RallinColumn->setEnabled(true);
    // The children serve as the mark that the rows have been built, so no separate flag is needed.
    // Removing them would make the next report build the rows again.
    if (!ready || !m_RallinColumn->childItems().isEmpty())
        return;

    struct Option {
        T::Value textId;
        int userKey;
    };
    // The order here is the order of the rows. Each text must stay with its number, or a switch
    // would show and write the setting of another one: AlwaysOnTop, for example, belongs to user
    // key 22.
    const Option options[] = {{T::ShowRallinWindow, 21},
                              {T::AlwaysOnTop, 22},
                              {T::OpenWhenTeamMemberRings, 23},
                              {T::BringToFrontWhenLineRings, 25},
                              {T::AlwaysAskBeforeClosingWindow, 28}};
    // No parent is passed in when a signal starts this method, so the new rows take the parent of
    // the column.
    QObject* parent = m_RallinColumn->parent();
    for (const Option& option : options) {
        auto* item = new SettingsItem(SettingsItemType::SwitchWithColumn, this, option.textId, parent);
        // True is the default, so a switch the user has never touched is shown as on.
        bindSwitch(item, Ulm::Setting::UserKey(option.userKey), true, userLocalData());
        m_RallinColumn->addChildItem(item);
    }

    m_RingSignalFiles.clear();
    // The files are read once, here. Later rebuilds, for example after a language change, work
    // from the same container.
    RingSignalHelper::readRingSignals(m_RingSignalFiles);
    // The drop-down is not connected yet, so the signals sent by this call do not reach it. Its
    // first state is available through getValues() and getText().
    updateRingSignals();

    auto* row = new SettingsItem(SettingsItemType::SideBySideItems, this, T::ChooseSoundLabel, parent);
    m_RallinColumn->addChildItem(row);
    auto* ringSignalDropdown = new SettingsItem(SettingsItemType::DropDown, this, T::ChooseSound, row);
    // The row is shared by two items whose ratios add up to 1: 0.7 for the drop-down and 0.3 for
    // the play button.
    ringSignalDropdown->setWidthRatio(0.7);
    // The handler talks to the drop-down through signals only: new choices, a new current text and
    // the request for a file dialog. The chosen file comes back through fileSelected.
    ULM_CONNECT(this, &ServicesPageHandler::ringSignalsChanged, ringSignalDropdown, &SettingsItem::valuesChanged);
    ULM_CONNECT(this, &ServicesPageHandler::ringSignalChanged, ringSignalDropdown, &SettingsItem::valueChanged);
    ULM_CONNECT(this, &ServicesPageHandler::openFileDialog, ringSignalDropdown, &SettingsItem::openFileDialog);
    ULM_CONNECT(ringSignalDropdown, &SettingsItem::fileSelected, this, &ServicesPageHandler::ringSignalFileSelected);
    row->addChildItem(ringSignalDropdown);
    auto* ringSignalPlayButton = new SettingsItem(SettingsItemType::Button, this, T::ChooseSoundPlayButton, row);
    ringSignalPlayButton->setWidthRatio(0.3);
    ULM_CONNECT(ringSignalPlayButton, &SettingsItem::clicked, this, &ServicesPageHandler::playRingSignal);
    // No preview while a call is going on.
    ULM_CONNECT(this, &ServicesPageHandler::activeCalls, ringSignalPlayButton, &SettingsItem::setDisabled);
    row->addChildItem(ringSignalPlayButton);
}

// Rebuilds the choices and the current text from the files and the two stored settings. A caller
// that changes the selection has to store it first, or the rebuild works from the old one.
void ServicesPageHandler::updateRingSignals()
{
    RingSignalHelper::buildRingSignalList(m_RingSignals, m_CurrentRingSignal, m_RingSignalFiles,
                                          Ulm::Setting::UserKey(kUserRingSignalFile),
                                          Ulm::Setting::UserKey(kUserRingSignalEnabled), userLocalData());
    // The choices are announced before the current text, so a view already holds the new list when
    // it is told which entry to show.
    emit ringSignalsChanged(RingSignalHelper::ringSignalTexts(m_RingSignals));
    emit ringSignalChanged(m_CurrentRingSignal);
}

// Receives the file picked in the dialog that setText() asks for. The path and the enabled flag
// are both stored before the list is rebuilt from them.
void ServicesPageHandler::ringSignalFileSelected(const QUrl& fileUrl)
{
    // An empty or remote URL is not a local file and leaves the settings as they were.
    if (!fileUrl.isLocalFile())
        return;
    m_CurrentRingSignal = fileUrl.toLocalFile();
    Ulm::Setting::Settings settings(Ulm::Setting::SettingKey::User, userLocalData());
    settings.setValue(Ulm::Setting::UserKey(kUserRingSignalFile), m_CurrentRingSignal);
    // A file chosen while "None" was active turns the ring signal on, or the list built next would
    // show "None" again and the choice would be lost.
    settings.setValue(Ulm::Setting::UserKey(kUserRingSignalEnabled), true);
    updateRingSignals();
}

void ServicesPageHandler::playRingSignal()
{
    // The current ring signal is kept as the text shown, so it has to be mapped to its file before
    // it can be played.
    const QString file = RingSignalHelper::ringSignalFileForText(m_CurrentRingSignal, m_RingSignals);
    // Two cases stay silent: a text that has no file, and the entry that stands for no ring
    // signal.
    if (!file.isEmpty() && file != RingSignalHelper::noneRingSignal())
        Utils::Sounds::TemporaryFilePlayer::playOnce(file, this);
}

// ---- Presence rules, queues and meeting method (the core offers none of them here)

void ServicesPageHandler::presenceRuleChanged() {}
void ServicesPageHandler::callCenterServiceAssigned(bool) {}
void ServicesPageHandler::callCenterQueueNameReceived(const QString&, const QString&) {}
void ServicesPageHandler::sendPresenceRulesRequest() {}
void ServicesPageHandler::sendCallCenterAgentDetailsRequest() {}

void ServicesPageHandler::addCallCenterAgentItems()
{
    TESSEL_ASSERT_RETURN(m_QueuesColumn && nullptr);
}

void ServicesPageHandler::uploadCallCenterDetails()
{
    TESSEL_ASSERT_RETURN(nullptr && m_QueuesColumn);
}

void ServicesPageHandler::queuesStateChanged()
{
    // The index counts as chosen only inside the list. With three states, 0 to 2 give a text,
    // while -1 and 3 give an empty one.
    const bool chosen = m_CurrentQueueState >= 0 && m_CurrentQueueState < m_QueueStates.size();
    emit queuesStatusChanged(chosen ? m_QueueStates.at(m_CurrentQueueState).statusText : QString());
}

// Ends the waiting state on success and on failure alike, so the column does not stay blocked
// after an error. Success also clears an earlier error text.
void ServicesPageHandler::callCenterAgentDataPublished(bool success)
{
    TESSEL_ASSERT_RETURN(m_QueuesColumn);
    m_QueuesColumn->setWaiting(false);
    m_QueuesColumn->setErrorTextId(success ? T::NoError : T::QueuesPublishFailed);
}

// Locks the choice of the meeting method while one of the user's own sessions is in the list, and
// shows a note with the reason. Otherwise the column is enabled and the note is cleared.
void ServicesPageHandler::modifyMeetingPlatformSection()
{
    TESSEL_ASSERT_RETURN(m_MeetingMethodColumn);
    bool ownMeetingRunning = false;
    // Without a session or a controller the loop is skipped, which leaves the column enabled.
    Ulm::Controllers::CommsSessionController* comms =
        m_SessionManager ? m_SessionManager->commsSessionController() : nullptr;
    if (comms) {
        // Once true, the flag stays true, whatever sessions follow in the list. Null entries are
        // passed over.
        for (Ulm::Controllers::CommunicationSession* session : comms->commsList())
            ownMeetingRunning = ownMeetingRunning || (session && session->isOwnVorraSession());
    }
    m_MeetingMethodColumn->setEnabled(!ownMeetingRunning);
    m_MeetingMethodColumn->setErrorTextId(ownMeetingRunning ? T::MeetingMethodDisableNote : T::NoError);
}

// ---- Texts

QString ServicesPageHandler::getDescriptionText(const SettingsItem& item, bool silent)
{
    switch (item.getTextId()) {
    case T::EnableHub:
        // The name is inserted after translation, so the sentence and the name are translated
        // separately.
        return tr("Enable %1").arg(hubName());
    case T::LinkHubDesc:
        return tr("Go to %1 Settings to Enable Apps").arg(hubName());
    case T::LinkHub:
        return tr("%1 Settings").arg(hubName());
    case T::ShowRallinWindow:
        return tr("Show window");
    case T::AlwaysOnTop:
        return tr("Set to be always on top");
    case T::OpenWhenTeamMemberRings:
        return tr("Open when a team member rings");
    case T::BringToFrontWhenLineRings:
        return tr("Bring to front when line rings");
    case T::AlwaysAskBeforeClosingWindow:
        return tr("Always ask before closing window");
    case T::ChooseSoundLabel:
        return tr("Ring signal for team member line");
    case T::ChooseSoundPlayButton:
        // A right-pointing triangle used as a play symbol. It is the same in each language and so
        // does not go through tr().
        return QString(QChar(0x25BA));
    case T::PresenceRulesHelpText:
        return tr("You can choose actions to trigger when your availability changes. These automatic changes will "
                  "only happen if you have not set these actions manually elsewhere.");
    case T::PresenceRuleAvailable:
        return tr("Available");
    case T::PresenceRuleAway:
        return tr("Away");
    case T::PresenceRuleBusy:
        return tr("Busy");
    case T::PresenceRuleOffline:
        return tr("Offline");
    case T::PresenceRuleAvailableNoRules:
    case T::PresenceRuleAwayNoRules:
    case T::PresenceRuleBusyNoRules:
    case T::PresenceRuleOfflineNoRules:
        return tr("No rules");
    case T::PresenceRuleAvailableForwardTo:
    case T::PresenceRuleAwayForwardTo:
    case T::PresenceRuleBusyForwardTo:
    case T::PresenceRuleOfflineForwardTo:
        return tr("Forward to");
    // The four states share this wording but keep separate ids, because getText() and setText()
    // store one number for each id.
    case T::PresenceRuleAvailableForwardToSetNumber:
    case T::PresenceRuleAwayForwardToSetNumber:
    case T::PresenceRuleBusyForwardToSetNumber:
    case T::PresenceRuleOfflineForwardToSetNumber:
        return tr("Set number");
    case T::PresenceRuleAvailableSilentAlertMode:
    case T::PresenceRuleAwaySilentAlertMode:
    case T::PresenceRuleBusySilentAlertMode:
    case T::PresenceRuleOfflineSilentAlertMode:
        return tr("Silent alert mode");
    case T::ShowQueuesWindow:
        return tr("Show Window");
    case T::NoQueuesAssigned:
        return tr("No queues assigned");
    case T::QueuesStatusText: {
        // The same range test as in queuesStateChanged(), so the text asked for here agrees with
        // the one sent by the signal.
        const bool chosen = m_CurrentQueueState >= 0 && m_CurrentQueueState < m_QueueStates.size();
        return chosen ? m_QueueStates.at(m_CurrentQueueState).statusText : QString();
    }
    case T::MeetingMethodVorra:
        return tr("Vorra");
    case T::MeetingMethodConfero:
        return tr("Confero Personal Room");
    case T::MeetingMethodConferoUrlInput:
        return tr("Confero Personal Room URL");
    // These items have no label of their own. They are listed so that the empty text is a known
    // answer and is not reported as an unknown id.
    case T::None:
    case T::ChooseSound:
    case T::QueuesStates:
    case T::QueuesLineName:
    case T::QueuesLineAvailability:
        return QString();
    default:
        textIdAssertion(silent, Q_FUNC_INFO, item.getTextId());
        return QString();
    }
}

QString ServicesPageHandler::getErrorText(const SettingsItem& item, bool silent)
{
    switch (item.getErrorTextId()) {
    case T::QueuesPublishFailed:
        // The second argument of tr() is a disambiguation and takes part in the lookup of the
        // translation, so changing it would lose the existing one.
        return tr("Error: There was an error saving your changes. Please try again later or contact your system "
                  "administrator",
                  "ERROR");
    case T::MeetingMethodDisableNote:
        return tr("Note: Your Vorra must be closed before making changes to the settings.", "ERROR");
    default:
        textIdAssertion(silent, Q_FUNC_INFO, item.getErrorTextId());
        return QString();
    }
}

QString ServicesPageHandler::getText(const SettingsItem& item, bool silent)
{
    switch (item.getTextId()) {
    case T::ChooseSound:
        // The text of the current choice, not its file; it is set by setText() and by the rebuild
        // in updateRingSignals().
        return m_CurrentRingSignal;
    case T::PresenceRuleAvailableForwardToSetNumber:
    case T::PresenceRuleAwayForwardToSetNumber:
    case T::PresenceRuleBusyForwardToSetNumber:
    case T::PresenceRuleOfflineForwardToSetNumber:
        // An id without a stored number gives an empty string, and value() does not insert an
        // entry for it.
        return m_PresenceForwardNumbers.value(item.getTextId());
    case T::QueuesStates: {
        const bool chosen = m_CurrentQueueState >= 0 && m_CurrentQueueState < m_QueueStates.size();
        return chosen ? m_QueueStates.at(m_CurrentQueueState).displayName : QString();
    }
    case T::QueuesLineAvailability:
        return QString();
    case T::MeetingMethodConferoUrlInput: {
        // The session, the manager and the own contact may each be missing, and the field is then
        // empty.
        auto contacts = m_SessionManager ? m_SessionManager->contactsManager() : nullptr;
        Ulm::Contacts::OwnContact* own = contacts ? contacts->getOwnContact() : nullptr;
        return own ? own->conferoMyPersonalRoomUrl() : QString();
    }
    default:
        textIdAssertion(silent, Q_FUNC_INFO, item.getTextId());
        return QString();
    }
}

// Takes a text entered or chosen in a row. False is returned for a refused ring signal, an address
// that is too long, the queue state already chosen, and an id that does not belong here.
bool ServicesPageHandler::setText(const SettingsItem& item, const QString& text)
{
    switch (item.getTextId()) {
    case T::ChooseSound: {
        // The first entry opens the file dialog and is no sound itself. Nothing is stored at this
        // point; that happens in ringSignalFileSelected() if a file is picked. The empty test
        // comes first because first() must not be called on an empty list.
        if (!m_RingSignals.isEmpty() && text == m_RingSignals.first().first) {
            emit openFileDialog(tr("Open Sound File"), QString(), QStringList{tr("Sound files (*.wav)")});
            return true;
        }
        // A text that is no choice has no file: taking it would turn the ringing on without a
        // sound.
        if (!RingSignalHelper::ringSignalTexts(m_RingSignals).contains(text)) {
            qCWarning(appUi).noquote() << "Unknown ring signal ignored";
            return false;
        }
        m_CurrentRingSignal = text;
        const QString file = RingSignalHelper::ringSignalFileForText(text, m_RingSignals);
        // Choosing "None" stores only the flag as false and leaves the stored file alone. Any
        // other choice stores true and its file.
        const bool enabled = file != RingSignalHelper::noneRingSignal();
        Ulm::Setting::Settings settings(Ulm::Setting::SettingKey::User, userLocalData());
        settings.setValue(Ulm::Setting::UserKey(kUserRingSignalEnabled), enabled);
        if (enabled)
            settings.setValue(Ulm::Setting::UserKey(kUserRingSignalFile), file);
        return true;
    }
    case T::PresenceRuleAvailableForwardToSetNumber:
    case T::PresenceRuleAwayForwardToSetNumber:
    case T::PresenceRuleBusyForwardToSetNumber:
    case T::PresenceRuleOfflineForwardToSetNumber:
        // Replaces an earlier number for the same id. The numbers are kept in this map, from which
        // getText() reads them.
        m_PresenceForwardNumbers.insert(item.getTextId(), text);
        return true;
    case T::QueuesStates:
        for (int i = 0; i < m_QueueStates.size(); ++i) {
            // States are matched by display name and the first match wins, so two states with the
            // same name could not be told apart here.
            if (m_QueueStates.at(i).displayName != text)
                continue;
            // Choosing the current state again is answered with false and leaves the index alone.
            if (i == m_CurrentQueueState)
                return false;
            m_CurrentQueueState = i;
            return true;
        }
        return true;
    case T::QueuesLineAvailability:
        return true;
    case T::MeetingMethodConferoUrlInput: {
        // The address is kept as typed (the views show it as plain text); one longer than any
        // address the core takes is refused.
        if (text.size() > Ulm::Utils::URLUtilities::getURLMaxLength()) {
            // Only the length is logged, not the address itself.
            qCWarning(appUi).noquote() << "Personal room address too long, not stored:" << text.size();
            return false;
        }
        auto contacts = m_SessionManager ? m_SessionManager->contactsManager() : nullptr;
        Ulm::Contacts::OwnContact* own = contacts ? contacts->getOwnContact() : nullptr;
        if (own)
            own->setConferoMyPersonalRoomUrl(text);
        return true;
    }
    default:
        textIdAssertion(false, Q_FUNC_INFO, item.getTextId());
        return false;
    }
}

QStringList ServicesPageHandler::getValues(const SettingsItem& item, bool silent)
{
    switch (item.getTextId()) {
    case T::ChooseSound:
        // These are the texts setText() accepts, so a choice taken from this list is not refused
        // there.
        return RingSignalHelper::ringSignalTexts(m_RingSignals);
    case T::QueuesStates: {
        QStringList names;
        // Kept in the order of m_QueueStates, so a position in the returned list equals the index
        // setText() finds for that name when the names are distinct.
        for (const QueueState& state : m_QueueStates)
            names << state.displayName;
        return names;
    }
    case T::QueuesLineAvailability:
        return QStringList();
    default:
        textIdAssertion(silent, Q_FUNC_INFO, item.getTextId());
        return QStringList();
    }
}

} // namespace Settings
} // namespace Utils
