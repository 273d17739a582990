import QtQuick 2.15
import "SettingsControls.js" as SettingsControls

SideBySideRow { table: SettingsControls.genericSideBySide }
