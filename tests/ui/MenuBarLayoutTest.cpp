// The menu-bar layout of the communications windows and of its sub-layouts, the configuration
// filter, the menu items made from layout entries and the shortening of menu texts.
#include "outside/ulm/Actions/Helper.h"
#include "outside/ulm/Configuration/Config.h"
#include "outside/ulm/Setting/Settings.h"
#include "tests/ui/LogCapture.h"
#include "ui/pc/Providers/MenuActionId.h"
#include "ui/pc/Utils/AggregationEnabler.h"
#include "ui/pc/Utils/Menu/MenuBarHandler.h"
#include "ui/pc/Utils/Menu/MenuItem.h"
#include "ui/pc/Utils/MenuBar/ActionGroupId.h"
#include "ui/pc/Utils/MenuBar/ActionId.h"
#include "ui/pc/Utils/MenuBar/MenuBarLayout.h"
#include "ui/pc/Utils/MenuBar/MenuId.h"
#include "ui/pc/Utils/MenuBar/TextId.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Utils::MenuBarLayout;
using Utils::MenuBarLayoutFilter;
using Item = Utils::MenuBarLayout::Item;
using Utils::KeyboardShortcuts;
using namespace Utils::MenuBar;
using Providers::MenuActionId;

// Separators have no id of their own: they all carry this one, so it can stand several times in a
// list of ids.
constexpr int kSep = Item::kSeparatorId;

// Fills a layout with the context the caller names, which need not be the window's own bar. The
// tests use it for sub-layouts such as the four incoming-call entries.
MenuBarLayout built(WindowContext::Value window, Context::Value context)
{
    MenuBarLayout layout(window);
    layout.createLayout(context);
    return layout;
}

// Takes the context that the constructor chose for the window, so the result is that window's
// whole bar. For a window without a bar the context would be EInvalid, as the refusal test below
// shows.
MenuBarLayout commsBar(WindowContext::Value window)
{
    MenuBarLayout layout(window);
    layout.createLayout(layout.getContext());
    return layout;
}

// Flattens one level and keeps its order: a sub-menu, a sub-layout or an action group counts as a
// single id and its contents are left out. Types are dropped too, so tests check getType()
// separately where it matters.
QList<int> ids(const QList<Item>& items)
{
    QList<int> result;
    for (const Item& item : items)
        result << item.getId();
    return result;
}

// Searches depth first, looking at an entry before its sub-items, and gives null if no menu
// matches. The type is compared along with the id because other kinds of entry carry plain numbers
// as ids too. The result points at the entry and is not a copy, so the layout that holds it has to
// stay alive while it is used.
const Item* menuOf(const QList<Item>& items, int id)
{
    for (const Item& item : items) {
        if (item.getType() == ItemType::EMenu && item.getId() == id)
            return &item;
        if (const Item* found = menuOf(item.getSubItems(), id))
            return found;
    }
    return nullptr;
}

// The help text is a process-wide constant of the core: restored after each test.
struct HelpUrl {
    // The initialiser saves the present address before the body overwrites it; the two cannot
    // change places.
    explicit HelpUrl(const QString& url) : old(Ulm::Setting::Settings::KHelpFileUrl)
    {
        Ulm::Setting::Settings::KHelpFileUrl = url;
    }
    // Runs as well when a failed ASSERT leaves the test body early, so a later test in the same
    // process does not see the changed address.
    ~HelpUrl() { Ulm::Setting::Settings::KHelpFileUrl = old; }
    QString old;
};

