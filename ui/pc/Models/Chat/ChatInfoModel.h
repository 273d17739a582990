#pragma once

#include "outside/ulm/Data/CommsSessionParticipant.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QSharedPointer>
#include <QStringList>

namespace Ulm {
namespace Contacts {
class Contacts;
}
namespace Controllers {
class CommunicationSession;
}
} // namespace Ulm

namespace Models {
namespace Chat {

// The information lines of one chat (joins, leaves, guests, sharing, file-transfer notices):
// short rich-text lines between the messages, names in bold and escaped. A line with a key is
// updated in place when a line with the same key comes again.
class ChatInfoModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Roles : int {
        TimeRole = 293,
        UtcTimeRole = 294,
        ShowReadMoreLinkRole = 303,
        UnsupportedFeatureRole = 306,
        TextRole = 318,
    };

    ChatInfoModel(Ulm::Controllers::CommunicationSession* session, QSharedPointer<Ulm::Contacts::Contacts> contacts,
                  QObject* parent = nullptr);
    ~ChatInfoModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Adds a line, or updates the first line with the same non-empty key. The fifth argument is
    // accepted for callers that pass it and has no effect.
    void addOrUpdateInfoMessage(const QString& text, const QDateTime& time, const QDateTime& utcTime,
                                bool showReadMoreLink, bool unused, const QString& key);
    void clear();

    // "<b>name</b>" with the name escaped and without direction-override characters.
    static QString boldName(const QString& name);
    // Characters that embed, override, isolate or mark a text direction.
    static bool isDirectionControl(QChar c);

public slots:
    void onChatParticipantsAdded(const QStringList& names);
    void onChatParticipantRemoved(const QString& name,
                                  Ulm::Data::CommsSessionParticipant::ChatAffiliation affiliation,
                                  Ulm::Data::CommsSessionParticipant::ParticipantLeaveReason reason);
    void onGuestParticipantPending(const QString& name);
    void onGuestParticipantAccepted(const QString& name);
    void onRoomClosed();
    void onCurrentSharerChanged(const QString& oldSharerJid, const QString& newSharerJid);
    void onExternalShareStarted(const QString& inviter, const QString& joinUrl);
    void onShowAddUsersInfo();

private:
    struct InfoMessage {
        QString text;
        QString key;
        QDateTime time;
        QDateTime utcTime;
        bool showReadMoreLink = false;
        bool unsupportedFeature = false;
    };
    // A line stamped now, with the name and the time filled in.
    void addLine(const QString& text);
    QString nameOf(const QString& participantId) const;

    QPointer<Ulm::Controllers::CommunicationSession> m_CommunicationSession;
    QSharedPointer<Ulm::Contacts::Contacts> m_Contacts;
    QList<InfoMessage*> m_InfoMessages;
};

} // namespace Chat
} // namespace Models
