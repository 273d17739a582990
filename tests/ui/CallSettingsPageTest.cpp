// The call settings page: its switches bound to the scripted server's call services (waiting,
// errors, the warning window), the forwarding item, and the carrier settings view over the real
// settings model and a real main window, with its controls per item type and its panels.
#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Communications/KrVvmHandler.h"
#include "outside/ulm/Controllers/CallController.h"
#include "outside/ulm/Services/CallSettingsObject.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Sessions/SubSession.h"
#include "tests/support/TempDir.h"
#include "tests/ui/LogCapture.h"
#include "tests/ui/SessionWindow.h"
#include "tests/ui/SettingsTestHandler.h"
#include "ui/pc/Dialogs/MessageWindow.h"
#include "ui/pc/Utils/SessionStateWatcherEnabler.h"
#include "ui/pc/Utils/Settings/PageContentProviders/CallForwardingItem.h"
#include "ui/pc/Utils/Settings/PageContentProviders/IncomingCallsHandler.h"
#include "ui/pc/Utils/Settings/SettingsModel.h"
#include "ui/pc/libqml/QmlTypes.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <iostream>
#include <memory>

namespace {

using namespace Utils::Settings;
using Kind = Ulm::Services::CallSettingsObject::Type;
using P = SettingsPageType;
using S = SettingsSectionType;
using T = SettingsItemTextId;

// Runs the event loop by hand for five rounds. processEvents() called outside a running loop
// leaves deleteLater() objects alive, so each round also sends the DeferredDelete events itself.
// Several rounds are needed because handling one event or deletion can post another; a chain
// longer than five rounds would still be unfinished on return.
void settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Gives the section types in page order, so that a test can compare a whole page in one
// expectation. A null page gives an empty list, which fails against a non-empty expected list
// instead of crashing.
QList<S::Value> sectionTypes(const SettingsPage* page)
{
    QList<S::Value> types;
    if (page)
        for (SettingsSection* section : page->sections())
            types << section->getType();
    return types;
}

// A signed-in session with the call settings provisioned and a server whose services are
// scripted by each test, and the settings model over it.
struct CallSettings {
    // Sets up the session in the order the page needs: the QML types, configuration value 238, the
    // services, then the ready signal. With ready false the services are added but setReady() is
    // never called, which is the state before the list has arrived. The model is not touched here;
    // a test calls configure() when its server state is prepared.
    explicit CallSettings(QList<Kind> services = {Kind::DoNotDisturb, Kind::AnonymousCallRejection},
                          bool ready = true)
    {
        registerQmlTypes();
        session->getConfiguration()->setValue(238, true);
        for (Kind kind : services)
            server().addService(kind);
        if (ready)
            server().setReady();
    }
    // The model would be destroyed before the session anyway, by member order. It is reset here so
    // that settle() can carry out the deletions it posts while the session and its call services
    // still exist.
    ~CallSettings()
    {
        model.reset();
        settle();
    }
    Ulm::Controllers::CallSettingsHandler& server() const { return *session->getCallSettingsHandler(); }
    Ulm::Services::CallSettingsObject* service(Kind kind) const
    {
        // The expectation records a missing service but does not stop the caller, which gets the
        // null pointer back. Ask for a kind that was passed to the constructor and has not been
        // removed since.
        Ulm::Services::CallSettingsObject* object = server().getCallSettingsObject(kind);
        EXPECT_TRUE(object);
        return object;
    }
    // Builds the pages from the session and keeps the call settings page. handler() and switchOf()
    // return null until this has run. Services changed before this call are read as the page is
    // built; changes after it reach the rows as updates.
    void configure()
    {
        model->configure(SettingsConfig(session.get()), false);
        page = model->page(P::IncomingCalls);
    }
    IncomingCallsHandler* handler() const
    {
        // The handler is found as a child object of the page, so it is null when there is no page
        // and must not be used after the model is gone.
        return page ? page->findChild<IncomingCallsHandler*>() : nullptr;
    }
    // The switch of a section, or null.
    SettingsItem* switchOf(S::Value type) const
    {
        // Returns the first item of the first non-empty section of that type. It works for the
        // panel sections too, whose first row is a panel rather than a switch. A section that is
        // absent or empty gives null, so tests that go on to use the row assert it first.
        if (!page)
            return nullptr;
        for (SettingsSection* section : page->sections())
            if (section->getType() == type && !section->items().isEmpty())
                return section->items().first();
        return nullptr;
    }

