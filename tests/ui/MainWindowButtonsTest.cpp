// The main window's left-pane buttons (from the provisioned configuration, with the last view kept
// across sign-ins) and the call buttons under the dial pad.

#include "tests/support/TempDir.h"
#include "tests/ui/ChildProcess.h"
#include "tests/ui/QtPrinting.h"

#include "outside/ulm/Actions/Action.h"
#include "outside/ulm/Configuration/Config.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/ApplicationSettings.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Setting/UserSettings.h"
#include "ui/pc/Models/DialpadButtonsModel.h"
#include "ui/pc/Models/LeftPaneButtonsModel.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QSignalSpy>
#include <QStandardItemModel>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

using Buttons = Models::LeftPaneButtonsModel;
using Ulm::Configuration::Config;
using Ulm::Setting::Settings;

// Settings keeps static state that outlasts a single test, so it is reset on both sides: before,
// so that values left by an earlier test do not count, and after, because the hub filter test
// writes application key 71.
class LeftPaneButtons : public ::testing::Test {
protected:
    void SetUp() override { Settings::reset(); }
    void TearDown() override { Settings::reset(); }
};

// A session with its own configuration, plus the tester for the model built last. The model is
// given a pointer to the session, so it has to be destroyed before the pane; the tests get this by
// declaring the model after the pane.
struct Pane {
    // The configuration is filled here, before make() can build a model, so the model finds the
    // final values when it is constructed.
    explicit Pane(const std::function<void(Config&)>& configure)
    {
        configure(*session.getConfiguration());
    }
    // The tester checks the model as built and then follows its signals. In Warning mode it logs a
    // broken model rule and does not fail the test by itself. A second make() on the same pane
    // builds a new model over the same stored user settings and moves the tester to it.
    std::unique_ptr<Buttons> make()
    {
        auto model = std::make_unique<Buttons>(&session);
        tester = std::make_unique<QAbstractItemModelTester>(model.get(),
                                                            QAbstractItemModelTester::FailureReportingMode::Warning);
        return model;
    }
    // "name@position" per row.
    static QStringList rows(const Buttons& model)
    {
        QStringList result;
        for (const Buttons::LeftPaneButton& b : model.buttons())
            result << QStringLiteral("%1@%2").arg(b.confName).arg(b.position);
        return result;
    }
    Ulm::Sessions::SessionManagerBase session{nullptr, Ulm::Sessions::SessionParts::none()};
    std::unique_ptr<QAbstractItemModelTester> tester;
};

// Gives contacts (20), history (22) and dialpad (24) the value 0, which means an automatic place,
// and turns the switched buttons off: chat-history (162), directory (192) and the hub (461). It
// has to run before the overrides of a case, or it would undo them.
void basic(Config& c)
{
    c.setValue(20, 0);
    c.setValue(22, 0);
    c.setValue(24, 0);
    c.setValue(162, false);
    c.setValue(192, false);
    c.setValue(461, false);
}

