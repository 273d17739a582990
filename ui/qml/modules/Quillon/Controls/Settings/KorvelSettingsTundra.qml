import QtQuick 2.15
import "../../../../windows/KorvelControls/"

// The upload of the logs to the carrier's diagnostics service, through its feedback window.
FocusScope {
    id: control
    property var settingsItem: null
    readonly property int settingsTextId: settingsItem ? settingsItem.textId : -1
    property var mainWindow: typeof rootWindow !== "undefined" ? rootWindow : null
    property var uploadHandler: typeof TundraLogHandler !== "undefined" ? TundraLogHandler : null
    readonly property alias uploadButton: uploadButton
    property var feedbackWindow: null

    enabled: !!settingsItem && settingsItem.enabled
    implicitWidth: 400
    implicitHeight: column.implicitHeight + 12

    function openFeedbackWindow() {
        var component = Qt.createComponent("qrc:/windows/KrwCap/KorvelKrwCapFeedback.qml")
        if (component.status !== Component.Ready) {
            console.warn("UploadLogs: Could not create component:", component.errorString())
            return null
        }
        feedbackWindow = component.createObject(control.mainWindow)
        if (feedbackWindow && control.uploadHandler) {
            feedbackWindow.isProcessingUpload = Qt.binding(function() { return control.uploadHandler.isUploading })
            feedbackWindow.isUploadSuccessful = Qt.binding(function() {
                return control.uploadHandler.isLastUploadSuccessful
            })
        }
        return feedbackWindow
    }

    Column {
        id: column
        width: parent.width
        spacing: 6
        Item {
            width: parent.width
            height: 28
            Text {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Upload logs to Tundra")
                textFormat: Text.PlainText
                font.pixelSize: 12
            }
            KorvelButton {
                id: uploadButton
                objectName: "uploadLogsButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                buttonText: qsTr("Upload logs")
                onClicked: control.openFeedbackWindow()
            }
        }
        Rectangle { width: parent.width; height: 1; color: KorvelSingleton.colorKorvelLightGray }
    }
}
