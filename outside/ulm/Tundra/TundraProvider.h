#pragma once

namespace Tundra {

// The media platform's hold on its process-wide resources, made in main after Ulm::HxProvider.
class TundraProvider {
public:
    TundraProvider() {}
    ~TundraProvider() {}
    TundraProvider(const TundraProvider&) = delete;
    TundraProvider& operator=(const TundraProvider&) = delete;
};

} // namespace Tundra
