// The settings framework with a test page handler: the page lists per mode and configuration, page
// activation, rows and sections, help topics through a real focus chain, bindings to stored and
// server settings, and the coalesced preferences signal.
#include "outside/ulm/Data/UserLocalDataDb.h"
#include "outside/ulm/Services/CallSettingsObject.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/ApplicationSettings.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Utils/SettingsValueBool.h"
#include "tests/ui/ChildProcess.h"
#include "tests/ui/LogCapture.h"
#include "tests/ui/SettingsTestHandler.h"
#include "ui/pc/Preferences/Watcher.h"
#include "ui/pc/Providers/BrandedImageProvider.h"
#include "ui/pc/Utils/EnumToString.h"
#include "ui/pc/Utils/Settings/SettingsModel.h"
#include "ui/pc/libqml/QmlTypes.h"

#include <QAbstractItemModelTester>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace Utils::Settings;
using P = SettingsPageType;
using S = SettingsSectionType;
using T = SettingsItemTextId;
using UiTest::TestPageHandler;

// The list keeps the model's own order, so a comparison with it checks the positions of the pages
// as well as their presence.
QList<P::Value> pageTypes(const SettingsModel& model)
{
    QList<P::Value> types;
    for (SettingsPage* page : model.pages())
        types << page->getType();
    return types;
}

// Like pageTypes(), this keeps the order, so a test that compares the result also fixes where each
// section stands on the page.
QList<S::Value> sectionTypes(const SettingsPage* page)
{
    QList<S::Value> types;
    for (SettingsSection* section : page->sections())
        types << section->getType();
    return types;
}

// A session whose provisioned configuration has the given values switched on.
std::unique_ptr<Ulm::Sessions::SessionManagerBase> sessionWith(const QList<int>& on)
{
    // Keys that are not listed are never set here, so a test names just the values it wants on.
    // The caller owns the session and must keep it alive while it uses a SettingsConfig built from
    // its raw pointer.
    auto session = std::make_unique<Ulm::Sessions::SessionManagerBase>();
    for (int key : on)
        session->getConfiguration()->setValue(key, true);
    return session;
}

// Googletest builds a new fixture for each test, so the QML types are registered and the handler
// scope is opened again every time. Tests can therefore change handler state without arranging the
// setup themselves.
class SettingsFramework : public ::testing::Test {
protected:
    SettingsFramework() { registerQmlTypes(); }

    // As a member this is built before the constructor body runs and destroyed after the test body
    // has ended, so it spans every page a test creates as a local.
    UiTest::TestHandlerScope handlers;
};

// Each case builds its own session, configuration and model, so no page carries over from one case
// to the next. The expected lists also fix the order: the provisioned pages stand between General
// and AddContacts, and Advanced comes last.
TEST_F(SettingsFramework, PageListFollowsModeAndConfiguration)
{
    // 428 is not in this list, which is why the case with everything on expects no OutgoingCalls
    // page although 428 alone gives one.
    const QList<int> all = {125, 132, 162, 194, 238, 461, 256, 365};
    // Mode 0 stands for a default-constructed configuration without a session. Modes 1 and 2 are
    // passed to setMode() on a configuration that has one.
    struct Case {
        const char* name;
        int mode;
        QList<int> on;
        QList<P::Value> pages;
    };
    const QList<Case> cases = {
        {"signed out", 0, {}, {P::General, P::Advanced}},
        {"signed out, configuration ignored", 0, all, {P::General, P::Advanced}},
        {"session, nothing provisioned", 1, {}, {P::General, P::AddContacts, P::Advanced}},
        {"Config 125 gives media", 1, {125}, {P::General, P::Media, P::AddContacts, P::Advanced}},
        {"Config 132 gives media", 1, {132}, {P::General, P::Media, P::AddContacts, P::Advanced}},
        {"Config 162 gives media", 1, {162}, {P::General, P::Media, P::AddContacts, P::Advanced}},
        {"Config 238 gives call settings", 1, {238}, {P::General, P::IncomingCalls, P::AddContacts, P::Advanced}},
        {"Config 428 gives the outgoing calls", 1, {428}, {P::General, P::OutgoingCalls, P::AddContacts, P::Advanced}},
        {"Config 194 gives services", 1, {194}, {P::General, P::Services, P::AddContacts, P::Advanced}},
        {"Config 461 gives services", 1, {461}, {P::General, P::Services, P::AddContacts, P::Advanced}},
        {"everything: voicemail and integrations have no handler", 1, all,
         {P::General, P::Media, P::IncomingCalls, P::Services, P::AddContacts, P::Advanced}},
        {"media only", 2, {}, {P::Media, P::Advanced}},
        {"media only, configuration ignored", 2, all, {P::Media, P::Advanced}},
    };
    for (const Case& c : cases) {
        // Declared before the configuration and the model, so it is destroyed after both of them;
        // they work with its raw pointer.
        auto session = sessionWith(c.on);
        SettingsConfig config;
        // In mode 0 the configuration stays as constructed and the session is not handed to it.
        if (c.mode != 0) {
            config = SettingsConfig(session.get());
            config.setMode(c.mode);
        }
        SettingsModel model(nullptr);
        // The spy has to exist before configure(), because the signal it counts is emitted during
        // that call and would be missed afterwards.
        QSignalSpy collected(&model, &SettingsModel::itemsCollected);
        model.configure(config, false);
        EXPECT_EQ(pageTypes(model), c.pages) << c.name;
        EXPECT_EQ(model.rowCount(), c.pages.size()) << c.name;
        // Collecting items is announced once for the full page list of mode 1, and not at all for
        // the signed-out and the media-only list.
        EXPECT_EQ(collected.count(), c.mode == 1 ? 1 : 0) << c.name;
    }
}