    // Declared before the model so that it is destroyed after it: the model is configured with a
    // raw pointer to this session.
    std::unique_ptr<Ulm::Sessions::SessionManagerBase> session = std::make_unique<Ulm::Sessions::SessionManagerBase>();
    std::unique_ptr<SettingsModel> model = std::make_unique<SettingsModel>(nullptr);
    // A guarded pointer, because the model can be reset in the middle of a test; it then reads as
    // null rather than pointing at a deleted page.
    QPointer<SettingsPage> page;
};

// ---- The page and its sections

TEST(CallSettingsPage, SectionsFollowTheUsersServices)
{
    struct Case {
        const char* name;
        QList<Kind> services;
        bool ready;
        QList<S::Value> sections;
    };
    // These three sections are expected in every case below, with or without services, since they
    // do not depend on the server's service list. The two switch sections come before them.
    const QList<S::Value> panels = {S::IncomingCallForwardingKorvel, S::IncomingVoicemailSettingsKorvel,
                                    S::IncomingCallRespondMessages};
    // The last case has the same services as the first but never reports ready. It expects the
    // same page as a user without services, so adding services alone must not produce switches.
    const QList<Case> cases = {
        {"both services", {Kind::DoNotDisturb, Kind::AnonymousCallRejection}, true,
         QList<S::Value>{S::IncomingCallDoNotDisturb, S::IncomingCallAnonymousCallRejection} + panels},
        {"do not disturb only", {Kind::DoNotDisturb}, true, QList<S::Value>{S::IncomingCallDoNotDisturb} + panels},
        {"no service", {}, true, panels},
        {"service list not fetched yet", {Kind::DoNotDisturb, Kind::AnonymousCallRejection}, false, panels},
    };
    for (const Case& c : cases) {
        // Each case gets its own session and model, because the services are scripted in the
        // constructor and the page is built once from them.
        CallSettings settings(c.services, c.ready);
        settings.configure();
        ASSERT_TRUE(settings.page) << c.name;
        EXPECT_EQ(sectionTypes(settings.page), c.sections) << c.name;
        EXPECT_TRUE(settings.handler()) << c.name;
    }
}

// The item type decides which control the view loads for a row, so a changed type here would leave
// the carrier's panels without their controls. switchOf() is used for the panel rows as well, as
// it simply takes a section's first item.
TEST(CallSettingsPage, CarrierRowsHaveTheirPanelTypes)
{
    CallSettings settings;
    settings.configure();
    EXPECT_EQ(settings.switchOf(S::IncomingCallDoNotDisturb)->getType(), SettingsItemType::SwitchWithColumn);
    EXPECT_EQ(settings.switchOf(S::IncomingCallForwardingKorvel)->getType(), SettingsItemType::CallForwardingKorvel);
    EXPECT_EQ(settings.switchOf(S::IncomingCallRespondMessages)->getType(), SettingsItemType::RespondMessages);
    EXPECT_EQ(settings.switchOf(S::IncomingVoicemailSettingsKorvel)->getType(),
              SettingsItemType::VoicemailSettingsKorvel);
    EXPECT_EQ(settings.switchOf(S::IncomingCallDoNotDisturb)->getDescription(),
              QStringLiteral("Disable notifications on this device"));
    EXPECT_EQ(settings.switchOf(S::IncomingCallAnonymousCallRejection)->getDescription(),
              QStringLiteral("Block unknown calls"));
    EXPECT_EQ(settings.switchOf(S::IncomingCallForwardingKorvel)->getDescription(),
              QStringLiteral("Redirect incoming calls"));
}

TEST(CallSettingsPage, NoSessionHandlerIsLoggedAndLeavesTheSwitchesOut)
{
    registerQmlTypes();
    // The capture has to exist before the handler is called, as it is asked afterwards for a line
    // logged during the call.
    UiTest::LogCapture log;
    SettingsModel model(nullptr);
    auto session = std::make_unique<Ulm::Sessions::SessionManagerBase>();
    session->getConfiguration()->setValue(238, true);
    SettingsConfig config(session.get());
    // The handler is created and called directly, because the fixture's configure() hands over a
    // session every time and so cannot reach this path.
    IncomingCallsHandler handler(nullptr);
    SettingsSection section(S::IncomingCallDoNotDisturb, nullptr);
    // A configuration without a session.
    handler.populateSection(&section, SettingsConfig(), &section);
    EXPECT_TRUE(section.items().isEmpty());
    // The logged text begins with the failed condition itself. Only the start is compared, so
    // whatever follows it in the line does not matter, but rewording the condition in the handler
    // breaks this expectation.
    EXPECT_TRUE(log.containsStart(QtCriticalMsg, "session && session->getCallSettingsHandler() failed"));
}

// ---- The switches

TEST(CallSettingsPage, SwitchWaitsForTheServerAndTakesItsAnswer)
{
    CallSettings settings;
    settings.configure();
    SettingsItem* dnd = settings.switchOf(S::IncomingCallDoNotDisturb);
    ASSERT_TRUE(dnd);
    EXPECT_FALSE(dnd->isOn());
    EXPECT_FALSE(dnd->isWaiting());

    // Waiting is set within this call, while the answer needs the event loop. That is why the
    // waiting state is checked before settle() and the final state after it.
    dnd->setOn(true);
    EXPECT_TRUE(dnd->isWaiting());
    settle();
    EXPECT_FALSE(dnd->isWaiting());
    EXPECT_TRUE(dnd->isOn());
    EXPECT_TRUE(settings.service(Kind::DoNotDisturb)->getActive());
    EXPECT_TRUE(dnd->getErrorText().isEmpty());

    // The server changes the state on its own.
    settings.service(Kind::DoNotDisturb)->serverSetsActive(false);
    // No settle() in between: a change reported by the server reaches the switch directly within
    // the call.
    EXPECT_FALSE(dnd->isOn());
}

// Only the user's toggle is a request: the state at build, a change made on the server and the
// revert after a failed request move the switch without asking the server.
TEST(CallSettingsPage, OnlyTheUsersToggleReachesTheServer)
{
    CallSettings settings;
    // The service is made active before the page is built, so the switch has to start as on. That
    // makes the build itself move the switch, which is the first of the three moves that must not
    // turn into a request.
    Ulm::Services::CallSettingsObject* service = settings.service(Kind::DoNotDisturb);
    service->serverSetsActive(true);
    settings.configure();
    SettingsItem* dnd = settings.switchOf(S::IncomingCallDoNotDisturb);
    ASSERT_TRUE(dnd);
    // Gives a request that was merely posted during the build the chance to arrive, so that the
    // count of 0 below means none was made at all.
    settle();
    EXPECT_TRUE(dnd->isOn());
    EXPECT_EQ(service->requests(), 0) << "building the page";

    service->serverSetsActive(false);
    settle();
    EXPECT_FALSE(dnd->isOn());
    EXPECT_EQ(service->requests(), 0) << "a change on the server";

    // The spy starts after the earlier steps, so its count covers the failing toggle alone. The
    // service's request counter, in contrast, runs through the whole test.
    QSignalSpy errors(service, &Ulm::Services::CallSettingsObject::errorChanged);
    service->failNextRequests(403, QStringLiteral("Not allowed"));
    dnd->setOn(true);
    settle();
    EXPECT_FALSE(dnd->isOn());
    // The failed toggle itself counts as 1. Had the switch's return to off been taken for a user's
    // toggle, it would have sent a second request and the count would be 2.
    EXPECT_EQ(service->requests(), 1) << "a failed toggle";
    EXPECT_EQ(errors.count(), 1);
}

TEST(CallSettingsPage, SwitchOfAnUnfinishedRequestStartsWaitingAndKeepsItsState)
{
    CallSettings settings;
    settings.service(Kind::DoNotDisturb)->serverSetsActive(true);
    // The request is opened on the server before the page exists, so the switch has to pick up the
    // waiting state while it is being built rather than from a later change.
    settings.service(Kind::DoNotDisturb)->serverStartsRequest();
    settings.configure();
    SettingsItem* dnd = settings.switchOf(S::IncomingCallDoNotDisturb);
    ASSERT_TRUE(dnd);
    EXPECT_TRUE(dnd->isWaiting());
    // The service is active, yet the new switch reads off: while a request is open its state is
    // not taken over from the service.
    EXPECT_FALSE(dnd->isOn());
    settings.service(Kind::DoNotDisturb)->serverAnswers();
    EXPECT_FALSE(dnd->isWaiting());
}

// Server errors: the item shows "<text>\nError Code: <code>"; whatever the code or text; -1 clears.
TEST(CallSettingsPage, ServerErrorsShowAsTheItemsErrorText)
{
    struct Case {
        const char* name;
        int code;
        QString text;
    };
    // The values lie around the one code that means no error, -1. Code 0 and the negative -42 must
    // both count as errors, so neither a test for zero nor one for the sign would do. With an
    // empty text the line break stays: code 17 gives "\nError Code: 17".
    const QList<Case> cases = {
        {"code 0", 0, QStringLiteral("Service unavailable")},
        {"negative code", -42, QStringLiteral("Refused")},
        {"huge code", INT_MAX, QStringLiteral("Overflow?")},
        {"markup stays text", 500, QStringLiteral("<b>bold</b> <a href=\"file:///etc/passwd\">x</a>")},
        {"empty text", 17, QString()},
    };
    for (const Case& c : cases) {
        CallSettings settings;
        settings.configure();
        // Activating the page makes its handler active. The error is then shown on the row itself
        // and no warning window is made, which is checked further down.
        settings.model->activatePage(P::IncomingCalls); // on screen: no window
        SettingsItem* anonymous = settings.switchOf(S::IncomingCallAnonymousCallRejection);
        ASSERT_TRUE(anonymous) << c.name;
        // Has to be scripted before the toggle, since the toggle sends the request that is meant
        // to fail.
        settings.service(Kind::AnonymousCallRejection)->failNextRequests(c.code, c.text);
        anonymous->setOn(true);
        settle();
        EXPECT_FALSE(anonymous->isOn()) << c.name;
        EXPECT_EQ(anonymous->getErrorTextId(), T::AnonymousCallRejectionError) << c.name;
        EXPECT_EQ(anonymous->getErrorText(), c.text + QStringLiteral("\nError Code: ") + QString::number(c.code))
            << c.name;
        EXPECT_FALSE(settings.handler()->warningWindow()) << c.name;

        // Code -1 clears the row whatever text comes with it, so "ignored" must not show up
        // anywhere.
        settings.service(Kind::AnonymousCallRejection)->serverReportsError(-1, QStringLiteral("ignored"));
        EXPECT_EQ(anonymous->getErrorTextId(), T::NoError) << c.name;
        EXPECT_TRUE(anonymous->getErrorText().isEmpty()) << c.name;
    }
}

TEST(CallSettingsPage, WarningWindowOnlyWhileAnotherPageIsShownAndReusedForTheNextError)
{
    CallSettings settings;
    settings.configure();
    IncomingCallsHandler* handler = settings.handler();
    ASSERT_TRUE(handler);
    // configure() builds the page without activating it, so for the handler another page is on
    // screen. This is the state in which an error opens the window.
    EXPECT_FALSE(handler->getActive());

    // No error, no window.
    settings.service(Kind::DoNotDisturb)->serverReportsError(-1, QString());
    settle();
    EXPECT_FALSE(handler->warningWindow());

    settings.service(Kind::DoNotDisturb)->serverReportsError(7, QStringLiteral("<i>Busy</i>"));
    settle();
    // Guarded, because the end of the test checks that the window has been deleted, which a plain
    // pointer could not tell.
    QPointer<Dialogs::MessageWindow> window = handler->warningWindow();
    ASSERT_TRUE(window);
    // The window takes its title from the description of the switch that failed first. The later
    // error of the anonymous call switch must not change it.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Disable notifications on this device"));
    EXPECT_TRUE(window->isVisible());

    // A second error, of the other switch: the same window again, its texts unchanged.
    window->hide();
    settings.service(Kind::AnonymousCallRejection)->serverReportsError(8, QStringLiteral("Other"));
    settle();
    EXPECT_EQ(handler->warningWindow(), window.data());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Disable notifications on this device"));

    // The page goes: its window with it.
    settings.model.reset();
    settle();
    EXPECT_FALSE(window);
}

TEST(CallSettingsPage, SwitchGoesWithItsServiceEvenWhileWaiting)
{
    CallSettings settings;
    settings.configure();
    // Guarded, since the switch is expected to be deleted during the test.
    QPointer<SettingsItem> dnd = settings.switchOf(S::IncomingCallDoNotDisturb);
    ASSERT_TRUE(dnd);
    dnd->setOn(true);
    EXPECT_TRUE(dnd->isWaiting());
    // The request from the toggle above is still open here. settle() then lets both the row's
    // deletion and anything left of that request run, so that an answer for a deleted row would
    // show up as a crash.
    settings.server().removeService(Kind::DoNotDisturb);
    settle();
    EXPECT_FALSE(dnd);
    // The anonymous rejection switch stays and still works.
    SettingsItem* anonymous = settings.switchOf(S::IncomingCallAnonymousCallRejection);
    ASSERT_TRUE(anonymous);
    anonymous->setOn(true);
    settle();
    EXPECT_TRUE(anonymous->isOn());
}

TEST(CallSettingsPage, SwitchesFollowTheSessionsStateFromTheNextChangeOn)
{
    CallSettings settings;
    settings.configure();
    SettingsItem* dnd = settings.switchOf(S::IncomingCallDoNotDisturb);
    ASSERT_TRUE(dnd);
    // The enabler is a child of the handler. The test emits its signal itself, so no real session
    // state has to change to switch the rows off and on.
    auto* enabler = settings.handler()->findChild<Utils::SessionStateWatcherEnabler*>();
    ASSERT_TRUE(enabler);
    EXPECT_EQ(enabler->type(), 2);
    // Nothing has reported a session state yet, and the row starts as enabled. A state is applied
    // to the rows when the enabler next signals a change, not at the time the page is built.
    EXPECT_TRUE(dnd->isEnabled());
    emit enabler->sessionEnabled(false);
    EXPECT_FALSE(dnd->isEnabled());
    emit enabler->sessionEnabled(true);
    EXPECT_TRUE(dnd->isEnabled());

    // A null row is ignored.
    enabler->connect(static_cast<SettingsItem*>(nullptr));
}

// The handler is asked directly with items made on the spot, so texts can be checked for rows that
// the page does not show for this session.
TEST(CallSettingsPage, TextsByTextId)
{
    CallSettings settings({Kind::DoNotDisturb});
    settings.configure();
    IncomingCallsHandler* handler = settings.handler();
    ASSERT_TRUE(handler);
    UiTest::LogCapture log;
    struct Case {
        T::Value id;
        QString description;
        QString inactive;
    };
    // An empty inactive text means that the id has no special wording for the off state. None is a
    // known id with empty texts, unlike the unknown id further down, which is logged.
    const QList<Case> cases = {
        {T::CallForwardingWhenUnreachable, "When Not Reachable", ""},
        {T::CallForwarding, "Redirect incoming calls", "OFF - Call options not configured"},
        {T::SimultaneousRing, "Simultaneous Ring", "OFF - Ring number not selected"},
        {T::FerrowAnywhere, "Ferrow Anywhere", "OFF - Location not enabled"},
        {T::FerrowAnywhereHelpText,
         QString::fromUtf8("Use your selected phones (\u201cLocations\u201d) as an extension of your business phone "
                           "number and dial plan."),
         ""},
        {T::None, "", ""},
    };
    for (const Case& c : cases) {
        SettingsItem item(SettingsItemType::Label, handler, c.id, nullptr);
        EXPECT_EQ(handler->getDescriptionText(item, false), c.description) << int(c.id);
        EXPECT_EQ(handler->getInactiveText(item), c.inactive) << int(c.id);
    }
    // Covers the whole loop: both getters, called without the silent flag for every id in the
    // table, must not log a critical line.
    EXPECT_EQ(log.lines(QtCriticalMsg).size(), 0);

    // No remote office service: empty number, the write accepted and dropped.
    SettingsItem remote(SettingsItemType::InputField, handler, T::RemoteOfficeNumber, nullptr);
    EXPECT_TRUE(handler->getText(remote, false).isEmpty());
    EXPECT_TRUE(handler->setText(remote, QStringLiteral("5551234")));
    // An unknown id: logged unless silent.
    SettingsItem other(SettingsItemType::Label, handler, T::Languages, nullptr);
    // The flag set to true suppresses the log line but not the empty result. The same call with
    // false, below, adds exactly one critical line, so the count goes from 0 to 1.
    EXPECT_TRUE(handler->getDescriptionText(other, true).isEmpty());
    EXPECT_EQ(log.lines(QtCriticalMsg).size(), 0);
    EXPECT_TRUE(handler->getDescriptionText(other, false).isEmpty());
    EXPECT_EQ(log.lines(QtCriticalMsg).size(), 1);
    // An unknown id is refused with false, whereas the remote office number above returns true
    // although no service takes the value.
    EXPECT_FALSE(handler->setText(other, QStringLiteral("x")));

    // The item has no text of its own. Its error text is looked up through the handler by the
    // error id alone, so the two ids are independent of each other.
    SettingsItem simultaneous(SettingsItemType::Label, handler, T::None, nullptr);
    simultaneous.setErrorTextId(T::SimultaneousRingNoNumberError);
    EXPECT_EQ(simultaneous.getErrorText(), QStringLiteral("Phone number is required to activate Simultaneous Ring"));
}

// ---- The forwarding item

TEST(CallForwardingItem, ReadsAndWritesItsService)
{
    // The three numbers are read back below as the current rings, 5, and the allowed range, 2 to
    // 9.
    Ulm::Services::CallForwardingNoAnswerObject noAnswer(nullptr, 5, 2, 9);
    CallForwardingItem item(SettingsItemType::CallForwarding, nullptr, T::CallForwardingWhenUnanswered, &noAnswer,
                            nullptr);
    QSignalSpy numbers(&item, &CallForwardingItem::forwardToPhoneNumberChanged);
    QSignalSpy rings(&item, &CallForwardingItem::numberOfRingsChanged);
    EXPECT_TRUE(item.useNumberOfRings());
    // The item hands out the rings as text while the service keeps a number, so the conversion
    // happens in the item in both directions.
    EXPECT_EQ(item.getNumberOfRings(), QStringLiteral("5"));
    EXPECT_EQ(item.getNumberOfRingsRangeMin(), 2);
    EXPECT_EQ(item.getNumberOfRingsRangeMax(), 9);

    item.setForwardToPhoneNumber(QStringLiteral("+15550100"));
    EXPECT_EQ(noAnswer.getForwardToPhoneNumber(), QStringLiteral("+15550100"));
    EXPECT_EQ(numbers.count(), 1);
    item.setNumberOfRings(QStringLiteral("7"));
    EXPECT_EQ(noAnswer.getNumberOfRings(), 7);
    ASSERT_EQ(rings.count(), 1);
    EXPECT_EQ(rings.at(0).at(0).toString(), QStringLiteral("7"));
    // Not a number: 0, as the item passes it on unchecked.
    item.setNumberOfRings(QStringLiteral("lots"));
    // The result 0 lies outside the range of 2 to 9. The range is offered to the control but not
    // enforced by the item, so limiting the input is up to whoever calls the setter.
    EXPECT_EQ(noAnswer.getNumberOfRings(), 0);
}

TEST(CallForwardingItem, OtherKindsHaveNoRingsAndAGoneServiceReadsEmpty)
{
    // Made on the heap so that the test can delete it while the item still refers to it.
    auto* always = new Ulm::Services::CallSettingsObject(Kind::ForwardAlways);
    always->setForwardToPhoneNumber(QStringLiteral("5550001"));
    CallForwardingItem item(SettingsItemType::CallForwarding, nullptr, T::CallForwardingAlways, always, nullptr);
    EXPECT_FALSE(item.useNumberOfRings());
    EXPECT_EQ(item.getNumberOfRingsRangeMax(), 0);
    EXPECT_EQ(item.getForwardToPhoneNumber(), QStringLiteral("5550001"));

    // From here on the item has no service. Its getters must fall back to empty text, false and 0,
    // and its setters must drop the value; none of them may touch the deleted object.
    delete always;
    EXPECT_TRUE(item.getForwardToPhoneNumber().isEmpty());
    EXPECT_TRUE(item.getNumberOfRings().isEmpty());
    EXPECT_FALSE(item.useNumberOfRings());
    EXPECT_EQ(item.getNumberOfRingsRangeMin(), 0);
    item.setForwardToPhoneNumber(QStringLiteral("1"));
    item.setNumberOfRings(QStringLiteral("3"));
    EXPECT_TRUE(item.getForwardToPhoneNumber().isEmpty());
}

// ---- The carrier settings view on a real main window

const char kViewRoot[] = R"(
import QtQuick 2.15
import "qrc:/modules/Quillon/Controls/Settings/"
import "qrc:/windows/SettingsWindow/"
Item {
    width: 900
    height: 900
    property alias showSettings: loader.active
    property alias showSettingsWindow: windowLoader.active
    property var container: loader.item ? loader.item : windowLoader.item
    Loader {
        id: loader
        anchors.fill: parent
        active: false
        sourceComponent: KorvelSettingsContainer { model: testSettingsModel }
    }
    Loader {
        id: windowLoader
        anchors.fill: parent
        active: false
        sourceComponent: SettingsWindow { settingsModel: testSettingsModel }
    }
}
)";

