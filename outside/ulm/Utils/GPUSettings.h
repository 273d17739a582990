#pragma once

namespace Ulm {
namespace Utils {

// The core's choice of graphics settings for the process; made once before the first window.
class GPUSettings {
public:
    static void initialize();
};

} // namespace Utils
} // namespace Ulm
