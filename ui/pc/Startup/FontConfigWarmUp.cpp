#include "ui/pc/Startup/FontConfigWarmUp.h"

#include <dlfcn.h>

#include <system_error>

namespace Startup {

FontConfigWarmUp::FontConfigWarmUp()
{
    try {
        m_Thread = std::thread([] {
            // The library that Qt's platform plugins read fonts with; the program does not link it.
            // The handle is kept: closing it could unload the library, and the configuration with
            // it, before the plugin opens it too.
            void* library = ::dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL);
            if (!library)
                return;
            using Init = int (*)();
            if (auto init = reinterpret_cast<Init>(::dlsym(library, "FcInit")))
                init();
        });
    } catch (const std::system_error&) {
        // No thread: the fonts are read when the first text needs them, as without this.
    }
}

FontConfigWarmUp::~FontConfigWarmUp()
{
    if (m_Thread.joinable())
        m_Thread.join();
}

} // namespace Startup
