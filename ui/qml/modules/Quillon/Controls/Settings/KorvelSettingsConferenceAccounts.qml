import QtQuick 2.15
import "SettingsControls.js" as SettingsControls

// The carrier's conference account row: its description, on state, account and active mark, and
// its child rows in the carrier's controls.
SettingsDetailRow {
    objectName: "korvelSettingsConferenceAccounts"
    childTable: SettingsControls.carrier
    carrierChildren: true
}
