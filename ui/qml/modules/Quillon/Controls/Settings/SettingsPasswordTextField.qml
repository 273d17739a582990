import QtQuick 2.15

// A password field: also reports every change as the edited text.
SettingsTextField {
    password: true
}
