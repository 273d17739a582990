/*
 * Registers the QML module's types from three tables, one for each way QML may use a class: create
 * it, only refer to it, or reach it as a singleton. Each row pairs a QML name with a function that
 * makes the matching Qt registration call, usually an instance of a template. registerQmlTypes
 * walks the tables and calls those functions; awaitedQmlTypes walks the same tables and lists the
 * rows that have none. A new type therefore needs just a row in the right table and its header.
 */
#include "ui/pc/libqml/QmlTypes.h"

#include "ui/pc/Models/Chat/MessageModel.h"
#include "ui/pc/Models/ContactCard/FieldData.h"
#include "ui/pc/Models/CreationUiModes.h"

#include "outside/ulm/Actions/Action.h"
#include "outside/ulm/ApiProvider/ConnectorData.h"
#include "outside/ulm/Contacts/IContact.h"
#include "ui/pc/Utils/ActionsEnabler.h"
#include "ui/pc/Utils/CommunicationSessionUiData.h"
#include "outside/ulm/Contacts/Properties.h"
#include "outside/ulm/Controllers/ChatType.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/Controllers/RoomApprovalState.h"
#include "outside/ulm/Data/Comms.h"
#include "outside/ulm/Data/CommsSessionParticipant.h"
#include "outside/ulm/Data/FTAdapter.h"
#include "outside/ulm/IdPListModel.h"
#include "outside/ulm/LoginHandler.h"
#include "outside/ulm/MediaEngine/CallBasePtr.h"
#include "outside/ulm/Models/ChatModel.h"
#include "outside/ulm/Models/ChatRoomsModel.h"
#include "outside/ulm/Models/Groups.h"
#include "outside/ulm/Models/TimelineEntry.h"
#include "outside/ulm/Models/TimelineEntryVoiceMail.h"
#include "outside/ulm/Models/TimelineFilter.h"
#include "outside/ulm/Presence/PresenceData.h"
#include "outside/ulm/Presence/PresenceDuration.h"
#include "outside/ulm/Presence/PresenceState.h"
#include "outside/ulm/Sessions/SubSession.h"
#include "outside/ulm/Utils/ContactCardModes.h"
#include "outside/ulm/Utils/SettingsValueBool.h"
#include "ui/pc/Models/LeftPaneButtonsModel.h"
#include "ui/pc/Models/TabbedCommunicationsModel.h"
#include "ui/pc/Providers/MenuActionId.h"
#include "ui/pc/Utils/Actions/CommunicationsWindowMenuActions.h"
#include "ui/pc/Utils/Settings/GeneralPageHandler.h"
#include "ui/pc/Utils/Settings/SettingsPage.h"
#include "ui/pc/Utils/Menu/ItemType.h"
#include "ui/pc/Utils/Menu/MenuItem.h"
#include "ui/pc/Utils/Menu/MenuModel.h"
#include "ui/pc/Utils/Menu/MenuBarHandler.h"
#include "ui/pc/Utils/MenuBar/ActionId.h"
#include "ui/pc/Utils/MenuBar/MenuId.h"
#include "ui/pc/Utils/MenuBar/TextId.h"
#include "ui/pc/Utils/MenuBar/WindowContext.h"
#include "ui/pc/Utils/Search/SearchManager.h"
#include "ui/pc/Utils/Settings/SettingsItem.h"
#include "ui/pc/Utils/Settings/SettingsSection.h"
#include "ui/pc/Utils/TabData.h"
#include "ui/pc/libqml/items/CircularProgressBar.h"
#include "ui/pc/libqml/items/FullScreenVideo.h"
#include "ui/pc/libqml/items/Logger.h"
#include "ui/pc/libqml/items/OutsideItemPressArea.h"
#include "ui/pc/libqml/items/TextSelectionFocusItem.h"
#include "ui/pc/libqml/items/ToolTip.h"
#include "ui/pc/libqml/items/Validators.h"
#include "ui/pc/libqml/items/VideoItem.h"
#include "ui/pc/libqml/utils/ApplicationAdapter.h"
#include "ui/pc/libqml/utils/ConfigXML.h"
#include "ui/pc/libqml/utils/QmlClipboardAdapter.h"
#include "ui/pc/libqml/utils/QmlHelper.h"
#include "ui/pc/libqml/utils/StelmDefs.h"
#include "ui/pc/libqml/window/CommunicationNotification.h"
#include "ui/pc/libqml/window/Window.h"

#include <QAbstractItemModel>
#include <QMenu>
#include <QQmlEngine>
#include <type_traits>

