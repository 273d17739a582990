import QtQuick 2.15
import "SettingsControls.js" as SettingsControls

// The carrier set's item column.
ItemColumn {
    table: SettingsControls.carrier
    carrier: true
}
