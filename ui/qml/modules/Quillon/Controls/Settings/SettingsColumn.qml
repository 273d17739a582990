import QtQuick 2.15
import "SettingsControls.js" as SettingsControls

// The generic set's item column.
ItemColumn {
    table: SettingsControls.generic
    carrier: false
}