// Pages are built directly, without a model, so the result depends only on the page type, the
// configuration and the installed handlers. A page that gets no sections stays an empty object
// here; it is the model that leaves such a page out of its list.
TEST_F(SettingsFramework, PagesHaveTheSectionsTheirConfigurationCallsFor)
{
    struct Case {
        P::Value page;
        QList<int> on;
        QList<S::Value> sections;
    };
    // The order of the expected sections counts. The two Media cases show that sections depend on
    // single values: 125 alone gives Audio, while 132, 125 and 110 together add Video and
    // TestCall. IncomingCalls has no section at all until 238 is on.
    const QList<Case> cases = {
        {P::General, {}, {S::UserProfile, S::CallingWindow}},
        {P::Media, {132, 125, 110}, {S::Audio, S::Video, S::TestCall}},
        {P::Media, {125}, {S::Audio}},
        {P::IncomingCalls, {}, {}},
        {P::IncomingCalls, {238},
         {S::IncomingCalls, S::IncomingCallDoNotDisturb, S::IncomingCallAnonymousCallRejection,
          S::IncomingCallForwardingKorvel, S::IncomingVoicemailSettingsKorvel, S::IncomingCallRespondMessages}},
        {P::OutgoingCalls, {413}, {S::SupplementaryServicesAndHighlightCall, S::RegisterCall}},
        {P::Services, {461, 194, 486, 501}, {S::Hub, S::Rallin, S::Queues, S::MeetingMethod}},
        {P::Advanced, {}, {S::SystemPreferences, S::DownloadLocation, S::SendLog, S::Troubleshoot, S::DeviceLists}},
        {P::AMR, {}, {S::AMRNB, S::AMRWB}},
    };
    for (const Case& c : cases) {
        auto session = sessionWith(c.on);
        SettingsPage page(c.page, nullptr, nullptr);
        page.configure(SettingsConfig(session.get()), false);
        EXPECT_EQ(sectionTypes(&page), c.sections) << Utils::enumToString(c.page).toStdString();
    }

    // Without a session the media page has no sections; a section its handler leaves empty is
    // dropped.
    SettingsPage media(P::Media, nullptr, nullptr);
    // The same page type gave sections in the table above, where a session was present, so the
    // difference comes from the missing session alone.
    media.configure(SettingsConfig(), false);
    EXPECT_TRUE(media.sections().isEmpty());
    // This must be set before the next page is configured, because that is when the sections are
    // built and the empty ones dropped. General had UserProfile and CallingWindow in the table;
    // with CallingWindow left empty, UserProfile alone remains.
    TestPageHandler::emptySections() = {S::CallingWindow};
    SettingsPage general(P::General, nullptr, nullptr);
    general.configure(SettingsConfig(), false);
    EXPECT_EQ(sectionTypes(&general), QList<S::Value>{S::UserProfile});
}

TEST_F(SettingsFramework, TitlesIconsAndHelpIdsOfThePageTypes)
{
    // The prefix is read from the provider instead of being written out, so the expected icon
    // paths hold for whichever brand is in use.
    const QString prefix = Providers::BrandedImageProvider::instance()->pathPrefix();
    SettingsPage general(P::General, nullptr, nullptr);
    EXPECT_EQ(general.getTitle(), "General");
    EXPECT_EQ(general.getIconBase(), prefix + "windows/Settings/settings_general");
    SettingsPage amr(P::AMR, nullptr, nullptr);
    EXPECT_EQ(amr.getIconBase(), "qrc:/windows/MainWindow/settings_advanced") << "no branded prefix";
    // The capture starts after the first two pages were checked, so the messages it holds come
    // from the page types that lack an icon, a title or a handler.
    UiTest::LogCapture log;
    SettingsPage contacts(P::AddContacts, nullptr, nullptr);
    // A type without an icon of its own still returns the prefix, with nothing appended, and the
    // gap is logged as critical.
    EXPECT_EQ(contacts.getIconBase(), prefix);
    EXPECT_TRUE(log.contains(QtCriticalMsg, "false failed"));
    // Cleared so that the count below covers the Invalid page alone.
    log.clear();
    SettingsPage invalid(P::Invalid, nullptr, nullptr);
    EXPECT_EQ(invalid.getTitle(), "");
    EXPECT_EQ(invalid.contentProvider(), nullptr);
    // A lower bound, as the test only requires that both gaps are reported, not that nothing else
    // is.
    EXPECT_GE(log.count(QtCriticalMsg, "false failed"), 2) << "no handler and no title";
}

// The page and the type are two separate pieces of state with a signal each, and they can differ:
// a type may be active with no page behind it. The table walks one model through a sequence, so
// each step starts from the state the previous one left.
TEST_F(SettingsFramework, ActivatePageTable)
{
    // 125 brings the Media page and 238 IncomingCalls, while OutgoingCalls is left out on purpose
    // to serve as a valid type without a page.
    auto session = sessionWith({125, 238});
    SettingsModel model(nullptr);
    model.configure(SettingsConfig(session.get()), false);
    ASSERT_EQ(pageTypes(model), (QList<P::Value>{P::General, P::Media, P::IncomingCalls, P::AddContacts, P::Advanced}));
    QSignalSpy pageChanged(&model, &SettingsModel::activePageChanged);
    QSignalSpy typeChanged(&model, &SettingsModel::activeSettingsPageTypeChanged);

    struct Step {
        const char* name;
        // A plain int, so that the table can hold values outside the enumeration, such as 42 and
        // -7. They are cast just before the call.
        int type;
        int pageSignals;
        int typeSignals;
        P::Value activeType;
        bool hasPage;
        const char* warning;
    };
    // The order of the steps matters. "General again" expects no signals only because General is
    // already active, and Invalid then emits one page signal because there is a page to clear.
    // Activating Media after that changes both the page and the type, as the type had stayed
    // General. OutgoingCalls replaces the type but leaves the page null.
    const Step steps[] = {
        {"unknown value", 42, 0, 0, P::Invalid, false, "trying to activate unknown page: Value::42"},
        {"general", P::General, 1, 1, P::General, true, nullptr},
        {"general again", P::General, 0, 0, P::General, true, nullptr},
        {"invalid clears the page, keeps the type", P::Invalid, 1, 0, P::General, false, nullptr},
        {"media", P::Media, 1, 1, P::Media, true, nullptr},
        {"a type without a page", P::OutgoingCalls, 1, 1, P::OutgoingCalls, false, nullptr},
        {"unknown keeps the state", -7, 0, 0, P::OutgoingCalls, false, "trying to activate unknown page: Value::-7"},
    };
    for (const Step& s : steps) {
        UiTest::LogCapture log;
        // Both spies live across all steps, so they are emptied here to make the counts those of a
        // single step.
        pageChanged.clear();
        typeChanged.clear();
        model.activatePage(static_cast<P::Value>(s.type));
        EXPECT_EQ(pageChanged.count(), s.pageSignals) << s.name;
        EXPECT_EQ(typeChanged.count(), s.typeSignals) << s.name;
        EXPECT_EQ(model.activePageType(), s.activeType) << s.name;
        // The cast gives null when no page is active, so the same check covers steps with and
        // without a page.
        auto* active = qobject_cast<SettingsPage*>(model.activePage());
        EXPECT_EQ(active != nullptr, s.hasPage) << s.name;
        if (active) {
            EXPECT_EQ(active->getType(), s.type) << s.name;
        }
        if (s.warning) {
            EXPECT_TRUE(log.contains(QtWarningMsg, s.warning)) << s.name;
        }
    }

    // The handler of the active page is told, the others are told they are not.
    model.activatePage(P::Media);
    // The static casts rely on both pages having been given the test's own handler type by the
    // fixture.
    auto* media = static_cast<TestPageHandler*>(model.page(P::Media)->contentProvider());
    auto* general = static_cast<TestPageHandler*>(model.page(P::General)->contentProvider());
    EXPECT_TRUE(media->getActive());
    EXPECT_FALSE(general->getActive());

    // Next and previous, with and without an active page.
    struct Move {
        // An int for the same reason as in the steps above; the two neighbours are what the model
        // should report once this type was activated.
        int active;
        P::Value next;
        P::Value prev;
        bool logged;
    };
    // Positions refer to General, Media, IncomingCalls, AddContacts, Advanced. From IncomingCalls
    // the neighbours are AddContacts and Media, and at either end the absent neighbour is Invalid.
    // Without an active page the next one is the first of the list. In the first move the active
    // type is still Media from above, yet the next page is General, so the neighbours follow the
    // page and not the type.
    const Move moves[] = {
        {P::Invalid, P::General, P::Invalid, true},
        {P::General, P::Media, P::Invalid, false},
        {P::IncomingCalls, P::AddContacts, P::Media, false},
        {P::Advanced, P::Invalid, P::AddContacts, false},
        {P::OutgoingCalls, P::General, P::Invalid, true},
    };
    for (const Move& m : moves) {
        model.activatePage(static_cast<P::Value>(m.active));
        // Created after activatePage(), so only messages from the two neighbour queries are
        // counted. Each of them logs once when there is no active page, which makes two.
        UiTest::LogCapture log;
        EXPECT_EQ(model.nextPageType(), m.next) << m.active;
        EXPECT_EQ(model.prevPageType(), m.prev) << m.active;
        EXPECT_EQ(log.count(QtCriticalMsg, "index != -1 failed"), m.logged ? 2 : 0) << m.active;
    }
}

