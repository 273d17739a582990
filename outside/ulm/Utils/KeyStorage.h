#pragma once

namespace Ulm {
namespace Utils {
namespace KeyStorage {

// The encrypted stores whose key the platform key storage keeps.
enum KeyType { ExtensionConfiguration = 1, ChatHistory = 2, SavedOptions = 3 };

} // namespace KeyStorage
} // namespace Utils
} // namespace Ulm
