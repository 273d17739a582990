import QtQuick 2.15

// An information line of the chat, with a "Read more..." link when the model asks for one.
ChatDelegateBase {
    id: info
    property string displayText: ""
    property bool showReadMoreLink: false
    signal linkOpened(string link)

    width: ListView.view ? ListView.view.width : 300
    height: column.height + 8
    Accessible.name: qsTr("Information message, %1").arg(plain.text)

    Text { id: plain; visible: false; text: info.displayText; textFormat: Text.StyledText }

    Column {
        id: column
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 40
        TextEdit {
            width: parent.width
            text: info.displayText
            textFormat: TextEdit.RichText
            readOnly: true
            selectByMouse: false
            font.pixelSize: 12
            color: "#6b6b6b"
            horizontalAlignment: TextEdit.AlignHCenter
            wrapMode: TextEdit.Wrap
            onLinkActivated: info.linkOpened(link)
        }
        Text {
            objectName: "readMoreLink"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: info.showReadMoreLink
            text: "<a href=\"readmore\">" + qsTr("Read more...") + "</a>"
            textFormat: Text.StyledText
            font.pixelSize: 12
            onLinkActivated: {
                if (typeof commsSessionUiData !== "undefined" && commsSessionUiData)
                    commsSessionUiData.showProhibitedExtensionsClicked()
                else
                    console.warn("InfoMessageDelegate: no session UI data for showProhibitedExtensionsClicked")
            }
        }
    }
}
