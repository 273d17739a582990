import QtQuick 2.15
import QtQuick.Controls 2.15
import "../../../../windows/KorvelControls/"
import "SettingsControls.js" as SettingsControls

// The rows of a section, or of an item's child items, one loader per item in order, each with the
// control its item type has in the column's set; under them the owner's error text and reset link.
FocusScope {
    id: itemColumnRoot

    // A section, or an item whose child items are shown (the Column and switch-with-column rows).
    property var owner: settingsItem
    property var settingsItem: null
    property var table: SettingsControls.carrier
    property bool carrier: true
    property real spacing: 0
    // False hides the rows but keeps the error text (a switch's column while it is off).
    property bool showRows: true
    readonly property int settingsTextId: settingsItem ? settingsItem.textId : -1
    readonly property bool ownerIsSection: !!owner && owner.items !== undefined
    readonly property var rows: !owner ? [] : (ownerIsSection ? owner.items : owner.childItems)
    readonly property string errorText: !!owner && !ownerIsSection && owner.errorText ? owner.errorText : ""
    readonly property bool waiting: !!owner && owner.waiting === true && repeater.count > 0
    readonly property alias rowCount: repeater.count

    // A control took focus: its place within the itemColumnRoot.
    signal controlFocused(real y, real height)

    enabled: !owner || ownerIsSection || owner.enabled
    implicitWidth: 300
    implicitHeight: layout.implicitHeight

    Column {
        id: layout
        width: itemColumnRoot.width
        spacing: itemColumnRoot.spacing
        opacity: !itemColumnRoot.carrier && itemColumnRoot.waiting ? 0.5 : 1

        Repeater {
            id: repeater
            // Rows only once the table is known: a loader chooses its file once.
            model: itemColumnRoot.showRows && itemColumnRoot.table ? itemColumnRoot.rows : []
            delegate: Loader {
                id: row
                readonly property var settingsItem: modelData
                readonly property int itemType: modelData ? modelData.type : -1
                readonly property bool widened: itemColumnRoot.carrier && (itemType === SettingsControls.Type.Switch
                                                                   || itemType === SettingsControls.Type.SwitchWithColumn)
                x: widened ? -4 : 0
                width: layout.width + (widened ? 8 : 0)
                Component.onCompleted: {
                    console.log("type: " + itemType)
                    var file = SettingsControls.controlFile(itemColumnRoot.table, itemType)
                    if (file === "") {
                        console.log("no file for type: " + itemType)
                        return
                    }
                    var properties = { "settingsItem": modelData }
                    if (itemType === SettingsControls.Type.Column)
                        properties.spacing = itemColumnRoot.spacing
                    setSource(file, properties)
                }
                onActiveFocusChanged: if (activeFocus) itemColumnRoot.controlFocused(row.y, row.height)
            }
        }

        Text {
            id: errorLabel
            objectName: "settingsErrorLabel"
            width: layout.width
            visible: text !== ""
            height: visible ? implicitHeight : 0
            text: itemColumnRoot.errorText
            // Server texts: shown as they are, never as markup.
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: KorvelSingleton.colorKorvelRed
            font.pixelSize: 12
            onTextChanged: if (text !== "") errorFocusTimer.restart()
            Timer { id: errorFocusTimer; interval: 1; onTriggered: errorLabel.forceActiveFocus() }
        }

        Text {
            objectName: "settingsErrorResetLink"
            visible: errorLabel.visible && !!itemColumnRoot.owner && itemColumnRoot.owner.useErrorResetLink === true
            height: visible ? implicitHeight : 0
            text: qsTr("Reset")
            font.pixelSize: 12
            font.underline: true
            color: KorvelSingleton.colorKorvelBlue
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: itemColumnRoot.owner.errorResetLinkClicked()
            }
        }
    }

    BusyIndicator {
        objectName: "settingsColumnBusy"
        anchors.centerIn: parent
        running: itemColumnRoot.waiting
        visible: running
    }
    MouseArea {
        anchors.fill: parent
        visible: itemColumnRoot.carrier && itemColumnRoot.waiting
        acceptedButtons: Qt.AllButtons
    }
}
