#include "tests/support/Environment.h"
#include "tests/support/SecretSearch.h"
#include "tests/support/TempDir.h"
#include "tests/support/qml/QmlFaultGate.h"
#include "tests/ui/ProcessBaseline.h"
#include "ui/pc/TesselApplication.h"
#include "ui/pc/libqml/QmlTypes.h"
#include "ui/pc/Utils/SharedQmlEngineHelper.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// The UI tests run inside the program's real application object, made as main makes it, with a
// home folder of their own so that nothing touches the user's data. A QML fault (a TypeError, a
// ReferenceError, a call of a member that does not exist, ...) fails the test that caused it.
namespace {

QtMessageHandler qtHandler = nullptr;

// Every line the program logs in this process is searched for the tests' secrets, then printed as
// Qt prints it.
void searchingHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    TestSupport::SecretSearch::inspect(message.toStdString(), "program log line");
    qtHandler(type, context, message);
}

} // namespace

int main(int argc, char** argv)
{
    TestSupport::prepareEnvironment();
    qtHandler = qInstallMessageHandler(searchingHandler);
    int result = 0;
    {
    TestSupport::TempDir ownHome("tessel-ui-tests");
    // Child processes that stand for two starts of the program share the home their test gives.
    const char* given = std::getenv("TESSEL_UI_TEST_HOME");
    const std::string home = given && *given ? std::string(given) : ownHome.str();
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", home.c_str(), 1);

    ::testing::InitGoogleTest(&argc, argv);
    int appArgc = 1;
    char* appArgv[] = {argv[0], nullptr};
    TesselApplication application(appArgc, appArgv);
    // The program's own QML types, as the program registers them when it starts.
    registerQmlTypes();
    // After the application, whose logging installs a handler of its own: a QML fault fails the
    // test that caused it.
    TestSupport::QmlFaultGate::installForGoogleTest(&Utils::SharedQmlEngineHelper::getSharedQmlEngine);
    // Each test starts from the process's state as it is now (what a process of its own would have).
    ::testing::UnitTest::GetInstance()->listeners().Append(new UiTest::ProcessBaseline);
    result = RUN_ALL_TESTS();
    }
    return TestSupport::secretSearchVerdict(TestSupport::QmlFaultGate::verdict(result));
}
