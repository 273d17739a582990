import QtQuick 2.15

// The carrier's confirmation dialog: a title, a text, up to two buttons and an icon, drawn over
// its owner window. The answer goes to the caller's confirmCallback or cancelCallback.
Rectangle {
    id: dialog
    objectName: "tesselDialog"

    // A number or a text that names what is being confirmed.
    property var tag: 0
    property var caller: null
    property string title: ""
    property string text: ""
    property string confirmButtonText: ""
    property string cancelButtonText: ""
    property bool callbackOnCancel: true
    property string iconSource: ""
    property int iconWidth: 22
    property int iconHeight: 20
    // Further rows of a dialog made from this one, shown between the text and the buttons.
    default property alias extraContent: extras.data

    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    color: "#80000000"
    z: 1000

    // The answer goes to the caller's callback; a caller without it is told in the log, once per
    // answer, with the member and the caller named.
    function answer(member) {
        if (!caller)
            return
        if (typeof caller[member] !== "function") {
            console.warn("TesselDialog: the caller " + caller + " has no " + member + "; the answer to \"" + tag
                         + "\" goes nowhere")
            return
        }
        caller[member](tag)
    }
    function confirm() {
        answer("confirmCallback")
        dialog.destroy()
    }
    function cancel() {
        if (callbackOnCancel)
            answer("cancelCallback")
        dialog.destroy()
    }

    // A tap on the dimmed background presses the only button of a one-button dialog; with two
    // buttons it does nothing. The window under the dialog gets no press, right click or wheel
    // while it is up.
    MouseArea {
        objectName: "tesselDialogBackground"
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onWheel: wheel.accepted = true
        onClicked: {
            if (mouse.button !== Qt.LeftButton)
                return
            var confirmShown = dialog.confirmButtonText !== ""
            var cancelShown = dialog.cancelButtonText !== ""
            if (confirmShown && !cancelShown)
                dialog.confirm()
            else if (cancelShown && !confirmShown)
                dialog.cancel()
        }
    }

    Rectangle {
        id: box
        anchors.centerIn: dialog
        width: 360
        height: column.height + 40
        radius: 6
        color: "white"

        // Taps on the dialog itself are not taps on the background.
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
        }

        Column {
            id: column
            anchors.top: box.top
            anchors.topMargin: 20
            anchors.left: box.left
            anchors.right: box.right
            anchors.margins: 20
            spacing: 12

            Row {
                spacing: 8
                Image {
                    source: dialog.iconSource
                    visible: dialog.iconSource !== ""
                    width: dialog.iconWidth
                    height: dialog.iconHeight
                }
                Text {
                    objectName: "tesselDialogTitle"
                    text: dialog.title
                    font.bold: true
                    font.pixelSize: 16
                    width: 300
                    wrapMode: Text.WordWrap
                }
            }
            Text {
                objectName: "tesselDialogText"
                text: dialog.text
                width: 320
                wrapMode: Text.WordWrap
                font.pixelSize: 13
            }
            Column {
                id: extras
                width: 320
                spacing: 8
            }
            Row {
                anchors.right: column.right
                spacing: 10
                KorvelButton {
                    objectName: "tesselDialogConfirm"
                    visible: dialog.confirmButtonText !== ""
                    buttonText: dialog.confirmButtonText
                    width: 100
                    onClicked: dialog.confirm()
                }
                KorvelButton {
                    objectName: "tesselDialogCancel"
                    visible: dialog.cancelButtonText !== ""
                    buttonText: dialog.cancelButtonText
                    width: 100
                    onClicked: dialog.cancel()
                }
            }
        }
    }
}