TEST(MenuBarLayout, TopMenusOfBothCommunicationsWindows)
{
    // Has to be in place before the bars are built, because the Help menu of comms is expected to
    // hold its entry further down.
    HelpUrl help(QStringLiteral("https://help.example.com"));
    const MenuBarLayout comms = commsBar(WindowContext::ECommsWindow);
    EXPECT_EQ(comms.getContext(), Context::ECommsWindow);
    EXPECT_EQ(ids(comms.getSubItems()), (QList<int>{MenuId::EFileOrAppName, MenuId::EEdit, MenuId::ECalls,
                                                     MenuId::ECommunication, MenuId::EWindow, MenuId::EHelp}));
    // This window has View and Meeting where the first one has Calls and Communication; the other
    // four top menus have the same ids in both.
    const MenuBarLayout cv = commsBar(WindowContext::ECVCommsWindow);
    EXPECT_EQ(cv.getContext(), Context::ECVCommsWindow);
    EXPECT_EQ(ids(cv.getSubItems()), (QList<int>{MenuId::EFileOrAppName, MenuId::EEdit, MenuId::EView,
                                                  MenuId::EMeeting, MenuId::EWindow, MenuId::EHelp}));
    // Besides being a menu, every top entry carries the window context that was given to the
    // layout's constructor.
    for (const Item& menu : cv.getSubItems()) {
        EXPECT_EQ(menu.getType(), ItemType::EMenu);
        EXPECT_EQ(menu.getWindowContext(), WindowContext::ECVCommsWindow);
    }

    // The file menus: the other edition has no emergency address, close or sign-out entry.
    EXPECT_EQ(ids(menuOf(comms.getSubItems(), MenuId::EFileOrAppName)->getSubItems()),
              (QList<int>{MenuActionId::ActionAbout, ActionId::ECheckForUpdates, kSep,
                          MenuActionId::ActionUpdateEmergencyAddress, MenuActionId::ActionPreferences, kSep,
                          ActionId::EClose, ActionId::ESignOut, ActionId::EQuit}));
    EXPECT_EQ(ids(menuOf(cv.getSubItems(), MenuId::EFileOrAppName)->getSubItems()),
              (QList<int>{MenuActionId::ActionAbout, ActionId::ECheckForUpdates, kSep, MenuActionId::ActionPreferences,
                          kSep, ActionId::EQuit}));
    // The two separators are separate entries with nothing between them, so the id appears twice
    // in a row.
    EXPECT_EQ(ids(menuOf(cv.getSubItems(), MenuId::EWindow)->getSubItems()),
              (QList<int>{ActionId::EAlwaysOnTop, kSep, kSep}));

    // The calls menu places the incoming call sub-layout, the voicemail sub-menu and the test call.
    const QList<Item> calls = menuOf(comms.getSubItems(), MenuId::ECalls)->getSubItems();
    // An ASSERT, because the fixed positions 9 and 18 are read next and a shorter list would not
    // have them. With 19 entries, 18 is the last one.
    ASSERT_EQ(calls.size(), 19);
    // A sub-layout takes up one place in its parent and uses its context number as id. Its four
    // entries are therefore not among the 19; they come from building a layout with that context.
    EXPECT_EQ(calls.at(9).getType(), ItemType::ELayout);
    EXPECT_EQ(calls.at(9).getId(), Context::EIncomingCall);
    EXPECT_EQ(calls.at(18).getId(), MenuActionId::ActionTestCall);
    // The search starts from the calls menu's entries, which also proves that the voicemail menu
    // lies inside it. The action group is a single placeholder here; in the finished menu bar
    // entries 4, 6 and 5 stand in its place, which makes five rows with the first entry and the
    // separator.
    EXPECT_EQ(ids(menuOf(calls, MenuId::EVoiceMail)->getSubItems()),
              (QList<int>{ActionId::EShowVoiceMails, kSep, ActionGroupId::EVoiceMailCommsActions}));
    // Shortcuts and visibility contexts as the table gives them.
    const QList<Item> communication = menuOf(comms.getSubItems(), MenuId::ECommunication)->getSubItems();
    // Guards positions 8 and 10 below, in the same way as the size check on the calls menu.
    ASSERT_EQ(communication.size(), 34);
    EXPECT_EQ(communication.at(8).getId(), ActionId::EShowCommsWindow);
    // The visibility context is separate from the window the bar is built for: this entry belongs
    // to a communications window's bar and yet names the main window.
    EXPECT_EQ(communication.at(8).getVisibilityContext(), WindowContext::EMainWindow);
    EXPECT_EQ(communication.at(10).getVisibilityContext(), WindowContext::EAllContexts);
    // A layout entry stores the shortcut's key in KeyboardShortcuts; the key sequence is looked up
    // when a menu item is made from the entry.
    EXPECT_EQ(calls.at(0).getShortcut(), KeyboardShortcuts::sMute);
    // countItems looks through the whole tree, not just the top level, and needs both type and id
    // to match. The result 1 also shows that the entry is not placed twice.
    EXPECT_EQ(comms.countItems(ItemType::EMenuBarAction, ActionId::EViewParticipants), 1);
    EXPECT_EQ(cv.countItems(ItemType::EMenuBarAction, ActionId::EViewParticipants), 1);
    EXPECT_EQ(comms.countItems(ItemType::ELayout, Context::ECommsActions), 1);
    EXPECT_EQ(comms.countItems(ItemType::EMenu, MenuId::ECommunication), 1) << "a match is not descended into";

    // Help holds its entry only while the core has a help address.
    EXPECT_EQ(ids(menuOf(comms.getSubItems(), MenuId::EHelp)->getSubItems()), QList<int>{MenuActionId::ActionHelp});
    // The address is cleared and a second bar is built, since comms was made while there was one.
    // HelpUrl still holds the earlier value and puts it back at the end.
    Ulm::Setting::Settings::KHelpFileUrl.clear();
    const MenuBarLayout noHelp = commsBar(WindowContext::ECommsWindow);
    const Item* helpMenu = menuOf(noHelp.getSubItems(), MenuId::EHelp);
    // The Help menu itself stays in the bar when there is no address; just its entry is missing.
    ASSERT_NE(helpMenu, nullptr);
    EXPECT_TRUE(helpMenu->getSubItems().isEmpty());
}