// addPage() has three outcomes here: a type already in the list is replaced where it stands, a new
// type is appended, and a page without a handler or without sections leaves the list as it was.
TEST_F(SettingsFramework, AddPageKeepsThePositionAndDropsEmptyPages)
{
    SettingsModel model(nullptr);
    model.configure(SettingsConfig(), false);
    // A QPointer turns null when its object is destroyed, which is how the test sees that the old
    // page is gone and was not merely taken off the list.
    QPointer<SettingsPage> general = model.page(P::General);
    model.addPage(SettingsConfig(), P::General, true);
    EXPECT_TRUE(general.isNull()) << "replaced";
    EXPECT_EQ(pageTypes(model), (QList<P::Value>{P::General, P::Advanced}));
    // The third argument of addPage() arrives at the new page as its noAuthService() value.
    EXPECT_TRUE(model.page(P::General)->noAuthService());
    model.addPage(SettingsConfig(), P::AMR, false);
    EXPECT_EQ(pageTypes(model), (QList<P::Value>{P::General, P::Advanced, P::AMR}));
    // Voicemail fails for want of a handler. Media has a handler but gets no sections without a
    // session, so it is dropped for the other reason.
    model.addPage(SettingsConfig(), P::Voicemail, false);
    model.addPage(SettingsConfig(), P::Media, false);
    EXPECT_EQ(pageTypes(model), (QList<P::Value>{P::General, P::Advanced, P::AMR})) << "no handler, no sections";
}

// A view attached to the model reads the rows through the model's signals: after a new
// configuration or a page added or dropped it shows the right count and never reads past the list.
TEST_F(SettingsFramework, AttachedViewFollowsConfigureAndAddPage)
{
    // The model is declared before the tester and the view, so both are destroyed while it still
    // exists.
    SettingsModel model(nullptr);
    // In Warning mode the tester reports a broken model rule as a log message and does not abort.
    // Those messages go into the capture below and are searched for at the end.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    UiTest::LogCapture log;
    QQuickView view;
    // The property has to be in the context before the source is loaded, since the ListView binds
    // its model to that name while it is created.
    view.rootContext()->setContextProperty("settingsModel", &model);
    // The delegate reads title and type, so each row that is created fetches data from the model.
    // A row the model has already dropped would be read here if the signals came in the wrong
    // order.
    view.setSource(QUrl("data:text/plain,"
                        "import QtQuick 2.15\n"
                        "ListView { width: 200; height: 400; model: settingsModel;"
                        "  delegate: Text { height: 10; text: title + ' ' + type } }"));
    ASSERT_EQ(view.status(), QQuickView::Ready);
    view.show();
    QObject* list = view.rootObject();
    // The count is the view's own idea of the rows, kept up through the model's signals, and not a
    // call to rowCount(). A missing insert or remove signal therefore shows up as a wrong number.
    const auto shown = [list] { return list->property("count").toInt(); };

    // General, AddContacts and Advanced, plus Media for 125, IncomingCalls for 238 and Services
    // for 461, make the six rows expected below.
    auto session = sessionWith({125, 238, 461});
    model.configure(SettingsConfig(), false);
    EXPECT_EQ(shown(), 2);
    model.configure(SettingsConfig(session.get()), false);
    EXPECT_EQ(shown(), 6);
    model.addPage(SettingsConfig(), P::AMR, false);
    EXPECT_EQ(shown(), 7);
    // Replacing a page that is in the list leaves the count at seven, and the row must still
    // answer with its title afterwards.
    model.addPage(SettingsConfig(), P::General, false);
    EXPECT_EQ(shown(), 7);
    EXPECT_EQ(model.data(model.index(0), SettingsModel::TitleRole).toString(), "General");
    model.configure(SettingsConfig(), false);
    EXPECT_EQ(shown(), 2);

    // The active page loses its last row: the general page becomes active, the row goes.
    model.addPage(SettingsConfig(), P::AMR, false);
    model.activatePage(P::AMR);
    SettingsPage* amr = model.page(P::AMR);
    // The spy keeps its count even if the page goes away, so it can still be read after the loop,
    // where amr itself is no longer used.
    QSignalSpy sectionsChanged(amr, &SettingsPage::sectionsChanged);
    for (SettingsSection* section : amr->sections())
        qDeleteAll(section->items());
    // AMR has two sections, and each one that loses its rows is announced once. After the second
    // the page has nothing left, so the model drops it.
    EXPECT_EQ(sectionsChanged.count(), 2);
    EXPECT_EQ(model.activePageType(), P::General);
    EXPECT_EQ(pageTypes(model), (QList<P::Value>{P::General, P::Advanced}));
    EXPECT_EQ(shown(), 2);
    // Runs whatever the removal queued while the view is still attached, so that trouble from it
    // is in the log before the log is read.
    QCoreApplication::processEvents();

    // A page configured again tells its views.
    SettingsPage* general = model.page(P::General);
    // Made before the page is configured a second time, so that the one announcement of that call
    // is counted.
    QSignalSpy generalSections(general, &SettingsPage::sectionsChanged);
    general->configure(SettingsConfig(), false);
    EXPECT_EQ(generalSections.count(), 1);

    // Only lines with the tester's failure mark count. Other warnings may occur without failing
    // the test.
    for (const QString& line : log.lines(QtWarningMsg))
        EXPECT_FALSE(line.contains("FAIL!")) << line.toStdString();
    log.clear();
    // Another name for the same capture, not a second one; it was cleared just above, so the
    // messages below come from the invalid reads.
    UiTest::LogCapture& invalid = log;
    // The model has two rows, so index(5) yields an invalid QModelIndex whose row is -1. That is
    // the -1 in the expected message, not the 5 that was asked for.
    EXPECT_FALSE(model.data(model.index(5), SettingsModel::TitleRole).isValid());
    EXPECT_TRUE(invalid.contains(QtWarningMsg, "trying to access invalid item, valid: false, index: -1"));
    // Here the row exists and the role does not. This case is logged as critical, unlike the bad
    // index, which is a warning.
    EXPECT_FALSE(model.data(model.index(0), 99).isValid());
    EXPECT_TRUE(invalid.contains(QtCriticalMsg, "false failed"));
}

