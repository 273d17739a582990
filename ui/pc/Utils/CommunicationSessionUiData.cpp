/*
 * Holds the state behind one communication session's tab or window: titles, panes, participants,
 * chat messages, attachments, file transfers and menus, which the view reads through getters and
 * follows through change signals. The constructor builds the helper objects in dependency order
 * and connects the session's signals to handlers here, which update fields and emit signals in
 * turn. Setters return early on an unchanged value, and that lets panes that exclude one another
 * call each other without looping. The session, its manager and the factory may each be null, so
 * most paths test them and fall back to an empty value or do nothing. A window is bound and
 * unbound separately, and popup menus reach the user through that binding.
 */
#include "ui/pc/Utils/CommunicationSessionUiData.h"

#include "outside/ulm/Contacts/Contact.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/MediaEngine/Call.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Configuration/Config.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/Settings.h"
#include "ui/pc/Models/AttachmentsToSendModel.h"
#include "outside/ulm/Data/FTAdapter.h"
#include "outside/ulm/Utils/Path.h"
#include "outside/ulm/Utils/SettingsValueString.h"
#include "outside/ulm/Utils/PhoneNumberParser.h"
#include "outside/ulm/Controllers/ChatInterface.h"
#include "outside/ulm/Controllers/CommsSessionController.h"
#include "outside/ulm/Models/CommsSessionParticipantsSort.h"
#include "outside/ulm/Models/GroupedParticipants.h"
#include "outside/ulm/Models/Helper.h"
#include "outside/ulm/Models/SelectionHandler.h"
#include "ui/pc/Application.h"
#include "ui/pc/Utils/Actions/ParticipantMenuActions.h"
#include "ui/pc/Utils/ContactCardData.h"
#include "ui/pc/Utils/LanguageChangeHelper.h"
#include "ui/pc/Utils/Search/SearchManager.h"
#include "ui/pc/Utils/ParticipantSelectionHandler.h"
#include "ui/pc/Utils/TextFieldActionsHandler.h"
#include "ui/pc/Utils/TextSelectionHelper.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/libqml/components/MainWindow.h"
#include "ui/pc/Models/Chat/MessageModel.h"
#include "ui/pc/Models/Chat/SortedMessageModel.h"
#include "ui/pc/Providers/BrandedImageProvider.h"
#include "ui/pc/Providers/ConfigXML.h"
#include "ui/pc/Providers/MediaAudioHelper.h"
#include "ui/pc/Providers/ProfilePictureHelper.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Utils/Actions/CommunicationsWindowMenuActions.h"
#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/Utils/CallSettingsToolbarHelper.h"
#include "ui/pc/Utils/CommunicationSessionUiHelper.h"
#include "ui/pc/Providers/MenuActionProviderWin.h"
#include "ui/pc/Utils/Menu/MenuBarHandler.h"
#include "ui/pc/Utils/Menu/MenuModel.h"
#include "ui/pc/libqml/window/Window.h"

#include "ui/pc/Utils/SpellChecker/SpellCheckerHighlighter.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMetaMethod>

namespace Utils {
namespace {

using Session = Ulm::Controllers::CommunicationSession;

// The numbers are the keys under which values are stored or read, wrapped in UserKey,
// ApplicationKey or passed as property ids. Changing one makes the code look under another key, so
// a value stored earlier is no longer found and the default applies.
constexpr int kUserSettingConfirmEndingCommunications = 35;
constexpr int kUserSettingRoomInfoOpen = 61;
constexpr int kUserSettingHubVisible = 62;
constexpr int kConfigCallSettingsToolbar = 427;
constexpr int kUserSettingSelfviewLocation = 81;
// The pane width is an application setting, read and written with Settings(1, nullptr), whereas
// the user settings above go through the user's local database. The width is therefore not tied to
// the signed-in user's data.
constexpr int kAppSettingRightPaneWidth = 11;
constexpr int kDefaultRightPaneWidth = 248;
constexpr int kOwnExtensionProperty = 30;
// The single number and the number list are two properties of one contact. addParticipant writes
// both for a temporary contact, so readers of either property find the same address.
constexpr int kContactNumberProperty = 27;
constexpr int kContactNumbersProperty = 90;

// Ids handed to the action providers as the actions they accept. They are plain ints here and
// become Action::Id in actionIds, so an id missing from the list is not passed to the provider as
// accepted.
const QList<int> kSessionActions{3, 4, 6, 5, 11, 27, 31, 46, 8, 9, 41};
const QList<int> kParticipantActions{8, 9, 10, 18, 19, 20, 3, 4};

// Casts without checking that a number is a known id; the lists above must hold valid ones. Order
// and duplicates are kept.
QList<Ulm::Actions::Action::Id> actionIds(const QList<int>& ids)
{
    QList<Ulm::Actions::Action::Id> result;
    for (int id : ids)
        result << static_cast<Ulm::Actions::Action::Id>(id);
    return result;
}

} // namespace

// The order of the steps matters. The providers come first because the participant models and
// menus use them or the factory, the participant models must exist before setParticipants gives
// them a source, and the menu bar handler takes the menu actions, participant actions and text
// field actions as finished objects. Titles and panes are set last, when the objects they touch
// are there. With a null session, factory or manager the object is still built, only with fewer
// parts.
CommunicationSessionUiData::CommunicationSessionUiData(Ulm::Controllers::CommunicationSession* session,
                                                       const Providers::Factory* factory,
                                                       Ulm::Sessions::SessionManagerBase* sessionManager,
                                                       Utils::Menu::MenuModel* vorraInvitationMenuModel,
                                                       QObject* parent)
    : TabData(parent)
    , m_Session(session)
    , m_SessionManager(sessionManager)
    , m_VorraInvitationMenuModel(vorraInvitationMenuModel)
    , m_ProvidersFactory(factory)
{
    // Created whatever the other arguments are, because attachmentsToSend, queueAttachment and
    // sendMessage use this model without a null test.
    m_AttachmentsToSendModel = new Ulm::Models::AttachmentsToSendModel(this);
    if (factory) {
        // Three providers serve three targets: this one acts on the session itself, the
        // participant provider gets a new source before each triggered action, and the
        // attended-call provider acts on the temporary contact created below.
        m_SessionActionsProvider = factory->createActionsProvider(this, false, nullptr);
        m_SessionActionsProvider->setAcceptedActions(actionIds(kSessionActions), false);
        m_SessionActionsProvider->setActionSource(session);
        if (session)
            session->setActionsProvider(m_SessionActionsProvider);
        m_ParticipantActionsProvider = factory->createActionsProvider(this, true, nullptr);
        m_ParticipantActionsProvider->setAcceptedActions(actionIds(kParticipantActions), true);
        m_AttendedCallActionsProvider = factory->createActionsProvider(this, false, nullptr);
    }
    if (sessionManager && sessionManager->contactsManager()) {
        // This contact is a placeholder that setAttendedCallNumber fills with the number to call.
        // It is the action source of the attended-call provider, so the provider needs no new
        // source when the number changes. When the cast gives null, the provider keeps no source
        // and setAttendedCallNumber does nothing.
        m_AttendedCallContact = sessionManager->contactsManager()->createContact(-1).dynamicCast<Ulm::Contacts::Contact>();
        if (m_AttendedCallContact) {
            m_AttendedCallContact->setTemporary(true);
            if (m_AttendedCallActionsProvider)
                m_AttendedCallActionsProvider->setActionSource(m_AttendedCallContact.data());
        }
    }

    // Has no effect for a null session. The slots run when the session emits, not during this
    // call, so they may refer to objects that are created further down.
    connectSessionSignals();

    createParticipantModels();
    // Must follow createParticipantModels, since setParticipants sets sources and sort orders on
    // those models without testing them. A null session passes null, which leaves the models
    // without a source.
    setParticipants(session ? session->getParticipants() : nullptr);
    createContactCardData();
    m_SpellCheckerHighlighter = new SpellCheckerHighlighter(this);
    m_TextSelectionHelper = new TextSelectionHelper(this);
    m_TextFieldActionsHandler = new TextFieldActionsHandler(this);

    // Needed before the menu bar handler, which receives it. The manager's parts are passed as
    // null when there is no manager, so the menu actions are created in that case too.
    m_MenuActions = new Actions::CommunicationsWindowMenuActions(
            sessionManager ? sessionManager->contactsManager() : QSharedPointer<Ulm::Contacts::Contacts>(),
            sessionManager ? sessionManager->commsSessionController() : nullptr, this, this);
    // Hiding or showing the user's own picture changes which call entries apply, so the menu
    // actions are refreshed on that signal, which setShowOwnVideo emits after storing the new
    // value.
    ULM_CONNECT(this, &CommunicationSessionUiData::showOwnVideoChanged, m_MenuActions,
                &Actions::CommunicationsWindowMenuActions::refreshCallSpecificActions);
    // The communications window of this edition shows its own call-settings menu: the audio device.
    if (Ulm::Setting::Settings::isConvocatVariant() && sessionManager && sessionManager->config()
        && sessionManager->config()->value(kConfigCallSettingsToolbar).toBool())
        new CallSettingsToolbarHelper(factory ? factory->getMediaAudioHelper() : nullptr, this);
    // The layout is filled for its window context, then cut down according to the configuration,
    // and only then handed to the handler. Filtering before createLayout would find nothing to
    // remove.
    MenuBarLayout layout(Ulm::Setting::Settings::isConvocatVariant() ? MenuBar::WindowContext::ECVCommsWindow
                                                                     : MenuBar::WindowContext::ECommsWindow);
    layout.createLayout(layout.getContext());
    MenuBarLayoutFilter(sessionManager ? sessionManager->config() : nullptr, layout);
    {
        // The application object may be of another class or absent, for which qobject_cast gives
        // null; the handler then gets null application actions.
        auto* app = qobject_cast<Application*>(QCoreApplication::instance());
        const Providers::MenuActionProvider* appActions = app ? app->menuActionProvider() : nullptr;
        m_MenuBarHandler = new MenuBarHandler(layout, sessionManager, appActions, factory, m_MenuActions,
                                              m_ParticipantActions, m_TextFieldActionsHandler, nullptr, this);
    }
    // Runs after the handler has its layout and all its action sources, since the actions are made
    // from those.
    m_MenuBarHandler->createActions(nullptr);

    // The position is stored as one text, "x,y". The default has the same form that
    // selfviewPipLocation splits and that setSelfviewPipLocation writes; a change of the form has
    // to be made in all three places.
    m_SelfviewPipLocation = new Ulm::Utils::SettingsValueString(kUserSettingSelfviewLocation, QStringLiteral("1.0,1.0"),
                                                                sessionManager, this);
    ULM_CONNECT(m_SelfviewPipLocation, &Ulm::Utils::SettingsValueString::valueChanged, this,
                &CommunicationSessionUiData::selfviewPipLocationChanged);

    // The extension stays empty when the manager, its contacts or the user's own contact is not
    // there. It is read once, so a later change of the own contact is not picked up here.
    if (sessionManager && sessionManager->contactsManager() && sessionManager->contactsManager()->getOwnContact())
        m_MyExtension =
                sessionManager->contactsManager()->getOwnContact()->getPropertyValue(kOwnExtensionProperty).toString();

    // The state is a set of bits, so the group flag is tested with & and not by comparison.
    // Without a session no title is set, because contactNameChanged would log a failed assertion
    // for it.
    if (session && (session->getState() & Session::GroupChat))
        setRoomTitle();
    else if (session)
        contactNameChanged();

    // ULM_CONNECT is a plain expression, so it can stand as the branch of an if without braces.
    // The controller is tested here because getting it needs a manager; when either is null, the
    // else branch logs the same kind of line that ULM_CONNECT writes for a null receiver.
    if (sessionManager && sessionManager->commsSessionController())
        ULM_CONNECT(this, &CommunicationSessionUiData::dropped, sessionManager->commsSessionController(),
                    &Ulm::Controllers::CommsSessionController::droppedOnCommunication);
    else
        Ulm::nullReceiver("(m_SessionManager->commsSessionController())");
    // ULM_CONNECT tests the receiver for null but not the sender. A null manager would reach
    // QObject::connect as the sender and be logged as a failed connection, so both calls are
    // skipped without one.
    if (sessionManager) {
        ULM_CONNECT(sessionManager, &Ulm::Sessions::SessionManagerBase::sessionReconnectionChanged, this,
                    &CommunicationSessionUiData::reconnectionStateChanged);
        // The share's start and end reach the session's window (its share alert).
        ULM_CONNECT(sessionManager, &Ulm::Sessions::SessionManagerBase::shareStateChanged, this,
                    &CommunicationSessionUiData::handleShareChanged);
    }

    qCInfo(appUi).noquote() << QStringLiteral("Contact: ")
                    + (session && session->getContact() ? session->getContact()->getDisplayName() : QString());

    // Group sessions open the room information unless the user closed it last time.
    if (session && (session->getState() & Session::GroupChat) && !session->isCrossLaunchSession()) {
        // The pane stays closed when all three hold: a helper exists, the stored setting is false
        // and the session is not a Vorra session. For example, with the setting false a usual room
        // gives !(true && true && true), so it stays closed, while a Vorra session gives !(true &&
        // true && false) and opens. With nothing stored the default is true and the pane opens. It
        // is opened with store false, so this automatic opening is not saved as the user's choice.
        const bool open = !(factory && factory->getSessionUiHelper()
                            && !userSetting(kUserSettingRoomInfoOpen, true).toBool() && !session->isVorraSession());
        if (open)
            setInfoPaneView(CommsUIDefs::RoomInfo, false);
    }

    // Read straight into the field, not through setRightPaneWidth, so starting up neither emits a
    // change nor writes the value back. The default is 248 when nothing is stored.
    m_RightPaneWidth = Ulm::Setting::Settings(1, nullptr)
                               .value(Ulm::Setting::ApplicationKey(kAppSettingRightPaneWidth), kDefaultRightPaneWidth)
                               .toInt();

    LanguageChangeHelper::Subscribe(this);
    // The editions that add participants by searching contacts.
    if (Ulm::Setting::Settings::isDesktopPlenarMode() || Ulm::Setting::Settings::isUCaaSVariant())
        initializeContactSearch();
}

// Sets up contact search for the editions that use it. Until it has run, contactModel and
// selectionHandler return null and searchTextChanged fails its assertion. The two signals tell the
// view to read those getters again.
void CommunicationSessionUiData::initializeContactSearch()
{
    Ulm::Sessions::SessionManagerBase* manager = m_SessionManager.data();
    Ulm::Configuration::Config* config = manager ? manager->config() : nullptr;
    // A null manager also gives a null config, so this one test covers both. The lines after it
    // use the manager without a further check.
    TESSEL_ASSERT_RETURN(config);
    m_SearchManager = new Search::SearchManager(manager, manager->searchController(), nullptr, 4, nullptr, this);
    emit contactModelChanged(m_SearchManager->getModel());
    emit selectionHandlerChanged();
}

// Null means that search was not set up for this session, which is normal in editions that do not
// call initializeContactSearch.
QAbstractItemModel* CommunicationSessionUiData::contactModel() const
{
    return m_SearchManager ? m_SearchManager->getModel() : nullptr;
}

QObject* CommunicationSessionUiData::selectionHandler() const
{
    return m_SearchManager ? m_SearchManager->getSelectionHandler() : nullptr;
}

void CommunicationSessionUiData::searchTextChanged(const QString& text)
{
    TESSEL_ASSERT_RETURN(m_SearchManager);
    m_SearchManager->setSearchText(text);
}

void CommunicationSessionUiData::addSearchModelsToPodHandler()
{
    TESSEL_ASSERT_RETURN(m_SearchManager);
}

// Reacts to a language change and then passes the event on in every case, so the base class still
// handles it. The session is tested first because contactNameChanged treats a missing one as a
// failed assertion.
bool CommunicationSessionUiData::event(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The title and the call state are texts of the program's language.
        if (m_Session)
            contactNameChanged();
        // tabCallState is computed when read, so it is enough to tell the view to read it again;
        // the text then comes out in the new language.
        emit tabCallStateChanged();
    }
    return TabData::event(event);
}

