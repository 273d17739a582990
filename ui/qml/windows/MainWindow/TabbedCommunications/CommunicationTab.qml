import QtQuick 2.15
import "../../KorvelControls/"

// One tab of the communication area's bar: icon, title, call state, unread count and close button.
Rectangle {
    id: tab
    objectName: "communicationTab"

    // The tab's data (title, iconPath, callState, unreadCount, isActiveTab, closeUi()).
    property var tabData: null
    property bool current: false
    property int unreadCount: 0

    signal activated()

    height: 32
    color: current ? KorvelSingleton.colorKorvelWhite : (mouse.containsMouse ? "#ececec" : "#e2e2e2")
    border.color: "#cfcfcf"
    border.width: 1

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: if (!tab.current) tab.activated()
    }
    Row {
        anchors.verticalCenter: parent.verticalCenter
        x: 8
        spacing: 6
        width: parent.width - 40
        Image {
            width: 16
            height: 16
            source: tab.tabData && tab.tabData.iconPath ? tab.tabData.iconPath : ""
            visible: source != ""
        }
        Text {
            objectName: "communicationTabTitle"
            width: Math.max(0, parent.width - 60)
            text: tab.tabData && tab.tabData.title ? tab.tabData.title : ""
            elide: Text.ElideRight
            font.pixelSize: 12
            font.bold: tab.current
        }
        Text {
            objectName: "communicationTabCallState"
            text: tab.tabData && tab.tabData.callState ? tab.tabData.callState : ""
            font.pixelSize: 10
            color: KorvelSingleton.colorKorvelGray
        }
        CallIndicators {
            anchors.verticalCenter: parent.verticalCenter
            call: tab.tabData && tab.tabData.call ? tab.tabData.call : null
        }
        Rectangle {
            objectName: "communicationTabUnread"
            visible: tab.unreadCount > 0
            width: 16
            height: 16
            radius: 8
            color: KorvelSingleton.colorKorvelRed
            Text { objectName: "communicationTabUnreadCount"; anchors.centerIn: parent; text: tab.unreadCount; color: "white"; font.pixelSize: 9 }
        }
    }
    Text {
        objectName: "tabCloseButton"
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        visible: tab.current || mouse.containsMouse
        text: "×"
        font.pixelSize: 14
        MouseArea {
            anchors.fill: parent
            onClicked: {
                if (!tab.tabData)
                    return
                // A session asks before ending an active call; other tabs close as they decide.
                tab.tabData.requestClose()
            }
        }
    }
}
