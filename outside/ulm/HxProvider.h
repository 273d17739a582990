#pragma once

namespace Ulm {

// The core library's hold on the base library: made first in main and destroyed last, so that
// everything in between may use the base library. The stand-ins need no such hold.
class HxProvider {
public:
    HxProvider() {}
    ~HxProvider() {}
    HxProvider(const HxProvider&) = delete;
    HxProvider& operator=(const HxProvider&) = delete;
};

} // namespace Ulm
