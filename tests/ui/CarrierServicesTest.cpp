// The main window's carrier service pages against the scripted carrier of the stand-in client:
// the emergency address and the user's profile (retrieval, update, suggestions, the confirmation
// on a new network) and the registered devices (list, removal, removal of this device). The last
// cases run the real application in child processes with their own home folder.
#include "outside/ulm/Client.h"
#include "outside/ulm/Communications/KrMessageHandler.h"
#include "outside/ulm/Communications/KrVvmHandler.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/KrwProvision/krwE911ChangeHandler.h"
#include "outside/ulm/LoginHandler.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/ApplicationSettings.h"
#include "outside/ulm/Setting/Settings.h"
#include "tests/support/TempDir.h"
#include "tests/ui/ChildProcess.h"
#include "tests/ui/LogCapture.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/TesselApplication.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/libqml/components/LoginWindow.h"
#include "ui/pc/libqml/components/MainWindow.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonObject>
#include <QQuickItem>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

using Status = Utils::Settings::GeneralPageHandler::E911AddressStatus;
using Address = QHash<QString, QString>;
using Ulm::KrwProvision::krwE911ChangeHandler;
using Ulm::Setting::Settings;
using UiTest::check;
using UiTest::finish;
using UiTest::waitFor;

// The key under which the stored user information hash is read straight from the application
// settings, so a test can look at exactly which keys were saved without going through the typed
// getters.
const int kUserInfo = 108;

// A root QML item that records the dialogs the window raises and the root functions it calls.
const char* const kRecordingRoot = R"(
import QtQuick 2.15
Item {
    property var dialogs: []
    property int scrolls: 0
    function showBackendConfirmation(tag, title, text, confirmText, cancelText, icon, width, height) {
        dialogs.push([tag, title, text, confirmText, cancelText, icon, width, height].join("|"))
    }
    function showSettingsAndScrollE911Section() { ++scrolls }
    // What a settings page bound to the window would show.
    readonly property var deviceRows: rootWindow.registeredDevicesList.map(function (row) {
        return row.DevName + (row.deactivateAll ? " [all]" : "") })
    readonly property bool devicesBusy: rootWindow.isFetchingRegisteredDevices
    readonly property string shownStreet: rootWindow.streetName
    readonly property int shownStatus: rootWindow.e911AddressStatus
}
)";

// Gives queued replies their turn without waiting for a condition. The number of rounds is fixed,
// so a reply that starts another request, such as the new list fetch after a removal, is also
// worked off, but a timer that is not yet due is not awaited.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// The carrier's answers as the window receives them: each status announced, each error shown.
struct Recorder {
    explicit Recorder(QML::MainWindow& window)
    {
        // The status is read back at the moment of the signal, so the list holds one entry per
        // announcement. A status that is set without a signal leaves no entry here, and the tests
        // compare it separately through e911AddressStatus().
        QObject::connect(&window, &QML::MainWindow::e911AddressStatusChanged, [this, &window] {
            statuses << int(window.e911AddressStatus());
        });
        QObject::connect(&window, &QML::MainWindow::showKrwError,
                         [this](QString code, QString status, Ulm::KrwNetwork::Enums::KrwRequestType type) {
                             // Code, status and request type are joined with bars, and empty parts
                             // keep their bar: code 17 without a status for type 10 becomes
                             // "17||10", and an empty code with status 500 becomes "|500|10".
                             errors << QStringLiteral("%1|%2|%3").arg(code, status).arg(int(type));
                         });
    }
    QList<int> statuses;
    QStringList errors;
};

