import QtQuick 2.15
import QtQuick.Window 2.15 as QW

// The toast host of Windows: an invisible window at the primary screen's origin whose children
// (the chat toasts) take that screen's scale factor. Elsewhere toasts are made directly.
QW.Window {
    id: host
    x: 0
    y: 0
    width: 100
    height: 100
    opacity: 0
    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowTransparentForInput
    visible: true

    function createToast(component, properties) {
        return component.createObject(host, properties)
    }
}
