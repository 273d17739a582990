#include "ui/pc/TesselApplication.h"

#include "outside/ulm/Models/CommsSessionParticipants.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Utils/Path.h"
#include "outside/ulm/Utils/StringProvider.h"
#include "ui/pc/Providers/MenuActionProviderWin.h"

#include <QAction>
#include <QDir>
#include <QMetaType>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using Providers::MenuActionId;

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
    EXPECT_NE(QMetaType::type("Ulm::Sessions::SessionModel*"), QMetaType::UnknownType);
}

TEST(ApplicationObject, MenuActions)
{
    Providers::MenuActionProviderWin* provider = application()->menuActionProvider();
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(provider->parent(), application());
    for (int id = MenuActionId::ActionAbout; id <= MenuActionId::ActionTestCall; ++id)
        EXPECT_NE(provider->getAction(static_cast<MenuActionId::Value>(id)), nullptr) << id;
    EXPECT_EQ(provider->getAction(MenuActionId::LastValue), nullptr);

    QList<int> accepted;
    for (Ulm::Actions::Action::Id id : provider->acceptedActions())
        accepted << id;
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
    QCoreApplication::processEvents();
    EXPECT_EQ(quitting.count(), 1);
}

} // namespace
