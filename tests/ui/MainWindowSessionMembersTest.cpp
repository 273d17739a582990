// Members of the main window that live with its session: the end of the window with the session,
// the call menus of a session, the number last dialled, the signature switch, placing a window and
// the main contact list the page starts with.
#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Client.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Contacts/IContact.h"
#include "outside/ulm/Controllers/ChatInterface.h"
#include "outside/ulm/Controllers/CommsSessionController.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/MediaEngine/Call.h"
#include "outside/ulm/Models/ContactListProxies.h"
#include "outside/ulm/Models/SelectionHandler.h"
#include "outside/ulm/Setting/ApplicationSettings.h"
#include "outside/ulm/Setting/Settings.h"
#include "tests/ui/SessionWindow.h"
#include "outside/ulm/Actions/Source.h"
#include "ui/pc/Utils/Actions/CommunicationsWindowMenuActions.h"
#include "ui/pc/Utils/CommunicationSessionUiData.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"
#include "ui/pc/Utils/Settings/SettingsConfig.h"
#include "ui/pc/Utils/Settings/SettingsModel.h"
#include "ui/pc/Utils/Settings/SettingsPage.h"
#include "ui/pc/Utils/Settings/SettingsSection.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"

#include <QAction>
#include <QImage>
#include <QTemporaryDir>
#include <QPointer>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Ulm::Controllers::CommunicationSession;
using MenuActions = Utils::Actions::CommunicationsWindowMenuActions;

// A call of the core with a number, announced to the window manager as the core does.
CommunicationSession* placeCall(UiTest::SessionWindow& w, const QString& id, const QString& number, bool incoming)
{
    Ulm::Contacts::Contacts* store = w.session->contactsManager().data();
    Ulm::Contacts::ContactPtr contact = store->getContact(id);
    // A contact already in the store is reused, so two calls with one id share it. A new one is
    // named after its id: "62" becomes "Person 62" with the address sip:2145550162@x, and the
    // transfer menu test looks for that name.
    if (!contact)
        contact = store->putContact(id, QStringLiteral("Person ") + id, QStringLiteral("sip:") + number + "@x");
    // The id is also handed to the call as an integer, so it has to be made of digits:
    // QString::toInt() gives 0 for other text.
    auto* call = new Ulm::MediaEngine::Call(id.toInt());
    call->setPhoneNumber(number);
    // Number and direction are set before startSession(), so whoever hears of the new session can
    // already read them from the call.
    call->setState(incoming ? 2 : 1);
    return w.session->commsSessionController()->startSession(contact, CommunicationSession::Call, incoming, 0, call);
}

// What the page's own QML gets when it evaluates the expression on the window.
QVariant fromQml(UiTest::SessionWindow& w, const QString& expression)
{
    // The window is the scope object and its child context supplies the context properties, so a
    // bare name such as lastDialedNumber finds the window's property and testSession finds what a
    // test has set.
    QQmlExpression e(w.window->childContext(), w.window.get(), expression);
    const QVariant value = e.evaluate();
    // This is an EXPECT because a fatal assertion returns no value, which a function returning a
    // QVariant cannot do. After an error the caller goes on with what evaluate() gave.
    EXPECT_FALSE(e.hasError()) << e.error().toString().toStdString();
    return value;
}

TEST(MainWindowSession, TheWindowEndsWithItsSessionAndKeepsItsPlaceForTheNextStart)
{
    UiTest::SessionWindow w;
    ASSERT_TRUE(w.activate());
    // From here the session decides when the window goes, as in the program.
    QPointer<QML::MainWindow> window = w.window.release();
    // The unique_ptr has released the window, so the slot may delete it without a second deletion
    // when the test ends. The QPointer turns null by itself once the window is gone.
    QObject::connect(w.client.get(), &Ulm::Client::sessionClosed, window.data(), &QML::MainWindow::cbSessionClosed);
    window->setGeometry(QRect(140, 150, 700, 600));
    QSignalSpy destroyed(window.data(), &QObject::destroyed);

    w.client->closeSession();
    // The test turns no event loop after closeSession(), so the count of 1 shows that the window
    // goes during the call and not at some later turn.
    EXPECT_EQ(destroyed.count(), 1) << "the window is gone while the session's end is announced";
    EXPECT_TRUE(window.isNull());
    Ulm::Setting::ApplicationSettings& stored = Ulm::Setting::Settings::applicationSettings();
    // Keys 33 to 36 take x, y, width and height in that order. Key 37 takes the width of the
    // communication area, which this test leaves alone.
    EXPECT_EQ(stored.value(33).toInt(), 140);
    EXPECT_EQ(stored.value(34).toInt(), 150);
    EXPECT_EQ(stored.value(35).toInt(), 700);
    EXPECT_EQ(stored.value(36).toInt(), 600);
    EXPECT_EQ(stored.value(37).toInt(), 672);
}

