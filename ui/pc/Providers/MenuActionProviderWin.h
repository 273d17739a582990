#pragma once

#include "ui/pc/Providers/MenuActionProvider.h"

namespace Providers {

// The menu action provider of the desktop program.
class MenuActionProviderWin : public MenuActionProvider {
    Q_OBJECT
public:
    explicit MenuActionProviderWin(QObject* parent = nullptr);
};

} // namespace Providers