TEST_F(LeftPaneButtons, ConfigurationDecidesWhichButtonsExistAndWhere)
{
    struct Case {
        const char* name;
        std::function<void(Config&)> configure;
        QStringList rows;
    };
    // In the last case the automatic places count 1 to 5 over contacts, history, dialpad,
    // directory and webapp3. The hub asked for 2 and chat-history for 5, so they share those
    // numbers with history and webapp3 and do not push them on.
    const Case cases[] = {
        {"automatic places in candidate order", basic, {"contacts@1", "history@2", "dialpad@3"}},
        {"nothing provisioned: every button that needs no switch, at automatic places", [](Config&) {},
         {"contacts@1", "history@2", "dialpad@3"}},
        {"-1 removes a button", [](Config& c) {
             // The override follows basic(). With history gone, the dialpad takes automatic place
             // 2 instead of 3, so a removed button uses up no number.
             basic(c);
             c.setValue(22, -1);
         }, {"contacts@1", "dialpad@2"}},
        {"explicit places do not move the counter", [](Config& c) {
             basic(c);
             c.setValue(20, 0);
             c.setValue(22, 1);
             c.setValue(24, 9);
         }, {"contacts@1", "history@1", "dialpad@9"}},
        {"switched buttons and web buttons", [](Config& c) {
             basic(c);
             c.setValue(162, true);
             c.setValue(23, 5);
             c.setValue(192, true);
             c.setValue(25, 0);
             c.setValue(461, true);
             c.setValue(30, 2);
             // The keys count web buttons from 0 and the names from 1: index 2 is "webapp3".
             c.setValue(Config::getWebButtonEnabledKey(2), true);
             c.setValue(Config::getLeftPaneWebButtonKey(2), 0);
             // A web button that is switched off gets no row, so "webapp4" is missing from the
             // expected list.
             c.setValue(Config::getWebButtonEnabledKey(3), false);
         }, {"contacts@1", "hub-button@2", "history@2", "dialpad@3", "directory@4", "webapp3@5", "chat-history@5"}},
    };
    for (const Case& c : cases) {
        Pane pane(c.configure);
        const auto model = pane.make();
        // Both lists are sorted copies, which makes the comparison independent of the order among
        // equal places. The model's own order is checked separately below.
        QStringList got = Pane::rows(*model);
        QStringList want = c.rows;
        // Buttons with the same place have no fixed order.
        std::sort(got.begin(), got.end(), [](const QString& a, const QString& b) {
            // Places are compared as numbers, since as text "10" would come before "9". Equal
            // places fall back to the whole string, so "chat-history@5" comes before "webapp3@5".
            return a.section('@', 1).toInt() < b.section('@', 1).toInt()
                   || (a.section('@', 1) == b.section('@', 1) && a < b);
        });
        std::sort(want.begin(), want.end(), [](const QString& a, const QString& b) {
            return a.section('@', 1).toInt() < b.section('@', 1).toInt()
                   || (a.section('@', 1) == b.section('@', 1) && a < b);
        });
        EXPECT_EQ(got, want) << c.name;
        // Each row is compared with the one before it, hence the start at 1. Equal places are
        // allowed, as with the hub and history both at 2.
        for (int row = 1; row < model->rowCount(); ++row)
            EXPECT_LE(model->index(row - 1).data(Buttons::PositionRole).toInt(),
                      model->index(row).data(Buttons::PositionRole).toInt())
                << c.name;
    }
}

// Rows are looked up by configuration name, because buttons sharing a place have no fixed row. Web
// buttons 0 and 2 are enabled to show how the index enters the icon, the name and the index role.
TEST_F(LeftPaneButtons, RolesIconsAndTooltips)
{
    Pane pane([](Config& c) {
        basic(c);
        c.setValue(Config::getWebButtonEnabledKey(0), true);
        c.setValue(Config::getWebButtonEnabledKey(2), true);
        c.setValue(461, true);
    });
    const auto model = pane.make();
    QMap<QString, int> rowOf;
    for (int row = 0; row < model->rowCount(); ++row)
        rowOf.insert(model->buttons().at(row).confName, row);
    const auto icon = [&](const char* name) { return model->index(rowOf.value(name)).data(Qt::DisplayRole).toString(); };
    EXPECT_TRUE(icon("contacts").endsWith("windows/AppNav/contacts"));
    // The first web button's icon carries no number, while the third one's ends in 3.
    EXPECT_TRUE(icon("webapp1").endsWith("windows/AppNav/extapp"));
    EXPECT_TRUE(icon("webapp3").endsWith("windows/AppNav/extapp3"));
    EXPECT_TRUE(icon("hub-button").endsWith("windows/AppNav/hub"));
    const QModelIndex web3 = model->index(rowOf.value("webapp3"));
    // Web buttons share one type, so the type alone does not identify a button; the index role
    // tells them apart.
    EXPECT_EQ(web3.data(Buttons::ButtonTypeRole).toInt(), int(Buttons::Web));
    EXPECT_EQ(web3.data(Buttons::ButtonIndexRole).toInt(), 2);
    EXPECT_EQ(web3.data(Qt::ToolTipRole).toString(), QString());
    EXPECT_EQ(model->index(rowOf.value("history")).data(Qt::ToolTipRole).toString(), QStringLiteral("Calls"));
    // A role the model does not serve and an index outside its rows both give an invalid QVariant.
    EXPECT_FALSE(web3.data(Qt::EditRole).isValid());
    EXPECT_FALSE(model->data(model->index(0).sibling(99, 0), Qt::DisplayRole).isValid());
    // The numbers are pinned as well as the names, because the hub filter test reads role 298 by
    // its number.
    EXPECT_EQ(model->roleNames().value(298), "buttonType");
    EXPECT_EQ(model->roleNames().value(360), "buttonIndex");
    // The tooltip is asked for by type, so it also works for the settings, which have no row to
    // read it from.
    EXPECT_EQ(model->getToolTip(Buttons::Settings), QStringLiteral("Options"));
    EXPECT_EQ(model->confNameToButtonType(QStringLiteral("webapp3")), int(Buttons::Web));
    EXPECT_EQ(model->confNameToButtonIndex(QStringLiteral("webapp3")), 2);
    // An unknown name gives the same answer as "contacts", type Contacts with index 0. A caller
    // that must tell the two apart has to check the name itself.
    EXPECT_EQ(model->confNameToButtonType(QStringLiteral("no-such")), int(Buttons::Contacts));
    EXPECT_EQ(model->confNameToButtonIndex(QStringLiteral("no-such")), 0);

    QSignalSpy changed(model.get(), &Buttons::activeViewChanged);
    model->setLastActiveView(Buttons::Web, 2);
    model->setLastActiveView(Buttons::Web, 2);
    EXPECT_EQ(changed.count(), 2) << "announced also when nothing changed";
    EXPECT_EQ(model->lastActiveView(), int(Buttons::Web));
    EXPECT_EQ(model->lastActiveIndex(), 2);
}