// Whether a row reports through settingsChanged depends on its type: drop-downs and switches with
// a column do, plain switches and input fields do not. The signal carries the name of the text id
// and the new value as text.
TEST_F(SettingsFramework, ItemReportsChangesByType)
{
    TestPageHandler handler(nullptr);
    // These are the texts the handler holds per id before any row is made, so each input below is
    // a change from a known value.
    handler.texts = {{T::Languages, "English"}, {T::RingSignals, "Cellular"}, {T::DoNotDisturb, "Do not disturb"},
                     {T::EnableTooltips, "Tooltips"}, {T::DeviceId, "device"}};
    // Maps the language name shown to the user to its code. Choosing "Deutsch" is therefore
    // reported as "de", while a ring signal, which has no such mapping, is reported as the text
    // itself.
    handler.languageCodes = {{"Deutsch", "de"}, {"English", "en"}};
    struct Case {
        SettingsItemType::Value type;
        T::Value id;
        bool viaOn;
        QString input;
        QString key;
        QString reported;
    };
    // An empty key means that no report is expected. With viaOn set the row is switched on and the
    // input is not used.
    const QList<Case> cases = {
        {SettingsItemType::DropDown, T::Languages, false, "Deutsch", "Languages", "de"},
        {SettingsItemType::DropDown, T::RingSignals, false, "Cordless", "RingSignals", "Cordless"},
        {SettingsItemType::SwitchWithColumn, T::DoNotDisturb, true, "", "DoNotDisturb", "true"},
        {SettingsItemType::Switch, T::EnableTooltips, true, "", "", ""},
        {SettingsItemType::InputField, T::DeviceId, false, "desk", "", ""},
    };
    for (const Case& c : cases) {
        SettingsItem item(c.type, &handler, c.id, nullptr);
        QSignalSpy reported(&item, &SettingsItem::settingsChanged);
        if (c.viaOn)
            item.setOn(true);
        else
            item.setValue(c.input);
        if (c.key.isEmpty()) {
            EXPECT_EQ(reported.count(), 0) << c.type;
        } else {
            // An assertion that stops the test, because the arguments of the first signal are read
            // next and would be out of range if there were none.
            ASSERT_EQ(reported.count(), 1) << c.type;
            EXPECT_EQ(reported.at(0).at(0).toString(), c.key);
            EXPECT_EQ(reported.at(0).at(1).toString(), c.reported);
        }
    }
    SettingsItem column(SettingsItemType::SwitchWithColumn, &handler, T::DoNotDisturb, nullptr);
    // Switched on before the spy exists, so that the single report counted below is the one for
    // switching off.
    column.setOn(true);
    QSignalSpy off(&column, &SettingsItem::settingsChanged);
    column.setOn(false);
    ASSERT_EQ(off.count(), 1);
    EXPECT_EQ(off.at(0).at(1).toString(), "false");
}

TEST_F(SettingsFramework, ItemValueCacheErrorTextAndLostHandler)
{
    // Held by pointer so that the test can destroy the handler in the middle, while the rows that
    // refer to it live on.
    auto handler = std::make_unique<TestPageHandler>(nullptr);
    handler->texts = {{T::DeviceId, "desk"}, {T::DoNotDisturbError, "Could not change"}};
    SettingsItem item(SettingsItemType::InputField, handler.get(), T::DeviceId, nullptr);
    QSignalSpy value(&item, &SettingsItem::valueChanged);

    // The row's own cache is still empty, so this first value is announced even though the handler
    // holds the same text and need not be written. The repeat stops at the cache. "laptop" differs
    // from both, so it is written to the handler once and announced.
    item.setValue("desk");
    EXPECT_EQ(handler->setTextCalls, 0) << "the handler already has the text";
    EXPECT_EQ(value.count(), 1);
    item.setValue("desk");
    EXPECT_EQ(value.count(), 1) << "cached";
    item.setValue("laptop");
    EXPECT_EQ(handler->setTextCalls, 1);
    EXPECT_EQ(item.getValue(), "laptop");
    EXPECT_EQ(value.count(), 2);

    QSignalSpy error(&item, &SettingsItem::errorTextChanged);
    // Unlike the value, the error text is signalled on every call, even from NoError to NoError.
    // The spy therefore counts two here, and the real error below is the third entry, index 2.
    item.setErrorTextId(T::NoError);
    item.setErrorTextId(T::NoError);
    ASSERT_EQ(error.count(), 2) << "always announced";
    EXPECT_EQ(error.at(1).at(0).toString(), "");
    item.setErrorTextId(T::DoNotDisturbError);
    EXPECT_EQ(error.at(2).at(0).toString(), "Could not change");

    // An id the handler has no text for reads empty and is logged, but not in the refresh after
    // a language change.
    SettingsItem unknown(SettingsItemType::Switch, handler.get(), T::EnableDarkMode, nullptr);
    {
        // A scope of its own, so this capture ends before the handler is destroyed below.
        UiTest::LogCapture log;
        EXPECT_EQ(unknown.getDescription(), "");
        // Exactly one message is required, since the checks that follow read the first line for
        // the name of the method and for the text id.
        ASSERT_EQ(log.lines(QtCriticalMsg).size(), 1);
        EXPECT_TRUE(log.lines(QtCriticalMsg).at(0).contains("getDescriptionText"));
        EXPECT_TRUE(log.lines(QtCriticalMsg).at(0).endsWith(" Using text id: Value::EnableDarkMode"));
        log.clear();
        QSignalSpy description(&unknown, &SettingsItem::descriptionChanged);
        QSignalSpy tooltip(&unknown, &SettingsItem::tooltipTextChanged);
        QEvent change(QEvent::LanguageChange);
        // sendEvent() delivers at once, without the event loop, so both signals can be counted
        // directly after it.
        QCoreApplication::sendEvent(&unknown, &change);
        EXPECT_EQ(description.count(), 1);
        EXPECT_EQ(tooltip.count(), 1);
        EXPECT_TRUE(log.lines(QtCriticalMsg).isEmpty()) << log.lines(QtCriticalMsg).join('\n').toStdString();
        log.clear();
        // Writing a value also has to ask the handler for the current text, so an unknown id is
        // logged on this path too.
        SettingsItem field(SettingsItemType::InputField, handler.get(), T::EnableDarkMode, nullptr);
        field.setValue("x");
        EXPECT_TRUE(log.lines(QtCriticalMsg).join('\n').contains("Using text id: Value::EnableDarkMode"));
    }

    // The handler goes first: the row stays usable and shows nothing.
    handler.reset();
    // The value had been "laptop" and the error text "Could not change". Both read empty now, so
    // neither is served from what the row had cached.
    EXPECT_EQ(item.getDescription(), "");
    EXPECT_EQ(item.getValue(), "");
    EXPECT_EQ(item.getErrorText(), "");
    EXPECT_TRUE(item.getValues().isEmpty());
    // With no handler left to write to, the call must simply return. The current index, by
    // contrast, is kept by the row itself and still reads back as set.
    item.setValue("again");
    item.setCurrentIndex(2);
    EXPECT_EQ(item.getCurrentIndex(), 2);
}

