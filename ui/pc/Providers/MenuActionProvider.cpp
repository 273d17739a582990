#include "ui/pc/Providers/MenuActionProvider.h"

#include "outside/ulm/Actions/ActionsProviderFactory.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"

#include "outside/ulm/Models/Helper.h"
#include "outside/ulm/Setting/SettingKey.h"
#include "outside/ulm/Setting/Settings.h"
#include "ui/pc/Utils/Checks.h"
#include "ui/pc/Utils/KeyboardShortcuts.h"

#include <QAction>
#include <QMenu>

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

QMenu* MenuActionProvider::getSortContactsMenuItems(QMenu* menu, QMenu* parent) const
{
    if (!menu) {
        menu = new QMenu(tr("Sort Contacts"), parent);
        if (!parent)
            ULM_CONNECT(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    }
    Ulm::Setting::Settings settings(0, m_Session ? m_Session->getUserLocalDataDb() : nullptr);
    const QVariant order = settings.value(Ulm::Setting::UserKey(2));
    const bool firstName = order.isValid() && order.toString() == QString::number(Ulm::Models::Helper::FIRST_NAME);
    if (QAction* byFirst = getAction(MenuActionId::ActionContactSortByFirstName)) {
        menu->addAction(byFirst);
        byFirst->setCheckable(true);
        byFirst->setChecked(firstName);
    }
    if (QAction* byLast = getAction(MenuActionId::ActionContactSortByLastName)) {
        menu->addAction(byLast);
        byLast->setCheckable(true);
        byLast->setChecked(!firstName);
    }
    menu->addSeparator();
    if (QAction* offline = getAction(MenuActionId::ActionContactShowOfflineContacts)) {
        menu->addAction(offline);
        offline->setCheckable(true);
        offline->setChecked(settings.value(Ulm::Setting::UserKey(0), true).toBool());
    }
    if (QAction* photos = getAction(MenuActionId::ActionContactShowProfilePhotos)) {
        menu->addAction(photos);
        photos->setCheckable(true);
        photos->setChecked(settings.value(Ulm::Setting::UserKey(1), false).toBool());
    }
    return menu;
}

void MenuActionProvider::addCallPullAndParkActions(QMenu* menu, QMenu* subMenu) const
{
    if (!menu)
        return;
    using Utils::KeyboardShortcuts;
    if (QAction* pull = getAction(MenuActionId::ActionCallPull)) {
        pull->setShortcut(KeyboardShortcuts::getShortcut(KeyboardShortcuts::sPullCall));
        menu->addAction(pull);
    }
    QAction* sip = getAction(MenuActionId::ActionCallParkRetrieveSIP);
    QAction* rova = getAction(MenuActionId::ActionCallParkRetrieveROVA);
    const QKeySequence retrieve = KeyboardShortcuts::getShortcut(KeyboardShortcuts::sRetrieveParkedCall);
    if (sip && rova && sip->isVisible() && rova->isVisible()) {
        QMenu* target = subMenu;
        if (target)
            menu->addMenu(target);
        else
            target = menu->addMenu(tr("Retrieve Parked Call"));
        sip->setShortcut(retrieve);
        target->addAction(sip);
        target->addAction(rova);
    } else {
        if (sip) {
            sip->setShortcut(retrieve);
            menu->addAction(sip);
        }
        if (rova) {
            if (!sip || !sip->isVisible())
                rova->setShortcut(retrieve);
            menu->addAction(rova);
        }
    }
    menu->addSeparator();
}

void MenuActionProvider::refreshLanguageDependentActions()
{
    // The menus' own texts come with the menu code; the core provider renames its actions itself.
    ++m_TextRefreshes;
}

} // namespace Providers
