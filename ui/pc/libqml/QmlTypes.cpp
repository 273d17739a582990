#include "ui/pc/libqml/QmlTypes.h"

#include "outside/ulm/LoginHandler.h"
#include "ui/pc/Utils/Menu/MenuItem.h"
#include "ui/pc/Utils/Menu/MenuModel.h"
#include "ui/pc/Utils/Settings/SettingsQmlTypes.h"
#include "ui/pc/libqml/items/CircularProgressBar.h"
#include "ui/pc/libqml/items/OutsideItemPressArea.h"
#include "ui/pc/libqml/items/TextSelectionFocusItem.h"
#include "ui/pc/libqml/items/ToolTip.h"
#include "ui/pc/libqml/items/Validators.h"
#include "ui/pc/libqml/utils/ConfigXML.h"
#include "ui/pc/libqml/utils/QmlHelper.h"
#include "ui/pc/libqml/window/Window.h"

#include <QQmlEngine>

void registerQmlTypes()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;

    const char* const uri = "Quillon";
    qmlRegisterType<QML::Window>(uri, 2, 0, "QmlWindow");
    qmlRegisterType<QML::QmlToolTip>(uri, 2, 0, "ToolTip");
    qmlRegisterSingletonType<QML::QmlHelper>(uri, 2, 0, "QmlHelper",
                                             [](QQmlEngine*, QJSEngine*) -> QObject* { return new QML::QmlHelper(); });
    qmlRegisterUncreatableType<Utils::Menu::MenuModel>(uri, 2, 0, "MenuModel", QStringLiteral("made by the program"));
    qmlRegisterUncreatableType<Utils::Menu::MenuItem>(uri, 2, 0, "MenuItem", QStringLiteral("made by the program"));
    // The core's sign-in machinery, for the names of its login states.
    qmlRegisterUncreatableType<Ulm::LoginHandler>(uri, 2, 0, "LoginHandler", QStringLiteral("made by the core"));
    qmlRegisterType<QML::CircularProgressBar>(uri, 2, 0, "CircularProgressBar");
    qmlRegisterType<QML::OutsideItemPressArea>(uri, 2, 0, "OutsideItemPressArea");
    qmlRegisterType<QML::SpaceRemoverRegExpValidator>(uri, 2, 0, "SpaceRemoverRegExpValidator");
    qmlRegisterType<QML::TabRemoverRegExpValidator>(uri, 2, 0, "TabRemoverRegExpValidator");
    qmlRegisterType<QML::TextSelectionFocusItem>(uri, 2, 0, "TextSelectionFocusItem");
    qmlRegisterUncreatableType<QML::ConfigXML>(uri, 2, 0, "ConfigXML", QStringLiteral("made by the session"));
    qmlRegisterUncreatableMetaObject(Utils::Menu::ItemType::staticMetaObject, uri, 2, 0, "ItemType",
                                     QStringLiteral("an enumeration"));
    registerSettingsQmlTypes();
}
