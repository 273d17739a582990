import QtQuick 2.15
import QtQuick.Controls 1.4 as C1

// The menu bar of a Window, filled by the Window once loaded. A file of its own, loaded by URL, so
// that Quick Controls 1 is read only by a window that has a menu bar to show.
C1.MenuBar {
    Menu { } Menu { } Menu { } Menu { } Menu { } Menu { } Menu { } Menu { } Menu { } Menu { }
    Menu { } Menu { } Menu { } Menu { } Menu { } Menu { } Menu { } Menu { } Menu { } Menu { }
}
