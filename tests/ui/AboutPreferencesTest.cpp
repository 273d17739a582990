// The application's answers to About, Preferences, Help and Update Emergency Address, and the
// About window itself: the preference target carried by the action, the window that shows the
// settings, one About window at a time, the help page of the focused window, and the emergency
// address page that only a web address opens.
#include "outside/ulm/Client.h"
#include "outside/ulm/Configuration/Config.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/Settings.h"
#include "tests/ui/ChildProcess.h"
#include "tests/ui/LogCapture.h"
#include "tests/ui/OpenedUrls.h"
#include "tests/ui/SettingsTestHandler.h"
#include "ui/pc/Providers/MenuActionProviderWin.h"
#include "ui/pc/TesselApplication.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"
#include "ui/pc/Utils/ShortcutHandler.h"
#include "ui/pc/Utils/WidgetHelpInterface.h"
#include "ui/pc/Utils/Settings/SettingsModel.h"
#include "ui/pc/libqml/components/About.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/libqml/components/LoginWindow.h"
#include "ui/pc/libqml/components/MainWindow.h"
#include "ui/pc/libqml/components/QmlLoggerWindow.h"

#include <QAction>
#include <QLocale>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace Utils::Settings;
using P = SettingsPageType;
using S = SettingsSectionType;
using T = SettingsItemTextId;
using Providers::MenuActionId;
using UiTest::check;
using UiTest::finish;
using UiTest::waitFor;

// Dynamic properties on the Preferences action that carry the wanted page, section and item to the
// code that handles its trigger. Setting one to an invalid QVariant removes it.
const char* const kPageProperty = "SettingsPageTypeProperty";
const char* const kSectionProperty = "SettingsSectionTypeProperty";
const char* const kItemProperty = "SettingsItemTextIdProperty";

// Gives null when the application object is of another type. The tests use the result unchecked,
// so the test program has to create a TesselApplication first.
TesselApplication* app()
{
    return qobject_cast<TesselApplication*>(QCoreApplication::instance());
}

QAction* action(MenuActionId::Value id)
{
    return app()->menuActionProvider()->getAction(id);
}

// deleteLater() only posts an event, and processEvents() called outside a running event loop does
// not deliver that kind. It has to be sent by name before a test can see that the object is gone.
void deliverDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The year the compiler writes into this file, as into the program's.
int thisBuildYear()
{
    // The compiler pads a one-digit day with a space, as in "Dec  8 2026". simplified() makes that
    // "Dec 8 2026", which fits the format, and the C locale reads the English month name whatever
    // the system's language is.
    return QLocale::c().toDate(QString::fromLatin1(__DATE__).simplified(), QStringLiteral("MMM d yyyy")).year();
}

// Reads the text that the QML really shows, found by object name. A missing root or object gives a
// marker such as "<no aboutVersion>", so a failed comparison names what was not found and cannot
// pass for an empty text.
QString rootText(QML::Window* window, const char* objectName)
{
    QObject* root = window->rootQmlObject();
    QObject* item = root ? root->findChild<QObject*>(QLatin1String(objectName)) : nullptr;
    return item ? item->property("text").toString() : QStringLiteral("<no %1>").arg(QLatin1String(objectName));
}

// ---------------------------------------------------------------------------------------------
// The About window.

