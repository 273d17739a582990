import QtQuick 2.15
import QtQuick.Controls 2.15

// What to do with one imported contact that clashes with local ones: take its data into one of
// the local entries ("Update"), or add it as a new contact; "Apply to all" does the same for every
// conflict.
Rectangle {
    id: selector
    objectName: "conflictActionSelector"
    width: 280
    height: column.implicitHeight + 24
    color: "#ffffff"
    border.color: "#cccccc"

    property var conflictModel: null
    property string contactName: ""
    // The local entries of the contact (displayName, displayNumber, numberType rows).
    property var localEntries: null
    property int checkedIndex: -1
    property bool createNew: false
    property bool applyAll: false
    // Formats a number for showing; the back end's formatter when there is one.
    property var formatNumber: function(number) { return number }

    signal finished()

    function escaped(text) {
        return String(text).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
    }
    function entryText(name, number, type) {
        return qsTr("<html><b>%1</b> : %2 (%3)</html>").arg(escaped(name)).arg(escaped(formatNumber(number)))
                                                       .arg(escaped(type))
    }
    function check(index) {
        checkedIndex = index
        createNew = false
    }
    function chooseCreateNew() {
        createNew = true
        checkedIndex = -1
    }
    // "Update": the conflict list merges (or adds, for a new contact) and reports the contacts.
    function update() {
        if (!conflictModel)
            return false
        if (!createNew && checkedIndex < 0)
            return false
        conflictModel.setCurrentContactName(contactName)
        conflictModel.applyAll = applyAll
        conflictModel.setCheckValue(createNew ? -1 : checkedIndex)
        conflictModel.mergeContact()
        finished()
        return true
    }
    function skip() { finished() }

    Column {
        id: column
        x: 12
        y: 12
        width: parent.width - 24
        spacing: 6
        Text {
            objectName: "conflictTitle"
            width: parent.width
            wrapMode: Text.WordWrap
            textFormat: Text.PlainText
            font.bold: true
            text: qsTr("%1 exists in your local contacts").arg(selector.contactName)
        }
        Text { text: qsTr("What do you want to do next?") }
        Repeater {
            objectName: "localEntries"
            model: selector.localEntries
            delegate: CheckBox {
                objectName: "localEntry" + index
                width: column.width
                checked: index === selector.checkedIndex
                text: selector.entryText(model.displayName, model.displayNumber, model.numberType)
                contentItem: Text {
                    leftPadding: parent.indicator.width + 6
                    textFormat: Text.RichText
                    text: parent.text
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: selector.check(index)
            }
        }
        Text { text: qsTr("OR") }
        CheckBox {
            objectName: "createNewContact"
            text: qsTr("Create new contact")
            checked: selector.createNew
            onClicked: selector.chooseCreateNew()
        }
        CheckBox {
            objectName: "applyToAll"
            text: qsTr("Apply to all")
            checked: selector.applyAll
            onClicked: selector.applyAll = checked
        }
        Row {
            spacing: 8
            Button {
                objectName: "skipButton"
                text: qsTr("Skip")
                onClicked: selector.skip()
            }
            Button {
                objectName: "updateButton"
                text: qsTr("Update")
                enabled: selector.createNew || selector.checkedIndex >= 0
                onClicked: selector.update()
            }
        }
    }
}
