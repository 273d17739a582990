import QtQuick 2.15
import QtQuick.Controls 2.15
import "../../../../windows/KorvelControls/"

// The highlight-to-call shortcut: on Windows a choice of key combinations, elsewhere a button that
// opens the system's preferences.
FocusScope {
    id: control
    property var settingsItem: null
    readonly property int settingsTextId: settingsItem ? settingsItem.textId : -1
    property var mainWindow: typeof rootWindow !== "undefined" ? rootWindow : null
    readonly property bool windows: !!mainWindow && mainWindow.isWindowsOS
    // On Linux the desktop's keyboard settings hold the shortcut.
    readonly property bool linux: Qt.platform.os === "linux"
    readonly property var shortcuts: ["Ctrl+Shift+C", "Ctrl+Shift+P", "Ctrl+Shift+R", "Ctrl+Shift+M", "Ctrl+Shift+D"]
    readonly property alias preferencesButton: preferencesButton
    readonly property alias shortcutBox: shortcutBox

    enabled: !!settingsItem && settingsItem.enabled
    implicitWidth: 400
    implicitHeight: column.implicitHeight + 12

    Column {
        id: column
        width: parent.width
        spacing: 6
        Item {
            width: parent.width
            height: Math.max(28, shortcutLabel.implicitHeight + 4)
            Text {
                id: shortcutLabel
                anchors.left: parent.left
                anchors.right: control.windows ? shortcutBox.left : preferencesButton.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                wrapMode: Text.WordWrap
                text: qsTr("Call using keyboard shortcut")
                textFormat: Text.PlainText
                font.pixelSize: 12
            }
            ComboBox {
                id: shortcutBox
                objectName: "shortcutBox"
                visible: control.windows
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 150
                model: control.shortcuts
                wheelEnabled: false
                currentIndex: control.mainWindow ? control.shortcuts.indexOf(control.mainWindow.highlightShortcut) : -1
                onActivated: control.mainWindow.saveShortcutForWindows(control.shortcuts[index])
                Keys.onReturnPressed: popup.open()
                Keys.onEnterPressed: popup.open()
            }
            KorvelButton {
                id: preferencesButton
                objectName: "systemPreferencesButton"
                visible: !control.windows
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                buttonText: control.linux ? qsTr("Keyboard settings") : qsTr("System preferences")
                onClicked: control.mainWindow.openSystemPreferences()
            }
        }
        Text {
            objectName: "shortcutHelpText"
            width: parent.width
            wrapMode: Text.WordWrap
            textFormat: Text.PlainText
            font.pixelSize: 11
            color: KorvelSingleton.colorKorvelGray
            text: control.windows
                  ? qsTr("Set up a shortcut to automatically call a number when text is selected.")
                  : control.linux
                  ? qsTr("Set up a shortcut to automatically call a number when text is selected. In your desktop's keyboard settings add a custom shortcut that runs Tessel with the selected text.")
                  : qsTr("Set up a shortcut to automatically call a number when text is selected. In preferences select Shortcuts > Services > Text > Call with Tessel. The shortcut key combination must include the Command key (⌘).")
        }
        Rectangle { width: parent.width; height: 1; color: KorvelSingleton.colorKorvelLightGray }
    }
}
