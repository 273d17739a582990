import QtQuick 2.15

// A plain list of the model's pages.
ListView {
    id: selector
    property var settingsModel: null
    signal activated(int type)
    model: settingsModel
    delegate: PageSelectorDelegate {
        width: selector.width
        title: model.title
        iconBase: model.iconBase
        active: model.active === true
        onClicked: selector.activated(model.type)
    }
}
