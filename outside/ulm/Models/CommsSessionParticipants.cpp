/*
 * Keeps a flat list of participants for item views and answers lookups by id or by the own flag.
 * Adding and removing change the rows first and then emit participantsCountChanged, so a listener
 * that reads count gets the new size. The model is the parent of the participants it creates but
 * holds them through QPointer, so an entry can turn null and readers check for that. The string
 * provider is one pointer shared by all instances.
 */
#include "outside/ulm/Models/CommsSessionParticipants.h"

#include "outside/ulm/Communications/CallActionsHandler.h"

namespace Ulm {
namespace Models {
namespace {
// Not owned here: nothing in this file deletes it, and it stays null until setStringProvider is
// called.
Utils::StringProvider* g_Provider = nullptr;
}

void CommsSessionParticipants::setStringProvider(Utils::StringProvider* provider)
{
    g_Provider = provider;
}

Utils::StringProvider* CommsSessionParticipants::stringProvider()
{
    return g_Provider;
}

int CommsSessionParticipants::rowCount(const QModelIndex& parent) const
{
    // A valid parent means a row is being asked for children, and a flat list has none.
    return parent.isValid() ? 0 : m_Participants.size();
}

QVariant CommsSessionParticipants::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_Participants.size())
        return QVariant();
    Data::CommsSessionParticipant* participant = m_Participants.at(index.row()).data();
    switch (role) {
    case ParticipantRole:
        return QVariant::fromValue<QObject*>(participant);
    case ItemTypeRole:
        return int(ParticipantItem);
    case Qt::DisplayRole:
        // A null participant, or one without a contact, shows as an empty string rather than an
        // invalid value.
        return participant && participant->getContact() ? participant->getContact()->getDisplayName() : QString();
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> CommsSessionParticipants::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(ParticipantRole, "participant");
    names.insert(ItemTypeRole, "itemType");
    return names;
}

Data::CommsSessionParticipant* CommsSessionParticipants::getParticipantById(int id) const
{
    for (const auto& participant : m_Participants)
        if (participant && participant->getId() == id)
            return participant.data();
    return nullptr;
}

QList<Data::CommsSessionParticipant*> CommsSessionParticipants::getParticipants(const QList<int>& ids) const
{
    QList<Data::CommsSessionParticipant*> result;
    for (int id : ids)
        if (Data::CommsSessionParticipant* participant = getParticipantById(id))
            if (!result.contains(participant))
                result << participant;
    return result;
}

Data::CommsSessionParticipant* CommsSessionParticipants::getOwnParticipant() const
{
    for (const auto& participant : m_Participants)
        if (participant && participant->isOwnParticipant())
            return participant.data();
    return nullptr;
}

QList<Data::CommsSessionParticipant*> CommsSessionParticipants::participants() const
{
    QList<Data::CommsSessionParticipant*> result;
    for (const auto& participant : m_Participants)
        if (participant)
            result << participant.data();
    return result;
}

Data::CommsSessionParticipant* CommsSessionParticipants::addParticipant(Contacts::IContact* contact, int id, bool own)
{
    auto* participant = new Data::CommsSessionParticipant(contact, this);
    // Id and own flag are set before the row is inserted, since views may read the participant as
    // soon as endInsertRows runs.
    participant->setId(id);
    participant->setOwnParticipant(own);
    beginInsertRows(QModelIndex(), m_Participants.size(), m_Participants.size());
    m_Participants << participant;
    endInsertRows();
    emit participantsCountChanged();
    return participant;
}

void CommsSessionParticipants::removeParticipant(int id)
{
    for (int row = 0; row < m_Participants.size(); ++row) {
        if (m_Participants.at(row) && m_Participants.at(row)->getId() == id) {
            beginRemoveRows(QModelIndex(), row, row);
            Data::CommsSessionParticipant* gone = m_Participants.takeAt(row).data();
            endRemoveRows();
            // Deleted only after the row is gone, so views handling the removal never reach a dead
            // object through the model.
            delete gone;
            emit participantsCountChanged();
            // Stops at the first match, as the row positions have shifted; an unknown id changes
            // nothing and emits nothing.
            return;
        }
    }
}

void CommsSessionParticipants::setCallActionsHandler(Communications::CallActionsHandler* handler)
{
    m_Handler = handler;
    emit callActionsHandlerChanged(handler);
}

} // namespace Models
} // namespace Ulm