class AboutWindow : public ::testing::Test {
protected:
    // Puts English back after each test, also after one that an ASSERT stopped while German was
    // on; the next test compares English texts. The event passes let open objects handle the
    // language change before the next test starts.
    void TearDown() override
    {
        app()->setTranslator(Utils::TranslatorType::UiTranslator, QStringLiteral("ui_en"), QStringLiteral(":/translations"));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
};

TEST_F(AboutWindow, ShowsTheProductItsVersionBuildYearAndTheNotices)
{
    // Captures from before the window is built, so that the failed connection counted at the end
    // of the test is not missed.
    UiTest::LogCapture log;
    QML::About about(nullptr, false);
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Tessel"));
    EXPECT_EQ(about.versionInfo(), QStringLiteral("Version: 3.2.2"));
    EXPECT_EQ(about.productName(), QStringLiteral("Tessel"));
    EXPECT_EQ(about.organizationName(), QStringLiteral("Korvel"));
    EXPECT_EQ(about.buildYear(), thisBuildYear());
    // qVersion() is the version of the Qt library loaded at run time, so the expected text follows
    // the machine's Qt.
    EXPECT_EQ(about.qtversionInfo(), QStringLiteral("version %1 build 0").arg(QLatin1String(qVersion())));
    EXPECT_EQ(about.bmeBuildInfo(), QStringLiteral("build 0"));
    EXPECT_FALSE(about.alwaysOnTop());

    // A fixed size: it cannot be resized either way.
    about.show();
    QCoreApplication::processEvents();
    // Equal minimum and maximum sizes are what fixes the size; the size itself is compared too,
    // once the window is shown.
    EXPECT_EQ(about.minimumSize(), QSize(372, 366));
    EXPECT_EQ(about.maximumSize(), QSize(372, 366));
    EXPECT_EQ(about.size(), QSize(372, 366));

    // The QML shows the window's values, and the notices arrive from the resources.
    ASSERT_NE(about.rootQmlObject(), nullptr);
    EXPECT_EQ(rootText(&about, "aboutProductName"), QStringLiteral("Tessel from Korvel"));
    EXPECT_EQ(rootText(&about, "aboutVersion"), QStringLiteral("Version: 3.2.2"));
    EXPECT_EQ(rootText(&about, "aboutRights"),
              QStringLiteral("\u00a9 %1 Korvel. All rights reserved.").arg(thisBuildYear()));
    // The notices are filled in some time after the window is shown, so the test polls for a
    // phrase from them. It stops here if they never come, since every check of a component below
    // would then fail as well.
    ASSERT_TRUE(waitFor([&] { return rootText(&about, "aboutNotices").contains(QLatin1String("Privacy Policy")); },
                        10000))
            << rootText(&about, "aboutNotices").left(200).toStdString();
    const QString notices = rootText(&about, "aboutNotices");
    // Each name is its own expectation and is printed on failure, so one run lists all the names
    // that are absent.
    for (const char* component : {"Qt 5.15", "POCO", "SQLCipher", "Paho", "mimetic", "LibEtPan", "OpenSSL",
                                  "Hunspell", "{fmt}", "Adwaita icon theme", "GNOME Project", "Terms and Conditions",
                                  "Privacy Notice"})
        EXPECT_TRUE(notices.contains(QLatin1String(component))) << component;
    // Without a shortcut handler the one connection fails, logged in the program's form.
    EXPECT_EQ(log.count(QtCriticalMsg, QStringLiteral("QObject::connect( (m_ShortcutHandler), "
                                                      "(&Utils::ShortcutHandler::shortcutsChanged), (this), "
                                                      "(&About::shortcutsChanged) ) failed")),
              1)
            << log.lines(QtCriticalMsg).join('\n').toStdString();
}

TEST_F(AboutWindow, BuildYearReadsTheCompilersDate)
{
    // The good dates cover a two-digit day, the padded day with two spaces, and spaces around the
    // whole text. A wrong order, an unknown month and an empty text give 0 as the year.
    const struct {
        const char* text;
        int year;
    } cases[] = {
        {"May 13 2024", 2024}, {"Dec  8 2026", 2026}, {" Jan  1 1999 ", 1999},
        {"13 May 2024", 0},    {"Foo 13 2024", 0},    {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QML::About::yearOfBuildDate(QLatin1String(c.text)), c.year) << c.text;
}

TEST_F(AboutWindow, TheMakersOwnOrganisationNameGetsItsSuffix)
{
    // The organisation name belongs to the whole application. It is kept here and put back before
    // the first expectation, so the other tests see the usual name whatever the result.
    const QString organization = QCoreApplication::organizationName();
    QCoreApplication::setOrganizationName(QStringLiteral("Quillon"));
    QML::About about(nullptr, true);
    // Read while the changed name is in force. This one name gets ", Inc" added, while the name in
    // the first test is shown as it is.
    const QString name = about.organizationName();
    QCoreApplication::setOrganizationName(organization);
    EXPECT_EQ(name, QStringLiteral("Quillon, Inc"));
    EXPECT_TRUE(about.alwaysOnTop());
}

TEST_F(AboutWindow, VersionAndTitleFollowALanguageSwitch)
{
    QML::About about(nullptr, false);
    about.show();
    // Set up before the switch, so that the signal cannot be missed.
    QSignalSpy versionChanged(&about, &QML::About::versionInfoChanged);
    ASSERT_TRUE(app()->setTranslator(Utils::TranslatorType::UiTranslator, QStringLiteral("ui_de"),
                                     QStringLiteral(":/translations")));
    // The signal shows that the window has taken in the new language. Version and title are
    // compared only after it, because the change may arrive later than setTranslator() returns.
    ASSERT_TRUE(waitFor([&] { return !versionChanged.isEmpty(); }, 10000));
    EXPECT_EQ(about.versionInfo(), QStringLiteral("Programmversion: 3.2.2"));
    EXPECT_EQ(about.windowTitle(), QStringLiteral("\u00dcber Tessel"));
    // The QML reads the version again and translates its own texts.
    EXPECT_TRUE(waitFor([&] { return rootText(&about, "aboutVersion") == QLatin1String("Programmversion: 3.2.2"); },
                        10000))
            << rootText(&about, "aboutVersion").toStdString();
    EXPECT_EQ(rootText(&about, "aboutProductName"), QStringLiteral("Tessel von Korvel"));
    EXPECT_TRUE(rootText(&about, "aboutRights").endsWith(QLatin1String("Alle Rechte vorbehalten.")));

    // Without this the wait for the switch back would end at once on the signal left from the
    // switch to German.
    versionChanged.clear();
    ASSERT_TRUE(app()->setTranslator(Utils::TranslatorType::UiTranslator, QStringLiteral("ui_en"),
                                     QStringLiteral(":/translations")));
    ASSERT_TRUE(waitFor([&] { return !versionChanged.isEmpty(); }, 10000));
    EXPECT_EQ(about.versionInfo(), QStringLiteral("Version: 3.2.2"));
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Tessel"));
}

TEST_F(AboutWindow, ListsAndStartsTheHandlersChords)
{
    // A null handler is allowed: the list is empty, and a click on a link has to return without
    // touching the handler.
    QML::About withoutHandler(nullptr, false);
    EXPECT_TRUE(withoutHandler.activeShortcuts().isEmpty());
    withoutHandler.shortcutLinkClicked(QStringLiteral("showQmlLoggerWindow")); // nothing to start

    // Declared before the window that keeps a pointer to it, so it is destroyed after that window.
    Utils::ShortcutHandler handler(nullptr);
    QML::About about(&handler, false);
    const QStringList startup = about.activeShortcuts();
    // The window has to keep the handler's own order. The comparison below uses sets because it is
    // only about which names are there.
    EXPECT_EQ(startup, QStringList(handler.shortcuts().values()));
    EXPECT_EQ(QSet<QString>(startup.begin(), startup.end()),
              (QSet<QString>{QStringLiteral("showStyleView"), QStringLiteral("showQmlLoggerWindow")}));

    QSignalSpy changed(&about, &QML::About::shortcutsChanged);
    Ulm::Configuration::Config config;
    handler.enableSessionShortcuts(&config);
    // Opening the session chords counts as one change, so the window passes on exactly one signal
    // however many chords are added.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(about.activeShortcuts(), QStringList(handler.shortcuts().values()));
    EXPECT_TRUE(about.activeShortcuts().contains(QStringLiteral("showSessionDebugWindow")));

    // A chord's link starts the same member the chord does.
    const bool loggerBefore = QML::QmlLoggerWindow::m_Instance != nullptr;
    about.shortcutLinkClicked(QStringLiteral("showQmlLoggerWindow"));
    EXPECT_NE(QML::QmlLoggerWindow::m_Instance, nullptr);
    // The instance pointer is static, so a logger window made here would stay for later tests. It
    // is removed only if it was not there before the click.
    if (!loggerBefore && QML::QmlLoggerWindow::m_Instance) {
        delete QML::QmlLoggerWindow::m_Instance;
        QML::QmlLoggerWindow::m_Instance = nullptr;
    }
}

// Follows one window through hiding, closing and deleting. aboutWindow() has to give the same
// object while the window exists and null as soon as it is gone.
TEST(AboutAction, OneWindowForTwoRequestsAndANewOneAfterItWasClosed)
{
    // The tests share one application, so a window left by an earlier test would spoil the count
    // from here on.
    ASSERT_EQ(app()->aboutWindow(), nullptr);
    action(MenuActionId::ActionAbout)->trigger();
    // A QPointer turns null when its object is deleted, which lets the test see the deletion
    // without touching freed memory.
    QPointer<QML::About> first = app()->aboutWindow();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());

    // Hidden behind other windows or not: the same window comes back.
    first->hide();
    action(MenuActionId::ActionAbout)->trigger();
    EXPECT_EQ(app()->aboutWindow(), first.data());
    EXPECT_TRUE(first->isVisible());

    // Closed by the user: the window goes, and the next request makes another.
    first->close();
    // close() does not delete the window at once; it is gone only after the posted deletion has
    // been delivered.
    deliverDeletes();
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(app()->aboutWindow(), nullptr);
    action(MenuActionId::ActionAbout)->trigger();
    QPointer<QML::About> second = app()->aboutWindow();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(second->windowTitle(), QStringLiteral("About Tessel"));
    // Deleted directly this time, not closed: the application has to forget the window this way
    // too.
    delete second.data();
    EXPECT_EQ(app()->aboutWindow(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Help.

class HelpQmlWindow : public QML::Window {
public:
    // Set by the test before it asks for help; the override hands it out unchanged as the window's
    // help context.
    QString context;
    QString getHelpContext() const override { return context; }
};

class HelpWidget : public Utils::WidgetHelpInterface {
public:
    QString context;
    QString getHelpContext() const override { return context; }
};

// Gives the decoded context of each opened address, in order. An "&" sent as %26 comes back as
// "calls & chats"; sent as it is, it would end the value, and only "calls " would come back. An
// address without the parameter gives an empty entry, so the list is as long as the number of
// addresses.
QStringList helpContexts(const UiTest::OpenedUrls& opened)
{
    QStringList contexts;
    for (const QUrl& url : opened.urls)
        contexts << QUrlQuery(url).queryItemValue(QStringLiteral("context"), QUrl::FullyDecoded);
    return contexts;
}

TEST(HelpAction, OpensTheHelpPageOfTheFocusedWindowOnly)
{
    // Catches the https addresses while it lives, so the test reads them from its list.
    UiTest::OpenedUrls opened(QStringLiteral("https"));
    QAction* help = action(MenuActionId::ActionHelp);
    const auto triggerHelp = [help] {
        help->trigger();
        QCoreApplication::processEvents(); // the action reaches the application queued
        QCoreApplication::processEvents();
    };

    // A QML window with help: its context, whatever characters it holds, travels whole.
    for (const char* context : {"contactsView", "calls & chats", "page#2", " spaced out "}) {
        // A new window for each context, so the focus has to move each time and no earlier context
        // can be the one sent.
        HelpQmlWindow window;
        window.context = QString::fromUtf8(context);
        window.show();
        window.requestActivate();
        // requestActivate() only asks for the focus, which comes later through events. Triggering
        // help before that would ask the window focused earlier.
        ASSERT_TRUE(waitFor([&] { return QGuiApplication::focusWindow() == &window; }, 30000)) << context;
        opened.urls.clear();
        triggerHelp();
        ASSERT_EQ(opened.urls.size(), 1) << context;
        EXPECT_EQ(helpContexts(opened), QStringList{QString::fromUtf8(context)});
        // A raw "#" would cut "page#2" into the context "page" and the fragment "2". An empty
        // fragment shows that the sign was encoded.
        EXPECT_TRUE(opened.urls.first().fragment().isEmpty()) << context;
        EXPECT_EQ(opened.urls.first().host(), QStringLiteral("help.example.com"));
    }

    // A QML window without help and no widget window active: nothing opens.
    {
        // A plain QQuickWindow has no help context to give, so it tests the case of a focused
        // window that offers none.
        QQuickWindow plain;
        plain.show();
        plain.requestActivate();
        ASSERT_TRUE(waitFor([&] { return QGuiApplication::focusWindow() == &plain; }, 30000));
        // Keeps a widget window that is still active from answering in place of the focused QML
        // window.
        QApplication::setActiveWindow(nullptr);
        opened.urls.clear();
        triggerHelp();
        EXPECT_TRUE(opened.urls.isEmpty());
    }

    // A widget window with help.
    {
        HelpWidget widget;
        widget.context = QStringLiteral("groupName & more");
        widget.show();
        // For widgets the active window decides, so it is set and then waited for, as the focus
        // was above.
        QApplication::setActiveWindow(&widget);
        ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == &widget; }, 30000));
        opened.urls.clear();
        triggerHelp();
        EXPECT_EQ(helpContexts(opened), QStringList{QStringLiteral("groupName & more")});
    }
}

// ---------------------------------------------------------------------------------------------
// Preferences and the emergency address, in a process of their own each.

// A switch with the item's own text id in every section, so that a test can see which item the
// settings activate.
void fillSectionsWithNamedItems()
{
    // filler() gives a reference to a shared function, and assigning to it decides what each
    // section gets. Only the item in the SendLog section has an id of its own; the items elsewhere
    // get None, so an activation by id can only mean that one. The item is handed its parent,
    // which deletes it under Qt's ownership rule.
    UiTest::TestPageHandler::filler() = [](UiTest::TestPageHandler* handler, SettingsSection* section,
                                           const SettingsConfig&, QObject* parent) {
        const T::Value id = section->getType() == S::SendLog ? T::SendLog : T::None;
        section->addItem(new SettingsItem(SettingsItemType::Switch, handler, id, parent));
    };
}

// Gives the first section of the type on the page, or null when the page or the section is not
// there.
SettingsSection* sectionOf(SettingsModel* model, P::Value page, S::Value type)
{
    SettingsPage* found = model->page(page);
    if (!found)
        return nullptr;
    for (SettingsSection* section : found->sections())
        if (section->getType() == type)
            return section;
    return nullptr;
}

// A property that is not set reads as an invalid QVariant. isValid() therefore tells a removed
// property from one that holds 0 or an empty text.
bool propertiesEmpty(QAction* preferences)
{
    return !preferences->property(kPageProperty).isValid() && !preferences->property(kSectionProperty).isValid()
            && !preferences->property(kItemProperty).isValid();
}

// Runs as the body of a death test. Expectations that fail in the child do not reach the parent's
// test result, so the checks gather failures in a list, and finish() ends the process with that
// list and the closing text the parent looks for.
[[noreturn]] void runPreferenceTargets()
{
    QStringList failures;
    UiTest::TestHandlerScope handlers;
    // Set before initialize(), so that it is already in place when the settings model comes into
    // being.
    fillSectionsWithNamedItems();
    Ulm::Client::setInitializeResult(true);
    check(failures, app()->initialize(), "initialize");
    SettingsModel* model = app()->settingsModel();
    QAction* preferences = action(MenuActionId::ActionPreferences);
    // The steps below use all three without asking again, so the run ends here with a message and
    // does not crash later.
    if (!model || !preferences || !app()->loginWindow())
        finish(failures << "model, action and sign-in window", "");

    // From the menu, no page active yet: General; in the other edition's variant Media.
    preferences->trigger();
    check(failures, model->activePageType() == P::General, "menu default General");
    // Takes the active page away again. Otherwise General would still be active and the default
    // for the variant would not be asked for.
    model->activatePage(P::Invalid);
    Ulm::Setting::Settings::setConvocatVariant(true);
    preferences->trigger();
    check(failures, model->activePageType() == P::Media, "menu default Media in the variant");
    // The variant is a setting of the whole process, so it is switched off before the checks that
    // expect the usual edition.
    Ulm::Setting::Settings::setConvocatVariant(false);

    // The full target through openPreferences: page, section and the item in it.
    model->activatePage(P::General);
    SettingsSection* sendLog = sectionOf(model, P::Advanced, S::SendLog);
    // The filler gave this section a single item with the SendLog id, so the first one is the one
    // the target names.
    SettingsItem* sendLogItem = sendLog && !sendLog->items().isEmpty() ? sendLog->items().first() : nullptr;
    if (!sendLogItem)
        finish(failures << "send-log item", "");
    QSignalSpy sectionActivated(sendLog, &SettingsSection::activated);
    QSignalSpy itemActivated(sendLogItem, &SettingsItem::activated);
    app()->openPreferences(P::Advanced, S::SendLog, T::SendLog);
    check(failures, model->activePageType() == P::Advanced, "openPreferences page");
    // The target has to be used up by the trigger. If it stayed, the next plain click on
    // Preferences would open this page again.
    check(failures, propertiesEmpty(preferences), "properties used once");
    // The page changes during the call, but section and item may be activated later, so the test
    // polls for the item. The section's count is compared after that and has to be exactly one.
    check(failures, waitFor([&] { return !itemActivated.isEmpty(); }, 10000), "item activated");
    check(failures, sectionActivated.count() == 1, "section activated");

    // The shorter forms: no item, then neither section nor item.
    model->activatePage(P::General);
    sectionActivated.clear();
    itemActivated.clear();
    app()->openPreferences(P::Advanced, S::SendLog);
    check(failures, waitFor([&] { return !sectionActivated.isEmpty(); }, 10000), "two-argument section");
    // Gives an item activation that is still queued the chance to arrive, since the check below is
    // for something that must not happen.
    QCoreApplication::processEvents();
    check(failures, itemActivated.isEmpty(), "two-argument form activates no item");
    model->activatePage(P::General);
    sectionActivated.clear();
    app()->openPreferences(P::Advanced);
    check(failures, model->activePageType() == P::Advanced && propertiesEmpty(preferences), "one-argument form");
    QCoreApplication::processEvents();

    // Values that are no key of their enumeration, or no whole number an int holds, leave
    // the page where it is (General) and name no section or item. 4294967303 and 7.4 are
    // what a careless conversion turns into the Advanced page (7).
    struct Case {
        const char* name;
        QVariant page;
        QVariant section;
        // An invalid QVariant here means that setProperty() leaves the property unset, so the case
        // is tried with page and section alone.
        QVariant item;
    };
    // Each row fails for a reason of its own. 1e10 is above 2147483647, the largest int; true
    // would become 1 if it were converted; 42 fits an int but names no page. The lists hold good
    // numbers, so only their type is wrong.
    const Case cases[] = {
        {"text", QStringLiteral("abc"), QStringLiteral("x"), QStringLiteral("abc")},
        {"list", QVariantList{7}, QVariantList{int(S::SendLog)}, QVariantList{int(T::SendLog)}},
        {"1e10", 1e10, 1e10, 1e10},
        {"2^32+7", 4294967303.0, 4294967296.0 + S::SendLog, 4294967296.0 + T::SendLog},
        {"2^32+7 as integer", qlonglong(4294967303LL), qlonglong(4294967296LL + S::SendLog), QVariant()},
        {"fraction", 7.4, 43.4, 185.4},
        {"negative", -7, -43, -185},
        {"the missing value", -1, -1, -1},
        {"no key", 42, 4711, 100000},
        {"truth values", true, true, true},
        {"min int", std::numeric_limits<int>::min(), std::numeric_limits<int>::min(), QVariant()},
    };
    for (const Case& c : cases) {
        // Starts each case from General, so that a value wrongly taken as Advanced shows as a
        // change of page.
        model->activatePage(P::General);
        QCoreApplication::processEvents();
        sectionActivated.clear();
        preferences->setProperty(kPageProperty, c.page);
        preferences->setProperty(kSectionProperty, c.section);
        preferences->setProperty(kItemProperty, c.item);
        preferences->trigger();
        check(failures, model->activePageType() == P::General, QStringLiteral("%1: page kept").arg(c.name));
        // A refused value has to be removed as well, or it would be read again at the next
        // trigger.
        check(failures, propertiesEmpty(preferences), QStringLiteral("%1: properties cleared").arg(c.name));
    }
    // None of them activated a section (the send-log one would be on the page given last).
    waitFor([] { return false; }, 50);
    // The condition of the wait above is never true, so it lasts its full 50 ms and lets a delayed
    // activation show itself before this check.
    check(failures, sectionActivated.isEmpty(), "no section from bad values");

    // Whole numbers as text and as doubles are numbers.
    preferences->setProperty(kPageProperty, QStringLiteral("7"));
    preferences->trigger();
    check(failures, model->activePageType() == P::Advanced, "page as text");
    // Goes back to General, because the next check expects Advanced and would otherwise pass
    // without the trigger doing anything.
    model->activatePage(P::General);
    preferences->setProperty(kPageProperty, 7.0);
    preferences->trigger();
    check(failures, model->activePageType() == P::Advanced, "page as a whole double");

    // All of it showed the settings in the sign-in window.
    check(failures, app()->loginWindow()->settingsVisible(), "sign-in window shows the settings");
    finish(failures, "PREFERENCE TARGETS DONE");
}

// Checks where the settings appear: in the sign-in window while nobody is signed in, and in the
// main window once a session is open. It also sends requests by the signals of other windows,
// which have to end in the same action.
[[noreturn]] void runSettingsWindows()
{
    QStringList failures;
    UiTest::TestHandlerScope handlers;
    Ulm::Client::setInitializeResult(true);
    check(failures, app()->initialize(), "initialize");
    QML::LoginWindow* login = app()->loginWindow();
    if (!login)
        finish(failures << "sign-in window", "");
    // Hidden first, so that the settings seen after the trigger are shown by the trigger.
    login->hideSettings();
    check(failures, !login->settingsVisible(), "settings hidden");
    action(MenuActionId::ActionPreferences)->trigger();
    check(failures, login->settingsVisible(), "sign-in window shows the settings");

    // Signed in: the sign-in window is gone and the main window shows its settings view.
    app()->client()->openSession(Ulm::Sessions::SessionParts());
    QML::MainWindow* main = app()->qmlMainWindow();
    // The main window can be fetched right after the session opens, but the sign-in window goes
    // later, so its end is waited for.
    check(failures, waitFor([] { return app()->loginWindow() == nullptr; }, 10000), "sign-in window gone");
    if (!main || !main->rootObject())
        finish(failures << "main window", "");
    main->showContactList();
    // The contacts view and the hidden window are the starting point: the state and the visibility
    // checked later can then only come from the request for settings.
    main->hide();
    // findChild() gives null when no object has the name. The checks test the pointer before they
    // read from it, so a missing item is a listed failure and not a crash.
    auto* activeView = main->rootObject()->findChild<QQuickItem*>(QStringLiteral("activeView"));
    check(failures, activeView && activeView->property("state").toString() == "contactsView", "contacts first");
    // A window that asks for a settings page goes through the same action.
    emit main->openSettingsPage(int(P::Advanced), -1, -1);
    // The two -1 values in the request name no section and no item, so only the page is expected
    // to change.
    check(failures, app()->settingsModel()->activePageType() == P::Advanced, "window's page");
    check(failures, activeView && activeView->property("state").toString() == "oldSettingsView", "settings view");
    auto* panel = main->rootObject()->findChild<QQuickItem*>(QStringLiteral("settingsPanel"));
    check(failures, panel && panel->isVisible(), "settings panel shown");
    auto* loader = main->rootObject()->findChild<QQuickItem*>(QStringLiteral("settingsContainerLoader"));
    // A loader's item stays null until its component is loaded, so this tells a filled settings
    // view from an empty frame.
    check(failures, loader && loader->property("item").value<QObject*>(), "settings pages loaded");
    check(failures, app()->settingsModel()->activePageType() == P::Advanced, "the asked page is the one shown");
    // Leaving for the contacts and asking for another page shows that page, not the one left.
    main->showContactList();
    emit main->openSettingsPage(int(P::General), -1, -1);
    check(failures, activeView && activeView->property("state").toString() == "oldSettingsView", "settings again");
    check(failures, app()->settingsModel()->activePageType() == P::General,
          QStringLiteral("the second page asked: %1").arg(int(app()->settingsModel()->activePageType())));
    // The window was hidden before the first request, so being visible here shows that asking for
    // settings brings it up.
    check(failures, main->isVisible(), "main window shown again");
    // So does a communication window, through its window manager.
    if (!app()->commWindowManager())
        finish(failures << "window manager", "");
    emit app()->commWindowManager()->openPreferences(int(P::General));
    check(failures, app()->settingsModel()->activePageType() == P::General, "communication window's page");
    finish(failures, "SETTINGS WINDOWS DONE");
}

// Opens the About window before the session, to show that a window already open takes up the new
// chord and does not need to be made again.
[[noreturn]] void runAboutChords()
{
    QStringList failures;
    Ulm::Client::setInitializeResult(true);
    check(failures, app()->initialize(), "initialize");
    action(MenuActionId::ActionAbout)->trigger();
    QML::About* about = app()->aboutWindow();
    if (!about)
        finish(failures << "about window", "");
    const QStringList before = about->activeShortcuts();
    check(failures, before.size() == 2 && before.contains("showStyleView") && before.contains("showQmlLoggerWindow"),
          "start-up chords: " + before.join(','));
    // Watches from before the session opens, because the signal comes while openSession() runs.
    QSignalSpy changed(about, &QML::About::shortcutsChanged);
    app()->client()->openSession(Ulm::Sessions::SessionParts());
    const QStringList after = about->activeShortcuts();
    check(failures, !changed.isEmpty(), "shortcutsChanged");
    check(failures, after == QStringList(app()->shortcutHandler()->shortcuts().values()), "handler's order");
    // The two chords from the start and the one for the session make three.
    check(failures, after.size() == 3 && after.contains("showSessionDebugWindow"), "session chord: " + after.join(','));
    finish(failures, "ABOUT CHORDS DONE");
}

// Tries the emergency address action with no session, then with one value after another in the
// session's configuration. An address may reach the browser only over http or https; the other
// schemes are caught as well, so that one of them being opened would be seen here.
[[noreturn]] void runEmergencyUrls()
{
    QStringList failures;
    UiTest::OpenedUrls http(QStringLiteral("http"));
    UiTest::OpenedUrls https(QStringLiteral("https"));
    UiTest::OpenedUrls file(QStringLiteral("file"));
    UiTest::OpenedUrls script(QStringLiteral("javascript"));
    UiTest::OpenedUrls mail(QStringLiteral("mailto"));
    UiTest::OpenedUrls data(QStringLiteral("data"));
    // An empty scheme, for addresses that carry none, such as the row without "https:" in front.
    UiTest::OpenedUrls none{QString()};
    // Adds up the lists of all the schemes, so the check without a session covers every way an
    // address could have been opened.
    const auto openedCount = [&] {
        return http.urls.size() + https.urls.size() + file.urls.size() + script.urls.size() + mail.urls.size()
                + data.urls.size() + none.urls.size();
    };
    QAction* update = action(MenuActionId::ActionUpdateEmergencyAddress);
    const auto triggerUpdate = [update] {
        update->trigger();
        QCoreApplication::processEvents(); // queued to the application
        QCoreApplication::processEvents();
    };

    Ulm::Client::setInitializeResult(true);
    check(failures, app()->initialize(), "initialize");
    // Nobody signed in: nothing to open.
    triggerUpdate();
    check(failures, openedCount() == 0, "nothing without a session");

    Ulm::Sessions::SessionManagerBase* session = app()->client()->openSession(Ulm::Sessions::SessionParts());
    if (!session)
        finish(failures << "session", "");
    struct Case {
        const char* value;
        const char* opened; // empty: refused
    };
    // The first three rows are opened: spaces around the address are dropped, and scheme and host
    // end up in lower case. The refused rows are an empty text, other schemes, addresses without a
    // scheme, web addresses without a host, and a host with a space in it.
    const Case cases[] = {
        {"https://e911.korvel.example/address?device=7", "https://e911.korvel.example/address?device=7"},
        {"  http://e911.korvel.example/  ", "http://e911.korvel.example/"},
        {"HTTPS://E911.korvel.example/x", "https://e911.korvel.example/x"},
        {"", ""},
        {"javascript:alert(1)", ""},
        {"file:///etc/passwd", ""},
        {"file://server/share/page.html", ""},
        {"e911.korvel.example/address", ""},
        {"//e911.korvel.example/address", ""},
        {"mailto:e911@korvel.example", ""},
        {"data:text/html,<b>x</b>", ""},
        {"https://", ""},
        {"http:///path-only", ""},
        {"https://bad host/x", ""},
    };
    UiTest::LogCapture log;
    for (const Case& c : cases) {
        // Only the two web lists are emptied for each case. The others gather over the whole loop,
        // and the last check reads them once for all cases.
        http.urls.clear();
        https.urls.clear();
        // Emptied before each case, so that a warning from the row before cannot count as this
        // row's refusal.
        log.clear();
        // Changed while the session stays open: the action has to read the value when it is
        // triggered and not keep one from the sign-in.
        session->getConfiguration()->setValue(479, QString::fromUtf8(c.value));
        triggerUpdate();
        QList<QUrl> urls = http.urls + https.urls;
        // An empty text starts with the closing zero, so this is false for the rows that have to
        // be refused.
        if (*c.opened) {
            check(failures, urls.size() == 1 && urls.first() == QUrl(QString::fromUtf8(c.opened)),
                  QStringLiteral("opened: %1").arg(c.value));
            check(failures, log.containsStart(QtInfoMsg, "Opening address in default browser: "),
                  QStringLiteral("logged: %1").arg(c.value));
        } else {
            check(failures, urls.isEmpty(), QStringLiteral("refused: %1").arg(c.value));
            // A refusal must leave a trace: doing nothing without a warning counts as a failure
            // too.
            check(failures, !log.lines(QtWarningMsg).isEmpty(), QStringLiteral("refusal logged: %1").arg(c.value));
        }
    }
    // A value that is no text at all.
    session->getConfiguration()->setValue(479, QVariantList{QStringLiteral("https://e911.korvel.example/")});
    http.urls.clear();
    https.urls.clear();
    triggerUpdate();
    check(failures, http.urls.isEmpty() && https.urls.isEmpty(), "a list is refused");
    check(failures, file.urls.isEmpty() && script.urls.isEmpty() && mail.urls.isEmpty() && data.urls.isEmpty()
                        && none.urls.isEmpty(),
          "no other scheme ever opened");
    finish(failures, "EMERGENCY URLS DONE");
}

// Sends the client's signal for a cancelled address update during a session and checks that the
// user ends up at the sign-in window, with the session and the main window gone.
[[noreturn]] void runEmergencyCancel()
{
    QStringList failures;
    Ulm::Client::setInitializeResult(true);
    check(failures, app()->initialize(), "initialize");
    if (!app()->client()->openSession(Ulm::Sessions::SessionParts()))
        finish(failures << "session", "");
    // Makes sure that the start is really a signed-in state, so that the sign-in window seen later
    // is a new one.
    check(failures, app()->mainWindow() && !app()->loginWindow(), "signed in");

    emit app()->client()->emergencyAddressUpdateCanceled();
    // Both conditions are waited for together, since the session may end before the sign-in window
    // is there again.
    check(failures, waitFor([] { return app()->currentSession() == nullptr && app()->loginWindow(); }),
          "back at the sign-in window");
    // A condition that is never true, used as a plain pause of 200 ms: a second sign-out that
    // comes late is then still counted.
    waitFor([] { return false; }, 200);
    check(failures, app()->client()->signOutCount() == 1, "the core told once");
    check(failures, !app()->mainWindow(), "main window gone");
    finish(failures, "EMERGENCY CANCEL DONE");
}

class PreferencesProcess : public ::testing::Test {
protected:
    // In this style the child starts the test program anew and runs only the one test, where the
    // other style just forks the running process. Each run function therefore begins with an
    // application that no earlier test has initialized, and without threads lost in a fork.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(PreferencesProcess, TheActionCarriesPageSectionAndItemOnceAndChecksThem)
{
    // Passes only if the child ends with 0 and its error output holds the text. The text comes
    // from the last line of the run function, so a child that ended early with 0 does not pass.
    EXPECT_EXIT(runPreferenceTargets(), ::testing::ExitedWithCode(0), "PREFERENCE TARGETS DONE");
}

TEST_F(PreferencesProcess, SettingsShowInTheSignInWindowElseInTheMainWindow)
{
    // In a process of its own because it signs in and replaces the sign-in window, which would
    // change the application for the other tests.
    EXPECT_EXIT(runSettingsWindows(), ::testing::ExitedWithCode(0), "SETTINGS WINDOWS DONE");
}

TEST_F(PreferencesProcess, AboutListsTheSessionChordOnceASessionOpened)
{
    EXPECT_EXIT(runAboutChords(), ::testing::ExitedWithCode(0), "ABOUT CHORDS DONE");
}

TEST_F(PreferencesProcess, OnlyAWebAddressOpensAsTheEmergencyAddressPage)
{
    // The child also keeps its URL handlers and the changed configuration to itself; they end with
    // it.
    EXPECT_EXIT(runEmergencyUrls(), ::testing::ExitedWithCode(0), "EMERGENCY URLS DONE");
}

TEST_F(PreferencesProcess, ACancelledEmergencyAddressUpdateSignsTheUserOut)
{
    // Asks for two texts in this order: the log line that gives the reason for the sign-out, then
    // the closing text. The part between them allows any output, line breaks included, so other
    // log lines may come in between.
    EXPECT_EXIT(
        runEmergencyCancel(),
        ::testing::ExitedWithCode(0),
        "Updating of emergency address canceled and action not started by user, throwing the user away(.|\n)*"
        "EMERGENCY CANCEL DONE");
}

} // namespace
