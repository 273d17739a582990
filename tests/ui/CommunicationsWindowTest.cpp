// Communication tabs (web, settings and creation tabs), the communications window (title held
// back while an alert waits, saved geometry, help context, window keys, capability requests) and
// closing, quitting and dismissal of a session.
#include "outside/ulm/Controllers/CommsSessionController.h"
#include "outside/ulm/Data/CommsSessionParticipant.h"
#include "outside/ulm/Models/CommsSessionParticipants.h"
#include "outside/ulm/Models/ContactSelectionModel.h"
#include "outside/ulm/Contacts/Contact.h"
#include "outside/ulm/Setting/Settings.h"
#include "tests/support/TempDir.h"
#include "tests/ui/ChildProcess.h"
#include "tests/ui/LogCapture.h"
#include "tests/ui/SessionUiDataFixture.h"
#include "ui/pc/Models/TabbedCommunicationsModel.h"
#include "ui/pc/Utils/CreationUiData.h"
#include "ui/pc/Utils/TabData.h"
#include "ui/pc/libqml/components/CommunicationsWindow.h"

#include <QFocusEvent>
#include <QLabel>
#include <QPushButton>
#include <QQuickItem>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Session = Ulm::Controllers::CommunicationSession;
using UiTest::SessionUiDataFixture;
using Utils::CommunicationSessionUiData;