// The program's QML types, registered before the main window loads its page.
struct QmlTypesRegistered {
    // Registration sits in a base class because base classes are constructed in the order they are
    // listed. Work placed in the body of a derived constructor would run only after the
    // SessionWindow base had been built.
    QmlTypesRegistered() { registerQmlTypes(); }
};

// A main window whose page is replaced by the small root above, with one loader for the carrier's
// container and one for the generic settings window. Both start inactive, so a test can prepare
// the model and the log capture before any row is created. Keep QmlTypesRegistered as the first
// base.
struct SettingsView : QmlTypesRegistered, UiTest::SessionWindow {
    // media: configuration value 125, which lists the Audio/Video page.
    explicit SettingsView(bool callSettings = true, bool media = false)
        : UiTest::SessionWindow([callSettings, media](Ulm::Sessions::SessionManagerBase* s) {
            // This callback belongs to the SessionWindow base, and the members of this struct do
            // not exist while that base is being built. It therefore uses the passed session and
            // the two copied flags, and must not touch the model. With value 238 false, the call
            // settings page is not listed.
            s->getConfiguration()->setValue(238, callSettings);
            if (media)
                s->getConfiguration()->setValue(125, true);
            s->getCallSettingsHandler()->addService(Kind::DoNotDisturb);
            s->getCallSettingsHandler()->addService(Kind::AnonymousCallRejection);
            s->getCallSettingsHandler()->setReady();
        })
    {
        // The model is filled before it is given to the QML context, and both happen before the
        // root is loaded, because the root refers to it by the name testSettingsModel.
        model->configure(Utils::Settings::SettingsConfig(session), false);
        window->setContextProperty(QStringLiteral("testSettingsModel"), model.get());
        const QString path = QString::fromStdString((dir / "Root.qml").string());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(kViewRoot);
        // Closing flushes the text to disk before loadQML() reads it. If the file could not be
        // opened, nothing was written and the load cannot succeed, which the tests catch by
        // asserting loaded.
        file.close();
        loaded = window->loadQML(path, false);
        window->resize(900, 900);
        window->show();
        // Kept as a flag rather than checked here. Tests that send mouse clicks or keys assert it,
        // because those need a window on screen; the others assert only that the root was loaded.
        exposed = QTest::qWaitForWindowExposed(window.get());
    }
    // Both loaders are emptied while the model is still alive. The members are destroyed after
    // this body, and bindings of a view that was still loaded would then refer to a deleted model.
    ~SettingsView()
    {
        showSettings(false);
        if (root())
            root()->setProperty("showSettingsWindow", false);
        settle();
    }
    QObject* root() const { return window->rootObject(); }
    void showSettings(bool show)
    {
        if (root())
            root()->setProperty("showSettings", show);
        // The loader creates or drops its item when the property is set; the event rounds finish
        // what that posts, in particular the deletion of the old view.
        settle();
    }
    // Whichever loader has an item supplies the container, the carrier's first if both had one.
    // With both inactive the result is null, and named() then finds nothing.
    QObject* container() const { return root() ? root()->property("container").value<QObject*>() : nullptr; }
    // The visible items of that name under the container, through the item tree (rows made by
    // repeaters have no QObject parent).
    QList<QQuickItem*> named(const QString& name) const
    {
        QList<QQuickItem*> found;
        QList<QQuickItem*> open;
        if (auto* c = qobject_cast<QQuickItem*>(container()))
            open << c;
        // A breadth-first walk: items are taken from the front and their children added at the
        // back. The result is ordered by depth in the tree and not by position on screen, so
        // taking the first one is sound for a name that occurs once or for rows of equal depth.
        while (!open.isEmpty()) {
            QQuickItem* item = open.takeFirst();
            // Skipping a hidden item skips everything below it too, since a child of a hidden item
            // is not visible either. This is what lets the tests read an empty result as "not
            // shown", even where the item exists.
            if (!item->isVisible())
                continue;
            if (item->objectName() == name)
                found << item;
            open << item->childItems();
        }
        return found;
    }

