#pragma once

namespace Ulm {
namespace Utils {

// The core's protected key store (extension configuration, chat history, saved options).
class KeyStorage {
public:
    enum KeyType { ExtensionConfig = 1, ChatHistory = 2, SavedOptions = 3 };

    // Releases what the store holds of the platform; called once at teardown.
    static void ReleasePlatformResources();
    static int releaseCount();
};

} // namespace Utils
} // namespace Ulm