// A client with one session and a main window over it (made after prepare ran on the client),
// with the recording root.
struct Carrier {
    // The prepare function runs before the window exists because the window sends its first
    // address retrieval while it is being made, so a scripted answer has to be in place by then.
    // Passing false for settle_ leaves that first reply undelivered, which lets a test look at the
    // state in between or send something before it arrives.
    explicit Carrier(const std::function<void(Ulm::Client&)>& prepare = {}, bool settle_ = true)
        : client(new Ulm::Client(nullptr, nullptr))
    {
        client->setConfig(std::make_unique<Ulm::Configuration::Config>());
        session = client->openSession(Ulm::Sessions::SessionParts());
        windows.reset(new Utils::CommunicationsWindowManager(session));
        factory.reset(new Providers::Factory(session, session->contactsManager(), windows.get(),
                                             session->ftController()));
        if (prepare)
            prepare(*client);
        // Made last, since it is handed plain pointers to the client, the factory and the window
        // manager and therefore relies on them living longer than it does.
        window.reset(new QML::MainWindow(client.get(), factory.get(), nullptr, windows.get(), nullptr, false));
        const QString path = QString::fromStdString((dir / "Root.qml").string());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(kRecordingRoot);
        // Closing flushes the buffered text to disk. Loading the path before that could read an
        // empty or partial document.
        file.close();
        // A fatal ASSERT returns from the enclosing function and so cannot be used in a
        // constructor. A failed load is recorded here and the test goes on.
        EXPECT_TRUE(window->loadQML(path, false));
        if (settle_)
            settle();
    }
    ~Carrier()
    {
        // Reverse order of construction: the window goes before the factory, the window manager
        // and the client it points to. The session is a plain pointer obtained from the client and
        // is not deleted here.
        window.reset();
        factory.reset();
        windows.reset();
        client.reset();
        // Objects handed to deleteLater are not removed by processEvents outside a running event
        // loop, so their deletion is delivered explicitly. Otherwise they would live on into the
        // next case.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Each entry is one showBackendConfirmation call with its eight arguments joined by bars, in
    // the order in which the window raised them.
    QStringList dialogs() const { return window->rootObject()->property("dialogs").toStringList(); }
    Ulm::Contacts::OwnContact* own() const { return session->contactsManager()->getOwnContact(); }
    // Sends a complete profile whose address is the same as kHome. Only the display name, the
    // device name and the partial flag vary, as those are the parts on which tests need a
    // difference.
    void update(const QString& displayName = QStringLiteral("Ada Park"), const QString& device = QStringLiteral("Desk"),
                bool partial = false)
    {
        window->updateUserProfile(displayName, "Dr", "Jr", "Ada", "M", "Park", "Example", "Engineer", device, "12",
                                  "Main St", "Suite 4", "Springfield", "IL", "62701", partial);
    }

    // Declared first and so destroyed last: the folder with Root.qml outlives the window that
    // loaded it.
    TestSupport::TempDir dir{"tessel-carrier"};
    std::unique_ptr<Ulm::Client> client;
    Ulm::Sessions::SessionManagerBase* session = nullptr;
    std::unique_ptr<Utils::CommunicationsWindowManager> windows;
    std::unique_ptr<Providers::Factory> factory;
    std::unique_ptr<QML::MainWindow> window;
};

// The settings and the address change handler are shared by the whole process, not owned by a
// Carrier. Both are reset before and after each test, so that a stored name, a saved network or a
// handler status does not carry over into the next one.
class CarrierServices : public ::testing::Test {
protected:
    void SetUp() override
    {
        Settings::reset();
        krwE911ChangeHandler::getInstance()->reset();
    }
    void TearDown() override
    {
        Settings::reset();
        krwE911ChangeHandler::getInstance()->reset();
    }
};

// Uses the key names of the carrier's replies. The user information stores the number and the road
// as streetNumber and streetName instead. The handler's one-line form of this address is "12 Main
// St, Suite 4, Springfield, IL 62701".
const Address kHome{{"houseNumber", "12"}, {"road", "Main St"}, {"location", "Suite 4"},
                    {"city", "Springfield"}, {"state", "IL"},    {"zip", "62701"}};

// A reply that did arrive, with a numeric result code. In the update cases type 10 with code 13025
// leads to status 5, with or without alternatives, while code 17 counts as a refusal and leads to
// status 6 plus one error.
Ulm::Client::E911Answer answer(int type, int code, const QList<Address>& alternatives = {})
{
    Ulm::Client::E911Answer a;
    a.requestType = type;
    a.errCode = code;
    a.alternatives = alternatives;
    return a;
}

// A request that failed as a whole. Code and status are text here, unlike the number in answer(),
// so a test can also pass an empty code or one that is no number, such as "x<b>".
Ulm::Client::E911Answer failure(int type, const QString& code, const QString& status)
{
    Ulm::Client::E911Answer a;
    a.failed = true;
    a.requestType = type;
    a.errorCode = code;
    a.statusCode = status;
    return a;
}

// ---- Emergency address: reply sequences

TEST_F(CarrierServices, AddressRepliesMoveTheStatusAndReportErrorsOnce)
{
    // The statuses are those announced by signal, and finalStatus is the one read back at the end.
    // They are kept apart because they may differ: an error of another request type announces only
    // 3 while the window ends at 6.
    struct Case {
        const char* name;
        std::function<void(Carrier&)> act;
        QList<int> statuses;
        QStringList errors;
        int finalStatus;
    };
    // As the cases show, a retrieval announces 1 when sent and 2 when answered, and an update
    // announces 3 when sent. After that come 4 for acceptance, 5 for a 13025 reply and 6 for an
    // error. A successful retrieval followed by a failing update therefore gives 1, 2, 3, 6.
    const Case cases[] = {
        {"retrieval", [](Carrier& c) { c.client->setRegisteredE911Address(kHome); c.window->fetchE911Address(); },
         {1, 2}, {}, 2},
        {"retrieval fails",
         [](Carrier& c) {
             c.client->scriptE911Retrieval(failure(8, "1200", "404"));
             c.window->fetchE911Address();
         },
         {1, 6}, {"1200|404|8"}, 6},
        {"update accepted", [](Carrier& c) { c.update(); }, {3, 4}, {}, 4},
        {"alternatives", [](Carrier& c) {
             c.client->scriptE911Update(answer(10, 13025, {kHome}));
             c.update();
         }, {3, 5}, {}, 5},
        {"13025 without alternatives", [](Carrier& c) {
             // An empty list of alternatives is no error: the code alone decides, so the status
             // still becomes 5 and nothing is reported.
             c.client->scriptE911Update(answer(10, 13025));
             c.update();
         }, {3, 5}, {}, 5},
        {"refused", [](Carrier& c) { c.client->scriptE911Update(answer(10, 17)); c.update(); }, {3, 6}, {"17||10"}, 6},
        {"update fails", [](Carrier& c) {
             c.client->scriptE911Update(failure(10, "", "500"));
             c.update();
         }, {3, 6}, {"|500|10"}, 6},
        {"error code no number", [](Carrier& c) {
             // The code reaches the signal unchanged, markup included, because it is never turned
             // into a number on the way. The recorder therefore sees "x<b>||10".
             c.client->scriptE911Update(failure(10, "x<b>", ""));
             c.update();
         }, {3, 6}, {"x<b>||10"}, 6},
        // An error of another request type sets the status without announcing it.
        {"error of another type", [](Carrier& c) {
             c.client->scriptE911Update(failure(6, "9", "9"));
             c.update();
         }, {3}, {}, 6},
        // An answer to another kind of request leaves the update waiting for its own.
        {"answer of another type first", [](Carrier& c) {
             // Both foreign answers are emitted while the update's own reply is still queued. The
             // second carries 17, the code that refuses an update when the type matches, so only
             // the check of the request type keeps the status at 3 until the real answer moves it
             // to 4.
             c.update();
             emit c.client->handleE911AddressResponse(Ulm::KrwNetwork::Enums::RetrieveE911Address, 0, {});
             emit c.client->handleE911AddressResponse(Ulm::KrwNetwork::Enums::Troubleshooting, 17, {});
         }, {3, 4}, {}, 4},
        // After a successful retrieval its error connection is gone: a later update's failure is
        // reported once.
        {"retrieval then failing update", [](Carrier& c) {
             // The settle between the two requests matters: the retrieval must have been answered
             // before the update goes out, or its error connection would still be there when the
             // failure arrives.
             c.window->fetchE911Address();
             settle();
             c.client->scriptE911Update(failure(10, "500", "1"));
             c.update();
         }, {1, 2, 3, 6}, {"500|1|10"}, 6},
    };
    // Each case gets its own client and window. The Carrier has already settled when the recorder
    // is connected, so the window's first retrieval does not appear in the recorded statuses.
    for (const Case& c : cases) {
        Carrier carrier;
        Recorder recorder(*carrier.window);
        c.act(carrier);
        settle();
        EXPECT_EQ(recorder.statuses, c.statuses) << c.name;
        EXPECT_EQ(recorder.errors, c.errors) << c.name;
        EXPECT_EQ(int(carrier.window->e911AddressStatus()), c.finalStatus) << c.name;
        // The QML binding follows the change signal, so the page shows the last announced status,
        // not necessarily the current one: 3 in the case of the foreign error, although the window
        // is at 6. The condition keeps last() away from an empty list and avoids a second failure
        // when the sequence is already wrong.
        if (recorder.statuses.size() == c.statuses.size() && !c.statuses.isEmpty()) {
            EXPECT_EQ(carrier.window->rootObject()->property("shownStatus").toInt(), c.statuses.last()) << c.name;
        }
    }
}

TEST_F(CarrierServices, FirstRetrievalEndsInErrorWithoutANotice)
{
    // Without settling, the failed reply is still queued when the constructor returns. That makes
    // the fetching status visible and lets the recorder be connected before the error arrives.
    Carrier carrier([](Ulm::Client& client) { client.scriptE911Retrieval(failure(8, "1200", "404")); }, false);
    Recorder recorder(*carrier.window);
    EXPECT_EQ(carrier.client->e911AddressRequests(), 1) << "the window asks once as it is made";
    EXPECT_EQ(carrier.window->e911AddressStatus(), Status::E911_Fetching);
    settle();
    EXPECT_EQ(carrier.window->e911AddressStatus(), Status::E911_Error);
    // There is no leading 1 because the window entered the fetching state before the recorder was
    // connected. Only the change to 6 happens under observation.
    EXPECT_EQ(recorder.statuses, QList<int>{6}) << "the editor leaves its busy state";
    EXPECT_TRUE(recorder.errors.isEmpty());
    // The next retrieval is reported as usual.
    carrier.client->scriptE911Retrieval(failure(8, "1201", "500"));
    carrier.window->fetchE911Address();
    settle();
    EXPECT_EQ(recorder.errors, QStringList{"1201|500|8"});
}

TEST_F(CarrierServices, SuggestionsForThePicker)
{
    Carrier carrier;
    EXPECT_FALSE(carrier.window->getSuggestedAddress().isValid()) << "no suggestions: an invalid value";
    // Deliberately uneven: location, state and zip are missing and there is a key the address form
    // does not know. The picker's entry has to keep that unknown key.
    Address other{{"houseNumber", "14"}, {"road", "Main Street"}, {"city", "Springfield"}, {"extra", "kept"}};
    carrier.client->scriptE911Update(answer(10, 13025, {kHome, other}));
    carrier.update();
    settle();
    // Each alternative becomes a map with the carrier's keys plus "selected", which starts as
    // false in every row. The size is asserted before an index is used.
    const QVariantList list = carrier.window->getSuggestedAddress().toList();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[1].toMap().value("road").toString(), "Main Street");
    EXPECT_EQ(list[1].toMap().value("extra").toString(), "kept");
    for (const QVariant& suggestion : list)
        EXPECT_EQ(suggestion.toMap().value("selected"), QVariant(false));
}