    TestSupport::TempDir dir{"tessel-settings-view"};
    // As a member it is destroyed before the SessionWindow base, so the window and the session
    // outlive it.
    std::unique_ptr<SettingsModel> model = std::make_unique<SettingsModel>(nullptr);
    bool loaded = false;
    bool exposed = false;
};

TEST(CarrierSettingsView, ActivatesGeneralOrTheRememberedPageAndInvalidWhenGone)
{
    SettingsView view;
    ASSERT_TRUE(view.loaded);
    // No page is active yet: the view shows General.
    view.showSettings(true);
    ASSERT_TRUE(view.container());
    EXPECT_EQ(view.model->activePageType(), P::General);
    view.showSettings(false);
    // No page is active; the model still knows which one was.
    EXPECT_EQ(view.model->activePage(), nullptr);

    // Activated before the view is loaded, so the view finds an active page and must keep it
    // instead of falling back to General.
    view.model->activatePage(P::IncomingCalls);
    view.showSettings(true);
    EXPECT_EQ(view.model->activePageType(), P::IncomingCalls);
    EXPECT_TRUE(view.model->activePage());
    EXPECT_TRUE(view.warnings.isEmpty()) << view.warnings.join('\n').toStdString();
    view.showSettings(false);
    EXPECT_EQ(view.model->activePage(), nullptr);
    // The handler goes inactive together with the page. Were it left active, a later error would
    // be treated as visible on the row and the warning window would not open.
    EXPECT_FALSE(view.model->page(P::IncomingCalls)->findChild<IncomingCallsHandler*>()->getActive());
}