// Runs what is due now, deferred deletions included.
void settle()
{
    // One pass is not enough because handling an event or a deletion can post further events, so
    // five rounds let such chains run out. It does not wait for time to pass: timers that are not
    // yet due stay pending.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        // Without a running event loop, processEvents leaves objects marked with deleteLater
        // alive, so their deletion events are sent explicitly. The checks that a QPointer has
        // become null depend on this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The application settings bound to a folder of the test's own for as long as it lives.
struct AppSettingsFolder {
    // Members are initialised in declaration order, so the previous path is read into oldPath
    // before the body replaces it.
    AppSettingsFolder() : dir("tessel-commswindow"), oldPath(Ulm::Setting::Settings::path(1))
    {
        Ulm::Setting::Settings::setPath(1, QString::fromStdString(dir.str()));
    }
    // The body runs before the members are destroyed, so the settings no longer point into the
    // folder when dir goes away. The variant flag is reset here too, so a test that turns it on
    // does not have to turn it off.
    ~AppSettingsFolder()
    {
        Ulm::Setting::Settings::setPath(1, oldPath);
        Ulm::Setting::Settings::setConvocatVariant(false);
    }
    // Reads the ini file itself instead of asking Settings, so a test sees what was really
    // written. The result is an invalid QVariant when the key is absent, and toInt() then gives 0.
    QVariant stored(int key) const
    {
        QSettings ini(QDir(QString::fromStdString(dir.str())).filePath("application_setting.ini"),
                      QSettings::IniFormat);
        // Matching on the end of the name makes the group irrelevant. The slash is part of the
        // match, so key 15 finds "group/15" but not "group/115".
        for (const QString& name : ini.allKeys())
            if (name.endsWith(QStringLiteral("/%1").arg(key)))
                return ini.value(name);
        return QVariant();
    }
    void store(int key, const QVariant& value)
    {
        Ulm::Setting::Settings(1, nullptr).setValue(Ulm::Setting::ApplicationKey(key), value);
    }

    TestSupport::TempDir dir;
    QString oldPath;
};

// The window receives plain pointers to the session and to data, so the fixture must outlive it.
// Callers declare the fixture first, which makes the window go away before it.
std::unique_ptr<QML::CommunicationsWindow> windowFor(SessionUiDataFixture& f, CommunicationSessionUiData& data)
{
    return std::make_unique<QML::CommunicationsWindow>(f.session.get(), &data, nullptr, f.factory.get(), false,
                                                       nullptr, f.windows->tabbedCommunicationsModel());
}

TEST(CommunicationTabs, WebTabsAreAddressedByIdAndOpenOnlyWebAddresses)
{
    SessionUiDataFixture f;
    Utils::CommunicationsWindowManager& windows = *f.windows;
    Models::TabbedCommunicationsModel& tabs = *windows.tabbedCommunicationsModel();
    QSignalSpy opened(&windows, &Utils::CommunicationsWindowManager::webTabOpened);
    UiTest::LogCapture log;

    // A settings tab is opened first so that the model is not empty. Finding the web tab at row 0
    // afterwards then shows that it was put in front of an existing tab.
    Utils::SettingsTabData* settings = windows.openTabSettings();
    ASSERT_NE(settings, nullptr);
    windows.onOpenWebTab(7, QStringLiteral("https://portal.example.org/a"), QStringLiteral("Portal"));
    ASSERT_EQ(opened.count(), 1);
    // The id is known to the test only through the signal, whose arguments are the request number,
    // the tab's id and the address. Later updates and the lookup in the model use this id.
    const QUuid id = opened.at(0).at(1).toUuid();
    EXPECT_EQ(opened.at(0).at(0).toInt(), 7);
    EXPECT_EQ(opened.at(0).at(2).toString(), "https://portal.example.org/a");
    auto* web = qobject_cast<Utils::WebTabData*>(tabs.getTabById(id));
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->title(), "Portal");
    EXPECT_EQ(tabs.tabAt(0), web) << "first and current";
    EXPECT_TRUE(web->isActiveTab());

    // Addresses of other schemes never become a tab, whoever asks.
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.org/x", "", "https://",
                            "mailto:a@example.org", "HTTP//missing-colon"}) {
        windows.onOpenWebTab(8, QString::fromLatin1(url), QStringLiteral("x"));
        EXPECT_EQ(opened.count(), 1) << url;
    }
    // This calls the opening method directly, without going through the request slot, and expects
    // the refusal there as well, as a null result.
    EXPECT_EQ(windows.openTabWebView(QStringLiteral("data:text/html,<b>x</b>")), nullptr);

    QSignalSpy urlChanged(web, &Utils::WebTabData::urlChanged);
    // Three updates give one urlChanged: the first changes the address, the second repeats it, and
    // the third has its address refused. The title is handled separately, so "Portal C" still
    // arrives with the refused address.
    windows.onUpdateWebTab(id, QStringLiteral("https://portal.example.org/b"), QStringLiteral("Portal B"));
    windows.onUpdateWebTab(id, QStringLiteral("https://portal.example.org/b"), QStringLiteral("Portal B"));
    windows.onUpdateWebTab(id, QStringLiteral("file:///home"), QStringLiteral("Portal C"));
    EXPECT_EQ(urlChanged.count(), 1);
    EXPECT_EQ(web->url(), "https://portal.example.org/b") << "a non-web address is refused";
    EXPECT_EQ(web->title(), "Portal C");

    // Only web tabs are updated; any tab is closed by its id.
    log.clear();
    const QUuid settingsId(settings->id());
    windows.onUpdateWebTab(settingsId, QStringLiteral("https://x.example.org"), QStringLiteral("x"));
    EXPECT_TRUE(log.contains(QtInfoMsg, "No web tab found with id " + settingsId.toString()))
        << log.lines(QtInfoMsg).join('\n').toStdString();
    // Unlike the update, closing accepts the id of a settings tab. Only an id that no tab has ends
    // in the log message.
    windows.onCloseWebTab(settingsId);
    EXPECT_EQ(tabs.rowOf(settings), -1);
    const QUuid unknown = QUuid::createUuid();
    windows.onCloseWebTab(unknown);
    EXPECT_TRUE(log.contains(QtInfoMsg, "No web tab found with id " + unknown.toString()));

    // A web tab's own close removes and deletes it.
    QPointer<Utils::WebTabData> guard(web);
    emit web->closeTab();
    // The tab leaves the model as soon as the signal is emitted, while the object itself is
    // deleted later. That is why the row is checked before settle() and the guard after it.
    EXPECT_EQ(tabs.rowOf(web), -1);
    settle();
    EXPECT_TRUE(guard.isNull());

    // The earlier settings tab was closed above, so the first call has to open a new one and the
    // second must return that same object.
    Utils::SettingsTabData* second = windows.openTabSettings();
    Utils::SettingsTabData* third = windows.openTabSettings();
    EXPECT_EQ(second, third) << "the settings open again in their tab";
    EXPECT_GE(tabs.rowOf(second), 0);
}

