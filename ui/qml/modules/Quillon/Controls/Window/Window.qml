import QtQuick 2.15
import QtQuick.Window 2.15

// The frame of a window's root QML: the menu bar, the content below it and the context menu that
// the window opens over its menu model. The bar and the context menu are loaded by URL: a window
// without a menu model (the sign-in and main windows) never reads Quick Controls 1.
Rectangle {
    id: window

    // Item i of the model is menu i of the bar.
    property QtObject menuModel: null
    // This window's context bits: an entry shows when its visibility context shares one, and shows
    // its shortcut when its window context shares one.
    property var windowContext: 0
    property bool tabsAreVisible: true
    // The bar is drawn inside the window wherever the platform has no global menu bar.
    property bool menuBarAllowed: Qt.platform.os !== "osx" && Qt.platform.os !== "ios"
    readonly property int menubarHeight: menuBarLoader.item && menuBarLoader.item.__contentItem
                                         ? menuBarLoader.item.__contentItem.height : 0
    readonly property var menuBar: menuBarLoader.item
    readonly property var contextMenu: contextMenuLoader.item
    default property alias contentData: content.data

    readonly property int barMenuCount: 20
    // The window that shows the frame, with its full-screen state, Alt key, menu model and menu
    // signals (a communications window's views reach the main window as rootWindow instead).
    readonly property var hostWindow: window.Window.window

    Item {
        id: content
        anchors.fill: parent
        anchors.topMargin: window.tabsAreVisible ? window.menubarHeight : 0
    }

    Keys.forwardTo: [menuBarLoader.item ? menuBarLoader.item.__contentItem : null, content]

    Loader {
        id: menuBarLoader
        active: window.menuBarAllowed && window.hostWindow !== null && !window.hostWindow.isFullscreen
                && window.menuModel !== null
        source: "WindowMenuBar.qml"
        onLoaded: {
            var bar = item
            if (!bar.__isNative && bar.__contentItem) {
                bar.__contentItem.parent = window
                bar.__contentItem.anchors.top = window.top
                bar.__contentItem.anchors.left = window.left
                bar.__contentItem.anchors.right = window.right
            }
            // Filled once; a later change of the model does not refill the bar.
            for (var i = 0; i < window.barMenuCount && i < window.menuModel.count; ++i)
                bar.menus[i].populate(window, window.menuModel.getItemAt(i))
        }
    }

    Connections {
        target: menuBarLoader.item ? menuBarLoader.item.__contentItem : null
        ignoreUnknownSignals: true
        function onAltPressedChanged() { window.hostWindow.altPressed = target.altPressed }
    }

    Connections {
        target: window.hostWindow
        function onMenuBarFocusOut() {
            var bar = menuBarLoader.item
            if (bar && bar.__contentItem && bar.__contentItem.item)
                bar.__contentItem.item.__altPressed = false
        }
        function onMenuModelChanged() { contextMenuLoader.active = false }
        function onOpenQmlMenu(pos) {
            contextMenuLoader.position = pos
            contextMenuLoader.active = true
        }
    }

    Loader {
        id: contextMenuLoader
        property point position: Qt.point(0, 0)
        active: false
        x: position.x
        y: position.y
        source: "../ContextMenu/ContextMenu.qml"
        onLoaded: {
            item.menuModel = Qt.binding(function() { return window.hostWindow.menuModel })
            if (position.x > 0 || position.y > 0)
                item.__popup(Qt.rect(position.x, position.y + (Qt.platform.os === "osx" ? 4 : 0), 0, 0))
            else
                item.popup()
        }
    }
}
