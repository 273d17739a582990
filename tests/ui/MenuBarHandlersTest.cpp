// The handlers behind a session's menu bar: the entries of a ringing call, the session's core
// communication actions, QML's voters on entries, and a communications window that shows the bar
// and answers a ringing call from it.
#include "outside/ulm/Actions/Action.h"
#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Controllers/CallController.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/MediaEngine/Call.h"
#include "outside/ulm/MediaEngine/CallBasePtr.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Sessions/SessionScript.h"
#include "tests/ui/LogCapture.h"
#include "tests/ui/SessionUiDataFixture.h"
#include "ui/pc/Utils/Menu/CommsActionsHandler.h"
#include "ui/pc/Utils/Menu/IncomingCallHandler.h"
#include "ui/pc/Utils/Menu/MenuActionStore.h"
#include "ui/pc/Utils/Menu/ContactActionsHandler.h"
#include "ui/pc/Utils/Menu/MenuBarHandler.h"
#include "ui/pc/Utils/Menu/MenuItem.h"
#include "ui/pc/Utils/TextFieldActionsHandler.h"
#include "ui/pc/Utils/MenuBar/ActionId.h"
#include "ui/pc/Utils/MenuBar/MenuBarLayout.h"
#include "ui/pc/Utils/MenuBar/MenuId.h"
#include "ui/pc/libqml/components/CommunicationsWindow.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Utils::MenuBarLayout;
using Utils::Menu::MenuItem;
using Ulm::MediaEngine::CallBasePtr;
using namespace Utils::MenuBar;
using Session = Ulm::Controllers::CommunicationSession;

constexpr int kAccept = ActionId::EAcceptIncomingRovaCall;
constexpr int kAnswer = ActionId::EAnswerIncomingCallWithAudio;
constexpr int kVideo = ActionId::EAnswerIncomingCallWithVideo;
constexpr int kDecline = ActionId::EDeclineIncomingCall;

// The four entries of a ringing call in a menu of their own, made by a plain store, and the media
// engine's call controller they follow.
struct IncomingEntries {
    IncomingEntries()
    {
        layout.createLayout(Context::EIncomingCall);
        for (const MenuBarLayout::Item& item : layout.getSubItems())
            model.addMenuItem(store.createMenuItem(item, &model));
    }
    void startHandler() { new Utils::IncomingCallHandler(store, layout, &controller, &store); }
    CallBasePtr* ring(int kind, int state, bool video = false)
    {
        auto* call = new CallBasePtr;
        call->setCallKind(kind);
        call->setCallState(state);
        call->setVideo(video);
        controller.addCall(call);
        controller.announceIncomingCall(call);
        return call;
    }
    MenuItem* entry(int id) const { return store.findMenuItem(id); }
    // Shown entries of 123 to 126; each must be enabled exactly when it is shown.
    QList<bool> shown() const
    {
        QList<bool> result;
        for (int id : {kAccept, kAnswer, kVideo, kDecline}) {
            EXPECT_EQ(entry(id)->isEnabled(), entry(id)->isVisible()) << id;
            result << entry(id)->isVisible();
        }
        return result;
    }

    Utils::Menu::MenuModel model{nullptr, WindowContext::ECommsWindow};
    Utils::MenuActionStore store;
    MenuBarLayout layout{WindowContext::ECommsWindow};
    Ulm::Controllers::CallController controller{true, true};
};

