import QtQuick 2.15
import QtQuick.Controls 2.15
import "../../../../windows/KorvelControls/"

// The three reply texts offered when the user declines a call. The panel edits copies of the main
// window's texts and stores them on Save.
FocusScope {
    id: panel
    objectName: "korvelRespondMessages"

    property var settingsItem: null
    readonly property int settingsTextId: settingsItem ? settingsItem.textId : -1
    property var mainWindow: typeof rootWindow !== "undefined" ? rootWindow : null
    readonly property int maximumLength: 140
    readonly property var fields: [first, second, third]
    readonly property alias saveButton: saveButton
    readonly property var windowTexts: [windowText(0), windowText(1), windowText(2)]
    readonly property bool saveEnabled: {
        for (var i = 0; i < 3; ++i) {
            var text = fields[i].text
            if (text !== windowTexts[i] && (text === "" || !onlyBlank(text)))
                return true
        }
        return false
    }

    function windowText(i) {
        if (!mainWindow)
            return ""
        var t = i === 0 ? mainWindow.firstRespondMessage : i === 1 ? mainWindow.secondRespondMessage
                                                                   : mainWindow.thirdRespondMessage
        return t === undefined || t === null ? "" : String(t)
    }
    function onlyBlank(text) { return /^[ \n]*$/.test(text) }
    // What a field keeps of a typed text.
    function cleaned(text) {
        if (text.length > maximumLength)
            return text.substring(0, maximumLength)
        if (text === "\n")
            return ""
        if (text === " \n")
            return " "
        return text.replace("  ", " ")
    }
    function save() {
        var texts = []
        for (var i = 0; i < 3; ++i)
            texts.push(onlyBlank(fields[i].text) ? "" : fields[i].text)
        mainWindow.saveFirstRespondMessage(texts[0])
        mainWindow.saveSecondRespondMessage(texts[1])
        mainWindow.saveThirdRespondMessage(texts[2])
    }

    onWindowTextsChanged: {
        for (var i = 0; i < 3; ++i)
            fields[i].text = windowTexts[i]
    }

    implicitWidth: 400
    implicitHeight: layout.implicitHeight + saveButton.height + 10

    component ReplyField: TextArea {
        TextFieldContext {}
        width: layout.width
        wrapMode: TextEdit.Wrap
        textFormat: TextEdit.PlainText
        selectByMouse: true
        height: Math.max(32, implicitHeight)
        background: Rectangle {
            border.color: parent.activeFocus ? KorvelSingleton.colorKorvelBlue : KorvelSingleton.colorKorvelLightGray
            color: KorvelSingleton.colorKorvelWhite
        }
        onTextChanged: {
            var kept = panel.cleaned(text)
            if (kept !== text) {
                var cursor = Math.min(cursorPosition, kept.length)
                text = kept
                cursorPosition = cursor
            }
        }
    }

    Column {
        id: layout
        width: parent.width
        spacing: 8
        Text {
            width: parent.width
            text: qsTr("You can decline a call and respond with an auto message. Use these standard reponses or type in your own.")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 12
        }
        ReplyField { id: first; objectName: "replyText1"; placeholderText: qsTr("I will call you back."); text: panel.windowTexts[0]; focus: true }
        ReplyField { id: second; objectName: "replyText2"; placeholderText: qsTr("I can't talk right now."); text: panel.windowTexts[1] }
        ReplyField { id: third; objectName: "replyText3"; placeholderText: qsTr("On my way."); text: panel.windowTexts[2] }
    }
    Button {
        id: saveButton
        objectName: "repliesSave"
        anchors.top: layout.bottom
        anchors.topMargin: 10
        anchors.right: parent.right
        text: qsTr("Save")
        enabled: panel.saveEnabled
        onClicked: panel.save()
    }
}
