#pragma once

#include <chrono>

namespace TestSupport {

// How many times longer a wait on a condition may take in this build. The sanitizer builds run
// the program several times slower (a leak check's full stacks slower still), and a loaded machine
// slows them again. Only a wait whose condition never holds waits its whole bound, so a wider
// bound costs a passing test nothing.
#ifdef TESSEL_TEST_SLOW_BUILD
constexpr int WaitScale = 4;
#else
constexpr int WaitScale = 1;
#endif

constexpr int scaledMs(int milliseconds)
{
    return milliseconds * WaitScale;
}

constexpr std::chrono::milliseconds scaled(std::chrono::milliseconds bound)
{
    return bound * WaitScale;
}

} // namespace TestSupport
