#include "ui/pc/Startup/ElevationOptions.h"

#include "outside/ulm/Utils/SystemInfo.h"

#include <gtest/gtest.h>

namespace {

using Ulm::Utils::SystemInfo;

struct ElevationCase {
    const char* name;
    QStringList arguments;
    bool elevated;
    bool admin;
    bool startSucceeds;
    bool initializationAllowed;
    bool relaunchSucceeded;
    int starts;
};

class ElevationOptionsTest : public ::testing::Test {
protected:
    void TearDown() override { SystemInfo::reset(); }
};

TEST_F(ElevationOptionsTest, DecidesInitialisationAndTheElevatedStart)
{
    const QString program = QStringLiteral("/opt/tessel/Tessel");
    const ElevationCase cases[] = {
        {"no option", {program, "--tel:1"}, false, true, true, true, false, 0},
        {"admin, not elevated, start succeeds", {program, "--enable-outlook-presence"}, false, true, true, false,
         true, 1},
        {"admin, not elevated, start fails", {program, "--enable-outlook-presence"}, false, true, false, false,
         false, 1},
        {"already elevated", {program, "--enable-s4baddin"}, true, true, false, false, true, 0},
        {"no administrator", {program, "--enable-s4baddin-with-dialpad"}, false, false, false, false, true, 0},
        {"prefix with a value", {program, "--enable-s4baddin=on"}, false, true, true, false, true, 1},
        {"case matters", {program, "--Enable-Outlook-Presence"}, false, true, true, true, false, 0},
        {"two options, one start", {program, "--enable-s4baddin", "--enable-outlook-presence"}, false, true, true,
         false, true, 1},
    };
    for (const ElevationCase& c : cases) {
        SCOPED_TRACE(c.name);
        SystemInfo::reset();
        SystemInfo::setRunningElevatedMode(c.elevated);
        SystemInfo::setUserAdmin(c.admin);
        SystemInfo::setElevatedStartResult(c.startSucceeds);

        const auto options = Startup::ElevationOptions::check(c.arguments, program);
        EXPECT_EQ(options.initializationAllowed(), c.initializationAllowed);
        EXPECT_EQ(options.elevationRequested(), !c.initializationAllowed);
        EXPECT_EQ(options.relaunchSucceeded(), c.relaunchSucceeded);
        EXPECT_EQ(SystemInfo::elevatedStartCount(), c.starts);
    }
}

TEST_F(ElevationOptionsTest, ElevatedCopyGetsEveryArgumentProgramFirst)
{
    SystemInfo::setUserAdmin(true);
    SystemInfo::setElevatedStartResult(true);
    const QStringList arguments = {"/opt/tessel/Tessel", "--no-fly", "--enable-outlook-presence"};
    Startup::ElevationOptions::check(arguments, "/opt/tessel/Tessel");
    EXPECT_EQ(SystemInfo::lastElevatedStartProgram(), QStringLiteral("/opt/tessel/Tessel"));
    EXPECT_EQ(SystemInfo::lastElevatedStartArguments(),
              QStringLiteral("/opt/tessel/Tessel --no-fly --enable-outlook-presence"));
}

TEST_F(ElevationOptionsTest, WithoutSimulationTheElevatedStartIsUnavailable)
{
    // This platform has no elevated second start: an administrator's attempt fails.
    SystemInfo::setUserAdmin(true);
    const auto options = Startup::ElevationOptions::check({"/opt/tessel/Tessel", "--enable-s4baddin"},
                                                          "/opt/tessel/Tessel");
    EXPECT_FALSE(options.relaunchSucceeded());
    EXPECT_TRUE(options.relaunchFailed());
}

} // namespace