// The window owns no call menus: it looks up the UI data that the window manager keeps for the
// session and hands out that data's actions. The test therefore compares pointers, not just texts
// or states.
TEST(MainWindowSession, TheCallMenusOfASessionAreItsWindowsMenuActions)
{
    // Audio calls are provisioned, so a call's window actions include hold.
    UiTest::SessionWindow w([](Ulm::Sessions::SessionManagerBase* s) {
        if (Ulm::Configuration::Config* config = s->config())
            config->setValue(125, true);
    });
    ASSERT_TRUE(w.activate());
    // The window manager is set up before the calls are placed, so that it hears of both sessions
    // and has UI data for them below.
    w.windows->Initialize(w.session, w.factory.get());
    CommunicationSession* first = placeCall(w, "61", "2145550161", false);
    CommunicationSession* second = placeCall(w, "62", "2145550162", false);
    Utils::CommunicationSessionUiData* uiData = w.windows->getUiDataForSession(first);
    ASSERT_NE(uiData, nullptr) << "the window manager made the session's UI data";
    ASSERT_NE(w.windows->getUiDataForSession(second), nullptr);
    MenuActions* actions = uiData->menuActions();
    ASSERT_NE(actions, nullptr);

    // The QML asks with the session object it holds.
    w.window->childContext()->setContextProperty(QStringLiteral("testSession"), first);
    QObject* hold = fromQml(w, QStringLiteral("getCallMenuAction(testSession, %1)").arg(int(MenuActions::ActionHoldCall)))
                            .value<QObject*>();
    ASSERT_NE(hold, nullptr);
    EXPECT_EQ(hold, static_cast<QObject*>(actions->getAction(MenuActions::ActionHoldCall)));
    EXPECT_EQ(w.window->getCallMenuAction(first, MenuActions::ActionMuteMic),
              static_cast<QObject*>(actions->getAction(MenuActions::ActionMuteMic)));

    // The transfer menu of one call offers the other call (the core says it may go there).
    first->setTransferTargets({second});
    const QList<QObject*> transfer = w.window->getCallSubMenu(first, MenuActions::ActionTransferCall);
    QStringList texts;
    for (QObject* entry : transfer)
        if (auto* action = qobject_cast<QAction*>(entry))
            texts << action->text();
    EXPECT_FALSE(transfer.isEmpty());
    EXPECT_TRUE(texts.join(QLatin1Char('|')).contains(QStringLiteral("Person 62"))) << texts.join('|').toStdString();

    // The recording action's picture follows the call's recording state.
    if (QAction* record = actions->getAction(MenuActions::ActionCallRecordStart)) {
        // The same action gives two pictures, before and after the state becomes 1, so the picture
        // is chosen from the call and not stored in the action. The hold action has no such
        // picture and gives an empty string.
        EXPECT_TRUE(w.window->getCallActionIcon(first, record).endsWith(QStringLiteral("record_call.png")));
        first->getCall()->setCallRecordingState(1);
        EXPECT_TRUE(w.window->getCallActionIcon(first, record).endsWith(QStringLiteral("pause_recording.png")));
    }
    EXPECT_EQ(w.window->getCallActionIcon(first, hold), QString());

    // Anything that is no session of the window manager has no menus.
    auto* stray = new CommunicationSession(Ulm::Contacts::ContactPtr(), w.session);
    // Three kinds of wrong argument: an object that is no session, a session the window manager
    // was not told of, and null. They get a null action, an empty icon name and an empty list.
    for (QObject* object : {static_cast<QObject*>(w.window.get()), static_cast<QObject*>(stray),
                            static_cast<QObject*>(nullptr)}) {
        EXPECT_EQ(w.window->getCallMenuAction(object, MenuActions::ActionHoldCall), nullptr);
        EXPECT_EQ(w.window->getCallActionIcon(object, hold), QString());
        EXPECT_TRUE(w.window->getCallSubMenu(object, MenuActions::ActionTransferCall).isEmpty());
    }
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join(QLatin1Char('\n')).toStdString();
}

