#include "tests/support/TempDir.h"
#include "tests/support/TesselProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace {

// Starts the real program offscreen with its own HOME, lets it settle, asks it to quit with
// SIGTERM as a desktop session does, and expects a clean exit.
TEST(ProgramStart, StartsOffscreenAndQuitsCleanly)
{
    TestSupport::TempDir home("tessel-home");
    TestSupport::TesselProcess program(home.path());
    program.start();

    const std::optional<int> early = program.waitForExit(std::chrono::seconds(3));
    ASSERT_FALSE(early) << "the program ended by itself, exit code " << *early << "\n" << program.output();

    const std::optional<int> code = program.terminate(std::chrono::seconds(20));
    ASSERT_TRUE(code) << "the program did not quit after SIGTERM\n" << program.output();
    EXPECT_EQ(*code, 0) << "(128 + n: ended by signal n)\n" << program.output();
}

} // namespace