namespace QML {
namespace {

// Every row is registered under this module name and version, so a change here moves all the types
// at once, and the import lines in QML have to follow.
const char* const kUri = "Quillon";
const int kMajor = 2;
const int kMinor = 0;

using Registration = void (*)(const char* name);

// One row of a table: the QML name and how it is registered; a null registration marks a row
// whose class comes later.
struct Row {
    // QML requires type names to start with a capital letter. The name is independent of the C++
    // class name.
    const char* name;
    // A plain function pointer, so template instances and ordinary functions such as communication
    // fit the same table.
    Registration registration;
};

// The QML engine constructs these objects itself, so T must be a QObject class with a default
// constructor.
template <typename T>
void creatable(const char* name)
{
    qmlRegisterType<T>(kUri, kMajor, kMinor, name);
}

// Builds the error text QML reports when a document tries to create the type; the row "QMenu"
// gives "QMenu cannot be created from QML".
QString reason(const char* name)
{
    return QString::fromLatin1(name) + QStringLiteral(" cannot be created from QML");
}

// Objects are registered as types (so their pointers and lists are meta-types too); enumeration
// holders without an object, by their meta-object.
template <typename T>
void uncreatable(const char* name)
{
    // The choice is made at compile time and the branch not taken is not instantiated. A class
    // that is no QObject would not compile in the first branch; in the second it needs only a
    // staticMetaObject. The test needs the complete class, so a forward declaration of T is not
    // enough.
    if constexpr (std::is_base_of<QObject, T>::value)
        qmlRegisterUncreatableType<T>(kUri, kMajor, kMinor, name, reason(name));
    else
        qmlRegisterUncreatableMetaObject(T::staticMetaObject, kUri, kMajor, kMinor, name, reason(name));
}

// Does the same as the second branch above for Comms, but names its meta-object directly, so Comms
// need not be a class that can be passed as a template argument.
void communication(const char* name)
{
    qmlRegisterUncreatableMetaObject(Ulm::Data::Comms::staticMetaObject, kUri, kMajor, kMinor, name, reason(name));
}

template <typename T>
void singleton(const char* name)
{
    // Qt calls this once for each engine, when the singleton is first needed, and that engine then
    // owns the object. Two engines therefore get two separate instances, and state kept in one is
    // not seen in the other. The lambda captures nothing, which lets it convert to the function
    // pointer Qt expects.
    qmlRegisterSingletonType<T>(kUri, kMajor, kMinor, name, [](QQmlEngine*, QJSEngine*) -> QObject* {
        return new T();
    });
}

// In registration order.
const Row kCreatable[] = {
    {"ToolTip", creatable<QmlToolTip>},
    {"CircularProgressBar", creatable<CircularProgressBar>},
    {"QmlClipboardAdapter", creatable<QmlClipboardAdapter>},
    {"Video", creatable<VideoItem>},
    {"FullScreenVideo", creatable<FullScreenVideo>},
    {"TextSelectionFocusItem", creatable<TextSelectionFocusItem>},
    {"OutsideItemPressArea", creatable<OutsideItemPressArea>},
    {"SpaceRemoverRegExpValidator", creatable<SpaceRemoverRegExpValidator>},
    {"TabRemoverRegExpValidator", creatable<TabRemoverRegExpValidator>},
    {"DeviceNameValidator", creatable<DeviceNameValidator>},
    {"QmlWindow", creatable<Window>},
    {"ActionsEnabler", creatable<Utils::ActionsEnabler>},
};

// QML can read the enumerations of these types and use instances that C++ hands over, but cannot
// create one. Several names differ from their class: "Call" is CallBasePtr, "FileTransfer" is
// FTAdapter and "Presence" is PresenceData. Renaming a class leaves QML untouched, while changing
// the string breaks the documents that use it.
const Row kUncreatable[] = {
    {"E911AddressStatus", uncreatable<Utils::Settings::GeneralPageHandler>},
    {"CommsNotification", uncreatable<CommunicationNotification>},
    {"CommunicationsWindowMenuActions", uncreatable<Utils::Actions::CommunicationsWindowMenuActions>},
    {"Call", uncreatable<Ulm::MediaEngine::CallBasePtr>},
    {"ChatModel", uncreatable<Ulm::Models::ChatModel>},
    {"ConfigXML", uncreatable<ConfigXML>},
    {"QAbstractItemModel", uncreatable<QAbstractItemModel>},
    {"QMenu", uncreatable<QMenu>},
    {"Communication", communication},
    {"FileTransfer", uncreatable<Ulm::Data::FTAdapter>},
    {"Action", uncreatable<Ulm::Actions::Action>},
    {"Presence", uncreatable<Ulm::Presence::PresenceData>},
    {"PresenceDuration", uncreatable<Ulm::Presence::PresenceDuration>},
    {"IMPState", uncreatable<Ulm::Presence::PresenceState>},
    {"GroupsModel", uncreatable<Ulm::Models::Groups>},
    {"CommunicationSession", uncreatable<Ulm::Controllers::CommunicationSession>},
    {"LoginHandler", uncreatable<Ulm::LoginHandler>},
    {"ChatRoomsModel", uncreatable<Ulm::Models::ChatRoomsModel>},
    {"CommsSessionParticipant", uncreatable<Ulm::Data::CommsSessionParticipant>},
    {"MessageModel", uncreatable<Models::Chat::MessageModel>},
    {"CreationUiModes", uncreatable<Models::CreationUiModes>},
    {"LeftPaneButtonsModel", uncreatable<Models::LeftPaneButtonsModel>},
    {"TimelineEntry", uncreatable<Ulm::Models::TimelineEntry>},
    {"TimelineEntryVoiceMail", uncreatable<Ulm::Models::TimelineEntryVoiceMail>},
    {"TimelineFilter", uncreatable<Ulm::Models::TimelineFilter>},
    {"IdPListModel", uncreatable<Ulm::IdPListModel>},
    {"FieldData", uncreatable<Models::FieldData>},
    {"ConnectorData", uncreatable<Ulm::ApiProvider::ConnectorData>},
    {"Contact", uncreatable<Ulm::Contacts::IContact>},
    {"ContactProperties", uncreatable<Ulm::Contacts::Properties>},
    {"SubSession", uncreatable<Ulm::Sessions::SubSession>},
    {"ContactCardModes", uncreatable<Ulm::Utils::ContactCardModes>},
    {"SettingsValueBool", uncreatable<Ulm::Utils::SettingsValueBool>},
    {"CommsUIDefs", uncreatable<Utils::CommsUIDefs>},
    {"TabbedCommunicationsModel", uncreatable<Models::TabbedCommunicationsModel>},
    {"RoomApprovalState", uncreatable<Ulm::Controllers::RoomApprovalState>},
    {"ChatType", uncreatable<Ulm::Controllers::ChatType>},
    {"MenuBarHandler", uncreatable<Utils::MenuBarHandler>},
    {"WindowContext", uncreatable<Utils::MenuBar::WindowContext>},
    {"MenuBarMenuId", uncreatable<Utils::MenuBar::MenuId>},
    {"MenuBarActionId", uncreatable<Utils::MenuBar::ActionId>},
    {"MenuBarTextId", uncreatable<Utils::MenuBar::TextId>},
    {"MenuItem", uncreatable<Utils::Menu::MenuItem>},
    {"MenuModel", uncreatable<Utils::Menu::MenuModel>},
    {"ItemType", uncreatable<Utils::Menu::ItemType>},
    {"MenuActionId", uncreatable<Providers::MenuActionId>},
    {"SearchManager", uncreatable<Utils::Search::SearchManager>},
    {"SearchPagesModel", uncreatable<Utils::Search::SearchPagesModel>},
    {"SettingsPageType", uncreatable<Utils::Settings::SettingsPageType>},
    {"SettingsSectionType", uncreatable<Utils::Settings::SettingsSectionType>},
    {"SettingsItemType", uncreatable<Utils::Settings::SettingsItemType>},
    {"SettingsItemTextId", uncreatable<Utils::Settings::SettingsItemTextId>},
    {"SettingsItem", uncreatable<Utils::Settings::SettingsItem>},
    {"SettingsSection", uncreatable<Utils::Settings::SettingsSection>},
    // The active settings page, which QML reads through the model.
    {"SettingsPage", uncreatable<Utils::Settings::SettingsPage>},
};

// Each class here is built by the singleton function with new T(), so it needs a constructor that
// can be called without arguments. QML uses the object through the name, as in "UxConstants" for
// StelmDefs.
const Row kSingletons[] = {
    {"AppInfo", singleton<ApplicationAdapter>},
    {"Logger", singleton<Logger>},
    {"QmlHelper", singleton<QmlHelper>},
    {"UxConstants", singleton<StelmDefs>},
};

// Taking the table as a reference to an array keeps its length N in the type, so the loop covers
// the whole table and no row count has to be kept up to date.
template <std::size_t N>
void registerRows(const Row (&rows)[N])
{
    for (const Row& row : rows) {
        // A row with a null function is passed over, so QML does not know its name from this
        // table.
        if (row.registration)
            row.registration(row.name);
    }
}

// Uses the opposite test to registerRows, so a row is either registered or listed here, never
// both. Names are appended to the caller's list, which lets one list gather several tables.
template <std::size_t N>
void collectAwaited(const Row (&rows)[N], QStringList* names)
{
    for (const Row& row : rows) {
        if (!row.registration)
            *names << QLatin1String(row.name);
    }
}

} // namespace

// Only reads the tables, so it can be called before or after registration. The names come in table
// order; as each row now has a function, the list is empty.
QStringList awaitedQmlTypes()
{
    QStringList names;
    collectAwaited(kCreatable, &names);
    collectAwaited(kUncreatable, &names);
    collectAwaited(kSingletons, &names);
    return names;
}

} // namespace QML

void registerQmlTypes()
{
    // The flag lasts for the whole process, so a later call, such as the plugin's registerTypes
    // for another engine, does not register the same names a second time.
    static bool registered = false;
    if (registered)
        return;
    // Set before the work starts, so a call made from within a registration would return at once
    // instead of starting over.
    registered = true;

    QML::registerRows(QML::kCreatable);
    QML::registerRows(QML::kUncreatable);
    QML::registerRows(QML::kSingletons);
    // Returned to QML by the session helper (the calling window tells a call's notification what
    // the user chose).
    qRegisterMetaType<Utils::CommunicationSessionUiData*>();
}