TEST(MainWindowSession, TheLastDialledNumberIsTheLastCallPlacedElseTheDialPadsNumber)
{
    UiTest::SessionWindow w;
    ASSERT_TRUE(w.activate());
    w.windows->Initialize(w.session, w.factory.get());
    // The spy counts from here on: one signal for the dial pad's number, a second for the placed
    // call, and none for the incoming call.
    QSignalSpy changed(w.window.get(), &QML::MainWindow::lastDialedNumberChanged);
    EXPECT_EQ(fromQml(w, QStringLiteral("lastDialedNumber")).toString(), QString());

    // Before any call: the number last typed in the dial pad.
    w.window->setDialpadLastDialedNumber(QStringLiteral("2145550170"));
    EXPECT_EQ(w.window->lastDialedNumber(), QStringLiteral("2145550170"));
    EXPECT_EQ(changed.count(), 1);

    // A call placed wins; an incoming call changes nothing.
    placeCall(w, "71", "2145550171", false);
    EXPECT_EQ(fromQml(w, QStringLiteral("lastDialedNumber")).toString(), QStringLiteral("2145550171"));
    EXPECT_EQ(changed.count(), 2);
    placeCall(w, "72", "2145550172", true);
    EXPECT_EQ(w.window->lastDialedNumber(), QStringLiteral("2145550171"));
    EXPECT_EQ(changed.count(), 2);
    // Once a call has been placed, a newer dial pad number no longer shows through: the window
    // keeps giving 2145550171, not 2145550173.
    w.window->setDialpadLastDialedNumber(QStringLiteral("2145550173"));
    EXPECT_EQ(w.window->lastDialedNumber(), QStringLiteral("2145550171"));
}

TEST(MainWindowSession, SignatureStateWindowPlaceAndTheStartingContactList)
{
    UiTest::SessionWindow w;
    ASSERT_TRUE(w.activate());

    // The signature switch is stored for the user.
    Ulm::Data::UserLocalDataDb* user = w.session->getUserLocalDataDb();
    // Both states are written and read back, through the settings and through the window, so a
    // value fixed at on or off would not pass.
    w.window->saveSignatureState(true);
    EXPECT_TRUE(Ulm::Setting::Settings::getKrwSignatureState(user));
    EXPECT_TRUE(w.window->isSignatureOn());
    w.window->saveSignatureState(false);
    EXPECT_FALSE(Ulm::Setting::Settings::getKrwSignatureState(user));
    EXPECT_FALSE(fromQml(w, QStringLiteral("isSignatureOn")).toBool());

    // A window is moved and keeps its size.
    QQuickWindow other;
    other.resize(300, 200);
    other.setPosition(10, 10);
    w.window->repositionWindow(&other, 230, 120);
    EXPECT_EQ(other.position(), QPoint(230, 120));
    EXPECT_EQ(other.size(), QSize(300, 200));
    // A null window has to be accepted; the check is that the test goes on to the next line.
    w.window->repositionWindow(nullptr, 1, 1);

    // The display name the profile editor previews, and the own picture removed.
    EXPECT_EQ(fromQml(w, QStringLiteral("getDisplayName('Dr.', ' Ann ', '', 'Lee', 'Jr.')")).toString(),
              QStringLiteral("Dr. Ann Lee Jr."));
    auto* own = qobject_cast<Ulm::Contacts::IContact*>(w.window->ownContact());
    ASSERT_NE(own, nullptr);
    QTemporaryDir pictures;
    const QString picture = pictures.filePath(QStringLiteral("me.png"));
    QImage(8, 8, QImage::Format_ARGB32).save(picture);
    // The picture is set first and seen to be there, so the empty path after the removal is the
    // work of removeUserAvatar() and not the starting state.
    w.window->setUserAvatar(picture);
    EXPECT_FALSE(own->getAvatarPath().isEmpty());
    w.window->removeUserAvatar();
    EXPECT_TRUE(own->getAvatarPath().isEmpty());

    // The page starts with no view: the main contact list holds the contact manager's grouped
    // contacts.
    const QList<Ulm::Models::ContactGroupSortProxy*> sorts = w.window->contactSortProxies();
    // The size is asserted first because at(3) on a shorter list would be out of range. Index 3 is
    // the main contact list's proxy.
    ASSERT_GT(sorts.size(), 3);
    EXPECT_EQ(sorts.at(3)->sourceModel(), w.session->contactsManager()->getGroupsModel());
}