CommunicationSessionUiData::~CommunicationSessionUiData()
{
    qCCritical(appUi) << "in ~CommunicationSessionUiData";
    // This runs in the destructor body, before the QObject base deletes the children, so the
    // provider goes while those are still alive. Deleting null, as when there was no factory, has
    // no effect.
    delete m_SessionActionsProvider;
}

// Builds two chains that setParticipants later fills. In one, the participants pass through
// grouping, then sorting in m_Participants, then m_ParticipantsSelection, which is what the view
// gets. In the other, m_ParticipantsSortedNoGroup sorts the participants directly. Until a source
// is set both are empty, but their pointers are valid.
void CommunicationSessionUiData::createParticipantModels()
{
    const int sortField = Ulm::Models::Helper::getPrimarySortField();
    m_Participants = new Ulm::Models::CommsSessionParticipantsSort(sortField, false, QString(), this);
    m_ParticipantsSelection = new Ulm::Models::SelectionHandler(this);
    m_ParticipantsSelection->setSourceModel(m_Participants);
    m_ParticipantsSelectionModel = new QItemSelectionModel(m_ParticipantsSelection, this);
    m_ParticipantsSelection->setSelectionModel(m_ParticipantsSelectionModel);
    // Gives the view a working handler even when no participants ever arrive, since
    // setParticipants returns early for null. Otherwise that method replaces this handler and its
    // selection model.
    m_ParticipantSelectionHandler =
            new ParticipantSelectionHandler(m_ParticipantsSelection, m_ParticipantsSelectionModel, this);
    m_ParticipantActions = new Actions::ParticipantMenuActions(
            m_SessionManager, this,
            m_ProvidersFactory ? m_ProvidersFactory->createActionsProvider(this, true, nullptr) : nullptr, this);
    m_ParticipantsSortedNoGroup = new Ulm::Models::CommsSessionParticipantsSort(sortField, false, QString(), this);
    connect(m_ParticipantActions, &Actions::ParticipantMenuActions::showParticipantProfile, this,
            [this](const Ulm::Contacts::ContactPtr& contact, Ulm::Utils::ContactCardModes::Mode mode) {
                showParticipantContactCard(contact, mode);
            });
    ULM_CONNECT(m_ParticipantActions, &Actions::ParticipantMenuActions::toggleMuteSelf, this,
                &CommunicationSessionUiData::onToggleMuteSelf);
}

// Sends the tones "*1" into the running call. No mute state is kept here and nothing is emitted,
// so a caller cannot tell from this object whether the toggle took effect. Without a call nothing
// is sent.
void CommunicationSessionUiData::onToggleMuteSelf()
{
    Ulm::MediaEngine::Call* call = m_Session ? m_Session->getCall() : nullptr;
    if (call)
        call->appendDTMFSequence(QStringLiteral("*1"));
}