TEST(CarrierSettingsView, GeneralPageShowsTheProfileAndItsEditModeHidesTheOtherSections)
{
    SettingsView view;
    ASSERT_TRUE(view.loaded);
    auto* own = view.session->contactsManager()->getOwnContact();
    ASSERT_TRUE(own);
    // Set before the view is shown, so the profile is built with a company and without a position;
    // the expectations below check one line of each kind.
    own->setNameCompany(QStringLiteral("Example Co"));
    own->setNamePosition(QString());
    view.showSettings(true);
    ASSERT_EQ(view.model->activePageType(), P::General);
    // The extra parentheses are needed because the macro would otherwise split its arguments at
    // the comma inside the braces.
    ASSERT_EQ(sectionTypes(view.model->page(P::General)), (QList<S::Value>{S::UserProfile, S::CallingWindow}));

    const QList<QQuickItem*> profiles = view.named(QStringLiteral("korvelSettingsUserProfile"));
    ASSERT_EQ(profiles.size(), 1);
    QQuickItem* profile = profiles.first();
    // The height in view mode, and the measure for edit mode further down, which must come out
    // larger.
    EXPECT_EQ(profile->height(), 192);
    EXPECT_EQ(view.named(QStringLiteral("profileViewMode")).size(), 1);
    // No picture: the initials avatar; a company line but no empty position line.
    EXPECT_EQ(view.named(QStringLiteral("profileAvatar")).size(), 1);
    EXPECT_TRUE(view.named(QStringLiteral("profilePicture")).isEmpty());
    ASSERT_EQ(view.named(QStringLiteral("profileCompany")).size(), 1);
    EXPECT_EQ(view.named(QStringLiteral("profileCompany")).first()->property("text").toString(), "Example Co");
    EXPECT_TRUE(view.named(QStringLiteral("profilePosition")).isEmpty());
    EXPECT_EQ(view.named(QStringLiteral("profileName")).first()->property("text").toString(),
              own->getDisplayName());
    // The calling-window section shows beside the profile.
    const int switches = view.named(QStringLiteral("settingsSwitch")).size();
    EXPECT_GE(switches, 3);
    EXPECT_TRUE(view.named(QStringLiteral("settingsVersionLine")).size() == 1);

    // Edit: the editor in place of the view, the page's other sections hidden.
    QMetaObject::invokeMethod(profile, "enterEditMode");
    settle();
    EXPECT_EQ(view.named(QStringLiteral("profileEditMode")).size(), 1);
    EXPECT_EQ(view.named(QStringLiteral("setupDeviceAndProfile")).size(), 1);
    // Hiding the other sections goes through this property of the main window, so it has to be
    // true again after leaving edit mode or the General page would stay empty apart from the
    // profile.
    EXPECT_FALSE(view.window->property("generalSettingSectionsVisible").toBool());
    EXPECT_TRUE(view.named(QStringLiteral("settingsSwitch")).isEmpty());
    EXPECT_GT(profile->height(), 192);

    // Cancel: the view again, and the sections with it.
    QMetaObject::invokeMethod(profile, "leaveEditMode");
    settle();
    EXPECT_EQ(view.named(QStringLiteral("profileViewMode")).size(), 1);
    EXPECT_TRUE(view.window->property("generalSettingSectionsVisible").toBool());
    EXPECT_EQ(view.named(QStringLiteral("settingsSwitch")).size(), switches);

    // The main window asks to edit the emergency address.
    emit view.window->shouldEditE911AdressChanged();
    settle();
    EXPECT_EQ(view.named(QStringLiteral("profileEditMode")).size(), 1);
    QMetaObject::invokeMethod(profile, "leaveEditMode");
    settle();
    // The warnings are collected from the moment the window is built, so this one check at the end
    // covers all the steps above.
    EXPECT_TRUE(view.warnings.isEmpty()) << view.warnings.join('\n').toStdString();
}

