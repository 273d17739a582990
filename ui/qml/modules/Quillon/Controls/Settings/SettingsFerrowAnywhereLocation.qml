import QtQuick 2.15

// A location of the anywhere service: its description, on state, number and active mark.
SettingsDetailRow {
    objectName: "settingsFerrowAnywhereLocation"
}
