#pragma once

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>

class QAction;
class QWidget;

namespace QML {
class CommunicationsWindow;
}
namespace Ulm {
namespace Contacts {
class Contacts;
}
namespace Controllers {
class CommsSessionController;
class CommunicationSession;
} // namespace Controllers
} // namespace Ulm

namespace Utils {

class CommunicationSessionUiData;

namespace Actions {

// The actions that act on one communication session: ending it, muting and holding its call,
// transferring it, adding participants, parking the call, deleting the chat history, editing the
// room, showing, hiding and closing its window or tab, keeping the window on top, and the remote
// party's information page. Texts, enabled state and visibility follow the session, its call, its
// chat and the way the session is shown. It also builds the "Transfer to" and "Conference with"
// lists of the user's other sessions.
class CommunicationsWindowMenuActions : public QObject {
    Q_OBJECT
public:
    enum ActionType : int {
        ActionInvalid = -1,
        ActionEndCommunications = 0,
        ActionEndCall = 1,
        ActionInviteToVorra = 2,
        ActionMuteMic = 3,
        ActionHoldCall = 4,
        ActionTransferCall = 5,
        ActionTransferCallNew = 6,
        ActionAddParticipants = 7,
        ActionAddParticipantsNew = 8,
        ActionCallPark = 9,
        ActionCallRecordSubmenu = 10,
        ActionCallRecordStart = 11,
        ActionCallRecordStop = 12,
        ActionDeleteChatHistory = 13,
        ActionEditRoom = 14,
        ActionJoinRoom = 15,
        ActionInviteToVorraOne2OneSession = 16,
        ActionJoinHangout = 17,
        ActionViewProfile = 18,
        ActionAddContact = 19,
        ActionEditProfile = 20,
        ActionOpenTabOrWindow = 21,
        ActionCloseTabOrWindow = 22,
        ActionHideAudioOnlyWindow = 23,
        ActionAlwaysOnTop = 24,
        ActionWebPop = 25,
    };
    Q_ENUM(ActionType)

    CommunicationsWindowMenuActions(QSharedPointer<Ulm::Contacts::Contacts> contacts,
                                    Ulm::Controllers::CommsSessionController* commsController,
                                    CommunicationSessionUiData* uiData, QObject* parent);

    // The stored action of that type, or null.
    QAction* getAction(ActionType type) const;
    // Called once by the communications window that shows the session.
    void addAlwaysOnTopAction(QML::CommunicationsWindow* commsWindow);
    // Called by that window as it goes: the action goes with it (unless another window's took
    // its place).
    void removeAlwaysOnTopAction(QML::CommunicationsWindow* commsWindow);
    // Binds the call-dependent refresh to the session's call; callable any number of times.
    void activateCall();
    // The transfer (ActionTransferCall) or conference (ActionAddParticipants) entries for the
    // session: one per other session it can go to, children of parent.
    QList<QAction*> createCallTransferOrConferenceActions(Ulm::Controllers::CommunicationSession* session,
                                                          ActionType type, QObject* parent) const;
    // The transfer and conference menus (both for ActionInvalid), children of parent: as the
    // sub-menus of the stored actions of types 5 and 7, or their entries one after the other.
    QList<QAction*> createCallTransferOrConferenceMenus(QWidget* parent, Ulm::Controllers::CommunicationSession* session,
                                                        ActionType type, bool asSubMenus);

    bool event(QEvent* event) override;

public slots:
    void sessionStateChanged(Ulm::Controllers::CommunicationSession* session, uint oldState, uint newState,
                             bool incoming);
    void refreshChatSpecificActions();
    void refreshCallSpecificActions();
    void refreshContactSpecificActions();
    void refreshEndCommsAction();
    void setActionTexts();
    void holdTriggered();
    void muteMicrophoneTriggered();
    void endCommunicationsTriggered();
    void endCallTriggered();
    void onUiShowModeChanged();

private:
    void createActions();
    QString getActionText(ActionType type) const;
    QAction* addAction(ActionType type);
    bool configValue(int key) const;

    QPointer<CommunicationSessionUiData> m_CommsSessionUiData;
    QMap<int, QAction*> m_Actions;
    QPointer<QML::CommunicationsWindow> m_AlwaysOnTopWindow;
    QPointer<Ulm::Controllers::CommunicationSession> m_Session;
    QSharedPointer<Ulm::Contacts::Contacts> m_Contacts;
    QPointer<Ulm::Controllers::CommsSessionController> m_CommsController;
};

} // namespace Actions
} // namespace Utils
