#pragma once

#include "outside/ulm/MediaEngine/WebRTC/CallDebugInfo.h"
#include "ui/pc/libqml/window/Window.h"

#include <QPointer>

namespace QML {

// A window with the media statistics of one call, for developers.
class CallDebugWindowBase : public Window {
    Q_OBJECT
public:
    // A debug window for the call; its caller loads and shows it.
    static CallDebugWindowBase* CreateInstance(QWindow* parent, QObject* call);

    // Loads the page and shows the window; false when the page did not load.
    virtual bool loadAndShow() = 0;

protected:
    using Window::Window;
};

// The debug window over the core's statistics object of one call, which it makes and owns.
class CallDebugWindow : public CallDebugWindowBase {
    Q_OBJECT
public:
    CallDebugWindow(QWindow* parent, QObject* call);

    bool loadAndShow() override;
    Ulm::MediaEngine::WebRTC::CallDebugInfo* debugInfo() const { return m_DebugInfo.data(); }

private:
    QPointer<Ulm::MediaEngine::WebRTC::CallDebugInfo> m_DebugInfo;
};

} // namespace QML
