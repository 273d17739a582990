#include "ui/pc/Startup/FontConfigWarmUp.h"

#include <dlfcn.h>

#include <system_error>

namespace Startup {

namespace {

// The warm-up of this process, while there is one (made and ended on the main thread).
FontConfigWarmUp* running = nullptr;

// The thread's work, a function of its own so that its allocations are named by it.
void readFontConfiguration()
{
    // The library that Qt's platform plugins read fonts with; the program does not link it. The
    // handle is kept: closing it could unload the library, and the configuration with it, before
    // the plugin opens it too.
    void* library = ::dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return;
    using Init = int (*)();
    if (auto init = reinterpret_cast<Init>(::dlsym(library, "FcInit")))
        init();
}

} // namespace

FontConfigWarmUp::FontConfigWarmUp()
{
    try {
        m_Thread = std::thread(readFontConfiguration);
        running = this;
    } catch (const std::system_error&) {
        // No thread: the fonts are read when the first text needs them, as without this.
    }
}

FontConfigWarmUp::~FontConfigWarmUp()
{
    join();
    if (running == this)
        running = nullptr;
}

void FontConfigWarmUp::join()
{
    if (m_Thread.joinable())
        m_Thread.join();
}

void FontConfigWarmUp::waitUntilRead()
{
    if (running)
        running->join();
}

} // namespace Startup
