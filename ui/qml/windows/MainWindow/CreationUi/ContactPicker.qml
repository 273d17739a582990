import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../../KorvelControls/"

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

    ListView {
        id: found
        objectName: "creationSearchResults"
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(contentHeight, 160)
        clip: true
        visible: search.text.length > 0
        model: picker.uiData ? picker.uiData.contactModel : null
        delegate: ItemDelegate {
            width: ListView.view.width
            text: model.display !== undefined ? model.display : ""
            enabled: model.contact !== undefined && model.contact !== null
            onClicked: {
                picker.uiData.contactSelectionModel.appendContact(model.contact)
                search.clear()
                picker.uiData.searchText = ""
            }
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
