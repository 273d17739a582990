/*
 * Passes frames from the media platform's handler interface to the renderer's deliverFrame, on
 * whichever thread calls the handler.
 */
#include "outside/ulm/MediaEngine/TundraVideoRenderer.h"

namespace Ulm {
namespace MediaEngine {
namespace {

class RendererHandler : public Pem::MediaHandler {
public:
    explicit RendererHandler(IVideoRenderer* renderer) : m_Renderer(renderer) {}
    void deliver(const QImage& frame) override
    {
        if (m_Renderer)
            m_Renderer->deliverFrame(frame);
    }

private:
    // Not owned. The renderer owns this handler through m_Handler, so the handler goes before the
    // renderer's base part does.
    IVideoRenderer* m_Renderer;
};

} // namespace

TundraVideoRenderer::TundraVideoRenderer(bool confero, QObject* parent)
    : IVideoRenderer(confero, parent)
    , m_Handler(std::make_unique<RendererHandler>(this))
{
}

TundraVideoRenderer::~TundraVideoRenderer() = default;

} // namespace MediaEngine
} // namespace Ulm
