// The menu side of the call-settings helper.
#include "ui/pc/Utils/CallSettingsToolbarHelper.h"

#include "ui/pc/Utils/Menu/MenuModel.h"

namespace Utils {

void CallSettingsToolbarHelper::addItemsToMenuModel(Menu::MenuModel* model)
{
    // No call-settings entries yet: the menu keeps what its layout gives it.
    Q_UNUSED(model)
}

} // namespace Utils