// ---- Emergency address: what is stored

TEST_F(CarrierServices, RetrievedAddressGoesToTheUserInformationAndTheHandler)
{
    // Longer than the limit of 256 characters, to which the window property, the stored street and
    // the combined form are all expected to be cut.
    const QString longValue(5000, QLatin1Char('x'));
    struct Case {
        const char* name;
        Address address;
        bool stored;
        QString street; // user information "streetName" afterwards
        QString combined;
    };
    // The combined form leaves out missing and blank parts together with their separators. With
    // only a road given, the result is "Elm" and not "1 Elm", so a retrieved address replaces the
    // stored one as a whole. The exception is a reply whose six address parts are all empty: then
    // the stored "1 Old Rd" stays, even if an unrelated key has a value.
    const Case cases[] = {
        {"full", kHome, true, "Main St", "12 Main St, Suite 4, Springfield, IL 62701"},
        {"all six empty", {{"houseNumber", ""}, {"road", ""}, {"extra", "x"}}, false, "Old Rd", "1 Old Rd"},
        {"missing keys", {{"road", "Elm"}}, true, "Elm", "Elm"},
        {"blank values", {{"houseNumber", " "}, {"road", "Elm"}}, true, "Elm", "Elm"},
        {"markup", {{"road", "<img src=x>"}}, true, "<img src=x>", "<img src=x>"},
        {"very long", {{"road", longValue}}, true, QString(256, QLatin1Char('x')), QString(256, QLatin1Char('x'))},
    };
    for (const Case& c : cases) {
        // Every case starts from the same stored address and first name. The old street shows
        // whether the reply was written, and the first name shows that writing an address does not
        // replace the whole hash.
        Settings::reset();
        Settings::setKrwUserInfo("streetNumber", "1");
        Settings::setKrwUserInfo("streetName", "Old Rd");
        Settings::setKrwUserInfo("firstName", "Ada");
        Carrier carrier;
        // Started after the Carrier has settled, so it captures the log of this retrieval and not
        // that of the window's own first one.
        UiTest::LogCapture log;
        carrier.client->setRegisteredE911Address(c.address);
        carrier.window->fetchE911Address();
        settle();
        EXPECT_EQ(carrier.window->e911AddressStatus(), Status::E911_Fetched) << c.name;
        // The window property follows the reply even when nothing is stored. In the case with all
        // parts empty it is "", while the user information still holds "Old Rd".
        EXPECT_EQ(carrier.window->streetName(), c.address.value("road").left(256)) << c.name;
        const QHash<QString, QVariant> info = Settings::applicationSettings().value(kUserInfo).toHash();
        EXPECT_EQ(info.value("streetName").toString(), c.street) << c.name;
        EXPECT_EQ(info.value("firstName").toString(), "Ada") << c.name << ": other keys stay";
        // The reply's key names must be translated before storing. A "houseNumber" entry next to
        // "streetNumber" would mean that the raw reply had been written.
        EXPECT_EQ(info.contains("houseNumber"), false) << c.name;
        EXPECT_EQ(krwE911ChangeHandler::getInstance()->getCombinedE911Address(), c.combined) << c.name;
        // The production log names the keys, never the home address.
        EXPECT_TRUE(log.contains(QtInfoMsg, "krwE911ChangeHandler - Address key: streetName")) << c.name;
        // Every string contains the empty string, so the second condition keeps a case without a
        // street from failing on each line of the log.
        for (const QString& line : log.lines(QtInfoMsg))
            EXPECT_FALSE(line.contains(c.street) && !c.street.isEmpty()) << c.name << ": " << line.toStdString();
    }
}

