/*
 * Builds the debug window for one call, with a shortcut that switches its rendering, and loads the
 * page only when loadAndShow is called. The statistics object exists from construction on, and the
 * page reaches it as debugInfo.
 */
#include "ui/pc/libqml/components/CallDebugWindow.h"

#include "outside/hx2/TraceScope.h"
#include "outside/ulm/MediaEngine/WebRTC/CallDebugInfo.h"
#include "ui/pc/Utils/Functor.h"
#include "ui/pc/Utils/KeyboardShortcuts.h"

namespace QML {
namespace {

const char* const kQmlFile = "qrc:/windows/CallDebug/CallDebugInfoWebRTC.qml";

} // namespace

CallDebugWindowBase* CallDebugWindowBase::CreateInstance(QWindow* parent, QObject* call)
{
    Hx::TraceScope trace("AppLogger", "QML::CallDebugWindowBase::CreateInstance");
    return new CallDebugWindow(parent, call);
}

CallDebugWindow::CallDebugWindow(QWindow* parent, QObject* call)
    : CallDebugWindowBase(false, false, true, nullptr)
{
    // A transient parent only: a parent window would embed this one in it.
    setTransientParent(parent);
    setWindowTitle(QStringLiteral("Call Debug Info"));
    {
        Hx::TraceScope trace("AppLogger", "QML::CallDebugWindow::CallDebugWindow");
        m_DebugInfo = new Ulm::MediaEngine::WebRTC::CallDebugInfo(call, this);
    }
    // The functor captures a guarded copy, so a key press after the statistics object is gone does
    // nothing instead of using a dangling pointer.
    QPointer<Ulm::MediaEngine::WebRTC::CallDebugInfo> info = m_DebugInfo;
    addShortcut(Utils::KeyboardShortcuts::getShortcut(Utils::KeyboardShortcuts::sCallDebugRenderSwitch),
                new Utils::Functor(
                        [info] {
                            if (info)
                                info->switchRendering();
                        },
                        this));
}

bool CallDebugWindow::loadAndShow()
{
    // Set before the page loads, so that its bindings find debugInfo when they are first
    // evaluated.
    if (childContext())
        setContextProperty(QStringLiteral("debugInfo"), m_DebugInfo.data());
    if (!loadQML(QLatin1String(kQmlFile), false))
        return false;
    show();
    return true;
}

} // namespace QML
