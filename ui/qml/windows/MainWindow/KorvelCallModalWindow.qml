import QtQuick 2.15
import QtQuick.Window 2.15
import "CallModalRules.js" as Rules

// The calling window: a narrow frameless window beside the main window that carries the calls.
// It stays on top while something needs the user, docks at the right edge of its screen when
// minimised and covers the screen in full screen.
Window {
    id: callWindow
    objectName: "callModalWindow"
    title: content.titleText
    color: "white"
    visible: false
    width: content.isMinimized ? Rules.dockedWidth : (content.isFullScreen ? fullScreenRect.width : Rules.windowWidth)
    height: content.height

    property var backend: null
    property var menuHandlerObject: null
    property alias content: content

    // Asked by the root view and the chat views.
    property bool searchMode: false
    property bool voicemailMode: false
    property bool sendContactCardMode: false
    property string sendContactCardChatId: ""
    property string chatId: ""
    property bool isGroupChat: false

    readonly property bool keepOnTop: backend !== null && backend.keepCallingWindowOnTop === true
    readonly property bool staysOnTop: Rules.staysOnTop({
        "fullScreen": content.isFullScreen, "keepOnTop": keepOnTop, "minimized": content.isMinimized,
        "incomingOrOutgoing": content.incomingOrOutgoing, "videoRequest": content.videoRequestSession !== null,
        "lineSelected": content.selectedLine > 0 })
    onVisibleChanged: if (visible) reportTimer.restart()
    flags: (content.isFullScreen ? Qt.Window : Qt.Tool) | Qt.FramelessWindowHint
           | (staysOnTop ? Qt.WindowStaysOnTopHint : 0)

    property rect normalGeometry: Qt.rect(0, 0, 0, 0)
    property rect fullScreenRect: Qt.rect(0, 0, Screen.width, Screen.height)

    // True when the main window's back end is there for the member; else says which member went
    // uncalled (the creators hand every calling window its back end).
    function hasBackend(member) {
        if (backend)
            return true
        console.warn("KorvelCallModalWindow: no back end for " + member)
        return false
    }
    function containingScreen() {
        var rect = hasBackend("getContainingScreen") ? backend.getContainingScreen(x + width / 2, y + 10) : null
        if (!rect || rect.width <= 0)
            return Qt.rect(Screen.virtualX, Screen.virtualY, Screen.width, Screen.height)
        return rect
    }

    // Beside the main window, at its top and 28 pixels right of its right edge, inside the screen;
    // left of it when the screen has no room on the right but has some on the left.
    function positionRightOfMain() {
        if (!hasBackend("krwGetWindowRight"))
            return
        var wantedX = backend.krwGetWindowRight() + 28
        var wantedY = backend.krwGetWindowTop()
        var screen = backend.getContainingScreen(wantedX, wantedY)
        if (screen && screen.width > 0) {
            var mainLeft = backend.krwGetWindowRight() - (backend.width !== undefined ? backend.width : 0)
            var leftX = mainLeft - 28 - Rules.windowWidth
            if (wantedX + Rules.windowWidth > screen.x + screen.width && leftX >= screen.x)
                wantedX = leftX
            wantedX = Math.max(screen.x, Math.min(wantedX, screen.x + screen.width - Rules.windowWidth))
            wantedY = Math.max(screen.y, Math.min(wantedY, screen.y + screen.height - height))
        }
        x = wantedX
        y = wantedY
        placedAt = Qt.point(x, y)
        placedOnce = true
    }
    // Where the window last placed itself; a window the user moved since stays where it was put,
    // and that place is kept for the next start.
    property point placedAt: Qt.point(0, 0)
    property bool placedOnce: false
    property bool userPlaced: false
    function movedByUser() {
        return userPlaced || (placedOnce && (x !== placedAt.x || y !== placedAt.y))
    }
    // The first time it opens: where the user put it in an earlier session, else beside the main
    // window.
    function placeOnFirstShow() {
        var kept = hasBackend("callingWindowUserPosition") ? backend.callingWindowUserPosition() : undefined
        if (kept === undefined || kept === null) {
            positionRightOfMain()
            return
        }
        x = kept.x
        y = kept.y
        placedAt = Qt.point(x, y)
        placedOnce = true
        userPlaced = true
    }
    // A move the window did not make itself, once it has come to rest, in normal mode.
    function noteUserMove() {
        if (!visible || !placedOnce || content.isMinimized || content.isFullScreen)
            return
        if (x === placedAt.x && y === placedAt.y)
            return
        placedAt = Qt.point(x, y)
        userPlaced = true
        if (hasBackend("callingWindowPlacedByUser"))
            backend.callingWindowPlacedByUser(x, y)
    }
    Timer {
        id: userMoveTimer
        interval: 300
        onTriggered: callWindow.noteUserMove()
    }
    function minimize() {
        if (content.isMinimized)
            return
        normalGeometry = Qt.rect(x, y, width, height)
        var screen = containingScreen()
        content.isMinimized = true
        var dockY = hasBackend("getCallModelDockerY") ? Number(backend.getCallModelDockerY(Screen.name)) : screen.y
        x = screen.x + screen.width - Rules.dockedWidth
        y = dockY + 64
        reportTimer.restart()
    }
    function restore() {
        if (!content.isMinimized)
            return
        content.isMinimized = false
        if (normalGeometry.width > 0) {
            x = normalGeometry.x
            y = normalGeometry.y
        }
        reportTimer.restart()
    }
    function setFullScreen(on) {
        if (on === content.isFullScreen)
            return
        if (on) {
            normalGeometry = Qt.rect(x, y, width, height)
            var screen = containingScreen()
            fullScreenRect = screen
            content.screenHeight = screen.height
            content.isFullScreen = true
            x = screen.x
            y = screen.y
        } else {
            content.isFullScreen = false
            x = normalGeometry.x
            y = normalGeometry.y
        }
        reportTimer.restart()
    }
    // The window is asked to show: back to normal mode and beside the main window, a moment later.
    function makeVisible() {
        show()
        raise()
        takeKeyboard()
        restoreTimer.restart()
    }
    // The user opened the window: it becomes the active window, with the keyboard on the number
    // field when the search is shown (once the window is active: the field of a window that is
    // not active yet would not keep it).
    property bool fieldFocusPending: false
    function takeKeyboard() {
        fieldFocusPending = true
        if (active)
            focusFieldNow()
        requestActivate()
    }
    function focusFieldNow() {
        fieldFocusPending = false
        content.focusSearchField()
    }
    onActiveChanged: if (active && fieldFocusPending) focusFieldNow()

    function cancelTransfer() { content.closeTransfer() }
    function initiateBLFCallTransfer(number) { content.initiateBLFCallTransfer(number) }
    function standardButtonClicked(btn) {}
    function showInitiateVoicemailMode() { voicemailMode = true }
    function showSendContactCardMode() {
        sendContactCardChatId = chatId
        sendContactCardMode = true
    }

    onSearchModeChanged: {
        if (searchMode) {
            content.openSearch("dial")
            searchMode = false
        }
    }
    onVoicemailModeChanged: {
        if (voicemailMode) {
            content.showInitiateVoicemailMode()
            voicemailMode = false
        }
    }
    onSendContactCardModeChanged: {
        if (sendContactCardMode)
            content.showForContactCard(sendContactCardChatId)
        else if (content.attachContactCardMode)
            content.closeSearch()
    }

    // The main window keeps the geometry. A window manager may resize the window without a
    // change signal, so the mode changes report the whole geometry once more afterwards.
    onXChanged: {
        if (hasBackend("callingWindowXChanged"))
            backend.callingWindowXChanged(x)
        userMoveTimer.restart()
    }
    onYChanged: {
        if (hasBackend("callingWindowYChanged"))
            backend.callingWindowYChanged(y)
        userMoveTimer.restart()
    }
    onWidthChanged: if (hasBackend("callingWindowWidthChanged")) backend.callingWindowWidthChanged(width)
    onHeightChanged: if (hasBackend("callingWindowHeightChanged")) backend.callingWindowHeightChanged(height)
    function reportGeometry() {
        if (!hasBackend("callingWindowXChanged"))
            return
        backend.callingWindowXChanged(x)
        backend.callingWindowYChanged(y)
        backend.callingWindowWidthChanged(width)
        backend.callingWindowHeightChanged(height)
    }
    Timer {
        id: reportTimer
        interval: 50
        onTriggered: callWindow.reportGeometry()
    }

    Timer {
        id: restoreTimer
        interval: 1000
        onTriggered: {
            callWindow.restore()
            if (!callWindow.movedByUser())
                callWindow.positionRightOfMain()
        }
    }

    KorvelCallModal {
        id: content
        width: callWindow.width
        backend: callWindow.backend
        menuHandlerObject: callWindow.menuHandlerObject
        onMinimizeRequested: callWindow.minimize()
        onRestoreRequested: callWindow.restore()
        onHideRequested: {
            callWindow.sendContactCardMode = false
            callWindow.hide()
        }
        onFullScreenRequested: callWindow.setFullScreen(on)
        onAttachContactCardModeChanged: if (!attachContactCardMode) callWindow.sendContactCardMode = false
    }
}
