#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QSortFilterProxyModel>

namespace Ulm {
namespace Controllers {
class CommsSessionController;
class CommunicationSession;
} // namespace Controllers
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

signals:
    void countChanged();
    // The core asks the list to select the session of the active call.
    void selectActiveSession();

private:
    QPointer<Controllers::CommsSessionController> m_Controller;
    QList<QPointer<Controllers::CommunicationSession>> m_Sessions;
};

// The rows of the active communications that the list shows; in single-click mode chat-only
// sessions of the assistant are shown as well.
class ActiveCommsFilter : public QSortFilterProxyModel {
    Q_OBJECT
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

private:
    bool m_ShowChatOnlyVorraSessions;
};

} // namespace Models
} // namespace Ulm