TEST(MainWindowSession, TheProfileEditorHidesTheGeneralPagesCallingWindowSection)
{
    using Utils::Settings::SettingsPageType;
    Utils::Settings::SettingsModel model(nullptr);
    // The model is declared before the window that points to it, so it is destroyed after the
    // window. It gets its pages only once the window's session is there to build the configuration
    // from.
    UiTest::SessionWindow w({}, &model);
    model.configure(Utils::Settings::SettingsConfig(w.session), false);
    Utils::Settings::SettingsPage* general = model.page(SettingsPageType::General);
    ASSERT_NE(general, nullptr);
    Utils::Settings::SettingsSection* callingWindow = nullptr;
    for (Utils::Settings::SettingsSection* section : general->sections())
        if (section->getType() == Utils::Settings::SettingsSectionType::CallingWindow)
            callingWindow = section;
    ASSERT_NE(callingWindow, nullptr);

    // Another page shown: nothing changes.
    model.activatePage(SettingsPageType::Advanced);
    // The call works on the page that is shown: while Advanced is active the General page's
    // section keeps its visibility.
    w.window->setVisibleToGeneralSettingSections(false);
    EXPECT_TRUE(callingWindow->isVisible());

    model.activatePage(SettingsPageType::General);
    // The spy starts after the page switch, so the two signals expected below come from hiding the
    // section once and showing it once.
    QSignalSpy changed(callingWindow, &Utils::Settings::SettingsSection::visibleChanged);
    w.window->setVisibleToGeneralSettingSections(false);
    EXPECT_FALSE(callingWindow->isVisible());
    w.window->setVisibleToGeneralSettingSections(true);
    EXPECT_TRUE(callingWindow->isVisible());
    EXPECT_EQ(changed.count(), 2);
}

// The window keeps one contact for typed text and adds it to the action sources while the text is
// a number. Punctuation is taken out on the way: "214-555-0190" becomes "2145550190".
TEST(MainWindowSession, ATypedNumberInTheSearchFieldCanBeCalledAndANameCannot)
{
    UiTest::SessionWindow w;
    ASSERT_TRUE(w.activate());
    Ulm::Contacts::IContact* typed = w.window->dialpadContact();
    Ulm::Actions::ContactSourceComposite* sources = w.window->contactSourceComposite();
    ASSERT_NE(typed, nullptr);
    ASSERT_NE(sources, nullptr);
    const auto held = [&] { return sources->getSources().contains(typed); };

    w.window->searchTextChanged(QStringLiteral("214-555-0190"));
    // The search field acts after a delay, so the test polls the contact's number for up to 20
    // seconds instead of reading it straight after the call.
    ASSERT_TRUE(QTest::qWaitFor([&] { return typed->getPropertyValue(27).toString() == "2145550190"; }, 20000));
    EXPECT_EQ(typed->getPropertyValue(90).toStringList(), QStringList{"2145550190"});
    EXPECT_TRUE(held());

    w.window->searchTextChanged(QStringLiteral("Ana"));
    // A name empties the number, and the contact leaves the sources with it; otherwise the actions
    // would still have the old number to work on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return typed->getPropertyValue(27).toString().isEmpty(); }, 20000));
    EXPECT_FALSE(held()) << "a name is no address to call";
}

TEST(MainWindowSession, TheChatAnswerOfACallToastTakesUpTheSessionsChat)
{
    UiTest::SessionWindow w;
    ASSERT_TRUE(w.activate());
    w.windows->Initialize(w.session, w.factory.get());
    Ulm::Contacts::ContactPtr contact =
            w.session->contactsManager()->putContact(QStringLiteral("81"), QStringLiteral("Person 81"), QString());
    // The session has both a chat and a call from the start, with the chat not yet active. That
    // leaves the button something to change, and the check before the click shows it.
    CommunicationSession* ringing = w.session->commsSessionController()->startSession(
            contact, CommunicationSession::Chat | CommunicationSession::Call, true, 0, new Ulm::MediaEngine::Call(81),
            new Ulm::Controllers::ChatInterface(0));
    ASSERT_NE(w.windows->getUiDataForSession(ringing), nullptr);
    ASSERT_FALSE(ringing->isChatActive());
    w.window->childContext()->setContextProperty(QStringLiteral("testSession"), ringing);
    fromQml(w, QStringLiteral("handleChatButtonClicked(testSession)"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ringing->isChatActive(); }, 20000))
            << "the session is shown with its chat";
    // Nothing to show: nothing happens.
    w.window->handleChatButtonClicked(QVariant());
}

} // namespace
