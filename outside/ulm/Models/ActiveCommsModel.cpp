/*
 * Lists communication sessions as rows and carries out call transfers on them. Rows come and go
 * with the controller's signals or through addSession and removeSession, and a deleted session
 * drops out by itself. Each request is first written to m_Requests; transfers then act through
 * SessionScript. A consultative transfer takes two calls: the first stores both sessions in
 * m_TransferFirst and m_TransferSession, and the second uses and clears them.
 */
#include "outside/ulm/Models/ActiveCommsModel.h"

#include "outside/ulm/Controllers/CommsSessionController.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/MediaEngine/Call.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Sessions/SessionScript.h"

namespace Ulm {
namespace Models {

ActiveCommsModel::ActiveCommsModel(Controllers::CommsSessionController* controller, QObject* parent)
    : QAbstractListModel(parent), m_Controller(controller)
{
    // The core lists every session that starts with a call, until the session goes.
    if (controller) {
        // The call is looked for only at this moment: a session that gets its call later is not
        // added by this connection.
        connect(controller, &Controllers::CommsSessionController::sessionCreated, this,
                [this](Controllers::CommunicationSession* session) {
                    if (session && session->getCall())
                        addSession(session);
                });
        connect(controller, &Controllers::CommsSessionController::sessionRemoved, this,
                [this](Controllers::CommunicationSession* session) { removeSession(session); });
    }
}

int ActiveCommsModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: rows have no children, so a valid parent gives 0.
    return parent.isValid() ? 0 : m_Sessions.size();
}

QVariant ActiveCommsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_Sessions.size())
        return QVariant();
    switch (role) {
    case ItemTypeRole: return 2;
    case CommunicationSessionRole:
        // Stored as a plain QObject pointer, the type that callers of the role have to ask for. It
        // is null if the session is already deleted but its row is still there.
        return QVariant::fromValue(static_cast<QObject*>(m_Sessions.at(index.row()).data()));
    default: return QVariant();
    }
}

QHash<int, QByteArray> ActiveCommsModel::roleNames() const
{
    return {{ItemTypeRole, "itemType"}, {CommunicationSessionRole, "commsSession"}};
}

void ActiveCommsModel::addSession(Controllers::CommunicationSession* session)
{
    // A session has at most one row, so adding it twice changes nothing.
    if (!session || m_Sessions.contains(session))
        return;
    // First and last are both the new row's number: with three rows listed, row 3 is inserted.
    beginInsertRows(QModelIndex(), m_Sessions.size(), m_Sessions.size());
    m_Sessions.append(session);
    endInsertRows();
    // A session deleted while listed leaves the list.
    connect(session, &QObject::destroyed, this, [this] {
        // QPointers to an object are already null when it emits destroyed, so the row is found by
        // its null entry. Going from the end keeps the remaining row numbers valid after a
        // removal.
        for (int row = m_Sessions.size() - 1; row >= 0; --row) {
            if (m_Sessions.at(row))
                continue;
            beginRemoveRows(QModelIndex(), row, row);
            m_Sessions.removeAt(row);
            endRemoveRows();
            emit countChanged();
        }
    });
    emit countChanged();
}

void ActiveCommsModel::removeSession(Controllers::CommunicationSession* session)
{
    const int row = m_Sessions.indexOf(session);
    if (row < 0)
        return;
    // Undoes the connection made by addSession, which connects afresh if the session is listed
    // again.
    disconnect(session, &QObject::destroyed, this, nullptr);
    beginRemoveRows(QModelIndex(), row, row);
    m_Sessions.removeAt(row);
    endRemoveRows();
    emit countChanged();
}

Controllers::CommunicationSession* ActiveCommsModel::sessionAt(int row) const
{
    // Null means either a row out of range or a session that has been deleted.
    return row >= 0 && row < m_Sessions.size() ? m_Sessions.at(row).data() : nullptr;
}

// Names a session, or the call of a listed session, by its row for the request log: the call of
// the session in row 2 gives "2", an unlisted object "-1" and a null pointer "null".
QString ActiveCommsModel::describe(QObject* object) const
{
    if (!object)
        return QStringLiteral("null");
    for (int row = 0; row < m_Sessions.size(); ++row) {
        Controllers::CommunicationSession* session = m_Sessions.at(row).data();
        if (session && (session == object || session->callObject() == object))
            return QString::number(row);
    }
    return QStringLiteral("-1");
}

void ActiveCommsModel::retrieveCall(QObject* session)
{
    m_Requests << QStringLiteral("retrieveCall ") + describe(session);
}

void ActiveCommsModel::bargeCall(QObject* session)
{
    m_Requests << QStringLiteral("bargeCall ") + describe(session);
}