TEST(CarrierSettingsView, EachItemTypeGetsItsControl)
{
    SettingsView view;
    ASSERT_TRUE(view.loaded);
    // Installed before the view is shown, because a missing control is logged while the rows are
    // being created.
    UiTest::LogCapture log;
    view.model->activatePage(P::IncomingCalls);
    view.showSettings(true);
    // One switch for each of the two services that the fixture adds.
    EXPECT_EQ(view.named("settingsSwitch").size(), 2);
    EXPECT_EQ(view.named("korvelCallForwarding").size(), 1);
    EXPECT_EQ(view.named("korvelRespondMessages").size(), 1);
    EXPECT_EQ(view.named("korvelVoicemailSettings").size(), 1);
    EXPECT_FALSE(log.contains(QtDebugMsg, QStringLiteral("no file for type: 16")));
    EXPECT_TRUE(view.warnings.isEmpty()) << view.warnings.join('\n').toStdString();

    // The version line belongs to General only.
    EXPECT_TRUE(view.named(QStringLiteral("settingsVersionLine")).isEmpty());

    // A look at the page.
    QTest::qWait(100);
    // Grabbing the window may give a null image, in which case its area is taken from the screen
    // instead. The picture is saved to the temporary directory for looking at; no expectation
    // compares its contents.
    QImage shot = view.window->grabWindow();
    if (shot.isNull())
        shot = view.window->screen()->grabWindow(view.window->winId()).toImage();
    EXPECT_FALSE(shot.isNull());
    shot.save(QDir::temp().filePath(QStringLiteral("tessel-call-settings-page.png")));
}

TEST(CarrierSettingsView, TypeWithoutControlIsLoggedAndShowsNothing)
{
    SettingsView view;
    ASSERT_TRUE(view.loaded);
    view.model->activatePage(P::IncomingCalls);
    auto* page = view.model->page(P::IncomingCalls);
    ASSERT_TRUE(page);
    SettingsSection* section = page->sections().value(0);
    ASSERT_TRUE(section);
    UiTest::LogCapture log;
    // A shortcut field has no carrier control.
    section->addItem(new SettingsItem(SettingsItemType::ShortcutInputField, nullptr, T::None, section));
    view.showSettings(true);
    // The log line carries the type as a number, here 11, so this expectation depends on the order
    // of the item type enumeration as well as on the wording.
    bool logged = false;
    for (const QString& line : log.lines(QtDebugMsg))
        logged = logged || line.contains(QStringLiteral("no file for type: 11"));
    EXPECT_TRUE(logged);
    // The row without a control must not disturb its neighbours: both switches are still there.
    EXPECT_EQ(view.named("settingsSwitch").size(), 2);
}