// The stored view wins if its button is offered. A stored button that is gone leads to the first
// button and not to the configured default, which counts only when nothing is stored.
TEST_F(LeftPaneButtons, TheInitialViewAndTheOneKeptInUserKey7)
{
    // An invalid QVariant means that the key is not written at all, which differs from storing an
    // empty value.
    struct Case {
        const char* name;
        QVariant stored; // user key 7
        QVariant configDefault; // Config 18
        int view;
        int index;
    };
    const Case cases[] = {
        {"stored web button", "webapp2", "dialpad", Buttons::Web, 1},
        {"stored button no longer offered: the first button", "webapp4", "dialpad", Buttons::CallHistory, 0},
        {"nothing stored: the configured default", QVariant(), "dialpad", Buttons::Dialpad, 0},
        {"nothing stored, no default: the first button", QVariant(), QVariant(), Buttons::CallHistory, 0},
        {"nothing stored, unknown default: the first button", QVariant(), "nowhere", Buttons::CallHistory, 0},
    };
    for (const Case& c : cases) {
        Pane pane([&](Config& config) {
            basic(config);
            // History at 1 comes before contacts at 2, so "the first button" is the first by
            // place. It also differs from Contacts, the answer for unknown names, so the two
            // fallbacks cannot be confused.
            config.setValue(20, 2);
            config.setValue(22, 1);
            config.setValue(Config::getWebButtonEnabledKey(1), true);
            if (c.configDefault.isValid())
                config.setValue(18, c.configDefault);
        });
        // The stored view has to be written before make(), since the model already reports its
        // start view when it is returned.
        Ulm::Setting::UserSettings user(pane.session.getUserLocalDataDb());
        if (c.stored.isValid())
            user.setValue(7, c.stored);
        auto model = pane.make();
        EXPECT_EQ(model->lastActiveView(), c.view) << c.name;
        EXPECT_EQ(model->lastActiveIndex(), c.index) << c.name;
        model->setLastActiveView(Buttons::CallHistory);
        // Key 7 is read once the model is gone, so the view must have reached the store by the end
        // of the model's life.
        model.reset();
        EXPECT_EQ(user.value(7).toString(), QStringLiteral("history")) << c.name;
    }
    // Leaving on a view without a button (the settings) keeps the last button's view, so the next
    // start opens there.
    Pane pane([](Config& config) {
        basic(config);
        config.setValue(22, 1);
    });
    auto model = pane.make();
    model->setLastActiveView(Buttons::CallHistory);
    model->setLastActiveView(Buttons::Settings);
    // While the model lives it reports the settings as the active view; only the stored value
    // stays with the last button.
    EXPECT_EQ(model->lastActiveView(), Buttons::Settings);
    model.reset();
    EXPECT_EQ(Ulm::Setting::UserSettings(pane.session.getUserLocalDataDb()).value(7).toString(), QStringLiteral("history"));
    // Straight to the settings from the start view: the start view is kept.
    auto again = pane.make();
    // This start view comes from the "history" stored by the previous model, as both models use
    // the session of the same pane.
    EXPECT_EQ(again->lastActiveView(), Buttons::CallHistory);
    again->setLastActiveView(Buttons::Settings);
    again.reset();
    EXPECT_EQ(Ulm::Setting::UserSettings(pane.session.getUserLocalDataDb()).value(7).toString(), QStringLiteral("history"));
}

