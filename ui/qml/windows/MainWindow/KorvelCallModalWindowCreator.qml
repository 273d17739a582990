import QtQuick 2.15
import QtQuick.Window 2.15

// The calling window's invisible companion: it creates the calling window as its child and
// follows it, so that the calling window takes the scale factor of the screen it is on.
Window {
    id: creator
    objectName: "callModalOwnerWindow"
    opacity: 0
    flags: Qt.Tool | Qt.WindowTransparentForInput | Qt.FramelessWindowHint | Qt.WindowDoesNotAcceptFocus
    width: 240
    height: 300
    visible: callWindow !== null && callWindow.visible

    property var backend: null
    property var menuHandlerObject: null
    // Given when made (the window was made beforehand), or made here.
    property var callWindow: null

    Component {
        id: windowComponent
        KorvelCallModalWindow { }
    }
    // Made without a QObject parent (a window's QObject children become its native child windows)
    // and without a transient parent (Qt then hides it with its invisible companion); owned through
    // callWindow and destroyed with the companion.
    Component.onCompleted: {
        if (!callWindow)
            callWindow = windowComponent.createObject(null, { "backend": creator.backend,
                                                               "menuHandlerObject": creator.menuHandlerObject })
    }
    Component.onDestruction: {
        if (callWindow)
            callWindow.destroy()
    }

    Connections {
        target: creator.callWindow
        function onXChanged() { creator.x = creator.callWindow.x }
        function onYChanged() { creator.y = creator.callWindow.y }
        function onWidthChanged() { creator.width = creator.callWindow.width }
        function onHeightChanged() { creator.height = creator.callWindow.height }
    }
}
