#pragma once

#include "ui/pc/Providers/MenuActionProvider.h"

namespace Providers {

// The menu action provider of the desktop program: it builds the native application menus from
// the application actions.
class MenuActionProviderWin : public MenuActionProvider {
    Q_OBJECT
public:
    explicit MenuActionProviderWin(QObject* parent = nullptr);

    // The application's actions menu; it deletes itself once it hides. The argument is not used.
    QMenu* getActionsMenu(bool) const override;
    // The full application menu, kept by the caller.
    QMenu* getFullActionsMenu() const override;
};

} // namespace Providers