// All setters follow the same rule, so one table covers them: the first call changes the value and
// emits, the second one with the same value stays silent.
TEST_F(SettingsFramework, PlainSettersAnnounceOnlyChanges)
{
    // A row without a handler or a text id is enough, because these properties are stored in the
    // row itself.
    SettingsItem item(SettingsItemType::Switch, nullptr, T::None, nullptr);
    struct Setter {
        const char* name;
        std::function<void()> set;
        // The string form of the signal lets signals with different argument types share one
        // column of the table.
        const char* signal;
    };
    // The entries run in order on one row, and the first two depend on it: setDisabled(false) is a
    // change only because setEnabled(false) came just before. Every other entry needs a value that
    // differs from the initial one, or its first call would emit nothing.
    const QList<Setter> setters = {
        {"enabled", [&] { item.setEnabled(false); }, SIGNAL(enabledChanged(bool))},
        {"disabled", [&] { item.setDisabled(false); }, SIGNAL(enabledChanged(bool))},
        {"readOnly", [&] { item.setReadOnly(true); }, SIGNAL(readOnlyChanged(bool))},
        {"on", [&] { item.setOn(true); }, SIGNAL(onChanged(bool))},
        {"active", [&] { item.setActive(true); }, SIGNAL(activeChanged(bool))},
        {"level", [&] { item.setLevel(7); }, SIGNAL(levelChanged(int))},
        {"waiting", [&] { item.setWaiting(true); }, SIGNAL(waitingChanged(bool))},
        {"widthRatio", [&] { item.setWidthRatio(0.5); }, SIGNAL(widthRatioChanged(double))},
        {"switchHidden", [&] { item.setSwitchHidden(true); }, SIGNAL(switchHiddenStatusChanged(bool))},
        {"errorResetLink", [&] { item.setUseErrorResetLink(true); }, SIGNAL(useErrorResetLinkChanged(bool))},
        {"editedText", [&] { item.setEditedText("abc"); }, SIGNAL(editedTextChanged())},
        {"validator", [&] { item.setValidatorRegExp(QRegExp("[0-9]+")); }, SIGNAL(validatorRegExpChanged(QRegExp))},
        {"columnContent", [&] { item.setShowColumnContentAlways(true); }, SIGNAL(showColumnContentAlwaysChanged())},
        {"currentIndex", [&] { item.setCurrentIndex(3); }, SIGNAL(currentIndexChanged(int))},
    };
    for (const Setter& s : setters) {
        QSignalSpy spy(&item, s.signal);
        s.set();
        s.set();
        EXPECT_EQ(spy.count(), 1) << s.name;
    }
    EXPECT_TRUE(item.isEnabled()) << "setDisabled(false) enabled it again";
    EXPECT_EQ(item.getValidatorRegExp().pattern(), "[0-9]+");
}

// A child row is tied to its parent twice, as a QObject child and as an entry in the parent's
// list. Deleting it must end both ties and announce the change of the list.
TEST_F(SettingsFramework, ChildRowsLeaveTheirParentWhenDestroyed)
{
    SettingsItem parent(SettingsItemType::Column, nullptr, T::None, nullptr);
    auto* first = new SettingsItem(SettingsItemType::Switch, nullptr, T::CallWaiting, &parent);
    auto* second = new SettingsItem(SettingsItemType::Switch, nullptr, T::HideNumber, &parent);
    parent.addChildItem(first);
    parent.addChildItem(second);
    QSignalSpy changed(&parent, &SettingsItem::childItemsChanged);
    delete first;
    EXPECT_EQ(parent.childItems(), QList<SettingsItem*>{second});
    EXPECT_EQ(changed.count(), 1);
    auto* third = new SettingsItem(SettingsItemType::Switch, nullptr, T::HideNumber, &parent);
    parent.addChildItem(third);
    // Two rows are in the list at this point, the second and the third, so removing them all must
    // give two signals, one for each row.
    changed.clear();
    UiTest::LogCapture log;
    parent.removeAllChildItems();
    EXPECT_TRUE(parent.childItems().isEmpty());
    EXPECT_EQ(changed.count(), 2);
    EXPECT_TRUE(log.lines(QtCriticalMsg).isEmpty());

    // Rows that are QObject children of a row die with it without calling back.
    auto* outer = new SettingsItem(SettingsItemType::Column, nullptr, T::None, nullptr);
    // The new row has outer as its QObject parent as well. QObject deletes its children in its own
    // destructor, when the SettingsItem part of outer is already gone, so a child that called back
    // then would reach a destroyed object. Getting through the delete is the check.
    outer->addChildItem(new SettingsItem(SettingsItemType::Switch, nullptr, T::CallWaiting, outer));
    delete outer;
}

// A section holds each row once and follows the row's lifetime: adding and destroying are
// announced, while a second add of the same row is refused without a signal.
TEST_F(SettingsFramework, SectionRowsHeadersAndDoubleAdd)
{
    SettingsSection section(S::Audio, nullptr);
    auto* item = new SettingsItem(SettingsItemType::Switch, nullptr, T::Headset, &section);
    QSignalSpy changed(&section, &SettingsSection::itemsChanged);
    section.addItem(item);
    {
        UiTest::LogCapture log;
        section.addItem(item);
        // The message states that the call returned early, which is why the list and the signal
        // count below still stand at one.
        EXPECT_EQ(log.countStart(QtCriticalMsg, "!m_Items.contains(item) failed. Returning from failed assertion"), 1);
    }
    EXPECT_EQ(section.items().size(), 1);
    EXPECT_EQ(changed.count(), 1);
    // The row is deleted directly and not through the section, which has to notice it by itself
    // and empty its list.
    delete item;
    EXPECT_TRUE(section.items().isEmpty());
    EXPECT_EQ(changed.count(), 2);

    struct Header {
        // An int so that 77, which is no section type, can be tried as well.
        int type;
        const char* header;
        bool logged;
    };
    // An empty header has two meanings. UserProfile simply has none and stays silent, while
    // ImportGoogleContacts, Invalid and the unknown 77 are logged as critical.
    const Header headers[] = {
        {S::Audio, "Audio", false},
        {S::SendLog, "Send feedback to Korvel", false},
        {S::Hub, "getHubTranslation", false},
        {S::UserProfile, "", false},
        {S::ImportGoogleContacts, "", true},
        {S::Invalid, "", true},
        {77, "", true},
    };
    for (const Header& h : headers) {
        UiTest::LogCapture log;
        SettingsSection s(static_cast<S::Value>(h.type), nullptr);
        EXPECT_EQ(s.getHeader(), h.header) << h.type;
        EXPECT_EQ(log.contains(QtCriticalMsg, "false failed"), h.logged) << h.type;
    }
}

