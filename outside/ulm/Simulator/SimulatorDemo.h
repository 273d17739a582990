#pragma once

#include <QString>

namespace Ulm {
namespace Sessions {
class SessionManagerBase;
}

// The demo run: the simulator signs in by itself and the engine holds the demo data
// (Demo::DemoData) from the session's first moment.
class SimulatorDemo {
public:
    // Puts the demo's own user, groups and contacts (with their presence) into the session's
    // contact store.
    static void fill(Sessions::SessionManagerBase& session);
    // Once the main window has shown its first frames, saves a picture of it to the file (PNG)
    // and logs "simulator: main window picture saved to <file>". Stops looking with the session.
    static void grabMainWindow(Sessions::SessionManagerBase& session, const QString& file,
                               const QString& view = QString());
};

} // namespace Ulm
