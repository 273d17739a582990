#pragma once

#include "outside/ulm/Contacts/IContact.h"
#include "outside/ulm/Utils/ContactCardModes.h"

#include <QList>
#include <QObject>
#include <QPointer>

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

// The menus on a session's participants. For now the context menu of one participant offers
// "View Profile", which asks for the participant's contact card; the moderator's entries come
// with the conference menus.
class ParticipantMenuActions : public QObject {
    Q_OBJECT
public:
    ParticipantMenuActions(Ulm::Sessions::SessionManagerBase* sessionManager, CommunicationSessionUiData* uiData,
                           Ulm::Actions::Provider* provider, QObject* parent = nullptr);

    void setParticipants(Ulm::Models::CommsSessionParticipants* participants) { m_Participants = participants; }
    Ulm::Models::CommsSessionParticipants* participants() const { return m_Participants.data(); }
    Ulm::Communications::CallActionsHandler* callActionsHandler() const { return m_CallActionsHandler.data(); }

    // A new menu without parent for the participants; it goes when one of them goes.
    QMenu* createParticipantMenu(const Ulm::Controllers::CommunicationSession* session,
                                 const QList<Ulm::Data::CommsSessionParticipant*>& participants) const;
    // The user's own entries, added to menu.
    void addOwnParticipantMenuActions(QMenu* menu, const Ulm::Controllers::CommunicationSession* session,
                                      bool hasPendingGuests) const;

signals:
    void showParticipantProfile(Ulm::Contacts::ContactPtr contact, Ulm::Utils::ContactCardModes::Mode mode);
    void acceptAllPendingParticipants();
    void dismissAllPendingParticipants();
    void toggleMuteSelf();

public slots:
    void setCallActionsHandler(Ulm::Communications::CallActionsHandler* handler);

private:
    QPointer<Ulm::Sessions::SessionManagerBase> m_SessionManager;
    QPointer<Ulm::Actions::Provider> m_Provider;
    QPointer<Ulm::Models::CommsSessionParticipants> m_Participants;
    QPointer<Ulm::Communications::CallActionsHandler> m_CallActionsHandler;
};

} // namespace Actions
} // namespace Utils