TEST(MenuBarLayout, SubLayoutsAndTheActionItemsHandlersBind)
{
    const MenuBarLayout incoming = built(WindowContext::ECommsWindow, Context::EIncomingCall);
    EXPECT_EQ(ids(incoming.getSubItems()),
              (QList<int>{ActionId::EAcceptIncomingRovaCall, ActionId::EAnswerIncomingCallWithAudio,
                          ActionId::EAnswerIncomingCallWithVideo, ActionId::EDeclineIncomingCall}));
    // Accept and Answer can share a shortcut because the incoming call handler does not enable
    // both together: a ringing call gets one or the other, depending on its kind.
    EXPECT_EQ(incoming.getSubItems().at(0).getShortcut(), incoming.getSubItems().at(1).getShortcut());

    const MenuBarLayout actions = built(WindowContext::ECommsWindow, Context::ECommsActions);
    // The order is that of the table, not of the numbers: 6 comes before 5. Position 2 on the next
    // line is therefore action 6.
    EXPECT_EQ(ids(actions.getActionItems()), (QList<int>{3, 4, 6, 5}));
    EXPECT_EQ(actions.getSubItems().at(2).getShortcut(), KeyboardShortcuts::sRovaCall);

    const MenuBarLayout voiceMail = built(WindowContext::ECommsWindow, Context::EVoiceMailCommsActions);
    // The same call actions as in the session's layout, without 3, the chat.
    EXPECT_EQ(ids(voiceMail.getSubItems()), (QList<int>{4, 6, 5}));
    // Ids 4, 5 and 6 also occur in the session's own layout, so the context is what tells the
    // voicemail entries from those.
    for (const Item& item : voiceMail.getSubItems())
        EXPECT_EQ(item.getContext(), Context::EVoiceMailCommsActions);

    // The contact entries: depth first, the profile menu's entries in its place and never the
    // profile menu itself; the two group menus a handler fills are listed.
    const MenuBarLayout contact = built(WindowContext::ECommsWindow, Context::ECommsContactActions);
    // getActionItems gives one flat list across all levels, without separators, so the positions
    // used below are positions in that list and not in a menu.
    const QList<Item> items = contact.getActionItems();
    EXPECT_EQ(ids(items), (QList<int>{8, 9, 12, 13, 14, 18, 19, ActionId::ESaveProfile, ActionId::ECancelEdit,
                                      ActionId::EImportProfile, 15, 16, 17, MenuId::EAddToGroup,
                                      MenuId::ERemoveFromGroup, 21, 22, ActionId::EAddContact, 24, 20}));
    // Position 13 is EAddToGroup, a menu listed for the sake of its handler; position 7 is
    // ESaveProfile and position 0 is core action 8. One list thus mixes three types, and code that
    // binds its items has to look at the type.
    EXPECT_EQ(items.at(13).getType(), ItemType::EMenu);
    EXPECT_EQ(items.at(7).getType(), ItemType::EMenuBarAction);
    EXPECT_EQ(items.at(0).getType(), ItemType::EUlmAction);
    // The profile menu is missing from the flat list but still present in the tree.
    EXPECT_EQ(contact.countItems(ItemType::EMenu, MenuId::EProfile), 1);

    // The profile menu of the participant menu has no profile-editing entries.
    const Item participant =
        contact.createSubItems(Item(WindowContext::ECommsWindow, ItemType::EMenu, MenuId::ECommsParticipant),
                               Context::ECommsWindow);
    // createSubItems takes its parent as a constant and returns the filled item, so the result has
    // to be used. The size counts direct entries; the profile menu is one of the eight, with its
    // own 14 below it.
    EXPECT_EQ(participant.getSubItems().size(), 8);
    EXPECT_EQ(menuOf(participant.getSubItems(), MenuId::EProfile)->getSubItems().size(), 14);
}

