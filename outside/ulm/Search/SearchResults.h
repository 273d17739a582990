#pragma once

#include "outside/ulm/Contacts/IContact.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

namespace Ulm {
namespace Controllers {
namespace Search {

// One answer of a query. The core shares results between its lists, so they are reference counted.
// Every field may be missing: an unset text reads empty.
class SearchResultBase : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
};
using SearchResultBasePtr = QSharedPointer<SearchResultBase>;
using SearchResultList = QList<SearchResultBasePtr>;

// A person found in a directory or address book.
class ContactSearchResult : public SearchResultBase {
    Q_OBJECT
    Q_PROPERTY(QString displayName MEMBER displayName CONSTANT)
public:
    using SearchResultBase::SearchResultBase;

    QString uri, displayName, firstName, lastName, hiraganafirstName, hiraganalastName, jid, conferoGuid,
        conferoEmail, phone, ferrowuid;
    // Further fields by their key (0 to 24).
    QString getValue(int fieldKey) const { return m_Values.value(fieldKey); }
    void setValue(int fieldKey, const QString& value) { m_Values.insert(fieldKey, value); }

private:
    QHash<int, QString> m_Values;
};
using ContactSearchResultPtr = QSharedPointer<ContactSearchResult>;

// A conversation that matched (its participants, its kind and where it lives).
class MessagingGroupSearchResult : public SearchResultBase {
    Q_OBJECT
    Q_PROPERTY(int chatType READ getChatType CONSTANT)
    Q_PROPERTY(QStringList participants READ getParticipants CONSTANT)
    Q_PROPERTY(QString conversationContext READ getConversationContext CONSTANT)
    Q_PROPERTY(QObject* contextContact READ contextContactObject CONSTANT)
    Q_PROPERTY(QString orderData READ getOrderData CONSTANT)
    Q_PROPERTY(QString sender MEMBER sender CONSTANT)
    Q_PROPERTY(QString content MEMBER content CONSTANT)
    Q_PROPERTY(QDateTime timestamp MEMBER timestamp CONSTANT)
public:
    using SearchResultBase::SearchResultBase;

    int getChatType() const { return chatType; }
    QStringList getParticipants() const { return participants; }
    QString getConversationContext() const { return conversationContext; }
    Contacts::ContactPtr getContextContactPtr() const { return contextContact; }
    QString getOrderData() const { return orderData; }
    QObject* contextContactObject() const { return contextContact.data(); }

    int chatType = 0;
    QStringList participants;
    QString conversationContext;
    Contacts::ContactPtr contextContact;
    QString orderData;
    QString sender;
    QString content;
    QDateTime timestamp;
};
using MessagingGroupSearchResultPtr = QSharedPointer<MessagingGroupSearchResult>;

// One chat message that matched; it is also the conversation it belongs to.
class MessageSearchResult : public MessagingGroupSearchResult {
    Q_OBJECT
    Q_PROPERTY(QString messageContext READ getMessageContext CONSTANT)
public:
    using MessagingGroupSearchResult::MessagingGroupSearchResult;
    QString getMessageContext() const { return messageContext; }
    QString messageContext;
};
using MessageSearchResultPtr = QSharedPointer<MessageSearchResult>;

} // namespace Search
} // namespace Controllers
} // namespace Ulm

Q_DECLARE_METATYPE(Ulm::Controllers::Search::SearchResultBasePtr)
Q_DECLARE_METATYPE(Ulm::Controllers::Search::SearchResultList)
