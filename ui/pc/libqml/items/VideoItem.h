#pragma once

#include <QPointer>
#include <QQuickItem>

namespace Ulm {
namespace MediaEngine {
class IVideoRenderer;
}
} // namespace Ulm

namespace QML {

// One video stream of a call (the camera picture or the remote one): owns the core's renderer,
// which the call feeds, and stretches the renderer's latest frame over the whole item. The QML
// sizes the item from videoAspectRatio.
class VideoItem : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(bool useConferoRenderer READ useConferoRenderer WRITE setUseConferoRenderer)
    Q_PROPERTY(float videoAspectRatio READ videoAspectRatio NOTIFY videoAspectRatioChanged)
    Q_PROPERTY(QObject* renderer READ renderer NOTIFY rendererChanged)
public:
    // Without a renderer, and for a ratio that no picture can have, the ratio of 4:3.
    static constexpr float kDefaultAspectRatio = 4.0f / 3.0f;

    explicit VideoItem(QQuickItem* parent = nullptr);
    ~VideoItem() override;

    bool useConferoRenderer() const { return m_UseConferoRenderer; }
    // Another kind makes a new renderer; the one replaced stays a child of the item until the
    // item goes, since a call may still hold it.
    void setUseConferoRenderer(bool use);
    float videoAspectRatio() const;
    QObject* renderer() const;

signals:
    void videoAspectRatioChanged(float aspectRatio);
    void rendererChanged(QObject* renderer);

protected:
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;

private:
    void createRenderer();

    QPointer<Ulm::MediaEngine::IVideoRenderer> m_Renderer;
    bool m_UseConferoRenderer = false;
};

} // namespace QML
