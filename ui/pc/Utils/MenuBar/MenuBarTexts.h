#pragma once

#include "ui/pc/Utils/MenuBar/ActionId.h"
#include "ui/pc/Utils/MenuBar/MenuId.h"

#include <QString>

namespace Utils {
namespace MenuBar {

// The translated title of a menu, with its mnemonic. Menus whose title their handler sets give an
// empty text; an id without a title (ECommsParticipant, or outside the menus) is logged as invalid
// and gives an empty text too.
QString getText(MenuId::Value id);

// The translated text of a menu-bar action; "%1" stands for the application name where a text
// names the program. Ids without a fixed text give an empty text, ids outside the actions are
// logged as invalid.
QString getText(ActionId::Value id);

} // namespace MenuBar
} // namespace Utils
