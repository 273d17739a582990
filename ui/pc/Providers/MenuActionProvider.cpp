#include "ui/pc/Providers/MenuActionProvider.h"

#include "outside/ulm/Actions/ActionsProviderFactory.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"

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

Ulm::Sessions::SessionManagerBase* MenuActionProvider::session() const
{
    return m_Session.data();
}

void MenuActionProvider::setSession(Ulm::Sessions::SessionManagerBase* session)
{
    m_Session = session;
}

void MenuActionProvider::setActionsProviderFactory(Ulm::Actions::ActionsProviderFactory* factory)
{
    delete m_CoreProvider.data();
    if (!factory)
        return;
    m_CoreProvider = factory->createActionsProvider(this, false, m_Session ? m_Session->config() : nullptr);
    if (m_CoreProvider)
        m_CoreProvider->setAcceptedActions(m_AcceptedActions, false);
}

void MenuActionProvider::refreshLanguageDependentActions()
{
    // The menus' own texts come with the menu code; the core provider renames its actions itself.
    ++m_TextRefreshes;
}

} // namespace Providers