// The section tells the views after its timer; the row with the text id, found depth first among
// nested rows, is told through a one-shot connection, and no other row.
TEST_F(SettingsFramework, SectionActivationReachesTheMatchingRowLater)
{
    struct Case {
        const char* name;
        T::Value id;
        // An index into the rows list built in the loop: 0 is top, 1 child, 2 grandchild and 3
        // later.
        int activatedRow; // -1: none
    };
    const Case cases[] = {
        {"none", T::None, -1},
        {"invalid", T::Invalid, -1},
        {"grandchild before a later top-level row", T::HideNumber, 2},
        {"top-level row", T::CallWaiting, 0},
        {"no such row", T::Zoom, -1},
    };
    for (const Case& c : cases) {
        SettingsSection section(S::IncomingCalls, nullptr);
        // All four rows have the section as their QObject parent. The nesting that the search
        // walks comes only from the addChildItem() calls below.
        auto* top = new SettingsItem(SettingsItemType::Column, nullptr, T::CallWaiting, &section);
        auto* child = new SettingsItem(SettingsItemType::Column, nullptr, T::None, &section);
        auto* grandchild = new SettingsItem(SettingsItemType::Switch, nullptr, T::HideNumber, &section);
        // Has the same text id as the grandchild on purpose. The depth-first search reaches row 2
        // inside top before it comes to row 3, so this one must stay untouched.
        auto* later = new SettingsItem(SettingsItemType::Switch, nullptr, T::HideNumber, &section);
        top->addChildItem(child);
        child->addChildItem(grandchild);
        section.addItem(top);
        section.addItem(later);
        const QList<SettingsItem*> rows = {top, child, grandchild, later};
        // QSignalSpy cannot be copied, but the elements of a QList must be, hence the shared
        // pointers.
        QList<std::shared_ptr<QSignalSpy>> spies;
        for (SettingsItem* row : rows)
            spies << std::make_shared<QSignalSpy>(row, &SettingsItem::activated);
        QSignalSpy sectionActivated(&section, &SettingsSection::activated);

        section.activate(c.id);
        // Checked before any events are processed; the section starts its timer in activate() and
        // emits only when that fires.
        EXPECT_EQ(sectionActivated.count(), 0) << c.name << ": not at once";
        EXPECT_TRUE(UiTest::waitFor([&] { return sectionActivated.count() == 1; }, 30000)) << c.name;
        // Lets anything still queued be delivered before counting, so that a row told by mistake
        // would be noticed too.
        QCoreApplication::processEvents();
        for (int i = 0; i < rows.size(); ++i)
            EXPECT_EQ(spies.at(i)->count(), i == c.activatedRow ? 1 : 0) << c.name << " row " << i;

        // The connection was one-shot.
        emit section.activated();
        QCoreApplication::processEvents();
        // The section's signal has now fired twice, and the count of the matching row must still
        // be one. A lasting connection would have made it two.
        if (c.activatedRow >= 0) {
            EXPECT_EQ(spies.at(c.activatedRow)->count(), 1) << c.name;
        }
    }
}

TEST_F(SettingsFramework, PageActivatesTheSectionOfTheType)
{
    // 238 is the value that gives the IncomingCalls page and its do-not-disturb section, which the
    // search below needs.
    auto session = sessionWith({238});
    SettingsModel model(nullptr);
    model.configure(SettingsConfig(session.get()), false);
    SettingsSection* dnd = nullptr;
    for (SettingsSection* section : model.page(P::IncomingCalls)->sections()) {
        if (section->getType() == S::IncomingCallDoNotDisturb)
            dnd = section;
    }
    ASSERT_NE(dnd, nullptr);
    QSignalSpy activated(dnd, &SettingsSection::activated);
    // The call names page, section and row together. The page changes first, then the section of
    // that type on it is activated, which arrives later through the section's timer and so has to
    // be waited for.
    model.activatePage(P::IncomingCalls, S::IncomingCallDoNotDisturb, T::DoNotDisturb);
    EXPECT_TRUE(UiTest::waitFor([&] { return activated.count() == 1; }, 30000));
    // Neither call may reach the section: the first names no section type, and the second names
    // one that the General page does not have.
    model.activatePage(P::IncomingCalls, S::Invalid, T::DoNotDisturb);
    model.activatePage(P::General, S::IncomingCallDoNotDisturb, T::DoNotDisturb);
    QCoreApplication::processEvents();
    EXPECT_EQ(activated.count(), 1) << "no section of the type on the active page";
}

