#include "ui/pc/Models/DialpadButtonsModel.h"

#include "outside/ulm/Actions/Action.h"
#include "outside/ulm/Actions/Provider.h"

namespace Models {

namespace {

// The action id of a row (0 when the row holds no action).
int actionId(const QModelIndex& index)
{
    auto* action = qobject_cast<Ulm::Actions::Action*>(index.data(DialpadButtonsModel::ActionRole).value<QObject*>());
    return action ? int(action->getId()) : 0;
}

} // namespace

DialpadButtonsModel::DialpadButtonsModel(QObject* parent) : QSortFilterProxyModel(parent)
{
    setDynamicSortFilter(true);
}

DialpadButtonsModel::DialpadButtonsModel(Ulm::Actions::Provider* provider, QObject* parent)
    : DialpadButtonsModel(parent)
{
    m_Provider = provider;
}

Ulm::Actions::Provider* DialpadButtonsModel::provider() const
{
    return m_Provider.data();
}

bool DialpadButtonsModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (!sourceModel())
        return false;
    const int id = actionId(sourceModel()->index(sourceRow, 0, sourceParent));
    return id == Ulm::Actions::Action::AudioCall || id == Ulm::Actions::Action::VideoCall
           || id == Ulm::Actions::Action::OtherDeviceCall;
}

bool DialpadButtonsModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const int l = actionId(left);
    const int r = actionId(right);
    // The proxy's own row count, counted on the source: asking the proxy while it builds its
    // mapping would build the mapping again from inside its own sort.
    int rows = 0;
    if (const QAbstractItemModel* source = sourceModel()) {
        for (int row = 0, n = source->rowCount(left.parent()); row < n; ++row)
            rows += filterAcceptsRow(row, left.parent()) ? 1 : 0;
    }
    switch (rows) {
    case 3:
        // Strict: two rows of the same action are never less than each other.
        return (l == Ulm::Actions::Action::VideoCall && r != l)
               || (l == Ulm::Actions::Action::AudioCall && r == Ulm::Actions::Action::OtherDeviceCall);
    case 2:
        return l == Ulm::Actions::Action::AudioCall && r != l;
    default:
        return false;
    }
}

QVariant DialpadButtonsModel::data(const QModelIndex& index, int role) const
{
    if (role != IsDefaultActionRole)
        return QSortFilterProxyModel::data(index, role);
    if (!index.isValid() || index.model() != this)
        return QVariant();
    return rowCount() == 1 || actionId(index) == Ulm::Actions::Action::AudioCall;
}

QHash<int, QByteArray> DialpadButtonsModel::roleNames() const
{
    QHash<int, QByteArray> roles = QSortFilterProxyModel::roleNames();
    roles.insert(IsDefaultActionRole, QByteArrayLiteral("isDefaultAction"));
    return roles;
}

} // namespace Models
