import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../../KorvelControls/"
import "../Delegates/"

// The upper part of a creation tab: the search field, the contacts found and the contacts chosen
// so far (each removable). Everything goes through the tab's data object.
ColumnLayout {
    id: picker
    objectName: "contactPicker"

    property var uiData: null
    readonly property int chosenCount: chosen.count
    spacing: 4

    TextField {
        id: search
        objectName: "creationSearchField"
        TextFieldContext {}
        Layout.fillWidth: true
        placeholderText: qsTr("Type a name or number")
        text: picker.uiData ? picker.uiData.searchText : ""
        onTextEdited: if (picker.uiData) picker.uiData.searchText = text
    }

    // The search results, grouped by source; a click on a contact adds it to the chosen ones.
    ContactListContainer {
        id: found
        objectName: "creationSearchResults"
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(view.contentHeight, 160)
        visible: search.text.length > 0
        model: picker.uiData ? picker.uiData.contactModel : null
        selectionHandler: picker.uiData ? picker.uiData.selectionHandler : null
        backend: typeof rootWindow !== "undefined" ? rootWindow : null
        picksContacts: true
        searchText: search.text
        onContactPicked: {
            picker.uiData.contactSelectionModel.appendContact(contact)
            search.clear()
            picker.uiData.searchText = ""
        }
    }

    Flow {
        objectName: "creationChosenContacts"
        Layout.fillWidth: true
        spacing: 4
        Repeater {
            id: chosen
            model: picker.uiData ? picker.uiData.contactSelectionModel : null
            delegate: Button {
                objectName: "chosenContact"
                text: model.display + "  \u2715"
                flat: true
                onClicked: picker.uiData.contactSelectionModel.remove(index)
            }
        }
    }
}
