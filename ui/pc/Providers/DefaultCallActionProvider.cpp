#include "ui/pc/Providers/DefaultCallActionProvider.h"

#include "outside/ulm/Actions/Provider.h"
#include "ui/pc/Providers/ProviderFactory.h"

#include <QAction>
#include <QMenu>

namespace Providers {

DefaultCallActionProvider::DefaultCallActionProvider(const QList<Ulm::Actions::Action::Id>& ids, QObject* parent)
    : QObject(parent), m_Ids(ids), m_Allowed(ids)
{
}

DefaultCallActionProvider::~DefaultCallActionProvider()
{
    delete m_Menu.data();
}

Ulm::Actions::Action::Id DefaultCallActionProvider::defaultCallAction() const
{
    if (m_Default != Ulm::Actions::Action::InvalidId && m_Allowed.contains(m_Default))
        return m_Default;
    return m_Allowed.isEmpty() ? Ulm::Actions::Action::InvalidId : m_Allowed.first();
}

void DefaultCallActionProvider::setDefaultCallAction(Ulm::Actions::Action::Id id)
{
    if (!m_Allowed.contains(id) || id == defaultCallAction())
        return;
    m_Default = id;
    for (int index = 0; index < m_Actions.size() && index < m_Ids.size(); ++index)
        if (QAction* action = m_Actions.at(index))
            action->setChecked(m_Ids.at(index) == id);
    emit defaultCallActionChanged(id);
}

void DefaultCallActionProvider::setAllowedActions(const QList<Ulm::Actions::Action::Id>& ids)
{
    m_Allowed = ids;
}

QMenu* DefaultCallActionProvider::getMenu()
{
    if (m_Allowed.size() < 2)
        return nullptr;
    if (!m_Menu) {
        m_Menu = new QMenu(tr("Default Call Action"));
        for (int index = 0; index < m_Actions.size() && index < m_Ids.size(); ++index) {
            QAction* action = m_Actions.at(index);
            if (!action || !m_Allowed.contains(m_Ids.at(index)))
                continue;
            action->setChecked(m_Ids.at(index) == defaultCallAction());
            m_Menu->addAction(action);
            const Ulm::Actions::Action::Id id = m_Ids.at(index);
            connect(action, &QAction::triggered, this, [this, id] { setDefaultCallAction(id); });
        }
    }
    return m_Menu;
}

void DefaultCallActionProvider::addAction(int index, QAction* action)
{
    if (index < 0 || index > 64)
        return;
    while (m_Actions.size() <= index)
        m_Actions << QPointer<QAction>();
    m_Actions[index] = action;
    if (action)
        action->setCheckable(true);
}

QAction* DefaultCallActionProvider::action(int index) const
{
    return index >= 0 && index < m_Actions.size() ? m_Actions.at(index).data() : nullptr;
}

void DefaultCallActionProvider::initialize(Factory* factory)
{
    if (!factory)
        return;
    m_Provider = factory->createActionsProvider(this, false, nullptr);
    if (m_Provider)
        m_Provider->setAcceptedActions(m_Ids, false);
    refreshTexts();
}

void DefaultCallActionProvider::refreshTexts()
{
    for (int index = 0; index < m_Actions.size() && index < m_Ids.size(); ++index) {
        QAction* action = m_Actions.at(index);
        if (!action)
            continue;
        switch (m_Ids.at(index)) {
        case Ulm::Actions::Action::AudioCall:
            action->setText(tr("Audio Call"));
            break;
        case Ulm::Actions::Action::VideoCall:
            action->setText(tr("Video Call"));
            break;
        default:
            action->setText(tr("Call from Other Device"));
            break;
        }
    }
}

} // namespace Providers