// In the "threadsafe" style a death test runs the test binary again instead of only forking, so
// each run starts as a fresh process. The variable is set in the parent beforehand and is
// inherited by both children, which gives them the same home.
class LeftPaneButtonsProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        ::setenv("TESSEL_UI_TEST_HOME", home.str().c_str(), 1);
    }
    // Removed again so that later tests in this process do not inherit the home.
    void TearDown() override { ::unsetenv("TESSEL_UI_TEST_HOME"); }

    TestSupport::TempDir home{"tessel-leftpane"};
};

// The last view survives a restart: two runs of the program, each a process of its own with the
// test's home, the second reading the user's settings file that the first wrote.
TEST_F(LeftPaneButtonsProcess, TheLastViewComesBackAfterARestart)
{
    // A function and not a value, so that the home directory is looked up inside the child process
    // that uses the path.
    const auto file = [] { return QDir::homePath() + QStringLiteral("/.local/share/tessel-leftpane/user_setting.ini"); };
    // The directory button is switched on because a view without a button would not be kept.
    const auto configure = [](Config& c) {
        basic(c);
        c.setValue(192, true);
    };
    // The file is set before the model is built, as the model reads its start view from there. The
    // model is destroyed by hand before the process finishes, because exiting does not run the
    // destructors of local objects. The parent requires exit code 0 and the closing text on
    // stderr.
    EXPECT_EXIT(
        {
            QStringList failures;
            Pane first(configure);
            first.session.getUserLocalDataDb()->setFile(file());
            auto model = first.make();
            UiTest::check(failures, model->lastActiveView() == Buttons::Contacts, "first run starts on the contacts");
            model->setLastActiveView(Buttons::Directory);
            model.reset();
            UiTest::finish(failures, "FIRST RUN DONE", false);
        },
        ::testing::ExitedWithCode(0), "FIRST RUN DONE");
    // This run chooses no view itself, so Directory can only come from the file. A start from
    // scratch would open the contacts, as the first run showed.
    EXPECT_EXIT(
        {
            QStringList failures;
            Pane second(configure);
            second.session.getUserLocalDataDb()->setFile(file());
            auto model = second.make();
            UiTest::check(failures, model->lastActiveView() == Buttons::Directory,
                          QStringLiteral("second run starts on view %1").arg(model->lastActiveView()));
            UiTest::finish(failures, "SECOND RUN DONE");
        },
        ::testing::ExitedWithCode(0), "SECOND RUN DONE");
}

// The pane's configuration offers the hub in both passes; only the filter's own configuration
// varies. That separates what the filter hides from what the model leaves out.
TEST_F(LeftPaneButtons, TheFilterHidesTheHubWhenTheUserOrTheConfigurationSwitchesItOff)
{
    for (bool provisioned : {true, false}) {
        Pane pane([&](Config& c) {
            basic(c);
            c.setValue(461, true);
        });
        auto model = pane.make();
        Config filterConfig;
        filterConfig.setValue(461, provisioned);
        Models::LeftPaneButtonFilter filter(&filterConfig);
        filter.setSourceModel(model.get());
        filter.setSortRole(359);
        filter.refilter();
        filter.sort(0, Qt::AscendingOrder);
        // Searches the rows for the hub's type instead of looking at a fixed row, since its place
        // among the others does not matter here.
        const auto hubShown = [&] {
            for (int row = 0; row < filter.rowCount(); ++row)
                if (filter.index(row, 0).data(298).toInt() == Buttons::Hub)
                    return true;
            return false;
        };
        EXPECT_EQ(hubShown(), provisioned);
        // Contacts, history and dialpad make three rows, and the hub is the fourth.
        EXPECT_EQ(filter.rowCount(), provisioned ? 4 : 3);
        // The user's switch hides the hub even where it is provisioned. The filter is told to look
        // again after the write, before the rows are checked.
        Ulm::Setting::Settings(1, nullptr).setValue(Ulm::Setting::ApplicationKey(71), false);
        filter.refilter();
        EXPECT_FALSE(hubShown());
        EXPECT_EQ(model->rowCount(), 4) << "the model keeps the hub";
        // Switched back on because the fixture resets the settings only around the whole test, and
        // the next pass should start from the same state.
        Ulm::Setting::Settings(1, nullptr).setValue(Ulm::Setting::ApplicationKey(71), true);
    }
}

