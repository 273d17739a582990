#pragma once

#include "outside/ulm/Contacts/IContact.h"
#include "outside/ulm/Models/TimelineEntry.h"

#include <QList>

namespace Ulm {
namespace Models {

class TimelineEntryChat : public TimelineEntry
{
    Q_OBJECT
    Q_PROPERTY(QString conversationId READ getConversationId CONSTANT)

public:
    explicit TimelineEntryChat(QObject* parent = nullptr) : TimelineEntry(Chat, parent) { setSubType(SingleChat); }

    // How the call mentioned by the chat's latest message went (a missed-call or call-log text).
    Data::Comms::CallLogDirection getEntryLatestMessageCallDirection() const { return m_LatestCallDirection; }
    void setEntryLatestMessageCallDirection(Data::Comms::CallLogDirection d) { m_LatestCallDirection = d; }
    QString getConversationId() const { return m_ConversationId; }
    // The chat's contacts (the user's own card among them, id 0, for a group chat).
    QList<Contacts::ContactPtr> getContacts() const { return m_Contacts; }
    void setContacts(const QList<Contacts::ContactPtr>& contacts) { m_Contacts = contacts; }
    void setConversationId(const QString& id) { m_ConversationId = id; }

private:
    Data::Comms::CallLogDirection m_LatestCallDirection = Data::Comms::CallLogNone;
    QString m_ConversationId;
    QList<Contacts::ContactPtr> m_Contacts;
};

} // namespace Models
} // namespace Ulm