TEST(IncomingCallHandler, EntriesFitTheOneRingingCall)
{
    struct Call {
        int kind;
        int state;
        bool video;
    };
    struct Case {
        const char* name;
        QList<Call> calls;
        bool camera;
        QList<bool> shown; // accept, answer, answer with video, decline
    };
    const Case cases[] = {
        {"no call", {}, true, {false, false, false, false}},
        {"ordinary call ringing", {{0, 12, false}}, true, {false, true, false, true}},
        {"video call, camera present", {{1, 12, true}}, true, {false, true, true, true}},
        {"video call, no camera", {{0, 12, true}}, false, {false, true, false, true}},
        {"server-interface call kind 2", {{2, 0, false}}, true, {true, false, false, true}},
        {"server-interface call kind 5 with video", {{5, 0, true}}, true, {true, false, true, true}},
        {"kind 2 in state 12 does not ring", {{2, 12, false}}, true, {false, false, false, false}},
        {"ordinary call in state 0 does not ring", {{0, 0, false}}, true, {false, false, false, false}},
        {"an answered call", {{0, 3, false}}, true, {false, false, false, false}},
        {"two calls ringing", {{0, 12, false}, {2, 0, false}}, true, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        // Calls there before the handler, and calls announced after it, give the same entries.
        for (bool before : {true, false}) {
            IncomingEntries e;
            e.controller.GetMediaHandlerVideo()->setVideoDeviceAvailable(c.camera);
            if (!before)
                e.startHandler();
            for (const Call& call : c.calls) {
                CallBasePtr* made = e.ring(call.kind, call.state, call.video);
                Q_UNUSED(made)
            }
            if (before)
                e.startHandler();
            EXPECT_EQ(e.shown(), c.shown) << c.name << (before ? " (before)" : " (after)");
        }
    }
}

TEST(IncomingCallHandler, AnsweringDecliningAndCallsThatGo)
{
    IncomingEntries e;
    e.startHandler();
    // Answer runs acceptAudioOnly; once the call leaves the ringing state the entries hide and
    // no longer reach it.
    CallBasePtr* first = e.ring(0, 12, true);
    ASSERT_EQ(e.shown(), (QList<bool>{false, true, true, true}));
    e.entry(kAnswer)->trigger();
    EXPECT_EQ(first->operations(), QStringList{"acceptAudioOnly"});
    EXPECT_EQ(first->getCallState(), 3);
    EXPECT_EQ(e.shown(), (QList<bool>{false, false, false, false}));
    e.entry(kAnswer)->trigger();
    e.entry(kDecline)->trigger();
    EXPECT_EQ(first->operations(), QStringList{"acceptAudioOnly"});

    // The camera unplugged while a video call rings hides Answer with Video at once.
    CallBasePtr* second = e.ring(0, 12, true);
    EXPECT_EQ(e.shown(), (QList<bool>{false, true, true, true}));
    e.controller.GetMediaHandlerVideo()->setVideoDeviceAvailable(false);
    EXPECT_EQ(e.shown(), (QList<bool>{false, true, false, true}));
    e.controller.GetMediaHandlerVideo()->setVideoDeviceAvailable(true);
    EXPECT_EQ(e.shown(), (QList<bool>{false, true, true, true}));

    // The same call announced twice is refused, logged, and changes nothing.
    {
        UiTest::LogCapture log;
        e.controller.announceIncomingCall(second);
        EXPECT_TRUE(log.containsStart(QtCriticalMsg, "!m_Calls.contains(call) failed. Returning from failed assertion"));
        e.controller.announceIncomingCall(nullptr);
        EXPECT_TRUE(log.containsStart(QtCriticalMsg, "call failed. Returning from failed assertion"));
    }
    EXPECT_EQ(e.shown(), (QList<bool>{false, true, true, true}));

    // A second ringing call hides everything until one of them stops ringing; a call destroyed
    // while ringing just leaves the list.
    CallBasePtr* third = e.ring(5, 0);
    EXPECT_EQ(e.shown(), (QList<bool>{false, false, false, false}));
    {
        UiTest::LogCapture log;
        e.controller.removeCall(second);
        EXPECT_TRUE(log.lines(QtCriticalMsg).isEmpty()) << log.lines(QtCriticalMsg).join("\n").toStdString();
    }
    EXPECT_EQ(e.shown(), (QList<bool>{true, false, false, true}));
    // Both entries of the shared shortcut are wired to every ringing call; only one is enabled.
    e.entry(kAccept)->trigger();
    EXPECT_EQ(third->operations(), QStringList{"acceptAudioOnly"});
    EXPECT_EQ(e.shown(), (QList<bool>{false, false, false, false}));

    // Declining runs decline; destroying the declined call hides the entries.
    CallBasePtr* fourth = e.ring(0, 12);
    e.entry(kDecline)->trigger();
    EXPECT_EQ(fourth->operations(), QStringList{"decline"});
    EXPECT_EQ(e.shown(), (QList<bool>{false, true, false, true}));
    e.controller.removeCall(fourth);
    EXPECT_EQ(e.shown(), (QList<bool>{false, false, false, false}));
}

// The session's menu bar, made by the session's UI data (fixture: Ann Lee's session).
struct SessionBar {
    explicit SessionBar(uint state, Ulm::MediaEngine::Call* call = nullptr)
    {
        f.session->config()->setValue(125, true);
        f.make(state, call);
    }
    Utils::MenuBarHandler* bar() const { return f.uiData->menuBarHandler(); }
    MenuItem* item(int id) const { return bar()->findMenuItem(id); }
    Ulm::Actions::Action* action(int id) const
    {
        return f.uiData->sessionActionsProvider()->getActionById(Ulm::Actions::Action::Id(id));
    }

    UiTest::SessionUiDataFixture f{"tessel-menubar"};
};

TEST(CommsActionsHandler, SessionEntriesFollowTheCoreActions)
{
    SessionBar s(Session::Chat);
    ASSERT_NE(s.bar(), nullptr);
    ASSERT_NE(s.bar()->menuModel(), nullptr);
    auto* handler = s.bar()->findChild<Utils::CommsActionsHandler*>();
    ASSERT_NE(handler, nullptr);
    const struct {
        int id;
        const char* text;
    } texts[] = {{3, "&Chat"}, {4, "Audio Ca&ll"}, {6, "Call fro&m Other Device"}, {5, "&Video Call"}};
    for (const auto& t : texts) {
        ASSERT_NE(s.item(t.id), nullptr) << t.id;
        EXPECT_EQ(s.item(t.id)->text(), QString::fromUtf8(t.text)) << t.id;
        EXPECT_TRUE(s.item(t.id)->isVisible()) << t.id;
        EXPECT_TRUE(s.item(t.id)->isEnabled()) << t.id;
    }

    // An action that becomes disabled disables its entry at once; the next session change
    // casts the current state again.
    s.action(5)->setEnabled(false);
    EXPECT_FALSE(s.item(5)->isEnabled());
    s.action(5)->setEnabled(true);
    EXPECT_TRUE(s.item(5)->isEnabled());

    // A provider without the action: that entry is hidden and disabled, the others stay.
    s.f.uiData->sessionActionsProvider()->withholdAction(Ulm::Actions::Action::Id(6));
    emit s.f.core->chatActiveChanged(true);
    EXPECT_FALSE(s.item(6)->isVisible());
    EXPECT_FALSE(s.item(6)->isEnabled());
    EXPECT_TRUE(s.item(4)->isVisible());

    // Triggers reach the core action on a later turn, once, however often the entries were bound.
    QMetaObject::invokeMethod(handler, "onCheckActions");
    QMetaObject::invokeMethod(handler, "onCheckActions");
    Ulm::Actions::Action* audio = s.action(4);
    const int before = audio->triggerCount();
    s.item(4)->trigger();
    EXPECT_EQ(audio->triggerCount(), before) << "queued";
    ASSERT_TRUE(QTest::qWaitFor([&] { return audio->triggerCount() > before; }, 60000));
    QCoreApplication::processEvents();
    EXPECT_EQ(audio->triggerCount(), before + 1);

    // During a call the audio entry ends it, at the next session signal.
    s.f.core->setCallObject(new Ulm::MediaEngine::Call(77));
    emit s.f.core->callTypeChanged();
    EXPECT_EQ(s.item(4)->text(), QStringLiteral("End C&all"));
    EXPECT_EQ(s.item(5)->text(), QStringLiteral("Start &Video"));
}

TEST(MenuActionStore, QmlVotersAndLookups)
{
    SessionBar s(Session::Chat);
    Utils::MenuBarHandler* bar = s.bar();
    // The bar of the window: its top menus, texts from the store's tables, lookups by id.
    Utils::Menu::MenuModel* top = bar->menuModel();
    ASSERT_EQ(top->count(), 6);
    EXPECT_EQ(top->getItemAt(2)->itemId(), uint(MenuId::ECalls));
    EXPECT_EQ(bar->windowContext(), uint(WindowContext::ECommsWindow));
    EXPECT_EQ(bar->getText(MenuId::ECalls), QStringLiteral("C&alls"));
    EXPECT_EQ(bar->findMenuItem(ActionId::ECopy)->text(), bar->getText(ActionId::ECopy));
    EXPECT_FALSE(bar->findMenuItem(ActionId::ECopy)->text().isEmpty());
    EXPECT_EQ(bar->findMenuItem(9999), nullptr);
    EXPECT_EQ(bar->getVoterObject(9999, bar), nullptr);

    QQmlEngine engine;
    engine.rootContext()->setContextProperty(QStringLiteral("menuBarHandler"), bar);
    QQmlComponent component(&engine);
    component.setData("import QtQuick 2.15\n"
                      "Item {\n"
                      "    id: page\n"
                      "    property bool hideCopy: true\n"
                      "    property QtObject voter: menuBarHandler.getVoterObject(110, page)\n"
                      "    Binding { target: page.voter; property: \"visible\"; value: !page.hideCopy }\n"
                      "}\n",
                      QUrl());
    std::unique_ptr<QObject> page(component.create());
    ASSERT_NE(page, nullptr) << component.errorString().toStdString();
    MenuItem* copy = bar->findMenuItem(ActionId::ECopy);
    EXPECT_FALSE(copy->isVisible());
    page->setProperty("hideCopy", false);
    EXPECT_TRUE(copy->isVisible());
    EXPECT_EQ(bar->getVoterObject(ActionId::ECopy, page.get()), page->property("voter").value<QObject*>());

    // An item that is gone reads as none.
    delete bar->findMenuItem(ActionId::EPaste);
    EXPECT_EQ(bar->findMenuItem(ActionId::EPaste), nullptr);
    EXPECT_EQ(bar->getVoterObject(ActionId::EPaste, page.get()), nullptr);

    // The session's contact entries show for the session's single contact and the core's actions
    // it offers.
    ASSERT_NE(bar->findMenuItem(8), nullptr);
    s.f.contact->setAcceptedIds({8, 18});
    emit s.f.contact->actionsChanged();
    EXPECT_TRUE(bar->findMenuItem(8)->isVisible());
    EXPECT_TRUE(bar->findMenuItem(MenuId::EProfile)->isVisible());

    // Numbers in log lines: the first menu-bar enumeration with a key, else the core's name.
    const struct {
        int number;
        QString text;
    } numbers[] = {{58, "Value::ECommsActions"},
                   {67, "Value::EMenu"},
                   {75, "Value::ECalls"},
                   {124, "Value::EAnswerIncomingCallWithAudio"},
                   {212, "Value::ECommsParticipants"},
                   {217, "Value::ECallAs"},
                   {4, Ulm::Actions::Action::enumToString(Ulm::Actions::Action::AudioCall)},
                   {5000, QString()}};
    for (const auto& n : numbers)
        EXPECT_EQ(Utils::MenuActionStore::numberText(n.number), n.text) << n.number;

    // Texts of ids outside the tables are empty and logged.
    UiTest::LogCapture log;
    EXPECT_EQ(bar->getText(Ulm::Actions::Action::Id(7), Context::EInvalid), QString());
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("invalid id: ")
                                                + Ulm::Actions::Action::enumToString(Ulm::Actions::Action::Id(7))));
}

