/*
 * Checks the running application object: its identity and folders, the texts and types it hands to
 * the core, its menu actions, and how it quits and is torn down. The tests share the one instance
 * that the test program creates, so what one of them does to it remains for those after it.
 * Quitting is driven by the shutdown signal and then by a direct close request, with signal spies
 * counting the effects. Destruction ends the instance for good and therefore happens in a child
 * process.
 */
#include "ui/pc/TesselApplication.h"

#include "outside/ulm/Models/CommsSessionParticipants.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Utils/NetworkInterfaceMonitor.h"
#include "outside/ulm/Utils/Path.h"
#include "outside/ulm/Utils/StringProvider.h"
#include "ui/pc/Providers/MenuActionProviderWin.h"
#include "ui/pc/Utils/LanguageChangeHelper.h"

#include <QAction>
#include <QDir>
#include <QMetaType>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

using Providers::MenuActionId;

// Null when the test program runs with another application class. The first test asserts on that,
// while the others use the pointer directly.
TesselApplication* application()
{
    return qobject_cast<TesselApplication*>(QCoreApplication::instance());
}

TEST(ApplicationObject, IdentityAndFolders)
{
    ASSERT_NE(application(), nullptr);
    EXPECT_EQ(application()->id(), QStringLiteral("Tessel_Korvel"));
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Tessel"));
    EXPECT_EQ(QCoreApplication::organizationName(), QStringLiteral("Korvel"));
    EXPECT_TRUE(QCoreApplication::organizationDomain().isEmpty());
    EXPECT_EQ(QCoreApplication::applicationVersion(), QStringLiteral("3.2.2"));

    const QString data = Ulm::Utils::Path::writableDataPath();
    EXPECT_EQ(application()->dataFolder(), data);
    // Kinds 1 and 2 share the writable data folder, and kind 3 is the folder of the program
    // itself.
    EXPECT_EQ(Ulm::Setting::Settings::path(1), data);
    EXPECT_EQ(Ulm::Setting::Settings::path(2), data);
    EXPECT_EQ(Ulm::Setting::Settings::path(3), QCoreApplication::applicationDirPath());
    EXPECT_TRUE(QDir(data).exists());
}

TEST(ApplicationObject, HandsTheCoreItsTextsAndTypes)
{
    Ulm::Utils::StringProvider* texts = Ulm::Models::CommsSessionParticipants::stringProvider();
    ASSERT_NE(texts, nullptr);
    EXPECT_EQ(texts->unknownText(false), QStringLiteral("Unknown"));
    EXPECT_TRUE(texts->unknownText(true).isEmpty());
    // Looking a type up by name finds it only after registration, which queued signals carrying
    // this pointer also need.
    EXPECT_NE(QMetaType::type("Ulm::Sessions::SessionModel*"), QMetaType::UnknownType);
}

TEST(ApplicationObject, MenuActions)
{
    Providers::MenuActionProviderWin* provider = application()->menuActionProvider();
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(provider->parent(), application());
    // The loop counts through the ids, so it covers an action added between these two without a
    // change here. LastValue only marks the end and has no action.
    for (int id = MenuActionId::ActionAbout; id <= MenuActionId::ActionTestCall; ++id)
        EXPECT_NE(provider->getAction(static_cast<MenuActionId::Value>(id)), nullptr) << id;
    EXPECT_EQ(provider->getAction(MenuActionId::LastValue), nullptr);

    QList<int> accepted;
    for (Ulm::Actions::Action::Id id : provider->acceptedActions())
        accepted << id;
    // Lists compare element by element, so the order of the ids counts as well as the set.
    EXPECT_EQ(accepted, (QList<int>{28, 29, 30, 20, 33, 45}));
}

TEST(ApplicationObject, SystemShutdownQuitsLikeTheQuitMenuEntry)
{
    QAction* quit = application()->menuActionProvider()->getAction(MenuActionId::ActionQuit);
    QSignalSpy triggered(quit, &QAction::triggered);
    emit application()->aboutToShutdown();
    EXPECT_EQ(triggered.count(), 1);

    // Ending the program from outside (the core or the updater) takes the quit road at once and
    // once: the Quit action is not triggered again, and its queued request finds the quit begun.
    QSignalSpy quitting(application(), &Application::quitting);
    application()->onCloseApplication();
    EXPECT_EQ(triggered.count(), 1);
    EXPECT_EQ(quitting.count(), 1);
    // Runs the request that the Quit action queued earlier. A second quitting signal would show up
    // only after this.
    QCoreApplication::processEvents();
    EXPECT_EQ(quitting.count(), 1);
}

// The application takes the language-change notifier and the network monitor with it.
void teardownChild()
{
    QObject subscriber;
    Utils::LanguageChangeHelper::Subscribe(&subscriber);
    Ulm::Utils::NetworkInterfaceMonitor::instance();
    // Both must exist first, or an instance that was never made would pass for one that was
    // deleted.
    const bool before = Utils::LanguageChangeHelper::hasInstance() && Ulm::Utils::NetworkInterfaceMonitor::hasInstance();
    // The test program's application object lives on main's stack: only its destructor runs.
    application()->~TesselApplication();
    const bool notifier = Utils::LanguageChangeHelper::hasInstance();
    const bool monitor = Ulm::Utils::NetworkInterfaceMonitor::hasInstance();
    std::fprintf(stderr, "%s\n", before && !notifier && !monitor ? "both gone" : "still there");
    std::fflush(stderr);
    // Leaves without static destructors or exit handlers, which could still reach for the
    // destroyed application, and never returns to main, where it would be destroyed a second time.
    std::_Exit(before && !notifier && !monitor ? 0 : 3);
}

TEST(ApplicationObject, TeardownDeletesTheLanguageNotifierAndTheNetworkMonitor)
{
    // The child starts the test program anew instead of only forking, since a fork would carry
    // over a single thread of a Qt process that may have several.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(teardownChild(), ::testing::ExitedWithCode(0), "both gone");
}

} // namespace