TEST(CommunicationTabs, CreationTabStartsAChatWithItsContactsOrLogsTheFailure)
{
    SessionUiDataFixture f;
    f.windows->Initialize(f.session.get(), f.factory.get());
    Ulm::Controllers::CommsSessionController& controller = *f.session->commsSessionController();
    Models::TabbedCommunicationsModel& tabs = *f.windows->tabbedCommunicationsModel();
    Ulm::Contacts::ContactPtr bo = f.session->contactsManager()->putContact("bo", "Bo Ek", "bo@example.com");

    // A QPointer is used because the tab deletes itself after starting the chat, and a plain
    // pointer could not show that.
    QPointer<Utils::CreationUiData> tab = f.windows->createUiDataForCreationUi(
        Models::CreationUiModes::Mode::NewConferoSpace, {f.contact, bo}, QStringLiteral("Plans"));
    ASSERT_TRUE(tab);
    EXPECT_EQ(tabs.tabAt(0), tab.data());
    EXPECT_EQ(tab->spaceName(), "Plans");
    EXPECT_EQ(tab->title(), "New Space");
    EXPECT_EQ(tab->contactSelectionModel()->getContactIds(), (QStringList{"ann", "bo"}));

    tab->startChatAndCloseUi(QStringLiteral("hello"));
    EXPECT_TRUE(controller.calls().contains("createChatSession ann,bo 1"));
    // Stops the test here if no session was created, because last() on an empty list is not
    // allowed.
    ASSERT_FALSE(controller.sessions().isEmpty());
    EXPECT_TRUE(controller.sessions().last()->calls().contains("sendMessage hello 0"));
    settle();
    EXPECT_TRUE(tab.isNull()) << "the tab ends itself";
    EXPECT_EQ(tabs.count(), 0) << "and leaves the tab model";

    UiTest::LogCapture log;
    controller.setChatCreationFails(true);
    Utils::CreationUiData* failing =
        f.windows->createUiDataForCreationUi(Models::CreationUiModes::Mode::NewMessage, {bo}, QString());
    EXPECT_TRUE(failing->spaceName().isEmpty());
    failing->startChatAndCloseUi(QStringLiteral("lost?"));
    EXPECT_TRUE(log.contains(QtCriticalMsg, "Failed to create chat with contacts: bo@example.com"))
        << log.lines(QtCriticalMsg).join('\n').toStdString();
    settle();
}

TEST(CommunicationTabs, CreationTabWithInputAsksOnceBeforeClosing)
{
    SessionUiDataFixture f;
    QPointer<Utils::CreationUiData> tab =
        f.windows->createUiDataForCreationUi(Models::CreationUiModes::Mode::NewContact, {}, QString());
    tab->setHasInputData(true);
    // False means that the tab stays open: because it has input, the call only puts up the
    // question. The answer comes later through the box's buttons.
    EXPECT_FALSE(tab->closeUi());
    Dialogs::MessageWindow* box = tab->closeConfirmation();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(tab->closeUi());
    EXPECT_EQ(tab->closeConfirmation(), box) << "the open question comes forward";
    ASSERT_EQ(UiTest::visibleMessageBox(), box);
    // The real button is clicked, so the whole path from the dialog back to the tab is exercised.
    // The settle() that follows would carry out a wrongly scheduled deletion before the tab is
    // checked.
    box->ui_message_window_dialog.buttonBox->button(QDialogButtonBox::Cancel)->click();
    settle();
    EXPECT_TRUE(tab) << "Cancel keeps the tab";

    // After Cancel the question can be asked again. The box is looked up afresh, because the
    // earlier pointer may no longer be valid.
    tab->closeUi();
    Dialogs::MessageWindow* again = UiTest::visibleMessageBox();
    ASSERT_NE(again, nullptr);
    QPushButton* closeTab = nullptr;
    // The confirming button is found by its label. If the label is missing, closeTab stays null
    // and the assertion below ends the test before the click.
    for (QAbstractButton* button : again->ui_message_window_dialog.buttonBox->buttons())
        if (button->text() == "Close Tab")
            closeTab = qobject_cast<QPushButton*>(button);
    ASSERT_NE(closeTab, nullptr);
    closeTab->click();
    settle();
    EXPECT_TRUE(tab.isNull());
}

