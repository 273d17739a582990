import QtQuick 2.15
import QtQuick.Controls 2.15 as Controls
import Quillon.Controls 2.0

// The update request: title and body texts, then either the download's progress or the answers.
Rectangle {
    id: root
    objectName: "updateRequestRoot"
    width: 565
    height: 125
    color: newQeltStyle ? newQeltStyle.getColor("ContentBackground") : "#ffffff"

    readonly property string rejectText: rootWindow.mandatory ? qsTr("Quit")
                                         : rootWindow.triggeredByMenu ? qsTr("Close") : qsTr("Remind Me Later")

    Column {
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12 }
        spacing: 6
        TextLabel {
            objectName: "updateTitle"
            width: parent.width
            font.bold: true
            font.pixelSize: 14
            wrapMode: Text.WordWrap
            text: rootWindow.contentTextTitle
        }
        TextLabel {
            objectName: "updateBody"
            width: parent.width
            visible: text !== ""
            wrapMode: Text.WordWrap
            text: rootWindow.contentText
        }
    }

    Controls.ProgressBar {
        objectName: "updateProgress"
        visible: rootWindow.showProgressBar
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 12 }
        from: 0
        to: 100
        indeterminate: rootWindow.downloadProgress < 0
        value: rootWindow.downloadProgress < 0 ? 0 : rootWindow.downloadProgress
    }

    Row {
        visible: !rootWindow.showProgressBar
        anchors { right: parent.right; bottom: parent.bottom; margins: 12 }
        spacing: 10
        Repeater {
            model: [ { name: "skipButton", text: qsTr("Skip This Version"),
                       shown: rootWindow.updateAvailable && !rootWindow.mandatory && !rootWindow.triggeredByMenu },
                     { name: "rejectButton", text: root.rejectText, shown: rootWindow.updateAvailable },
                     { name: "acceptButton", text: rootWindow.buttonText, shown: rootWindow.buttonText !== "" } ]
            delegate: Rectangle {
                objectName: modelData.name
                visible: modelData.shown
                width: Math.max(80, label.implicitWidth + 20)
                height: 26
                radius: 3
                color: mouse.pressed ? "#d0d0d0" : "#e8e8e8"
                Accessible.role: Accessible.Button
                Accessible.name: modelData.text
                TextLabel { id: label; anchors.centerIn: parent; text: modelData.text }
                MouseArea {
                    id: mouse
                    anchors.fill: parent
                    onClicked: {
                        if (index === 0)
                            rootWindow.skipVersion()
                        else if (index === 1)
                            rootWindow.reject()
                        else
                            rootWindow.accept()
                    }
                }
            }
        }
    }
}