// Moves both model chains to another participant list. Null keeps the current list, and the same
// list again does nothing, so the grouping and the selection are not rebuilt needlessly.
void CommunicationSessionUiData::setParticipants(Ulm::Models::CommsSessionParticipants* participants)
{
    if (!participants || participants == m_ParticipantsSource)
        return;
    // m_ParticipantsSource does not own the list, and it reads as null when the list has already
    // been destroyed; Qt has then dropped the connections itself. The three receivers here are the
    // ones connected at the end of this method, so a connection to a further receiver needs its
    // own disconnect here, or the old list would go on driving it.
    if (Ulm::Models::CommsSessionParticipants* old = m_ParticipantsSource.data()) {
        disconnect(old, nullptr, m_ParticipantActions, nullptr);
        disconnect(old, nullptr, m_Participants, nullptr);
        disconnect(old, nullptr, m_ParticipantsSortedNoGroup, nullptr);
    }
    m_ParticipantsSource = participants;

    Ulm::Models::GroupedParticipants* oldGrouped = m_GroupedParticipants;
    // The new grouping is in place as the source before the old one is deleted at the end of this
    // block. Deleting it earlier would leave m_Participants sorting a model that no longer exists.
    m_GroupedParticipants = new Ulm::Models::GroupedParticipants(
            participants, m_SessionManager ? m_SessionManager->config() : nullptr, this);
    m_Participants->setSourceModel(m_GroupedParticipants);
    m_Participants->sort(0, Qt::AscendingOrder);
    m_ParticipantsSelection->setSourceModel(m_Participants);
    m_ParticipantsSortedNoGroup->setSourceModel(participants);
    m_ParticipantsSortedNoGroup->sort(0, Qt::AscendingOrder);
    // By now no model here uses the old grouping. On the first call it is null, for which delete
    // does nothing.
    delete oldGrouped;

    emit groupedParticipantsChanged();
    emit participantsChanged();
    emit participantsSortedNoGroupChanged();

    // A fresh selection over the new rows; QML reads the handler again on participantsChanged.
    QItemSelectionModel* oldSelectionModel = m_ParticipantsSelectionModel;
    ParticipantSelectionHandler* oldHandler = m_ParticipantSelectionHandler;
    m_ParticipantsSelectionModel = new QItemSelectionModel(m_ParticipantsSelection, this);
    m_ParticipantSelectionHandler =
            new ParticipantSelectionHandler(m_ParticipantsSelection, m_ParticipantsSelectionModel, this);
    // The selection proxy is switched to the new selection model before the old one is released,
    // so it does not refer to a deleted object. The old objects go with deleteLater, which waits
    // for the event loop, so code still running in one of them can finish.
    m_ParticipantsSelection->setSelectionModel(m_ParticipantsSelectionModel);
    if (oldHandler)
        oldHandler->deleteLater();
    if (oldSelectionModel)
        oldSelectionModel->deleteLater();

    ULM_CONNECT(participants, &Ulm::Models::CommsSessionParticipants::callActionsHandlerChanged, m_ParticipantActions,
                &Actions::ParticipantMenuActions::setCallActionsHandler);
    // Whether there is an owner can affect the order or filtering of the rows, and a sorting proxy
    // does not notice that by itself. invalidate makes both proxies sort and filter again.
    ULM_CONNECT(participants, &Ulm::Models::CommsSessionParticipants::hasOwnerChanged, m_Participants,
                &QSortFilterProxyModel::invalidate);
    ULM_CONNECT(participants, &Ulm::Models::CommsSessionParticipants::hasOwnerChanged, m_ParticipantsSortedNoGroup,
                &QSortFilterProxyModel::invalidate);
    m_ParticipantActions->setParticipants(participants);
    // The signal connected above reports later changes, so the handler that the list already has
    // is passed on once by hand.
    m_ParticipantActions->setCallActionsHandler(participants->callActionsHandler());
}

// Reads the sort field again and applies it to both sorted models, so that the grouped and
// ungrouped lists keep the same order. The explicit sort puts the existing rows in order at once.
void CommunicationSessionUiData::primarySortFieldChanged()
{
    const int sortField = Ulm::Models::Helper::getPrimarySortField();
    for (Ulm::Models::CommsSessionParticipantsSort* model : {m_Participants, m_ParticipantsSortedNoGroup}) {
        if (!model)
            continue;
        model->setSortField(sortField);
        model->sort(0, Qt::AscendingOrder);
    }
}

QAbstractItemModel* CommunicationSessionUiData::groupedParticipantsModel() const
{
    return m_GroupedParticipants;
}

// Returns the last link of the chain, the selection proxy, and not the sorted m_Participants
// behind it. Row numbers the view gets from here belong to the proxy and must be mapped before use
// on another model of the chain.
QAbstractItemModel* CommunicationSessionUiData::participantsModel() const
{
    return m_ParticipantsSelection;
}

QAbstractItemModel* CommunicationSessionUiData::participantsSortedNoGroupModel() const
{
    return m_ParticipantsSortedNoGroup;
}

QObject* CommunicationSessionUiData::participantSelectionHandlerObject() const
{
    return m_ParticipantSelectionHandler;
}

QObject* CommunicationSessionUiData::participantActionsObject() const
{
    return m_ParticipantActions;
}

// The pointer is borrowed: the shared pointer from the manager is not kept here, so callers should
// use the result at once and not store it. Null means there is no manager or it has no contacts.
Ulm::Contacts::Contacts* CommunicationSessionUiData::contacts() const
{
    return m_SessionManager ? m_SessionManager->contactsManager().data() : nullptr;
}

// aboutToOpenMenu is emitted before the menu is built and the second signal just before it is
// handed over, so listeners can react at either point. The menu is created without a parent, so
// handOverMenu must either pass it on or delete it.
void CommunicationSessionUiData::showOwnParticipantPopupMenu(QPoint pos)
{
    if (!m_Session || !m_ParticipantActions)
        return;
    emit aboutToOpenMenu();
    auto* menu = new QMenu();
    m_ParticipantActions->addOwnParticipantMenuActions(
            menu, m_Session, m_GroupedParticipants && m_GroupedParticipants->hasPendingGuestParticipants());
    emit aboutToOpenOwnParticipantPopupMenu();
    handOverMenu(menu, pos);
}

// Objects that are null or not participants are dropped from the list without a message. If none
// is left, the menu is still built for an empty list.
void CommunicationSessionUiData::showParticipantPopupMenu(QList<QObject*> participants, QPoint pos)
{
    if (!m_Session || !m_ParticipantActions)
        return;
    emit aboutToOpenMenu();
    QList<Ulm::Data::CommsSessionParticipant*> kept;
    for (QObject* object : participants) {
        if (auto* participant = qobject_cast<Ulm::Data::CommsSessionParticipant*>(object))
            kept << participant;
    }
    handOverMenu(m_ParticipantActions->createParticipantMenu(m_Session, kept), pos);
}

// Takes ownership of the menu: after this call the caller must not use it. The window is connected
// to openMenu in connectWindowSpecificSignals, so a session without a bound window normally takes
// the deleting branch.
void CommunicationSessionUiData::handOverMenu(QMenu* menu, QPoint pos)
{
    // The window that shows the session opens the menu and deletes it on close; without one
    // nobody would.
    if (!isSignalConnected(QMetaMethod::fromSignal(&CommunicationSessionUiData::openMenu))) {
        delete menu;
        return;
    }
    emit openMenu(menu, pos, true, nullptr);
}

// Shows the hover card only if the window bound to this session has the focus, so a pointer
// passing over a background window opens nothing. The variant must hold a QObject; any other
// content gives null and is ignored.
void CommunicationSessionUiData::showParticipantMouseOver(QVariant participant, bool isContact)
{
    QObject* object = participant.value<QObject*>();
    if (!object || !m_BoundWindow || QGuiApplication::focusWindow() != m_BoundWindow.data())
        return;
    // The card is made the first time it is needed: most sessions never show one.
    if (!m_ContactMouseOver) {
        m_ContactMouseOver.reset(new QML::ContactMouseOver(m_ProvidersFactory.data()));
        m_ContactMouseOver->activate();
    }
    // The flag is passed inverted: an object that is a contact gives false, a participant gives
    // true. One card is reused for all participants, so this replaces whoever was shown before.
    m_ContactMouseOver->setContact(object, !isContact, QString(), QString(), false, false);
}

void CommunicationSessionUiData::hideParticipantMouseOver()
{
    if (m_ContactMouseOver)
        m_ContactMouseOver->hideMouseOver();
}

// One provider serves all participants, so its source must be set to this participant's contact
// right before the trigger; otherwise the action would run on whoever was used last. An object
// that is not a participant is ignored.
void CommunicationSessionUiData::triggerParticipantAction(QVariant participant, int actionId)
{
    auto* object = qobject_cast<Ulm::Data::CommsSessionParticipant*>(participant.value<QObject*>());
    if (!object || !m_ParticipantActionsProvider)
        return;
    m_ParticipantActionsProvider->setActionSource(object->getContact());
    m_ParticipantActionsProvider->triggerAction(static_cast<Ulm::Actions::Action::Id>(actionId));
}

void CommunicationSessionUiData::triggerParticipantDefaultAction(QVariant participant)
{
    auto* object = qobject_cast<Ulm::Data::CommsSessionParticipant*>(participant.value<QObject*>());
    if (!object || !m_ParticipantActionsProvider)
        return;
    m_ParticipantActionsProvider->setActionSource(object->getContact());
    m_ParticipantActionsProvider->triggerDefaultAction();
}

void CommunicationSessionUiData::addParticipant(Ulm::Contacts::IContact* contact)
{
    Ulm::Contacts::IContact* sourceContact = contact;
    TESSEL_ASSERT_RETURN(sourceContact);
    if (!m_Session || !m_SessionManager || !m_SessionManager->commsSessionController())
        return;
    m_SessionManager->commsSessionController()->addParticipant(m_Session, sourceContact);
}

