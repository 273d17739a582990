#pragma once

namespace Tundra {

// Brings the media platform up; held by value by the application object.
class TundraInitializer {
public:
    bool initialize();
};

} // namespace Tundra
