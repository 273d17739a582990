// The window-side state of one communication session: what it publishes, the side panels and the
// settings they write (read back from the settings files), the self-view position, the transfer
// button, the tab icon and title, and the binding to the window that shows it.
#include "outside/ulm/Contacts/Contact.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Controllers/ChatInterface.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/Models/FTModel.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/Settings.h"
#include "tests/support/TempDir.h"
#include "tests/ui/LogCapture.h"
#include "tests/ui/OpenedUrls.h"
#include "tests/ui/SessionUiDataFixture.h"
#include "ui/pc/Models/Chat/MessageModel.h"
#include "ui/pc/Providers/BrandedImageProvider.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Utils/Actions/CommunicationsWindowMenuActions.h"
#include "ui/pc/Utils/CommunicationSessionUiData.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"
#include "ui/pc/Utils/Menu/MenuBarHandler.h"
#include "ui/pc/libqml/window/Window.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Session = Ulm::Controllers::CommunicationSession;
using Utils::CommsUIDefs;
using Utils::CommunicationSessionUiData;

using Fixture = UiTest::SessionUiDataFixture;

// Checks what a session's UI data offers straight after it is made, then deletes the session
// underneath it and asks again.
TEST(CommunicationSessionUiData, ConstructionBindsTheSessionItsActionsAndItsTitle)
{
    Fixture f;
    CommunicationSessionUiData& data = f.make(Session::Call, new Ulm::MediaEngine::Call(41));
    EXPECT_EQ(data.property("session").value<QObject*>(), f.core);
    EXPECT_EQ(data.title(), "Ann Lee");
    EXPECT_EQ(data.property("contactCardName").toString(), "Ann Lee");
    EXPECT_EQ(data.callId(), 41);
    ASSERT_TRUE(data.sessionActionsProvider());
    EXPECT_EQ(f.core->actionsProvider(), data.sessionActionsProvider());
    // The identifiers are copied into plain numbers so that they can be compared with a list. The
    // order counts as well as the content, here and for the participants' actions below.
    QList<int> accepted;
    for (auto id : data.sessionActionsProvider()->acceptedActions())
        accepted << id;
    EXPECT_EQ(accepted, (QList<int>{3, 4, 6, 5, 11, 27, 31, 46, 8, 9, 41}));
    accepted.clear();
    for (auto id : data.participantActionsProvider()->acceptedActions())
        accepted << id;
    EXPECT_EQ(accepted, (QList<int>{8, 9, 10, 18, 19, 20, 3, 4}));
    ASSERT_TRUE(data.attendedCallContact());
    EXPECT_TRUE(data.attendedCallContact()->isTemporary());
    data.setAttendedCallNumber("5550100");
    // The number ends up in property 90 of the temporary contact as a list with one element, not
    // as a single string.
    EXPECT_EQ(data.attendedCallContact()->getPropertyValue(90).toStringList(), QStringList{"5550100"});
    EXPECT_TRUE(data.menuBarHandler() && data.menuBarHandler()->actionsCreated());
    EXPECT_EQ(data.property("rightPaneWidth").toInt(), 248);
    EXPECT_FALSE(data.property("canCreateSpaceFromGroupChat").toBool());

    // Once the session is gone the object answers without it.
    delete f.core;
    // Set to null at once, so that the fixture holds no pointer to a deleted session.
    f.core = nullptr;
    // Started after the session is deleted, so it holds only what the questions below cause.
    UiTest::LogCapture log;
    EXPECT_EQ(data.property("session").value<QObject*>(), nullptr);
    EXPECT_FALSE(data.property("canCreateSpaceFromGroupChat").toBool());
    // canCreateSpaceFromGroupChat was false before the session went as well, so the value alone
    // proves nothing. The logged message shows that the answer now comes from the check for a
    // missing session.
    EXPECT_TRUE(log.containsStart(QtCriticalMsg, "m_Session failed. Returning from failed assertion with return value"));
    // Without a session the call number is -1, where it was 41 before, and the icon path is empty.
    EXPECT_EQ(data.callId(), -1);
    EXPECT_EQ(data.iconPath(), QString());
}

