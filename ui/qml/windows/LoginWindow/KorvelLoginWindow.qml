import QtQuick 2.15
import Quillon 2.0
import Quillon.Controls 2.0
import "../KorvelControls/"
import "../KorvelControls/TesselControls/"

// The sign-in window: phone number and device name, then the PIN from the e-mail, then the
// set-up of the device and profile, with a loading view between the steps.
Window {
    id: logindialog
    objectName: "logindialog"

    width: 618
    height: 450
    color: KorvelSingleton.colorKorvelWhite
    focus: true
    // The menu bar's handler, when the window was given one (the sign-in window is not given one
    // today: that is logged once, so a test sees it).
    readonly property var menuBar_: typeof menuBarHandler !== "undefined" && menuBarHandler ? menuBarHandler : null
    menuModel: menuBar_ ? menuBar_.menuModel : null
    windowContext: menuBar_ ? menuBar_.windowContext : 0
    Component.onCompleted: if (!menuBar_)
                               console.warn("KorvelLoginWindow: no menuBarHandler is published to " + rootWindow
                                            + "; the sign-in window shows no menu bar")

    readonly property int loginState: loginHandler ? loginHandler.loginState : LoginHandler.None
    readonly property bool numberPanelShown: loginState === LoginHandler.SignedOut || loginState === LoginHandler.None
    readonly property bool pinPanelShown: loginState === LoginHandler.ReadyToActivate
    readonly property bool setupPanelShown: loginState === LoginHandler.SetupProfile
    readonly property bool loadingShown: !numberPanelShown && !pinPanelShown && !setupPanelShown
    readonly property string loadingText: loginState === LoginHandler.Activating
                                          ? qsTr("Nice to see you again") + rootWindow.languageChangeProperty
                                          : loginState === LoginHandler.SignedIn
                                            ? qsTr("Just a second while we get started") + rootWindow.languageChangeProperty
                                            : ""

    property bool requestButtonEnabled: true
    property bool activateButtonEnabled: true

    // Carrier web pages of the legal line.
    readonly property string termsUrl: "https://www.example.com/legal/terms"
    readonly property string privacyUrl: "https://www.example.com/legal/privacy"
    readonly property string californiaPrivacyUrl: "https://www.example.com/legal/california-privacy"

    function showBackendConfirmation(tag, title, text, confirmButtonText, cancelButtonText, iconSourcePath,
                                     iconWidth, iconHeight) {
        return KorvelSingleton.showBackendConfirmation(tag, logindialog, logindialog, title, text, confirmButtonText,
                                                       cancelButtonText, iconSourcePath, iconWidth, iconHeight)
    }
    function confirmCallback(tag) { }
    function cancelCallback(tag) { }

    function signin() {
        loginHandler.username = KorvelSingleton.normalNumberWithoutCountryCode(numberBox.text)
        loginHandler.password = deviceNameBox.text.trim()
        loginHandler.beginSignin()
    }
    function krwActivate() {
        loginHandler.krwActivate(pinBox.text)
    }
    function hideSetupProcessing() {
        // Nothing to hide when the set-up was never made.
        if (!setupPanel.item)
            return
        setupPanel.item.processing = false
        setupPanel.item.disableLogingbar()
    }
    function hideLoading() {
        requestButton.buttonText = qsTr("Request pin") + rootWindow.languageChangeProperty
        requestButton.spinning = false
        activateButton.spinning = false
        numberBox.enabled = true
        deviceNameBox.enabled = true
        activateButton.buttonText = qsTr("Activate") + rootWindow.languageChangeProperty
        pinBox.text = ""
        pinBox.enabled = true
        requestButtonEnabled = true
        activateButtonEnabled = true
        backButton.enabled = true
    }
    function showAddressPickerInSetup(addresses) {
        setupPanel.panel().showAddressPicker(addresses)
    }

    function startRequest() {
        requestButton.spinning = true
        requestButton.buttonText = ""
        activateButton.spinning = false
        numberBox.enabled = false
        deviceNameBox.enabled = false
        activateButton.buttonText = qsTr("Activate") + rootWindow.languageChangeProperty
        pinBox.text = ""
        signin()
    }
    function requestClicked() {
        if (!requestButtonEnabled)
            return
        requestButtonEnabled = false
        startRequest()
        activateButtonEnabled = true
        backButton.enabled = true
    }
    function startActivation() {
        activateButton.spinning = true
        requestButton.buttonText = qsTr("Request pin") + rootWindow.languageChangeProperty
        activateButton.buttonText = ""
        pinBox.enabled = false
        numberBox.enabled = true
        deviceNameBox.enabled = true
        krwActivate()
    }
    function activateClicked() {
        if (!activateButtonEnabled)
            return
        startActivation()
        activateButtonEnabled = false
        requestButtonEnabled = true
        backButton.enabled = false
    }
    function backClicked() {
        loginHandler.cancelActivate()
        activateButton.spinning = false
        requestButton.buttonText = qsTr("Request pin") + rootWindow.languageChangeProperty
        activateButton.buttonText = ""
        numberBox.enabled = true
        deviceNameBox.enabled = true
        pinBox.enabled = true
        requestButtonEnabled = true
        activateButtonEnabled = true
    }

    Keys.onReturnPressed: returnPressed()
    Keys.onEnterPressed: returnPressed()
    function returnPressed() {
        if (numberPanelShown && requestButton.enabled)
            startRequest()
        else if (pinPanelShown && activateButton.enabled)
            startActivation()
    }

    // Title, logo and version line of the entry panels.
    Item {
        id: header
        anchors.fill: parent
        visible: logindialog.numberPanelShown || logindialog.pinPanelShown

        KorvelLabel {
            id: titleLabel
            objectName: "titleLabel"
            y: 44
            x: 154
            text: KorvelSingleton.titleApplication
            font.pixelSize: 42
            font.bold: true
        }
        Image {
            id: logo
            anchors.top: titleLabel.bottom
            anchors.topMargin: 29
            x: 154
            width: 116
            height: 26
            // Through the resource pictures' provider: the window then loads no image plugin.
            source: "image://resource_imgs/korvel/images/Other/logoKorvel.png"
        }
        KorvelLabel {
            objectName: "versionLine"
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 20
            anchors.horizontalCenter: parent.horizontalCenter
            font.pixelSize: 11
            color: KorvelSingleton.colorKorvelGray
            text: qsTr("Tessel version ") + rootWindow.versionInfo + rootWindow.languageChangeProperty
        }
    }

    // Phone number and device name.
    Column {
        id: numberPanel
        objectName: "numberPanel"
        visible: logindialog.numberPanelShown
        anchors.top: parent.top
        anchors.topMargin: 162
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 154
        anchors.rightMargin: 154
        spacing: 8

        KorvelLabel {
            width: parent.width
            font.pixelSize: 12
            text: qsTr("Enter your Tessel phone number below to receive an email with an activation PIN.")
                  + rootWindow.languageChangeProperty
        }
        KorvelTextBox {
            id: numberBox
            objectName: "numberBox"
            width: parent.width
            allowSpaces: false
            focus: logindialog.numberPanelShown
            placeholderText: qsTr("Tessel Phone Number (i.e. 214.555.7878)") + rootWindow.languageChangeProperty
            text: KorvelSingleton.formatTelephoneNumber(KorvelSingleton.normalNumber(loginHandler ? loginHandler.username : ""))
            onTextEdited: {
                var oldText = text
                var oldCursor = cursorPosition
                var formatted = KorvelSingleton.reformatTypedNumber(oldText)
                if (formatted !== oldText) {
                    text = formatted
                    cursorPosition = KorvelSingleton.getCursorPosition(oldText, formatted, oldCursor)
                }
            }
            KeyNavigation.tab: deviceNameBox
        }
        KorvelTextBox {
            id: deviceNameBox
            objectName: "deviceNameBox"
            width: parent.width
            allowSpaces: true
            placeholderText: qsTr("Device Name (i.e. Tom's Phone)") + rootWindow.languageChangeProperty
            validator: DeviceNameValidator {}
        }
        KorvelButton {
            id: requestButton
            objectName: "requestButton"
            buttonText: qsTr("Request pin") + rootWindow.languageChangeProperty
            tooltip: qsTr("Send PIN to the e-mail address associated with this phone number.")
                     + rootWindow.languageChangeProperty
            enabled: numberBox.text.length > 0 && deviceNameBox.text.length > 0
            onClicked: logindialog.requestClicked()
        }
        KorvelLabel {
            width: parent.width
            font.pixelSize: 10
            color: KorvelSingleton.colorKorvelGray
            text: qsTr("By clicking the request PIN button you are agreeing to our") + rootWindow.languageChangeProperty
        }
        Row {
            KorvelHyperlinkLabel {
                text: qsTr("Terms & Conditions") + rootWindow.languageChangeProperty
                onButtonClicked: rootWindow.krwOpenURL(logindialog.termsUrl)
            }
            KorvelLabel { font.pixelSize: 10; text: ", " }
            KorvelHyperlinkLabel {
                text: qsTr("Privacy Policy") + rootWindow.languageChangeProperty
                onButtonClicked: rootWindow.krwOpenURL(logindialog.privacyUrl)
            }
            KorvelLabel { font.pixelSize: 10; text: qsTr(" and ") + rootWindow.languageChangeProperty }
            KorvelHyperlinkLabel {
                text: qsTr("California Privacy Notice") + rootWindow.languageChangeProperty
                onButtonClicked: rootWindow.krwOpenURL(logindialog.californiaPrivacyUrl)
            }
        }
    }

    // The PIN from the e-mail.
    Column {
        id: pinPanel
        objectName: "pinPanel"
        visible: logindialog.pinPanelShown
        anchors.top: parent.top
        anchors.topMargin: 180
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 154
        anchors.rightMargin: 154
        spacing: 10

        KorvelLabel {
            width: parent.width
            font.pixelSize: 12
            textFormat: Text.StyledText
            text: qsTr("Enter the PIN that you received in the<br>email that was sent.") + rootWindow.languageChangeProperty
        }
        KorvelTextBox {
            id: pinBox
            objectName: "pinBox"
            width: parent.width
            allowSpaces: false
            focus: logindialog.pinPanelShown
            placeholderText: qsTr("Enter pin") + rootWindow.languageChangeProperty
        }
        Row {
            spacing: 10
            TesselBackButton {
                id: backButton
                objectName: "backButton"
                onClicked: logindialog.backClicked()
            }
            KorvelButton {
                id: activateButton
                objectName: "activateButton"
                buttonText: qsTr("Activate") + rootWindow.languageChangeProperty
                enabled: pinBox.text.length > 0
                onClicked: logindialog.activateClicked()
            }
        }
    }

    // The device and profile set-up is made the first time it is wanted: most sign-ins never show
    // it, and the window appears sooner without it.
    Loader {
        id: setupPanel
        objectName: "setupPanelLoader"
        anchors.fill: parent
        visible: logindialog.setupPanelShown
        // By its file, read only then: as an inline component its file and all it uses would be
        // read with the window.
        active: false
        // Made at once (not asynchronously): callers use it right after.
        function panel() {
            if (!item)
                setSource("../MainWindow/Korvel/SetupDeviceAndProfile.qml",
                          { "isHostedInMainWindow": false, "sideMargin": 154, "processing": false })
            active = true
            return item
        }
        Component.onCompleted: if (logindialog.setupPanelShown) panel()
        Connections {
            target: logindialog
            function onSetupPanelShownChanged() {
                if (logindialog.setupPanelShown)
                    setupPanel.panel()
            }
        }
    }

    TesselLoading {
        id: loadingView
        objectName: "loadingView"
        visible: logindialog.loadingShown
        anchors.fill: parent
        anchors.topMargin: 47
        anchors.leftMargin: 54
        anchors.rightMargin: 54
        anchors.bottomMargin: 53
        loadingDesc: logindialog.loadingText
    }
}
