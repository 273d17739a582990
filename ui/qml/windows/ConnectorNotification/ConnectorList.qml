import QtQuick 2.15
import QtQuick.Controls 2.15 as Controls
import Quillon 2.0
import Quillon.Controls 2.0

// The add-ins the core offers: each row with its name, an expand button and the Enable and
// Disable answers; expanded, the vendor, the description and the version.
Rectangle {
    id: root
    objectName: "connectorListRoot"
    width: 640
    height: 160
    color: newQeltStyle ? newQeltStyle.getColor("ContentBackground") : "#ffffff"

    ListView {
        id: list
        objectName: "connectorList"
        anchors.fill: parent
        anchors.margins: 8
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: rootWindow.addinsModel
        Controls.ScrollBar.vertical: Controls.ScrollBar { }

        delegate: Rectangle {
            id: row
            objectName: "connectorRow" + index
            property bool expanded: true
            property var rowModel: model
            width: list.width
            height: column.height + 12
            color: index % 2 === 0 ? "transparent" : root.color

            Column {
                id: column
                anchors { left: parent.left; right: parent.right; top: parent.top; margins: 6 }
                spacing: 4

                Item {
                    width: parent.width
                    height: 26

                    Rectangle {
                        id: expandButton
                        objectName: "expandButton"
                        width: 22; height: 22
                        anchors.verticalCenter: parent.verticalCenter
                        radius: 3
                        color: expandMouse.pressed ? "#d0d0d0" : "#e8e8e8"
                        Accessible.role: Accessible.Button
                        Accessible.name: row.expanded ? qsTr("Collapse") : qsTr("Expand")
                        TextLabel { anchors.centerIn: parent; text: row.expanded ? "-" : "+" }
                        MouseArea { id: expandMouse; anchors.fill: parent; onClicked: row.expanded = !row.expanded }
                    }

                    TextLabel {
                        anchors { left: expandButton.right; leftMargin: 8; right: buttons.left; rightMargin: 8
                                  verticalCenter: parent.verticalCenter }
                        text: model.name !== undefined ? model.name : ""
                        font.bold: true
                        elide: Text.ElideRight
                    }

                    Row {
                        id: buttons
                        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                        spacing: 10
                        Repeater {
                            model: [ { name: "enableButton", text: qsTr("Enable"), state: ConnectorData.Accepted },
                                     { name: "disableButton", text: qsTr("Disable"), state: ConnectorData.Rejected } ]
                            delegate: Rectangle {
                                objectName: modelData.name
                                width: 80; height: 26; radius: 3
                                color: answerMouse.pressed ? "#d0d0d0" : "#e8e8e8"
                                Accessible.role: Accessible.Button
                                Accessible.name: modelData.text
                                TextLabel { anchors.centerIn: parent; text: modelData.text }
                                MouseArea {
                                    id: answerMouse
                                    anchors.fill: parent
                                    onClicked: row.rowModel.state = modelData.state
                                }
                            }
                        }
                    }
                }

                Column {
                    visible: row.expanded
                    width: parent.width
                    leftPadding: 30
                    spacing: 2
                    TextLabel { text: qsTr("Vendor Name: %1").arg(model.vendor !== undefined ? model.vendor : "") }
                    TextLabel { text: qsTr("Description: %1").arg(model.description !== undefined ? model.description : "") }
                    TextLabel { text: qsTr("Version: %1").arg(model.version !== undefined ? model.version : "") }
                }
            }
        }
    }
}
