#pragma once

namespace Ulm {
namespace Utils {
namespace KeyStorage {

// The encrypted stores whose key the platform key storage keeps.
enum KeyType { ExtensionConfiguration = 1, ChatHistory = 2, SavedOptions = 3 };

// Lets go of what the platform's key storage holds for the process; the stand-in holds nothing.
inline void ReleasePlatformResources() {}

} // namespace KeyStorage
} // namespace Utils
} // namespace Ulm
