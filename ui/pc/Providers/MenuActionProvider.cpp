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
    if (!factory) {
        linkTestCall();
        return;
    }
    m_CoreProvider = factory->createActionsProvider(this, false, m_Session ? m_Session->config() : nullptr);
    if (m_CoreProvider)
        m_CoreProvider->setAcceptedActions(m_AcceptedActions, false);
    linkTestCall();
}

void MenuActionProvider::linkTestCall()
{
    for (const QMetaObject::Connection& link : qAsConst(m_TestCallLinks))
        disconnect(link);
    m_TestCallLinks.clear();
    QAction* action = getAction(MenuActionId::ActionTestCall);
    if (!action)
        action = createAction(MenuActionId::ActionTestCall);
    Ulm::Actions::Action* core = nullptr;
    if (m_CoreProvider) {
        if (!m_CoreProvider->acceptedActions().contains(Ulm::Actions::Action::TestCall))
            m_CoreProvider->setAcceptedActions({Ulm::Actions::Action::TestCall}, true);
        core = m_CoreProvider->getActionById(Ulm::Actions::Action::TestCall);
    }
    action->setEnabled(core && core->isEnabled());
    if (!core)
        return;
    m_TestCallLinks << connect(action, &QAction::triggered, core, qOverload<>(&Ulm::Actions::Action::trigger));
    m_TestCallLinks << connect(core, &Ulm::Actions::Action::enabledChanged, action, &QAction::setEnabled);
}

void MenuActionProvider::refreshLanguageDependentActions()
{
    // The menus' own texts come with the menu code; the core provider renames its actions itself.
    ++m_TextRefreshes;
}

} // namespace Providers
