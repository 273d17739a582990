import QtQuick 2.15
import "../../KorvelControls/"

// The narrow strip of view buttons on the left of the main window.
Rectangle {
    id: strip
    objectName: "tabStrip"
    width: 40
    color: KorvelSingleton.colorKorvelLightGray

    // The current view's name (the state of the view item).
    property string currentView: ""
    property bool blfSupported: false
    // The configuration offers the directory's view.
    property bool directoryShown: false
    property var badges: null
    property bool dialerOpen: false

    // A view button was clicked: the view to show (empty for the dialer).
    signal viewRequested(string view, bool clearSearch, bool resetContactSearch)
    signal dialerToggled()
    // A right click on a view button (by its name): the menu of that view.
    signal menuRequested(string name)
    // The application's menu (sign out, preferences, about, exit) was asked for.
    signal applicationMenuRequested()

    function badge(name) {
        return badges && badges[name] !== undefined ? badges[name] : 0
    }

    // The view buttons by name ("Messages", "Dialer", ...), for the tour that points at them.
    function buttonItems() {
        var items = {}
        for (var i = 0; i < buttonRepeater.count; ++i) {
            var button = buttonRepeater.itemAt(i)
            if (button)
                items[button.objectName.substring("tabButton".length)] = button
        }
        return items
    }

    Column {
        anchors.fill: parent
        Repeater {
            id: buttonRepeater
            model: [
                { "name": "Messages", "icon": "history_chat", "view": "chatHistoryView", "badge": "missedChatCount", "clear": true, "contactSearch": false },
                { "name": "Calls", "icon": "history_call", "view": "callHistoryView", "badge": "missedCallCount", "clear": true, "contactSearch": false },
                { "name": "Contacts", "icon": "contacts", "view": "contactsView", "badge": "", "clear": true, "contactSearch": true },
                { "name": "Directory", "icon": "directory", "view": "directoryView", "badge": "", "clear": true, "contactSearch": false },
                { "name": "Voicemail", "icon": "voicemail", "view": "voicemailHistoryView", "badge": "voicemailCount", "clear": true, "contactSearch": true },
                { "name": "Dialer", "icon": "dialpad", "view": "", "badge": "", "clear": false, "contactSearch": false },
                { "name": "Meetings", "icon": "meetings", "view": "conferenceView", "badge": "", "clear": false, "contactSearch": false },
                { "name": "Settings", "icon": "settings", "view": "oldSettingsView", "badge": "", "clear": false, "contactSearch": false },
                { "name": "BLF", "icon": "blf", "view": "blfView", "badge": "blfContactOnCallCount", "clear": false, "contactSearch": false }
            ]
            delegate: Rectangle {
                id: button
                // The dial pad opens a window of its own: only the view shown is highlighted.
                readonly property bool selected: modelData.view !== "" && strip.currentView === modelData.view
                readonly property int count: modelData.badge !== "" ? strip.badge(modelData.badge) : 0
                objectName: "tabButton" + modelData.name
                visible: modelData.name === "BLF" ? strip.blfSupported
                         : modelData.name === "Directory" ? strip.directoryShown : true
                width: strip.width
                height: visible ? strip.width : 0
                color: selected ? KorvelSingleton.colorKorvelWhite
                                : (mouse.containsMouse ? "#e8e8e8" : "transparent")
                Accessible.role: Accessible.Button
                Accessible.name: modelData.name

                Image {
                    objectName: "tabIcon"
                    anchors.centerIn: parent
                    width: 22
                    height: 22
                    source: KorvelSingleton.brandedImage("windows/AppNav/" + modelData.icon
                                                         + (parent.selected || mouse.containsMouse
                                                            ? "_active.png" : "_normal.png"))
                }
                Rectangle {
                    visible: parent.count > 0
                    anchors.top: parent.top
                    anchors.right: parent.right
                    anchors.margins: 3
                    width: Math.max(14, badgeText.implicitWidth + 6)
                    height: 14
                    radius: 7
                    color: KorvelSingleton.colorKorvelRed
                    Text {
                        id: badgeText
                        anchors.centerIn: parent
                        text: parent.parent.count > 99 ? "99+" : parent.parent.count
                        color: "white"
                        font.pixelSize: 9
                    }
                }
                MouseArea {
                    id: mouse
                    anchors.fill: parent
                    hoverEnabled: true
                    acceptedButtons: Qt.LeftButton | Qt.RightButton
                    onContainsMouseChanged: if (containsMouse && !button.toolTip) button.makeToolTip()
                    onClicked: {
                        if (mouse.button === Qt.RightButton) {
                            // Once the click has ended (the pop-up takes the mouse).
                            var name = modelData.name
                            Qt.callLater(function() { strip.menuRequested(name) })
                            return
                        }
                        if (modelData.view === "")
                            strip.dialerToggled()
                        else
                            strip.viewRequested(modelData.view, modelData.clear, modelData.contactSearch)
                    }
                }
                // Beside the button, not over its neighbours or the list's links; made at the
                // button's first hover.
                property var toolTip: null
                function makeToolTip() {
                    var tip = KorvelSingleton.hoverToolTip(button, {
                        "objectName": function() { return "tabToolTip" },
                        "delay": function() { return 500 },
                        "text": function() { return modelData.name },
                        "x": function() { return button.width + 4 },
                        "y": function() { return (button.height - (button.toolTip ? button.toolTip.implicitHeight : 0)) / 2 },
                        "hovered": function() { return mouse.containsMouse }
                    })
                    toolTip = tip
                }
            }
        }
    }
    // The application's menu, at the foot of the strip.
    Rectangle {
        objectName: "tabButtonApplicationMenu"
        anchors.bottom: parent.bottom
        width: strip.width
        height: strip.width
        color: menuMouse.containsMouse ? "#e8e8e8" : "transparent"
        Accessible.role: Accessible.Button
        Accessible.name: "Menu"
        Text {
            anchors.centerIn: parent
            text: "\u2630"
            font.pixelSize: 16
            color: KorvelSingleton.colorKorvelBlack
        }
        MouseArea {
            id: menuMouse
            anchors.fill: parent
            hoverEnabled: true
            onClicked: strip.applicationMenuRequested()
            property var toolTip: null
            onContainsMouseChanged: {
                if (containsMouse && !toolTip)
                    toolTip = KorvelSingleton.hoverToolTip(parent, {
                        "delay": function() { return 500 },
                        "text": function() { return "Menu" },
                        "hovered": function() { return menuMouse.containsMouse }
                    })
            }
        }
    }
}
