pragma Singleton
import QtQuick 2.15

// Shared sizes of the program's QML.
QtObject {
    readonly property int spacing: 8
    readonly property int margin: 10
    readonly property int cornerRadius: 4
}