TEST(CommunicationsWindow, TitleWaitsWhileAnAlertIsPending)
{
    SessionUiDataFixture f;
    CommunicationSessionUiData& data = f.make(Session::Chat);
    auto window = windowFor(f, data);
    data.setTitle(QStringLiteral("Ann Lee"));
    EXPECT_EQ(window->title(), "Ann Lee");

    // The window has been neither shown nor focused, so the alert cannot count as seen and remains
    // pending.
    emit data.alertUser(1);
    ASSERT_TRUE(window->hasPendingAlert()) << "the window is not active";
    // Two titles arrive during the alert to show that only the latest is kept: "(typing)" is never
    // applied, and "(2 new)" appears once the alert is cleared.
    data.setTitle(QStringLiteral("Ann Lee (typing)"));
    data.setTitle(QStringLiteral("Ann Lee (2 new)"));
    // title() is what the window currently shows, while windowTitle() is what was last requested.
    // The two differ only while a title is held back.
    EXPECT_EQ(window->title(), "Ann Lee") << "held back";
    EXPECT_EQ(window->windowTitle(), "Ann Lee (2 new)") << "the held title is the one asked for";

    QFocusEvent focus(QEvent::FocusIn);
    // Sending the event directly makes the check independent of whether the desktop really gives
    // the window focus. sendEvent returns after delivery, so no settle() is needed before the
    // checks.
    QCoreApplication::sendEvent(window.get(), &focus);
    EXPECT_FALSE(window->hasPendingAlert());
    EXPECT_EQ(window->title(), "Ann Lee (2 new)");
    data.setTitle(QStringLiteral("Ann"));
    EXPECT_EQ(window->title(), "Ann") << "no alert: at once";

    // A share that became active in the background is remembered until it ends.
    emit f.core->handleShareActivation();
    // The mask picks out the share's bit, so other alerts do not disturb the check: flags of 5,
    // for example, give 5 & 4 = 4.
    EXPECT_EQ(window->pendingAlertFlags() & 4, 4);
    data.handleShareChanged(true);
    EXPECT_EQ(window->pendingAlertFlags() & 4, 4) << "a started share changes nothing";
    data.handleShareChanged(false);
    EXPECT_EQ(window->pendingAlertFlags() & 4, 0);

    // The core's share state reaches the window: the share's end clears the alert.
    emit f.core->handleShareActivation();
    ASSERT_EQ(window->pendingAlertFlags() & 4, 4);
    // The same start and end as above, but announced by the session, which also tests the
    // connection between the core and the window.
    f.session->announceShareState(true);
    EXPECT_EQ(window->pendingAlertFlags() & 4, 4);
    f.session->announceShareState(false);
    EXPECT_EQ(window->pendingAlertFlags() & 4, 0);

    // An invitation from outside the session, taken while it is shown, makes the share active in
    // the background window: the alert is pending.
    f.core->inviteToExternalShare();
    EXPECT_FALSE(f.core->externalShareActive()) << "not taken while the session is not shown";
    // The refused invitation must not be remembered, so it is sent again after the session becomes
    // visible. Bit 4 was cleared above, so finding it set below is the effect of this second
    // invitation.
    data.setUiVisible(true);
    f.core->inviteToExternalShare();
    EXPECT_TRUE(f.core->externalShareActive());
    EXPECT_EQ(window->pendingAlertFlags() & 4, 4);
}

TEST(CommunicationsWindow, GeometryIsSavedAndRestoredAsTheSameMeasure)
{
    // Declared first so that it is destroyed last. The windows and the fixture are gone before the
    // old settings path returns, so the geometry they save stays in the test's folder.
    AppSettingsFolder settings;
    Ulm::Setting::Settings::setConvocatVariant(true);
    SessionUiDataFixture f;
    CommunicationSessionUiData& data = f.make(Session::Chat);
    {
        // The inner scope matters: the size is saved by the time the window has been destroyed,
        // and the loop below reads it from the file.
        auto window = windowFor(f, data);
        EXPECT_EQ(window->size(), QSize(756, 598)) << "nothing saved yet";
        window->resize(790, 600);
    }
    // Each round checks what the previous window saved and then opens and destroys another. If
    // saving included the frame but restoring set only the inner size, the window would grow by
    // the frame on each reopening, and a single round might not show where the difference comes
    // from.
    for (int reopen = 0; reopen < 3; ++reopen) {
        EXPECT_EQ(settings.stored(15).toInt(), 790) << reopen;
        EXPECT_EQ(settings.stored(16).toInt(), 600) << reopen;
        auto window = windowFor(f, data);
        EXPECT_EQ(window->size(), QSize(790, 600)) << "no growth on reopen " << reopen;
    }

    // Saved values that are no numbers read as the defaults; a place off every screen is moved
    // onto one.
    settings.store(15, QStringLiteral("wide"));
    // Hexadecimal text does not count as a number here: the height becomes the default 598, not
    // 768. Keys 15 and 16 hold the width and height, 13 and 14 the position.
    settings.store(16, QStringLiteral("0x300"));
    settings.store(13, -40000);
    settings.store(14, 90000);
    // Read before any window exists, which shows that the fallback happens while reading the
    // settings and not later in the window.
    EXPECT_EQ(QML::CommunicationsWindow::savedGeometry().size(), QSize(756, 598));
    auto window = windowFor(f, data);
    EXPECT_EQ(window->size(), QSize(756, 598));
    ASSERT_TRUE(window->Activate()) << "the root QML loads";
    ASSERT_NE(window->screen(), nullptr);
    // An overlap is enough. The window need not fit entirely on the screen, so the check also
    // holds on small displays.
    EXPECT_TRUE(window->screen()->availableGeometry().intersects(window->geometry()))
        << window->geometry().x() << "," << window->geometry().y();
    ASSERT_NE(window->rootObject(), nullptr);
    EXPECT_EQ(window->rootObject()->objectName(), "communicationsWindowRoot");
}