// Adds a participant by address. An id other than -1 goes to the session unchanged as text, so 42
// becomes "42". With -1 the address is looked up in the contacts, and if nothing is found the
// method returns without adding anyone or telling the caller.
void CommunicationSessionUiData::addParticipant(const QString& uri, int contactId)
{
    qCInfo(appUi).noquote() << QStringLiteral("ConfCall addParticipant: selected: ") + uri;
    if (!m_Session)
        return;
    QString id = QString::number(contactId);
    if (contactId == -1) {
        Ulm::Contacts::Contacts* store = contacts();
        if (!store)
            return;
        Ulm::Contacts::ContactPtr contact = store->lookup(uri, false);
        if (!contact)
            return;
        // The user's own entry is never a participant: the address becomes a contact of its own.
        const bool own = contact->isOwnContact() || contact.data() == store->getOwnContact()
                         || (m_Session->getContact() && contact == m_Session->getContact());
        // Ids travel as the store's text (decimal numbers in the core); empty or "0" is no id.
        const QString storedId = contact->getId();
        // A found contact is replaced by a new temporary one if it is the user's own, is the
        // session's own contact, or has no usable id. The address is then carried by a contact
        // that can be named to the session by its id.
        if (own || storedId.isEmpty() || storedId == QLatin1String("0"))
            contact = store->createAndAddTemporaryContact();
        if (!contact)
            return;
        qCInfo(appUi).noquote() << QStringLiteral("ConfCall addParticipant: contact: ") + contact->getId();
        // Covers the contact just created as well as a looked-up one that was already temporary.
        // Both number properties are overwritten with this address, so a temporary contact ends up
        // with just this number in them.
        if (contact->isTemporary()) {
            contact->setPropertyValue(kContactNumberProperty, uri);
            contact->setPropertyValue(kContactNumbersProperty, QStringList{uri});
        }
        // The store's ids are texts; a contact without one cannot be named to the session.
        id = contact->getId();
        if (id.isEmpty())
            return;
    }
    m_Session->addParticipants(id, uri);
}

// Turns the chat's addresses into contact ids and sends them as one text, for example "12,57".
// Addresses without a matching contact are left out, so the text can name fewer people than the
// chat has, and it is empty if none matches. The lookup creates no contacts.
void CommunicationSessionUiData::inviteParticipantsToVorra()
{
    Ulm::Controllers::ChatInterface* chat = m_Session ? m_Session->getChatInterface() : nullptr;
    Ulm::Contacts::Contacts* store = contacts();
    if (!chat || !store)
        return;
    QStringList ids;
    for (const QString& address : chat->getParticipantAddresses()) {
        if (Ulm::Contacts::ContactPtr contact = store->lookup(address, false))
            ids << contact->getId();
    }
    emit startAndInviteToVorra(ids.join(QLatin1Char(',')));
}

// The card is a child of this object and is built even without a manager or session contact, with
// empty values in their place. Its close signal leads to closeContactCard, and contactAdded
// updates the title and brings the contact list to the front.
void CommunicationSessionUiData::createContactCardData()
{
    Ulm::Sessions::SessionManagerBase* manager = m_SessionManager.data();
    m_ContactCardData = new ContactCardData(manager, manager ? manager->contactsManager() : QSharedPointer<Ulm::Contacts::Contacts>(),
                                            m_Session ? m_Session->getContact() : Ulm::Contacts::ContactPtr(),
                                            manager ? manager->config() : nullptr, m_ProvidersFactory, nullptr, this);
    ULM_CONNECT(m_ContactCardData, &ContactCardData::close, this, &CommunicationSessionUiData::closeContactCard);
    connect(m_ContactCardData, &ContactCardData::contactAdded, this, [this] {
        // A tab that is only the card (no call, no chat) is titled by the contact it saved: a new
        // contact's tab is "New Contact" no more, an edited one follows the new name.
        const Ulm::Contacts::ContactPtr saved = m_ContactCardData ? m_ContactCardData->contact() : nullptr;
        // State 0 is a session with neither call nor chat. In all other states the title comes
        // from the session and must not be overwritten by the saved name; a blank name is refused
        // so that the tab keeps a readable title.
        if (m_Session && m_Session->getState() == 0 && !m_Session->isGroup() && saved
            && !saved->getDisplayName().trimmed().isEmpty())
            setTitle(saved->getDisplayName());
        auto* app = qobject_cast<Application*>(QCoreApplication::instance());
        if (QML::MainWindow* main = app ? app->qmlMainWindow() : nullptr)
            main->showContactList();
    });
}

int CommunicationSessionUiData::contactCardMode() const
{
    return m_ContactCardData ? m_ContactCardData->mode() : 0;
}

// Mode 0 means that no card is shown. A non-zero mode outside a group brings up the window, and
// puts the card in the info pane if the session also has a call or chat; with state 0 the card is
// the whole session and needs no pane. Going back to 0 while the card fills the pane returns the
// pane to the room information.
void CommunicationSessionUiData::setContactCardMode(int mode)
{
    TESSEL_ASSERT_RETURN(m_ContactCardData);
    m_ContactCardData->setMode(mode);
    const bool group = m_Session && m_Session->isGroup();
    if (mode != 0 && !group) {
        if (m_Session && m_Session->getState() != 0)
            setInfoPaneView(CommsUIDefs::VCard, true);
        emit showAndActivateWindow(false);
    }
    // A new contact needs a store that can be written to. A missing store does not count as
    // read-only here, so the title and default fields are then set as well.
    if (mode == Ulm::Utils::ContactCardModes::AddMode && !group && !(contacts() && contacts()->isReadOnly())) {
        setTitle(tr("New Contact"));
        m_ContactCardData->addDefaultFields();
    }
    if (m_InfoPaneView == CommsUIDefs::VCard && mode == 0)
        setInfoPaneView(CommsUIDefs::RoomInfo, true);
}

// Shows a participant's card in this session. Unlike setContactCardMode it does not exclude
// groups, since in a group the card belongs to one of the members. The contact and action source
// are set before the mode, so the card does not enter the new mode with the previous person's
// data.
void CommunicationSessionUiData::showParticipantContactCard(Ulm::Contacts::ContactPtr contact, int mode)
{
    if (!m_ContactCardData)
        return;
    m_ContactCardData->setContact(contact);
    m_ContactCardData->setActionSource(contact.data());
    m_ContactCardData->setMode(mode);
    m_ContactCardData->syncContactIfPossible();
    if (mode != 0 && m_Session && m_Session->getState() != 0) {
        setInfoPaneView(CommsUIDefs::VCard, true);
        emit showAndActivateWindow(false);
    }
}

// In a group the card returns to mode 0; otherwise the info pane is closed and, because store is
// true, saved as closed.
void CommunicationSessionUiData::closeContactCard()
{
    if (!m_Session)
        return;
    if (m_Session->isGroup()) {
        if (m_ContactCardData)
            m_ContactCardData->setMode(0);
    } else {
        setInfoPaneView(CommsUIDefs::None, true);
    }
    // A card that was the whole session (no call, no chat) closes it.
    if (m_Session->getState() == 0)
        m_Session->close();
}

// Routes the session's signals to the handlers of this class. Slots on one signal run in the order
// they were connected: for activated, the window is raised first and the main window's automatic
// minimising is turned off afterwards. Calling this twice for one session would connect everything
// twice, so each handler would run twice per signal.
void CommunicationSessionUiData::connectSessionSignals()
{
    Session* session = m_Session.data();
    if (!session)
        return;
    ULM_CONNECT(session, &Session::sessionStateChanged, this, &CommunicationSessionUiData::onSessionStateChanged);
    ULM_CONNECT(session, &Session::dismissed, this, &CommunicationSessionUiData::onDismissed);
    // An associated first call affects both the transfer button and the title, so this signal has
    // two handlers: this one and contactNameChanged below.
    ULM_CONNECT(session, &Session::hasAssociatedFirstCallChanged, this,
                &CommunicationSessionUiData::setCallTransferButtonVisibility);
    ULM_CONNECT(session, &Session::callStateChanged, this, &CommunicationSessionUiData::setCallTransferButtonVisibility);
    ULM_CONNECT(session, &Session::contactChanged, this, &CommunicationSessionUiData::contactChanged);
    ULM_CONNECT(session, &Session::hasAssociatedFirstCallChanged, this, &CommunicationSessionUiData::contactNameChanged);
    ULM_CONNECT(session, &Session::participantUpdated, this, &CommunicationSessionUiData::setRoomTitle);
    // On a change of call this slot runs before the two tab signals connected further down, so the
    // dial pad and transfer button are already up to date when the view reads the tab's call
    // again.
    ULM_CONNECT(session, &Session::callChanged, this, &CommunicationSessionUiData::callChanged);
    ULM_CONNECT(session, &Session::callTypeChanged, this, &TabData::iconPathChanged);
    ULM_CONNECT(session, &Session::activated, this, [this] { emit showAndActivateWindow(false); });
    ULM_CONNECT(session, &Session::activated, this, &CommunicationSessionUiData::onCommWindowActivated);
    ULM_CONNECT(session, &Session::contactCardModeChanged, this, &CommunicationSessionUiData::setContactCardMode);
    ULM_CONNECT(session, &Session::showParticipantContactCard, this,
                &CommunicationSessionUiData::showParticipantContactCard);
    ULM_CONNECT(session, &Session::currentSharerChanged, this, &CommunicationSessionUiData::onCurrentSharerChanged);
    // A share invitation from outside the session is taken while the session is shown.
    ULM_CONNECT(session, &Session::externalShareInvitationReceived, this,
                &CommunicationSessionUiData::handleExternalShareInvitation);
    ULM_CONNECT(session, &Session::showContactUrl, this, [this] { emit showAndActivateWindow(false); });
    ULM_CONNECT(session, &Session::videoCallDowngraded, this, &CommunicationSessionUiData::onVideoCallDowngraded);
    ULM_CONNECT(session, &Session::showChatInRightPane, this, &CommunicationSessionUiData::setRightPaneChatVisible);
    // The tab's call and its state text follow the session's call.
    ULM_CONNECT(session, &Session::callChanged, this, &CommunicationSessionUiData::tabCallChanged);
    ULM_CONNECT(session, &Session::callChanged, this, &CommunicationSessionUiData::tabCallStateChanged);
    ULM_CONNECT(session, &Session::callStateChanged, this, &CommunicationSessionUiData::tabCallStateChanged);
}