TEST_F(CarrierServices, AcceptedUpdateStoresTheProfileAndLeavesThePasswordAlone)
{
    // Values that differ from everything sent below, so each later check can tell a stored new
    // value from one that was merely left alone. The password is not part of the update and must
    // come out as it went in.
    Settings::setKrwUserPassword("credential-7");
    Settings::setKrwUserDeviceName("Old desk");
    Settings::setKrwUsername("Old Name");
    Settings::setShouldRenewKrwUlmMEToken(true);
    Carrier carrier;
    carrier.client->setRegisteredE911Address(kHome);
    carrier.window->fetchE911Address();
    settle();
    // The contact needs a name of its own, as the update below passes an empty display name and
    // both the setting and the contact are expected to keep "Old Name".
    carrier.own()->setDisplayName("Old Name");
    QSignalSpy renewals(carrier.window.get(), &QML::MainWindow::deviceNameChanged);

    carrier.window->updateUserProfile("", "Dr", "", "Ada", "", "Park", "", "Engineer", "New desk", "99", "Elm St",
                                      "", "Shelbyville", "IL", "62565", false);
    settle();
    ASSERT_EQ(carrier.window->e911AddressStatus(), Status::E911_Updated);
    // The request holds the device name, six address parts and a marker that reads "full" when the
    // partial flag is false. Using value(0) gives an empty list if no request was sent, so the
    // comparison fails instead of reading past the end.
    EXPECT_EQ(carrier.client->updateAddressRequests().value(0),
              (QStringList{"New desk", "99", "Elm St", "", "Shelbyville", "IL", "62565", "full"}));
    EXPECT_EQ(Settings::krwValue("UserPassword").toString(), "credential-7");
    EXPECT_EQ(Settings::getKrwUserDeviceName(), "New desk");
    EXPECT_EQ(Settings::krwValue("DeviceNameChangeStatus").toBool(), true);
    // An empty display name keeps the stored one; the other parts are stored even when empty.
    EXPECT_EQ(Settings::krwValue("Username").toString(), "Old Name");
    EXPECT_EQ(carrier.own()->getDisplayName(), "Old Name");
    EXPECT_EQ(Settings::krwValue("UserNamePrefix").toString(), "Dr");
    EXPECT_EQ(Settings::krwValue("UserCompany").toString(), "");
    EXPECT_EQ(carrier.own()->getFirstName(), "Ada");
    EXPECT_EQ(carrier.own()->namePosition(), "Engineer");
    const QHash<QString, QVariant> info = Settings::getKrwUserInfoHash();
    EXPECT_EQ(info.value("streetNumber").toString(), "99");
    EXPECT_EQ(info.value("city").toString(), "Shelbyville");
    // The properties show the last retrieval until the next one.
    EXPECT_EQ(carrier.window->houseNumber(), "12");
    // Asserted because the next line reads the first recorded signal. One update with a changed
    // device name may announce the change only once.
    ASSERT_EQ(renewals.count(), 1);
    EXPECT_EQ(renewals.at(0).at(0).toBool(), true);

    // The same device name again changes nothing about the device.
    Settings::setKrwDeviceNameChangeStatus(false);
    // The change flag was cleared just before, so if it were true afterwards, it could only come
    // from this update. The display name is not empty this time and therefore does replace the
    // stored one.
    carrier.update("Ada Park", "New desk");
    settle();
    EXPECT_FALSE(Settings::krwValue("DeviceNameChangeStatus").toBool());
    EXPECT_EQ(Settings::krwValue("Username").toString(), "Ada Park");
    EXPECT_EQ(carrier.own()->getDisplayName(), "Ada Park");
}

TEST_F(CarrierServices, RetrievalAnsweredDuringAnUpdateDoesNotLoseTheProfile)
{
    // The window's own first retrieval is answered after the update was sent, before its answer.
    Carrier carrier([](Ulm::Client& client) { client.setRegisteredE911Address(kHome); }, false);
    // The replies are still queued at this point: first the retrieval with "Main St", then the
    // update with "Elm St". The profile waiting to be stored has to survive the first reply, or
    // the accepted update would find nothing to save.
    carrier.window->updateUserProfile("Grace Hopper", "", "", "Grace", "", "Hopper", "Navy", "", "Laptop", "1",
                                      "Elm St", "", "Arlington", "VA", "22201", false);
    settle();
    ASSERT_EQ(carrier.window->e911AddressStatus(), Status::E911_Updated);
    EXPECT_EQ(Settings::getKrwUserDeviceName(), "Laptop");
    EXPECT_EQ(Settings::krwValue("UserCompany").toString(), "Navy");
    // The later reply wins: the street from the update is stored, not the one the retrieval
    // brought.
    EXPECT_EQ(Settings::getKrwUserInfoHash().value("streetName").toString(), "Elm St");
}

// ---- A new network