TEST(MenuBarLayout, RefusalsAreLoggedAndLeaveTheTreeAlone)
{
    // Collects the log from here on. The refusals give no error value to the caller, so the log is
    // how the test tells them from an ordinary empty result.
    UiTest::LogCapture log;
    // 64 is a window context without a bar. The constructor still completes, but the context
    // becomes EInvalid, and the log shows the bare number because the value has no name.
    MenuBarLayout odd(WindowContext::Value(64));
    EXPECT_EQ(odd.getContext(), Context::EInvalid);
    EXPECT_TRUE(log.contains(QtCriticalMsg, "invalid context: Value::64"));
    EXPECT_TRUE(log.contains(QtCriticalMsg, "false failed"));

    // Needed before the next step: it expects the same "false failed" text, and the line left by
    // the constructor above would satisfy the check by itself.
    log.clear();
    MenuBarLayout layout(WindowContext::ECommsWindow);
    // A context that exists but that this layout does not build. The call returns with the tree as
    // empty as before.
    layout.createLayout(Context::EMainWindow);
    EXPECT_TRUE(layout.getSubItems().isEmpty());
    EXPECT_TRUE(log.contains(QtCriticalMsg, "false failed"));

    log.clear();
    const Item action(WindowContext::ECommsWindow, ItemType::EMenuBarAction, ActionId::ECut);
    // Sub-items can be made for menus alone. For an action the parent comes back with its id
    // unchanged, and the failed condition is logged.
    const Item sameAction = layout.createSubItems(action, Context::ECommsWindow);
    EXPECT_EQ(sameAction.getId(), ActionId::ECut);
    EXPECT_TRUE(log.containsStart(QtCriticalMsg, "parent.getType() == MenuBar::ItemType::EMenu failed. Returning"));

    // The table has no entries for these menus, because handlers fill them at run time. Asking for
    // their sub-items gives the menu back empty and logs it. The log is cleared in every round, or
    // the first menu's message would pass for the other five.
    for (MenuId::Value handlerFilled : {MenuId::EAddToGroup, MenuId::ERemoveFromGroup, MenuId::EDefaultCallType,
                                        MenuId::ERetrieveParkedCall, MenuId::EAvailability, MenuId::EContacts}) {
        log.clear();
        const Item menu = layout.createSubItems(Item(WindowContext::ECommsWindow, ItemType::EMenu, handlerFilled),
                                                Context::ECommsWindow);
        EXPECT_TRUE(menu.getSubItems().isEmpty()) << handlerFilled;
        EXPECT_TRUE(log.contains(QtCriticalMsg, "false failed")) << handlerFilled;
    }
}

