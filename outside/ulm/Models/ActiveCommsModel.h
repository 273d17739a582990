#pragma once

#include <QAbstractListModel>
#include <QStringList>
#include <QVariant>
#include <QPointer>
#include <QSortFilterProxyModel>

namespace Ulm {
namespace Controllers {
class CommsSessionController;
class CommunicationSession;
} // namespace Controllers
namespace Sessions {
class SessionManagerBase;
}
namespace Models {

// The user's open communications, one row per communication session (item type 2, the session
// under role 347). The core fills it from its communications controller; tests add rows.
class ActiveCommsModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role { ItemTypeRole = 322, CommunicationSessionRole = 347 };

    explicit ActiveCommsModel(Controllers::CommsSessionController* controller, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return rowCount(); }
    Controllers::CommsSessionController* controller() const { return m_Controller; }

    // Control surface.
    void addSession(Controllers::CommunicationSession* session);
    void removeSession(Controllers::CommunicationSession* session);

    // What the calling window asks of the core: take a call of another device onto this one,
    // join it, transfer a call directly or after a consultation, and whether a session may be
    // merged into a conference. A transfer has its effect as on the network (a direct one takes the
    // call away; a consultative one holds it, calls the target, and on completion takes both calls
    // away); beside, the stand-in records each request ("retrieveCall <row>" and so on, with -1 for
    // a session it does not list), and the script answers through the setters.
    Q_INVOKABLE void retrieveCall(QObject* session);
    Q_INVOKABLE void bargeCall(QObject* session);
    Q_INVOKABLE void transferCallWithNumber(QObject* call, QObject* contact, const QVariant& key,
                                            const QVariant& index, const QString& number);
    Q_INVOKABLE void handleConsultativeCallTransferWithNumber(QObject* call, QObject* contact, const QVariant& key,
                                                              const QVariant& index, const QString& number);
    Q_INVOKABLE void handleConsultativeCallTransfer(QObject* session, QObject* contact, const QVariant& key,
                                                    const QVariant& index);
    Q_INVOKABLE QObject* getCallTransferSession() const;
    Q_INVOKABLE bool shouldEnableConferenceForSession(QObject* session) const;
    // The session of row, or null.
    Controllers::CommunicationSession* sessionAt(int row) const;
    QStringList requests() const { return m_Requests; }
    void setCallTransferSession(Controllers::CommunicationSession* session);
    void setConferenceAllowed(bool allowed);
    // The core announces a change of its calls' status (holds, transfers, conferences).
    void announceStatusChange() { emit statusChanged(); }

signals:
    void countChanged();
    void statusChanged();
    // The core asks the list to select the session of the active call.
    void selectActiveSession();

private:
    QPointer<Controllers::CommsSessionController> m_Controller;
    QList<QPointer<Controllers::CommunicationSession>> m_Sessions;
    QPointer<Controllers::CommunicationSession> m_TransferSession;
    bool m_ConferenceAllowed = false;
    QStringList m_Requests;
    QString describe(QObject* object) const;
    Sessions::SessionManagerBase* manager() const;
    // The listed session of a session or of its call.
    Controllers::CommunicationSession* sessionOf(QObject* sessionOrCall) const;
    QPointer<Controllers::CommunicationSession> m_TransferFirst;
};

// The rows of the active communications that the list shows; in single-click mode chat-only
// sessions of the assistant are shown as well.
class ActiveCommsFilter : public QSortFilterProxyModel {
    Q_OBJECT
    Q_PROPERTY(QObject* activeCallCommsSession READ activeCallCommsSession NOTIFY activeCallCommsSessionChanged)
public:
    explicit ActiveCommsFilter(bool showChatOnlyVorraSessions, QObject* parent = nullptr)
        : QSortFilterProxyModel(parent), m_ShowChatOnlyVorraSessions(showChatOnlyVorraSessions)
    {
    }
    void setShowChatOnlyVorraSessions(bool show)
    {
        m_ShowChatOnlyVorraSessions = show;
        invalidateFilter();
    }
    bool showChatOnlyVorraSessions() const { return m_ShowChatOnlyVorraSessions; }
    // The session whose call is the active one (the one key tones go to), as the core decides.
    QObject* activeCallCommsSession() const { return m_ActiveCallSession.data(); }
    void setActiveCallCommsSession(QObject* session)
    {
        m_ActiveCallSession = session;
        emit activeCallCommsSessionChanged();
    }

signals:
    void activeCallCommsSessionChanged();

private:
    bool m_ShowChatOnlyVorraSessions;
    QPointer<QObject> m_ActiveCallSession;
};

} // namespace Models
} // namespace Ulm