TEST(CommunicationsWindow, HelpContextFollowsTheSession)
{
    struct Case {
        const char* name;
        uint state;
        int callType; // -1: no call
        bool chatActive;
        int cardMode;
        const char* context;
    };
    // The card mode counts only when there is neither a chat nor a call: 2 and 3 give
    // "editContact", 1 gives "viewContact" and 0 leaves plain "comm". The last row has card mode 2
    // and an active chat, and the chat decides. Call type 0 adds "call" and type 1 adds "video".
    const Case cases[] = {
        {"chat", Session::Chat, -1, true, 0, "comm|chat"},
        {"audio call", Session::Call, 0, false, 0, "comm|call"},
        {"video call with chat", Session::Call | Session::Chat, 1, true, 0, "comm|chat|video"},
        {"nothing, card edited", Session::None, -1, false, 2, "editContact"},
        {"nothing, card added", Session::None, -1, false, 3, "editContact"},
        {"nothing, card viewed", Session::None, -1, false, 1, "viewContact"},
        {"nothing, no card", Session::None, -1, false, 0, "comm"},
        {"chat keeps its context over the card", Session::Chat, -1, true, 2, "comm|chat"},
    };
    // Each row gets its own fixture, so a chat, call or card mode from one row cannot influence
    // the next.
    for (const Case& c : cases) {
        SessionUiDataFixture f;
        CommunicationSessionUiData& data =
            f.make(c.state, c.callType >= 0 ? new Ulm::MediaEngine::Call(41, c.callType) : nullptr);
        f.core->setChatActive(c.chatActive);
        if (c.cardMode)
            data.setContactCardMode(c.cardMode);
        auto window = windowFor(f, data);
        EXPECT_EQ(window->getHelpContext(), c.context) << c.name;
    }
    SessionUiDataFixture f;
    // A window without session data is allowed and must answer with an empty context.
    QML::CommunicationsWindow empty(f.session.get(), nullptr, nullptr, f.factory.get(), false, nullptr, nullptr);
    EXPECT_TRUE(empty.getHelpContext().isEmpty());
}

TEST(CommunicationsWindow, MuteKeyWorksOnlyInFullScreen)
{
    SessionUiDataFixture f;
    CommunicationSessionUiData& data = f.make(Session::Call, new Ulm::MediaEngine::Call(42, 0));
    auto window = windowFor(f, data);
    Ulm::Controllers::CallController& calls = *f.session->callController();
    // The starting state is remembered instead of assumed, because the key toggles the microphone:
    // the later check expects the opposite of this value.
    const bool before = calls.microphoneMuted();
    QTest::keyClick(window.get(), Qt::Key_Space, Qt::ControlModifier);
    settle();
    EXPECT_EQ(calls.microphoneMuted(), before) << "not in full screen";

    window->show();
    window->setFullscreen(true);
    // The change to full screen may be completed by the platform some time after the request.
    // Pressing the key earlier could hit the window while it still ignores the shortcut, so the
    // test waits up to five seconds.
    ASSERT_TRUE(UiTest::waitFor([&] { return window->isFullscreen(); }, 5000));
    QTest::keyClick(window.get(), Qt::Key_Space, Qt::ControlModifier);
    settle();
    EXPECT_EQ(calls.microphoneMuted(), !before);

    QSignalSpy debug(window.get(), &QML::CommunicationsWindow::showCallDebugInfoWindow);
    QTest::keyClick(window.get(), Qt::Key_J, Qt::ControlModifier | Qt::ShiftModifier);
    settle();
    EXPECT_EQ(debug.count(), 1);
}