// One configuration in, the presence of entries out. Each case lists the values it sets (all
// others missing) and entries (type, id, expected count) of the given window's bar.
TEST(MenuBarLayoutFilter, ConfigurationTable)
{
    // One expectation on the filtered bar. A count of 0 means that the entry, or a menu that held
    // it, was taken out.
    struct Expect {
        ItemType::Value type;
        int id;
        int count;
    };
    struct Case {
        const char* name;
        WindowContext::Value window;
        // Keys with their values. By the rows below, true, the text "true" and the number 1 switch
        // a key on, while a missing key, false, the texts "false" and "0" and a list leave it off.
        QList<QPair<int, QVariant>> values;
        QList<Expect> expect;
    };
    const QVariant on(true);
    // Removing a menu removes what it holds, so several rows expect 0 for entries whose own keys
    // are not the cause. Keys also combine: 238 brings the call settings entries, but 428 takes
    // them away again while the calls menu stays. For sharing, 358 keeps the menu; with 385 off,
    // Start Share needs 359 to be exactly "mss", and with 385 on the service name decides whether
    // more than Start Share remains. In the last row the voicemail number in 157 keeps the
    // voicemail menu, though not its EShowVoiceMails entry.
    const Case cases[] = {
        {"nothing configured: calls menu gone with all it holds",
         WindowContext::ECommsWindow,
         {},
         {{ItemType::EMenu, MenuId::ECalls, 0},
          {ItemType::EMenu, MenuId::EVoiceMail, 0},
          {ItemType::EProviderAction, MenuActionId::ActionTestCall, 0},
          {ItemType::ELayout, Context::EIncomingCall, 0},
          {ItemType::EMenu, MenuId::ECommunication, 1},
          {ItemType::EMenuBarAction, ActionId::EViewParticipants, 0},
          {ItemType::EMenuBarAction, ActionId::EShowAppWhenSharing, 0},
          {ItemType::EMenuBarAction, ActionId::ECut, 1},
          {ItemType::ELayout, Context::ECommsActions, 1},
          {ItemType::EText, TextId::EParticipants, 1}}},
        {"the other edition keeps its participant view entries",
         WindowContext::ECVCommsWindow,
         {},
         {{ItemType::EMenuBarAction, ActionId::EViewParticipants, 1},
          {ItemType::EMenuBarAction, ActionId::EHideParticipants, 1},
          {ItemType::EMenuBarAction, ActionId::EMuteMicrophone, 0},
          {ItemType::EMenu, MenuId::ESharing, 0}}},
        {"audio calls: the calls menu without the executive menu and its caption",
         WindowContext::ECommsWindow,
         {{125, on}},
         {{ItemType::EMenu, MenuId::ECalls, 1},
          {ItemType::EMenuBarAction, ActionId::EMuteMicrophone, 1},
          {ItemType::EMenu, MenuId::EExecutiveAssistant, 0},
          {ItemType::EText, TextId::ECallAs, 0},
          {ItemType::EMenu, MenuId::EVoiceMail, 0},
          {ItemType::EMenu, MenuId::EDefaultCallType, 0},
          {ItemType::EProviderAction, MenuActionId::ActionSettingsIncomingCalls, 0},
          {ItemType::EMenuBarAction, ActionId::EShowInCallDialpad, 1},
          {ItemType::EMenuBarAction, ActionId::EViewParticipants, 0}}},
        {"audio as the text true, video, call settings: default call type and settings entries",
         WindowContext::ECommsWindow,
         {{125, QStringLiteral("true")}, {132, 1}, {238, on}, {428, false}},
         {{ItemType::EMenu, MenuId::EDefaultCallType, 1},
          {ItemType::EProviderAction, MenuActionId::ActionSettingsIncomingCalls, 1},
          {ItemType::EProviderAction, MenuActionId::ActionSettingsOutgoingCalls, 1}}},
        {"call settings hidden by 428",
         WindowContext::ECommsWindow,
         {{238, on}, {428, on}},
         {{ItemType::EMenu, MenuId::ECalls, 1},
          {ItemType::EProviderAction, MenuActionId::ActionSettingsIncomingCalls, 0}}},
        {"a list, the text false and the text 0 read as off",
         WindowContext::ECommsWindow,
         {{125, QStringLiteral("false")}, {413, QVariantList{1}}, {238, QStringLiteral("0")}},
         {{ItemType::EMenu, MenuId::ECalls, 0}}},
        {"sharing through mss without xmpp: only start",
         WindowContext::ECommsWindow,
         {{358, on}, {385, false}, {359, QStringLiteral("mss")}},
         {{ItemType::EMenu, MenuId::ESharing, 1},
          {ItemType::EMenuBarAction, ActionId::EStartShare, 1},
          {ItemType::EMenuBarAction, ActionId::EStopShare, 0}}},
        {"sharing service compared case-sensitively",
         WindowContext::ECommsWindow,
         {{358, on}, {385, false}, {359, QStringLiteral("MSS")}},
         {{ItemType::EMenuBarAction, ActionId::EStartShare, 0}}},
        {"sharing with xmpp, not the meeting service",
         WindowContext::ECommsWindow,
         {{358, on}, {385, on}, {359, QStringLiteral("other")}, {363, on}},
         {{ItemType::EMenuBarAction, ActionId::EStartShare, 1},
          {ItemType::EMenuBarAction, ActionId::EStopShare, 1},
          {ItemType::EMenuBarAction, ActionId::EZoomInShare, 1},
          {ItemType::EMenuBarAction, ActionId::EAllowParticipantShare, 1}}},
        {"sharing through the meeting service: start only",
         WindowContext::ECommsWindow,
         {{358, on}, {385, on}, {359, QStringLiteral("dromhallmeeting")}, {363, on}},
         {{ItemType::EMenuBarAction, ActionId::EStartShare, 1},
          {ItemType::EMenuBarAction, ActionId::EPauseShare, 0},
          {ItemType::EMenuBarAction, ActionId::EStopParticipantShare, 0}}},
        {"sharing menu switched off takes its entries",
         WindowContext::ECommsWindow,
         {{358, false}, {385, on}},
         {{ItemType::EMenu, MenuId::ESharing, 0}, {ItemType::EMenuBarAction, ActionId::EStopShare, 0}}},
        {"chat: window entries, participant dismissal and views",
         WindowContext::ECommsWindow,
         {{162, on}},
         {{ItemType::EMenuBarAction, ActionId::EShowCommsWindow, 1},
          {ItemType::EMenuBarAction, ActionId::EHideCommsWindow, 1},
          {ItemType::EMenuBarAction, ActionId::EDismissAllParticipants, 1},
          {ItemType::EMenuBarAction, ActionId::EViewParticipants, 1},
          {ItemType::EMenuBarAction, ActionId::ELockAudioConference, 0}}},
        {"other-device calls with moderator controls",
         WindowContext::ECommsWindow,
         {{413, on}, {108, on}},
         {{ItemType::EMenu, MenuId::ECalls, 1},
          {ItemType::EMenuBarAction, ActionId::EDismissAllParticipants, 1},
          {ItemType::EMenuBarAction, ActionId::ELockAudioConference, 1},
          {ItemType::EMenuBarAction, ActionId::EMuteMicrophone, 0}}},
        {"transfer, recording, executive, rooms, files, voicemail number",
         WindowContext::ECommsWindow,
         {{113, on}, {116, on}, {485, on}, {98, on}, {209, on}, {125, on}, {157, QStringLiteral("*86")},
          {427, on}},
         {{ItemType::EMenu, MenuId::ETransferTo, 1},
          {ItemType::EMenuBarAction, ActionId::ETransferToExecutive, 1},
          {ItemType::EActionGroup, ActionGroupId::ETransferToExecutive, 1},
          {ItemType::EMenu, MenuId::ECallRecording, 1},
          {ItemType::EText, TextId::ECallAs, 1},
          {ItemType::EMenuBarAction, ActionId::ECopyVorraAttendees, 1},
          {ItemType::EMenuBarAction, ActionId::ESendFile, 1},
          {ItemType::EMenu, MenuId::EVoiceMail, 1},
          {ItemType::EMenuBarAction, ActionId::EShowVoiceMails, 0},
          {ItemType::EActionGroup, ActionGroupId::ECallSettings, 1}}},
    };
    for (const Case& c : cases) {
        // A new configuration for each case, so that a key set by one row cannot count in the
        // next.
        Ulm::Configuration::Config config;
        for (const auto& value : c.values)
            config.setValue(value.first, value.second);
        // The bar is rebuilt as well, because the filter removes entries from the layout it is
        // given and they do not come back.
        MenuBarLayout layout = commsBar(c.window);
        // The constructor does all the filtering, on the layout passed by reference; the filter
        // object itself is not needed afterwards.
        MenuBarLayoutFilter(&config, layout);
        for (const Expect& e : c.expect)
            EXPECT_EQ(layout.countItems(e.type, e.id), e.count) << c.name << ": " << e.type << " " << e.id;
    }
}

