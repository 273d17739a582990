/*
 * Keeps menu entries in step with the actions of a communication session. Each of the connected
 * session signals leads to the same full pass over the layout's entries, which finds the menu item
 * and the action by one shared id. The pass renews the text, the trigger connection and the
 * visible and enabled states, so it can be repeated at will.
 */
#include "ui/pc/Utils/Menu/CommsActionsHandler.h"

#include "outside/ulm/Actions/Action.h"
#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/LoggingCategories.h"
#include "ui/pc/Utils/AggregationEnabler.h"
#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/Utils/EnumToString.h"
#include "ui/pc/Utils/Menu/MenuActionStore.h"
#include "ui/pc/Utils/Menu/MenuItem.h"

namespace Utils {

// The layout is copied, but the store and the provider are kept as plain pointers and have to
// outlive this object.
CommsActionsHandler::CommsActionsHandler(const MenuActionStore& store, const MenuBarLayout& layout,
                                         const Ulm::Controllers::CommunicationSession* session,
                                         const Ulm::Actions::Provider* provider, QObject* parent)
    : QObject(parent)
    , m_Store(&store)
    , m_Layout(layout)
    , m_ActionsProvider(provider)
{
    qCInfo(appUi) << this;
    using Ulm::Controllers::CommunicationSession;
    ULM_CONNECT(session, &CommunicationSession::sessionStateChanged, this, &CommsActionsHandler::onCheckActions);
    ULM_CONNECT(session, &CommunicationSession::videoStateChanged, this, &CommsActionsHandler::onCheckActions);
    ULM_CONNECT(session, &CommunicationSession::callTypeChanged, this, &CommsActionsHandler::onCheckActions);
    ULM_CONNECT(session, &CommunicationSession::chatActiveChanged, this, &CommsActionsHandler::onCheckActions);
    ULM_CONNECT(session, &CommunicationSession::outgoingVideoBlockedChanged, this,
                &CommsActionsHandler::onCheckActions);
    // The signals report later changes only, so the first pass is made here.
    onCheckActions();
}

CommsActionsHandler::~CommsActionsHandler()
{
    qCInfo(appUi) << this;
}

void CommsActionsHandler::onCheckActions()
{
    const QList<MenuBarLayout::Item> items = m_Layout.getActionItems();
    for (const MenuBarLayout::Item& item : items) {
        if (item.getType() != MenuBar::ItemType::EUlmAction) {
            qCInfo(appUi).noquote() << QStringLiteral("invalid type: ") + enumToString(item.getType());
            ULM_CHECK(false);
            continue;
        }
        // An entry of the layout need not have an item in the store; it is then passed over.
        Menu::MenuItem* menuItem = m_Store->findMenuItem(item.getId());
        if (!menuItem)
            continue;
        if (!m_ActionsProvider) {
            // Logged in the loop's break form, yet the other entries are still looked at.
            TESSEL_ASSERT_FAILED(m_ActionsProvider, Break);
            continue;
        }
        // Menu entry ids of this type are action ids as well, so the number is converted without a
        // table.
        const auto id = Ulm::Actions::Action::Id(item.getId());
        const QString text = m_Store->getText(id, MenuBar::Context::EInvalid);
        if (text != menuItem->text())
            menuItem->setText(text);
        AggregationEnabler* aggregator = menuItem->getAggregator();
        Ulm::Actions::Action* action = m_ActionsProvider->getActionById(id);
        if (action) {
            // Rebuilt on every run: the core may have replaced the action in between.
            menuItem->disconnect(action);
            if (aggregator)
                action->disconnect(aggregator);
            // Without the disconnects above, the pass from the constructor and three session
            // signals would leave four connections, and one click would trigger four times. The
            // action is the context object: that lets disconnect(action) find the lambda, and
            // drops a queued trigger if the action is destroyed first.
            ULM_CONNECT(menuItem, &Menu::MenuItem::triggered, action, [action] { action->trigger(); },
                        Qt::QueuedConnection);
            ULM_CONNECT(action, &Ulm::Actions::Action::enabled, aggregator, &AggregationEnabler::setEnabled);
            // The signal tells of changes only, so the present state is handed over once.
            if (aggregator)
                aggregator->setEnabledBySender(action->isEnabled(), action);
        }
        if (aggregator) {
            // Recorded under this handler, apart from the action's own state above. An entry
            // without an action is reported as hidden and disabled until a later pass finds one.
            aggregator->setVisibleBySender(action != nullptr, this);
            aggregator->setEnabledBySender(action != nullptr, this);
        }
    }
}

} // namespace Utils