TEST(CommunicationsWindow, CapabilitiesAreAskedForNumbersOfTenCharactersOrMore)
{
    SessionUiDataFixture f;
    CommunicationSessionUiData& data = f.make(Session::Call, new Ulm::MediaEngine::Call(43, 0));
    auto* participants = new Ulm::Models::CommsSessionParticipants(f.core);
    // The participants are given raw pointers through data(), so these shared pointers keep the
    // contacts alive until the end of the test.
    auto own = QSharedPointer<Ulm::Contacts::Contact>::create(QStringLiteral("me"));
    // Ten characters would be long enough, so the absence of this number from the result shows
    // that the user's own entry, added with true below, is skipped.
    own->setTypedEntries({{27, QStringLiteral("5550001111")}});
    auto short_ = QSharedPointer<Ulm::Contacts::Contact>::create(QStringLiteral("s"));
    // One contact with two numbers shows that each number is judged separately: "123456789" has
    // nine characters and is dropped, while "+4930123456" has eleven, counting the plus sign, and
    // is asked for.
    short_->setTypedEntries({{27, QStringLiteral("123456789")}, {28, QStringLiteral("+4930123456")}});
    auto sipOnly = QSharedPointer<Ulm::Contacts::Contact>::create(QStringLiteral("p"));
    // With no typed number, the part of the SIP address before the @ is used. "0612345678" has
    // exactly ten characters and just qualifies, while the "061234" of the next contact has six
    // and does not.
    sipOnly->setAddress(QStringLiteral("sip:0612345678@sip.example.org"));
    auto shortSip = QSharedPointer<Ulm::Contacts::Contact>::create(QStringLiteral("q"));
    shortSip->setAddress(QStringLiteral("sip:061234@sip.example.org"));
    participants->addParticipant(own.data(), 1, true);
    participants->addParticipant(short_.data(), 2);
    participants->addParticipant(sipOnly.data(), 3);
    participants->addParticipant(shortSip.data(), 4);
    f.core->setParticipants(participants);

    auto window = windowFor(f, data);
    QSignalSpy visible(window.get(), &QML::CommunicationsWindow::windowVisible);
    // Showing the window is what sets off the requests, so the participants have to be in place
    // before this.
    window->show();
    settle();
    // The whole list is compared, so an extra request, a repeated one or a different order would
    // fail as well.
    EXPECT_EQ(f.session->sipSession()->calls(),
              (QStringList{"capability +4930123456", "capability 0612345678"}));
    EXPECT_TRUE(f.session->calls().contains("setCapabilityRequestsPending 1"));
    ASSERT_GE(visible.count(), 1);
    EXPECT_TRUE(visible.last().at(0).toBool());
    window->hide();
    EXPECT_FALSE(visible.last().at(0).toBool());
}

TEST(SessionClosing, ClosingAWindowOrTabWithACallAsksFirst)
{
    SessionUiDataFixture f;
    CommunicationSessionUiData& data = f.make(Session::Call, new Ulm::MediaEngine::Call(48, 0));
    auto window = windowFor(f, data);
    data.setUiShowMode(Utils::CommsUIDefs::ShownInWindow);
    // False tells the caller not to close. The session is left alone until the box is answered.
    EXPECT_FALSE(window->handleClose()) << "the window stays while the user is asked";
    Dialogs::MessageWindow* box = data.closeConfirmation();
    ASSERT_NE(box, nullptr);
    // The box carries the quit decision in its user data: false here, true when it was opened by
    // quit().
    EXPECT_FALSE(box->m_UserData.toBool()) << "confirming ends the session, not the program";
    EXPECT_FALSE(data.requestClose()) << "the tab's close button asks the same";
    EXPECT_EQ(data.closeConfirmation(), box);
    box->ui_message_window_dialog.buttonBox->button(QDialogButtonBox::Cancel)->click();
    settle();
    EXPECT_FALSE(f.core->calls().contains("close"));

    // The counterpart on a fresh fixture: a chat without a call closes at once, with no box, and
    // the core has been told to close after settle().
    SessionUiDataFixture g;
    CommunicationSessionUiData& chat = g.make(Session::Chat);
    auto chatWindow = windowFor(g, chat);
    chat.setUiShowMode(Utils::CommsUIDefs::ShownInWindow);
    EXPECT_TRUE(chatWindow->handleClose());
    EXPECT_EQ(chat.closeConfirmation(), nullptr);
    settle();
    EXPECT_TRUE(g.core->calls().contains("close"));
}