TEST(MenuBarLayoutFilter, ConferenceMenuFollowsTheCoreAndNoConfigurationKeepsAll)
{
    Ulm::Configuration::Config config;
    MenuBarLayout open = commsBar(WindowContext::ECommsWindow);
    MenuBarLayoutFilter(&config, open);
    // An empty configuration keeps the conference menu, so the removal further down is due to the
    // core's disabled actions alone.
    EXPECT_EQ(open.countItems(ItemType::EMenu, MenuId::EConferenceWith), 1);

    // This setting is static and belongs to the process, not to a layout. It has to be made before
    // the filter runs, which is when it is read.
    Ulm::Actions::Helper::setDisabledForGroup({4});
    MenuBarLayout oneOff = commsBar(WindowContext::ECommsWindow);
    MenuBarLayoutFilter(&config, oneOff);
    EXPECT_EQ(oneOff.countItems(ItemType::EMenu, MenuId::EConferenceWith), 1) << "call from another device is left";
    // With both 4, the audio call, and 6, the call from another device, disabled for groups, no
    // way to call is left and the menu goes, together with the action group inside it.
    Ulm::Actions::Helper::setDisabledForGroup({4, 6});
    MenuBarLayout closed = commsBar(WindowContext::ECommsWindow);
    MenuBarLayoutFilter(&config, closed);
    // Reset straight after the filter has run, so that later tests start without disabled actions.
    // The closed layout is already filtered and keeps its result.
    Ulm::Actions::Helper::setDisabledForGroup({});
    EXPECT_EQ(closed.countItems(ItemType::EMenu, MenuId::EConferenceWith), 0);
    EXPECT_EQ(closed.countItems(ItemType::EActionGroup, ActionGroupId::EConferenceWithCommunications), 0);

    // Without a configuration the layout is used as built.
    UiTest::LogCapture log;
    MenuBarLayout unfiltered = commsBar(WindowContext::ECommsWindow);
    // A null configuration is logged and the constructor returns before it touches the layout.
    MenuBarLayoutFilter(nullptr, unfiltered);
    EXPECT_TRUE(log.containsStart(QtCriticalMsg, "config failed. Returning from failed assertion"));
    EXPECT_EQ(unfiltered.countItems(ItemType::EMenu, MenuId::ECalls), 1);
    // The empty configuration in the table above removes this entry, so finding it here shows that
    // null does not mean the same as empty.
    EXPECT_EQ(unfiltered.countItems(ItemType::EMenuBarAction, ActionId::EShowAppWhenSharing), 1);
    // Compared with a freshly built bar, which shows that nothing else was removed either.
    EXPECT_EQ(unfiltered.getActionItems().size(), commsBar(WindowContext::ECommsWindow).getActionItems().size());

    // An entry of a type outside the table stays, logged.
    log.clear();
    Ulm::Configuration::Config any;
    // The filter has a name here so that isEnabled can be called on it. Constructing it filters
    // the layout with an empty configuration, so this has to come after the checks on the
    // untouched bar.
    MenuBarLayoutFilter filter(&any, unfiltered);
    EXPECT_TRUE(filter.isEnabled(Item(WindowContext::ECommsWindow, ItemType::EInvalid, 1)));
    EXPECT_TRUE(log.contains(QtCriticalMsg, "invalid type: Value::EInvalid"));
}