// The help topic comes from the focused control or one of its parents in a real QML window.
TEST_F(SettingsFramework, HelpContextFollowsTheFocusChain)
{
    QQuickView view;
    // The four controls differ in where the id is found. For 'busy' it sits two levels up, past an
    // Item without one, and for 'language' on the direct parent. For 'bad' the property is text
    // and no number, and 'plain' has none on any parent. The ids are filled in as integers because
    // QML sees a plain int property.
    view.setSource(QUrl(QStringLiteral("data:text/plain,"
                                       "import QtQuick 2.15\n"
                                       "Column { width: 200; height: 200\n"
                                       "  Item { width: 200; height: 40; property int settingsTextId: %1\n"
                                       "    Item { width: 200; height: 40\n"
                                       "      TextInput { objectName: 'busy'; width: 100; height: 20 } } }\n"
                                       "  Item { width: 200; height: 40; property int settingsTextId: %2\n"
                                       "    TextInput { objectName: 'language'; width: 100; height: 20 } }\n"
                                       "  Item { width: 200; height: 40; property var settingsTextId: 'abc'\n"
                                       "    TextInput { objectName: 'bad'; width: 100; height: 20 } }\n"
                                       "  TextInput { objectName: 'plain'; width: 100; height: 20 }\n"
                                       "}")
                            .arg(int(T::CallForwardingWhenBusy))
                            .arg(int(T::Languages))));
    ASSERT_EQ(view.status(), QQuickView::Ready);
    view.show();
    view.requestActivate();
    // The application has a focus object only while one of its windows has the focus, and the
    // window system grants that later, so the test waits for it before it moves the focus.
    ASSERT_TRUE(UiTest::waitFor([&] { return QGuiApplication::focusWindow() == &view; }, 30000));

    // Neither page is configured, as the help topic is worked out from the page type and the
    // focused control alone.
    SettingsPage general(P::General, nullptr, nullptr);
    SettingsPage calls(P::IncomingCalls, nullptr, nullptr);
    struct Case {
        const char* control;
        SettingsPage* page;
        const char* help;
    };
    // A topic found through the focus chain wins on either page: 'busy' gives callForwarding on
    // both. Where the id has no topic, as with Languages, or is unusable or absent, the page's own
    // help id is returned, so 'language' gives a different result on each page.
    const Case cases[] = {
        {"busy", &general, "callForwarding"},
        {"busy", &calls, "callForwarding"},
        {"language", &general, "general"},
        {"language", &calls, "incomingcalls"},
        {"bad", &general, "general"},
        {"plain", &calls, "incomingcalls"},
    };
    for (const Case& c : cases) {
        auto* control = view.rootObject()->findChild<QQuickItem*>(c.control);
        ASSERT_NE(control, nullptr) << c.control;
        control->forceActiveFocus();
        // Confirms that the control really has the focus, since otherwise a fallback result could
        // pass for the wrong reason.
        ASSERT_EQ(QGuiApplication::focusObject(), control) << c.control;
        EXPECT_EQ(c.page->getHelpContext(), c.help) << c.control;
    }

    // Help ids by text id.
    UiTest::LogCapture log;
    EXPECT_EQ(general.getHelpContextForItem(T::DoNotDisturb), "doNotDisturb");
    EXPECT_EQ(general.getHelpContextForItem(T::RemoteOfficeHelpText), "remoteOffice");
    EXPECT_EQ(general.getHelpContextForItem(T::HighlightCallKeySequence), "highlightToCall");
    EXPECT_EQ(general.getHelpContextForItem(T::ReviewBeforeDialingHelpText), "reviewBeforeDialing");
    EXPECT_TRUE(log.lines(QtCriticalMsg).isEmpty());
    EXPECT_EQ(general.getHelpContextForItem(T::Languages), "");
    EXPECT_EQ(general.getHelpContextForItem(T::CallBridge), "");
    EXPECT_TRUE(log.lines(QtCriticalMsg).isEmpty()) << "ids without a topic, silently";
    // These three ids also give an empty topic, but each is logged once, which makes the count of
    // three below. Languages and CallBridge above are silent.
    EXPECT_EQ(general.getHelpContextForItem(T::Headset), "");
    EXPECT_EQ(general.getHelpContextForItem(T::EnableSpellChecker), "");
    EXPECT_EQ(general.getHelpContextForItem(T::NoError), "");
    EXPECT_EQ(log.count(QtCriticalMsg, "false failed"), 3);
}

// The row, the stored setting and other objects on the same key must stay in step in both
// directions, for user keys, inverted user keys and application keys. The changes are checked
// straight after each write, without running the event loop.
TEST_F(SettingsFramework, SwitchBindsBothWaysToAStoredSetting)
{
    Ulm::Data::UserLocalDataDb user;
    TestPageHandler handler(nullptr);
    const int key = 901;

    SettingsItem item(SettingsItemType::Switch, &handler, T::EnableTooltips, nullptr);
    // Stored before binding and different from the default passed to bindSwitch(), so the row can
    // only be on because the stored value was read.
    user.setUserSetting(key, true);
    handler.bindSwitch(&item, Ulm::Setting::UserKey(key), false, &user);
    EXPECT_TRUE(item.isOn());

    // A write through any other object reaches the row.
    Ulm::Setting::Settings(0, &user, nullptr).setValue(Ulm::Setting::UserKey(key), false);
    EXPECT_FALSE(item.isOn());
    // A second, independent reader of the same key. It shows that a change made in the row is
    // written to the store and announced there, and does not just alter the row.
    Ulm::Utils::SettingsValueBool elsewhere(key, true, &user);
    QSignalSpy observed(&elsewhere, &Ulm::Utils::SettingsValueBool::valueChanged);
    item.setOn(true);
    EXPECT_EQ(user.userSetting(key).toBool(), true);
    ASSERT_EQ(observed.count(), 1);
    EXPECT_TRUE(observed.at(0).at(0).toBool());

    // Another user's setting of the same number is another setting.
    Ulm::Data::UserLocalDataDb other;
    // The binding is tied to this user's store as well as to the number, so a false under the same
    // number elsewhere must not switch the row off.
    other.setUserSetting(key, false);
    EXPECT_TRUE(item.isOn());

    // An ask-before setting shown as its opposite.
    SettingsItem inverted(SettingsItemType::Switch, &handler, T::AskBeforePublishingLocation, nullptr);
    // The last argument turns the value round in both directions. A stored or default false shows
    // as on, and switching the row off stores true.
    handler.bindSwitch(&inverted, Ulm::Setting::UserKey(902), false, &user, true);
    EXPECT_TRUE(inverted.isOn()) << "nothing stored: the default false shown inverted";
    inverted.setOn(false);
    EXPECT_EQ(user.userSetting(902).toBool(), true);
    user.setUserSetting(902, false);
    EXPECT_TRUE(inverted.isOn());

    // Application keys bind the same way.
    SettingsItem app(SettingsItemType::Switch, &handler, T::EnableAutomaticUpdate, nullptr);
    handler.bindSwitch(&app, Ulm::Setting::ApplicationKey(903), true, nullptr);
    EXPECT_TRUE(app.isOn());
    // Scope 1 with no user is the application store, whereas the user write above used scope 0
    // with a store object.
    Ulm::Setting::Settings(1, nullptr, nullptr).setValue(Ulm::Setting::ApplicationKey(903), false);
    EXPECT_FALSE(app.isOn());
    app.setOn(true);
    EXPECT_EQ(Ulm::Setting::Settings::applicationSettings().value(903), QVariant(true));
    // Application settings are shared by the whole process, so the key is removed to keep it out
    // of other tests. The user stores are locals and go by themselves.
    Ulm::Setting::Settings::applicationSettings().remove(903);
}

