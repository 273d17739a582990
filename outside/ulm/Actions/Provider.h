#pragma once

#include "outside/ulm/Actions/Action.h"
#include "outside/ulm/Actions/ActionData.h"
#include "outside/ulm/Actions/Source.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>

namespace Ulm {
namespace Configuration {
class Config;
}
namespace Sessions {
class SessionManagerBase;
}
namespace Actions {

// Offers the actions of one source to a menu or button row. Actions the core leaves to the
// program come out through the two signals; a test emits them through userTriggered and
// userConfirms. As a list model its rows are the actions it offers (the accepted ids the core does
// not withhold, in the accepted order), each under the display role as the Action object.
class Provider : public QAbstractListModel {
    Q_OBJECT
public:
    // One triggered action as the stand-in records it: the action data and the source the
    // provider had at that moment (when the source is a contact: its id, its name, and the
    // number held at the data's key and index).
    struct Trigger {
        ActionData data;
        Source* source = nullptr;
        QString contactId;
        QString contactName;
        QString number;
    };

    // The role that holds each row's action (the display role holds it too).
    enum Roles { ActionRole = 345 };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;
    // The offered actions in row order (made on first use, owned by the provider).
    QList<Action*> getActions();
    Source* getActionSource() const { return m_Source; }

    // Objects of the core that switch actions on and off; the stand-in only keeps them.
    void registerActionEnabler(QObject* enabler);
    void unregisterActionEnabler(QObject* enabler);
    QList<QObject*> actionEnablers() const;
    Configuration::Config* getConfig() const { return m_Config; }
    void setConfig(Configuration::Config* config) { m_Config = config; }

    void setDefaultCallAction(Action::Id id) { m_DefaultCallAction = id; }
    Action::Id defaultCallAction() const { return m_DefaultCallAction; }
    void setAcceptedActions(const QList<Action::Id>& ids, bool append);
    QList<Action::Id> acceptedActions() const { return m_Accepted; }
    // The ids the provider offers: the accepted ones, or, while none are set, those the source
    // accepts (setAcceptedIds of the source), so that a test scripts a source's actions on it.
    QList<Action::Id> offeredIds() const;
    // A source that is a QObject is let go when it is destroyed.
    void setActionSource(Source* source);
    Source* actionSource() const { return m_Source; }
    // The provider's action of that id made so far (by addAction or getActionById), or null.
    Action* findAction(Action::Id id) const { return m_Actions.value(int(id)).data(); }
    // Carries out the action of that id on the source (the stand-in records the id).
    void triggerAction(Action::Id id) { m_Triggered << id; }
    QList<Action::Id> triggeredActions() const { return m_Triggered; }
    // Control surface: the provider offers an action, enabled or not; that state holds whatever
    // the source's state.
    Action* addAction(Action::Id id, bool enabled)
    {
        QPointer<Action>& action = m_Actions[int(id)];
        if (!action)
            action = new Action(id, this);
        m_Forced.insert(int(id), enabled);
        action->setEnabled(enabled);
        return action;
    }
    // The session whose communications the provider's actions look at (calls and chats under way).
    void setSession(Sessions::SessionManagerBase* session);
    // Whether the core allows the action for the current source: the state of the contact or
    // contacts behind it (favourite, subscription, stored or not), the communications under way,
    // and the registered enablers for the communication actions. True for an id the core leaves
    // open. The provider's actions take this state whenever they are asked for.
    bool allowsForSource(Action::Id id) const;

    // The action of that id when the provider offers it (an accepted id the core has not
    // withheld), owned by the provider; null otherwise.
    Action* getActionById(Action::Id id);
    // Links the QAction to the provider's action of that id: its enabled state follows the action
    // and triggering it runs the action. False when the provider does not offer the id.
    bool linkQAction(QAction* qaction, Action::Id id) const;
    Action* getActionById(Action::Id id) const { return const_cast<Provider*>(this)->getActionById(id); }
    // The same for QML, which passes the id as a number.
    Q_INVOKABLE QObject* getActionById(int id) { return getActionById(static_cast<Action::Id>(id)); }
    // The action a double click or Enter carries out; null when none.
    void setDefaultAction(Action::Id id) { m_DefaultAction = id; }
    Action* getDefaultAction();
    void triggerDefaultAction();

    // Control surface: the user chose an action the program carries out, or one that needs the
    // program's confirmation.
    void userTriggered(ActionData data, Source& source) { emit actionTriggered(data, source); }
    void userConfirms(Action& action, ActionData data, Source& source)
    {
        emit actionConfirmationRequired(action, data, source);
    }
    // Control surface: the core does not offer the action (for this source or this user).
    void withholdAction(Action::Id id)
    {
        beginResetModel();
        m_Withheld << id;
        endResetModel();
    }
    // What the provider's actions were triggered with, oldest first.
    QList<Trigger> triggers() const { return m_Triggers; }
    void clearTriggers() { m_Triggers.clear(); }
    void recordTrigger(const ActionData& data);
    // The sub-actions of a call action follow the numbers of the contact the source stands for,
    // unless the control surface set others.
    void updateNumberSubActions(Action& action);

signals:
    void actionTriggered(Ulm::Actions::ActionData& actionData, Ulm::Actions::Source& source);
    void actionConfirmationRequired(Ulm::Actions::Action& action, Ulm::Actions::ActionData& actionData,
                                    Ulm::Actions::Source& source);
    // A triggered action reached the core, with the number it is for when the source is a
    // contact (the simulated session starts the call or chat).
    void actionStarted(const Ulm::Actions::ActionData& actionData, const QString& number);

private:
    Action::Id m_DefaultCallAction = Action::InvalidId;
    Action::Id m_DefaultAction = Action::InvalidId;
    QList<Action::Id> m_Accepted;
    QList<Action::Id> m_Triggered;
    QList<Action::Id> m_Withheld;
    QMap<int, QPointer<Action>> m_Actions;
    Source* m_Source = nullptr;
    QMetaObject::Connection m_SourceGone;
    QList<Trigger> m_Triggers;
    QList<QPointer<QObject>> m_Enablers;
    Configuration::Config* m_Config = nullptr;
    QMap<int, bool> m_Forced;
    QPointer<Sessions::SessionManagerBase> m_Session;
    void applySourceState(Action* action) const;
    // The numbers (kind, index) the core last gave each call action as sub-actions.
    QHash<int, QList<QPair<int, int>>> m_ReportedNumbers;
};

} // namespace Actions
} // namespace Ulm