Ulm::Controllers::CommunicationSession* CommunicationSessionUiData::getSession() const
{
    return m_Session.data();
}

QObject* CommunicationSessionUiData::sessionObject() const
{
    return m_Session.data();
}

// Gives -1 when there is no session or no call.
int CommunicationSessionUiData::callId() const
{
    return m_Session && m_Session->getCall() ? m_Session->getCall()->getId() : -1;
}

// A session with a call counts as active even if the tab itself is not the active one.
bool CommunicationSessionUiData::isActive() const
{
    return m_Active || (m_Session && m_Session->getCall());
}

// A question is due only while a call is active or for the user's own Vorra session. In those
// cases the stored setting decides: false gives true here, so the session closes at once, while a
// missing setting or a missing manager counts as true and the user is asked.
bool CommunicationSessionUiData::canCloseWithoutConfirmation() const
{
    const bool callActive = m_Session && m_Session->callActive();
    if (!callActive && !isOwnVorraSession())
        return true;
    return !userSetting(kUserSettingConfirmEndingCommunications, true).toBool();
}

// Opens the settings anew on every read, so a value changed elsewhere is seen at once. Without a
// manager there is no user database, and the caller's default is returned.
QVariant CommunicationSessionUiData::userSetting(int key, const QVariant& defaultValue) const
{
    if (!m_SessionManager)
        return defaultValue;
    return Ulm::Setting::Settings(0, m_SessionManager->getUserLocalDataDb())
            .value(Ulm::Setting::UserKey(key), defaultValue);
}

// Without a manager the value is dropped silently, so the change then lasts no longer than the
// field that holds it.
void CommunicationSessionUiData::writeUserSetting(int key, const QVariant& value) const
{
    if (m_SessionManager)
        Ulm::Setting::Settings(0, m_SessionManager->getUserLocalDataDb()).setValue(Ulm::Setting::UserKey(key), value);
}

void CommunicationSessionUiData::activateCall()
{
    if (m_MenuActions)
        m_MenuActions->activateCall();
}

void CommunicationSessionUiData::chatConvertedToGroupChat()
{
    qCDebug(appUi) << "Spinner chat converted to group chat";
    // A group chat carries no file transfers of the one-to-one chat.
    if (m_MessageModel)
        m_MessageModel->disconnectFTModel();
}

QObject* CommunicationSessionUiData::attachmentsToSendModel() const
{
    return m_AttachmentsToSendModel;
}

QObject* CommunicationSessionUiData::messageModel() const
{
    return m_SortedMessageModel.data();
}

// Takes ownership of the given model and deletes the previous one; null just removes it. The test
// for the same model is essential: without it the method would install the model and then delete
// it as the old one. Connections of the old model are not cut by hand, because Qt drops them when
// it is deleted.
void CommunicationSessionUiData::setMessageModel(Models::Chat::MessageModel* model)
{
    if (model == m_MessageModel) {
        qCDebug(appUi) << "Spinner setMessageModel:message model is same !!";
        return;
    }
    qCDebug(appUi) << "Spinner setMessageModel:Changing the message model ";
    // The sorted view goes with the rows it sorts; QML is handed the new one (or none) before
    // the old rows are deleted, so it never holds a deleted model.
    Models::Chat::SortedMessageModel* oldSorted = m_SortedMessageModel.data();
    Models::Chat::MessageModel* oldModel = m_MessageModel;
    m_SortedMessageModel = nullptr;
    m_MessageModel = model;
    if (model) {
        model->setParent(this);
        if (m_SessionManager)
            model->setProhibitedExtensions(m_SessionManager->config()->value(215).toStringList());
        connect(model, &Models::Chat::MessageModel::incomingMessage, this,
                &CommunicationSessionUiData::onIncomingMessage);
        connect(model, &Models::Chat::MessageModel::unreadMessageCountChanged, this,
                &CommunicationSessionUiData::unreadCountChanged);
        connect(model, &Models::Chat::MessageModel::incomingFTMessage, this,
                &CommunicationSessionUiData::onIncomingMessage);
        // onVideoCallDowngraded emits this signal, so the note about the lost video reaches the
        // chat rows.
        connect(this, &CommunicationSessionUiData::videoCallDowngraded, model,
                &Models::Chat::MessageModel::onVideoCallDowngraded);
        // The peer has no device that takes files: the chat shows the notice.
        if (Ulm::Controllers::ChatInterface* chat = m_Session ? m_Session->getChatInterface() : nullptr)
            connect(chat, &Ulm::Controllers::ChatInterface::noResourcesSupportingFileTransferFound, model,
                    &Models::Chat::MessageModel::onNoResourcesSupportingFileTransferFound);
        // A one-to-one chat shows the core's file transfers among its messages.
        Ulm::Controllers::ChatInterface* chat = m_Session ? m_Session->getChatInterface() : nullptr;
        // A chat can be non-null only if the session is, so the session is used here without its
        // own test. Both group tests must fail before the transfers are shown, since either can
        // mark a chat with several people.
        if (chat && !m_Session->isGroup() && !chat->isMultiUserChat())
            model->setFtModel(chat->getFTModel());
        // The sorted view is given its source and order before messageModelChanged hands it out,
        // so the view does not see unsorted rows.
        m_SortedMessageModel = new Models::Chat::SortedMessageModel(this);
        m_SortedMessageModel->setSourceModel(model);
        m_SortedMessageModel->sort(0, Qt::AscendingOrder);
    }
    emit messageModelChanged(m_SortedMessageModel.data());
    // The count comes from the model, so replacing the model changes it even if no message
    // arrived; with no model it is 0.
    emit unreadCountChanged();
    delete oldSorted;
    delete oldModel;
}

// Makes sure that a message model over the session's current chat exists, loads the recent
// messages and gives the view a newly sorted model. Without a chat it returns and keeps what is
// shown.
void CommunicationSessionUiData::reloadChatMessages()
{
    qCCritical(appUi) << "reloadChatMessages: loading chat messages";
    Ulm::Controllers::ChatInterface* chat = m_Session ? m_Session->chatObject() : nullptr;
    if (!chat)
        return;
    // A chat whose rows were never handed over gets them here, over its own chat.
    if (!m_MessageModel || m_MessageModel->chatModel() != chat->getMessageModel()) {
        // The rows are compared by the chat model below them, so a model left from another chat is
        // replaced here too. setMessageModel then owns the new one and deletes the old.
        auto* model = new Models::Chat::MessageModel(
            chat->getMessageModel(), Ulm::Setting::Settings::isUCaaSVariant() ? m_Session.data() : nullptr, this,
            m_SessionManager ? m_SessionManager->contactsManager() : QSharedPointer<Ulm::Contacts::Contacts>());
        model->setParticipants(m_Session->getParticipants());
        setMessageModel(model);
    }
    m_MessageModel->loadRecentMessages();
    Models::Chat::SortedMessageModel* oldSorted = m_SortedMessageModel.data();
    // A new sorted view is made although the rows may be the same, so that messageModelChanged
    // carries a different object. The old view is deleted after the signal, when the view has had
    // the chance to let go of it.
    m_SortedMessageModel = new Models::Chat::SortedMessageModel(this);
    m_SortedMessageModel->setSourceModel(m_MessageModel);
    m_SortedMessageModel->sort(0, Qt::AscendingOrder);
    qCDebug(appUi) << "Spinner reloadChatMessages";
    qCDebug(appUi) << "Spinner 2 reloadChatMessages" << m_SortedMessageModel->rowCount();
    qCDebug(appUi) << "Spinner:reloadChatMessages:Emitting messageModelChanged";
    emit messageModelChanged(m_SortedMessageModel.data());
    delete oldSorted;
}

// Marks the chat window as active and connects what its kind needs: a group follows the subject
// for its title, a one-to-one chat waits for the answer about file support. Qt::UniqueConnection
// works with member functions but not with lambdas, so these targets must stay member functions.
void CommunicationSessionUiData::activateChat()
{
    Ulm::Controllers::ChatInterface* chat = m_Session ? m_Session->getChatInterface() : nullptr;
    if (!chat)
        return;
    chat->setChatWindowActive(true);
    // Unique connections: the window manager activates a chat again when it comes back, and one
    // answer must open one dialog.
    if (m_Session->isGroup())
        connect(chat, &Ulm::Controllers::ChatInterface::subjectChanged, this, &CommunicationSessionUiData::setRoomTitle,
                Qt::UniqueConnection);
    else
        connect(chat, &Ulm::Controllers::ChatInterface::fileTransferSupportConfirmed, this,
                &CommunicationSessionUiData::openFileSelectionDialog, Qt::UniqueConnection);
}

