import QtQuick 2.15
import QtQuick.Controls 2.15 as Controls
import "TabBarLayout.js" as Layout

// The bar of the communication tabs: as many tabs as fit, the rest under "More".
Item {
    id: bar
    objectName: "communicationTabBar"
    height: 32

    // Rows with a "tabData" role (or plain rows with title and unreadCount, for tests).
    property var model: null
    property int currentIndex: 0
    readonly property int overflowButtonWidth: 48
    // Room kept free at the bar's end (for a button beside the tabs).
    property int endReserve: 0
    readonly property int count: model ? (model.count !== undefined ? model.count : model.rowCount()) : 0

    property int visibleCount: 0
    property var tabWidths: []
    property bool showOverflow: false
    property bool overflowHighlighted: false

    signal currentRequested(int index)
    // The current tab must move to this place to be seen.
    signal moveRequested(int from, int to)

    function tabAt(index) {
        var item = tabs.itemAt(index)
        return item ? item.tabData : null
    }
    function relayout() {
        var l = Layout.layoutWithEnd(width, overflowButtonWidth, endReserve, count)
        visibleCount = l.visibleCount
        tabWidths = l.widths
        showOverflow = l.showOverflow
        var unread = []
        for (var i = 0; i < count; ++i) {
            var item = tabs.itemAt(i)
            unread.push(item ? item.unreadCount : 0)
        }
        overflowHighlighted = Layout.overflowHighlighted(unread, visibleCount)
        var place = Layout.placeForCurrent(currentIndex, visibleCount)
        if (place >= 0) {
            moveRequested(currentIndex, place)
            currentRequested(place)
        }
    }
    // Next (1) and previous (-1) requests: wrap round; a hidden target opens the menu.
    function step(direction) {
        var target = Layout.stepTarget(currentIndex, direction, count, visibleCount)
        if (target.index < 0)
            return
        if (target.openOverflow)
            overflowMenu.open()
        else
            currentRequested(target.index)
    }

    onWidthChanged: relayoutTimer.restart()
    onEndReserveChanged: relayoutTimer.restart()
    onCountChanged: relayoutTimer.restart()
    onCurrentIndexChanged: relayoutTimer.restart()
    Timer {
        id: relayoutTimer
        interval: 10
        onTriggered: bar.relayout()
    }

    Row {
        Repeater {
            id: tabs
            model: bar.model
            delegate: CommunicationTab {
                tabData: model.tabData !== undefined ? model.tabData : model
                unreadCount: tabData && tabData.unreadCount !== undefined ? tabData.unreadCount : 0
                current: index === bar.currentIndex
                visible: index < bar.visibleCount
                enabled: index < bar.visibleCount
                width: index < bar.tabWidths.length ? bar.tabWidths[index] : 0
                onActivated: bar.currentRequested(index)
            }
        }
    }

    Rectangle {
        id: overflowButton
        objectName: "overflowButton"
        visible: bar.showOverflow
        anchors.right: parent.right
        anchors.rightMargin: bar.endReserve
        width: bar.overflowButtonWidth
        height: parent.height
        color: bar.overflowHighlighted ? "#ffd54f" : "#e2e2e2"
        Text { anchors.centerIn: parent; text: "More"; font.pixelSize: 11 }
        MouseArea { anchors.fill: parent; onClicked: overflowMenu.open() }
        Controls.Menu {
            id: overflowMenu
            y: overflowButton.height
            Repeater {
                model: bar.showOverflow ? bar.count - bar.visibleCount : 0
                delegate: Controls.MenuItem {
                    readonly property int tabIndex: bar.visibleCount + index
                    readonly property var tabData: bar.tabAt(tabIndex)
                    text: tabData && tabData.title ? tabData.title : ""
                    onTriggered: bar.currentRequested(tabIndex)
                }
            }
        }
    }
}
