#pragma once

namespace Ulm {
namespace Utils {

// Whether the runtime that two plug-in features need is installed. Linux has no such runtime and
// the features never run here: the answer is true unless a test sets it.
class DotNetLookUp {
public:
    static bool pluginRequiredDotNetAvailable();
    // Control surface.
    static void setPluginRequiredDotNetAvailable(bool available);
};

} // namespace Utils
} // namespace Ulm
