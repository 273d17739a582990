/*
 * Registers the settings classes and enumerations with the QML type system under one module name
 * and version, so that QML can name them as property types and read enumeration values but cannot
 * create an instance. Registration has to come before an engine loads QML that imports the module
 * and uses these names.
 */
#include "ui/pc/Utils/Settings/SettingsQmlTypes.h"

#include "outside/ulm/Utils/SettingsValueBool.h"
#include "ui/pc/Utils/Settings/SettingsEnums.h"
#include "ui/pc/Utils/Settings/SettingsItem.h"
#include "ui/pc/Utils/Settings/SettingsPage.h"
#include "ui/pc/Utils/Settings/SettingsSection.h"

#include <QQmlEngine>

void registerSettingsQmlTypes()
{
    using namespace Utils::Settings;
    const char* const uri = "Quillon";
    // QML reports these texts as the error when a document tries to create one of the types.
    const QString madeByProgram = QStringLiteral("made by the program");
    const QString enumeration = QStringLiteral("an enumeration");
    qmlRegisterUncreatableType<SettingsItem>(uri, 2, 0, "SettingsItem", madeByProgram);
    qmlRegisterUncreatableType<SettingsSection>(uri, 2, 0, "SettingsSection", madeByProgram);
    qmlRegisterUncreatableType<SettingsPage>(uri, 2, 0, "SettingsPage", madeByProgram);
    qmlRegisterUncreatableType<Ulm::Utils::SettingsValueBool>(uri, 2, 0, "SettingsValueBool", madeByProgram);
    // The enumerations are registered through their meta-objects alone; QML then reads the values
    // these carry under the given name, for example SettingsSectionType.Audio.
    qmlRegisterUncreatableMetaObject(SettingsItemType::staticMetaObject, uri, 2, 0, "SettingsItemType", enumeration);
    qmlRegisterUncreatableMetaObject(SettingsItemTextId::staticMetaObject, uri, 2, 0, "SettingsItemTextId",
                                     enumeration);
    qmlRegisterUncreatableMetaObject(SettingsPageType::staticMetaObject, uri, 2, 0, "SettingsPageType", enumeration);
    qmlRegisterUncreatableMetaObject(SettingsSectionType::staticMetaObject, uri, 2, 0, "SettingsSectionType",
                                     enumeration);
}
