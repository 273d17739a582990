// Activation of the main window: what its QML context holds, its image providers, its page and
// the geometry it comes back with.
#include "ui/pc/libqml/components/MainWindow.h"

// The members' own classes, which the window's guarded pointers need complete.
#include "outside/ulm/Actions/Provider.h"
#include "ui/pc/Utils/ActiveSelectionHandler.h"
#include "ui/pc/Utils/CommunicationsDragDropHandler.h"
#include "ui/pc/Utils/ContactSelectionHandler.h"
#include "ui/pc/Utils/Search/SearchManager.h"
#include "ui/pc/Utils/TimelineSelectionHandler.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"

#include <QQuickItem>

#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/KrwLog/KrwTroubleshootLogHandler.h"
#include "ui/pc/Utils/PresenceHelper.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Models/ContactListProxies.h"
#include "outside/ulm/Models/Timeline.h"
#include "outside/ulm/Models/SelectionHandler.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "ui/pc/Providers/ConfigXML.h"
#include "ui/pc/Providers/MediaAudioHelper.h"
#include "ui/pc/Providers/ProfilePictureHelper.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Utils/BadgeHandler.h"
#include "ui/pc/Utils/KRChatAttachmentImageHandler.h"
#include "ui/pc/Utils/MenuHandler.h"
#include "ui/pc/Models/ConflictContactListModel.h"
#include "ui/pc/Models/ErrorInfoModel.h"
#include "ui/pc/libqml/items/TextSelectionFocusItem.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>

