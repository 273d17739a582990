#pragma once

#include <QFlags>
#include <QObject>

namespace Utils {

// Which main-window popup a menu is built for. Several may be combined (contacts and active
// communications selected together give 18); the menu rules test one bit or the whole value.
class MenuContextGadget {
    Q_GADGET
public:
    enum MenuContext : int {
        NoContext = 0,
        ContactContext = 2,
        HistoryContext = 4,
        BlfContext = 8,
        ActiveCommsContext = 16,
        SearchFieldContext = 32,
        ConversationContext = 64,
    };
    Q_ENUM(MenuContext)
};

using MenuContext = MenuContextGadget::MenuContext;
using MenuContexts = QFlags<MenuContext>;

constexpr MenuContext ContactContext = MenuContextGadget::ContactContext;
constexpr MenuContext HistoryContext = MenuContextGadget::HistoryContext;
constexpr MenuContext BlfContext = MenuContextGadget::BlfContext;
constexpr MenuContext ActiveCommsContext = MenuContextGadget::ActiveCommsContext;
constexpr MenuContext SearchFieldContext = MenuContextGadget::SearchFieldContext;
constexpr MenuContext ConversationContext = MenuContextGadget::ConversationContext;

} // namespace Utils

Q_DECLARE_OPERATORS_FOR_FLAGS(Utils::MenuContexts)
