import QtQuick 2.15
import QtQuick.Controls 1.4 as C1

// A Quick Controls 1 menu that tells accessibility which entry is selected.
C1.Menu {
    id: menu
    on__CurrentIndexChanged: {
        if (__currentIndex >= 0 && __currentIndex < items.length && typeof rootWindow !== "undefined" && rootWindow)
            rootWindow.notifyAccessibility(items[__currentIndex])
    }
}
