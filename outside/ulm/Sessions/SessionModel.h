#pragma once

#include <QAbstractListModel>

namespace Ulm {
namespace Sessions {

// The sub-sessions of a signed-in session, as a list model for QML. Empty while nobody is signed in.
class SessionModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit SessionModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};

} // namespace Sessions
} // namespace Ulm
