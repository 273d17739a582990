import QtQuick 2.15
import Quillon 2.0

// The sub-sessions of the signed-in session: type, state and host, with buttons to force the
// address family of service discovery and to stop or start each one.
Rectangle {
    id: root
    width: 745
    height: 200
    color: newQeltStyle ? newQeltStyle.getColor("ContentBackground") : "#ffffff"

    function typeName(type) {
        switch (type) {
        case SubSession.Sip: return "SIP"
        case SubSession.ConvocatSip: return "ConvocatSip"
        case SubSession.Rova: return "ROVA"
        case SubSession.Xmpp: return "XMPP"
        case SubSession.Convocat: return "Convocat"
        case SubSession.Confero: return "Confero"
        case SubSession.SelfContained: return qsTr("SelfContained")
        default: return qsTr("Default")
        }
    }

    function stateName(state) {
        switch (state) {
        case SubSession.None: return qsTr("None")
        case SubSession.Initialized: return qsTr("Initialized")
        case SubSession.Connecting: return qsTr("Connecting")
        case SubSession.Connected: return qsTr("Connected")
        case SubSession.Disconnecting: return qsTr("Disconnecting")
        case SubSession.Reconnecting: return qsTr("Reconnecting")
        default: return qsTr("Unknown")
        }
    }

    // A provided setting answers getValue(); a window given none reads as off (logged below).
    function settingOn(setting) {
        return setting ? setting.getValue() : false
    }
    // The address-family switches need their settings; a window given none says so once.
    Component.onCompleted: {
        if (typeof forceIPv4 === "undefined" || forceIPv4 === null)
            console.warn("SessionDebugWindow: no forceIPv4 setting is published to " + rootWindow
                         + "; the IPv4 switches stay off")
        if (typeof forceIPv6 === "undefined" || forceIPv6 === null)
            console.warn("SessionDebugWindow: no forceIPv6 setting is published to " + rootWindow
                         + "; the IPv6 switches stay off")
    }

    Text {
        id: heading
        objectName: "sessionsHeading"
        x: 8
        y: 6
        text: qsTr("Sessions: ") + (sessionModel ? sessions.count : 0) + languageChangeProperty
    }

    ListView {
        id: sessions
        objectName: "sessionsList"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: heading.bottom
        anchors.bottom: parent.bottom
        anchors.margins: 8
        spacing: 2
        clip: true
        model: sessionModel

        delegate: Row {
            id: row
            objectName: "sessionRow"
            height: 17
            spacing: 4
            property QtObject subSession: model.subSession
            property bool running: subSession && (subSession.state === SubSession.Connected
                                                  || subSession.state === SubSession.Connecting)
            property bool hasIPv4Setting: typeof forceIPv4 !== "undefined" && forceIPv4 !== null
            property bool hasIPv6Setting: typeof forceIPv6 !== "undefined" && forceIPv6 !== null

            Text {
                width: 110
                elide: Text.ElideRight
                text: qsTr("Type: ") + (row.subSession ? root.typeName(row.subSession.type) : "")
                      + languageChangeProperty
            }
            Rectangle { width: 1; height: parent.height; color: "black" }
            Text {
                objectName: "stateText"
                width: 120
                text: qsTr("State: ") + (row.subSession ? root.stateName(row.subSession.state) : "")
                      + languageChangeProperty
            }
            Rectangle { width: 1; height: parent.height; color: "black" }
            Text {
                width: 280
                elide: Text.ElideRight
                text: qsTr("CurrentHost: ") + (row.subSession ? row.subSession.currentHost : "")
                      + languageChangeProperty
            }

            Rectangle {
                id: ipv4Button
                visible: row.hasIPv4Setting
                width: 80
                height: 15
                property bool on: false
                color: newQeltStyle ? newQeltStyle.getColor(on ? "WidgetOn" : "WidgetOff") : "#cccccc"
                Component.onCompleted: on = row.hasIPv4Setting && root.settingOn(forceIPv4)
                function activate() {
                    forceIPv4.setValue(!root.settingOn(forceIPv4))
                    on = root.settingOn(forceIPv4)
                    row.subSession.updateServiceDiscoveryRecordTypes()
                }
                Text { anchors.centerIn: parent; text: qsTr("Force IPv4") + languageChangeProperty }
                MouseArea { anchors.fill: parent; onClicked: parent.activate() }
            }
            Rectangle {
                id: ipv6Button
                visible: row.hasIPv6Setting
                width: 80
                height: 15
                property bool on: false
                color: newQeltStyle ? newQeltStyle.getColor(on ? "WidgetOn" : "WidgetOff") : "#cccccc"
                Component.onCompleted: on = row.hasIPv6Setting && root.settingOn(forceIPv6)
                function activate() {
                    forceIPv6.setValue(!root.settingOn(forceIPv6))
                    on = root.settingOn(forceIPv6)
                    row.subSession.updateServiceDiscoveryRecordTypes()
                }
                Text { anchors.centerIn: parent; text: qsTr("Force IPv6") + languageChangeProperty }
                MouseArea { anchors.fill: parent; onClicked: parent.activate() }
            }

            Rectangle {
                objectName: "startStopButton"
                width: 50
                height: 15
                color: newQeltStyle ? newQeltStyle.getColor("WidgetOff") : "#cccccc"
                property string label: (row.running ? qsTr("Stop") : qsTr("Start")) + languageChangeProperty
                function activate() {
                    if (!row.subSession)
                        return
                    if (row.running)
                        row.subSession.stop()
                    else
                        row.subSession.start()
                }
                Text { anchors.centerIn: parent; text: parent.label }
                MouseArea { anchors.fill: parent; onClicked: parent.activate() }
            }
        }
    }
}
