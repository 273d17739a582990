import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Window 2.15
import "../../../../windows/KorvelControls/"

// The CSV template: a link that saves it through the main window, a notice that it was saved (or
// that it could not be), and the folder it goes to.
FocusScope {
    id: control
    property var settingsItem: null
    readonly property int settingsTextId: settingsItem ? settingsItem.textId : -1
    property var mainWindow: typeof rootWindow !== "undefined" ? rootWindow : null
    property Item dialogParent: null
    property var donePanel: null
    property var notice: null
    property url noticeIcon: "qrc:/korvel/images/Other/alert-icon.png"

    implicitWidth: 300
    implicitHeight: column.implicitHeight + 20
    enabled: !!settingsItem && settingsItem.enabled

    function host() {
        return dialogParent ? dialogParent : (control.Window.window ? control.Window.window.contentItem : control)
    }
    function download() {
        if (mainWindow && mainWindow.downloadCSVTemplate()) {
            donePanel = doneComponent.createObject(host(), {})
            return
        }
        // A template that was not written is not reported as downloaded.
        var component = Qt.createComponent("../../../../windows/KorvelControls/TesselDialog.qml")
        if (component.status === Component.Ready)
            notice = component.createObject(host(), {"title": qsTr("CSV template error"),
                                                      "text": qsTr("The CSV template could not be saved."),
                                                      "cancelButtonText": qsTr("OK"),
                                                      "iconSource": noticeIcon.toString()})
    }

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 10
        anchors.rightMargin: 13
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        Text {
            objectName: "templateLink"
            width: parent.width
            textFormat: Text.StyledText
            text: "<a href=\"template\">" + qsTr("Click here") + "</a>" + qsTr(" to download CSV template")
            wrapMode: Text.Wrap
            onLinkActivated: control.download()
        }
        Text {
            objectName: "templateFolder"
            width: parent.width
            textFormat: Text.PlainText
            font.italic: true
            wrapMode: Text.Wrap
            color: KorvelSingleton.colorKorvelGray
            // Without a download folder there is nothing to name.
            visible: text !== ""
            text: control.mainWindow && control.mainWindow.attachmentDownloadLocation
                  ? qsTr("Template will be saved to %1").arg(control.mainWindow.attachmentDownloadLocation) : ""
        }
    }

    Component {
        id: doneComponent
        Rectangle {
            id: panel
            objectName: "templateDonePanel"
            anchors.fill: parent
            color: "#80000000"
            z: 900
            MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons; onWheel: wheel.accepted = true }
            Rectangle {
                anchors.centerIn: parent
                width: 275
                height: 131
                radius: 6
                color: "white"
                Text {
                    anchors.top: parent.top
                    anchors.topMargin: 24
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: parent.width - 40
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    text: qsTr("The CSV template downloaded successfully.")
                }
                Button {
                    objectName: "templateDoneOk"
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 14
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("OK")
                    onClicked: panel.destroy()
                }
            }
        }
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: KorvelSingleton.colorKorvelLightGray
    }
}