TEST(SessionClosing, CanCloseWithoutConfirmationTable)
{
    struct Case {
        const char* name;
        bool ask; // setting 35
        bool call;
        bool vorra;
        bool owner;
        bool canClose;
    };
    // A question is needed only if the setting is on and there is either a call or a room that is
    // the user's own. "call, setting off" therefore closes freely, and so do the two rows where
    // only one of vorra and owner is true.
    const Case cases[] = {
        {"idle", true, false, false, false, true},
        {"call", true, true, false, false, false},
        {"call, setting off", false, true, false, false, true},
        {"own room", true, false, true, true, false},
        {"someone else's room", true, false, true, false, true},
        {"owned, not a room", true, false, false, true, true},
    };
    for (const Case& c : cases) {
        SessionUiDataFixture f;
        f.session->getUserLocalDataDb()->setUserSetting(35, c.ask);
        // The state is Chat in every row, so the call object alone makes the difference between a
        // row with a call and one without.
        CommunicationSessionUiData& data = f.make(Session::Chat, c.call ? new Ulm::MediaEngine::Call(44, 0) : nullptr);
        f.core->setVorraSession(c.vorra);
        f.core->setSessionOwner(c.owner);
        EXPECT_EQ(data.canCloseWithoutConfirmation(), c.canClose) << c.name;
        EXPECT_EQ(data.isOwnVorraSession(), c.vorra && c.owner) << c.name;
    }
}

TEST(SessionClosing, QuittingDuringACallAsksOnceAndClosingWithoutQuitEndsTheSession)
{
    SessionUiDataFixture f;
    CommunicationSessionUiData& data = f.make(Session::Call, new Ulm::MediaEngine::Call(45, 0));
    UiTest::LogCapture log;
    data.quit();
    Dialogs::MessageWindow* box = data.closeConfirmation();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(log.contains(QtInfoMsg, "We have an ongoing call or share, are you sure you wish to quit?"));
    EXPECT_EQ(box->ui_message_window_dialog.messageText->text(), "Closing this tab/window will end your call.");
    EXPECT_TRUE(box->m_UserData.toBool()) << "confirming quits";
    // A repeated quit must not stack up dialogs, so the same pointer is expected and the visible
    // boxes are counted below.
    data.quit();
    EXPECT_EQ(data.closeConfirmation(), box) << "a second quit raises the same box";
    ASSERT_EQ(UiTest::visibleMessageBox(), box);
    int visibleBoxes = 0;
    // Counting over all top-level widgets would also reveal a second box that data does not know
    // about, which comparing pointers cannot do.
    for (QWidget* widget : QApplication::topLevelWidgets())
        visibleBoxes += qobject_cast<Dialogs::MessageWindow*>(widget) && widget->isVisible() ? 1 : 0;
    EXPECT_EQ(visibleBoxes, 1);

    // The same box asked again for a close only: confirming ends the session, not the program.
    data.openCloseConfirmation(false, false);
    QPushButton* endCall = nullptr;
    // The buttons are read from the box obtained before it was asked again, so this also relies on
    // the box being reused and not replaced.
    for (QAbstractButton* button : box->ui_message_window_dialog.buttonBox->buttons())
        if (button->text() == "End Call")
            endCall = qobject_cast<QPushButton*>(button);
    ASSERT_NE(endCall, nullptr);
    endCall->click();
    settle();
    EXPECT_EQ(data.closeConfirmation(), nullptr);
    // The box was first opened by quit(), with its user data set to true. Asking again with false
    // as the second argument has to replace that, or confirming would quit the program.
    EXPECT_TRUE(f.core->calls().contains("close"));

    // Closing the tab ends the session without asking, on the next turn.
    SessionUiDataFixture g;
    CommunicationSessionUiData& other = g.make(Session::Call, new Ulm::MediaEngine::Call(46, 0));
    EXPECT_TRUE(other.closeUi());
    // Only the request has been accepted at this point. The close reaches the core when settle()
    // runs the pending events, so the caller can finish with the tab first.
    EXPECT_FALSE(g.core->calls().contains("close"));
    settle();
    EXPECT_TRUE(g.core->calls().contains("close"));
}

