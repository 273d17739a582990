import QtQuick 2.15

// The number-of-rings drop-down of the carrier set.
KorvelSettingsComboBox { }
