#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

namespace Utils {
namespace Actions {

// The session actions of a communication's menus. For now it only counts what it is asked; the
// actions come with the menus.
class CommunicationsWindowMenuActions : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The call actions of a session's menus that the session texts ask for.
    enum ActionType {
        ActionTransferCall = 5,
        ActionTransferCallNew = 6,
        ActionAddParticipants = 7,
        ActionAddParticipantsNew = 8,
        ActionCallRecordSubmenu = 10,
        ActionCallRecordStart = 11,
        ActionCallRecordStop = 12,
    };
    Q_ENUM(ActionType)

    // The QAction of an action type, null when none is mapped.
    QObject* getAction(int type) const { return m_Actions.value(type).data(); }
    void setAction(int type, QObject* action) { m_Actions.insert(type, action); }
    // The per-session entries of the transfer or add-participants sub-menu: one per other session
    // that the call can go to. The menus fill them; until then a caller sets them.
    QList<QObject*> createCallTransferOrConferenceActions(QObject* session, int type, QObject* action) const
    {
        Q_UNUSED(session)
        Q_UNUSED(action)
        return m_SessionActions.value(type);
    }
    void setSessionActions(int type, const QList<QObject*>& actions) { m_SessionActions.insert(type, actions); }

    // Binds the call-specific actions to the session's current call.
    void activateCall() { ++m_ActivateCallCount; }
    int activateCallCount() const { return m_ActivateCallCount; }

public slots:
    void refreshCallSpecificActions() { ++m_RefreshCount; }

private:
    QHash<int, QPointer<QObject>> m_Actions;
    QHash<int, QList<QObject*>> m_SessionActions;
    int m_ActivateCallCount = 0;
    int m_RefreshCount = 0;
};

} // namespace Actions
} // namespace Utils
