/*
 * Manages the choice of the default call type across a set of QActions, a menu and a stored user
 * setting. Actions are registered with addAction first; initialize then links them to the core
 * provider, drops the types that are not available and picks the selection; getMenu offers what is
 * left. A click arrives in actionTriggered, which stores and announces the new choice.
 * m_SelectedAction is the shared state, and the check marks are derived from it.
 */
#include "ui/pc/Providers/DefaultCallActionProvider.h"

#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/SettingKey.h"
#include "outside/ulm/Setting/Settings.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/Utils/Checks.h"

#include <QAction>
#include <QMenu>

namespace Providers {

namespace {

using Ulm::Actions::Action;

// The user setting that keeps the default call action.
constexpr int kDefaultCallActionSetting = 29;

// The call types in menu order with their core actions.
const struct {
    // The key in m_Actions. It is a different numbering from the core's action id beside it, so
    // the two must not be mixed. The row order also decides which type is the fallback default.
    DefaultCallActionId type;
    Action::Id id;
} kCallTypes[] = {{DefaultCallActionId::AudioCall, Action::AudioCall},
                  {DefaultCallActionId::CallFromOtherDevice, Action::OtherDeviceCall},
                  {DefaultCallActionId::VideoCall, Action::VideoCall}};

} // namespace

DefaultCallActionProvider::DefaultCallActionProvider(QObject* parent)
    : QObject(parent)
    , m_AcceptedActions({Action::AudioCall, Action::VideoCall, Action::OtherDeviceCall})
{
}

DefaultCallActionProvider::~DefaultCallActionProvider()
{
    // The QPointers turn null when an object has been deleted elsewhere, and deleting null does
    // nothing, so no object is deleted twice.
    delete m_Menu.data();
    for (const QPointer<QAction>& action : qAsConst(m_Actions))
        delete action.data();
    delete m_ActionsProvider.data();
}

QAction* DefaultCallActionProvider::action(int type) const
{
    return m_Actions.value(type).data();
}

QAction* DefaultCallActionProvider::addAction(DefaultCallActionId type, QAction* action)
{
    const int key = static_cast<int>(type);
    // Registering the same action again must not delete it. A null action just removes the old
    // one.
    if (QAction* old = m_Actions.take(key).data(); old && old != action)
        delete old;
    if (!action)
        return nullptr;
    action->setCheckable(true);
    action->setChecked(false);
    m_Actions.insert(key, action);
    action->setText(getActionText(type));
    ULM_CONNECT(action, &QAction::triggered, this, &DefaultCallActionProvider::actionTriggered);
    return action;
}

void DefaultCallActionProvider::initialize(Factory* factory)
{
    TESSEL_ASSERT_RETURN(factory);
    m_SessionManager = factory->session();
    Ulm::Actions::Provider* provider = factory->createActionsProvider(this, true, nullptr);
    // The former provider is deleted only if the factory did not hand out the same object again.
    if (provider != m_ActionsProvider)
        delete m_ActionsProvider.data();
    m_ActionsProvider = provider;

    QList<Action::Id> available;
    if (provider) {
        provider->setAcceptedActions(m_AcceptedActions, true);
        provider->setActionSource(this);
    }
    for (const auto& callType : kCallTypes) {
        const int key = static_cast<int>(callType.type);
        if (provider && provider->getActionById(callType.id)) {
            // A type counts as available as soon as the provider knows it, even if no QAction was
            // registered for it.
            if (QAction* action = m_Actions.value(key).data())
                provider->linkQAction(action, callType.id);
            available << callType.id;
        } else if (QAction* action = m_Actions.take(key).data()) {
            // The action leaves the map at once, so menu and lookups no longer see it; its
            // deletion waits for the event loop, as it may still be in use.
            action->deleteLater();
        }
    }

    Ulm::Setting::Settings settings(0, m_SessionManager ? m_SessionManager->getUserLocalDataDb() : nullptr);
    // The stored value is whatever the settings file holds: only one of the available ids counts.
    bool isNumber = false;
    const qlonglong stored = settings.value(Ulm::Setting::UserKey(kDefaultCallActionSetting), int(Action::AudioCall))
                                 .toLongLong(&isNumber);
    // The first available type is the fallback: if video call is stored but only audio call is
    // available, audio call is selected. With none available the selection is InvalidId.
    Action::Id selected = available.isEmpty() ? Action::InvalidId : available.first();
    for (Action::Id id : qAsConst(available))
        if (isNumber && stored == qlonglong(id))
            selected = id;
    m_SelectedAction = selected;
    qCDebug(appUi).noquote() << "Selecting default action to be:" << selected;
    emit defaultCallActionChanged(selected);
}

QMenu* DefaultCallActionProvider::getMenu()
{
    // The menu is built once and stays owned by this object; callers must not delete it.
    if (m_Menu)
        return m_Menu;
    auto* menu = new QMenu;
    m_Menu = menu;
    menu->setTitle(tr("Dialing Service"));
    int added = 0;
    for (const auto& callType : kCallTypes) {
        if (QAction* action = m_Actions.value(static_cast<int>(callType.type)).data()) {
            menu->addAction(action);
            ++added;
        }
    }
    // With a single type there is nothing to choose, so the menu is discarded and the next call
    // tries again. Deleting it leaves the actions alone, since a menu does not own actions added
    // to it.
    if (added > 1) {
        // m_Menu has to be set by now, because setSelectedAction checks no action without a menu.
        setSelectedAction();
        return menu;
    }
    m_Menu = nullptr;
    delete menu;
    return nullptr;
}

QString DefaultCallActionProvider::getActionText(DefaultCallActionId type)
{
    switch (type) {
    case DefaultCallActionId::AudioCall:
        return tr("Audio Call");
    case DefaultCallActionId::CallFromOtherDevice:
        return tr("Call from Other Device");
    case DefaultCallActionId::VideoCall:
        return tr("Video Call");
    default:
        return QString();
    }
}

QAction* DefaultCallActionProvider::findAction(Action::Id id, DefaultCallActionId* type) const
{
    DefaultCallActionId found = DefaultCallActionId::None;
    for (const auto& callType : kCallTypes)
        if (callType.id == id)
            found = callType.type;
    // Written in every case, with None for an id that is no call type.
    if (type)
        *type = found;
    return found == DefaultCallActionId::None ? nullptr : m_Actions.value(static_cast<int>(found)).data();
}

void DefaultCallActionProvider::actionTriggered()
{
    auto* action = qobject_cast<QAction*>(sender());
    TESSEL_ASSERT_RETURN(action);
    // An action found in no row leaves the selection as it was, so nothing is stored or announced.
    Action::Id selected = m_SelectedAction;
    for (const auto& callType : kCallTypes)
        if (m_Actions.value(static_cast<int>(callType.type)) == action)
            selected = callType.id;
    if (selected != m_SelectedAction) {
        m_SelectedAction = selected;
        // The choice is kept whether or not the menu shows it, so that it holds after a restart.
        storeSelectedAction();
        emit defaultCallActionChanged(selected);
    }
    // Needed even when the choice is unchanged: clicking the checked entry has just unchecked it,
    // and this checks it again.
    setSelectedAction();
}

void DefaultCallActionProvider::setSelectedAction()
{
    // Unchecking all first makes the entries exclusive. setChecked does not emit triggered, so
    // this does not lead back into actionTriggered.
    for (const QPointer<QAction>& action : qAsConst(m_Actions))
        if (action)
            action->setChecked(false);
    if (!m_Menu || m_SelectedAction == Action::InvalidId)
        return;
    if (QAction* action = findAction(m_SelectedAction, nullptr)) {
        action->setChecked(true);
        storeSelectedAction();
    }
}

void DefaultCallActionProvider::storeSelectedAction()
{
    // Must use the same database and key as initialize, or the choice would not be found at the
    // next start.
    Ulm::Setting::Settings settings(0, m_SessionManager ? m_SessionManager->getUserLocalDataDb() : nullptr);
    settings.setValue(Ulm::Setting::UserKey(kDefaultCallActionSetting), int(m_SelectedAction));
}

void DefaultCallActionProvider::retranslateActions()
{
    if (m_Menu)
        m_Menu->setTitle(tr("Dialing Service"));
    // The map keys are the call types themselves, so each text can be looked up again from its
    // key.
    for (auto it = m_Actions.cbegin(); it != m_Actions.cend(); ++it)
        if (it.value())
            it.value()->setText(getActionText(static_cast<DefaultCallActionId>(it.key())));
}

QList<Ulm::Actions::ActionData> DefaultCallActionProvider::getActions()
{
    QList<Ulm::Actions::ActionData> actions;
    for (Action::Id id : qAsConst(m_AcceptedActions))
        actions << Ulm::Actions::ActionData(id);
    return actions;
}

} // namespace Providers
