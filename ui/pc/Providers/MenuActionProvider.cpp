#include "ui/pc/Providers/MenuActionProvider.h"

#include <QAction>

namespace Providers {

MenuActionProvider::MenuActionProvider(QObject* parent)
    : QObject(parent)
{
}

QAction* MenuActionProvider::createAction(MenuActionId::Value id)
{
    delete m_Actions.take(id);
    auto* action = new QAction(this);
    action->setData(static_cast<int>(id));
    m_Actions.insert(id, action);
    return action;
}

QAction* MenuActionProvider::getAction(MenuActionId::Value id) const
{
    return m_Actions.value(id, nullptr);
}

} // namespace Providers
