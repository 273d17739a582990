#pragma once

#include <string>

namespace TestSupport {

// Makes a test process behave the same under ctest and when started by hand: Qt draws offscreen
// with the software Quick back end, and SIGPIPE has its default disposition and is not blocked, as
// in a host that never touches it (an ignored or blocked SIGPIPE is inherited from whoever started
// the test): a write of the code under test to a socket that is shut down ends the test process.
// Called by the shared test main and by any area's own main before anything else.
void prepareEnvironment();

// Blocks SIGPIPE in the calling thread. The test servers that run in a test's own process call it
// at the start of their threads: a client under test may close a connection while they write to
// it, which is no fault of the code under test. (A thread inherits the mask of the thread that
// makes it; the threads of the code under test are made by the test's threads, which keep SIGPIPE
// unblocked.)
void blockSigpipeInThisThread();

// The source tree and the build tree of this build.
std::string sourceDir();
std::string binaryDir();

} // namespace TestSupport