namespace QML {
namespace {

// activate() fills the QML context, registers the image providers, loads the root page and then
// applies the stored geometry; the page must find the context and providers ready when it loads.
// Once loaded, the state of the page's "activeView" item becomes the current view and picks the
// source of the main contact list. That choice can come before the lists exist, so
// setMainContactSortSource() then keeps it in pending members. The small getters hand the same
// handlers to QML as plain QObjects.
const char* const kRootQml = "qrc:/windows/MainWindow/MainWindowKorvel.qml";
// Whether a call dropped on another call transfers it (rather than asking).
constexpr int kConfigTransferOnDrop = 113;

// The conversion to the QObject base happens at the call, so the argument's full class must be
// included here. A null pointer stays null.
QObject* asObject(QObject* object)
{
    return object;
}

} // namespace

// QML's first use of the two makes the lists.
QObject* MainWindow::sectionCContactSelectionHandlerObject() const
{
    return sectionCContactSelectionHandler();
}

QObject* MainWindow::sectionCFavoritesSelectionHandlerObject() const
{
    return sectionCFavoritesSelectionHandler();
}

QObject* MainWindow::menuHandlerObject() const
{
    return asObject(m_MenuHandler);
}

QObject* MainWindow::actionsProviderObject() const
{
    return asObject(m_ActionsProvider.data());
}

// Null until there is a factory, so QML code must allow for a missing object.
QObject* MainWindow::configXmlObject() const
{
    return m_Factory ? asObject(m_Factory->getConfigXml()) : nullptr;
}

// Asks Qt on each call and stores nothing. The state belongs to the application, so this is also
// true while another of its windows has the focus. activate() wires the matching change signal.
bool MainWindow::isAppActive() const
{
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

// A null value is still set: the name then exists in QML and reads as null, where an unset name
// would raise a reference error.
void MainWindow::setActivationProperty(const char* name, QObject* value)
{
    const QString key = QLatin1String(name);
    // The window's own context may already be gone; then QML gets nothing.
    if (childContext())
        setContextProperty(key, value);
}

// The main contact list (the sort proxy under mainWindowBaseModel) lists the favourites in the
// history views and the contact manager's default list, its grouped contacts, in the others.
void MainWindow::setMainContactSortSource(const QString& view)
{
    // Before the lists are made, the choice waits for them.
    if (!m_ContactListsMade) {
        // Only the latest view is kept, so of several early calls the last one counts.
        m_PendingMainContactSort = true;
        m_PendingMainContactSortView = view;
        return;
    }
    constexpr int kHistoryViewsContacts = 0x1003;
    // The shared pointer keeps the contacts manager alive until the source is set.
    QSharedPointer<Ulm::Contacts::Contacts> contacts = m_Session ? m_Session->contactsManager() : nullptr;
    // value() gives null when there is no proxy under 3, which the check below turns into a quiet
    // return.
    Ulm::Models::ContactGroupSortProxy* mainSort = m_ContactSortProxies.value(3);
    if (!contacts || !mainSort)
        return;
    // The names must match exactly, including case: "callHistoryView" takes getModel(0x1003),
    // while "settingsView" or an empty name takes the grouped contacts.
    const bool history = view == QLatin1String("callHistoryView") || view == QLatin1String("chatHistoryView");
    QAbstractItemModel* source = history ? contacts->getModel(kHistoryViewsContacts) : contacts->getGroupsModel();
    // Setting a source resets the proxy and the views on it, even when the source is the same.
    // Going from "callHistoryView" to "chatHistoryView" therefore leaves the list alone as long as
    // getModel() returns the same model.
    if (mainSort->sourceModel() != source)
        mainSort->setSourceModel(source);
}

// Returns whether the root page loaded. A failed load does not stop the rest: the geometry is
// still applied and the window still counts as activated.
bool MainWindow::activate()
{
    qCDebug(appUi) << "QML::MainWindow::activate";
    // May be null; the entries taken from the session are then published as null.
    Ulm::Sessions::SessionManagerBase* session = m_Session.data();
    // Made at construction when the session has a chat message handler; without one the
    // "krchatimage" provider still answers (with placeholders).
    if (!m_ChatAttachmentImageHandler)
        m_ChatAttachmentImageHandler = new Utils::KRChatAttachmentImageHandler(nullptr, 1, this);
    Utils::KRChatAttachmentImageHandler* attachmentImages = m_ChatAttachmentImageHandler;

    // In this order: QML reads them as it loads, and later ones may refer to earlier ones.
    setActivationProperty("activeModel", m_ActiveCommsProxy);
    setActivationProperty("activeSelectionHandler", m_ActiveSelectionHandler);
    // A list missing from m_ListProxies comes back as null, so its name is still defined in QML.
    setActivationProperty("mainWindowBaseModel", m_ListProxies.value(QStringLiteral("contacts")));
    setActivationProperty("selectionHandler", m_ContactSelectionHandler);
    setActivationProperty("dialerContactModel", m_ListProxies.value(QStringLiteral("dialer")));
    setActivationProperty("contactModelSectionC", m_ListProxies.value(QStringLiteral("sectionC")));
    setActivationProperty("contactModelTesselGroup", m_TesselContactGroups);
    setActivationProperty("contactModelSectionCFavorites", m_ListProxies.value(QStringLiteral("sectionCFavorites")));
    setActivationProperty("dialerSelectionHandler", m_DialerContactSelectionHandler);
    setActivationProperty("favoritesSelectionHandler", m_FavoritesContactSelectionHandler);
    setActivationProperty("mainWindowSearchManager", m_SearchManager);
    setActivationProperty("actionsProvider", m_ActionsProvider.data());
    setActivationProperty("timelineSelectionHandler", m_TimelineSelectionHandler);
    setActivationProperty("conversationSelectionHandler", m_ConversationSelectionHandler);
    setActivationProperty("timelineModel", asObject(m_TimelineModel));
    setActivationProperty("proxyTimelineModel", m_TimelineProxy);
    setActivationProperty("meetingsTimelineModel", m_ListProxies.value(QStringLiteral("meetings")));
    setActivationProperty("favoriteModel", m_ListProxies.value(QStringLiteral("favorites")));
    setActivationProperty("badgeHandler", m_BadgeHandler);
    setActivationProperty("krchatImageHandler", attachmentImages);
    setActivationProperty("errorInfoModel", asObject(m_ErrorInfoModel));
    // No rooms filter exists in this system.
    setActivationProperty("chatRoomsFilter", nullptr);
    setActivationProperty("menuHandler", asObject(m_MenuHandler));
    setActivationProperty("profilePictureHelper",
                          m_Factory ? asObject(m_Factory->getProfilePictureHelper()) : nullptr);
    setActivationProperty("mediaAudioHelper",
                          m_Factory ? asObject(m_Factory->getMediaAudioHelper()) : nullptr);
    // The stand-in communications controller offers no guest helper.
    setActivationProperty("guestHelper", nullptr);
    setActivationProperty("krwTroubleshootLogHandler",
                          session ? asObject(session->getKrwTroubleshootLogHandler()) : nullptr);
    setActivationProperty("TundraLogHandler", session ? asObject(session->getTundraLogHandler()) : nullptr);
    // The same object as "TundraLogHandler", under a second name.
    setActivationProperty("Logger", session ? asObject(session->getTundraLogHandler()) : nullptr);
    if (!m_CommsDragDropHandler)
        m_CommsDragDropHandler = new Utils::CommunicationsDragDropHandler(
                session, configBool(kConfigTransferOnDrop), m_Factory ? m_Factory->getSessionUiHelper() : nullptr, this);
    // The transfer setting is read only when the handler is created above; a later activation
    // publishes the existing handler with the value it was given then.
    setActivationProperty("commsDragDropHandler", m_CommsDragDropHandler);
    setActivationProperty("presenceHelper", m_Factory ? asObject(m_Factory->getPresenceHelper()) : nullptr);
    setActivationProperty("focusHelper", new FocusHelper(this));
    setActivationProperty("conflictListModel", m_ConflictListModel);
    // The page of older QML code names the window itself.
    if (childContext())
        setContextProperty(QStringLiteral("mainWindow"), this);

    if (QQmlEngine* sharedEngine = engine()) {
        // The engine can be shared, and adding a provider under a taken name would replace the one
        // in use. Only names added here go into m_ImageProviderIds: if "badge" was already
        // registered, the list does not get it.
        if (!sharedEngine->imageProvider(QStringLiteral("badge"))) {
            sharedEngine->addImageProvider(QStringLiteral("badge"), m_BadgeHandler->createImageProvider());
            m_ImageProviderIds << QStringLiteral("badge");
        }
        if (!sharedEngine->imageProvider(QStringLiteral("krchatimage"))) {
            // The engine takes ownership of the provider, so the window must not delete it.
            sharedEngine->addImageProvider(QStringLiteral("krchatimage"), attachmentImages->createImageProvider());
            m_ImageProviderIds << QStringLiteral("krchatimage");
        }
    }

    // Read once and used twice: the column widths go out before the page loads, so its first
    // layout has them, and the rectangle is applied after loading.
    const Geometry geometry = storedGeometry(getMinimumHeight());
    if (m_LeftAreaWidth != geometry.leftAreaWidth) {
        m_LeftAreaWidth = geometry.leftAreaWidth;
        emit leftAreaWidthChanged();
    }
    if (m_CommunicationAreaWidth != geometry.communicationAreaWidth) {
        m_CommunicationAreaWidth = geometry.communicationAreaWidth;
        emit communicationAreaWidthChanged();
    }

    // The unique connection keeps a second activation from sending the signal twice for one
    // change.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &MainWindow::appActiveStateChanged,
            Qt::UniqueConnection);
    connectLastDialedNumber();
    const bool loaded = loadQML(QLatin1String(kRootQml), false);
    QObject* root = rootObject();
    // Searches the whole tree under the root by objectName, not by QML id. Without a root or such
    // an item, the current view stays as it was.
    if (auto* activeView = root ? root->findChild<QQuickItem*>(QStringLiteral("activeView")) : nullptr) {
        // stateChanged reports only later changes, so the state the page starts in is taken over
        // by hand.
        m_CurrentView = activeView->state();
        setMainContactSortSource(m_CurrentView);
        m_CurrentViewSince = QDateTime::currentDateTimeUtc();
        if (loaded) {
            connect(activeView, &QQuickItem::stateChanged, this, &MainWindow::activeViewChanged);
        } else {
            qCCritical(appUlm) << "connect(activeView, stateChanged) failed";
        }
    }

    const QRect rect = geometry.rect;
    qCInfo(appUi).noquote() << QStringLiteral("x: %1, y: %2, w: %3, h: %4")
                                   .arg(rect.x())
                                   .arg(rect.y())
                                   .arg(rect.width())
                                   .arg(rect.height());
    // Comes after loading because resizeEvent() calls windowResized on the root object, and
    // invokeRoot() logs a critical error when there is none.
    setGeometry(rect);
    // Sent even if the mode did not change, so that listeners pick up its present value.
    emit singleClickModeChanged(singleClickMode());
    m_Activated = true;
    return loaded;
}

} // namespace QML
