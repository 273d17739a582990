import QtQuick 2.15

// A button inside a side-by-side row of the generic set.
SettingsButton { }
