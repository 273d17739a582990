#include "ui/pc/Providers/DefaultCallActionProvider.h"

#include "outside/ulm/Actions/Provider.h"
#include "ui/pc/Providers/ProviderFactory.h"

#include <QAction>

namespace Providers {

DefaultCallActionProvider::DefaultCallActionProvider(const QList<Ulm::Actions::Action::Id>& ids, QObject* parent)
    : QObject(parent), m_Ids(ids)
{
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
