#pragma once

#include "outside/ulm/Data/FTAdapter.h"
#include "outside/ulm/Data/Message.h"
#include "outside/ulm/Models/ChatModel.h"
#include "ui/pc/Models/Chat/SortedMessageModel.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QSharedPointer>
#include <QStringList>

namespace Ulm {
namespace Contacts {
class Contacts;
class IContact;
} // namespace Contacts
namespace Controllers {
class CommunicationSession;
}
namespace Models {
class ChatModel;
class CommsSessionParticipants;
class FTModel;
} // namespace Models
} // namespace Ulm

namespace Models {
namespace Chat {

class ChatInfoModel;

// The rows of one chat as one flat list: the core's messages, then the chat's information lines,
// then its file transfers (when a transfer model is attached). Senders are shown by name ("Me" or
// the own contact's name for the user's own rows). The chat views show it through the sorted
// model, which puts the rows in time order.
class MessageModel : public QAbstractListModel, public GroupingSource {
    Q_OBJECT
    Q_PROPERTY(QString typingNotification READ typingNotification NOTIFY typingNotificationChanged)
    Q_PROPERTY(QDateTime lastMessageReceived READ getLastMessageReceived NOTIFY lastMessageReceivedChanged)
    Q_PROPERTY(int unreadMessageCount READ getUnreadMessageCount NOTIFY unreadMessageCountChanged)
    Q_PROPERTY(int maxMessageLength READ maxMessageLength CONSTANT)
    Q_PROPERTY(bool loadingMoreHistory READ isLoadingMoreHistory NOTIFY loadingMoreHistoryChanged)
    Q_PROPERTY(QString messageIdToShow READ getMessageIdToShow WRITE setMessageIdToShow RESET resetMessageIdToShow
                   NOTIFY messageIdToShowChanged)
public:
    enum ItemType : int { TypeChatMessage = 0, TypeInfoMessage = 1, TypeFileTransfer = 2 };
    Q_ENUM(ItemType)
    // The core's chat-model role numbers that this model reads or fills.
    enum Roles : int {
        AvatarIdRole = 260,
        SendingStatusRole = 261,
        SenderRole = 292,
        LocalTimeRole = 293,
        UtcTimeRole = 294,
        DateStringRole = 296,
        DirectionRole = 297,
        MessageIdRole = 301,
        ShowReadMoreLinkRole = 303,
        UnsupportedFeatureRole = 306,
        TextRole = 318,
        ItemTypeRole = 322,
        ContactRole = 332,
        FileTransferSortRole = 343,
        IsFirstMessageRole = 348,
        IsLastMessageRole = 349,
        ClusterRole = 394,
        // Not shown (not in roleNames): who wrote the row without resolving a name, the sender's
        // id, or one fixed text for the user's own rows. Two rows with equal keys have equal
        // sender names (role 292), so the sorted model's grouping compares names only where the
        // keys differ.
        SenderKeyRole = 1292,
    };
    Q_ENUM(Roles)

    MessageModel(Ulm::Models::ChatModel* chatModel, Ulm::Controllers::CommunicationSession* session, QObject* parent,
                 QSharedPointer<Ulm::Contacts::Contacts> contacts);
    ~MessageModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Ulm::Models::ChatModel* chatModel() const { return m_ChatModel; }
    ChatInfoModel* infoModel() const { return m_ChatInfoMessageModel; }

    QString typingNotification() const { return m_TypingNotification; }
    int maxMessageLength() const { return m_MaxMessageLength; }
    bool isLoadingMoreHistory() const;
    int getUnreadMessageCount() const;
    QDateTime getLastMessageReceived() const;
    QString getMessageIdToShow() const;
    void setMessageIdToShow(const QString& id);
    void resetMessageIdToShow();

    void setParticipants(Ulm::Models::CommsSessionParticipants* participants);
    // Attaches the chat's file-transfer model (its rows follow the information lines).
    void setFtModel(Ulm::Models::FTModel* model);
    bool isLastFileTransferNewer() const;
    void disconnectFTModel();

    Q_INVOKABLE void lastVisibleDateChanged(const QDateTime& localLastVisibleTime);
    Q_INVOKABLE void loadRecentMessages();
    Q_INVOKABLE bool isLastMessageLoaded() const;
    Q_INVOKABLE bool isFileSizeTooLarge(QObject* fileTransferObj, qlonglong size, bool outgoing) const;
    Q_INVOKABLE void updateVisibleMessageIds(const QString& firstVisibleMessageId, const QString& lastVisibleMessageId,
                                             bool loadBackward);