// Stored text is accepted when it reads as a boolean, in any letter case, and otherwise gives way
// to the default. The bound row and the plain wrapper must agree on this.
TEST_F(SettingsFramework, StoredValuesOfAnotherTypeReadAsTheDefault)
{
    Ulm::Data::UserLocalDataDb user;
    TestPageHandler handler(nullptr);
    struct Case {
        QVariant stored;
        bool defaultValue;
        bool shown;
    };
    // "abc" appears with both defaults to show that the default decides. "false", "TRUE" and "0"
    // are each paired with the opposite default, so a fallback would be noticed. An empty variant
    // counts as nothing stored.
    const Case cases[] = {
        {QVariant("abc"), true, true},   {QVariant("abc"), false, false}, {QVariant("false"), true, false},
        {QVariant("TRUE"), false, true}, {QVariant("0"), true, false},    {QVariant(true), false, true},
        {QVariant(), true, true},
    };
    for (const Case& c : cases) {
        user.setUserSetting(910, c.stored);
        SettingsItem item(SettingsItemType::Switch, &handler, T::EnableTooltips, nullptr);
        handler.bindSwitch(&item, Ulm::Setting::UserKey(910), c.defaultValue, &user);
        EXPECT_EQ(item.isOn(), c.shown) << c.stored.toString().toStdString();
        Ulm::Utils::SettingsValueBool wrapper(910, c.defaultValue, &user);
        EXPECT_EQ(wrapper.getValue(), c.shown) << c.stored.toString().toStdString();
    }

    // A number field: text that is no number reads as the default; typed numbers are stored as
    // numbers.
    Ulm::Sessions::SessionManagerBase session;
    session.getUserLocalDataDb()->setUserSetting(911, "abc");
    // Gives the handler an entry for this id, even if an empty one, because an input field whose
    // id the handler does not know logs an error when it is written.
    handler.texts.insert(T::NumberOfRingsBeforeGreeting, QString());
    SettingsItem rings(SettingsItemType::InputField, &handler, T::NumberOfRingsBeforeGreeting, nullptr);
    handler.bindNumber(&rings, 911, 5, &session);
    // "abc" is no number, so the default 5 passed to bindNumber() is shown.
    EXPECT_EQ(rings.getValue(), "5");
    rings.setValue("7");
    EXPECT_EQ(session.getUserLocalDataDb()->userSetting(911), QVariant(7));
    // A write to the store from outside must replace the typed 7 in the field.
    session.getUserLocalDataDb()->setUserSetting(911, 3);
    EXPECT_EQ(rings.getValue(), "3");
}

// A handler that shows the call service's own error text.
class ServiceHandler : public TestPageHandler {
public:
    using TestPageHandler::TestPageHandler;
    // A QPointer because the service can be deleted while the handler is still there; it then
    // reads as null and does not dangle.
    QPointer<Ulm::Services::CallSettingsObject> service;
    QString getErrorText(const SettingsItem& item, bool silent) override
    {
        // Only this one id is answered by the service. Any other goes to the base handler and its
        // texts.
        if (item.getErrorTextId() == T::DoNotDisturbError)
            return serviceErrorText(service);
        return TestPageHandler::getErrorText(item, silent);
    }
};

// A server service answers later, so the row has a waiting state in between. The test follows one
// row through success, an error that is shown, an error that is filtered out, a change from the
// server and the end of the service.
TEST_F(SettingsFramework, SwitchBindsBothWaysToAServerService)
{
    ServiceHandler handler(nullptr);
    auto* service = new Ulm::Services::CallSettingsObject(1);
    handler.service = service;
    // On the heap and watched by a QPointer, because the row is destroyed along with its service
    // at the end. A row on the stack would be deleted twice.
    QPointer<SettingsItem> item = new SettingsItem(SettingsItemType::SwitchWithColumn, &handler, T::DoNotDisturb, nullptr);
    // The function decides which error codes count as errors for the user. It returns false for -1
    // and true for codes such as 503.
    handler.bindService(item, service, T::DoNotDisturbError, [](int code) { return code != -1; });
    EXPECT_FALSE(item->isOn());
    EXPECT_FALSE(item->isWaiting());

    item->setOn(true);
    EXPECT_TRUE(item->isWaiting()) << "request under way";
    ASSERT_TRUE(UiTest::waitFor([&] { return !item->isWaiting(); }, 30000));
    EXPECT_TRUE(service->isActive());
    EXPECT_TRUE(item->isOn());
    EXPECT_EQ(item->getErrorText(), "");

    // Must be set up before the row is switched, since the request starts within setOn().
    service->failNextRequests(503, "Service unavailable");
    item->setOn(false);
    ASSERT_TRUE(UiTest::waitFor([&] { return !item->isWaiting(); }, 30000));
    // The row was switched off by the user and went back to on after the failure, so it shows what
    // the server holds and not what was asked for.
    EXPECT_TRUE(item->isOn()) << "the server kept the service on";
    EXPECT_EQ(item->getErrorText(), "Service unavailable\nError Code: 503");

    service->failNextRequests(-1, QString());
    item->setOn(false);
    ASSERT_TRUE(UiTest::waitFor([&] { return !item->isWaiting(); }, 30000));
    // With the filtered code -1 the row does not go back: it ends up off, without an error text,
    // and the earlier 503 message is gone.
    EXPECT_FALSE(item->isOn());
    EXPECT_EQ(item->getErrorText(), "");

    service->serverSetsActive(true);
    EXPECT_TRUE(item->isOn()) << "the server's own change reaches the row";

    delete service;
    EXPECT_TRUE(UiTest::waitFor(
        [&] {
            // Qt does not carry out deferred deletes in a plain processEvents() call outside a
            // running event loop, so they are sent explicitly while waiting.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return item.isNull();
        },
        30000))
        << "the row goes with its service";
}

// Any number of writes, in whichever store, are gathered into one signal that goes out when the
// event loop next runs.
TEST_F(SettingsFramework, PreferencesChangedOncePerEventLoopTurn)
{
    // The test takes ownership of the watcher that Instance() returns, so it is destroyed when the
    // test ends.
    std::unique_ptr<Preferences::Watcher> watcher(Preferences::Watcher::Instance(nullptr));
    QSignalSpy changed(watcher.get(), &Preferences::Watcher::preferencesChanged);
    // Several rounds, so that an event which queues another one is also followed to its end.
    const auto settle = [] {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    };
    // Clears the change that is pending from the start. Without this it could merge with the
    // writes below, and the single signal would prove nothing.
    settle();
    EXPECT_EQ(changed.count(), 0) << "nothing written, although a change starts pending";

    Ulm::Data::UserLocalDataDb user;
    // One write to each of three stores: application, user and proxy. They must still add up to a
    // single signal.
    Ulm::Setting::Settings(1, nullptr, nullptr).setValue(Ulm::Setting::ApplicationKey(920), 1);
    Ulm::Setting::Settings(0, &user, nullptr).setValue(Ulm::Setting::UserKey(921), true);
    Ulm::Setting::Settings(2, nullptr, nullptr).setValue(Ulm::Setting::ProxyKey(4), 2);
    EXPECT_EQ(changed.count(), 0) << "not before the event loop";
    settle();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_TRUE(changed.at(0).at(0).toBool());

    // Written directly to the application store and not through a Settings object; the watcher has
    // to notice this way too.
    Ulm::Setting::Settings::applicationSettings().setValue(920, 2);
    settle();
    // The spy was not cleared, so two means one more signal than before.
    EXPECT_EQ(changed.count(), 2) << "a later turn gives another signal";
    // Both stores outlive the test, so the keys written here are taken out again.
    Ulm::Setting::Settings::applicationSettings().remove(920);
    Ulm::Setting::Settings::proxySettings().remove(4);
}

} // namespace
