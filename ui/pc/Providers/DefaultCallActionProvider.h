#pragma once

#include "outside/ulm/Actions/Action.h"
#include "outside/ulm/Actions/ActionData.h"
#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Actions/Source.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>

class QAction;
class QMenu;

namespace Ulm {
namespace Actions {
class Provider;
}
namespace Sessions {
class SessionManagerBase;
}
} // namespace Ulm

namespace Providers {

class Factory;

// How a click on "call" places a call; the keys of the default call actions. Any other value
// (3 for an id that is no call) has no action.
enum class DefaultCallActionId : int { AudioCall = 0, CallFromOtherDevice = 1, VideoCall = 2, None = 3 };

// The user's choice of the default call action (audio call, call from the desk phone, or video
// call): one checkable QAction per call type the configuration allows, offered in the "Dialing
// Service" menu, kept in a user setting and announced with defaultCallActionChanged. As an action
// source of the core it lets the core run the call actions behind the QActions.
class DefaultCallActionProvider : public QObject, public Ulm::Actions::Source {
    Q_OBJECT
public:
    // The source type the core knows the default call actions by.
    static constexpr int kSourceType = 11;

    explicit DefaultCallActionProvider(QObject* parent = nullptr);
    ~DefaultCallActionProvider() override;

    // Registers the action of a call type, deleting one registered for it before; the action
    // becomes checkable and unchecked and gets the type's text. Returns the action.
    QAction* addAction(DefaultCallActionId type, QAction* action);
    // Binds the actions to a new core provider of the factory, drops those of call types the
    // configuration does not allow, and selects the stored default (or the first allowed type).
    void initialize(Factory* factory);
    // The "Dialing Service" menu; null while fewer than two call types are offered.
    QMenu* getMenu();
    static QString getActionText(DefaultCallActionId type);
    // The action of the call type of a core call action (the type through the pointer, which may
    // be null); null for an id that is no call type or a type without an action.
    QAction* findAction(Ulm::Actions::Action::Id id, DefaultCallActionId* type) const;
    // The menu title and the action texts again after a language change.
    void retranslateActions();

    // The default call action: 4, 5 or 6, and 0 while none is selected.
    Ulm::Actions::Action::Id defaultCallAction() const { return m_SelectedAction; }
    QAction* action(int type) const;
    QList<Ulm::Actions::Action::Id> acceptedActions() const { return m_AcceptedActions; }
    Ulm::Actions::Provider* provider() const { return m_ActionsProvider; }

    // Action source: one entry per call action, of source type 11.
    QList<Ulm::Actions::ActionData> getActions() override;
    int getSourceType() const override { return kSourceType; }

signals:
    void defaultCallActionChanged(Ulm::Actions::Action::Id action);

protected slots:
    void actionTriggered();
    void setSelectedAction();

private:
    void storeSelectedAction();

    QPointer<QMenu> m_Menu;
    QMap<int, QPointer<QAction>> m_Actions;
    QPointer<Ulm::Actions::Provider> m_ActionsProvider;
    QList<Ulm::Actions::Action::Id> m_AcceptedActions;
    Ulm::Actions::Action::Id m_SelectedAction = Ulm::Actions::Action::InvalidId;
    QPointer<Ulm::Sessions::SessionManagerBase> m_SessionManager;
};

} // namespace Providers