    // Extensions (without dot, any case) that a received attachment may never be opened with.
    void setProhibitedExtensions(const QStringList& extensions);
    // Reads a configured list: extensions separated by commas, semicolons or blanks, each with or
    // without "*." or ".".
    static QStringList parseExtensionList(const QString& text);
    // A link of a message is opened by the desktop only for http, https and mailto; others are
    // refused (false).
    Q_INVOKABLE bool openLink(const QString& link) const;
    // Whether a received file may be opened without asking: its extension is a known media or
    // document kind, not prohibited, and its content is of the kind its extension claims.
    Q_INVOKABLE bool isSafeToOpen(const QString& path) const;
    // Opens a received file with the desktop: at once when it is safe, else only when the user
    // confirmed; never with a prohibited extension. True when it was handed to the desktop.
    Q_INVOKABLE bool openAttachment(const QString& path, bool confirmed) const;
    // HTML of a message text: escaped, line breaks as <br>, http/https/mailto/www links as anchors,
    // bidirectional control characters dropped.
    static QString messageHtml(const QString& text);

signals:
    void incomingMessage(QString message, QString sender);
    void incomingFTMessage(QString sender, QString fileName, qlonglong fileSize);
    void outgoingMessage(QString message);
    void typingNotificationChanged();
    void lastMessageReceivedChanged();
    void unreadMessageCountChanged();
    void loadingMoreHistoryChanged(bool loading);
    void messageIdToShowChanged();
    void krwMessageProcesseDone();

public slots:
    void deleteHistory();
    void typersChanged(const QStringList& typers);
    void onFtRejectedByExtension();
    void onNoResourcesSupportingFileTransferFound();
    void onChatModelRowsAboutToBeInserted(const QModelIndex& parent, int start, int end);
    void onChatModelRowsInserted();
    void onChatModelRowsAboutToBeRemoved(const QModelIndex& parent, int start, int end);
    void onChatModelRowsRemoved();
    void onSourceModelAboutToBeReset();
    void onSourceModelReset();
    void onChatMessageAdded(const Ulm::Data::Message::Data& msg);
    void onChatModelDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QVector<int>& roles);
    void onFtModelRowsAboutToBeInserted(const QModelIndex& parent, int start, int end);
    void onFtModelRowsInserted();
    void onFtModelRowsAboutToBeRemoved(const QModelIndex& parent, int start, int end);
    void onFtModelRowsRemoved();
    void onFtModelDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QVector<int>& roles);
    void onInfoModelRowsAboutToBeInserted(const QModelIndex& parent, int start, int end);
    void onInfoModelRowsInserted();
    void onVideoCallDowngraded();
    void krwMessagesProcessed();
    void onFiletransferAdded(Ulm::Data::FTAdapter* ft, bool alertUi);
    void openFileClicked(const QVariant& id);
    void showFileInFolderClicked(const QVariant& id);
    void onFileTransferRejected(Ulm::Data::FTAdapter::RejectReason reason);
    void onFileTransferPartial(Ulm::Data::FTAdapter::PartialReason reason);
    void onLoadingMoreHistoryChanged(bool loading);
    void participantNameChanged(int contactId, const QString& newName);

    // The values of a row that the sorted model's grouping compares (GroupingSource), read from
    // the row as data() reads the roles 322, 294, 293 and 1292.
    bool groupingValues(int row, GroupingSource::Values& values, bool withLocalDate) const override;

private:
    void connectChatModel();
    void connectFtModel();
    void addInfoLine(const QString& text, bool showReadMoreLink);
    int chatRows() const;
    int infoRows() const;
    int ftRows() const;
    // The contact of a sender id (null when the store has none).
    Ulm::Contacts::IContact* contactOf(const QString& senderId) const;
    // The shown name of a sender id: the participant's or contact's name, else the id itself.
    QString nameOf(const QString& senderId) const;
    QString senderName(const QAbstractItemModel* source, const QModelIndex& sourceIndex, int ownDirection) const;
    QString senderKey(const QAbstractItemModel* source, const QModelIndex& sourceIndex, int ownDirection) const;

    QPointer<Ulm::Models::ChatModel> m_ChatModel;
    ChatInfoModel* m_ChatInfoMessageModel = nullptr;
    QPointer<Ulm::Models::FTModel> m_FtModel;
    QSharedPointer<Ulm::Contacts::Contacts> m_Contacts;
    QPointer<Ulm::Models::CommsSessionParticipants> m_Participants;
    QHash<int, QString> m_ParticipantNames;
    int m_MaxMessageLength = 0;
    QString m_OwnName;
    QString m_TypingNotification;
    QStringList m_Prohibited;
    // While the model resets itself around its sources' own changes.
    bool m_InReset = false;
    bool m_InsertingInfo = false;
};

} // namespace Chat
} // namespace Models
