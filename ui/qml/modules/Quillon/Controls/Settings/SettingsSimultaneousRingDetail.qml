import QtQuick 2.15

// A number of the simultaneous ring service: its description, on state, number and active mark.
SettingsDetailRow {
    objectName: "settingsSimultaneousRingDetail"
}
