import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Window 2.15
import "../../../../windows/KorvelControls/"

// The voicemail greeting choice: phone number (1), name or voice signature (2), custom (3), with
// recording, playing and deleting of the latter two. The panel edits copies of the main window's
// values and makes the choice the active greeting on Save.
FocusScope {
    id: panel
    objectName: "korvelVoicemailSettings"

    property var settingsItem: null
    readonly property int settingsTextId: settingsItem ? settingsItem.textId : -1
    property var mainWindow: typeof rootWindow !== "undefined" ? rootWindow : null
    property var voicemailHandler: typeof vvmHandler !== "undefined" ? vvmHandler : null
    // Where the greeting dialog opens: over the whole window.
    property Item dialogParent: null

    property int chosen: 1
    property string namePath: ""
    property int nameDuration: 0
    property string customPath: ""
    property int customDuration: 0
    property bool newRecording: false
    property bool autoSave: false
    property bool spinner: false
    // Which kinds have a stored greeting (re-read on the handler's refreshGUI).
    property var existing: ({ 2: false, 3: false })
    property var dialog: null
    readonly property alias saveButton: saveButton

    readonly property int windowChoice: !mainWindow ? 0
                                        : mainWindow.voicemailWithNumber === true ? 1
                                        : mainWindow.voicemailWithNameVoiceSignature === true ? 2
                                        : mainWindow.customVoicemail === true ? 3 : 0
    readonly property var windowValues: mainWindow ? [windowChoice, mainWindow.voiceSignatureGreetingPath,
                                                      mainWindow.voiceSignatureGreetingDuration,
                                                      mainWindow.customVoicemailPath,
                                                      mainWindow.customVoicemailGreetingDuration,
                                                      mainWindow.autoSaveVoicemail] : []
    readonly property bool saveEnabled: {
        if (!voicemailHandler || voicemailHandler.enableSettings !== true || !mainWindow)
            return false
        var nameWindow = str(mainWindow.voiceSignatureGreetingPath)
        var customWindow = str(mainWindow.customVoicemailPath)
        var changed = chosen !== windowChoice || namePath !== nameWindow || customPath !== customWindow
                      || autoSave !== (mainWindow.autoSaveVoicemail === true)
        if (!changed)
            return false
        // The active greeting again, unless a new recording replaces it.
        if (chosen === voicemailHandler.currentGreetingType && !newRecording)
            return false
        if (chosen === 2 && namePath === "")
            return false
        if ((chosen === 2) !== (windowChoice === 2) && namePath === "")
            return false
        if ((chosen === 3) !== (windowChoice === 3) && customPath === "")
            return false
        return true
    }

    function str(value) { return value === undefined || value === null ? "" : String(value) }
    function loadFromWindow() {
        if (!mainWindow)
            return
        chosen = windowChoice === 0 ? 1 : windowChoice
        namePath = str(mainWindow.voiceSignatureGreetingPath)
        nameDuration = mainWindow.voiceSignatureGreetingDuration || 0
        customPath = str(mainWindow.customVoicemailPath)
        customDuration = mainWindow.customVoicemailGreetingDuration || 0
        autoSave = mainWindow.autoSaveVoicemail === true
        newRecording = false
    }
    function refreshExisting() {
        var found = { 2: false, 3: false }
        if (voicemailHandler) {
            found[2] = voicemailHandler.greetingExists(2) === true
            found[3] = voicemailHandler.greetingExists(3) === true
        }
        existing = found
    }
    function choose(type) {
        chosen = type
        newRecording = false
        if ((type === 2 || type === 3) && mainWindow)
            mainWindow.updateGreetingData(type)
    }
    function openDialog(type, play) {
        if (dialog)
            dialog.destroy()
        var host = dialogParent ? dialogParent
                             : (panel.Window.window ? panel.Window.window.contentItem : panel)
        var properties = {
            "mainWindow": mainWindow,
            "greetingType": type,
            "recordingLimit": voicemailHandler ? (type === 2 ? voicemailHandler.maxNameGreetingLength
                                                             : voicemailHandler.maxCustomGreetingLength) : 0,
            "greetingPath": play ? (type === 2 ? namePath : customPath) : "",
            "greetingDuration": play ? (type === 2 ? nameDuration : customDuration) : 0
        }
        dialog = greetingDialog.createObject(host, properties)
        return dialog
    }
    function greetingRecorded(type, path, duration) {
        if (type === 2) {
            namePath = path
            nameDuration = duration
        } else {
            customPath = path
            customDuration = duration
        }
        newRecording = true
    }
    function save() {
        if (autoSave !== (mainWindow.autoSaveVoicemail === true))
            mainWindow.autoSaveVoicemails(autoSave)
        if (chosen === 1)
            mainWindow.saveVoicemailSettings(1, "", 0, false)
        else if (chosen === 2)
            mainWindow.saveVoicemailSettings(2, namePath, nameDuration, newRecording)
        else
            mainWindow.saveVoicemailSettings(3, customPath, customDuration, newRecording)
    }

    onWindowValuesChanged: loadFromWindow()
    Component.onCompleted: {
        loadFromWindow()
        refreshExisting()
    }
    Component.onDestruction: if (dialog) dialog.destroy()

    Connections {
        target: panel.voicemailHandler
        ignoreUnknownSignals: true
        function onRefreshGUI() {
            panel.refreshExisting()
            if (!panel.existing[2] && panel.chosen !== 2)
                panel.namePath = ""
            if (!panel.existing[3] && panel.chosen !== 3)
                panel.customPath = ""
        }
        function onShowProgressSpinner(showSpinner) { panel.spinner = showSpinner }
    }

    Component {
        id: greetingDialog
        KorvelSettingsVoicemailGreeting {
            anchors.fill: parent
            onRecorded: panel.greetingRecorded(greetingType, path, duration)
            onClosed: destroy()
        }
    }

    implicitWidth: 400
    implicitHeight: layout.implicitHeight + saveButton.height + 10

    component Choice: Row {
        property int type: 1
        property alias text: box.text
        spacing: 6
        height: 32
        CheckBox {
            id: box
            objectName: "greetingChoice" + type
            checked: panel.chosen === type
            onClicked: {
                panel.choose(type)
                checked = Qt.binding(function() { return panel.chosen === type })
            }
        }
        Button {
            objectName: "recordGreeting" + type
            visible: type !== 1 && panel.chosen === type && !panel.existing[type]
            icon.source: KorvelSingleton.imagePath("Settings", "record"); icon.width: 16; icon.height: 16; icon.color: "transparent"; display: AbstractButton.IconOnly
            Accessible.name: ToolTip.text
            ToolTip.text: qsTr("Record greeting")
            ToolTip.visible: hovered
            onClicked: panel.openDialog(type, false)
        }
        Button {
            objectName: "playGreeting" + type
            visible: type !== 1 && panel.chosen === type && panel.existing[type] === true
            icon.source: KorvelSingleton.imagePath("Settings", "play"); icon.width: 16; icon.height: 16; icon.color: "transparent"; display: AbstractButton.IconOnly
            Accessible.name: ToolTip.text
            ToolTip.text: qsTr("Play greeting")
            ToolTip.visible: hovered
            onClicked: panel.openDialog(type, true)
        }
        Button {
            objectName: "deleteGreeting" + type
            visible: type !== 1 && panel.chosen === type && panel.existing[type] === true
            icon.source: KorvelSingleton.imagePath("Settings", "remove"); icon.width: 16; icon.height: 16; icon.color: "transparent"; display: AbstractButton.IconOnly
            Accessible.name: ToolTip.text
            ToolTip.text: qsTr("Delete greeting")
            ToolTip.visible: hovered
            onClicked: if (panel.voicemailHandler) panel.voicemailHandler.deleteVVMGreetingOfType(type)
        }
    }

    Column {
        id: layout
        width: parent.width
        spacing: 2
        Choice { type: 1; text: "Greeting with phone number" }
        Choice { type: 2; text: "Greeting with name/voice signature" }
        Choice { type: 3; text: "Custom greeting" }
        // Auto-save of voicemails: kept, never shown.
        Switch {
            objectName: "autoSaveSwitch"
            visible: false
            text: qsTr("Auto save voicemail")
            checked: panel.autoSave
            onToggled: panel.autoSave = checked
        }
    }
    Button {
        id: saveButton
        objectName: "voicemailSave"
        anchors.top: layout.bottom
        anchors.topMargin: 10
        anchors.right: parent.right
        text: qsTr("Save")
        enabled: panel.saveEnabled
        onClicked: panel.save()
    }
    BusyIndicator {
        anchors.centerIn: parent
        running: panel.spinner || (!!panel.mainWindow && panel.mainWindow.isSavingVoicemailSetting === true)
        visible: running
    }
}