// A group opens the file dialog at once. A one-to-one chat first asks whether the peer can take
// files, and the dialog opens later, when the answer arrives; if no confirmation comes, no dialog
// opens.
void CommunicationSessionUiData::sendFile()
{
    if (!m_Session)
        return;
    if (m_Session->isGroup()) {
        emit openFileSelectionDialog();
        return;
    }
    Ulm::Controllers::ChatInterface* chat = m_Session->getChatInterface();
    if (!chat) {
        qCCritical(appUi) << "m_Session->getChatInterface() failed";
        emit messageNotSent(tr("The file could not be sent because the chat is not available."));
        return;
    }
    // The dialog opens when the peer confirms that one of its devices takes files. The answer is
    // connected here too: a chat not yet activated (it is, a moment after it opens) would drop it.
    connect(chat, &Ulm::Controllers::ChatInterface::fileTransferSupportConfirmed, this,
            &CommunicationSessionUiData::openFileSelectionDialog, Qt::UniqueConnection);
    chat->checkFileTransferSupport();
}

// Checks and sends the files one by one, so a bad file costs its own message and the rest are
// still sent. An empty list returns before the chat is tested, so it produces no message even when
// the chat is missing.
void CommunicationSessionUiData::transferFiles(const QList<QUrl>& files)
{
    Ulm::Controllers::ChatInterface* chat = m_Session ? m_Session->getChatInterface() : nullptr;
    if (files.isEmpty())
        return;
    if (!chat) {
        qCCritical(appUi) << "m_Session->getChatInterface() failed";
        emit messageNotSent(tr("The file could not be sent because the chat is not available."));
        return;
    }
    for (const QUrl& url : files) {
        const QFileInfo file(url.toLocalFile());
        // A file can vanish or lose its access rights between being picked and being sent, so it
        // is tested here. An address that is not local is refused by the same test, as is a
        // folder, because isFile is false for it.
        if (!url.isLocalFile() || !file.isFile() || !file.isReadable()) {
            qCWarning(appUi) << "transferFiles: not a readable file";
            // The file name is escaped, so characters such as < and & in it are shown as text and
            // not read as markup.
            emit messageNotSent(tr("%1 could not be sent: the file no longer exists or cannot be read.")
                                        .arg(url.fileName().toHtmlEscaped()));
            continue;
        }
        chat->sendFile(file.absoluteFilePath());
    }
}

QUrl CommunicationSessionUiData::getHomePath() const
{
    return QUrl::fromLocalFile(QDir::homePath());
}

QUrl CommunicationSessionUiData::getAttachmentDownloadFolder() const
{
    return QUrl::fromLocalFile(Ulm::Utils::Path::writableDownloadsPath());
}

// Chooses a free path in the downloads folder and accepts the transfer into it. An object that is
// not a transfer is ignored.
void CommunicationSessionUiData::acceptFileTransfer(QObject* transfer)
{
    auto* ft = qobject_cast<Ulm::Data::FTAdapter*>(transfer);
    if (!ft)
        return;
    // Only the base name of what the peer sent: no folder of theirs reaches the path.
    QString name = QFileInfo(ft->getFileName()).fileName();
    // An empty name or one of the two dot names does not name a file: joined to the folder it
    // would give the folder itself or its parent. Such a transfer gets a fixed name.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = tr("Received file");
    const QDir folder(Ulm::Utils::Path::writableDownloadsPath());
    // With "." the folder itself is created, along with any missing parents.
    if (!folder.exists())
        folder.mkpath(QStringLiteral("."));
    const QFileInfo info(name);
    // The name is split at its last dot, so the number goes in front of the final ending. If
    // "report.tar.gz" exists, the base is "report.tar", the ending is ".gz" and the next try is
    // "report.tar (1).gz".
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QStringLiteral(".") + info.suffix();
    QString path = folder.filePath(name);
    // Tries the numbers 1 to 9999 and stops at the first free path. The limit bounds the number of
    // file system checks; if the last path is taken too, the test after the loop gives up and the
    // transfer is not accepted.
    for (int n = 1; QFileInfo::exists(path) && n < 10000; ++n)
        path = folder.filePath(QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix));
    if (QFileInfo::exists(path)) {
        qCWarning(appUi) << "No free file name for the accepted transfer in" << folder.path();
        return;
    }
    qCInfo(appUi) << "Accepting the file transfer into" << path;
    ft->accept(QUrl::fromLocalFile(path));
}

QUrl CommunicationSessionUiData::getAttachmentSentFolder() const
{
    return QUrl::fromLocalFile(Ulm::Utils::Path::writableDocumentsPath());
}

// Turns the new sharer's address into a display name. In the UCaaS variant the address is first
// converted to the form the contacts are looked up by. If there is no contact or its name is
// empty, the address as received is shown, not the converted one. An empty new sharer emits
// nothing.
void CommunicationSessionUiData::onCurrentSharerChanged(const QString& oldSharer, const QString& newSharer)
{
    Q_UNUSED(oldSharer)
    if (newSharer.isEmpty() || !m_Session)
        return;
    const QString address = Ulm::Setting::Settings::isUCaaSVariant()
                                    ? m_Session->convertAddressForContactLookup(newSharer)
                                    : newSharer;
    Ulm::Contacts::Contacts* store = contacts();
    const Ulm::Contacts::ContactPtr contact = store ? store->lookup(address, false) : Ulm::Contacts::ContactPtr();
    const QString name = contact ? contact->getDisplayName() : QString();
    emit currentSharerChanged(name.isEmpty() ? newSharer : name);
}

// Picking a file twice queues it once. The comparison uses the absolute path because that is what
// attachmentsToSend returns for the rows. An empty path is ignored.
void CommunicationSessionUiData::queueAttachment(const QString& absoluteFilePath)
{
    if (!absoluteFilePath.isEmpty() && !attachmentsToSend().contains(QFileInfo(absoluteFilePath).absoluteFilePath()))
        m_AttachmentsToSendModel->addAttachment(QUrl::fromLocalFile(absoluteFilePath));
}

// Lists the queued files in row order, which is also the order in which sendMessage sends them.
QStringList CommunicationSessionUiData::attachmentsToSend() const
{
    QStringList files;
    for (int row = 0; row < m_AttachmentsToSendModel->rowCount(); ++row)
        files << m_AttachmentsToSendModel->index(row)
                         .data(Ulm::Models::AttachmentsToSendModel::AbsoluteFilePathRole)
                         .toString();
    return files;
}

// Sends the queued files first and the text after them. The result is false just when there is no
// chat; in that case the queue is untouched and the text is kept. With a chat the result is true,
// even when there was nothing to send.
bool CommunicationSessionUiData::sendMessage(const QString& text)
{
    Ulm::Controllers::ChatInterface* chat = m_Session ? m_Session->chatObject() : nullptr;
    if (!chat) {
        // Nothing is lost: the typed text and the picked files wait for the next try.
        qCCritical(appUi) << "m_Session->getChatInterface() failed";
        m_ChatMessageInputText = text;
        emit messageNotSent(tr("The message could not be sent because the chat is not available. "
                               "Your text and files were kept."));
        return false;
    }
    // The paths are copied before the queue is emptied, because the next loop removes the rows
    // they come from.
    const QStringList files = attachmentsToSend();
    // Removes the last row each time, so the remaining row numbers stay valid. The loop ends
    // because each removal makes rowCount smaller.
    while (m_AttachmentsToSendModel->rowCount() > 0)
        m_AttachmentsToSendModel->removeAttachment(m_AttachmentsToSendModel->rowCount() - 1);
    for (const QString& file : files)
        chat->sendFile(file);
    // Trimming is used just for the test: a text of blanks is not sent, while "  hi " goes out
    // with its blanks.
    if (!text.trimmed().isEmpty())
        chat->sendMessage(text);
    m_ChatMessageInputText.clear();
    return true;
}

// Without a call there is no icon. The call types 1 and 4 get the video icon, the others the audio
// one. The view reads this again on iconPathChanged, which follows a change of the call or of its
// type.
QString CommunicationSessionUiData::iconPath() const
{
    if (!m_Session || !m_Session->getCall())
        return QString();
    const int type = m_Session->getCall()->getType();
    return Providers::BrandedImageProvider::instance()->pathPrefix()
           + (type == 1 || type == 4 ? QStringLiteral("windows/Tabs/video.png")
                                     : QStringLiteral("windows/Tabs/audio_call.png"));
}

// Binds the session to the window that shows it. Another window bound before is released first, so
// menus and alerts do not go to both. A null window thus just releases the old one, apart from the
// call to the base class.
void CommunicationSessionUiData::connectWindowSpecificSignals(QML::Window* window, bool connectClose)
{
    if (m_BoundWindow && m_BoundWindow != window)
        disconnectWindowSpecificSignals();
    TabData::connectWindowSpecificSignals(window, connectClose);
    m_BoundWindow = window;
    if (!window)
        return;
    ULM_CONNECT(this, &CommunicationSessionUiData::aboutToOpenMenu, window, &QML::Window::aboutToOpenMenu);
    // This connection is what handOverMenu looks for before it passes a menu on, so a menu can be
    // opened as soon as the window is bound.
    ULM_CONNECT(this, &CommunicationSessionUiData::openMenu, window, &QML::Window::openMenu);
    ULM_CONNECT(this, &CommunicationSessionUiData::hideWindow, window, &QWindow::hide);
    ULM_CONNECT(this, &CommunicationSessionUiData::alertWindow, window, &QWindow::alert);
    ULM_CONNECT(window, &QWindow::visibleChanged, this, &CommunicationSessionUiData::setUiVisible);
    TESSEL_ASSERT_RETURN(m_MenuBarHandler);
    m_MenuBarHandler->setWindow(window);
}