// One panel at a time beside the session; the user settings they touch are read back from the
// user's settings file.
TEST(CommunicationSessionUiData, SidePanelsAreExclusiveAndWriteTheirSettings)
{
    // before brings the panels into a starting position and act is the step under test. An invalid
    // QVariant for a setting means that act must not store it at all, which is not the same as
    // storing false.
    struct Case {
        const char* name;
        bool vorra;
        std::function<void(CommunicationSessionUiData&)> before;
        std::function<void(CommunicationSessionUiData&)> act;
        CommsUIDefs::InfoPaneView pane;
        bool hub;
        bool chat;
        QVariant setting61;
        QVariant setting62;
    };
    // In these cases setting 61 becomes true when the room pane opens and false when another panel
    // takes its place, and 62 does the same for the hub. For example, the hub opening over the
    // room pane stores 61 = false and 62 = true, but in a meeting room just 62.
    const Case cases[] = {
        {"info pane hides the hub",
         false,
         [](CommunicationSessionUiData& d) { d.setHubVisible(true, false); },
         [](CommunicationSessionUiData& d) { d.setProperty("infoPaneView", CommsUIDefs::VCard); },
         CommsUIDefs::VCard, false, false, false, false},
        {"hub closes the room pane",
         false,
         [](CommunicationSessionUiData& d) { d.setInfoPaneView(CommsUIDefs::RoomInfo, false); },
         [](CommunicationSessionUiData& d) { d.setProperty("hubVisible", true); },
         CommsUIDefs::None, true, false, false, true},
        {"hub in a meeting room leaves setting 61 alone",
         true,
         [](CommunicationSessionUiData& d) { d.setInfoPaneView(CommsUIDefs::RoomInfo, false); },
         [](CommunicationSessionUiData& d) { d.setHubVisible(true); },
         CommsUIDefs::None, true, false, QVariant(), true},
        {"room pane opened by the user",
         false,
         [](CommunicationSessionUiData&) {},
         [](CommunicationSessionUiData& d) { d.setProperty("infoPaneView", CommsUIDefs::RoomInfo); },
         CommsUIDefs::RoomInfo, false, false, true, QVariant()},
        {"chat closes pane and hub",
         false,
         [](CommunicationSessionUiData& d) { d.setInfoPaneView(CommsUIDefs::Files, false); },
         [](CommunicationSessionUiData& d) { d.setRightPaneChatVisible(true); },
         CommsUIDefs::None, false, true, false, QVariant()},
        {"pane closes the chat",
         false,
         [](CommunicationSessionUiData& d) { d.setRightPaneChatVisible(true); },
         [](CommunicationSessionUiData& d) { d.setInfoPaneView(CommsUIDefs::VCard, true); },
         CommsUIDefs::VCard, false, false, false, QVariant()},
        {"nothing to close writes nothing",
         false,
         [](CommunicationSessionUiData&) {},
         [](CommunicationSessionUiData& d) { d.setInfoPaneView(CommsUIDefs::None, true); },
         CommsUIDefs::None, false, false, QVariant(), QVariant()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case keeps panels and stored settings from reaching the next one.
        Fixture f;
        CommunicationSessionUiData& data = f.make(Session::Chat);
        f.core->setVorraSession(c.vorra);
        c.before(data);
        // Whatever before stored is thrown away: the file is removed and the settings are pointed
        // at the same path again. A value found afterwards therefore comes from act.
        QFile::remove(f.userIni);
        f.session->getUserLocalDataDb()->setFile(f.userIni);
        QSignalSpy paneSpy(&data, &CommunicationSessionUiData::infoPaneViewChanged);
        c.act(data);
        EXPECT_EQ(data.infoPaneView(), c.pane);
        // The visible flag has to agree with the pane: it is false exactly when the pane is None.
        EXPECT_EQ(data.property("infoPaneVisible").toBool(), c.pane != CommsUIDefs::None);
        EXPECT_EQ(data.hubVisible(), c.hub);
        EXPECT_EQ(data.rightPaneChatVisible(), c.chat);
        // Whether something was stored is compared before its value, because an invalid QVariant
        // also converts to false. Without this line, "not written" and "written as false" would
        // look the same.
        EXPECT_EQ(f.storedUserSetting(61).isValid(), c.setting61.isValid());
        if (c.setting61.isValid()) {
            EXPECT_EQ(f.storedUserSetting(61).toBool(), c.setting61.toBool());
        }
        EXPECT_EQ(f.storedUserSetting(62).isValid(), c.setting62.isValid());
        if (c.setting62.isValid()) {
            EXPECT_EQ(f.storedUserSetting(62).toBool(), c.setting62.toBool());
        }
    }
}

TEST(CommunicationSessionUiData, GroupSessionOpensTheRoomPaneUnlessTheUserClosedIt)
{
    for (bool closedBefore : {false, true}) {
        SCOPED_TRACE(closedBefore ? "closed before" : "first time");
        Fixture f;
        // Has to be stored before make(), since the pane is already chosen when the expectation
        // looks at the new object; no call opens it in between.
        if (closedBefore)
            f.session->getUserLocalDataDb()->setUserSetting(61, false);
        CommunicationSessionUiData& data = f.make(Session::Chat | Session::GroupChat);
        // Nothing stored counts as open: the room pane stays away just when setting 61 was stored
        // as false.
        EXPECT_EQ(data.infoPaneView(), closedBefore ? CommsUIDefs::None : CommsUIDefs::RoomInfo);
    }
}

TEST(CommunicationSessionUiData, RightPaneWidthIsAnApplicationSetting)
{
    TestSupport::TempDir appDir("tessel-app-settings");
    // The path is shared by the whole process, not held by one settings object. It is remembered
    // here and put back at the end, so that later tests do not write into a folder that is gone.
    const QString oldPath = Ulm::Setting::Settings::path(1);
    Ulm::Setting::Settings::setPath(1, QString::fromStdString(appDir.str()));
    {
        Fixture f;
        CommunicationSessionUiData& data = f.make();
        QSignalSpy spy(&data, &CommunicationSessionUiData::rightPaneWidthChanged);
        data.setProperty("rightPaneWidth", 310);
        // The same width a second time must not signal again, so the spy counts one.
        data.setProperty("rightPaneWidth", 310);
        EXPECT_EQ(spy.count(), 1);
        // A second fixture alongside the first, with UI data of its own. The width is 248 if
        // nothing is stored, so 310 can only come from the application settings that both share.
        Fixture again;
        EXPECT_EQ(again.make().rightPaneWidth(), 310) << "read back by the next session's UI data";
    }
    // Opened after the inner block, when both fixtures are gone, and read with plain QSettings,
    // independent of the classes under test.
    QSettings ini(QDir(QString::fromStdString(appDir.str())).filePath("application_setting.ini"), QSettings::IniFormat);
    bool found = false;
    // The group in front of the key does not matter here: a key that ends in "/11" with the value
    // 310 is enough.
    for (const QString& key : ini.allKeys())
        found = found || (key.endsWith("/11") && ini.value(key).toInt() == 310);
    EXPECT_TRUE(found) << ini.allKeys().join(' ').toStdString();
    Ulm::Setting::Settings::setPath(1, oldPath);
}

TEST(CommunicationSessionUiData, SelfViewPositionReadsSetting81Safely)
{
    // stored is null when nothing is to be written, which differs from an empty string. logsCount
    // tells whether the complaint about the number of parts must appear.
    struct Case {
        const char* stored;
        QPointF expected;
        bool logsCount;
    };
    // Nothing stored gives the default (1, 1), an unusable text gives (0, 0). The message is about
    // the number of parts only: "5" has one and "1,2,3" has three, so both log it, while "a,b" and
    // "," have two and fail quietly on their content. "1e999,nan" has two parts as well, but
    // neither is a usable finite number.
    const Case cases[] = {
        {nullptr, QPointF(1.0, 1.0), false},    {"", QPointF(0, 0), false},
        {"5", QPointF(0, 0), true},             {"a,b", QPointF(0, 0), false},
        {"1e999,nan", QPointF(0, 0), false},    {"0.25,0.75", QPointF(0.25, 0.75), false},
        {"1,2,3", QPointF(0, 0), true},         {",", QPointF(0, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(nothing stored)");
        Fixture f;
        if (c.stored)
            f.session->getUserLocalDataDb()->setUserSetting(81, QString::fromLatin1(c.stored));
        CommunicationSessionUiData& data = f.make();
        // Begins after make(), so the message must come from reading the property here and not
        // from building the object.
        UiTest::LogCapture log;
        EXPECT_EQ(data.property("selfviewPipLocation").toPointF(), c.expected);
        EXPECT_EQ(log.contains(QtCriticalMsg, "locationList.size() == 2 failed"), c.logsCount);
    }
}

TEST(CommunicationSessionUiData, SelfViewPositionIsWrittenOnlyWhenItChanges)
{
    Fixture f;
    CommunicationSessionUiData& data = f.make();
    QSignalSpy spy(&data, &CommunicationSessionUiData::selfviewPipLocationChanged);
    data.setProperty("selfviewPipLocation", QPointF(1, 1)); // "1,1" differs from the default's text
    EXPECT_EQ(f.storedUserSetting(81).toString(), "1,1");
    // The number of signals for the first write is not fixed, just that there is at least one.
    // What follows is measured against this count.
    const int afterFirst = spy.count();
    EXPECT_GE(afterFirst, 1);
    data.setSelfviewPipLocation(QPointF(1, 1));
    EXPECT_EQ(spy.count(), afterFirst) << "the same position writes and emits nothing";
    // Both numbers are exact in binary, so the stored text and the position read back can be
    // compared without rounding.
    data.setSelfviewPipLocation(QPointF(0.5, 0.125));
    EXPECT_EQ(f.storedUserSetting(81).toString(), "0.5,0.125");
    EXPECT_EQ(data.selfviewPipLocation(), QPointF(0.5, 0.125));
    // Another writer of the setting reaches the property too.
    f.session->getUserLocalDataDb()->setUserSetting(81, QStringLiteral("0.1,0.2"));
    // The new value does not pass through data at all. A getter that simply repeated the position
    // last set through it would still answer (0.5, 0.125).
    Ulm::Setting::Settings(0, f.session->getUserLocalDataDb()).setValue(Ulm::Setting::UserKey(81), "0.1,0.2");
    EXPECT_EQ(data.selfviewPipLocation(), QPointF(0.1, 0.2));
}

TEST(CommunicationSessionUiData, TransferButtonFollowsTheCallState)
{
    struct Case {
        int state;
        bool associated;
        bool visible;
    };
    // With an associated first call the button shows in states 3, 7 and 8 and not in 2, 4 or 5.
    // The last case repeats state 3 without such a call, which shows that the state alone is not
    // enough.
    const Case cases[] = {{3, true, true},  {7, true, true},  {8, true, true},  {2, true, false},
                          {4, true, false}, {5, true, false}, {3, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " associated " << c.associated);
        Fixture f;
        auto* call = new Ulm::MediaEngine::Call(1);
        CommunicationSessionUiData& data = f.make(Session::Call, call);
        QSignalSpy raised(&data, &CommunicationSessionUiData::showAndActivateWindow);
        // Set before the state changes, so that it is in place when the change is handled and the
        // button is decided.
        f.core->setHasAssociatedFirstCall(c.associated);
        call->setState(c.state);
        EXPECT_EQ(data.callTransferButtonVisible(), c.visible);
        // The window is raised together with the button and just once; a state that leaves the
        // button hidden must not bring the window forward.
        EXPECT_EQ(raised.count(), c.visible ? 1 : 0);
    }
}

TEST(CommunicationSessionUiData, LosingTheCallHidesDialpadAndTransferButton)
{
    Fixture f;
    auto* call = new Ulm::MediaEngine::Call(1);
    CommunicationSessionUiData& data = f.make(Session::Call, call);
    // An associated call in state 3 is what shows the transfer button, as in the test before. With
    // the dialpad opened as well, there are two things for the loss of the call to hide.
    f.core->setHasAssociatedFirstCall(true);
    call->setState(3);
    data.setDialpadVisible(true);
    QSignalSpy icon(&data, &Utils::TabData::iconPathChanged);
    // The session itself stays; only its call is taken away. The tab has to announce the new icon
    // once and is then left without one.
    f.core->setCallObject(nullptr);
    EXPECT_FALSE(data.dialpadVisible());
    EXPECT_FALSE(data.callTransferButtonVisible());
    EXPECT_EQ(icon.count(), 1);
    EXPECT_EQ(data.iconPath(), QString());
}

TEST(CommunicationSessionUiData, TabIconFollowsTheCallType)
{
    // The images lie under a prefix that depends on the branding, so it is asked for here instead
    // of being written into the expected paths.
    const QString prefix = Providers::BrandedImageProvider::instance()->pathPrefix();
    struct Case {
        int type;
        const char* icon;
    };
    // Types 0 and 2 share the audio icon, 1 and 4 the video icon. The session is made anew for
    // each type, as the type is given to the call when it is created.
    for (const Case& c : {Case{0, "windows/Tabs/audio_call.png"}, Case{1, "windows/Tabs/video.png"},
                          Case{4, "windows/Tabs/video.png"}, Case{2, "windows/Tabs/audio_call.png"}}) {
        SCOPED_TRACE(c.type);
        Fixture f;
        auto* call = new Ulm::MediaEngine::Call(1, c.type);
        CommunicationSessionUiData& data = f.make(Session::Call, call);
        EXPECT_EQ(data.property("iconPath").toString(), prefix + c.icon);
    }
    // The icon belongs to the call, so a session that is a chat has an empty path, not some
    // default image.
    Fixture chat;
    EXPECT_EQ(chat.make(Session::Chat).iconPath(), QString());
}

TEST(CommunicationSessionUiData, ConferencePanelsAreExclusiveAndParkRaises)
{
    Fixture f;
    CommunicationSessionUiData& data = f.make();
    data.addParticipantsTriggered();
    // The panel asked for last wins: opening the transfer panel closes the one for adding
    // participants.
    data.transferCallTriggered();
    EXPECT_FALSE(data.addParticipantsVisible());
    EXPECT_TRUE(data.callTransferVisible());
    QSignalSpy raised(&data, &CommunicationSessionUiData::showAndActivateWindow);
    data.callParkTriggered();
    // A second request does not work as a switch: the panel stays open, but the window is raised
    // again.
    data.callParkTriggered();
    EXPECT_TRUE(data.callParkVisible());
    EXPECT_FALSE(data.callTransferVisible());
    EXPECT_EQ(raised.count(), 2) << "the open park panel still raises the window";
    // Closes whichever of the three panels is open; at this point it is the one for parking.
    data.closeContactList();
    EXPECT_FALSE(data.callParkVisible() || data.callTransferVisible() || data.addParticipantsVisible());
}

TEST(CommunicationSessionUiData, HidingOwnVideoLeavesTheLocalLayoutFirst)
{
    Fixture f;
    CommunicationSessionUiData& data = f.make();
    // The order below can be seen only from this starting point, where the layout shows the user's
    // own video and has to be left when that video is hidden.
    data.setCommsUIState(CommsUIDefs::CommsLocalVideo);
    QStringList order;
    QObject::connect(&data, &CommunicationSessionUiData::commsUIStateChanged, [&] {
        // The state is read inside the handler, so the entry proves that it had already changed
        // when the signal was sent.
        order << QStringLiteral("state %1").arg(data.commsUIState());
    });
    QObject::connect(&data, &CommunicationSessionUiData::showOwnVideoChanged, [&] { order << "showOwnVideo"; });
    data.setShowOwnVideo(false);
    // Comparing the whole list checks the order and also that neither signal came twice. The
    // layout is left first, so a listener to showOwnVideo no longer finds the local video layout.
    EXPECT_EQ(order, (QStringList{"state 4", "showOwnVideo"}));
}

TEST(CommunicationSessionUiData, FollowsTheWindowThatShowsIt)
{
    Fixture f;
    CommunicationSessionUiData& data = f.make();
    auto first = std::make_unique<QML::Window>();
    // From here on the window's visibility drives uiVisible, and the menu bar is tied to the same
    // window.
    data.connectWindowSpecificSignals(first.get(), true);
    EXPECT_EQ(data.getWindow(), first.get());
    EXPECT_EQ(data.menuBarHandler()->window(), first.get());
    first->show();
    EXPECT_TRUE(data.uiVisible());
    // The signal works in the other direction: the UI data asks, the window hides, and its new
    // visibility comes back into uiVisible.
    emit data.hideWindow();
    EXPECT_FALSE(first->isVisible());
    EXPECT_FALSE(data.uiVisible());

    // Moved to another window: the first one no longer drives it.
    QML::Window second;
    data.connectWindowSpecificSignals(&second, true);
    // Showing the first window would turn uiVisible on if its connection were still there. The
    // second window has not been shown yet, so the value must stay false.
    first->show();
    EXPECT_FALSE(data.uiVisible());
    EXPECT_EQ(data.menuBarHandler()->window(), &second);
    data.disconnectWindowSpecificSignals();
    EXPECT_EQ(data.menuBarHandler()->window(), nullptr);
    // The same check after the disconnection: the window still exists and is shown, but no longer
    // has any effect on the data.
    second.show();
    EXPECT_FALSE(data.uiVisible());
}

TEST(CommunicationSessionUiData, GroupChatTitleAndNetworkState)
{
    Fixture f;
    CommunicationSessionUiData& data = f.make(Session::Chat);
    f.core->setChatObject(new Ulm::Controllers::ChatInterface(1));
    data.setContactCardMode(1);
    // Sent by hand with the old and the new state, so the reaction is tested through the signal
    // alone, without asking the session to change. The contact card goes back to mode 0, as a
    // group has more than one contact.
    emit f.core->sessionStateChanged(f.core, Session::Chat, Session::Chat | Session::GroupChat, false, false);
    EXPECT_EQ(data.contactCardMode(), 0);
    // The chat object carries no title of its own here, and the contact's name stays.
    EXPECT_EQ(data.title(), "Ann Lee");
    EXPECT_TRUE(data.krwChatEnabled());
    QSignalSpy chatState(&data, &CommunicationSessionUiData::isKrwChatEnabledChanged);
    UiTest::LogCapture log;
    f.session->setReconnecting(true);
    EXPECT_TRUE(log.contains(QtCriticalMsg, "Lost network connection"));
    EXPECT_FALSE(data.krwChatEnabled());
    f.session->setReconnecting(false);
    EXPECT_TRUE(log.contains(QtCriticalMsg, "network connection restored"));
    // One change when the connection is lost and one when it is back; the spy was created before
    // both.
    EXPECT_EQ(chatState.count(), 2);
}

// The chat's rows, as the chat helper gives them to a session's UI data.
Models::Chat::MessageModel* chatRows(Fixture& f, CommunicationSessionUiData& data)
{
    auto* chat = new Ulm::Controllers::ChatInterface(0);
    // The chat object is in place before the model is built from its messages, so the session and
    // the rows refer to the same chat.
    f.core->setChatObject(chat);
    auto* model = new Models::Chat::MessageModel(chat->getMessageModel(), nullptr, &data,
                                                 f.session->contactsManager());
    data.setMessageModel(model);
    return model;
}

// The forbidden file types of value 215 hold for the chat's attachments, however the value is given.
TEST(CommunicationSessionUiData, ForbiddenFileTypesReachTheChatsRows)
{
    TestSupport::TempDir dir("tessel-uidata-types");
    const QString path = QDir(QString::fromStdString(dir.str())).filePath("x.exe");
    QFile file(path);
    // The file has to exist. Otherwise a refusal could simply mean that there was nothing to open,
    // and the type would not have been tested.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("MZ");
    file.close();
    // Catches requests to open "file" addresses for the whole test. Its list is checked after the
    // loop and so covers the three ways of giving the value.
    UiTest::OpenedUrls opened("file");
    const QVariant values[] = {QStringList{"exe", "bat"}, QStringLiteral("exe"), QStringLiteral("exe,bat")};
    for (const QVariant& value : values) {
        SCOPED_TRACE(value.toStringList().join("|").toStdString());
        Fixture f;
        // Set before the UI data and the rows are made, so that they find the forbidden types in
        // the configuration from the start.
        f.session->config()->setValue(215, value);
        CommunicationSessionUiData& data = f.make(Session::Chat);
        Models::Chat::MessageModel* rows = chatRows(f, data);
        EXPECT_FALSE(rows->openAttachment(path, true));
    }
    EXPECT_TRUE(opened.urls.isEmpty());
}

// A one-to-one chat that becomes a group leaves its file transfers behind.
TEST(CommunicationSessionUiData, ChatBecomingAGroupDropsItsFileTransfers)
{
    Fixture f;
    CommunicationSessionUiData& data = f.make(Session::Chat);
    Models::Chat::MessageModel* rows = chatRows(f, data);
    Ulm::Models::FTModel transfers;
    auto* ft = new Ulm::Data::FTAdapter(&transfers);
    ft->setFile(QStringLiteral("ann"), QStringLiteral("plan.pdf"), 2048, QString());
    transfers.addTransfer(ft, false);
    rows->setFtModel(&transfers);
    // Counted with the transfer already in the model, so this number includes its row. The test
    // relies on there being at least one.
    const int before = rows->rowCount();
    ASSERT_GE(before, 1);
    // The session is a group by the time the UI data is told about the conversion, so both agree
    // when the rows are cleared.
    f.core->changeState(Session::Chat | Session::GroupChat);
    data.chatConvertedToGroupChat();
    // Exactly one row fewer: the transfer is gone and nothing else with it.
    EXPECT_EQ(rows->rowCount(), before - 1);
}

// What the QML asks of the session besides its state: the call entries of its menus through the
// session UI helper (none once the session is gone), its text-selection helper, a share invitation
// taken only while the session shows, and the host's approval of a waiting guest.
TEST(CommunicationSessionUiData, CallEntriesSharesAndRoomApprovalForTheQml)
{
    using MenuActions = Utils::Actions::CommunicationsWindowMenuActions;
    Fixture f;
    CommunicationSessionUiData& data = f.make(Session::Call, new Ulm::MediaEngine::Call(43));
    QObject* selection = data.property("textSelectionHelper").value<QObject*>();
    ASSERT_NE(selection, nullptr);
    // As a child of the UI data the helper is deleted together with it, so the QML must not use it
    // for longer.
    EXPECT_EQ(selection->parent(), &data);

    auto* mute = qobject_cast<QAction*>(data.getCallMenuAction(MenuActions::ActionMuteMic));
    ASSERT_NE(mute, nullptr);
    EXPECT_FALSE(mute->text().isEmpty());
    EXPECT_EQ(data.getCallActionIcon(mute), QString()) << "only the recording entries have icons of their own";

    QList<QPair<int, bool>> approvals;
    QObject::connect(&data, &CommunicationSessionUiData::changeRoomApprovalState,
                     [&](Ulm::Controllers::RoomApprovalState::State state, bool approved) {
                         // The state is turned into a plain number so that the pair can be
                         // compared. Approving the guest must send one signal, with state 6 and
                         // the answer unchanged.
                         approvals << qMakePair(int(state), approved);
                     });
    data.handleChangeRoomApprovalState(true);
    EXPECT_EQ(approvals, (QList<QPair<int, bool>>{{6, true}}));

    QSignalSpy sharing(&data, &CommunicationSessionUiData::shareStateChanged);
    data.handleShareChanged(true);
    ASSERT_EQ(sharing.count(), 1);
    EXPECT_TRUE(sharing.at(0).at(0).toBool());

    // Counts how often the session was asked to accept, so the same question serves before and
    // after the session is shown.
    const auto accepted = [&] { return f.core->calls().count(QStringLiteral("acceptExternalShareInvitation")); };
    data.handleExternalShareInvitation();
    EXPECT_EQ(accepted(), 0) << "not taken while the session is not shown";
    // Set directly, as no window is connected in this test. The same invitation is now accepted,
    // so visibility is what decides.
    data.setUiVisible(true);
    data.handleExternalShareInvitation();
    EXPECT_EQ(accepted(), 1);

    delete f.core;
    f.core = nullptr;
    // The action existed a moment ago, and the UI data still does. Null here comes from the
    // missing session, and the sub-menu is an empty list for the same reason.
    EXPECT_EQ(data.getCallMenuAction(MenuActions::ActionMuteMic), nullptr);
    EXPECT_TRUE(data.getCallSubMenu(MenuActions::ActionTransferCall).isEmpty());
    EXPECT_EQ(data.getCallActionIcon(mute), QString());
    // There is no session left to count on, so this call passes by returning. The window still
    // counts as shown, which means that visibility is not what stops it.
    data.handleExternalShareInvitation();
}

} // namespace