TEST_F(CarrierServices, NewNetworkAsksForConfirmation)
{
    // Both answers save the network, so "saved" is filled in every case. The number of scrolls
    // tells them apart: 0 for accepting, 1 for changing, which also raises the two signals that
    // open the address section.
    struct Case {
        const char* name;
        bool accept;
        Address stored;
        bool wifi;
        QString dialog;
        QString saved;
        int scrolls;
    };
    // The last three of the eight recorded dialog fields: icon, width and height. The leading 25
    // in the expected strings is the tag that the confirm and cancel callbacks below are called
    // with.
    const QString icon = "qrc:/korvel/images/Other/alert-icon.png|22|20";
    const Case cases[] = {
        {"accept", true, kHome, true,
         "25|Confirm Emergency Address|12 Main St, Suite 4, Springfield, IL 62701|Accept|Change|" + icon,
         "wifi:aa:bb:cc", 0},
        {"change", false, kHome, false,
         "25|Confirm Emergency Address|12 Main St, Suite 4, Springfield, IL 62701|Accept|Change|" + icon,
         "ip:198.51.100.7", 1},
        // Without an address only "Change" is offered.
        {"no address", false, {}, false, "25|Confirm Emergency Address|||Change|" + icon, "ip:198.51.100.7", 1},
    };
    for (const Case& c : cases) {
        Settings::reset();
        krwE911ChangeHandler* handler = krwE911ChangeHandler::getInstance();
        handler->reset();
        // The address shown in the dialog comes from the window's first retrieval, which has been
        // answered by the time the Carrier is made. With an empty address, the text and the accept
        // button are both empty, hence the three bars in a row.
        Carrier carrier([&](Ulm::Client& client) { client.setRegisteredE911Address(c.stored); });
        carrier.session->getNetworkInterfaceMonitor()->setNetwork(c.wifi, "aa:bb:cc", "198.51.100.7");
        QSignalSpy edit(carrier.window.get(), &QML::MainWindow::shouldEditE911AdressChanged);
        QSignalSpy section(carrier.window.get(), &QML::MainWindow::showE911Section);
        handler->simulateNewNetwork();
        // No settling is needed, as the dialog is raised directly from the handler's signal. The
        // assertion stops the test before a callback answers a dialog that was never shown.
        ASSERT_EQ(carrier.dialogs(), QStringList{c.dialog}) << c.name;
        if (c.accept)
            carrier.window->confirmCallback(25);
        else
            carrier.window->cancelCallback(25);
        EXPECT_EQ(handler->savedNetworks(), QStringList{c.saved}) << c.name;
        EXPECT_EQ(handler->getStatus(), 4) << c.name;
        EXPECT_EQ(edit.count(), c.scrolls) << c.name;
        EXPECT_EQ(section.count(), c.scrolls) << c.name;
        // Counts calls of the root function showSettingsAndScrollE911Section(), so it proves that
        // the window reached the QML side and did not only emit its signals.
        EXPECT_EQ(carrier.window->rootObject()->property("scrolls").toInt(), c.scrolls) << c.name;
        EXPECT_FALSE(carrier.window->isDialogShown()) << c.name;
    }
}

TEST_F(CarrierServices, NetworkOutsideStatusThreeIsLeftAlone)
{
    Carrier carrier;
    krwE911ChangeHandler* handler = krwE911ChangeHandler::getInstance();
    // The signal is emitted by hand while the handler is at 1, so the window has to check the
    // status itself. Neither the dialog nor saving the network may happen from here.
    handler->setStatus(1);
    emit handler->newNetworkIdFound();
    EXPECT_TRUE(carrier.dialogs().isEmpty());
    carrier.window->saveNetworkDetails();
    EXPECT_TRUE(handler->savedNetworks().isEmpty());

    // "Change" after the status moved on only logs.
    handler->simulateNewNetwork();
    // The simulated network first brings the handler to the state in which an answer is expected.
    // Moving on to 4 then stands for a question that was answered elsewhere while the dialog was
    // still open, so the late click must not save the network or open the editor.
    handler->setStatus(4);
    QSignalSpy edit(carrier.window.get(), &QML::MainWindow::shouldEditE911AdressChanged);
    UiTest::LogCapture log;
    carrier.window->cancelCallback(25);
    EXPECT_EQ(edit.count(), 0);
    EXPECT_TRUE(handler->savedNetworks().isEmpty());
    EXPECT_TRUE(log.contains(QtInfoMsg, "krwE911ChangeHandler - Change button clicked - status: Answered"));
}

// ---- Registered devices

QJsonObject device(const QString& id, const QString& name, const QString& prid)
{
    // The time stamp is the same for every record. A sent record can therefore be compared as a
    // whole with the one the client was given, and any added or altered field would show.
    return QJsonObject{{"DevId", id}, {"DevName", name}, {"PRID", prid}, {"AssignmentTs", "2026-01-02T03:04:05Z"}};
}

// Returns the names as shown, including the "(this device)" suffix and the final "De-Activate All"
// row, so an expected list is one longer than the number of devices.
QStringList names(const QVariantList& rows)
{
    QStringList list;
    for (const QVariant& row : rows)
        list << row.toMap().value("DevName").toString();
    return list;
}

TEST_F(CarrierServices, DeviceListMarksThisDeviceAndEndsWithRemoveAll)
{
    struct Case {
        const char* name;
        QJsonArray devices;
        QStringList rows;
    };
    // Entries that are not objects vanish, so the four in the second case leave one device. An
    // object without usable fields still gets a row: the number 7 as a name becomes an empty text.
    // Two records with this device's PRID are both marked, and a name that already ends in the
    // suffix is shown unchanged.
    const Case cases[] = {
        {"two", {device("d1", "Phone", "p1"), device("d2", "Laptop", "pr-1")},
         {"Phone", "Laptop (this device)", "De-Activate All"}},
        {"non-objects skipped", {QJsonValue(5), device("d1", "Phone", "p1"), QJsonValue("x"), QJsonArray{}},
         {"Phone", "De-Activate All"}},
        {"missing and non-text fields", {QJsonObject{{"DevName", 7}, {"PRID", QJsonValue()}}, QJsonObject{}},
         {"", "", "De-Activate All"}},
        {"duplicate PRIDs", {device("d1", "A", "pr-1"), device("d2", "B", "pr-1")},
         {"A (this device)", "B (this device)", "De-Activate All"}},
        {"a name that already says so", {device("d1", "Tablet (this device)", "p9")},
         {"Tablet (this device)", "De-Activate All"}},
    };
    for (const Case& c : cases) {
        Settings::setKrwPrId("pr-1");
        Carrier carrier([&](Ulm::Client& client) { client.setRegisteredDevices(c.devices); });
        QSignalSpy busy(carrier.window.get(), &QML::MainWindow::fetchingRegisteredDevicesChanged);
        carrier.window->showRegisteredDevicesList();
        // The flag goes up with the request itself, before any event is processed, so the page can
        // show its busy state at once.
        EXPECT_TRUE(carrier.window->isFetchingRegisteredDevices()) << c.name;
        settle();
        EXPECT_FALSE(carrier.window->isFetchingRegisteredDevices()) << c.name;
        // One signal for going up and one for coming down. More would mean that the flag was
        // announced without changing.
        EXPECT_EQ(busy.count(), 2) << c.name;
        const QVariantList rows = carrier.window->registeredDevicesList();
        EXPECT_EQ(names(rows), c.rows) << c.name;
        EXPECT_EQ(rows.last().toMap().value("deactivateAll"), QVariant(true)) << c.name;
        // Each case has at least one device row, so the first row is never the closing one and
        // must not carry the flag for removing all.
        EXPECT_EQ(rows.first().toMap().value("deactivateAll"), QVariant(false)) << c.name;
    }
    // The marked row is told apart by its PRID, not by its name.
    Settings::setKrwPrId("pr-1");
    Carrier carrier([](Ulm::Client& client) {
        client.setRegisteredDevices({device("d1", "Tablet (this device)", "p9"), device("d2", "Desk", "pr-1")});
    });
    carrier.window->showRegisteredDevicesList();
    settle();
    EXPECT_FALSE(carrier.window->registeredDevicesList()[0].toMap().value("isThisDevice").toBool());
    EXPECT_TRUE(carrier.window->registeredDevicesList()[1].toMap().value("isThisDevice").toBool());
}