// Undoes connectWindowSpecificSignals pair by pair, so a connection added there needs its
// counterpart here. If the window has already been destroyed, the pointer is null and Qt has
// removed the connections. The result is that of the base class.
bool CommunicationSessionUiData::disconnectWindowSpecificSignals()
{
    const bool base = TabData::disconnectWindowSpecificSignals();
    if (QML::Window* window = m_BoundWindow.data()) {
        disconnect(this, &CommunicationSessionUiData::aboutToOpenMenu, window, &QML::Window::aboutToOpenMenu);
        disconnect(this, &CommunicationSessionUiData::openMenu, window, &QML::Window::openMenu);
        disconnect(this, &CommunicationSessionUiData::hideWindow, window, &QWindow::hide);
        disconnect(this, &CommunicationSessionUiData::alertWindow, window, &QWindow::alert);
        disconnect(window, &QWindow::visibleChanged, this, &CommunicationSessionUiData::setUiVisible);
    }
    m_BoundWindow.clear();
    // The handler must let go of the window too, or its menu bar would stay tied to a window that
    // no longer shows this session.
    if (m_MenuBarHandler)
        m_MenuBarHandler->setWindow(nullptr);
    return base;
}

QObject* CommunicationSessionUiData::configXML() const
{
    return m_ProvidersFactory ? m_ProvidersFactory->getConfigXml() : nullptr;
}

QObject* CommunicationSessionUiData::profilePictureHelper() const
{
    return m_ProvidersFactory ? m_ProvidersFactory->getProfilePictureHelper() : nullptr;
}

QObject* CommunicationSessionUiData::mediaAudioHelper() const
{
    return m_ProvidersFactory ? m_ProvidersFactory->getMediaAudioHelper() : nullptr;
}

QObject* CommunicationSessionUiData::contactCardDataObject() const
{
    return m_ContactCardData;
}

QObject* CommunicationSessionUiData::spellCheckerHighlighterObject() const
{
    return m_SpellCheckerHighlighter;
}

QObject* CommunicationSessionUiData::commsSessionUiHelper() const
{
    return m_ProvidersFactory ? m_ProvidersFactory->getSessionUiHelper() : nullptr;
}

QObject* CommunicationSessionUiData::attendedCallActionsProviderObject() const
{
    return m_AttendedCallActionsProvider;
}

QObject* CommunicationSessionUiData::menuBarHandlerObject() const
{
    return m_MenuBarHandler;
}

QObject* CommunicationSessionUiData::vorraInvitationMenuModelObject() const
{
    return m_VorraInvitationMenuModel.data();
}

QString CommunicationSessionUiData::contactCardName() const
{
    return m_Session && m_Session->getContact() ? m_Session->getContact()->getDisplayName() : QString();
}

QObject* CommunicationSessionUiData::deviceWatcher() const
{
    TESSEL_ASSERT_RETURN_VALUE(m_ProvidersFactory, nullptr);
    return m_ProvidersFactory->getDeviceWatcher();
}

// Reads the stored text as a point: "0.25,0.75" gives (0.25, 0.75). An empty text gives (0, 0)
// silently, while a text without exactly two parts, such as "0.25", gives the same point and logs
// the failed check.
QPointF CommunicationSessionUiData::selfviewPipLocation() const
{
    const QString text = m_SelfviewPipLocation ? m_SelfviewPipLocation->getValue() : QString();
    if (text.isEmpty())
        return QPointF(0, 0);
    const QStringList locationList = text.split(QLatin1Char(','));
    if (!ULM_CHECK(locationList.size() == 2))
        return QPointF(0, 0);
    // A part that is no number, or no finite one, reads as 0: the view places the picture with it.
    auto coordinate = [](const QString& part) {
        bool ok = false;
        const double value = part.toDouble(&ok);
        return ok && qIsFinite(value) ? value : 0.0;
    };
    return QPointF(coordinate(locationList.at(0)), coordinate(locationList.at(1)));
}

void CommunicationSessionUiData::setSelfviewPipLocation(const QPointF& location)
{
    // QString::arg writes numbers with a dot as decimal point whatever the system language, so the
    // comma remains free to separate the two parts. The comparison below is between texts and not
    // numbers: the point (1, 1) becomes "1,1", which differs from a stored "1.0,1.0" and is
    // therefore written.
    const QString text = QStringLiteral("%1,%2").arg(location.x(), 0, 'g', -1).arg(location.y(), 0, 'g', -1);
    if (!m_SelfviewPipLocation || text == m_SelfviewPipLocation->getValue())
        return;
    m_SelfviewPipLocation->setValue(text);
}

// Stores the width on every real change; the test above the assignment keeps repeated reports of
// the same width from writing the setting again.
void CommunicationSessionUiData::setRightPaneWidth(int width)
{
    if (width == m_RightPaneWidth)
        return;
    m_RightPaneWidth = width;
    emit rightPaneWidthChanged(width);
    Ulm::Setting::Settings(1, nullptr).setValue(Ulm::Setting::ApplicationKey(kAppSettingRightPaneWidth), width);
}

// The info pane, the chat in the right pane and the hub exclude one another, and opening one
// closes the other two. Each setter stores its own value before calling the others and returns on
// an unchanged value, so the calls back and forth end. Opening RoomInfo with the hub visible, for
// instance, calls setHubVisible(false, true), which goes no further because it is hiding.
void CommunicationSessionUiData::setInfoPaneView(CommsUIDefs::InfoPaneView view, bool store)
{
    if (view == m_InfoPaneView)
        return;
    m_InfoPaneView = view;
    emit infoPaneViewChanged(view);
    // Saves whether the room information was open, not which view was shown, so VCard and None are
    // both saved as false. Vorra sessions are left out, so they do not change what usual rooms do
    // at their next start.
    if (store && !(m_Session && m_Session->isVorraSession()))
        writeUserSetting(kUserSettingRoomInfoOpen, view == CommsUIDefs::RoomInfo);
    if (view != CommsUIDefs::None) {
        setHubVisible(false, true);
        if (m_RightPaneChatVisible) {
            m_RightPaneChatVisible = false;
            emit rightPaneChatVisibleChanged(false);
        }
    }
}

// Showing the chat closes the info pane with store set, so the room information is saved as closed
// and a later group session does not open it by itself. Hiding the chat brings nothing else back.
void CommunicationSessionUiData::setRightPaneChatVisible(bool visible)
{
    if (visible == m_RightPaneChatVisible)
        return;
    m_RightPaneChatVisible = visible;
    emit rightPaneChatVisibleChanged(visible);
    if (visible) {
        setHubVisible(false, true);
        setInfoPaneView(CommsUIDefs::None, true);
    }
}

// With modifySetting false the change holds for this object and is not saved. The field and the
// setting are updated before the signal, so listeners find both current.
void CommunicationSessionUiData::setHubVisible(bool visible, bool modifySetting)
{
    if (visible == m_HubVisible)
        return;
    m_HubVisible = visible;
    if (modifySetting)
        writeUserSetting(kUserSettingHubVisible, visible);
    emit hubVisibleChanged(visible);
    if (visible) {
        setInfoPaneView(CommsUIDefs::None, true);
        if (m_RightPaneChatVisible) {
            m_RightPaneChatVisible = false;
            emit rightPaneChatVisibleChanged(false);
        }
    }
}

void CommunicationSessionUiData::setShowOwnVideo(bool show)
{
    if (show == m_ShowOwnVideo)
        return;
    // The main picture cannot stay on the local video when that is being hidden, so it moves to
    // the remote one. This happens before m_ShowOwnVideo changes, so by the time
    // showOwnVideoChanged is emitted the view state already fits.
    if (!show && m_CommsUIState == CommsUIDefs::CommsLocalVideo) {
        m_CommsUIState = CommsUIDefs::CommsRemoteVideo;
        emit commsUIStateChanged();
    }
    m_ShowOwnVideo = show;
    emit showOwnVideoChanged();
}

void CommunicationSessionUiData::setPreviewing(bool previewing)
{
    if (previewing == m_Previewing)
        return;
    m_Previewing = previewing;
    emit previewingChanged(previewing);
}

void CommunicationSessionUiData::setUiVisible(bool visible)
{
    if (visible == m_UiVisible)
        return;
    m_UiVisible = visible;
    emit uiVisibleChanged(visible);
}

void CommunicationSessionUiData::setDialpadVisible(bool visible)
{
    if (visible == m_DialpadVisible)
        return;
    m_DialpadVisible = visible;
    emit dialpadVisibleChanged(visible);
}

void CommunicationSessionUiData::setShareDialogVisible(bool visible)
{
    if (visible == m_ShareDialogVisible)
        return;
    m_ShareDialogVisible = visible;
    emit shareDialogVisibleChanged(visible);
}

void CommunicationSessionUiData::setCommsUIState(CommsUIDefs::CommsUIState state)
{
    if (state == m_CommsUIState)
        return;
    m_CommsUIState = state;
    emit commsUIStateChanged();
}

// Adding participants, transferring and parking share one place, and at most one of them is
// visible. The other two are closed before this one's field is set, so listeners do not see two
// open at a time. Closing calls nothing further, which ends the calls among the three setters.
void CommunicationSessionUiData::setAddParticipantsVisible(bool visible)
{
    if (visible == m_AddParticipantsVisible)
        return;
    if (visible) {
        setCallTransferVisible(false);
        setCallParkVisible(false);
    }
    m_AddParticipantsVisible = visible;
    emit addParticipantsVisibleChanged();
}

void CommunicationSessionUiData::setCallTransferVisible(bool visible)
{
    if (visible == m_CallTransferVisible)
        return;
    if (visible) {
        setAddParticipantsVisible(false);
        setCallParkVisible(false);
    }
    m_CallTransferVisible = visible;
    emit callTransferVisibleChanged();
}

