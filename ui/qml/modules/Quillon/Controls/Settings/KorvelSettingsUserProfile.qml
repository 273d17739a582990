import QtQuick 2.15
import Quillon 2.0
import "../../../../windows/KorvelControls/"
import "../../../../windows/MainWindow/Korvel/"

// The user's own profile at the top of the General page: picture (or initials), name, company,
// position and the user's number; its edit mode hosts the main window's profile and emergency
// address editor and hides the page's other sections meanwhile.
FocusScope {
    id: control
    objectName: "korvelSettingsUserProfile"

    property var settingsItem: null
    readonly property var mainWindow: typeof rootWindow !== "undefined" ? rootWindow : null
    readonly property string tr: mainWindow && mainWindow.languageChangeProperty !== undefined
                                 ? mainWindow.languageChangeProperty : ""
    readonly property var contact: mainWindow ? mainWindow.ownContact : null
    property bool isEditMode: false
    property int parentHeight: (mainWindow && mainWindow.mainWindowHeight ? mainWindow.mainWindowHeight : 640) - 40

    readonly property string avatarFile: contact && contact.avatarImageFile ? String(contact.avatarImageFile) : ""
    readonly property bool hasPicture: avatarFile !== ""
    // A display name that is a telephone number gives way to the contact's name when it has one.
    readonly property string shownName: {
        if (!contact)
            return ""
        var display = contact.displayName ? String(contact.displayName) : ""
        var name = contact.name ? String(contact.name) : ""
        if (KorvelSingleton.isTelephoneNumber(display) && name !== "")
            return name
        return display !== "" ? display : name
    }
    readonly property string company: contact && contact.nameCompany ? String(contact.nameCompany) : ""
    readonly property string position: contact && contact.namePosition ? String(contact.namePosition) : ""
    readonly property color textColor: hasPicture ? "white" : KorvelSingleton.colorKorvelBlack

    implicitWidth: 400
    implicitHeight: isEditMode ? parentHeight : 192
    height: implicitHeight

    // True when the main window is there for the member; else says which member went uncalled.
    function hasMainWindow(member) {
        if (mainWindow)
            return true
        console.warn("KorvelSettingsUserProfile: no main window for " + member)
        return false
    }
    function log(text) {
        console.log("krwE911ChangeHandler - " + text)
    }
    function enterEditMode() {
        isEditMode = true
        if (hasMainWindow("setVisibleToGeneralSettingSections"))
            mainWindow.setVisibleToGeneralSettingSections(false)
    }
    function leaveEditMode() {
        isEditMode = false
    }

    Connections {
        target: control.mainWindow
        ignoreUnknownSignals: true
        function onShouldEditE911AdressChanged() {
            control.log("edit request from the main window")
            control.isEditMode = true
            control.mainWindow.activateE911AddressSection()
        }
    }

    Loader {
        id: content
        anchors.fill: parent
        sourceComponent: control.isEditMode ? editMode : viewMode
    }

    Component {
        id: viewMode
        Item {
            objectName: "profileViewMode"
            Component.onCompleted: {
                control.isEditMode = false
                if (control.hasMainWindow("setVisibleToGeneralSettingSections"))
                    control.mainWindow.setVisibleToGeneralSettingSections(true)
            }

            Rectangle {
                id: pictureArea
                width: parent.width
                height: 160
                color: KorvelSingleton.colorUtilityBackground
                clip: true

                Rectangle {
                    objectName: "profileAvatar"
                    visible: !control.hasPicture
                    width: 80
                    height: 80
                    radius: 40
                    y: 15
                    anchors.horizontalCenter: parent.horizontalCenter
                    color: KorvelSingleton.colorKorvelLightGray
                    Text {
                        anchors.centerIn: parent
                        text: {
                            var parts = control.shownName.split(" ").filter(function(p) { return p !== "" })
                            var initials = parts.length > 0 ? parts[0].charAt(0) : ""
                            if (parts.length > 1 && !KorvelSingleton.isTelephoneNumber(control.shownName))
                                initials += parts[parts.length - 1].charAt(0)
                            return initials.toUpperCase()
                        }
                        textFormat: Text.PlainText
                        font.pixelSize: 30
                        font.bold: true
                        color: KorvelSingleton.colorKorvelBlack
                    }
                }
                Image {
                    objectName: "profilePicture"
                    visible: control.hasPicture
                    anchors.fill: parent
                    fillMode: Image.PreserveAspectCrop
                    source: control.hasPicture ? "file:///" + control.avatarFile.replace(/^\/+/, "") : ""
                    asynchronous: true
                    cache: false
                }
                Rectangle {
                    visible: control.hasPicture
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 78
                    gradient: Gradient {
                        GradientStop { position: 0.0; color: "transparent" }
                        GradientStop { position: 1.0; color: "#b0000000" }
                    }
                }

                Column {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.leftMargin: 9
                    anchors.rightMargin: 9
                    anchors.bottomMargin: 8
                    Text {
                        objectName: "profileName"
                        width: parent.width
                        text: control.shownName
                        textFormat: Text.PlainText
                        font.bold: true
                        font.pointSize: 20
                        elide: Text.ElideRight
                        color: control.textColor
                    }
                    Text {
                        objectName: "profileCompany"
                        width: parent.width
                        visible: control.company !== ""
                        text: control.company
                        textFormat: Text.PlainText
                        font.pointSize: 12
                        elide: Text.ElideRight
                        color: control.textColor
                    }
                    Text {
                        objectName: "profilePosition"
                        width: parent.width
                        visible: control.position !== ""
                        text: control.position
                        textFormat: Text.PlainText
                        font.pointSize: 12
                        elide: Text.ElideRight
                        color: control.textColor
                    }
                }

                MouseArea {
                    objectName: "profileEditButton"
                    anchors.top: parent.top
                    anchors.right: parent.right
                    anchors.topMargin: 10
                    anchors.rightMargin: 10
                    width: 24
                    height: 24
                    cursorShape: Qt.PointingHandCursor
                    onClicked: control.enterEditMode()
                    Image {
                        anchors.fill: parent
                        cache: false
                        source: KorvelSingleton.imagePath("Settings", "edit")
                    }
                }
            }

            Rectangle {
                anchors.top: pictureArea.bottom
                width: parent.width
                height: 32
                color: KorvelSingleton.colorKorvelLightGray
                Text {
                    anchors.left: parent.left
                    anchors.leftMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("My Tessel number") + control.tr
                    textFormat: Text.PlainText
                }
                Text {
                    objectName: "profileNumber"
                    anchors.right: parent.right
                    anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    text: KorvelSingleton.formatTelephoneNumber(control.mainWindow && control.mainWindow.loggedInUserPhoneNumber
                                                                ? String(control.mainWindow.loggedInUserPhoneNumber) : "")
                    textFormat: Text.PlainText
                }
            }
        }
    }

    Component {
        id: editMode
        Item {
            objectName: "profileEditMode"
            Rectangle {
                id: toolbar
                width: parent.width
                height: 32
                color: KorvelSingleton.colorKorvelLightGray
                KorvelHyperlinkLabel {
                    objectName: "profileCancel"
                    anchors.left: parent.left
                    anchors.leftMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Cancel") + control.tr
                    onButtonClicked: control.leaveEditMode()
                }
                KorvelHyperlinkLabel {
                    objectName: "profileSave"
                    anchors.right: parent.right
                    anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Save") + control.tr
                    font.bold: true
                    enabled: setup.enableSaveOrNextBtn
                    onButtonClicked: {
                        if (!setup.isHavingInvalidDeviceName())
                            return
                        setup.submitProfileData()
                        if (control.hasMainWindow("saveNetworkDetails"))
                            control.mainWindow.saveNetworkDetails()
                    }
                }
            }
            SetupDeviceAndProfile {
                id: setup
                anchors.top: toolbar.bottom
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                Component.onCompleted: {
                    control.isEditMode = true
                    setup.isEditingProfile = true
                    if (control.hasMainWindow("fetchE911Address")) {
                        control.mainWindow.setVisibleToGeneralSettingSections(false)
                        control.mainWindow.fetchE911Address()
                    }
                }
            }
            TesselSpinner {
                id: busy
                objectName: "profileBusy"
                width: 25
                height: 25
                anchors.centerIn: parent
                readonly property int status: control.mainWindow && control.mainWindow.e911AddressStatus !== undefined
                                               ? control.mainWindow.e911AddressStatus : E911AddressStatus.E911_None
                running: status === E911AddressStatus.E911_Fetching || status === E911AddressStatus.E911_Updating
                visible: running
                onRunningChanged: {
                    if (status === E911AddressStatus.E911_Fetching) {
                        control.log("clearing the address fields")
                        setup.clearE911Fields()
                    } else if (status === E911AddressStatus.E911_Fetched) {
                        control.log("address fetched")
                        setup.reloadData()
                    } else if (status === E911AddressStatus.E911_Updated) {
                        control.log("address updated")
                        setup.clearE911Fields()
                        control.leaveEditMode()
                    } else if (status === E911AddressStatus.E911_AlternateAddressFound) {
                        control.log("alternate address found")
                        setup.showAddressPicker(control.mainWindow.getSuggestedAddress())
                    }
                }
            }
        }
    }
}