// A source of core actions, one per row in role 345; a row may hold no action.
struct ActionRows {
    // A negative id makes a row without data in role 345. The actions belong to owner and the
    // items to the source model. Members are destroyed in reverse order, so the rows go before the
    // actions they point to.
    explicit ActionRows(const QList<int>& ids)
    {
        for (int id : ids) {
            auto* item = new QStandardItem(QString::number(id));
            if (id >= 0) {
                auto* action = new Ulm::Actions::Action(Ulm::Actions::Action::Id(id), &owner);
                // Stored as QObject* because the readers take it out with value<QObject*>(), which
                // would give null for a variant holding another, unregistered pointer type.
                item->setData(QVariant::fromValue<QObject*>(action), 345);
            }
            source.appendRow(item);
        }
    }
    QObject owner;
    QStandardItemModel source;
};

// Expects an action in each shown row and does not check for null, so it is meant for the filtered
// model and not for a source with empty rows.
QList<int> shownIds(const QAbstractItemModel& model)
{
    QList<int> ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids << qobject_cast<Ulm::Actions::Action*>(model.index(row, 0).data(345).value<QObject*>())->getId();
    return ids;
}

// Returns row numbers of the shown model and not action ids: {1} for the shown ids {5, 4, 6} means
// that action 4 is the default.
QList<int> defaults(const QAbstractItemModel& model)
{
    QList<int> result;
    for (int row = 0; row < model.rowCount(); ++row)
        if (model.index(row, 0).data(346).toBool())
            result << row;
    return result;
}

TEST(DialpadButtons, CallActionsInTheirOrderWithTheAudioCallAsDefault)
{
    struct Case {
        QList<int> source; // -1: a row without an action
        QList<int> shown;
        QList<int> defaultRows;
    };
    // Only 4, 5 and 6 are shown; 3, 46 and the row without an action drop out. Action 4 is the
    // default wherever it is present. Without it, 5 and 6 keep the source order and neither is the
    // default, while 6 alone becomes the default.
    const Case cases[] = {
        {{6, 3, 4, -1, 5, 46}, {5, 4, 6}, {1}},
        {{6, 4}, {4, 6}, {0}},
        {{5, 6}, {5, 6}, {}},
        {{6, 5}, {6, 5}, {}},
        {{6}, {6}, {0}},
        {{3, -1}, {}, {}},
    };
    for (const Case& c : cases) {
        ActionRows rows(c.source);
        Models::DialpadButtonsModel model(nullptr);
        // Declared after the model, so it is destroyed first, and created before the source is
        // set, so it also watches the rows arrive.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
        model.setSourceModel(&rows.source);
        model.sort(0, Qt::AscendingOrder);
        EXPECT_EQ(shownIds(model), c.shown) << c.source.size() << " source rows";
        EXPECT_EQ(defaults(model), c.defaultRows) << c.source.size() << " source rows";
    }
    Models::DialpadButtonsModel model;
    EXPECT_EQ(model.roleNames().value(346), "isDefaultAction");
}

// Sorting is requested once, while the source holds a single row. Actions 4 and 5 are then
// appended behind 6 and have to move in front of it without another request.
TEST(DialpadButtons, RowsArrivingLaterAreSortedToo)
{
    ActionRows rows({6});
    Models::DialpadButtonsModel model(nullptr);
    model.setSourceModel(&rows.source);
    model.sort(0, Qt::AscendingOrder);
    for (int id : {4, 5}) {
        auto* item = new QStandardItem;
        // The action is attached before the row is appended, so the model sees a complete row on
        // insertion. Its parent is rows.owner, like that of the first action.
        item->setData(QVariant::fromValue<QObject*>(new Ulm::Actions::Action(Ulm::Actions::Action::Id(id), &rows.owner)),
                      345);
        rows.source.appendRow(item);
    }
    EXPECT_EQ(shownIds(model), (QList<int>{5, 4, 6}));
    // A reset builds the mapping again while sorted (the sort counts the rows on the source).
    rows.source.setSortRole(Qt::DisplayRole);
    // Detaching and attaching the source drops the rows and builds them anew. No sort is requested
    // afterwards, so the order has to survive the change of source.
    model.setSourceModel(nullptr);
    model.setSourceModel(&rows.source);
    EXPECT_EQ(shownIds(model), (QList<int>{5, 4, 6}));
}

} // namespace