// The session's window carries the session's own cut/copy/paste handler, the one its menu bar's
// Edit entries follow.
TEST(MenuBarHandler, TheWindowTakesTheSessionsTextFieldHandler)
{
    SessionBar s(Session::Chat);
    QML::CommunicationsWindow window(s.f.session.get(), s.f.uiData.get(), nullptr, s.f.factory.get(), false, nullptr,
                                     s.f.windows->tabbedCommunicationsModel());
    ASSERT_NE(s.f.uiData->textFieldActionsHandler(), nullptr);
    EXPECT_EQ(window.property("textFieldActionsHandler").value<QObject*>(),
              static_cast<QObject*>(s.f.uiData->textFieldActionsHandler()));
}

TEST(MenuBarHandler, WindowShowsTheBarAndAnswersARingingCall)
{
    SessionBar s(Session::Call, new Ulm::MediaEngine::Call(41));
    QML::CommunicationsWindow window(s.f.session.get(), s.f.uiData.get(), nullptr, s.f.factory.get(), false, nullptr,
                                     s.f.windows->tabbedCommunicationsModel());
    ASSERT_TRUE(window.Activate());
    ASSERT_NE(window.rootObject(), nullptr);
    auto* frame = window.rootObject()->findChild<QQuickItem*>(QStringLiteral("communicationsWindowFrame"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->property("menuModel").value<QObject*>(), s.bar()->menuModel());
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->property("menuBar").value<QObject*>() != nullptr; }, 60000));
    QObject* menuBar = frame->property("menuBar").value<QObject*>();
    QQmlListReference menus(menuBar, "menus");
    ASSERT_GE(menus.count(), 6);
    EXPECT_EQ(menus.at(2)->property("title").toString(), QStringLiteral("C&alls"));
    EXPECT_EQ(s.bar()->window(), &window);

    // A call rings in the media engine: the calls menu's Answer entry shows, and choosing it
    // answers the call.
    auto* call = new CallBasePtr;
    call->setCallState(12);
    s.f.session->callController()->addCall(call);
    s.f.session->callController()->announceIncomingCall(call);
    QObject* answer = nullptr;
    QQmlListReference entries(menus.at(2), "items");
    for (int i = 0; i < entries.count(); ++i)
        if (entries.at(i)->property("text").toString() == QLatin1String("Answer"))
            answer = entries.at(i);
    ASSERT_NE(answer, nullptr);
    EXPECT_TRUE(answer->property("visible").toBool());
    EXPECT_TRUE(answer->property("enabled").toBool());
    QMetaObject::invokeMethod(answer, "trigger");
    ASSERT_TRUE(QTest::qWaitFor([&] { return call->operations() == QStringList{"acceptAudioOnly"}; }, 60000))
        << call->operations().join(",").toStdString();
    EXPECT_FALSE(answer->property("visible").toBool());
}