// The service detail rows have their controls: a location and a ring number in both sets, a
// conference account in the carrier's; each shows its item's description, on state and value.
TEST(CarrierSettingsView, ServiceDetailRowsGetTheirControls)
{
    struct Case {
        bool carrier;
        SettingsItemType::Value type;
        const char* control;
    };
    // The conference account appears with the carrier's set alone, while the other two types are
    // tried in both. The control name differs per type but not per set.
    const Case cases[] = {
        {true, SettingsItemType::FerrowAnywhereLocation, "settingsFerrowAnywhereLocation"},
        {true, SettingsItemType::SimultaneousRingDetail, "settingsSimultaneousRingDetail"},
        {true, SettingsItemType::ConferenceAccount, "korvelSettingsConferenceAccounts"},
        {false, SettingsItemType::FerrowAnywhereLocation, "settingsFerrowAnywhereLocation"},
        {false, SettingsItemType::SimultaneousRingDetail, "settingsSimultaneousRingDetail"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        SettingsView view;
        ASSERT_TRUE(view.loaded);
        view.model->activatePage(P::IncomingCalls);
        auto* page = view.model->page(P::IncomingCalls);
        ASSERT_TRUE(page);
        SettingsSection* section = page->sections().value(0);
        ASSERT_TRUE(section);
        UiTest::TestPageHandler handler(nullptr);
        handler.texts.insert(T::FerrowAnywhereLocation, QStringLiteral("Office"));
        // Every case uses the same text id, whatever its item type, so the one text "Office" given
        // to the handler serves them all.
        auto* item = new SettingsItem(c.type, &handler, T::FerrowAnywhereLocation, section);
        item->setOn(true);
        section->addItem(item);
        UiTest::LogCapture log;
        if (c.carrier)
            view.showSettings(true);
        else
            view.root()->setProperty("showSettingsWindow", true);
        settle();
        const QList<QQuickItem*> controls = view.named(QString::fromLatin1(c.control));
        ASSERT_EQ(controls.size(), 1);
        // The check box is an inner part of each control and has the same object name in all of
        // them, which lets one block of expectations serve every case.
        QObject* box = controls.first()->findChild<QObject*>(QStringLiteral("settingsDetailCheckBox"));
        ASSERT_TRUE(box);
        EXPECT_EQ(box->property("text").toString(), "Office");
        EXPECT_TRUE(box->property("checked").toBool());
        item->setOn(false);
        // Checked without settle(): the box is bound to the item's state and follows it within the
        // call.
        EXPECT_FALSE(box->property("checked").toBool());
        for (const QString& line : log.lines(QtDebugMsg))
            EXPECT_FALSE(line.contains(QStringLiteral("no file for type: %1").arg(int(c.type)))) << line.toStdString();
        EXPECT_TRUE(view.warnings.isEmpty()) << view.warnings.join('\n').toStdString();
        view.root()->setProperty("showSettingsWindow", false);
        settle();
    }
}

TEST(CarrierSettingsView, SwitchTalksToTheServerAndShowsItsErrorAsText)
{
    SettingsView view;
    ASSERT_TRUE(view.loaded);
    view.model->activatePage(P::IncomingCalls);
    view.showSettings(true);
    ASSERT_TRUE(view.exposed);
    QList<QQuickItem*> switches = view.named("settingsSwitch");
    ASSERT_EQ(switches.size(), 2);
    Ulm::Services::CallSettingsObject* dnd = view.session->getCallSettingsHandler()->getCallSettingsObject(
        Kind::DoNotDisturb);
    ASSERT_TRUE(dnd);

    // The first switch is do not disturb: a click turns the service on.
    QQuickItem* toggle = switches.first();
    // The click goes to the middle of the switch, converted from the item's own coordinates to
    // those of the window.
    QTest::mouseClick(view.window.get(), Qt::LeftButton, Qt::NoModifier,
                      toggle->mapToScene(QPointF(toggle->width() / 2, toggle->height() / 2)).toPoint());
    settle();
    EXPECT_TRUE(dnd->getActive());
    EXPECT_TRUE(toggle->property("checked").toBool());

    // A refused request: the switch goes back and the error shows, markup as text.
    dnd->failNextRequests(403, QStringLiteral("<b>Not allowed</b>"));
    QTest::mouseClick(view.window.get(), Qt::LeftButton, Qt::NoModifier,
                      toggle->mapToScene(QPointF(toggle->width() / 2, toggle->height() / 2)).toPoint());
    settle();
    EXPECT_TRUE(dnd->getActive());
    EXPECT_TRUE(toggle->property("checked").toBool());
    QList<QQuickItem*> errors = view.named("settingsErrorLabel");
    // named() returns visible items, so the count of one also shows that the other switch's row
    // displays no error.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.first()->property("text").toString(), QStringLiteral("<b>Not allowed</b>\nError Code: 403"));
    // Plain text format is what keeps the server's markup from being rendered; the comparison
    // above alone would also pass for a label that interprets it.
    EXPECT_EQ(errors.first()->property("textFormat").toInt(), int(Qt::PlainText));
}

TEST(CarrierSettingsView, ForwardingPanelSavesThroughTheServerAndReadsItBack)
{
    SettingsView view;
    ASSERT_TRUE(view.loaded);
    // The calling service is up.
    Ulm::Sessions::SubSession sip(Ulm::Sessions::SubSession::Sip);
    // The state change is emitted by the test, without a real connection. The assertion that
    // follows makes sure the window took this state as connected, on which the panel's being
    // enabled depends.
    emit view.session->subSessionStateChanged(view.session, &sip, Ulm::Sessions::SubSession::State(3));
    ASSERT_TRUE(view.window->isSipSessionConnected());
    view.model->activatePage(P::IncomingCalls);
    view.showSettings(true);
    QList<QQuickItem*> panels = view.named("korvelCallForwarding");
    ASSERT_EQ(panels.size(), 1);
    QQuickItem* panel = panels.first();
    EXPECT_TRUE(panel->isEnabled());

    // Choice 1 is forwarding of all calls: it goes with the field allCallsNumber and leads to a
    // request of the kind ForwardAlways below.
    QMetaObject::invokeMethod(panel, "choose", Q_ARG(QVariant, 1));
    QQuickItem* field = panel->findChild<QQuickItem*>(QStringLiteral("allCallsNumber"));
    ASSERT_TRUE(field);
    // Two digits are too few, so saving is not offered.
    QMetaObject::invokeMethod(field, "setNumber", Q_ARG(QVariant, QStringLiteral("55")));
    EXPECT_FALSE(panel->property("saveEnabled").toBool());
    // The space, the dash and the letter are dropped: "214 555-78a78" becomes "2145557878", and
    // with those ten digits saving is offered.
    QMetaObject::invokeMethod(field, "setNumber", Q_ARG(QVariant, QStringLiteral("214 555-78a78")));
    EXPECT_EQ(field->property("number").toString(), QStringLiteral("2145557878"));
    EXPECT_TRUE(panel->property("saveEnabled").toBool());
    QMetaObject::invokeMethod(panel, "save");
    settle();

    Ulm::Controllers::CallSettingsHandler* server = view.session->getCallSettingsHandler();
    // Saving records a request but changes nothing yet. callForwarding() stays true as long as the
    // request is open, and the new state is visible only after applyForwardRequest() has played
    // the server's answer.
    ASSERT_EQ(server->forwardRequests().size(), 1);
    EXPECT_EQ(server->forwardRequests().first().type, Kind::ForwardAlways);
    EXPECT_EQ(server->forwardRequests().first().number, QStringLiteral("2145557878"));
    EXPECT_TRUE(view.window->callForwarding());
    ASSERT_TRUE(server->applyForwardRequest(Kind::ForwardAlways));
    settle();
    EXPECT_FALSE(view.window->callForwarding());
    EXPECT_TRUE(view.window->isForwardAllCalls());
    EXPECT_EQ(view.window->forwardAllCallsNumber(), QStringLiteral("2145557878"));
    // Read back: the panel shows the server's state, and saving it again is not offered.
    EXPECT_EQ(panel->property("chosen").toInt(), 1);
    // The number in the panel now equals the one on the server, so there is nothing left to save.
    EXPECT_FALSE(panel->property("saveEnabled").toBool());
}

TEST(CarrierSettingsView, UpAndDownMoveAlongTheCarriersPages)
{
    SettingsView view;
    ASSERT_TRUE(view.loaded);
    ASSERT_TRUE(view.exposed);
    view.model->activatePage(P::IncomingCalls);
    view.showSettings(true);
    QQuickItem* content = view.named(QStringLiteral("settingsContent")).value(0);
    ASSERT_TRUE(content);
    // The keys are sent to the window and reach the item that has the focus, so without this the
    // page would not change.
    content->forceActiveFocus();
    QObject* selector = view.named(QStringLiteral("korvelPageSelector")).value(0);
    ASSERT_TRUE(selector);
    EXPECT_EQ(selector->property("currentType").toInt(), int(P::IncomingCalls));

    // Alt held: nothing moves.
    QTest::keyClick(view.window.get(), Qt::Key_Down, Qt::AltModifier);
    // Checked before the plain key press, because afterwards a page moved by the Alt press could
    // not be told from the intended move.
    EXPECT_EQ(view.model->activePageType(), P::IncomingCalls);
    QTest::keyClick(view.window.get(), Qt::Key_Down);
    EXPECT_EQ(view.model->activePageType(), P::AddContacts);
    EXPECT_EQ(selector->property("currentType").toInt(), int(P::AddContacts));
    // The contact settings page shows its rows.
    ASSERT_TRUE(view.model->activePage());
    EXPECT_EQ(view.model->activePageType(), P::AddContacts);
    view.model->activatePage(P::IncomingCalls);
    // Looked up and focused again after the page change, as the item found earlier may belong to
    // the page that was shown before.
    content = view.named(QStringLiteral("settingsContent")).value(0);
    ASSERT_TRUE(content);
    content->forceActiveFocus();
    // No Audio/Video page is listed here: Up goes on to General.
    QTest::keyClick(view.window.get(), Qt::Key_Up);
    EXPECT_EQ(view.model->activePageType(), P::General);
}

// Without a call settings page, Down from Audio/Video goes on to the next listed page, and Up
// comes back: no key lands on a page that is not listed.
TEST(CarrierSettingsView, UpAndDownSkipPagesThatAreNotListed)
{
    // The first flag turns the call settings page off and the second lists Audio/Video, which is
    // the reverse of the fixture's defaults.
    SettingsView view(false, true);
    ASSERT_TRUE(view.loaded);
    ASSERT_TRUE(view.exposed);
    QList<int> listed;
    // The listed pages are read from the model's own rows. The assertions below make sure the gap
    // really exists, since otherwise the key presses would prove nothing about skipping.
    for (int row = 0; row < view.model->rowCount(); ++row)
        listed << view.model->index(row, 0).data(SettingsModel::TypeRole).toInt();
    ASSERT_TRUE(listed.contains(int(P::Media)) && listed.contains(int(P::AddContacts)));
    ASSERT_FALSE(listed.contains(int(P::IncomingCalls)));
    view.model->activatePage(P::Media);
    view.showSettings(true);
    QObject* selector = view.named(QStringLiteral("korvelPageSelector")).value(0);
    ASSERT_TRUE(selector);
    QQuickItem* content = view.named(QStringLiteral("settingsContent")).value(0);
    ASSERT_TRUE(content);
    content->forceActiveFocus();
    QTest::keyClick(view.window.get(), Qt::Key_Down);
    EXPECT_EQ(view.model->activePageType(), P::AddContacts);
    EXPECT_TRUE(view.model->activePage());
    EXPECT_EQ(selector->property("currentType").toInt(), int(P::AddContacts));
    content = view.named(QStringLiteral("settingsContent")).value(0);
    ASSERT_TRUE(content);
    content->forceActiveFocus();
    QTest::keyClick(view.window.get(), Qt::Key_Up);
    EXPECT_EQ(view.model->activePageType(), P::Media);
    EXPECT_EQ(selector->property("currentType").toInt(), int(P::Media));
    EXPECT_TRUE(view.warnings.isEmpty()) << view.warnings.join('\n').toStdString();
}

// The page list picks each page's icon by the page's type, also when a Services page is listed
// among the carrier's pages.
TEST(CarrierSettingsView, PageIconsFollowThePageTypes)
{
    registerQmlTypes();
    // Declared before the engine and the selector, so it is destroyed last and the selector is
    // deleted while its window still exists.
    QQuickWindow window;
    window.resize(300, 700);
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(import QtQuick 2.15
import "qrc:/modules/Quillon/Controls/Settings/"
KorvelPageSelector {
    width: 240
    height: 600
    model: ListModel {
        ListElement { type: 0; title: "General" }
        ListElement { type: 1; title: "Audio/Video" }
        ListElement { type: 2; title: "Call settings" }
        ListElement { type: 5; title: "Services" }
        ListElement { type: 9; title: "Contacts" }
        ListElement { type: 7; title: "Advanced" }
    }
})",
                      QUrl(QStringLiteral("qrc:/PageIconsTest.qml")));
    std::unique_ptr<QObject> selector(component.create());
    ASSERT_TRUE(selector) << component.errorString().toStdString();
    // This sets the visual parent only, which the item needs to be shown in the window. Ownership
    // stays with the unique_ptr.
    qobject_cast<QQuickItem*>(selector.get())->setParentItem(window.contentItem());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    settle();
    // The types in the list are 0, 1, 2, 5, 9 and 7, so from the fourth row on the type differs
    // from the row number. An icon chosen by row would be wrong there. Types 5 and 7 share the
    // same icon.
    const QStringList expected = {"icon-basic-settings", "icon-media", "icon-incoming-call",
                                  "icon-advanced-settings", "icon-bubble-add-contact", "icon-advanced-settings"};
    // The rows in list order (the delegates are the list's content items).
    QList<QQuickItem*> icons;
    // The same walk as in SettingsView::named(), but without leaving out hidden items, and
    // starting at the selector because there is no container here.
    QList<QQuickItem*> open{qobject_cast<QQuickItem*>(selector.get())};
    while (!open.isEmpty()) {
        QQuickItem* item = open.takeFirst();
        if (item->objectName() == QLatin1String("pageIcon"))
            icons << item;
        open << item->childItems();
    }
    // The order of child items need not be the order of the rows, so the icons are sorted by their
    // vertical position in the window before being compared with the expected list.
    std::sort(icons.begin(), icons.end(), [](QQuickItem* a, QQuickItem* b) {
        return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y();
    });
    // Must hold before the loop, which uses the row number as an index into both lists.
    ASSERT_EQ(icons.size(), expected.size());
    for (int row = 0; row < icons.size(); ++row)
        EXPECT_TRUE(icons.at(row)->property("source").toString().contains(expected.at(row) + ".png"))
            << row << " " << icons.at(row)->property("source").toString().toStdString();
}

