/*
 * Exercises the start-up helpers, which work on an argument list or on the environment of the
 * process: finding an option, building the one string meant for an instance that already runs, and
 * setting or removing Qt variables. The argument tests are pure tables of input and result. The
 * environment tests change the whole test process, so anything they leave set is seen by the tests
 * that run after them.
 */
#include "ui/pc/Startup/StartOptions.h"

#include <gtest/gtest.h>

namespace {

// Both flags are checked for every row, so a row also shows that one option is not taken for the
// other.
struct OptionCase {
    QStringList arguments;
    bool opengl;
    bool noFly;
};

TEST(StartOptions, OptionsMatchWholeArgumentsInAnyCase)
{
    const QString program = QStringLiteral("/opt/tessel/Tessel");
    // The near misses rule out looser matching: "--opengl2" and "--no-flying" begin with an
    // option, "--tel:--no-fly" ends with one, and "--opengl=1" carries a value.
    const OptionCase cases[] = {
        {{program}, false, false},
        {{program, "--opengl"}, true, false},
        {{program, "--OpenGL"}, true, false},
        {{program, "--OPENGL", "--No-Fly"}, true, true},
        {{program, "--opengl=1"}, false, false},
        {{program, "--opengl2", "-opengl", "opengl"}, false, false},
        {{program, "--no-fly"}, false, true},
        {{program, "--no-flying", "--tel:--no-fly"}, false, false},
        // The program path itself is one of the arguments.
        {{"--opengl"}, true, false},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(Startup::hasOption(c.arguments, QStringLiteral("--opengl")), c.opengl);
        EXPECT_EQ(Startup::hasOption(c.arguments, QStringLiteral("--no-fly")), c.noFly);
    }
}

TEST(StartOptions, MessageForRunningInstance)
{
    const QString program = QStringLiteral("/opt/tessel/Tessel");
    EXPECT_EQ(Startup::messageForRunningInstance({program}), QStringLiteral("activate!"));
    // Without even a program path the result is the same as for the path alone.
    EXPECT_EQ(Startup::messageForRunningInstance({}), QStringLiteral("activate!"));
    // With anything after the program path, the whole list is joined by single spaces, path
    // included.
    EXPECT_EQ(Startup::messageForRunningInstance({program, "--tel:5551234"}),
              QStringLiteral("/opt/tessel/Tessel --tel:5551234"));
    EXPECT_EQ(Startup::messageForRunningInstance({program, "--callto:sip:bob@host", "--no-fly", "x y"}),
              QStringLiteral("/opt/tessel/Tessel --callto:sip:bob@host --no-fly x y"));
}

TEST(StartOptions, LoggingEnvironmentIsRemoved)
{
    qputenv("QT_LOGGING_RULES", "*.debug=true");
    qputenv("QT_LOGGING_CONF", "/tmp/qtlogging.ini");
    qputenv("QT_MESSAGE_PATTERN", "%{message}");
    // Shares the QT_ prefix with the three above but must survive, so removal has to go by exact
    // name.
    qputenv("QT_QPA_PLATFORM_KEEP", "1");
    Startup::removeLoggingEnvironment();
    EXPECT_FALSE(qEnvironmentVariableIsSet("QT_LOGGING_RULES"));
    EXPECT_FALSE(qEnvironmentVariableIsSet("QT_LOGGING_CONF"));
    EXPECT_FALSE(qEnvironmentVariableIsSet("QT_MESSAGE_PATTERN"));
    EXPECT_TRUE(qEnvironmentVariableIsSet("QT_QPA_PLATFORM_KEEP"));
    qunsetenv("QT_QPA_PLATFORM_KEEP");
}

TEST(StartOptions, SceneGraphGoesThroughTheRenderingInterfaceUnlessTheEnvironmentSaysOtherwise)
{
    struct Case {
        const char* name;
        const char* rhi; // null: unset
        const char* expectedRhi;
        const char* expectedInfo; // null: left unset
    };
    const Case cases[] = {
        {"unset", nullptr, "1", "1"},
        {"empty", "", "1", "1"},
        {"off", "0", "0", nullptr},
        {"on", "1", "1", nullptr},
    };
    // Value and presence are saved separately, because qgetenv gives an empty array both for an
    // unset variable and for an empty one.
    const QByteArray savedRhi = qgetenv("QSG_RHI");
    const bool hadRhi = qEnvironmentVariableIsSet("QSG_RHI");
    const QByteArray savedInfo = qgetenv("QSG_INFO");
    const bool hadInfo = qEnvironmentVariableIsSet("QSG_INFO");
    for (const Case& c : cases) {
        // The "empty" row leaves QSG_INFO at "1", which would fail the "off" row after it, where
        // the variable must stay unset.
        qunsetenv("QSG_INFO");
        if (c.rhi)
            qputenv("QSG_RHI", c.rhi);
        else
            qunsetenv("QSG_RHI");
        Startup::applySceneGraphEnvironment();
        EXPECT_EQ(qgetenv("QSG_RHI"), QByteArray(c.expectedRhi)) << c.name;
        if (c.expectedInfo) {
            EXPECT_EQ(qgetenv("QSG_INFO"), QByteArray(c.expectedInfo)) << c.name;
        } else {
            EXPECT_FALSE(qEnvironmentVariableIsSet("QSG_INFO")) << c.name;
        }
    }
    if (hadRhi)
        qputenv("QSG_RHI", savedRhi);
    else
        qunsetenv("QSG_RHI");
    if (hadInfo)
        qputenv("QSG_INFO", savedInfo);
    else
        qunsetenv("QSG_INFO");
}

} // namespace
