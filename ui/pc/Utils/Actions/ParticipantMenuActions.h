#pragma once

#include "outside/ulm/Contacts/IContact.h"
#include "outside/ulm/Utils/ContactCardModes.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>

class QAction;
class QMenu;

namespace Ulm {
namespace Actions {
class Provider;
}
namespace Communications {
class CallActionsHandler;
}
namespace Controllers {
class CommunicationSession;
}
namespace Data {
class CommsSessionParticipant;
}
namespace Models {
class CommsSessionParticipants;
}
namespace Sessions {
class SessionManagerBase;
}
} // namespace Ulm

namespace Utils {
class CommunicationSessionUiData;

namespace Actions {

// The context menus of a session's participants and what their entries do: muting, dismissing,
// admitting or turning away people who wait to join, promoting and demoting moderators, a
// participant's profile, a private group chat with selected participants, and the user's own room.
// The entries carry what they apply to as properties ("participantids", "roomJid", "dismissAll",
// "contactCardMode"), so the slots serve any QAction that carries them, also the menu bar's.
class ParticipantMenuActions : public QObject {
    Q_OBJECT
public:
    ParticipantMenuActions(Ulm::Sessions::SessionManagerBase* sessionManager, CommunicationSessionUiData* uiData,
                           Ulm::Actions::Provider* provider, QObject* parent = nullptr);

    void setParticipants(Ulm::Models::CommsSessionParticipants* participants) { m_Participants = participants; }
    Ulm::Models::CommsSessionParticipants* participants() const { return m_Participants.data(); }
    Ulm::Communications::CallActionsHandler* callActionsHandler() const { return m_CallActionsHandler.data(); }
    Ulm::Actions::Provider* actionsProvider() const { return m_ActionsProvider.data(); }

    // A new menu without parent (the caller owns it) for the participants; it goes when one of
    // them goes. Null for a null session.
    QMenu* createParticipantMenu(const Ulm::Controllers::CommunicationSession* session,
                                 const QList<Ulm::Data::CommsSessionParticipant*>& participants) const;
    // The user's own entries, added to menu.
    void addOwnParticipantMenuActions(QMenu* menu, const Ulm::Controllers::CommunicationSession* session,
                                      bool hasPendingGuests) const;

    static void setParticipantIds(QObject* action, const QList<Ulm::Data::CommsSessionParticipant*>& participants);
    // The participants named by the action's "participantids" that the session still has.
    QList<Ulm::Data::CommsSessionParticipant*> getParticipants(QObject* action) const;

signals:
    void showParticipantProfile(Ulm::Contacts::ContactPtr contact, Ulm::Utils::ContactCardModes::Mode mode);
    void acceptAllPendingParticipants();
    void dismissAllPendingParticipants();
    void toggleMuteSelf();

public slots:
    void setCallActionsHandler(Ulm::Communications::CallActionsHandler* handler);
    void dismissAllTriggered(QString roomJid, QObject* share);
    void participantProfileTriggered();
    void lockConferenceTriggered();
    void unlockConferenceTriggered();
    void muteAllTriggered();
    void unmuteAllTriggered();
    void muteTriggered();
    void dismissTriggered();
    void promoteTriggered();
    void demoteTriggered();
    void onParticipantMuteToggled();
    void acceptAllPendingParticipantsTriggered();
    void dismissAllPendingParticipantsTriggered();
    void toggleParticipantMute(QVariant participant);
    void participantMuteChanged();
    void unmuteTriggered();
    void privateGroupChatTriggered();

private:
    QAction* addEntry(QMenu* menu, const QString& text, const char* slot) const;
    void addPendingGuestParticipantActions(const Ulm::Controllers::CommunicationSession* session, QMenu* menu) const;
    void addDismissAction(const Ulm::Controllers::CommunicationSession* session, QMenu* menu, bool dismissAll) const;
    void addCallSpecificActions(QMenu* menu, Ulm::Data::CommsSessionParticipant* participant,
                                const Ulm::Controllers::CommunicationSession* session) const;
    void addMuteActions(QMenu* menu, const QList<Ulm::Data::CommsSessionParticipant*>& participants, bool all,
                        bool vorraSession) const;
    void addProfileActions(QMenu* menu, Ulm::Contacts::IContact* contact) const;
    void setParticipantsMuted(const QList<Ulm::Data::CommsSessionParticipant*>& participants, bool mute);
    void dismissParticipants(const QList<Ulm::Data::CommsSessionParticipant*>& participants, const QString& roomJid,
                             QObject* share);
    void handlePromoteAndDemote(const QObject* sender, bool promote);
    void confirmPendingAnswer(bool accept);

    bool configValue(int key) const;
    bool muteRule(const Ulm::Controllers::CommunicationSession* session) const;
    // Every participant of the session but the user.
    QList<Ulm::Data::CommsSessionParticipant*> othersThanUser() const;
    Ulm::Contacts::ContactPtr contactPtr(Ulm::Contacts::IContact* contact) const;

    Ulm::Sessions::SessionManagerBase* m_SessionManager = nullptr;
    QPointer<CommunicationSessionUiData> m_UiData;
    QPointer<Ulm::Models::CommsSessionParticipants> m_Participants;
    QPointer<Ulm::Communications::CallActionsHandler> m_CallActionsHandler;
    QPointer<Ulm::Actions::Provider> m_ActionsProvider;
};

} // namespace Actions
} // namespace Utils
