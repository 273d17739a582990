import QtQuick 2.15
import "PresenceRules.js" as Rules
import "../Delegates/"
import "../../KorvelControls/"

// The users found by the transfer-number screen's search, then the numbers of the one chosen.
Item {
    id: selection

    property var model: null
    property var presenceHelper: null
    property bool showAvatars: false
    // The chosen user's numbers: [{ type, label, number }].
    property var numbers: []
    property int markedIndex: -1

    signal userSelected(string name)
    signal numberSelected(int propertyType, string number)

    height: 200
    clip: true

    function clearNumbers() {
        numbers = []
        markedIndex = -1
    }
    // The numbers of a contact, in the order the screen offers them, each only when not empty.
    function numbersOf(contact) {
        var list = []
        if (!contact)
            return list
        var kinds = [{ key: 27, label: "Work Phone" }, { key: 30, label: "Work Extension" },
                     { key: 28, label: "Mobile Phone" }, { key: 29, label: "Personal Phone" }]
        var entries = contact.phoneNumbers()
        for (var k = 0; k < kinds.length; ++k) {
            for (var i = 0; i < entries.length; ++i) {
                if (entries[i].key === kinds[k].key && String(entries[i].number) !== "") {
                    list.push({ type: kinds[k].key, label: kinds[k].label, number: String(entries[i].number) })
                    break
                }
            }
        }
        return list
    }
    function selectContact(contact, name) {
        userSelected(String(name || ""))
        numbers = numbersOf(contact)
        markedIndex = -1
    }

    // The users found; a click, or Enter or Return, chooses one. The list selects nothing of the
    // main window's.
    ContactListContainer {
        id: users
        objectName: "advPresenceUsers"
        anchors.fill: parent
        visible: selection.numbers.length === 0
        model: selection.model
        owner: selection
        picksContacts: true
        showsHoverCard: false
        contactDelegateSource: Qt.resolvedUrl("CustomContactDelegate.qml")
        onContactPicked: selection.selectContact(contact, users.displayAt(row) || contact.name)
    }

    Column {
        objectName: "advPresenceNumbers"
        anchors.fill: parent
        visible: selection.numbers.length > 0
        Text { height: 28; verticalAlignment: Text.AlignVCenter; x: 12; text: "Select Number"; font.bold: true }
        Repeater {
            model: selection.numbers
            delegate: Rectangle {
                objectName: "advPresenceNumber"
                readonly property string text: modelData.label + ": " + KorvelSingleton.formatTelephoneNumber(modelData.number)
                width: selection.width
                height: 56
                color: index === selection.markedIndex ? "#e6f0fa" : "transparent"
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    x: 12
                    Text { text: modelData.label; font.pixelSize: 11; color: "#666666" }
                    Text { text: KorvelSingleton.formatTelephoneNumber(modelData.number); font.pixelSize: 13 }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        selection.markedIndex = index
                        selection.numberSelected(modelData.type, modelData.number)
                    }
                }
            }
        }
    }
}
