/*
 * Draws the latest frame of a media engine renderer as a scene graph image node. The renderer asks
 * for a repaint through a queued signal, and the next updatePaintNode fetches the frame, turns it
 * into a texture and fits it to the item.
 */
#include "ui/pc/libqml/items/VideoItem.h"

#include "outside/ulm/MediaEngine/IVideoRenderer.h"
#include "ui/pc/Utils/Checks.h"

#include <QQuickWindow>
#include <QSGImageNode>

#include <cmath>

namespace QML {

using Ulm::MediaEngine::IVideoRenderer;

VideoItem::VideoItem(QQuickItem* parent) : QQuickItem(parent)
{
    // Without this flag Qt Quick does not call updatePaintNode.
    setFlag(ItemHasContents, true);
    createRenderer();
}

VideoItem::~VideoItem()
{
    delete m_Renderer.data();
}

void VideoItem::createRenderer()
{
    m_Renderer = IVideoRenderer::CreateVideoRenderer(m_UseConferoRenderer, this);
    if (!m_Renderer)
        return;
    ULM_CONNECT(m_Renderer.data(), &IVideoRenderer::videoAspectRatioChanged, this, &VideoItem::videoAspectRatioChanged,
                Qt::DirectConnection);
    // Queued, so that update() runs in the item's own thread whichever thread the renderer emits
    // from.
    ULM_CONNECT(m_Renderer.data(), &IVideoRenderer::updatePainting, this, &QQuickItem::update, Qt::QueuedConnection);
    emit rendererChanged(m_Renderer.data());
}

void VideoItem::setUseConferoRenderer(bool use)
{
    if (use == m_UseConferoRenderer)
        return;
    m_UseConferoRenderer = use;
    createRenderer();
}

float VideoItem::videoAspectRatio() const
{
    if (!m_Renderer)
        return kDefaultAspectRatio;
    const float ratio = m_Renderer->getAspectRatio();
    // The QML divides and multiplies by the ratio: a ratio of zero, infinity or NaN would give
    // the item no size at all.
    if (!std::isfinite(ratio) || ratio <= 0.0f)
        return kDefaultAspectRatio;
    return ratio;
}

QObject* VideoItem::renderer() const
{
    return m_Renderer.data();
}

QSGNode* VideoItem::updatePaintNode(QSGNode* node, UpdatePaintNodeData*)
{
    if (!m_Renderer || !window())
        return node;
    const QImage frame = m_Renderer->getFrame();
    // No frame yet (or an empty one): the previous picture stays.
    if (frame.isNull())
        return node;
    QSGTexture* texture = window()->createTextureFromImage(frame);
    if (!texture)
        return node;
    // The node is null until the first picture has been drawn; afterwards it is the image node
    // returned last time, which makes the cast valid.
    auto* imageNode = static_cast<QSGImageNode*>(node);
    if (!imageNode)
        imageNode = window()->createImageNode();
    imageNode->setRect(QRectF(0, 0, width(), height()));
    imageNode->setTexture(texture);
    // Owning the texture lets the node free the previous one when the next frame replaces it;
    // otherwise textures would pile up frame by frame.
    imageNode->setOwnsTexture(true);
    imageNode->markDirty(QSGNode::DirtyGeometry);
    return imageNode;
}

} // namespace QML
