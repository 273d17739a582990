#pragma once

#include <string>

namespace TestSupport {

// Makes a test process behave the same under ctest and when started by hand: Qt draws offscreen
// with the software Quick back end, SIGPIPE is ignored (a server may close a socket under us).
// Called by the shared test main and by any area's own main before anything else.
void prepareEnvironment();

// The source tree and the build tree of this build.
std::string sourceDir();
std::string binaryDir();

} // namespace TestSupport
