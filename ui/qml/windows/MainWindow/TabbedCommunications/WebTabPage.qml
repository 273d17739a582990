import QtQuick 2.15
import QtQuick.Controls 2.15

// A web tab: the page's address and a button that opens it in the desktop's browser (this
// program shows no web content itself).
Item {
    id: page
    objectName: "webTabPage"
    readonly property var tab: typeof webTabData !== "undefined" ? webTabData : null
    readonly property string url: tab ? tab.url : ""

    Column {
        anchors.centerIn: parent
        spacing: 12
        width: Math.min(parent.width - 40, 520)
        Text {
            objectName: "webTabUrl"
            width: parent.width
            text: page.url
            wrapMode: Text.WrapAnywhere
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
        }
        Button {
            objectName: "webTabOpenButton"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Open in Browser")
            enabled: /^https?:\/\//i.test(page.url)
            onClicked: Qt.openUrlExternally(page.url)
        }
    }
}
