#pragma once

#include "outside/ulm/Communications/CallActionsHandler.h"
#include "outside/ulm/Data/CommsSessionParticipant.h"

#include <QAbstractListModel>
#include <QList>
#include <QStringList>
#include <QPointer>

namespace Ulm {
namespace Utils {
class StringProvider;
}

namespace Models {

// The core's participant list of a communication session: one row per participant, the
// participant object at role 334 and the row kind at role 322 (3 for a participant). The
// stand-in holds the participants a test or the simulator adds.
class CommsSessionParticipants : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY participantsCountChanged)
public:
    enum Roles { ItemTypeRole = 322, ParticipantRole = 334 };
    enum ItemType { ParticipantItem = 3 };

    using QAbstractListModel::QAbstractListModel;

    static void setStringProvider(Utils::StringProvider* provider);
    static Utils::StringProvider* stringProvider();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The participant of that id, or null.
    Data::CommsSessionParticipant* getParticipantById(int id) const;
    QList<Data::CommsSessionParticipant*> participants() const;
    QList<Data::CommsSessionParticipant*> getParticipants() const { return participants(); }
    // The participants of those ids that are here, in the order of the ids.
    QList<Data::CommsSessionParticipant*> getParticipants(const QList<int>& ids) const;
    // The user's own participant, or null.
    Data::CommsSessionParticipant* getOwnParticipant() const;
    Communications::CallActionsHandler* callActionsHandler() const { return m_Handler.data(); }

    // Control surface: a participant joins (the model takes it) or leaves; the conference's
    // action handler or its owner changes.
    Data::CommsSessionParticipant* addParticipant(Contacts::IContact* contact, int id, bool own = false);
    void removeParticipant(int id);
    void setCallActionsHandler(Communications::CallActionsHandler* handler);
    void announceOwnerChange() { emit hasOwnerChanged(); }
    // Chat events: participants join, leave, are renamed, or a guest asks in and is accepted.
    void announceJoined(const QStringList& names) { emit participantsJoinedChat(names); }
    void announceLeft(const QString& name, Data::CommsSessionParticipant::ChatAffiliation affiliation,
                      Data::CommsSessionParticipant::ParticipantLeaveReason reason)
    {
        emit participantLeftChat(name, affiliation, reason);
    }
    void announceRenamed(int contactId, const QString& name) { emit participantNameChanged(contactId, name); }
    void announceGuestPending(const QString& name) { emit participantGuestPending(name); }
    void announceGuestAccepted(const QString& name) { emit guestParticipantAccepted(name); }

signals:
    void participantsCountChanged();
    void callActionsHandlerChanged(Ulm::Communications::CallActionsHandler* handler);
    void hasOwnerChanged();
    void participantNameChanged(int contactId, QString newName);
    void participantsJoinedChat(QStringList names);
    void participantLeftChat(QString name, Ulm::Data::CommsSessionParticipant::ChatAffiliation affiliation,
                             Ulm::Data::CommsSessionParticipant::ParticipantLeaveReason reason);
    void participantGuestPending(QString name);
    void guestParticipantAccepted(QString name);

private:
    QList<QPointer<Data::CommsSessionParticipant>> m_Participants;
    QPointer<Communications::CallActionsHandler> m_Handler;
};

} // namespace Models
} // namespace Ulm