void CommunicationSessionUiData::setCallParkVisible(bool visible)
{
    if (visible == m_CallParkVisible)
        return;
    if (visible) {
        setCallTransferVisible(false);
        setAddParticipantsVisible(false);
    }
    m_CallParkVisible = visible;
    emit callParkVisibleChanged();
}

void CommunicationSessionUiData::addParticipantsTriggered()
{
    setAddParticipantsVisible(true);
}

void CommunicationSessionUiData::transferCallTriggered()
{
    setCallTransferVisible(true);
}

void CommunicationSessionUiData::callParkTriggered()
{
    setCallParkVisible(true);
    emit showAndActivateWindow(false);
}

// Closes whichever of the three is open; the setters ignore those already closed, so a signal is
// emitted just for the one that changes.
void CommunicationSessionUiData::closeContactList()
{
    setCallTransferVisible(false);
    setCallParkVisible(false);
    setAddParticipantsVisible(false);
}

// The button shows if this call has an associated first call and its state is 3, 7 or 8. For
// example, a change from state 3 to 7 keeps it visible and emits nothing, while a change to any
// other state hides it.
void CommunicationSessionUiData::setCallTransferButtonVisibility()
{
    bool visible = false;
    if (m_Session && m_Session->getCall() && m_Session->hasAssociatedFirstCall()) {
        const int state = m_Session->getCall()->getState();
        visible = state == 3 || state == 7 || state == 8;
    }
    if (visible == m_CallTransferButtonVisible)
        return;
    m_CallTransferButtonVisible = visible;
    emit callTransferButtonVisibleChanged();
    // Reached only when the button has just appeared, so the window is raised once and not again
    // on each following state change.
    if (visible)
        emit showAndActivateWindow(false);
}

// A session that becomes a group drops its contact card and takes the room title; otherwise the
// title follows the contact. The contextual data is compared separately, and its signal is emitted
// only when the update reports a change.
void CommunicationSessionUiData::onSessionStateChanged(Ulm::Controllers::CommunicationSession* session,
                                                       uint oldState, uint newState, bool)
{
    if (newState & Session::GroupChat) {
        setContactCardMode(0);
        setRoomTitle();
    } else if (session && session == m_Session && session->getContact()) {
        contactNameChanged();
    }
    if (session && session == m_Session && updateJsonFromSessionStateChanged(session, oldState, newState)) {
        qCInfo(appUi) << "Emitting change.";
        emit contextualJsonChanged();
    }
}

// When the call is gone, the dial pad and the transfer button go with it, as both need a call. The
// icon is announced in either case, since it depends on the call being there as well as on its
// type.
void CommunicationSessionUiData::callChanged()
{
    if (m_Session && !m_Session->getCall()) {
        setDialpadVisible(false);
        setCallTransferButtonVisibility();
    }
    emit iconPathChanged();
}

// The title comes from the helper when there is one. Otherwise the contact's name is used and
// passed through the phone number formatter, because for an unknown caller the name can be just a
// number.
void CommunicationSessionUiData::setRoomTitle()
{
    qCDebug(appUi) << "setRoomTitle" << m_Session.data();
    if (m_ProvidersFactory && m_ProvidersFactory->getSessionUiHelper())
        setTitle(m_ProvidersFactory->getSessionUiHelper()->getFormCommunicationTitle(m_Session));
    else if (m_Session)
        setTitle(Ulm::Utils::PhoneNumberParser::getFormattedPhoneNumber(contactCardName()));
}

void CommunicationSessionUiData::onContactDisplayNameChanged()
{
    setRoomTitle();
}

// Makes the title the same way as setRoomTitle but requires a session: a missing one is logged as
// a failed assertion and the title stays as it was.
void CommunicationSessionUiData::contactNameChanged()
{
    if (!m_Session) {
        TESSEL_ASSERT_FAILED(m_Session && m_ProvidersFactory, Return);
        return;
    }
    // Without a factory the contact's own name is the title, so a tab is never nameless.
    if (m_ProvidersFactory && m_ProvidersFactory->getSessionUiHelper())
        setTitle(m_ProvidersFactory->getSessionUiHelper()->getFormCommunicationTitle(m_Session));
    else
        setTitle(Ulm::Utils::PhoneNumberParser::getFormattedPhoneNumber(contactCardName()));
}

bool CommunicationSessionUiData::canCreateSpaceFromGroupChat() const
{
    TESSEL_ASSERT_RETURN_VALUE(m_Session, false);
    return false;
}

// The chat can be used when it exists, reports its state as on, and the network is available. The
// value is computed on each read, so a change in these conditions needs isKrwChatEnabledChanged
// for the view to notice it.
bool CommunicationSessionUiData::krwChatEnabled() const
{
    Ulm::Controllers::ChatInterface* chat = m_Session ? m_Session->chatObject() : nullptr;
    const bool state = chat && chat->getChatState();
    qCDebug(appUi).noquote() << QStringLiteral("===Chat state ===") + QString::number(state ? 1 : 0);
    return state && m_SessionManager && m_SessionManager->networkAvailable();
}

void CommunicationSessionUiData::reconnectionStateChanged(Ulm::Sessions::SessionManagerBase*, bool reconnecting)
{
    if (reconnecting)
        qCCritical(appUi) << "Lost network connection";
    else
        qCCritical(appUi) << "network connection restored";
    emit isKrwChatEnabledChanged();
}

// Replaces the number list of the temporary contact made in the constructor, which is the source
// of the attended-call actions. The previous number is gone afterwards.
void CommunicationSessionUiData::setAttendedCallNumber(const QString& number)
{
    if (m_AttendedCallContact)
        m_AttendedCallContact->setPropertyValue(90, QStringList{number});
}

// Clears the renderer for both values of the helper's flag, so neither of the two pictures keeps
// drawing into an item of the view.
void CommunicationSessionUiData::resetVideoRenderers()
{
    if (!m_ProvidersFactory || !m_Session || !m_ProvidersFactory->getSessionUiHelper())
        return;
    Utils::CommunicationSessionUiHelper* helper = m_ProvidersFactory->getSessionUiHelper();
    helper->setVideoRenderer(true, nullptr, m_Session->getCall());
    helper->setVideoRenderer(false, nullptr, m_Session->getCall());
}

// Works once per session: it disconnects itself before passing the signal on, so a second
// downgrade is not reported again. The message model listens to the signal emitted here.
void CommunicationSessionUiData::onVideoCallDowngraded()
{
    if (m_Session)
        disconnect(m_Session.data(), &Session::videoCallDowngraded, this,
                   &CommunicationSessionUiData::onVideoCallDowngraded);
    emit videoCallDowngraded();
}

void CommunicationSessionUiData::onCommWindowActivated()
{
    // The user turned to the session: the main window no longer minimises itself for it.
    auto* app = qobject_cast<Application*>(QCoreApplication::instance());
    if (QML::MainWindow* main = app ? app->qmlMainWindow() : nullptr)
        main->disableAutoMinimize();
}

QObject* CommunicationSessionUiData::textSelectionHelperObject() const
{
    return m_TextSelectionHelper;
}

// This and the two methods after it leave the work to the helper and give it the menu actions of
// this session. Without a factory, a session or a helper they return an empty result of their
// type, which the view must expect.
QObject* CommunicationSessionUiData::getCallMenuAction(int id) const
{
    if (!m_ProvidersFactory || !m_Session || !m_ProvidersFactory->getSessionUiHelper())
        return nullptr;
    return m_ProvidersFactory->getSessionUiHelper()->getCallMenuAction(m_MenuActions, id);
}

QString CommunicationSessionUiData::getCallActionIcon(QObject* action) const
{
    if (!m_ProvidersFactory || !m_Session || !m_ProvidersFactory->getSessionUiHelper())
        return QString();
    return m_ProvidersFactory->getSessionUiHelper()->getCallActionIcon(m_MenuActions, m_Session.data(), action);
}

QList<QObject*> CommunicationSessionUiData::getCallSubMenu(int id) const
{
    if (!m_ProvidersFactory || !m_Session || !m_ProvidersFactory->getSessionUiHelper())
        return {};
    return m_ProvidersFactory->getSessionUiHelper()->getCallSubMenu(m_MenuActions, m_Session.data(), id);
}

// An invitation is accepted only while the session's window is visible. m_UiVisible follows the
// window's visibleChanged signal; an invitation that arrives while it is false is not remembered
// here.
void CommunicationSessionUiData::handleExternalShareInvitation()
{
    if (m_UiVisible && m_Session)
        m_Session->acceptExternalShareInvitation();
}

void CommunicationSessionUiData::handleChangeRoomApprovalState(bool approved)
{
    qCDebug(appUi) << "emit changeRoomApprovalState";
    emit changeRoomApprovalState(m_RoomApprovalState, approved);
}

QObject* CommunicationSessionUiData::tabCall() const
{
    return m_Session ? m_Session->getCall() : nullptr;
}

// The text is made from the call's current state on each read and is empty without a call or a
// helper. The view reads it again on tabCallStateChanged, which comes with a new call, a new call
// state and a language change.
QString CommunicationSessionUiData::tabCallState() const
{
    const Ulm::MediaEngine::Call* call = m_Session ? m_Session->getCall() : nullptr;
    Utils::CommunicationSessionUiHelper* helper = m_ProvidersFactory ? m_ProvidersFactory->getSessionUiHelper() : nullptr;
    if (!call || !helper)
        return QString();
    return helper->getCallStateText(call->getState());
}

int CommunicationSessionUiData::unreadCount() const
{
    return m_MessageModel ? m_MessageModel->getUnreadMessageCount() : 0;
}

} // namespace Utils
