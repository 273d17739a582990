#pragma once

#include "outside/ulm/Actions/Action.h"
#include "ui/pc/Utils/MenuBar/ActionId.h"
#include "ui/pc/Utils/MenuBar/Context.h"
#include "ui/pc/Utils/MenuBar/MenuId.h"

#include <QString>

namespace Ulm {
namespace Actions {
class Provider;
}
} // namespace Ulm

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

// The translated text of a core action in a menu bar. The text and its translator note depend on
// the layout context of the item, on whether the store serves a communication session, and, for
// the call and video actions, on the state of the session behind the store's core provider (none
// without a provider). Core ids without a menu-bar text are logged as invalid and give an empty
// text.
QString getText(Ulm::Actions::Action::Id id, Context::Value context, bool servesCommsSession,
                const Ulm::Actions::Provider* provider);

} // namespace MenuBar
} // namespace Utils