TEST(MenuItemFromLayout, EntriesBecomeItemsOfTheirModel)
{
    // The model's window differs from the one in the layout entries below on purpose: the item has
    // to take the model's. The items are its children, so it deletes them and the test does not.
    Utils::Menu::MenuModel model(nullptr, WindowContext::ECVCommsWindow);
    {
        UiTest::LogCapture log;
        // Groups and sub-layouts stand for several entries and cannot become one item; EInvalid
        // stands for none. All three give null.
        for (ItemType::Value refused : {ItemType::EActionGroup, ItemType::ELayout, ItemType::EInvalid}) {
            log.clear();
            EXPECT_EQ(Utils::Menu::MenuItem::fromLayoutItem(Item(WindowContext::ECommsWindow, refused, 58), &model),
                      nullptr);
            EXPECT_TRUE(log.containsStart(QtCriticalMsg, "!unallowedTypes.contains(item.getType()) failed. Returning "
                                                         "from failed assertion with return value"));
        }
    }
    using Utils::Menu::MenuItem;
    // The model's window context, the entry's id, visibility, context and shortcut.
    MenuItem* quit = MenuItem::fromLayoutItem(Item(WindowContext::ECommsWindow, ItemType::EMenuBarAction,
                                                   ActionId::EQuit, KeyboardShortcuts::sQuit,
                                                   WindowContext::EMainWindow, Context::EVoiceMailCommsActions),
                                              &model);
    ASSERT_NE(quit, nullptr);
    // The parent is the model passed in, and with it comes ownership under Qt's rules.
    EXPECT_EQ(quit->parent(), &model);
    EXPECT_EQ(quit->windowContext(), WindowContext::ECVCommsWindow);
    EXPECT_EQ(quit->itemId(), uint(ActionId::EQuit));
    EXPECT_EQ(quit->visibilityContext(), uint(WindowContext::EMainWindow));
    EXPECT_EQ(quit->getContext(), Context::EVoiceMailCommsActions);
    // The item holds the key sequence found for sQuit, not the constant stored in the layout
    // entry.
    EXPECT_EQ(quit->getShortcut(), KeyboardShortcuts::getShortcut(KeyboardShortcuts::sQuit));
    // Without this check the comparison above would also pass if both sides were empty.
    EXPECT_FALSE(quit->getShortcut().isEmpty());
    // There are two ItemType enumerations: the layout's, where this entry is EMenuBarAction, and
    // the menu item's, where it becomes EPlain.
    EXPECT_EQ(quit->itemType(), Utils::Menu::ItemType::EPlain);

    MenuItem* caption = MenuItem::fromLayoutItem(Item(WindowContext::ECommsWindow, ItemType::EText, TextId::ECallAs),
                                                 &model);
    EXPECT_EQ(caption->itemType(), Utils::Menu::ItemType::ELabel);
    // A caption is there to be read, so it is disabled from the start although no handler has
    // touched it.
    EXPECT_FALSE(caption->isEnabled());
    MenuItem* separator =
        MenuItem::fromLayoutItem(Item(WindowContext::ECommsWindow, ItemType::ESeparator, kSep), &model);
    EXPECT_TRUE(separator->isSeparator());

    // How an empty sub-menu shows: top menus untouched, groups and sharing greyed, others hidden.
    struct Case {
        MenuId::Value id;
        bool enabled;
        bool visible;
    };
    // Expected state of each sub-menu while it is still empty. Add to Group, for example, is
    // visible but disabled, and Transfer To is neither visible nor enabled until it has an entry.
    for (const Case& c : {Case{MenuId::ECalls, true, true}, Case{MenuId::EContact, true, true},
                          Case{MenuId::EGroups, false, true}, Case{MenuId::ESharing, false, true},
                          Case{MenuId::EAddToGroup, false, true}, Case{MenuId::ETransferTo, false, false},
                          Case{MenuId::EProfile, false, false}}) {
        MenuItem* menu = MenuItem::fromLayoutItem(Item(WindowContext::ECommsWindow, ItemType::EMenu, c.id), &model);
        // A menu item comes with its own, empty model, and the entry added below goes into that
        // one and not into the outer model.
        ASSERT_NE(menu->menuModel(), nullptr) << c.id;
        EXPECT_EQ(menu->itemType(), Utils::Menu::ItemType::EMenu) << c.id;
        EXPECT_EQ(menu->isEnabled(), c.enabled) << c.id;
        EXPECT_EQ(menu->isVisible(), c.visible) << c.id;
        // An entry that shows makes the sub-menu count.
        menu->menuModel()->addMenuItem(menu->menuModel()->createMenuItem(QStringLiteral("x")));
        // The state follows the contents at once: Transfer To goes from hidden and disabled to
        // visible and enabled through a single entry, with no call to refresh it.
        EXPECT_TRUE(menu->isEnabled()) << c.id;
        EXPECT_TRUE(menu->isVisible()) << c.id;
    }
}

