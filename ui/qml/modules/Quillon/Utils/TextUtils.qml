pragma Singleton
import QtQuick 2.15

// Small text helpers of the program's QML.
QtObject {
    function trimmed(text) {
        return String(text === undefined || text === null ? "" : text).trim()
    }
}