TEST_F(CarrierServices, ALongDeviceListIsListedWhole)
{
    QJsonArray devices;
    // Rows 0 to 9999 are devices and row 10000 is "De-Activate All", hence 10001 rows. Removing
    // that last row must send all ten thousand records in their original order in a single
    // request.
    for (int i = 0; i < 10000; ++i)
        devices << device(QString::number(i), QStringLiteral("Device %1").arg(i), QStringLiteral("p%1").arg(i));
    Carrier carrier([&](Ulm::Client& client) { client.setRegisteredDevices(devices); });
    carrier.window->showRegisteredDevicesList();
    settle();
    ASSERT_EQ(carrier.window->registeredDevicesList().size(), 10001);
    carrier.window->deactivateDevices(10000);
    ASSERT_EQ(carrier.client->deactivationRequests().size(), 1);
    EXPECT_EQ(carrier.client->deactivationRequests()[0], devices);
}

TEST_F(CarrierServices, DeactivationSendsTheServersRecordsOnly)
{
    Settings::setKrwPrId("pr-1");
    // The middle record belongs to this device, so its row reads "Laptop (this device)". The
    // comparison with these originals would fail if the shown name were sent instead of the
    // server's.
    const QJsonArray devices{device("d1", "Phone", "p1"), device("d2", "Laptop", "pr-1"), device("d3", "Tab", "p3")};
    struct Case {
        const char* name;
        std::function<void(QML::MainWindow&)> act;
        QList<QJsonArray> sent;
    };
    // With three devices, rows 0 to 2 are devices, row 3 removes all, and -1 and 4 are outside.
    // The optional second argument is the PRID the page believes it is removing. Row 2 holds "p3",
    // so "p7" means the list has changed under the page and nothing is sent. The closing row has
    // an empty PRID and matches "".
    const Case cases[] = {
        {"one row", [](QML::MainWindow& w) { w.deactivateDevices(0); }, {QJsonArray{devices[0]}}},
        // "De-Activate All" sends the devices as the server sent them: no pseudo-row, no suffix.
        {"all", [](QML::MainWindow& w) { w.deactivateDevices(3); }, {devices}},
        {"index -1", [](QML::MainWindow& w) { w.deactivateDevices(-1); }, {}},
        {"past the end", [](QML::MainWindow& w) { w.deactivateDevices(4); }, {}},
        {"row still shows the device", [](QML::MainWindow& w) { w.deactivateDevices(2, "p3"); },
         {QJsonArray{devices[2]}}},
        {"row of a replaced list", [](QML::MainWindow& w) { w.deactivateDevices(2, "p7"); }, {}},
        {"last row with its empty PRID", [](QML::MainWindow& w) { w.deactivateDevices(3, ""); }, {devices}},
    };
    for (const Case& c : cases) {
        Carrier carrier([&](Ulm::Client& client) { client.setRegisteredDevices(devices); });
        carrier.window->showRegisteredDevicesList();
        settle();
        c.act(*carrier.window);
        EXPECT_EQ(carrier.client->deactivationRequests(), c.sent) << c.name;
        // Checked before any reply is processed: the busy flag is up exactly when a request went
        // out. A rejected index must not raise it, as no answer would come to lower it.
        EXPECT_EQ(carrier.window->isFetchingRegisteredDevices(), !c.sent.isEmpty()) << c.name;
    }
}

TEST_F(CarrierServices, DeactivationOutcomesActOnce)
{
    Settings::setKrwPrId("pr-1");
    const QJsonArray devices{device("d1", "Phone", "p1"), device("d2", "Laptop", "pr-1")};

    // Success: the list is fetched again, once, and shows what is left.
    {
        Carrier carrier([&](Ulm::Client& client) { client.setRegisteredDevices(devices); });
        carrier.window->showRegisteredDevicesList();
        settle();
        // Taken after the first list has arrived, so the comparison below counts only the fetch
        // caused by the removal.
        const int fetches = carrier.client->deviceListRequests();
        carrier.window->deactivateDevices(0);
        settle();
        EXPECT_EQ(carrier.client->deviceListRequests(), fetches + 1);
        EXPECT_EQ(names(carrier.window->registeredDevicesList()),
                  (QStringList{"Laptop (this device)", "De-Activate All"}));
        EXPECT_FALSE(carrier.window->isFetchingRegisteredDevices());
        QObject* page = carrier.window->rootObject();
        // Read through the QML bindings instead of the getter. It proves that the change signals
        // reach a page and that only the closing row carries the flag for removing all.
        EXPECT_EQ(page->property("deviceRows").toStringList(),
                  (QStringList{"Laptop (this device)", "De-Activate All [all]"}));
        EXPECT_FALSE(page->property("devicesBusy").toBool());
        // The busy binding is checked in both directions, as a missing signal on the way up would
        // go unnoticed after settling.
        carrier.window->showRegisteredDevicesList();
        EXPECT_TRUE(page->property("devicesBusy").toBool());
        settle();
        EXPECT_FALSE(page->property("devicesBusy").toBool());
    }
    // Failure: the list stays, the busy flag goes down, one notice with request type 5.
    {
        Carrier carrier([&](Ulm::Client& client) { client.setRegisteredDevices(devices); });
        Recorder recorder(*carrier.window);
        carrier.window->showRegisteredDevicesList();
        settle();
        carrier.client->scriptDeactivationFailure("4001", "409");
        carrier.window->deactivateDevices(0);
        settle();
        EXPECT_EQ(recorder.errors, QStringList{"4001|409|5"});
        // Two devices and the closing row: a failed removal neither drops the row nor fetches the
        // list again.
        EXPECT_EQ(carrier.window->registeredDevicesList().size(), 3);
        EXPECT_FALSE(carrier.window->isFetchingRegisteredDevices());
    }
    // This device: the data of the device is dropped and the sign-out starts once, quietly.
    {
        Carrier carrier([&](Ulm::Client& client) { client.setRegisteredDevices(devices); });
        carrier.window->showRegisteredDevicesList();
        settle();
        QSignalSpy logout(carrier.window.get(), &QML::MainWindow::startLogoutForDeviceDeactivation);
        QSignalSpy busy(carrier.window.get(), &QML::MainWindow::fetchingRegisteredDevicesChanged);
        // Row 1 has the PRID that was set as this device's own. The same call with row 0 only
        // refreshes the list, so the PRID decides between a refresh and a sign-out.
        carrier.window->deactivateDevices(1);
        settle();
        EXPECT_EQ(logout.count(), 1);
        EXPECT_EQ(busy.count(), 1) << "raised by the request, lowered without a signal";
        EXPECT_FALSE(carrier.window->isFetchingRegisteredDevices());
        EXPECT_TRUE(carrier.window->registeredDevicesList().isEmpty());
        // Voicemail and message data are each dropped once. A second reset would be a sign that
        // the reply was handled twice.
        EXPECT_EQ(carrier.session->krVvmHandler()->resets(), 1);
        EXPECT_EQ(carrier.session->krMessageHandler()->calls().count("resetMessageData"), 1);
    }
}

