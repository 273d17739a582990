#pragma once

#include "outside/ulm/Contacts/IContact.h"
#include "outside/ulm/Search/SearchResults.h"

#include <QAbstractListModel>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>

namespace Ulm {
namespace Contacts {
class Contacts;
}
namespace Controllers {
class CommsSessionController;
}
} // namespace Ulm

namespace Utils {
namespace Search {

class MessagesModel;

// One chat-message result: who takes part in its conversation, and opening that conversation.
class Message : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* result READ result CONSTANT)
    Q_PROPERTY(QString participantNames READ participantNames NOTIFY participantNamesChanged)
public:
    Message(const Ulm::Controllers::Search::SearchResultBasePtr& result, MessagesModel* model);

    QObject* result() const { return m_Result.data(); }
    Ulm::Controllers::Search::SearchResultBasePtr resultPtr() const { return m_Result; }
    QString participantNames() const { return m_ParticipantNames; }

signals:
    void openConversation();
    void participantNamesChanged(QString names);

private slots:
    void onParticipantsChanged();

private:
    Ulm::Controllers::Search::SearchResultBasePtr m_Result;
    QPointer<MessagesModel> m_Model;
    QString m_ParticipantNames;
};

// The chat messages a search found, one row per result in result order (roles 0 the order data,
// 322 item type 7, 331 the Message).
class MessagesModel : public QAbstractListModel {
    Q_OBJECT
public:
    MessagesModel(QSharedPointer<Ulm::Contacts::Contacts> contactsManager,
                  Ulm::Controllers::CommsSessionController* commsSessionCtrl, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setData(const Ulm::Controllers::Search::SearchResultList& results);
    void clear();
    // The contact of a participant id; null when there is none.
    virtual Ulm::Contacts::ContactPtr getParticipantContact(const QString& id) const = 0;

signals:
    void createGroupChat(QString jid, int chatType, QString messageContext);
    void createChat(QList<Ulm::Contacts::ContactPtr> contacts, bool activate, QString messageContext,
                    QString roomName, bool a, bool b);

private slots:
    void onOpenConversation();

protected:
    QSharedPointer<Ulm::Contacts::Contacts> m_ContactsManager;
    QList<QSharedPointer<Message>> m_Messages;
};

// The model of the chat-message search: participants are the contacts manager's contacts.
class ChatMessagesModel : public MessagesModel {
    Q_OBJECT
public:
    using MessagesModel::MessagesModel;
    Ulm::Contacts::ContactPtr getParticipantContact(const QString& id) const override;
};

} // namespace Search
} // namespace Utils
