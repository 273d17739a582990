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

    function scrollToEndSoon() { scrollTimer.restart() }
    Timer {
        id: scrollTimer
        interval: 100
        onTriggered: {
            list.positionViewAtEnd()
            list.positionViewAtEnd()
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
                    item.isGroupChat = view.isGroup
                    item.showMessageAvatar = view.isGroup
                    item.rowsModel = Qt.binding(function() { return view.rowsModel })
                    item.displayJson = Qt.binding(function() { return model.display !== undefined ? String(model.display) : "" })
                    item.direction = Qt.binding(function() { return model.direction !== undefined ? model.direction : 1 })
                    item.callLogType = Qt.binding(function() { return model.callLogTypeRole !== undefined ? model.callLogTypeRole : 0 })
                    item.cluster = Qt.binding(function() { return model.clusterRole !== undefined ? String(model.clusterRole) : "" })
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
