#pragma once

#include <thread>

namespace Startup {

// Reads the system's font configuration (some dozens of files) on a thread of its own while the
// application object is made; the first text, and the first QAction (it takes the application's
// font), would wait for it otherwise. The first use of a font waits for the thread first
// (waitUntilRead), so the configuration is read once and never by two threads at once. The thread
// is joined when the object goes at the latest. Make it after the last change of the process's
// environment: the library reads the environment on that thread.
class FontConfigWarmUp
{
public:
    FontConfigWarmUp();
    ~FontConfigWarmUp();

    FontConfigWarmUp(const FontConfigWarmUp&) = delete;
    FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;

    // Returns once the configuration of the running warm-up is read; at once without one. Called
    // on the thread that made the warm-up, before its first font.
    static void waitUntilRead();

private:
    void join();

    std::thread m_Thread;
};

} // namespace Startup