TEST_F(CarrierServices, ListAnswersWithoutDevicesAndListFailures)
{
    // An empty answer keeps the list but ends the busy state.
    Carrier carrier([](Ulm::Client& client) { client.setRegisteredDevices({device("d1", "Phone", "p1")}); });
    Recorder recorder(*carrier.window);
    carrier.window->showRegisteredDevicesList();
    settle();
    // A list holding only a number has no usable device, so it counts as an empty answer. The two
    // rows from before, the phone and the closing row, stay.
    carrier.client->setRegisteredDevices({QJsonValue(1)});
    carrier.window->showRegisteredDevicesList();
    settle();
    EXPECT_EQ(carrier.window->registeredDevicesList().size(), 2);
    EXPECT_FALSE(carrier.window->isFetchingRegisteredDevices());
    // A list failure without the devices page on show empties the list silently.
    carrier.client->scriptDeviceListFailure("500", "1");
    carrier.window->showRegisteredDevicesList();
    settle();
    EXPECT_TRUE(carrier.window->registeredDevicesList().isEmpty());
    EXPECT_FALSE(carrier.window->isFetchingRegisteredDevices());
    EXPECT_TRUE(recorder.errors.isEmpty());
}

TEST_F(CarrierServices, TheDevicesPageFetchesTheList)
{
    Carrier carrier([](Ulm::Client& client) { client.setRegisteredDevices({device("d1", "Phone", "p1")}); });
    // The starting count is taken first so that the check does not depend on requests made
    // earlier. Switching to the General page leaves it alone, and switching to Advanced adds
    // exactly one, at once and without settling.
    const int before = carrier.client->deviceListRequests();
    carrier.window->activeSettingsPageTypeChanged(Utils::Settings::SettingsPageType::General);
    EXPECT_EQ(carrier.client->deviceListRequests(), before);
    EXPECT_FALSE(carrier.window->isFetchingRegisteredDevices());
    carrier.window->activeSettingsPageTypeChanged(Utils::Settings::SettingsPageType::Advanced);
    EXPECT_EQ(carrier.client->deviceListRequests(), before + 1);
    EXPECT_TRUE(carrier.window->isFetchingRegisteredDevices());
    settle();
    EXPECT_EQ(names(carrier.window->registeredDevicesList()), (QStringList{"Phone", "De-Activate All"}));
    EXPECT_FALSE(carrier.window->isFetchingRegisteredDevices());
}

TEST_F(CarrierServices, RepliesAfterTheWindowClosedReachNobody)
{
    // Held by pointer so that the window can be closed on its own while the client and the session
    // live on and still have replies to deliver.
    auto carrier = std::make_unique<Carrier>(
        [](Ulm::Client& client) { client.setRegisteredDevices({device("d1", "Phone", "p1")}); });
    carrier->window->showRegisteredDevicesList();
    carrier->window->fetchE911Address();
    carrier->update();
    // The list reply is still queued, so there is no row 0 yet and the call is dropped like any
    // other index out of range.
    carrier->window->deactivateDevices(0);
    // Three requests are open here: the device list, the address and the profile update. Their
    // replies arrive during the settle that follows and must not touch the destroyed window.
    carrier->window.reset();
    settle(); // the client answers every request after the window is gone
    EXPECT_EQ(carrier->client->deactivationRequests().size(), 0) << "the list had not arrived";
}

// ---- Across processes

class CarrierServicesProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        // In this style the test program is started anew for each child instead of only being
        // forked, so the real application begins in a fresh process. The child inherits the
        // environment variable that names the home folder.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        ::setenv("TESSEL_UI_TEST_HOME", home.str().c_str(), 1);
    }
    // The variable is removed again so that children started by later tests do not inherit a
    // folder belonging to this one.
    void TearDown() override { ::unsetenv("TESSEL_UI_TEST_HOME"); }

    TestSupport::TempDir home{"tessel-carrier-process"};
};

TesselApplication* app()
{
    // Yields null when the running application object is of another class, so the helper is for
    // the child processes, where the real application runs.
    return qobject_cast<TesselApplication*>(QCoreApplication::instance());
}

// Common start of every child. Failures are collected in the caller's list instead of stopping at
// the first, so one child can report everything that went wrong.
Ulm::Sessions::SessionManagerBase* signIn(QStringList& failures)
{
    // Set before initialize(), as the client of the application is created inside it and the test
    // cannot reach that object earlier.
    Ulm::Client::setInitializeResult(true);
    check(failures, app()->initialize(), "initialize");
    Ulm::Sessions::SessionManagerBase* session = app()->client()->openSession(Ulm::Sessions::SessionParts());
    // The children use the session and the main window without further checks, so a missing one
    // ends the run here with "session" among the failures.
    if (!session || !app()->qmlMainWindow())
        finish(failures << "session", "");
    return session;
}

