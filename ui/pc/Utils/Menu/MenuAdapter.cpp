#include "ui/pc/Utils/Menu/MenuAdapter.h"

#include "ui/pc/Utils/Checks.h"
#include "ui/pc/Utils/Menu/MenuItem.h"
#include "ui/pc/Utils/Menu/MenuModel.h"

#include <QAction>
#include <QMenu>

namespace Utils {
namespace Menu {

MenuAdapter::MenuAdapter(MenuModel* model, QWidget* menu)
    : QObject(model)
    , m_Menu(qobject_cast<QMenu*>(menu))
{
    if (!m_Menu || !model)
        return;
    for (int i = 0; i < model->count(); ++i) {
        MenuItem* item = model->itemAt(i);
        if (!item)
            continue;
        if (item->itemType() == ItemType::ESeparator) {
            m_Menu->addSeparator();
            continue;
        }
        QAction* action = m_Menu->addAction(item->text());
        action->setEnabled(item->isEnabled() && item->itemType() != ItemType::ELabel);
        action->setVisible(item->isVisible());
        action->setCheckable(item->isCheckable());
        action->setChecked(item->isChecked());
        ULM_CONNECT(action, &QAction::triggered, item, &MenuItem::trigger);
    }
}

} // namespace Menu
} // namespace Utils