// The voicemail sub-menu's call-back entries are filled by a nested store of their own, filtered by
// the configuration. With a voicemail number they call the voicemail box; without one they stay out
// of sight.
TEST(MenuBarHandler, VoiceMailCallBackEntriesComeFromANestedStore)
{
    for (bool withNumber : {true, false}) {
        SCOPED_TRACE(withNumber);
        UiTest::SessionUiDataFixture f{"tessel-menubar-vm"};
        f.session->config()->setValue(125, true);
        f.session->config()->setValue(154, true);
        if (withNumber)
            f.session->config()->setValue(157, QStringLiteral("*86"));
        ASSERT_TRUE(f.windows->Initialize(f.session.get(), f.factory.get()));
        // The core offers the voicemail box's call actions.
        if (withNumber) {
            ASSERT_TRUE(f.windows->mwiContact());
            f.windows->mwiContact()->setAcceptedIds({4, 5, 6});
        }
        f.make(Session::Chat);
        Utils::MenuBarHandler* bar = f.uiData->menuBarHandler();
        MenuItem* voiceMail = bar->findMenuItem(MenuId::EVoiceMail);
        ASSERT_NE(voiceMail, nullptr);
        Utils::Menu::MenuModel* entries = voiceMail->menuModel();
        ASSERT_EQ(entries->count(), 5);
        EXPECT_EQ(entries->getItemAt(0)->itemId(), uint(ActionId::EShowVoiceMails));
        auto* nested = entries->findChild<Utils::MenuBarHandler*>();
        ASSERT_NE(nested, nullptr);
        const QList<int> callBack{4, 6, 5};
        for (int row = 2; row < 5; ++row) {
            MenuItem* item = entries->getItemAt(row);
            EXPECT_EQ(item->itemId(), uint(callBack.at(row - 2)));
            EXPECT_EQ(item->getContext(), Context::EVoiceMailCommsActions);
            EXPECT_EQ(nested->findMenuItem(callBack.at(row - 2)), item);
            EXPECT_NE(bar->findMenuItem(callBack.at(row - 2)), item) << "the bar's own are the session's";
            EXPECT_EQ(item->isVisible(), withNumber) << item->text().toStdString();
        }
        EXPECT_EQ(entries->getItemAt(2)->text(), QStringLiteral("Audio Ca&ll"));
        if (!withNumber)
            continue;
        auto* handler = nested->findChild<Utils::ContactActionsHandler*>();
        ASSERT_NE(handler, nullptr);
        Ulm::Actions::Provider* provider = handler->actionsProvider();
        ASSERT_NE(provider, nullptr);
        entries->getItemAt(2)->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !provider->triggers().isEmpty(); }, 60000));
        ASSERT_EQ(provider->triggers().size(), 1);
        EXPECT_EQ(int(provider->triggers().first().data.getId()), 4);
        EXPECT_EQ(provider->triggers().first().source, f.windows->mwiContact()) << "the voicemail box is called";
    }
}

// The scripted core's incoming call rings in the media engine too: any session's bar answers it,
// which connects the session's call; the engine's call is then in call, and goes with the call.
TEST(MenuBarHandler, ScriptedIncomingCallIsAnsweredFromTheBar)
{
    SessionBar s(Session::Chat);
    Ulm::Controllers::CallController* engine = s.f.session->callController();
    Session* rung = Ulm::Sessions::SessionScript::startCall(s.f.session.get(), QStringLiteral("Bo Park"), true, false);
    ASSERT_NE(rung, nullptr);
    ASSERT_NE(rung->getCall(), nullptr);
    ASSERT_EQ(engine->getCalls().size(), 1);
    ASSERT_TRUE(s.item(kAnswer)->isVisible());
    EXPECT_FALSE(s.item(kVideo)->isVisible()) << "an audio call";
    s.item(kAnswer)->trigger();
    EXPECT_EQ(rung->getCall()->getState(), 3);
    EXPECT_FALSE(s.item(kAnswer)->isVisible());
    ASSERT_EQ(engine->getCalls().size(), 1);
    EXPECT_EQ(engine->getCalls().first()->getCallState(), 3);
    rung->getCall()->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine->getCalls().isEmpty(); }, 60000));
}

} // namespace
