#include "ui/pc/Utils/Actions/ParticipantMenuActions.h"

#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Communications/CallActionsHandler.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Data/CommsSessionParticipant.h"
#include "outside/ulm/Models/CommsSessionParticipants.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"

#include <QAction>
#include <QMenu>

namespace Utils {
namespace Actions {

ParticipantMenuActions::ParticipantMenuActions(Ulm::Sessions::SessionManagerBase* sessionManager,
                                               CommunicationSessionUiData* uiData, Ulm::Actions::Provider* provider,
                                               QObject* parent)
    : QObject(parent), m_SessionManager(sessionManager), m_Provider(provider)
{
    Q_UNUSED(uiData)
}

void ParticipantMenuActions::setCallActionsHandler(Ulm::Communications::CallActionsHandler* handler)
{
    m_CallActionsHandler = handler;
}

QMenu* ParticipantMenuActions::createParticipantMenu(const Ulm::Controllers::CommunicationSession* session,
                                                     const QList<Ulm::Data::CommsSessionParticipant*>& participants) const
{
    Q_UNUSED(session)
    auto* menu = new QMenu();
    for (Ulm::Data::CommsSessionParticipant* participant : participants) {
        if (participant)
            connect(participant, &QObject::destroyed, menu, &QObject::deleteLater);
    }
    if (participants.size() != 1 || !participants.first() || !participants.first()->getContact())
        return menu;
    // The profile of a stored contact; a participant the store does not know has none to show.
    const QString contactId = participants.first()->getContact()->getId();
    Ulm::Contacts::ContactPtr contact;
    if (m_SessionManager && m_SessionManager->contactsManager())
        contact = m_SessionManager->contactsManager()->getContact(contactId);
    if (!contact)
        return menu;
    QAction* profile = menu->addAction(tr("View Profile"));
    QPointer<ParticipantMenuActions> self(const_cast<ParticipantMenuActions*>(this));
    connect(profile, &QAction::triggered, menu, [self, contact] {
        if (self)
            emit self->showParticipantProfile(contact, Ulm::Utils::ContactCardModes::ViewMode);
    });
    return menu;
}

void ParticipantMenuActions::addOwnParticipantMenuActions(QMenu* menu,
                                                          const Ulm::Controllers::CommunicationSession* session,
                                                          bool hasPendingGuests) const
{
    // The user's own entries (room configuration, the answers to waiting guests) come with the
    // conference menus.
    Q_UNUSED(menu)
    Q_UNUSED(session)
    Q_UNUSED(hasPendingGuests)
}

} // namespace Actions
} // namespace Utils
