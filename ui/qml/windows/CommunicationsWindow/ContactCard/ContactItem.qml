import QtQuick 2.15
import QtQuick.Controls 2.15
import "../../KorvelControls/"

// One field of the contact card: a number, an address, a web address, an occasion or the notes.
Item {
    id: item
    property var ownerFlickArea: null
    property bool isEditing: false
    property string text: ""
    property int fieldGroup: 0
    property int fieldType: 0
    property int fieldIndex: 0
    property string addressData: "||||"
    property string occasionData: "|"

    signal messageButtonTapped()
    signal callButtonTapped()
    signal videoCallButtonTapped()
    signal itemAdded(int t)
    signal itemUpdated(int contactFieldType, int index, string value)
    signal defaultPhoneNumberChanged(int index, bool shouldMarkAsDefault, string defaultPhoneNumber)
    signal removeMe()

    // Field types.
    readonly property int directPhone: 27
    readonly property int mainPhone: 28
    readonly property int faxField: 29
    readonly property int mobilePhone: 5
    readonly property int emailField: 11
    readonly property int webUrlField: 16
    readonly property int addressField: 30
    readonly property int notesField: 31

    function isTelephoneType(t) { return t === directPhone || t === mainPhone || t === mobilePhone || t === faxField }
    function label(t) {
        switch (t) {
        case directPhone: return qsTr("Direct")
        case mainPhone: return qsTr("Main")
        case mobilePhone: return qsTr("Mobile")
        case faxField: return qsTr("Fax")
        case emailField: return qsTr("Email")
        case addressField: return qsTr("Address")
        case webUrlField: return qsTr("Website")
        default: return ""
        }
    }

    height: fieldType === notesField ? (isEditing ? 52 : Math.max(text === "" ? 20 : 35, valueText.height + 20))
                                     : (isEditing ? 42 : 32)

    Row {
        anchors.verticalCenter: parent.verticalCenter
        x: 10
        spacing: 6
        visible: !item.isEditing
        Text { visible: item.label(item.fieldType) !== ""; text: item.label(item.fieldType) + ":"; color: "#6b6b6b" }
        Text { id: valueText; textFormat: Text.PlainText; wrapMode: Text.Wrap; width: item.width - 200
               text: item.isTelephoneType(item.fieldType) ? KorvelSingleton.formatTelephoneNumber(item.text) : item.text }
    }
    Row {
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        visible: !item.isEditing && item.isTelephoneType(item.fieldType) && item.text !== ""
        ToolButton { icon.source: KorvelSingleton.imagePath("Other", "card-message"); icon.width: 16; icon.height: 16; icon.color: "transparent"; display: AbstractButton.IconOnly
                     Accessible.name: ToolTip.text; ToolTip.text: qsTr("Send a message"); ToolTip.visible: hovered
                     onClicked: item.messageButtonTapped() }
        ToolButton { icon.source: KorvelSingleton.imagePath("Other", "card-call"); icon.width: 16; icon.height: 16; icon.color: "transparent"; display: AbstractButton.IconOnly
                     Accessible.name: ToolTip.text; ToolTip.text: qsTr("Start a call"); ToolTip.visible: hovered
                     onClicked: item.callButtonTapped() }
    }
    TextField {
        objectName: "valueField"
        TextFieldContext {}
        visible: item.isEditing
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        width: item.width - 60
        text: item.text
        placeholderText: item.isTelephoneType(item.fieldType) ? qsTr("Enter Number")
                       : item.fieldType === item.emailField ? qsTr("Enter Email")
                       : item.fieldType === item.webUrlField ? qsTr("Enter Website")
                       : item.fieldType === item.notesField ? qsTr("Add a note...") : ""
        onEditingFinished: if (text !== item.text) item.itemUpdated(item.fieldType, item.fieldIndex, text)
    }
    ToolButton {
        visible: item.isEditing && (item.fieldIndex > 0 || item.text !== "")
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: "\u2212"
        onClicked: item.removeMe()
    }
}
