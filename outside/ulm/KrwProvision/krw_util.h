#pragma once

namespace Ulm {
namespace KrwProvision {

// The carrier's provisioning helpers the program uses.
class krw_util {
public:
    // Whether the carrier's time-limited troubleshooting logging has run out.
    static bool isTroubleshootingTimeExpired();
    // Control surface.
    static void setTroubleshootingTimeExpired(bool expired);
};

} // namespace KrwProvision
} // namespace Ulm
