#pragma once

#include <thread>

namespace Startup {

// Reads the system's font configuration (some dozens of files) on a thread of its own while the
// application object and the first window are made; the first text on screen would wait for it
// otherwise. The thread is joined when the object goes.
class FontConfigWarmUp
{
public:
    FontConfigWarmUp();
    ~FontConfigWarmUp();

    FontConfigWarmUp(const FontConfigWarmUp&) = delete;
    FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;

private:
    std::thread m_Thread;
};

} // namespace Startup
