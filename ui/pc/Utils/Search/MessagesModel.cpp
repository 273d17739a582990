/*
 * Lists the chat messages a search found and opens the conversation behind a row. setData wraps
 * each result in a Message, which builds its own participant text through the model's
 * getParticipantContact and rebuilds it when a contact's name or the language changes. A Message's
 * openConversation signal arrives at onOpenConversation, which picks createChat or createGroupChat
 * by chat type. The constructor ties these two signals to the session controller, by its slots
 * where it has them and by a plain address otherwise.
 */
#include "ui/pc/Utils/Search/MessagesModel.h"

#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/Utils/LanguageChangeHelper.h"

#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Controllers/CommsSessionController.h"

#include <QMetaMethod>

namespace Utils {
namespace Search {

using Ulm::Controllers::Search::MessageSearchResult;
using Ulm::Controllers::Search::MessagingGroupSearchResult;
using Ulm::Controllers::Search::SearchResultList;

namespace {
// The chat type whose participants are not listed and that opens nothing from a search.
constexpr int kUnlistedChatType = 5;

// Gives null for a null result and for one of another class, so callers test the pointer before
// use.
MessagingGroupSearchResult* groupResult(const Ulm::Controllers::Search::SearchResultBasePtr& result)
{
    return qobject_cast<MessagingGroupSearchResult*>(result.data());
}

// The own card (contact id 0) is never named among the participants.
bool isOwnCard(const Ulm::Contacts::IContact& contact)
{
    return contact.isOwnContact() || contact.getId() == QLatin1String("0");
}

// Takes the first name that is not empty: display name, then nickname, then first name. A contact
// with none of them gives an empty string.
QString nameOf(const Ulm::Contacts::IContact& contact)
{
    for (const QString& name : {contact.getDisplayName(), contact.getNickName(), contact.getFirstName()}) {
        if (!name.isEmpty())
            return name;
    }
    return QString();
}
} // namespace

Message::Message(const Ulm::Controllers::Search::SearchResultBasePtr& result, MessagesModel* model)
    : m_Result(result), m_Model(model)
{
    MessagingGroupSearchResult* group = groupResult(m_Result);
    // Returning here leaves the participant text empty and unconnected, so later name changes do
    // not fill it.
    if (!group || group->getChatType() == kUnlistedChatType)
        return;
    for (const QString& id : group->getParticipants()) {
        // The own card and ids without a contact are not watched: the first is not named in the
        // text, the second has no name to change.
        Ulm::Contacts::ContactPtr contact = model ? model->getParticipantContact(id) : nullptr;
        if (contact && !isOwnCard(*contact))
            connect(contact.data(), &Ulm::Contacts::IContact::nameChanged, this, &Message::onParticipantsChanged);
    }
    // Runs the slot once now for the first text and again after each language change, because the
    // separator and the "more" part are translated.
    Utils::LanguageChangeHelper::connectAndExec([this] { onParticipantsChanged(); }, this);
}

// Builds a text of at most three names and a count of the rest. With the participants own card, A,
// B, C, D the loop skips the own card, takes A, B, C and stops at D; nameable is 5 - 1 = 4, so the
// text is "A, B, C + 1 more".
void Message::onParticipantsChanged()
{
    TESSEL_ASSERT_RETURN(m_Model);
    MessagingGroupSearchResult* messageResult = groupResult(m_Result);
    TESSEL_ASSERT_RETURN(messageResult);
    const QStringList participants = messageResult->getParticipants();
    QStringList names;
    bool leftOut = false;
    for (const QString& id : participants) {
        if (names.size() >= 3)
            break;
        Ulm::Contacts::ContactPtr contact = m_Model->getParticipantContact(id);
        if (!contact) {
            // An id without a contact is shown as it is, so the participant still takes up a place
            // and is counted.
            names << id;
        } else if (isOwnCard(*contact)) {
            leftOut = true;
        } else {
            names << nameOf(*contact);
        }
    }
    QString text = names.join(tr(", "));
    const int nameable = participants.size() - (leftOut ? 1 : 0);
    if (names.size() < nameable)
        text += tr(" + %1 more").arg(nameable - names.size());
    // The signal goes out only for a changed text, since several contacts can report a change that
    // leaves the first three names as they were.
    if (text != m_ParticipantNames) {
        m_ParticipantNames = text;
        emit participantNamesChanged(text);
    }
    qCInfo(appUi).noquote() << "Search message participants:" << text;
}

MessagesModel::MessagesModel(QSharedPointer<Ulm::Contacts::Contacts> contactsManager,
                             Ulm::Controllers::CommsSessionController* commsSessionCtrl, QObject* parent)
    : QAbstractListModel(parent), m_ContactsManager(contactsManager)
{
    // The contact list travels by this name in the signal's signature.
    qRegisterMetaType<QList<Ulm::Contacts::ContactPtr>>("QList<Ulm::Contacts::ContactPtr>");
    // Without a controller the model still lists results, but its two chat signals are connected
    // to nothing here.
    if (!commsSessionCtrl) {
        Ulm::nullReceiver("(commsSessionCtrl)");
        Ulm::nullReceiver("(commsSessionCtrl)");
        return;
    }
    const QMetaObject* meta = commsSessionCtrl->metaObject();
    // Signatures are normalized because the meta-object stores them without extra spaces. Asking
    // first matters because a string-based connection to a slot that does not exist fails only at
    // run time.
    const bool hasGroupChat =
        meta->indexOfMethod(QMetaObject::normalizedSignature("createGroupChat(QString,int,QString)")) >= 0;
    const bool hasChat = meta->indexOfMethod(QMetaObject::normalizedSignature(
                             "createChat(QList<Ulm::Contacts::ContactPtr>,bool,QString,QString,bool,bool)")) >= 0;
    if (hasGroupChat)
        ULM_CONNECT(this, SIGNAL(createGroupChat(QString, int, QString)), commsSessionCtrl,
                    SLOT(createGroupChat(QString, int, QString)));
    if (hasChat)
        ULM_CONNECT(this, SIGNAL(createChat(QList<Ulm::Contacts::ContactPtr>, bool, QString, QString, bool, bool)),
                    commsSessionCtrl,
                    SLOT(createChat(QList<Ulm::Contacts::ContactPtr>, bool, QString, QString, bool, bool)));
    // A session core without those operations opens the conversation by its address.
    QPointer<Ulm::Controllers::CommsSessionController> ctrl(commsSessionCtrl);
    // The lambda takes just the first signal argument, so the chat type and the message context
    // are dropped on this path. With the controller as context object, the connection ends when
    // the controller is destroyed.
    if (!hasGroupChat)
        connect(this, &MessagesModel::createGroupChat, commsSessionCtrl, [ctrl](const QString& jid) {
            if (ctrl)
                ctrl->createChat(jid);
        });
    if (!hasChat)
        connect(this, &MessagesModel::createChat, commsSessionCtrl,
                [ctrl](const QList<Ulm::Contacts::ContactPtr>& contacts) {
                    // Null contacts are skipped and the other addresses are joined with commas,
                    // for example "a@x,b@x" for two contacts. If no address is collected, no chat
                    // is created.
                    QStringList addresses;
                    for (const Ulm::Contacts::ContactPtr& contact : contacts) {
                        if (contact)
                            addresses << contact->getAddress();
                    }
                    if (ctrl && !addresses.isEmpty())
                        ctrl->createChat(addresses.join(QLatin1Char(',')));
                });
}

int MessagesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_Messages.size();
}

QVariant MessagesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_Messages.size())
        return QVariant();
    const QSharedPointer<Message>& message = m_Messages.at(index.row());
    switch (role) {
    case Qt::DisplayRole: {
        MessagingGroupSearchResult* result = groupResult(message->resultPtr());
        if (!result) {
            TESSEL_ASSERT_FAILED(result, Break);
            return QVariant();
        }
        return result->getOrderData();
    }
    case 322:
        return 7;
    case 331:
        // The row hands out a bare pointer while m_Messages keeps the reference, so it is valid
        // only until clear or the next setData drops the row.
        return QVariant::fromValue<QObject*>(message.data());
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> MessagesModel::roleNames() const
{
    // The numbers have to match the cases in data, and the names are what QML delegates bind to.
    return {{Qt::DisplayRole, "display"}, {322, "itemtype"}, {331, "modelitem"}};
}

void MessagesModel::setData(const SearchResultList& results)
{
    TESSEL_ASSERT_RETURN(m_ContactsManager.data());
    // Old rows go first with their own removal signals, so the insertion below can start at row 0.
    clear();
    // An empty list must stop here: beginInsertRows would otherwise get the range 0 to -1. Three
    // results give 0 to 2.
    if (results.isEmpty())
        return;
    beginInsertRows(QModelIndex(), 0, results.size() - 1);
    for (const Ulm::Controllers::Search::SearchResultBasePtr& result : results) {
        auto message = QSharedPointer<Message>::create(result, this);
        ULM_CONNECT(message.data(), &Message::openConversation, this, &MessagesModel::onOpenConversation);
        m_Messages << message;
    }
    endInsertRows();
}

void MessagesModel::clear()
{
    if (m_Messages.isEmpty())
        return;
    beginRemoveRows(QModelIndex(), 0, m_Messages.size() - 1);
    m_Messages.clear();
    endRemoveRows();
}

// Works only as a slot, because it finds the row's Message through sender(); a direct call has no
// sender and ends at the assertion.
void MessagesModel::onOpenConversation()
{
    auto* message = qobject_cast<Message*>(sender());
    TESSEL_ASSERT_RETURN(message);
    MessagingGroupSearchResult* result = groupResult(message->resultPtr());
    TESSEL_ASSERT_RETURN(result);
    QString messageContext;
    // The context stays empty for a group result that is not a MessageSearchResult, and the
    // conversation is then opened without one.
    if (auto* found = qobject_cast<MessageSearchResult*>(result))
        messageContext = found->getMessageContext();
    const int chatType = result->getChatType();
    switch (chatType) {
    // These types open a chat with the one contact the result carries.
    case 0:
    case 6:
        emit createChat({result->getContextContactPtr()}, true, messageContext, QString(), false, false);
        break;
    case 1:
    case 2:
    case 3:
        // These types are addressed by the conversation itself, so no participant is looked up,
        // and the chat type is passed on.
        emit createGroupChat(result->getConversationContext(), chatType, messageContext);
        break;
    case 4: {
        // This type has its chat built from the participant list; ids that give no contact are
        // left out.
        QList<Ulm::Contacts::ContactPtr> contacts;
        for (const QString& id : result->getParticipants()) {
            if (Ulm::Contacts::ContactPtr contact = getParticipantContact(id))
                contacts << contact;
        }
        emit createChat(contacts, true, messageContext, QString(), false, false);
        break;
    }
    case kUnlistedChatType:
        TESSEL_ASSERT_FAILED(false, Return);
        break;
    default:
        break;
    }
}

Ulm::Contacts::ContactPtr ChatMessagesModel::getParticipantContact(const QString& id) const
{
    // Without a contacts manager each id gives null, which a Message shows as the bare id.
    return m_ContactsManager ? m_ContactsManager->getCreateContact(id, true, false) : nullptr;
}

} // namespace Search
} // namespace Utils
