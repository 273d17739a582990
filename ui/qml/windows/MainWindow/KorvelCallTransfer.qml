import QtQuick 2.15
import "CallModalRules.js" as Rules

// The transfer panel: 1 choose the method, 2 the consultation call, 3 the completed transfer.
Rectangle {
    id: panel
    property var modal: null
    readonly property int mode: modal ? modal.transferMode : 1
    readonly property var consultation: modal && modal.revision >= 0 && modal.commsModel
                                        ? modal.commsModel.getCallTransferSession() : null
    property bool keypadShown: false
    color: "white"

    Column {
        objectName: "transferMethod"
        visible: panel.mode === 1
        anchors.fill: parent
        anchors.margins: 10
        spacing: 8
        Text { text: "Select your transfer method"; font.bold: true }
        KorvelCallModalButton {
            objectName: "directTransfer"; width: parent.width; height: 40
            text: "Direct transfer<br>Transfer immediately to the recipient"
            onClicked: panel.modal.transfer(false)
        }
        KorvelCallModalButton {
            objectName: "consultativeTransfer"; width: parent.width; height: 40
            text: "Consultative transfer<br>Talk to recipient before transferring"
            onClicked: panel.modal.transfer(true)
        }
        KorvelCallModalButton {
            objectName: "transferCancel"; text: "Cancel"
            onClicked: panel.modal.closeTransfer()
        }
    }
    Column {
        objectName: "transferConsultation"
        visible: panel.mode === 2
        anchors.fill: parent
        anchors.margins: 10
        spacing: 6
        Text {
            text: panel.modal && panel.consultation ? panel.modal.displayNameOf(panel.consultation) : ""
            font.bold: true
        }
        Row {
            spacing: 4
            KorvelCallModalButton {
                objectName: "consultationMute"; text: "Mute"; tooltip: "Mute"
                onClicked: panel.modal.triggerAction(panel.consultation, 3)
            }
            KorvelCallModalButton {
                objectName: "consultationHold"
                text: panel.consultation && Rules.isOnHoldState(Rules.stateOf(panel.consultation)) ? "Resume" : "Hold"
                tooltip: text
                onClicked: panel.modal.triggerAction(panel.consultation, 4)
            }
            KorvelCallModalButton {
                objectName: "consultationDialer"; text: "Keypad"; tooltip: "Show dialer"
                onClicked: panel.keypadShown = !panel.keypadShown
            }
        }
        KorvelCallModalKeypad {
            visible: panel.keypadShown
            suppressVoicemail: true
            onKeyPressed: {
                var c = panel.consultation ? panel.consultation.call : null
                if (c)
                    c.appendDTMFSequence(key)
            }
        }
        Row {
            spacing: 8
            KorvelCallModalButton {
                objectName: "consultationCancel"; text: "Cancel"
                onClicked: panel.modal.cancelConsultation()
            }
            KorvelCallModalButton {
                objectName: "consultationTransfer"; text: "Transfer"; faceColor: "#2e7d32"
                onClicked: panel.modal.completeConsultativeTransfer()
            }
        }
    }
    Column {
        objectName: "transferCompleted"
        visible: panel.mode === 3
        anchors.fill: parent
        anchors.margins: 10
        spacing: 8
        Text {
            objectName: "transferCompletedText"
            text: (panel.modal ? panel.modal.transferredName : "")
                  + "  \u2192  " + (panel.modal && panel.modal.transferTarget ? panel.modal.transferTarget.name : "")
        }
        KorvelCallModalButton {
            objectName: "transferClose"; text: "Close"
            onClicked: panel.modal.closeCompletedTransfer()
        }
    }
}
