#pragma once

#include "outside/ulm/MediaEngine/IVideoRenderer.h"
#include "outside/ulm/Pem/Pem.h"

#include <memory>

namespace Ulm {
namespace MediaEngine {

// The core's renderer of the video items: frames given to its media platform handler are drawn.
class TundraVideoRenderer : public IVideoRenderer {
    Q_OBJECT
public:
    TundraVideoRenderer(bool confero, QObject* parent);
    ~TundraVideoRenderer() override;

    // The handler through which the media platform hands this renderer its frames.
    Pem::MediaHandler* getHandler() const { return m_Handler.get(); }

private:
    std::unique_ptr<Pem::MediaHandler> m_Handler;
};

} // namespace MediaEngine
} // namespace Ulm
