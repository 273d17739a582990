#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QPointer>

namespace Ulm {
namespace Sessions {

class SubSession;

// The sub-sessions of a signed-in session, as a list model for QML (one role, "subSession", the
// sub-session object). Empty while nobody is signed in; the simulator adds and removes rows.
class SessionModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { SubSessionRole = Qt::UserRole + 1 };

    explicit SessionModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Appends a row; a sub-session destroyed elsewhere leaves the model with it.
    void addSubSession(SubSession* subSession);
    void removeSubSession(SubSession* subSession);
    SubSession* subSessionAt(int row) const;

private:
    QList<QPointer<SubSession>> m_SubSessions;
};

} // namespace Sessions
} // namespace Ulm