TEST(SessionClosing, ConfirmationTextsAndButtons)
{
    struct Case {
        const char* name;
        uint state;
        bool call;
        bool vorra;
        // This is passed straight to openCloseConfirmation and is independent of vorra: the first
        // row owns the room without being a vorra session.
        bool ownsRoom;
        const char* text;
        const char* button;
    };
    // Owning the room selects the text about other participants, and having a call or a share
    // selects its first word. The button follows the kind of session: "Leave Group" for a group
    // chat, "Leave Room" for a vorra session.
    const Case cases[] = {
        {"group call, own room", Session::Call | Session::GroupChat, true, false, true,
         "Calls for participants may be affected.\nDo you still want to end this communication?", "Leave Group"},
        {"group call", Session::Call | Session::GroupChat, true, false, false,
         "Closing this tab/window will end your call.", "Leave Group"},
        {"room share", Session::Share, false, true, true,
         "Sharing for participants may be affected.\nDo you still want to end this communication?", "Leave Room"},
    };
    for (const Case& c : cases) {
        SessionUiDataFixture f;
        CommunicationSessionUiData& data = f.make(c.state, c.call ? new Ulm::MediaEngine::Call(47, 0) : nullptr);
        f.core->setVorraSession(c.vorra);
        data.openCloseConfirmation(c.ownsRoom, false);
        Dialogs::MessageWindow* box = data.closeConfirmation();
        ASSERT_NE(box, nullptr) << c.name;
        EXPECT_EQ(box->ui_message_window_dialog.messageText->text(), c.text) << c.name;
        QStringList labels;
        for (QAbstractButton* button : box->ui_message_window_dialog.buttonBox->buttons())
            labels << button->text();
        EXPECT_TRUE(labels.contains(c.button)) << c.name << ": " << labels.join(',').toStdString();
        // Cancel must both release the box and leave the session running. The two checks after
        // settle() cover one each.
        box->ui_message_window_dialog.buttonBox->button(QDialogButtonBox::Cancel)->click();
        settle();
        EXPECT_EQ(data.closeConfirmation(), nullptr) << c.name;
        EXPECT_FALSE(f.core->calls().contains("close")) << c.name;
    }
}

TEST(SessionClosing, DismissalNoticeTable)
{
    struct Case {
        uint where;
        const char* contactName;
        const char* title;
        const char* text;
    };
    // Only the chat notice names who dismissed the user, and only the meeting notice uses the
    // contact's name, dropping the "in ...'s Room" part when that name is empty. The value 9 has
    // no wording, yet a box still opens, with empty title and text, and the chat is still closed.
    const Case cases[] = {
        {1, "Ann Lee", "Dismissed from Chat", "You have been dismissed from chat by Bo."},
        {4, "Ann Lee", "Dismissed from Share", "You have been dismissed from share."},
        {15, "Ann Lee", "Dismissed from Meeting", "You have been dismissed from the meeting in Ann Lee's Room."},
        {15, "", "Dismissed from Meeting", "You have been dismissed from the meeting."},
        {9, "Ann Lee", "", ""},
    };
    for (const Case& c : cases) {
        SessionUiDataFixture f;
        // The name is set before the session data is made, and the first three name parts are left
        // empty so that only the last one can supply the text.
        f.contact.dynamicCast<Ulm::Contacts::Contact>()->setNames(QString(), QString(), QString(),
                                                                   QString::fromUtf8(c.contactName));
        CommunicationSessionUiData& data = f.make(Session::Chat);
        emit f.core->dismissed(c.where, QStringLiteral("Bo"));
        Dialogs::MessageWindow* box = data.dismissedDialog();
        ASSERT_NE(box, nullptr) << c.where;
        EXPECT_EQ(box->ui_message_window_dialog.messageText->text(), c.text) << c.where;
        EXPECT_EQ(box->windowTitle(), c.title) << c.where;
        EXPECT_TRUE(f.core->calls().contains("closeChat")) << c.where;
        // A second dismissal reuses the open notice.
        data.onDismissed(4, QString());
        EXPECT_EQ(data.dismissedDialog(), box);
        // The open box takes the new wording, so after the meeting row, for example, its text
        // changes to the one for value 4 without a second box appearing.
        EXPECT_EQ(box->ui_message_window_dialog.messageText->text(), "You have been dismissed from share.");
        // Closed before the fixture goes away, so that no notice stays on screen during the next
        // row.
        box->close();
        settle();
    }
}

} // namespace
