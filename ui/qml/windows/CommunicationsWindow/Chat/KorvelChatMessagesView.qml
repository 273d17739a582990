import QtQuick 2.15
import "../SessionRules.js" as Rules

// The messages of the session, oldest first, kept scrolled to the newest as rows arrive.
Item {
    id: view
    objectName: "chatMessagesView"

    property bool showLocationView: false
    readonly property var uiData: typeof commsSessionUiData !== "undefined" ? commsSessionUiData : null
    readonly property var sortedModel: uiData ? uiData.messageModel : null
    readonly property var rowsModel: sortedModel ? sortedModel.sourceModel : null
    readonly property bool isGroup: uiData && uiData.session ? uiData.session.isGroup === true : false
    property alias list: list

    signal transferAccepted(var transfer)

    property int largestCount: 0
    property real largestDelegateHeight: 0
    property real lastHeight: 0

    // A message to show (a message a search found, opened here): the list stays at it, marked,
    // rather than at the newest, until the user sends.
    readonly property string messageToShow: rowsModel && rowsModel.messageIdToShow ? String(rowsModel.messageIdToShow) : ""
    property string highlightedMessageId: ""
    onMessageToShowChanged: {
        highlightedMessageId = ""
        scrollToEndSoon()
    }
    function rowOf(messageId) {
        if (!sortedModel || !messageId)
            return -1
        for (var i = 0; i < list.count; ++i) {
            if (String(sortedModel.data(sortedModel.index(i, 0), Rules.MessageIdRole)) === messageId)
                return i
        }
        return -1
    }

    function scrollToEndSoon() { scrollTimer.restart() }
    Timer {
        id: scrollTimer
        interval: 100
        onTriggered: {
            var at = view.rowOf(view.messageToShow)
            if (at >= 0) {
                list.positionViewAtIndex(at, ListView.Center)
                view.highlightedMessageId = view.messageToShow
                return
            }
            list.positionViewAtEnd()
            list.positionViewAtEnd()
        }
    }
    // What the user sees is read: a shown chat at its newest rows (or at the message it opened
    // at) tells the core the time it has shown up to, which clears the chat's unread count.
    function noteSeen() {
        if (view.visible && view.rowsModel && list.count > 0 && (list.atYEnd || view.highlightedMessageId !== ""))
            view.rowsModel.lastVisibleDateChanged(new Date())
    }
    Timer { id: seenTimer; interval: 150; onTriggered: view.noteSeen() }
    onVisibleChanged: if (visible) seenTimer.restart()
    Connections {
        target: view.rowsModel
        ignoreUnknownSignals: true
        function onUnreadMessageCountChanged() {
            if (view.rowsModel.unreadMessageCount > 0)
                seenTimer.restart()
        }
    }
    Connections {
        target: view.rowsModel
        ignoreUnknownSignals: true
        function onOutgoingMessage() {
            if (view.messageToShow !== "")
                view.rowsModel.messageIdToShow = ""
        }
    }
    onHeightChanged: {
        if (Math.abs(height - lastHeight) > 50)
            scrollToEndSoon()
        lastHeight = height
    }
    Connections {
        target: view.rowsModel
        ignoreUnknownSignals: true
        function onKrwMessageProcesseDone() {
            view.scrollToEndSoon()
            if (typeof mainwindow !== "undefined" && mainwindow)
                mainwindow.turnOffChatLoadingSpinner()
        }
    }

    ListView {
        id: list
        objectName: "chatMessagesList"
        anchors.fill: parent
        visible: !view.showLocationView
        clip: true
        model: view.sortedModel
        reuseItems: true
        cacheBuffer: 40
        boundsBehavior: Flickable.StopAtBounds
        activeFocusOnTab: false
        header: Item { width: 1; height: 10 }
        onAtYEndChanged: if (atYEnd) seenTimer.restart()
        onCountChanged: {
            if (count > view.largestCount) {
                view.largestCount = count
                view.scrollToEndSoon()
            }
        }
        delegate: Loader {
            id: rowLoader
            width: list.width
            readonly property int rowType: model.itemType !== undefined ? model.itemType : -1
            source: rowType === Rules.TypeChatMessage ? "KorvelChatMessageDelegate.qml"
                  : rowType === Rules.TypeInfoMessage ? "InfoMessageDelegate.qml"
                  : rowType === Rules.TypeFileTransfer ? "FileTransferDelegate.qml" : ""
            onLoaded: {
                item.rowSender = Qt.binding(function() { return model.sender !== undefined ? String(model.sender) : "" })
                item.rowMessageId = Qt.binding(function() { return model.messageId !== undefined ? String(model.messageId) : "" })
                item.rowTimestamp = Qt.binding(function() { return model.timestamp })
                item.rowIsFirst = Qt.binding(function() { return model.isFirstMessage === true })
                item.rowIsLast = Qt.binding(function() { return model.isLastMessage === true })
                if (rowType === Rules.TypeChatMessage) {
                    var row = item
                    row.highlighted = Qt.binding(function() {
                        return view.highlightedMessageId !== "" && row.rowMessageId === view.highlightedMessageId
                    })
                    item.isGroupChat = view.isGroup
                    item.showMessageAvatar = view.isGroup
                    item.rowsModel = Qt.binding(function() { return view.rowsModel })
                    item.displayJson = Qt.binding(function() { return model.display !== undefined ? String(model.display) : "" })
                    item.direction = Qt.binding(function() { return model.direction !== undefined ? model.direction : 1 })
                    item.callLogType = Qt.binding(function() { return model.callLogTypeRole !== undefined ? model.callLogTypeRole : 0 })
                    item.cluster = Qt.binding(function() { return model.clusterRole !== undefined ? String(model.clusterRole) : "" })
                    item.sendingStatus = Qt.binding(function() { return model.sendingStatus !== undefined ? Number(model.sendingStatus) : 0 })
                    item.showLocation.connect(function(lat, lon, address) {
                        locationView.latitude = lat
                        locationView.longitude = lon
                        locationView.address = address
                        view.showLocationView = true
                    })
                } else if (rowType === Rules.TypeInfoMessage) {
                    item.displayText = Qt.binding(function() { return model.display !== undefined ? String(model.display) : "" })
                    item.showReadMoreLink = Qt.binding(function() { return model.showReadMoreLink === true })
                    item.linkOpened.connect(function(link) { if (view.rowsModel) view.rowsModel.openLink(link) })
                } else if (rowType === Rules.TypeFileTransfer) {
                    item.rowsModel = Qt.binding(function() { return view.rowsModel })
                    item.transfer = Qt.binding(function() { return model.transfer !== undefined ? model.transfer : null })
                    item.outgoing = Qt.binding(function() { return model.direction === Rules.TransferDirectionOutgoing })
                    item.transferAccepted.connect(view.transferAccepted)
                }
            }
            onHeightChanged: {
                if (height > view.largestDelegateHeight) {
                    view.largestDelegateHeight = height
                    view.scrollToEndSoon()
                }
            }
            height: item ? item.height : 0
        }
    }

    KorvelLocationView {
        id: locationView
        anchors.fill: parent
        visible: view.showLocationView
        onDone: view.showLocationView = false
    }
}
