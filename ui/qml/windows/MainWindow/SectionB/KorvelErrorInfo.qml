import QtQuick 2.15
import "../../KorvelControls/"

// The error banners: one row per row of the error model, with its links.
Column {
    id: banners
    objectName: "errorInfo"
    property var model: null
    clip: true
    height: implicitHeight
    Behavior on height { NumberAnimation { duration: 150 } }

    Repeater {
        model: banners.model
        delegate: Rectangle {
            width: banners.width
            height: 24
            color: "#fff4e5"
            Row {
                anchors.fill: parent
                anchors.leftMargin: 6
                spacing: 6
                Image {
                    anchors.verticalCenter: parent.verticalCenter
                    source: "qrc:/korvel/images/Other/alert-icon.png"
                    width: 14
                    height: 14
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: model.display !== undefined ? model.display : ""
                    font.pixelSize: 11
                    elide: Text.ElideRight
                }
                KorvelHyperlinkLabel {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: model.statusTip !== undefined && model.statusTip !== ""
                    text: "Learn more"
                    onButtonClicked: banners.model.showExtendedInfo(index)
                }
                KorvelHyperlinkLabel {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: model.allowIgnore === true
                    text: "[X]"
                    onButtonClicked: banners.model.infoIgnored(index)
                }
            }
        }
    }
}
