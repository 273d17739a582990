#pragma once

#include <QPointer>
#include <QSortFilterProxyModel>

namespace Ulm {
namespace Actions {
class Provider;
}
} // namespace Ulm

namespace Models {

// The call buttons under the dial pad: of the source's actions (role 345) only the three call
// actions, video (5), audio (4) and other device (6) in that order, with the audio call marked as
// the default (the only row when it stands alone).
class DialpadButtonsModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    enum Roles { ActionRole = 345, IsDefaultActionRole = 346 };

    explicit DialpadButtonsModel(QObject* parent = nullptr);
    // The same, remembering the provider whose actions the source model lists.
    DialpadButtonsModel(Ulm::Actions::Provider* provider, QObject* parent);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;
    Ulm::Actions::Provider* provider() const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    QPointer<Ulm::Actions::Provider> m_Provider;
};

} // namespace Models