TEST(MenuBarHandler, ElideTextKeepsTheLimitLessOneAndAddsDots)
{
    // maxLength is the limit in characters and reserved the part of it that the caller needs for
    // something else.
    struct Case {
        const char* text;
        int maxLength;
        int reserved;
        const char* result;
    };
    // Text within the limit stays as it is; longer text keeps one character less than the limit,
    // and the dots come on top. With 10 and 4 reserved the limit is 6, so five letters stay. The
    // rows fit a limit that reserved cannot push below half of maxLength: 10 with 8 reserved gives
    // 5 rather than 2, so "abcd..."; 2 with 5 reserved gives 1, so just the dots. A negative
    // maxLength gives the dots alone, and an empty text stays empty.
    const Case cases[] = {
        {"abcdefghij", 5, 0, "abcd..."},  {"abcdefghij", 10, 4, "abcde..."}, {"abcdefghij", 10, 8, "abcd..."},
        {"abcdefghij", 10, 0, "abcdefghij"}, {"abcde", 5, -3, "abcde"},     {"abcdef", 5, 0, "abcd..."},
        {"", 0, 0, ""},                     {"ab", 0, 0, "..."},            {"abcdefghij", 11, 30, "abcd..."},
        {"abcdefghij", -4, 0, "..."},       {"abcdefghij", 1, 0, "..."},    {"abcdefghij", 2, 5, "..."},
        {"abcdefghij", -4, 2, "..."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utils::MenuBarHandler::elideText(QString::fromUtf8(c.text), c.maxLength, c.reserved),
                  QString::fromUtf8(c.result))
            << c.text << " " << c.maxLength << " " << c.reserved;
}

} // namespace
