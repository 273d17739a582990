#pragma once

namespace Ulm {

// The core library's hold on the base library: made first in main and destroyed last, so that
// everything in between may use the base library.
class HxProvider {
public:
    HxProvider();
    ~HxProvider();
    HxProvider(const HxProvider&) = delete;
    HxProvider& operator=(const HxProvider&) = delete;

    // True while an instance exists.
    static bool exists();
};

} // namespace Ulm
