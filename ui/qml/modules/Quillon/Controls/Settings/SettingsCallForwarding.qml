import QtQuick 2.15
import QtQuick.Controls 2.15
import "../../../../windows/KorvelControls/"

// One forwarding service: a check box on its active state, the number it forwards to and, where
// the service counts rings, the rings from the service's range.
FocusScope {
    id: control
    property var settingsItem: null
    readonly property int settingsTextId: settingsItem ? settingsItem.textId : -1
    readonly property var ringChoices: {
        var choices = []
        if (!settingsItem || !settingsItem.useNumberOfRings)
            return choices
        for (var n = settingsItem.numberOfRingsRangeMin; n <= settingsItem.numberOfRingsRangeMax && choices.length < 100; ++n)
            choices.push(String(n))
        return choices
    }

    enabled: !!settingsItem && settingsItem.enabled
    implicitWidth: 300
    implicitHeight: Math.max(box.implicitHeight, number.implicitHeight, rings.implicitHeight)

    Row {
        spacing: 8
        width: parent.width
        CheckBox {
            id: box
            objectName: "forwardingActive"
            focus: true
            text: control.settingsItem ? control.settingsItem.description : ""
            checked: control.settingsItem ? control.settingsItem.active : false
            onToggled: {
                control.settingsItem.active = checked
                checked = Qt.binding(function() { return control.settingsItem ? control.settingsItem.active : false })
            }
        }
        TextField {
            id: number
            objectName: "forwardingNumber"
            TextFieldContext {}
            width: 160
            text: control.settingsItem ? control.settingsItem.forwardToPhoneNumber : ""
            onEditingFinished: if (control.settingsItem) control.settingsItem.forwardToPhoneNumber = text
        }
        ComboBox {
            id: rings
            objectName: "forwardingRings"
            width: 80
            visible: !!control.settingsItem && control.settingsItem.useNumberOfRings
            model: control.ringChoices
            currentIndex: control.settingsItem ? control.ringChoices.indexOf(control.settingsItem.numberOfRings) : -1
            onActivated: control.settingsItem.numberOfRings = control.ringChoices[index]
        }
    }
    Connections {
        target: control.settingsItem
        function onActivated() { box.forceActiveFocus() }
    }
}
