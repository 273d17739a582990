/*
 * Builds menu bar layouts as trees of plain items from fixed tables and prunes them by
 * configuration. createLayout picks the rows for a context and has createSubItems fill each menu,
 * recursively, through the Rows builder; the result lands in m_Items. MenuBarLayoutFilter edits
 * that same list in place from its constructor, so it belongs after createLayout. Groups,
 * sub-layouts and some menus are left as placeholders without content. getActionItems and
 * countItems read the tree in whatever state it is at the time.
 */
#include "ui/pc/Utils/MenuBar/MenuBarLayout.h"

#include "outside/ulm/Actions/Helper.h"
#include "outside/ulm/Configuration/Config.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Setting/Settings.h"
#include "ui/pc/Providers/MenuActionId.h"
#include "ui/pc/Utils/Actions/CommunicationsWindowMenuActions.h"
#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/Utils/EnumToString.h"
#include "ui/pc/Utils/MenuBar/ActionGroupId.h"
#include "ui/pc/Utils/MenuBar/ActionId.h"
#include "ui/pc/Utils/MenuBar/MenuId.h"
#include "ui/pc/Utils/MenuBar/TextId.h"

namespace Utils {

namespace {

using Item = MenuBarLayout::Item;
using Shortcut = KeyboardShortcuts::Shortcut;
using MenuBar::ActionGroupId;
using MenuBar::ActionId;
using MenuBar::Context;
using MenuBar::ItemType;
using MenuBar::MenuId;
using MenuBar::TextId;
using MenuBar::WindowContext;
using WindowAction = Actions::CommunicationsWindowMenuActions;
using Providers::MenuActionId;

// Configuration values the filter reads.
constexpr int kConfigVorra = 98;
constexpr int kConfigModeratorPromotion = 99;
constexpr int kConfigModeratorControls = 108;
constexpr int kConfigTransfer = 113;
constexpr int kConfigCallRecording = 116;
constexpr int kConfigAudioCalls = 125;
constexpr int kConfigVideoCalls = 132;
constexpr int kConfigVisualVoiceMail = 154;
constexpr int kConfigVoiceMailNumber = 157;
constexpr int kConfigChat = 162;
constexpr int kConfigSendFile = 209;
constexpr int kConfigCallSettingsMenu = 238;
constexpr int kConfigSharing = 358;
constexpr int kConfigSharingService = 359;
constexpr int kConfigParticipantShare = 363;
constexpr int kConfigXmpp = 385;
constexpr int kConfigOtherDeviceCalls = 413;
constexpr int kConfigCallSettingsGroup = 427;
constexpr int kConfigCallSettingsHidden = 428;
constexpr int kConfigExecutiveAssistant = 485;

// The core's action ids the layouts use.
constexpr int kCoreChat = 3;
constexpr int kCoreAudioCall = 4;
constexpr int kCoreVideoCall = 5;
constexpr int kCoreOtherDeviceCall = 6;

// Builds the rows of one menu or sub-layout: every row carries the layout's window context.
class Rows {
public:
    explicit Rows(WindowContext::Value windowContext) : m_WindowContext(windowContext) {}

    // Returning the builder allows chaining, and the order of calls is the order of rows. By
    // default a row has no shortcut, is not limited to a window and carries no layout context.
    Rows& add(ItemType::Value type, int id, Shortcut shortcut = KeyboardShortcuts::sNone,
              WindowContext::Value visibility = WindowContext::EAllContexts, Context::Value context = Context::EInvalid)
    {
        m_Items.append(Item(m_WindowContext, type, id, shortcut, visibility, context));
        return *this;
    }
    Rows& core(int id, Shortcut shortcut = KeyboardShortcuts::sNone, Context::Value context = Context::EInvalid)
    {
        return add(ItemType::EUlmAction, id, shortcut, WindowContext::EAllContexts, context);
    }
    Rows& app(int id, Shortcut shortcut = KeyboardShortcuts::sNone)
    {
        return add(ItemType::EProviderAction, id, shortcut);
    }
    Rows& bar(ActionId::Value id, Shortcut shortcut = KeyboardShortcuts::sNone,
              WindowContext::Value visibility = WindowContext::EAllContexts)
    {
        return add(ItemType::EMenuBarAction, id, shortcut, visibility);
    }
    Rows& session(int id) { return add(ItemType::ECommsWindowAction, id); }
    Rows& group(ActionGroupId::Value id) { return add(ItemType::EActionGroup, id); }
    // The id is a Context value: the row names another layout and does not hold its rows.
    Rows& subLayout(Context::Value id) { return add(ItemType::ELayout, id); }
    Rows& caption(TextId::Value id) { return add(ItemType::EText, id); }
    Rows& separator() { return add(ItemType::ESeparator, Item::kSeparatorId); }
    Rows& emptyMenu(MenuId::Value id) { return add(ItemType::EMenu, id); }
    Rows& append(const Item& item)
    {
        m_Items.append(item);
        return *this;
    }

