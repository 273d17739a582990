import QtQuick 2.15
import QtQuick.Controls 2.15
import "../KorvelControls/"

// The pop-over that asks which of a contact's numbers becomes its default as the contact turns
// favourite; numberChosen gives the entry chosen (its number, key and index).
Menu {
    id: menu
    objectName: "defaultNumberMenu"
    property var numbers: []
    signal numberChosen(var entry)
    title: "Select a default number"
    Repeater {
        model: menu.numbers
        delegate: MenuItem {
            objectName: "defaultNumberEntry"
            text: KorvelSingleton.formatTelephoneNumber(modelData.number)
            onTriggered: menu.numberChosen(modelData)
        }
    }
}
