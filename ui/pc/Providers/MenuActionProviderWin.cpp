#include "ui/pc/Providers/MenuActionProviderWin.h"

namespace Providers {

MenuActionProviderWin::MenuActionProviderWin(QObject* parent)
    : MenuActionProvider(parent)
{
}

} // namespace Providers
