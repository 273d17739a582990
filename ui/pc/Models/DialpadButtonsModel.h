#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QSortFilterProxyModel>

namespace Ulm {
namespace Actions {
class Provider;
}
namespace Configuration {
class Config;
}
namespace Sessions {
class SessionManagerBase;
}
} // namespace Ulm

namespace Models {

// The call buttons under the dial pad, from the status-bar actions.
class DialpadButtonsModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit DialpadButtonsModel(Ulm::Actions::Provider* provider, QObject* parent = nullptr)
        : QAbstractListModel(parent), m_Provider(provider)
    {
    }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : 0; }
    QVariant data(const QModelIndex&, int) const override { return QVariant(); }
    Ulm::Actions::Provider* provider() const { return m_Provider; }

private:
    Ulm::Actions::Provider* m_Provider;
};


} // namespace Models
