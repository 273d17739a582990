#pragma once

namespace Tundra {

// Brings the media platform up; held by value by the application object.
class TundraInitializer {
public:
    bool initialize();
    bool isInitialized() const { return m_Initialized; }

private:
    bool m_Initialized = false;
};

} // namespace Tundra
