import QtQuick 2.15
import QtQuick.Controls 2.15

// The carrier's troubleshooting disclaimer: a confirmation with a duration field (whole minutes,
// 1 to 60) and an optional terms-and-conditions link. Confirming hands the duration as typed to
// the caller's troubleshootConfirmCallback; cancelling calls back only when asked to.
TesselDialog {
    id: dialog
    objectName: "tesselTroubleshootDialog"

    property string description: ""
    property bool termsOption: false
    property int defaultMinutes: 10
    readonly property alias durationField: durationField

    // A duration out of range or with other characters keeps the dialog open.
    function confirm() {
        if (durationField.text !== "" && !durationField.acceptableInput)
            return
        // A dialog opened without a caller answers nobody; every caller answers the confirmation.
        if (caller)
            caller.troubleshootConfirmCallback(tag, durationField.text)
        dialog.destroy()
    }

    Text {
        width: 320
        visible: dialog.description !== "" && dialog.description !== dialog.text
        text: dialog.description
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        font.pixelSize: 12
    }
    TextField {
        id: durationField
        objectName: "troubleshootDuration"
        width: 320
        placeholderText: qsTr("Duration in minutes (") + dialog.defaultMinutes + qsTr(")")
        validator: IntValidator { bottom: 1; top: 60 }
        inputMethodHints: Qt.ImhDigitsOnly
    }
    Text {
        objectName: "troubleshootTerms"
        visible: dialog.termsOption
        text: qsTr("Terms & Conditions")
        color: "#0067b8"
        font.pixelSize: 11
        font.underline: true
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: {
                // The link is offered (termsOption) by callers that show the terms.
                if (dialog.caller)
                    dialog.caller.showTermsAndConditions()
            }
        }
    }
}
