#include "ui/pc/Utils/Settings/SettingsEnums.h"

#include <QMetaEnum>

namespace Utils {
namespace Settings {
namespace {

template <typename E>
bool names(int value)
{
    return QMetaEnum::fromType<E>().valueToKey(value) != nullptr;
}

} // namespace

bool SettingsItemType::isValid(int value)
{
    return names<Value>(value);
}

bool SettingsItemTextId::isValid(int value)
{
    return names<Value>(value);
}

bool SettingsSectionType::isValid(int value)
{
    return names<Value>(value);
}

bool SettingsPageType::isValid(int value)
{
    return names<Value>(value);
}

} // namespace Settings
} // namespace Utils
