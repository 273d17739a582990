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

    // Settled once it says so (a fixed pause could end before a slow machine has set up the
    // program's signal handling), then a moment more to see it does not end by itself.
    ASSERT_TRUE(program.waitForOutput("Application initialization is complete.")) << program.output();
    const std::optional<int> early = program.waitForExit(std::chrono::seconds(1));
    ASSERT_FALSE(early) << "the program ended by itself, exit code " << *early << "\n" << program.output();

    const std::optional<int> code = program.terminate(std::chrono::seconds(60));
    ASSERT_TRUE(code) << "the program did not quit after SIGTERM\n" << program.output();
    EXPECT_EQ(*code, 0) << "(128 + n: ended by signal n)\n" << program.output();
}

} // namespace