    const QList<Item>& items() const { return m_Items; }

private:
    WindowContext::Value m_WindowContext;
    QList<Item> m_Items;
};

// Flattens the tree depth first, in display order. For a menu holding A, a separator and a
// sub-menu with B, followed by a menu C without rows, the result is A, B, C: a menu counts as an
// action itself only when it has no sub-items. Groups, sub-layouts, captions and separators drop
// out. Because emptiness is judged at the time of the call, a menu emptied by the filter is listed
// as well.
void appendActionItems(const QList<Item>& items, QList<Item>& result)
{
    for (const Item& item : items) {
        switch (item.getType()) {
        case ItemType::EUlmAction:
        case ItemType::EProviderAction:
        case ItemType::EMenuBarAction:
        case ItemType::ECommsWindowAction:
            result.append(item);
            break;
        case ItemType::EMenu:
            if (item.getSubItems().isEmpty())
                result.append(item);
            else
                appendActionItems(item.getSubItems(), result);
            break;
        default:
            break;
        }
    }
}

// Type and id are compared together. A menu that matches is counted once and not searched further,
// while other menus are descended into at any depth. Counting separators works too, as the builder
// gives them all kSeparatorId.
int countIn(const QList<Item>& items, ItemType::Value type, int id)
{
    int count = 0;
    for (const Item& item : items) {
        if (item.getType() == type && item.getId() == id)
            ++count;
        else if (item.getType() == ItemType::EMenu)
            count += countIn(item.getSubItems(), type, id);
    }
    return count;
}

} // namespace

// Translates the window a layout belongs to into a layout context. Only single windows have a
// counterpart; a value such as EAllContexts is logged, fails the check and yields EInvalid, for
// which createLayout has no rows.
MenuBar::Context::Value MenuBarLayout::getContext() const
{
    switch (m_WindowContext) {
    case WindowContext::EMainWindow:
        return Context::EMainWindow;
    case WindowContext::ECommsWindow:
        return Context::ECommsWindow;
    case WindowContext::ECVCommsWindow:
        return Context::ECVCommsWindow;
    case WindowContext::ELoginWindow:
        return Context::ELoginWindow;
    case WindowContext::ECVLoginWindow:
        return Context::ECVLoginWindow;
    default:
        break;
    }
    qCCritical(appUi).noquote() << QStringLiteral("invalid context: ") + enumToString(m_WindowContext);
    ULM_CHECK(false);
    return Context::EInvalid;
}

// The rows are collected first and appended to m_Items in one go at the end. A context without a
// case leaves m_Items untouched, and a second call adds its rows behind those already there.
void MenuBarLayout::createLayout(MenuBar::Context::Value context)
{
    Rows rows(m_WindowContext);
    // Each top menu starts as a bare item and comes back from createSubItems filled; the context
    // is handed along for menus whose rows depend on it.
    auto topMenus = [&](std::initializer_list<MenuId::Value> menus) {
        for (MenuId::Value menu : menus)
            rows.append(createSubItems(Item(m_WindowContext, ItemType::EMenu, menu), context));
    };
    switch (context) {
    case Context::ECommsWindow:
        topMenus({MenuId::EFileOrAppName, MenuId::EEdit, MenuId::ECalls, MenuId::ECommunication, MenuId::EWindow,
                  MenuId::EHelp});
        break;
    case Context::ECVCommsWindow:
        topMenus({MenuId::EFileOrAppName, MenuId::EEdit, MenuId::EView, MenuId::EMeeting, MenuId::EWindow,
                  MenuId::EHelp});
        break;
    case Context::EIncomingCall:
        rows.bar(ActionId::EAcceptIncomingRovaCall, KeyboardShortcuts::sAnswerIncomingCallWithAudio)
            .bar(ActionId::EAnswerIncomingCallWithAudio, KeyboardShortcuts::sAnswerIncomingCallWithAudio)
            .bar(ActionId::EAnswerIncomingCallWithVideo, KeyboardShortcuts::sAnswerIncomingCallWithVideo)
            .bar(ActionId::EDeclineIncomingCall, KeyboardShortcuts::sDeclineIncomingCall);
        break;
    case Context::ECommsActions:
        rows.core(kCoreChat, KeyboardShortcuts::sChat)
            .core(kCoreAudioCall, KeyboardShortcuts::sCall)
            .core(kCoreOtherDeviceCall, KeyboardShortcuts::sRovaCall)
            .core(kCoreVideoCall, KeyboardShortcuts::sVideoCall);
        break;
    case Context::EVoiceMailCommsActions:
        // ECommsActions uses these core ids as well. The context stored in the item and the
        // shortcuts are what tell the voice mail rows apart, so code that compares only type and
        // id, as countItems does, treats both as equal.
        rows.core(kCoreAudioCall, KeyboardShortcuts::sCallVoiceMail, Context::EVoiceMailCommsActions)
            .core(kCoreOtherDeviceCall, KeyboardShortcuts::sRovaCallVoiceMail, Context::EVoiceMailCommsActions)
            .core(kCoreVideoCall, KeyboardShortcuts::sVideoCallVoiceMail, Context::EVoiceMailCommsActions);
        break;
    case Context::ECommsContactActions:
        rows.core(8, KeyboardShortcuts::sJoinRoom)
            .core(9, KeyboardShortcuts::sInviteToVorra)
            .core(12, KeyboardShortcuts::sEmail)
            .core(13)
            .core(14)
            .append(createSubItems(Item(m_WindowContext, ItemType::EMenu, MenuId::EProfile), context))
            .core(20);
        break;
    default:
        ULM_CHECK(false);
        return;
    }
    m_Items.append(rows.items());
}

// Works on a copy of the parent and returns it filled, so the caller has to use the result; the
// argument passed in is unchanged. An item that is no menu comes back as it is.
MenuBarLayout::Item MenuBarLayout::createSubItems(Item parent, MenuBar::Context::Value context) const
{
    TESSEL_ASSERT_RETURN_VALUE(parent.getType() == MenuBar::ItemType::EMenu, parent);
    const WindowContext::Value window = m_WindowContext;
    const bool commsWindow = window == WindowContext::ECommsWindow;
    Rows rows(window);
    auto subMenu = [&](MenuId::Value id) { rows.append(createSubItems(Item(window, ItemType::EMenu, id), context)); };
    switch (parent.getId()) {
    case MenuId::EFileOrAppName:
        rows.app(MenuActionId::ActionAbout).bar(ActionId::ECheckForUpdates).separator();
        if (commsWindow)
            rows.app(MenuActionId::ActionUpdateEmergencyAddress);
        rows.app(MenuActionId::ActionPreferences, KeyboardShortcuts::sPreferences).separator();
        if (commsWindow)
            rows.bar(ActionId::EClose, KeyboardShortcuts::sCloseWindow).bar(ActionId::ESignOut, KeyboardShortcuts::sSignOut);
        rows.bar(ActionId::EQuit, KeyboardShortcuts::sQuit);
        break;
    case MenuId::EEdit:
        rows.bar(ActionId::ECut, KeyboardShortcuts::sCut)
            .bar(ActionId::ECopy, KeyboardShortcuts::sCopy)
            .bar(ActionId::EPaste, KeyboardShortcuts::sPaste)
            .bar(ActionId::ESelectAll, KeyboardShortcuts::sSelectAll);
        break;
    case MenuId::ECalls:
        // The separators are laid out for the full set of rows. The filter keeps them, so
        // neighbouring ones can meet when the rows between them go; MenuModel hides such
        // separators once they are among its entries.
        rows.bar(ActionId::EMuteMicrophone, KeyboardShortcuts::sMute)
            .bar(ActionId::EVolumeUp, KeyboardShortcuts::sVolumeUp)
            .bar(ActionId::EVolumeDown, KeyboardShortcuts::sVolumeDown)
            .separator()
            .group(ActionGroupId::ECallSettings)
            .separator()
            .app(MenuActionId::ActionSettingsIncomingCalls)
            .app(MenuActionId::ActionSettingsOutgoingCalls)
            .emptyMenu(MenuId::EDefaultCallType)
            .subLayout(Context::EIncomingCall)
            .separator()
            .emptyMenu(MenuId::ERetrieveParkedCall)
            .group(ActionGroupId::ECallPullAndPark)
            .separator();
        // EDefaultCallType and ERetrieveParkedCall above are added with emptyMenu because
        // createSubItems has no case for them and would end in its check; subMenu is for menus
        // that have a table.
        subMenu(MenuId::EExecutiveAssistant);
        rows.separator();
        subMenu(MenuId::EVoiceMail);
        rows.separator().app(MenuActionId::ActionTestCall);
        break;
    case MenuId::EExecutiveAssistant:
        rows.caption(TextId::ECallAs).group(ActionGroupId::ECallAsExecutiveAssistant);
        break;
    case MenuId::EVoiceMail:
        rows.bar(ActionId::EShowVoiceMails).separator().group(ActionGroupId::EVoiceMailCommsActions);
        break;
    case MenuId::ECommunication:
        rows.session(WindowAction::ActionInviteToVorra).session(WindowAction::ActionHoldCall);
        subMenu(MenuId::ETransferTo);
        subMenu(MenuId::EConferenceWith);
        rows.session(WindowAction::ActionCallPark);
        subMenu(MenuId::ECallRecording);
        // The two rows that open the communications window or tab carry EMainWindow as their
        // visibility. It is only stored in the item: the table does not test it and adds them for
        // any window.
        rows.bar(ActionId::EShowInCallDialpad)
            .separator()
            .bar(ActionId::EShowCommsWindow, KeyboardShortcuts::sNone, WindowContext::EMainWindow)
            .bar(ActionId::EOpenCommsTab, KeyboardShortcuts::sNone, WindowContext::EMainWindow)
            .bar(ActionId::EHideCommsWindow)
            .session(WindowAction::ActionDeleteChatHistory)
            .separator()
            .bar(ActionId::ESendFile, KeyboardShortcuts::sSendFile);
        subMenu(MenuId::ESharing);
        // The two sub-layouts are only named here. createLayout builds their rows when called with
        // the same context value; they are not part of this tree, so getActionItems does not list
        // them.
        rows.separator()
            .subLayout(Context::ECommsActions)
            .separator()
            .subLayout(Context::ECommsContactActions)
            .separator()
            .session(WindowAction::ActionWebPop)
            .separator()
            .bar(ActionId::ECopyVorraAttendees)
            .separator()
            .bar(ActionId::ELockAudioConference)
            .bar(ActionId::EUnlockAudioConference)
            .bar(ActionId::EViewParticipants)
            .bar(ActionId::EHideParticipants)
            .bar(ActionId::EDismissAllParticipants)
            .bar(ActionId::EMuteAllParticipants)
            .bar(ActionId::EUnmuteAllParticipants)
            .separator()
            .caption(TextId::EParticipants)
            .group(ActionGroupId::ECommsParticipants);
        break;
    case MenuId::ETransferTo:
        // The number of separators matters: TransferConferenceHandler puts transfer entries before
        // the third separator, here the one ahead of ActionTransferCallNew, directly after the
        // ETransferToCommunications group. The filter can drop the executive rows but not a
        // separator, so the count of three holds in either configuration.
        rows.bar(ActionId::ETransferToExecutive)
            .separator()
            .group(ActionGroupId::ETransferToExecutive)
            .separator()
            .group(ActionGroupId::ETransferToCommunications)
            .separator()
            .session(WindowAction::ActionTransferCallNew);
        break;
    case MenuId::EConferenceWith:
        // This separator marks the place for conference entries: TransferConferenceHandler inserts
        // before the first one, that is ahead of ActionAddParticipantsNew.
        rows.group(ActionGroupId::EConferenceWithCommunications).separator().session(WindowAction::ActionAddParticipantsNew);
        break;
    case MenuId::ECallRecording:
        rows.session(WindowAction::ActionCallRecordStart).session(WindowAction::ActionCallRecordStop);
        break;
    case MenuId::ESharing:
        // This table serves both the communication and the meeting menu. Whole runs of rows can
        // fall to the filter, as starting a share has other conditions than controlling one.
        rows.bar(ActionId::EStartShare)
            .bar(ActionId::EPauseShare)
            .bar(ActionId::EResumeShare)
            .bar(ActionId::EStopShare)
            .bar(ActionId::EStopParticipantShare)
            .separator()
            .bar(ActionId::EShowAppWhenSharing)
            .bar(ActionId::EAllowParticipantShare)
            .separator()
            .bar(ActionId::EFitToScreenShare)
            .separator()
            .bar(ActionId::E50PercentShare)
            .bar(ActionId::E100PercentShare)
            .bar(ActionId::E200PercentShare)
            .separator()
            .bar(ActionId::EZoomInShare)
            .bar(ActionId::EZoomOutShare);
        break;
    case MenuId::EView:
        rows.bar(ActionId::EEnterFullScreen)
            .bar(ActionId::EExitFullScreen)
            .bar(ActionId::EViewParticipants)
            .bar(ActionId::EHideParticipants);
        break;
    case MenuId::EMeeting:
        rows.bar(ActionId::EConnectAudioCall, KeyboardShortcuts::sCall)
            .bar(ActionId::EDisconnectAudioCall, KeyboardShortcuts::sCall)
            .bar(ActionId::EMuteMicrophone, KeyboardShortcuts::sMute)
            .bar(ActionId::EVolumeUp, KeyboardShortcuts::sVolumeUp)
            .bar(ActionId::EVolumeDown, KeyboardShortcuts::sVolumeDown)
            .separator()
            .group(ActionGroupId::ECallSettings)
            .bar(ActionId::EShowVideoPreview)
            .bar(ActionId::EHideVideoPreview);
        subMenu(MenuId::ESharing);
        rows.separator().bar(ActionId::EEndMeeting);
        break;
    case MenuId::EWindow:
        rows.bar(ActionId::EAlwaysOnTop, KeyboardShortcuts::sAlwaysOnTop).separator();
        if (commsWindow)
            rows.bar(ActionId::EShowMainWindow, KeyboardShortcuts::sShowMainWindow);
        rows.separator();
        break;
    case MenuId::EHelp:
        // Without a help file URL the menu keeps its place in the layout but has no rows.
        if (!Ulm::Setting::Settings::KHelpFileUrl.isEmpty())
            rows.app(MenuActionId::ActionHelp, KeyboardShortcuts::sHelp);
        break;
    case MenuId::EProfile:
        rows.core(18, KeyboardShortcuts::sViewProfile).core(19);
        // The rows for saving, cancelling and importing appear only below ECommsContactActions;
        // the context reaches this point through the recursive calls. The same menu under
        // ECommsParticipant lacks them unless the caller passes that context.
        if (context == Context::ECommsContactActions)
            rows.bar(ActionId::ESaveProfile, KeyboardShortcuts::sSaveProfile)
                .bar(ActionId::ECancelEdit)
                .bar(ActionId::EImportProfile);
        rows.core(15)
            .separator()
            .core(16, KeyboardShortcuts::sSetAsFavorite)
            .core(17)
            .emptyMenu(MenuId::EAddToGroup)
            .emptyMenu(MenuId::ERemoveFromGroup)
            .separator()
            .core(21)
            .core(22)
            .separator()
            .bar(ActionId::EAddContact)
            .core(24, KeyboardShortcuts::sDeleteContact);
        break;
    case MenuId::ECommsParticipant:
        rows.bar(ActionId::EMuteParticipant)
            .bar(ActionId::EUnmuteParticipant)
            .bar(ActionId::EPrivateChat)
            .bar(ActionId::EDismissParticipant)
            .bar(ActionId::EPromoteToModerator)
            .bar(ActionId::EDemoteFromModerator)
            .separator();
        subMenu(MenuId::EProfile);
        break;
    default:
        // Menus that a handler fills, and menus without a table.
        ULM_CHECK(false);
        return parent;
    }
    for (const Item& item : rows.items())
        parent.appendSubItem(item);
    return parent;
}

int MenuBarLayout::countItems(MenuBar::ItemType::Value type, int id) const
{
    return countIn(m_Items, type, id);
}

QList<MenuBarLayout::Item> MenuBarLayout::getActionItems() const
{
    QList<Item> result;
    appendActionItems(m_Items, result);
    return result;
}

// All the filtering happens during construction; rows added to the layout later are not seen.
// Without a configuration the assertion returns first and the layout stays complete, although
// value() by itself would read each switch as off.
MenuBarLayoutFilter::MenuBarLayoutFilter(const Ulm::Configuration::Config* config, MenuBarLayout& layout)
    : m_Config(config)
    , m_Layout(layout)
{
    TESSEL_ASSERT_RETURN(config);
    filter(m_Layout.m_Items);
}

bool MenuBarLayoutFilter::value(int key) const
{
    // A value missing or of another type reads as off (an invalid variant converts to false).
    return m_Config && m_Config->value(key).toBool();
}

QString MenuBarLayoutFilter::text(int key) const
{
    // A missing text reads as empty, which isEnabled takes as no voice mail number and as a
    // sharing service other than the meeting service.
    return m_Config ? m_Config->value(key).toString() : QString();
}

void MenuBarLayoutFilter::filter(QList<MenuBarLayout::Item>& items) const
{
    // erase returns the position after the removed item, so only a kept item advances the
    // iterator, and the end is read anew each time. A menu is judged before its content: if it
    // goes, its sub-items go with it untested. If it stays while all its sub-items go, it remains
    // as an empty menu.
    for (auto it = items.begin(); it != items.end();) {
        if (!isEnabled(*it)) {
            it = items.erase(it);
            continue;
        }
        if (it->getType() == ItemType::EMenu)
            filter(it->m_SubItems);
        ++it;
    }
}

// Decides by type first, then by id, since ids are only compared within one type. Whatever has no
// case of its own is kept, so a new action passes the filter until a condition is added here.
bool MenuBarLayoutFilter::isEnabled(const MenuBarLayout::Item& item) const
{
    const int id = item.getId();
    const QString meetingService = QStringLiteral("dromhallmeeting");
    switch (item.getType()) {
    case ItemType::EUlmAction:
    case ItemType::ECommsWindowAction:
    case ItemType::ELayout:
    case ItemType::EText:
    case ItemType::ESeparator:
        return true;
    case ItemType::EProviderAction:
        if (id == MenuActionId::ActionSettingsIncomingCalls || id == MenuActionId::ActionSettingsOutgoingCalls)
            return value(kConfigCallSettingsMenu) && !value(kConfigCallSettingsHidden);
        return true;
    case ItemType::EMenuBarAction: {
        // Chat alone is enough. Without chat, calls on other devices and moderator controls must
        // both be on: with only one of them the result is false.
        const bool dismiss = value(kConfigChat) || (value(kConfigOtherDeviceCalls) && value(kConfigModeratorControls));
        const bool ownShareService = text(kConfigSharingService) != meetingService;
        switch (id) {
        case ActionId::EMuteMicrophone:
        case ActionId::EVolumeUp:
        case ActionId::EVolumeDown:
            return value(kConfigAudioCalls);
        case ActionId::EShowInCallDialpad:
            return value(kConfigAudioCalls) || value(kConfigOtherDeviceCalls);
        case ActionId::EShowVoiceMails:
            return value(kConfigVisualVoiceMail);
        case ActionId::EShowCommsWindow:
        case ActionId::EOpenCommsTab:
        case ActionId::EHideCommsWindow:
            return value(kConfigChat) || value(kConfigAudioCalls) || value(kConfigOtherDeviceCalls);
        case ActionId::ELockAudioConference:
        case ActionId::EUnlockAudioConference:
        case ActionId::EMuteAllParticipants:
        case ActionId::EUnmuteAllParticipants:
        case ActionId::EMuteParticipant:
        case ActionId::EUnmuteParticipant:
            return value(kConfigModeratorControls);
        case ActionId::EViewParticipants:
        case ActionId::EHideParticipants:
            // In the ECVCommsWindow layout the participant rows stay regardless of configuration;
            // elsewhere they depend on the same condition as dismissing.
            return m_Layout.getWindowContext() == WindowContext::ECVCommsWindow || dismiss;
        case ActionId::EDismissAllParticipants:
        case ActionId::EDismissParticipant:
            return dismiss;
        case ActionId::ESendFile:
            return value(kConfigSendFile);
        case ActionId::EStartShare: {
            // Sharing must be on, together with XMPP or one of the two named services. With
            // sharing on, XMPP off and the service "mss", the start row stays while pause, stop
            // and zoom below go, because they need XMPP.
            const QString service = text(kConfigSharingService);
            return value(kConfigSharing)
                && (value(kConfigXmpp) || service == QLatin1String("mss") || service == meetingService);
        }
        case ActionId::EPauseShare:
        case ActionId::EResumeShare:
        case ActionId::EFitToScreenShare:
        case ActionId::E50PercentShare:
        case ActionId::E100PercentShare:
        case ActionId::E200PercentShare:
        case ActionId::EZoomInShare:
        case ActionId::EZoomOutShare:
        case ActionId::EStopShare:
            return value(kConfigXmpp) && ownShareService && value(kConfigSharing);
        case ActionId::EStopParticipantShare:
        case ActionId::EAllowParticipantShare:
            // kConfigSharing is not tested here, but in the tables above both rows stand in the
            // ESharing menu, which goes as a whole without it.
            return value(kConfigXmpp) && value(kConfigParticipantShare) && ownShareService;
        case ActionId::EShowAppWhenSharing:
            // The row stands in the sharing table but is removed in every configuration.
            return false;
        case ActionId::ETransferToExecutive:
            return value(kConfigExecutiveAssistant);
        case ActionId::EPrivateChat:
            return value(kConfigChat);
        case ActionId::EPromoteToModerator:
        case ActionId::EDemoteFromModerator:
            return value(kConfigChat) && value(kConfigModeratorPromotion);
        case ActionId::ECopyVorraAttendees:
            return value(kConfigVorra);
        default:
            return true;
        }
    }
    case ItemType::EActionGroup:
        if (id == ActionGroupId::ETransferToExecutive)
            return value(kConfigExecutiveAssistant);
        if (id == ActionGroupId::ECallSettings)
            return value(kConfigCallSettingsGroup);
        return true;
    case ItemType::EMenu:
        switch (id) {
        case MenuId::ECalls:
            // The settings switch alone keeps the menu, even when neither kind of call tested here
            // is enabled.
            return value(kConfigAudioCalls) || value(kConfigOtherDeviceCalls) || value(kConfigCallSettingsMenu);
        case MenuId::EExecutiveAssistant:
            return value(kConfigExecutiveAssistant);
        case MenuId::EVoiceMail:
            // Either a number to call or visual voice mail keeps the menu. With only a number,
            // EShowVoiceMails goes and the EVoiceMailCommsActions group stays.
            return !text(kConfigVoiceMailNumber).isEmpty() || value(kConfigVisualVoiceMail);
        case MenuId::ESharing:
            return value(kConfigSharing);
        case MenuId::ETransferTo:
            return value(kConfigTransfer);
        case MenuId::EConferenceWith: {
            const Ulm::Actions::Helper helper(m_Config);
            return helper.isEnabledForGroup(kCoreAudioCall, true, false, false)
                || helper.isEnabledForGroup(kCoreOtherDeviceCall, true, false, false);
        }
        case MenuId::ECallRecording:
            return value(kConfigCallRecording);
        case MenuId::EDefaultCallType:
            // A default needs at least two kinds to choose from: audio and video on give 2 and
            // keep the menu, audio alone gives 1 and drops it.
            return int(value(kConfigAudioCalls)) + int(value(kConfigVideoCalls)) + int(value(kConfigOtherDeviceCalls))
                >= 2;
        default:
            return true;
        }
    default:
        break;
    }
    // A type without a case is reported but kept, so the row stays in the layout.
    qCCritical(appUi).noquote() << QStringLiteral("invalid type: ") + enumToString(item.getType());
    ULM_CHECK(false);
    return true;
}

} // namespace Utils