TEST_F(CarrierServicesProcess, AcceptedProfileSurvivesARestartWithThePasswordUnchanged)
{
    // The first child saves the profile and exits once the update has been accepted. Waiting for
    // that status is essential, because the profile is stored on acceptance and not when the
    // request is sent.
    EXPECT_EXIT(
        {
            QStringList failures;
            signIn(failures);
            Settings::setKrwUserPassword("credential-9");
            Settings::setKrwUserDeviceName("Old desk");
            QML::MainWindow* main = app()->qmlMainWindow();
            main->updateUserProfile("Ada Park", "", "", "Ada", "", "Park", "Example", "", "Desk 2", "12", "Main St",
                                    "", "Springfield", "IL", "62701", false);
            check(failures, waitFor([main] { return main->e911AddressStatus() == Status::E911_Updated; }),
                  "accepted");
            finish(failures, "profile saved", false);
        },
        ::testing::ExitedWithCode(0), "profile saved");
    // The second child sends no update and sets none of these values itself, so what it reads must
    // come from what the first one left behind. The password was set before the update and checks
    // that saving the profile did not overwrite it.
    EXPECT_EXIT(
        {
            QStringList failures;
            signIn(failures);
            check(failures, Settings::getKrwUserDeviceName() == "Desk 2", "device name read back");
            check(failures, Settings::krwValue("UserPassword").toString() == "credential-9", "password unchanged");
            check(failures, Settings::getKrwUserInfoHash().value("streetName").toString() == "Main St",
                  "address read back");
            check(failures, Settings::krwValue("UserCompany").toString() == "Example", "company read back");
            finish(failures, "second start");
        },
        ::testing::ExitedWithCode(0), "second start");
}

TEST_F(CarrierServicesProcess, DeactivatingThisDeviceEndsAtTheSignInWindow)
{
    // The voicemail resets are read inside the loggingOut handler because the session no longer
    // exists afterwards. They start at -1, so a sign-out that never happened differs from one
    // without a reset. The list counts three rows: two devices and the closing one. Row 1 is
    // removed together with its PRID, and the test then waits for the session to close before it
    // looks for a visible sign-in window.
    EXPECT_EXIT(
        {
            QStringList failures;
            Ulm::Sessions::SessionManagerBase* session = signIn(failures);
            Settings::setKrwPrId("pr-1");
            app()->client()->setRegisteredDevices({device("d1", "Phone", "p1"), device("d2", "Desk", "pr-1")});
            QSignalSpy loggingOut(app(), &Application::loggingOut);
            int vvmResets = -1;
            QObject::connect(app(), &Application::loggingOut,
                             [&] { vvmResets = session->krVvmHandler()->resets(); });
            QML::MainWindow* main = app()->qmlMainWindow();
            main->showRegisteredDevicesList();
            check(failures, waitFor([main] { return main->registeredDevicesList().size() == 3; }), "listed");
            main->deactivateDevices(1, "pr-1");
            check(failures, waitFor([] { return app()->currentSession() == nullptr; }), "session closed");
            check(failures, waitFor([] { return app()->loginWindow() && app()->loginWindow()->isVisible(); }),
                  "sign-in window");
            QCoreApplication::processEvents();
            check(failures, loggingOut.count() == 1, "one sign-out");
            check(failures, vvmResets == 1, "voicemail data dropped");
            check(failures, app()->client()->deactivationRequests().size() == 1, "one request");
            finish(failures, "deactivated");
        },
        ::testing::ExitedWithCode(0), "deactivated");
}

// Once signed in, every carrier report reaches the main window: the login handler's errors and
// dialogs, the troubleshooting handler's errors, the window's own errors and the line limit.
void carrierDialogsDuringTheSessionChild(const QString& home)
{
    QStringList failures;
    Ulm::Sessions::SessionManagerBase* session = signIn(failures);
    QML::MainWindow* main = app()->qmlMainWindow();
    const QString path = home + QStringLiteral("/Root.qml");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(kRecordingRoot);
    file.close();
    // Replaces the application's real page by the recording one, so the dialogs raised from here
    // on can be read back as text.
    check(failures, main->loadQML(path, false), "recording root");
    settle();
    // Shortens each recorded dialog to its tag and its size: field 0, then everything from field 6
    // on. A dialog with tag 1002 and size 22 by 20 becomes "1002@22|20", and its wording is left
    // out of the comparison.
    auto tags = [main] {
        QStringList found;
        for (const QString& dialog : main->rootObject()->property("dialogs").toStringList())
            found << dialog.section(QLatin1Char('|'), 0, 0) + "@" + dialog.section(QLatin1Char('|'), 6);
        return found;
    };
    Ulm::LoginHandler* handler = app()->client()->getLoginHandler();
    // Five reports from different sources follow. In the three errors the carrier's code becomes
    // the tag of the dialog, here 1002, 5 and 7. The dialog given only a text appears with tag 17
    // and the line limit with tag 1.
    emit handler->showKrwError("1002", "401", Ulm::KrwNetwork::Enums::ActivateDevice);
    emit handler->showKorvelDialog({{Ulm::KrwDialog::Text, QStringLiteral("Only text")}});
    emit main->showKrwError("5", "", Ulm::KrwNetwork::Enums::UpdateE911Address);
    app()->showOutgoingCallMaxLineReached();
    emit session->getKrwTroubleshootLogHandler()->showKrwError("7", "", Ulm::KrwNetwork::Enums::Troubleshooting);
    settle();
    // The order is the order of the reports. Comparing the complete list also catches a report
    // that is connected twice, as its tag would then appear two times.
    const QStringList expected{"1002@22|20", "17@22|20", "5@22|20", "1@22|20", "7@22|20"};
    check(failures, tags() == expected, "tags " + tags().join(", "));
    finish(failures, "dialogs shown");
}

TEST_F(CarrierServicesProcess, CarrierDialogsDuringTheSessionAppearOnTheMainWindow)
{
    EXPECT_EXIT(carrierDialogsDuringTheSessionChild(QString::fromStdString(home.str())),
                ::testing::ExitedWithCode(0), "dialogs shown");
}

} // namespace