// An empty number is recorded but transfers nothing.
void ActiveCommsModel::transferCallWithNumber(QObject* call, QObject* contact, const QVariant& key,
                                              const QVariant& index, const QString& number)
{
    // Recorded before the transfer, so the row is the one the call had when it was asked for.
    // Passing all texts to one arg() call keeps a percent sign in the key or number from being
    // taken as a placeholder.
    m_Requests << QStringLiteral("transferCallWithNumber %1 %2 %3 %4 %5")
                      .arg(describe(call), contact ? QStringLiteral("contact") : QStringLiteral("null"),
                           key.toString(), index.toString(), number);
    // The network takes the call to the number: it leaves this client.
    if (!number.isEmpty())
        Sessions::SessionScript::transferAway(manager(), sessionOf(call));
}

void ActiveCommsModel::handleConsultativeCallTransferWithNumber(QObject* call, QObject* contact,
                                                                const QVariant& key, const QVariant& index,
                                                                const QString& number)
{
    m_Requests << QStringLiteral("handleConsultativeCallTransferWithNumber %1 %2 %3 %4 %5")
                      .arg(describe(call), contact ? QStringLiteral("contact") : QStringLiteral("null"),
                           key.toString(), index.toString(), number);
    // The first call is held and the target called; the user completes the transfer later.
    Controllers::CommunicationSession* first = sessionOf(call);
    // If no consultation could be started, an earlier transfer's sessions stay as they are.
    if (Controllers::CommunicationSession* consultation =
                Sessions::SessionScript::startConsultation(manager(), first, number)) {
        // Set before the next line, whose statusChanged may lead a listener to complete the
        // transfer at once.
        m_TransferFirst = first;
        setCallTransferSession(consultation);
        // The core announces each step of the consultation call (ringing, answered, ended).
        if (MediaEngine::Call* call = consultation->getCall())
            connect(call, &MediaEngine::Call::stateChanged, this, &ActiveCommsModel::statusChanged);
        // m_TransferSession is already null when this signal arrives, so listeners that ask for
        // the transfer session get null.
        connect(consultation, &QObject::destroyed, this, &ActiveCommsModel::statusChanged);
    }
}

void ActiveCommsModel::handleConsultativeCallTransfer(QObject* session, QObject* contact, const QVariant& key,
                                                      const QVariant& index)
{
    m_Requests << QStringLiteral("handleConsultativeCallTransfer %1 %2 %3 %4")
                      .arg(describe(session), contact ? QStringLiteral("contact") : QStringLiteral("null"),
                           key.toString(), index.toString());
    // The two parties are joined by the network: both calls leave this client.
    Controllers::CommunicationSession* consultation = sessionOf(session);
    // Only the consultation now in progress can be completed, given as its session or its call;
    // any other object is just recorded.
    if (!consultation || consultation != m_TransferSession)
        return;
    // Copied and cleared before the calls are taken away, so that slots running meanwhile see no
    // transfer in progress and a repeated completion stops at the check above.
    QPointer<Controllers::CommunicationSession> first = m_TransferFirst;
    m_TransferFirst = nullptr;
    setCallTransferSession(nullptr);
    // The first session may have been deleted during the consultation; then only the consultation
    // is transferred.
    if (first)
        Sessions::SessionScript::transferAway(manager(), first);
    Sessions::SessionScript::transferAway(manager(), consultation);
}

Sessions::SessionManagerBase* ActiveCommsModel::manager() const
{
    // The manager is reached as the controller's parent; the result is null if the controller is
    // gone or its parent is of another type.
    return m_Controller ? qobject_cast<Sessions::SessionManagerBase*>(m_Controller->parent()) : nullptr;
}

Controllers::CommunicationSession* ActiveCommsModel::sessionOf(QObject* sessionOrCall) const
{
    if (!sessionOrCall)
        return nullptr;
    // A session is returned as it is, listed or not; a call is found only through the listed
    // sessions.
    if (auto* session = qobject_cast<Controllers::CommunicationSession*>(sessionOrCall))
        return session;
    for (const QPointer<Controllers::CommunicationSession>& session : m_Sessions)
        if (session && session->callObject() == sessionOrCall)
            return session;
    return nullptr;
}

QObject* ActiveCommsModel::getCallTransferSession() const
{
    return m_TransferSession.data();
}

bool ActiveCommsModel::shouldEnableConferenceForSession(QObject* session) const
{
    // The session only has to be non-null; the flag is one answer for all sessions.
    return session && m_ConferenceAllowed;
}

void ActiveCommsModel::setCallTransferSession(Controllers::CommunicationSession* session)
{
    // Null ends the transfer for listeners. The signal is sent even if the session is the same as
    // before.
    m_TransferSession = session;
    emit statusChanged();
}

void ActiveCommsModel::setConferenceAllowed(bool allowed)
{
    m_ConferenceAllowed = allowed;
    emit statusChanged();
}

} // namespace Models
} // namespace Ulm