TEST(GenericSettingsView, SettingsWindowShowsTheGenericControlsOnly)
{
    SettingsView view;
    ASSERT_TRUE(view.loaded);
    UiTest::LogCapture log;
    view.model->activatePage(P::IncomingCalls);
    view.root()->setProperty("showSettingsWindow", true);
    settle();
    ASSERT_TRUE(view.container());
    EXPECT_EQ(view.model->activePageType(), P::IncomingCalls);
    EXPECT_EQ(view.named("settingsSwitch").size(), 2);
    // The carrier's panels have no control in the generic set.
    for (int type : {31, 32, 43}) {
        bool logged = false;
        for (const QString& line : log.lines(QtDebugMsg))
            logged = logged || line.contains(QStringLiteral("no file for type: %1").arg(type));
        EXPECT_TRUE(logged) << type;
    }
    EXPECT_TRUE(view.named("korvelCallForwarding").isEmpty());
    EXPECT_TRUE(view.warnings.isEmpty()) << view.warnings.join('\n').toStdString();
    view.root()->setProperty("showSettingsWindow", false);
    settle();
    // Closing the generic window ends the active page just as closing the carrier's container
    // does.
    EXPECT_EQ(view.model->activePage(), nullptr);
}

// The main window's own settings view: shown with the settings, gone with them.
struct SettingsModelFirst {
    // The model lives in a base class so that it exists before the SessionWindow base, which is
    // given its address and whose callback configures it. As an ordinary member of the derived
    // struct it would be built too late; as the first base it is also destroyed after the window.
    SettingsModelFirst() { registerQmlTypes(); }
    SettingsModel model{nullptr};
};

struct MainWindowSettings : SettingsModelFirst, UiTest::SessionWindow {
    MainWindowSettings()
        : UiTest::SessionWindow(
            [this](Ulm::Sessions::SessionManagerBase* s) {
                s->getConfiguration()->setValue(238, true);
                s->getCallSettingsHandler()->addService(Kind::DoNotDisturb);
                s->getCallSettingsHandler()->setReady();
                // The model is configured here because this is where the session is first
                // available. The captured this pointer is used for the model alone, which is
                // already built, unlike anything in a later base.
                model.configure(SettingsConfig(s), false);
            },
            &model)
    {
    }
};

TEST(MainWindowSettingsView, ShowsTheCallSettingsPageAndLeavesNoPageActive)
{
    MainWindowSettings w;
    ASSERT_TRUE(w.activate());
    // Chosen before the settings view is shown, so the view has to open on this page and not on
    // General.
    w.model.activatePage(P::IncomingCalls);
    w.window->setActiveView(QStringLiteral("oldSettingsView"));
    settle();
    QQuickItem* root = w.window->rootObject();
    ASSERT_TRUE(root);
    // The loader belongs to the main window's page and stays there between views. It is its item
    // that comes and goes, which is what the checks before and after the view change look at.
    auto* container = root->findChild<QQuickItem*>(QStringLiteral("settingsContainerLoader"));
    ASSERT_TRUE(container);
    QObject* view = container->property("item").value<QObject*>();
    ASSERT_TRUE(view);
    EXPECT_EQ(w.model.activePageType(), P::IncomingCalls);
    EXPECT_TRUE(w.model.activePage());

    // A look at it.
    w.window->resize(1000, 700);
    w.window->show();
    // A window that does not appear skips the picture without failing the test, unlike the tests
    // that need it for clicks.
    if (QTest::qWaitForWindowExposed(w.window.get())) {
        QTest::qWait(100);
        QImage shot = w.window->grabWindow();
        if (shot.isNull())
            shot = w.window->screen()->grabWindow(w.window->winId()).toImage();
        shot.save(QDir::temp().filePath(QStringLiteral("tessel-main-window-settings.png")));
    }

    w.window->setActiveView(QStringLiteral("contactsView"));
    settle();
    EXPECT_FALSE(container->property("item").value<QObject*>());
    EXPECT_EQ(w.model.activePage(), nullptr);
    // Back: the page it showed.
    w.window->setActiveView(QStringLiteral("oldSettingsView"));
    settle();
    // The page is not activated again by the test. The model kept its type while no page was
    // active, and the new view uses that.
    EXPECT_EQ(w.model.activePageType(), P::IncomingCalls);
    EXPECT_TRUE(w.model.activePage());
    // Only warnings that mention Settings count here; others from the main window's page do not
    // fail this test.
    EXPECT_TRUE(w.warnings.filter(QStringLiteral("Settings")).isEmpty()) << w.warnings.join('\n').toStdString();
}

} // namespace
